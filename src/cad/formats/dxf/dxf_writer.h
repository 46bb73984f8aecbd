// TsgCADtoDXF: saves a drawing model as an ASCII DXF file of version AC1015 (AutoCAD 2000 form),
// CR LF line ends, texts in the drawing's code page ($DWGCODEPAGE, dxf_text_encoder.h). The writer
// only reads the model; every group goes through the emitters below to a TsgDXFTagSink
// (dxf_tag_sink.h). Before the first group it settles what the file refers to across sections
// (dxf_plan.cpp): the name and record handle of every block, the handles of the tables, layouts
// and dictionaries; so every record can name its owner (group 330). The sections are written in
// the files named after them: dxf_header.cpp (HEADER, CLASSES), dxf_tables.cpp, dxf_blocks.cpp
// (BLOCKS, ENTITIES and the simple entities), dxf_polylines.cpp (polylines, splines),
// dxf_annotations.cpp (shapes, leaders, dimensions, tolerances), dxf_fills.cpp (hatches, flat
// entities, modeler geometry, proxies), dxf_composite.cpp (images, wipeouts, viewports, OLE frames,
// multilines) and dxf_objects.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "cad/geom/colors.h"
#include "cad/geom/point.h"
#include "cad/model/class_tree.h"
#include "cad/model/entity.h"
#include "cad/formats/dxf/dxf_picture.h"
#include "cad/formats/dxf/dxf_tag_sink.h"
#include "cad/formats/dxf/dxf_text_encoder.h"

namespace quorvi {

// A save that cannot be completed: an object that must be referenced by handle has none, or the
// file cannot be created, written or put in place.
class EsgDXFWriteError : public std::runtime_error {
 public:
  explicit EsgDXFWriteError(const std::string& what, int system_error = 0)
      : std::runtime_error(what), system_error_(system_error) {}
  // The system's reason (an errno value, or kSaveNotRegularFile) when the file could not be
  // created, written or put in place; 0 otherwise.
  int SystemError() const { return system_error_; }

 private:
  int system_error_;
};

// DXF entity name (group 0) and subclass name after "AcDb" (group 100) by entity kind 0..41.
extern const char* const arrDXFEntityNames[42];
extern const char* const arrDXFSubclassNames[42];

enum TsgProgressStage : std::uint8_t { psStarting = 0, psRunning = 1, psEnding = 2 };

class TsgCADExport {
 public:
  using TsgProgressEvent = std::function<void(TsgCADExport* sender, TsgProgressStage stage, int percent)>;

  virtual ~TsgCADExport() = default;
  virtual TsgDXFConverter* GetConverter() { return nullptr; }
  // Calls OnProgress when it is set.
  virtual void Progress(TsgProgressStage stage, int percent);
  // Writes the whole file to the sink.
  virtual void SaveToStream(TsgDXFTagSink& sink) = 0;
  // Writes a new file beside the target, flushed to the disk, then puts it in place of the
  // target with the previous file's permissions (a new file gets the usual ones). On any failure
  // the new file is removed, a previous file of that name is left as it was and EsgDXFWriteError
  // (or the writer's own error) is raised. A file the user may not write is not replaced.
  virtual void SaveToFile(const std::string& path);

  TsgProgressEvent OnProgress;  // none unless a caller sets one
};

// One block as the file names and references it.
struct TsgDXFExportedBlock {
  TsgDXFBlock* Block = nullptr;  // none for an empty paper space
  std::string Name;              // unique in the file, ASCII letters folded
  std::uint64_t Record = 0;      // handle of its BLOCK_RECORD entry
  std::uint64_t Layout = 0;      // handle of the layout whose space it is; 0 for other blocks
  bool Space = false;            // the space of a layout
  bool Paper = false;            // a paper space: its entities carry group 67
};

// The symbol tables in the order they are written.
enum TsgDXFTableId : std::uint8_t {
  tiAPPID,
  tiBLOCK_RECORD,
  tiSTYLE,
  tiLTYPE,
  tiLAYER,
  tiVPORT,
  tiVIEW,
  tiUCS,
  tiDIMSTYLE,
  tiCount
};

// Handles of the objects of the OBJECTS section, settled before anything refers to them.
struct TsgDXFObjectHandles {
  std::uint64_t Root = 0;
  std::uint64_t Groups = 0;
  std::uint64_t Materials = 0;
  std::uint64_t WipeoutVariables = 0;
  std::uint64_t MLineStyles = 0;        // the dictionary
  std::uint64_t DefaultMLineStyle = 0;  // STANDARD, when the model has none
  std::uint64_t Layouts = 0;
  std::uint64_t PlotStyles = 0;
  std::uint64_t PlotStyleNormal = 0;    // the placeholder every layer's 390 names
  std::uint64_t Images = 0;             // 0 without image definitions
};

class TsgCADtoDXF : public TsgCADExport {
 public:
  explicit TsgCADtoDXF(TsgDXFExportPicture* picture);
  ~TsgCADtoDXF() override = default;
  TsgCADtoDXF(const TsgCADtoDXF&) = delete;
  TsgCADtoDXF& operator=(const TsgCADtoDXF&) = delete;

