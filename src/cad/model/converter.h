// TsgDXFConverter: the drawing model. One object owns every table, block, layout and entity of one
// drawing; readers fill it, the frame edits its current space, the writer and the renderer walk it.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

#include "cad/geom/colors.h"
#include "cad/geom/matrix.h"
#include "cad/geom/point.h"
#include "cad/geom/rect.h"
#include "cad/fonts/shx_font_list.h"
#include "cad/model/class_tree.h"
#include "cad/model/dimension_style.h"
#include "cad/model/entity.h"
#include "cad/model/hatch_budget.h"
#include "cad/model/uninitialized_allocator.h"

namespace quorvi {

// The parts of the model selected by GetSection, GetCount and SetSection.
enum TConvSection : std::uint8_t {
  csTables = 0,
  csBlocks = 1,
  csEntities = 2,  // the space block of the current layout
  csLTypes = 3,
  csLayers = 4,
  csStyles = 5,
  csDimStyles = 6,
  csBlockRecords = 7,
  csVPorts = 8,
  csMLineStyles = 9,
  csImageDefs = 10,
};

// Names of the parts, indexed by TConvSection.
extern const char* const cnstSectionNames[11];

enum TConvStatus : std::uint8_t {
  stDefault = 0,
  stLoading = 1,
  stEditing = 2,
  stClearing = 3,
  stDestroying = 4,
};

// Versions of drawing files.
enum TsgDWGVersion : std::uint8_t {
  acR09 = 0,
  acR10 = 1,
  acR11 = 2,
  acR12 = 3,
  acR13 = 4,
  acR14 = 5,
  acR2000 = 6,
  acR2004 = 7,
  acR2007 = 8,
  acR2010 = 9,
};

// The header variables of a drawing.
struct TsgHeadVarStruct {
  TColor CEColor = clByLayer;              // $CECOLOR
  std::string CLayer = "0";                // $CLAYER
  std::string CELType = "BYLAYER";         // $CELTYPE
  double CELTScale = 1.0;                  // $CELTSCALE
  double CELWeight = -1.0;                 // $CELWEIGHT (mm, by layer)
  std::int32_t CodePage = 0;               // code page of the drawing's texts
  std::string DimStyle = "STANDARD";       // $DIMSTYLE
  std::string DimTextStyle = "STANDARD";   // $DIMTXSTY
  TsgDimStyle DimProps;                    // drawing-wide dimension variables
  TFPoint ExtMin{0.0, 0.0, 0.0};           // $EXTMIN
  TFPoint ExtMax{0.0, 0.0, 0.0};           // $EXTMAX
  std::string TextStyle = "STANDARD";      // $TEXTSTYLE
  double FilletRadius = 0.5;               // $FILLETRAD
  std::int32_t InsUnits = 4;               // $INSUNITS (millimetres)
  TFPoint LimMin{0.0, 0.0, 0.0};           // $LIMMIN: the model's drawing limits (an A3 sheet
  TFPoint LimMax{420.0, 297.0, 0.0};       // $LIMMAX  in millimetres until a file says otherwise)
  double LTScale = 1.0;                    // $LTSCALE
  std::uint8_t Measurement = 0;            // $MEASUREMENT (1 metric, 0 imperial)
  std::int32_t PointDisplayMode = 0;       // $PDMODE
  double PointDisplaySize = 0.0;           // $PDSIZE
  double TextSize = 0.18;                  // $TEXTSIZE
  std::int32_t TileMode = 1;               // $TILEMODE
  TFPoint UCSOrigin{0.0, 0.0, 0.0};        // $UCSORG
  TFPoint UCSXDir{1.0, 0.0, 0.0};          // $UCSXDIR
  TFPoint UCSYDir{0.0, 1.0, 0.0};          // $UCSYDIR
  TsgDWGVersion Version = acR09;           // version of the drawing file read
};

// The defaults new drawings start from.
extern const TsgHeadVarStruct cnstDefHeadVarStruct;

// Process-wide defaults read at construction.
extern std::int32_t iCurrentNumberOfSplineParts;  // 24
extern std::int32_t iCurrentNumberOfCircleParts;  // 47
extern bool bUseSHXFonts;
extern bool bSearchSHXPaths;
extern std::string sSHXSearchPath;
// The shape font a drawing falls back to.
inline constexpr const char* cnstDefaultSHXFont = "TXT.SHX";

// A drawing's source bytes (kept while a reader works on them). A resize leaves the new bytes
// unset: only what was read into them is kept.
using TsgSourceBuffer = std::vector<char, TsgUninitializedAllocator<char>>;

// The bytes from the stream's position to its end, read at once when the stream can tell its size
// (in pieces otherwise); the stream is left at its end.
TsgSourceBuffer ReadWholeStream(std::istream& stream);

class TsgDXFConverter {
 public:
  explicit TsgDXFConverter(const std::string& name = std::string());
  virtual ~TsgDXFConverter();
  TsgDXFConverter(const TsgDXFConverter&) = delete;
  TsgDXFConverter& operator=(const TsgDXFConverter&) = delete;

