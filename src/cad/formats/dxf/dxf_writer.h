// TsgCADtoDXF: saves a drawing model as an ASCII DXF file of version AC1015 (AutoCAD 2000 form),
// CR LF line ends, texts in CP949. The writer only reads the model; every group goes through the
// emitters below to a TsgDXFTagSink (dxf_tag_sink.h). The sections are written in the files named
// after them: dxf_header.cpp (HEADER, CLASSES), dxf_tables.cpp, dxf_blocks.cpp (BLOCKS, ENTITIES
// and the simple entities), dxf_polylines.cpp (polylines, splines), dxf_annotations.cpp (shapes,
// leaders, dimensions, tolerances), dxf_fills.cpp (hatches, flat entities, modeler geometry),
// dxf_composite.cpp (images, wipeouts, viewports) and dxf_objects.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "cad/geom/colors.h"
#include "cad/geom/point.h"
#include "cad/model/class_tree.h"
#include "cad/model/entity.h"
#include "cad/formats/dxf/dxf_picture.h"
#include "cad/formats/dxf/dxf_tag_sink.h"

namespace quorvi {

// A save that cannot be completed: an object that must be referenced by handle has none, or the
// file cannot be created, written or put in place.
class EsgDXFWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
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
  // Writes a temporary file beside the target, then puts it in place of the target. On any
  // failure the temporary file is removed, a previous file of that name is left as it was and
  // EsgDXFWriteError (or the writer's own error) is raised.
  virtual void SaveToFile(const std::string& path);

  TsgProgressEvent OnProgress;  // none unless a caller sets one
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

  // --- group emitters
  void AddCode(int code);
  void AddInt(int code, std::int64_t value);
  // Line breaks in the text are written as ^J and ^M, so that the value stays one line.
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
  // The entity's own handle, or a new one for none or an entity without a handle.
  void AddHandle(TsgDXFEntity* entity, int code);
  void BeginSection(std::string_view name);
  void EndSection();
  void BeginTable(TsgDXFEntity* table, std::string_view name);
  void EndTable();
  void AddCommonTableGroup(TsgDXFEntity* entry, std::string_view tableName, int flags, int handleCode,
                           std::string_view name, std::string_view recordKind);

  // --- colours, line weights, handles
  // 7 for none, 256 by layer, 0 by block, else the nearest palette entry.
  int ColorToDXF(TColor color) const;
  static int CorrectLineWeight(double millimetres);
  // The handle under which the object is referenced; raises "No handle: %s" for an object
  // without one (blocks: their BLOCK_RECORD handle).
  std::uint64_t GetHandleByEntity(TsgDXFEntity* entity);

  // --- entities
  void DoExport(TsgDXFEntity* entity);
  void AddEntName(TsgDXFEntity* entity, std::string_view name);
  void AddCommonEntityGroup(TsgDXFEntity* entity);
  void AddCommonEntityGroupEx(TsgDXFEntity* entity, std::string_view name, std::string_view subclass);
  std::string GetEntityStringValue(TsgDXFEntity* entity);
  void ExportPoint(TsgDXFEntity* entity);
  void ExportLine(TsgDXFEntity* entity);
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
  void ExportWipeOut(TsgDXFEntity* entity);
  void ExportViewPort(TsgDXFEntity* entity);

  // --- sections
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
  void ProcBlockRecord(TsgDXFBlock* block, const std::string& name);
  void ProcBlock(TsgDXFBlock* block, const std::string& name);
  // Calls the procedure with every exported block and its name, in the order of the
  // BLOCK_RECORD table after the two space records.
  void ApplyBlocksByProc(const std::function<void(TsgDXFBlock*, const std::string&)>& proc);
  // The name a block is written under ("sgDim" names get the form "sgDim0…"; unnamed blocks a
  // number of their own).
  std::string GetBlockExportName(TsgDXFBlock* block);
  static std::string GetCorrectBlockName(const std::string& name);
  TsgDXFLayout* GetPaperLayout();
  const std::vector<TsgDXFBlock*>& ExportedBlocks() const { return exportedBlocks_; }
  std::uint64_t GetBlockRecordBase() const { return blockRecordBase_; }

 private:
  void WriteLayoutEntities(TsgDXFLayout* layout);
  void ExportVertex(TsgDXFPolyline* poly, TsgDXFVertex* vertex, bool mesh, bool polyface);
  void AddSeqend();

  TsgDXFExportPicture* picture_;     // not owned
  TsgDXFConverter* model_;           // the picture's model, not owned
  std::uint64_t nextHandle_ = 1;
  std::uint64_t blockRecordBase_ = 0;
  std::vector<TsgDXFBlock*> exportedBlocks_;  // not owned; none for an empty paper space
  bool viewportWritten_ = false;
  bool paperSpace_ = false;
  TsgDXFTagSink* out_ = nullptr;     // set during SaveToStream
  std::array<TColor, 256> palette_{};
};

}  // namespace quorvi