  TsgDXFConverter* GetConverter() override { return model_; }
  void SaveToStream(TsgDXFTagSink& sink) override;

  // --- output (set by SaveToStream; tests set a sink to call single exporters)
  void SetOutput(TsgDXFTagSink* sink) { out_ = sink; }
  std::uint64_t GetNextHandle() const { return nextHandle_; }
  const TsgDXFTextEncoder& GetEncoder() const { return encoder_; }

  // --- group emitters
  void AddCode(int code);
  void AddInt(int code, std::int64_t value);
  // The text in the file's code page, line breaks as ^J and ^M (dxf_text_encoder.h).
  void AddString(int code, std::string_view text);
  void AddFloat(int code, double value);
  // The first count bytes, never ending inside a two-byte character.
  void AddStringByCount(int code, std::size_t count, std::string_view text);
  void AddHexInt(int code, std::uint64_t value);
  void Add2DPoint(int code, const TF2DPoint& p);
  void Add2DFlatPoint(int code, const TFPoint& p);
  void Add3DPoint(int code, const TFPoint& p);
  void Add3DPointExtruded(int code, const TFPoint& p, const TFPoint& extrusion);
  void Add3DPointPreExtruded(int code, const TFPoint& p, const TFPoint& extrusion);
  void AddExtrusion(const TFPoint& extrusion);
  void AddThickness(double value);
  void AddLineWeight(double millimetres);
  void AddDXFColor(TColor color);
  void AddSubclassMarker(std::string_view name);
  void AddLineType(TsgDXFLineType* lineType);
  // The entity's own handle, or a new one for none or an entity without a handle; the handle
  // written.
  std::uint64_t AddHandle(TsgDXFEntity* entity, int code);
  // 102 "{ACAD_REACTORS", 330 the owner, 102 "}", then 330 the owner.
  void AddOwnerWithReactor(std::uint64_t owner);
  void BeginSection(std::string_view name);
  void EndSection();
  // 0 "TABLE", 2 name, 5 handle, 330 0, 100 "AcDbSymbolTable", 70 the number of entries; the
  // entries written next name the table as their owner.
  void BeginTable(std::uint64_t handle, std::string_view name, int count);
  void EndTable();
  void AddCommonTableGroup(TsgDXFEntity* entry, std::string_view tableName, int flags, int handleCode,
                           std::string_view name, std::string_view recordKind);

  // --- colours, line weights, handles
  // 7 for none, 256 by layer, 0 by block, else the nearest palette entry.
  int ColorToDXF(TColor color) const;
  static int CorrectLineWeight(double millimetres);
  // The handle under which the object is referenced; raises "No handle: %s" for an object
  // without one. Blocks: their BLOCK_RECORD handle, 0 for a block the file does not hold.
  std::uint64_t GetHandleByEntity(TsgDXFEntity* entity);

  // --- entities
  void DoExport(TsgDXFEntity* entity);
  // The head of every entity record: 0 name, 5 handle, 330 owner, 100 "AcDbEntity", 67 in paper
  // space, 8 layer. The handle written.
  std::uint64_t AddEntName(TsgDXFEntity* entity, std::string_view name);
  std::uint64_t AddCommonEntityGroup(TsgDXFEntity* entity);
  std::uint64_t AddCommonEntityGroupEx(TsgDXFEntity* entity, std::string_view name, std::string_view subclass);
  std::string GetEntityStringValue(TsgDXFEntity* entity);
  void ExportPoint(TsgDXFEntity* entity);
  void ExportLine(TsgDXFEntity* entity);
  // RAY and XLINE: a base point and a unit direction.
  void ExportRay(TsgDXFEntity* entity);
  void ExportSolid(TsgDXFEntity* entity);
  void Export3DFace(TsgDXFEntity* entity);
  void ExportCircle(TsgDXFEntity* entity);
  void ExportArc(TsgDXFEntity* entity);
  void ExportEllipse(TsgDXFEntity* entity);
  void ExportText(TsgDXFEntity* entity);
  void ExportMText(TsgDXFEntity* entity);
  void ExportInsert(TsgDXFEntity* entity);
  void ExportPolyLine(TsgDXFEntity* entity);
  void ExportSpline(TsgDXFEntity* entity);
  void ExportShape(TsgDXFEntity* entity);
  void ExportLeader(TsgDXFEntity* entity);
  void ExportDimension(TsgDXFEntity* entity);
  void ExportTolerance(TsgDXFEntity* entity);
  void ExportHatch(TsgDXFEntity* entity);
  void ExportFlatHatch(TsgDXFEntity* entity);
  void ExportFlatPoly(TsgDXFEntity* entity);
  void ExportACISEntity(TsgDXFEntity* entity);
  void ExportProxy(TsgDXFEntity* entity);
  void ExportWipeOut(TsgDXFEntity* entity);
  void ExportViewPort(TsgDXFEntity* entity);
  void ExportOle2Frame(TsgDXFEntity* entity);
  void ExportMLine(TsgDXFEntity* entity);