  // --- construction and life
  virtual void Initialize(const std::string& name);
  // Creates the tables LTYPE to VPORTS, puts TABLES and BLOCKS into the root section and names
  // the sections.
  void InitializeSections();
  void HeadVarStructInit();
  // Empties the model.
  void Clear();
  void Reference() { ++refCount_; }
  // Drops a reference; the last one frees the converter, except while it is loading: then it is
  // freed when loading ends.
  void Release();
  std::int32_t GetRefCount() const { return refCount_; }

  // --- sections and tables
  TsgDXFGroup* GetSection(TConvSection section);
  TsgDXFGroup* GetSection(int section) { return GetSection(static_cast<TConvSection>(section)); }
  // The space block of the current layout (made on first use).
  TsgDXFBlock* FEntities();
  std::int32_t GetCount(TConvSection section);
  void SetSection(TConvSection section, TsgDXFGroup* group);
  // A new object made by `create`, added to the owner (freed and none when the owner refuses it).
  TsgDXFEntity* NewEntity(TsgDXFGroup* owner, const TsgClassInfo& cls);
  // A new unnamed table, already in TABLES.
  TsgDXFTable* NewTable();
  TsgDXFBlock* GetBlock(std::int32_t i);
  TsgDXFEntity* GetEntity(std::int32_t i);
  TsgDXFLayer* GetLayer(std::int32_t i);
  TsgDXFLineType* GetLType(std::int32_t i);
  TsgDXFStyle* GetStyle(std::int32_t i);
  TsgDXFImageDef* GetImageDef(std::int32_t i);
  TsgDXFSection* RootSection() const { return root_; }

  // --- lookups by name
  TsgDXFLayer* LayerByName(const std::string& name);
  TsgDXFStyle* StyleByName(const std::string& name);
  TsgDXFDimensionStyle* DimensionStyleByName(const std::string& name);
  TsgDXFLineType* LTypeByName(const std::string& name);
  TsgDXFBlock* BlockByName(const std::string& name);
  std::string BlockRecordNameByHandle(std::uint64_t handle);

  // --- entities and handles
  void Loads(TsgDXFEntity* entity);
  void SetHandle(TsgDXFEntity* entity);
  std::uint64_t GetMaxHandle() const { return maxHandle_; }
  bool DeleteEntity(TsgDXFEntity* entity, bool free);
  bool DeleteBlock(TsgDXFBlock* block, bool free);
  TsgDXFEntity* ExtractFromTable(TsgDXFGroup* group, TsgDXFEntity* entity);
  void Iterate(TsgCADIterate* record, const TsgInvokeProcs& procs);
  TsgCADIterate* GetIterateRecord() const { return iterate_; }
  void SetIterateRecord(TsgCADIterate* record) { iterate_ = record; }
  std::int32_t GetLoadedCount() const { return loadedCount_; }

  // --- layouts
  std::int32_t AddLayout(TsgDXFLayout* layout);
  void AddACADLayout(TsgDXFLayout* layout);
  void ReplaceLayout(std::int32_t index, TsgDXFLayout* layout);
  void DeleteModelLayout();
  void DeletePaperLayout();
  TsgDXFLayout* GetModelLayout();
  TsgDXFLayout* GetLayout(std::int32_t i);
  std::int32_t GetLayoutsCount() const { return static_cast<std::int32_t>(layouts_.size()); }
  std::int32_t GetDefaultLayoutIndex();
  void CleaningLayouts(bool deletePaper);
  std::uint8_t GetCurrentLayoutIndex() const { return currentLayout_; }
  void SetCurrentLayoutIndex(std::uint8_t i) { currentLayout_ = i; }
  TsgDXFLayout* GetCurrentLayout();

  // --- sorting
  void SortEntities();
  void SortEntitiesByHandle(TsgDXFSortEntsTable* table, TsgDXFBlock* block);
  void SortEntitiesInZDepth();
  // Announcing a sort-ents table registers it (once). Sort-ents tables belong to no group: the
  // converter owns the tables registered with it and frees them with the drawing (or in Clear).
  void AddSortEntsTable(TsgDXFSortEntsTable* table);
  std::int32_t GetSortEntsCount() const { return static_cast<std::int32_t>(sortEnts_.size()); }

  // --- loading and source
  // Entering the loading state starts a load: the hatch budget is full again.
  void SetLoading(bool loading, const char* position);
  TConvStatus GetStatus() const { return status_; }
  bool IsLoading() const { return status_ == stLoading; }
  // Copies the rest of the stream into a source the converter owns.
  void SetSourceStream(std::istream& stream);
  void SetSource(TsgSourceBuffer* source);
  void SetOwnSource(bool own);
  void FreeSource();
  TsgSourceBuffer* GetSource() const { return source_; }
  std::int64_t Pos() const;
  std::int64_t Count() const;
  virtual void StopLoading();
  const char* GetReadPosition() const { return readPos_; }
  // The work the hatches of the current load may still spend on their pattern lines, and the
  // count of hatches left without them.
  TsgHatchBudget& HatchBudget() { return hatchBudget_; }

  // --- header variables and view
  TsgHeadVarStruct& HeadVar() { return headVar_; }
  std::int32_t GetCodePage() const { return headVar_.CodePage; }
  void SetCodePage(std::int32_t v) { headVar_.CodePage = v; }
  double GetLScale() const { return headVar_.LTScale; }
  void SetLScale(double v) { headVar_.LTScale = v; }
  std::int32_t GetPointDisplayMode() const { return headVar_.PointDisplayMode; }
  void SetPointDisplayMode(std::int32_t v) { headVar_.PointDisplayMode = v; }
  // $UCSORG, $UCSXDIR or $UCSYDIR; `out` is untouched for any other name.
  void GetHeadVarAsFPt(const std::string& name, TFPoint& out) const;
  TFMatrix GetUCS(TsgDXFLayout* layout);
  TsgDXFVport* GetActiveVPort();
  void SetActiveVPort(TsgDXFVport* vport) { activeVPort_ = vport; }
  float GetAngle();
  void SetAngle(float degrees);
  // The circle zoom percent of the active view record.
  void SetCircleZoomPercent(std::int32_t percent);
  TFPoint GetVPort();
  void SetVPort(const TFPoint& direction);
  bool GetIs3D();
  const TFMatrix& ViewTwistMatrix() const { return viewTwist_; }
  const TFMatrix& GetTransform3d() const { return transform3d_; }
  void SetTransform3d(const TFMatrix& m) { transform3d_ = m; }
  void DoExtents();
  std::int32_t GetNumberOfPartsInCircle() const { return circleParts_; }
  std::int32_t GetNumberOfPartsInSpline() const { return splineParts_; }
  void SetNumberOfPartsInCircle(std::int32_t n);
  void SetNumberOfPartsInSpline(std::int32_t n);
  const std::string& GetSHXSearchPath() const { return shxSearchPath_; }
  TsgSHXFontList* GetSHXFonts() { return shxFonts_.get(); }
  TsgSHXFontList* GetSHXFontList() { return shxFonts_.get(); }
  bool CheckUnicode() const;
  static TColor IntToColor(int index) { return ::quorvi::IntToColor(index); }
  virtual int GetDWGVersion(const std::string& text, TsgDWGVersion& version);
  // The outermost converter of a chain of external references and the product of the 3D
  // transforms on the way out.
  TsgDXFConverter* GetMainConverter(TFMatrix& matrix);