  // --- sections
  // Settles block names and every handle that records refer to across sections.
  void PrepareExport();
  // The mark of the $HANDSEED group (0 when none was written).
  std::int64_t ExportSectionHEADER();
  void ExportSectionCLASSES();
  void ExportSectionTABLES();
  void ExportSectionBLOCKS();
  void ExportSectionENTITIES();
  void ExportSectionOBJECTS();
  void EndOfFile(std::int64_t handSeedMark);
  static std::string GetStringDXFVersion() { return "AC1015"; }

  // --- tables and blocks
  void ExportTablesAPPID();
  void ExportTablesBLOCK_RECORD();
  void ExportTablesSTYLE();
  void ExportTablesLTYPE();
  void ExportTablesLAYER();
  void ExportTablesVPORT();
  void ExportTablesVIEW();
  void ExportTablesUCS();
  void ExportTablesDIMSTYLE();
  void ProcBlockRecord(const TsgDXFExportedBlock& entry);
  void ProcBlock(const TsgDXFExportedBlock& entry);
  // Calls the procedure with every exported block after the two space records, in the order of
  // the BLOCK_RECORD table.
  void ApplyBlocksByProc(const std::function<void(const TsgDXFExportedBlock&)>& proc);
  // The name a block is written under: its name in the file once the export is prepared, else its
  // corrected name ("sgDim" names get the form "sgDim0…"; unnamed blocks a number of their own).
  std::string GetBlockExportName(TsgDXFBlock* block);
  static std::string GetCorrectBlockName(const std::string& name);
  TsgDXFLayout* GetPaperLayout();
  const std::vector<TsgDXFExportedBlock>& ExportedBlocks() const { return blocks_; }
  std::uint64_t GetBlockRecordBase() const { return blockRecordBase_; }
  std::uint64_t GetTableHandle(TsgDXFTableId table) const { return tableHandles_[table]; }
  const TsgDXFObjectHandles& GetObjectHandles() const { return objects_; }

 private:
  void PlanBlocks();
  void PlanObjects();
  // A handle for an object of the model that has none yet: its own, else the next new one.
  std::uint64_t OwnOrNewHandle(TsgDXFEntity* entity);
  void WriteLayoutEntities(TsgDXFLayout* layout, const TsgDXFExportedBlock& space);
  void WriteBlockContent(TsgDXFBlock* block);
  void ExportVertex(TsgDXFPolyline* poly, TsgDXFVertex* vertex, bool mesh, bool polyface);
  void AddSeqend();
  // The handle of the layout with index i (its own, or the one the plan gave it).
  std::uint64_t LayoutHandle(std::int32_t i) const;
  std::uint64_t MLineStyleHandle(TsgMLineStyle* style) const;
  void ExportMLineStyles();
  void ExportLayouts();

  TsgDXFExportPicture* picture_;     // not owned
  TsgDXFConverter* model_;           // the picture's model, not owned
  TsgDXFTextEncoder encoder_;
  std::uint64_t nextHandle_ = 1;
  std::uint64_t blockRecordBase_ = 0;
  std::vector<TsgDXFExportedBlock> blocks_;  // *MODEL_SPACE, *PAPER_SPACE, then the export order
  std::unordered_map<const TsgDXFBlock*, std::size_t> blockIndex_;
  std::array<std::uint64_t, tiCount> tableHandles_{};
  std::vector<std::uint64_t> layoutHandles_;  // by layout index
  std::unordered_map<const TsgMLineStyle*, std::uint64_t> mlineStyleHandles_;
  TsgDXFObjectHandles objects_;
  std::uint64_t owner_ = 0;       // owner of the records written now (group 330)
  std::uint64_t tableOwner_ = 0;  // the table whose entries are written now
  bool viewportWritten_ = false;
  bool paperSpace_ = false;
  TsgDXFViewport* overallViewport_ = nullptr;  // written with identifier 1
  TsgDXFTagSink* out_ = nullptr;     // set during SaveToStream
  std::array<TColor, 256> palette_{};
};

}  // namespace quorvi