  // --- flags and plain members
  std::uint8_t GetVertexChildren() const { return vertexChildren_; }
  void SetVertexChildren(std::uint8_t v) { vertexChildren_ = v; }
  std::uint8_t GetEnterInserts() const { return enterInserts_; }
  void SetEnterInserts(std::uint8_t v) { enterInserts_ = v; }
  std::int32_t& DimensionBlockCounter() { return dimBlockCounter_; }
  TsgDXFXref* GetOwnerXref() const { return ownerXref_; }
  void SetOwnerXref(TsgDXFXref* x) { ownerXref_ = x; }
  TsgDXFConverter* GetParentConverter() const { return parent_; }
  void SetParentConverter(TsgDXFConverter* c) { parent_ = c; }
  const std::string& GetFileName() const { return fileName_; }
  void SetFileName(const std::string& name) { fileName_ = name; }
  std::uint8_t GetWipeoutFrameHidden() const { return wipeoutFrameHidden_; }
  void SetWipeoutFrameHidden(std::uint8_t v) { wipeoutFrameHidden_ = v; }
  std::uint8_t GetClipTestMode() const { return clipTestMode_; }
  void SetClipTestMode(std::uint8_t v) { clipTestMode_ = v; }
  std::uint8_t GetNormalOrientation() const { return normalOrientation_; }
  void SetNormalOrientation(std::uint8_t v) { normalOrientation_ = v; }
  std::uint8_t GetXRefFlag() const { return xrefFlag_; }
  void SetXRefFlag(std::uint8_t v) { xrefFlag_ = v; }
  const TFRect& GetClipRect() const { return clipRect_; }
  void SetClipRect(const TFRect& r) { clipRect_ = r; }
  std::uint8_t GetClipFlag() const { return clipFlag_; }
  void SetClipFlag(std::uint8_t v) { clipFlag_ = v; }
  bool GetUseSHXFonts() const { return useSHXFonts_; }
  void SetUseSHXFonts(bool v) { useSHXFonts_ = v; }
  std::vector<TsgDXFXref*>& XRefs() { return xrefs_; }
  const std::string& GetXRefFolder() const { return xrefFolder_; }
  void SetXRefFolder(const std::string& folder) { xrefFolder_ = folder; }
  // Called with every model object created for this converter, before it is announced.
  std::function<void(TsgDXFEntity*)> OnCreate;

  // Converters loading external references now (a guard against references that lead back into
  // a drawing being loaded).
  static std::vector<TsgDXFConverter*>& LoadingXRefConverters();

 protected:
  // Ensures the part exists (made with NewTable and set) and returns it.
  TsgDXFTable* EnsureTable(TConvSection section);
  void FinalizeSections();

 private:
  void ReleaseLayoutSpaces();

  TsgDXFVport* activeVPort_ = nullptr;  // owned by the VPORT table once added
  std::int32_t dimBlockCounter_ = 0;
  std::uint8_t vertexChildren_ = 1;
  std::uint8_t enterInserts_ = 0;
  TsgDXFSection* blocks_ = nullptr;
  TsgDXFTable* blockRecords_ = nullptr;
  std::int32_t loadedCount_ = 0;
  TsgDXFXref* ownerXref_ = nullptr;
  std::int32_t defaultLayoutIndex_ = -1;
  TsgDXFTable* dimStyles_ = nullptr;
  std::string fileName_;
  TsgHeadVarStruct headVar_;
  std::uint8_t wipeoutFrameHidden_ = 0;
  std::uint8_t clipTestMode_ = 0;
  TsgDXFTable* imageDefs_ = nullptr;  // owned
  std::uint8_t normalOrientation_ = 1;
  std::uint8_t xrefFlag_ = 0;
  TsgDXFTable* layers_ = nullptr;
  std::vector<TsgDXFLayout*> layouts_;  // owned
  const char* sourceEnd_ = nullptr;
  TsgDXFTable* ltypes_ = nullptr;
  TsgDXFSection* root_ = nullptr;  // owned
  TsgDXFConverter* parent_ = nullptr;
  TsgDXFTable* mlineStyles_ = nullptr;  // owned
  std::int32_t splineParts_ = 24;
  std::int32_t circleParts_ = 47;
  std::uint8_t currentLayout_ = 0;
  TsgCADIterate* iterate_ = nullptr;
  const char* readPos_ = nullptr;
  std::int32_t refCount_ = 1;
  std::string shxSearchPath_;
  std::unique_ptr<TsgSHXFontList> shxFonts_;
  std::vector<TsgDXFSortEntsTable*> sortEnts_;  // owned
  TsgSourceBuffer* source_ = nullptr;
  std::uint8_t ownsSource_ = 0;
  TConvStatus status_ = stDefault;
  TsgDXFTable* styles_ = nullptr;
  TsgDXFSection* tables_ = nullptr;
  TFMatrix transform3d_{};
  TFRect clipRect_ = BadRect;
  std::uint8_t clipFlag_ = 0;
  TFMatrix viewTwist_{};
  bool useSHXFonts_ = false;
  TsgDXFTable* vports_ = nullptr;
  std::vector<TsgDXFXref*> xrefs_;  // not owned (children of their blocks)
  std::string xrefFolder_;
  std::uint64_t maxHandle_ = 0;
  bool releasedWhileLoading_ = false;
  TsgHatchBudget hatchBudget_;
  // View direction and twist kept when there is no active view record yet.
};

}  // namespace quorvi
