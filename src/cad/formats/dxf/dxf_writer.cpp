/*
 * Turns a drawing model into ASCII DXF groups. SaveToFile runs a file sink inside an atomic save,
 * and SaveToStream points out_ at a sink and writes HEADER, CLASSES, TABLES, BLOCKS, ENTITIES and
 * OBJECTS in that order, reporting progress between them. Every value passes through the Add*
 * emitters here: they format the number or encode the text for the drawing's code page and hand
 * each group to out_, so out_ must be set before any of them runs. Handles come from the model
 * where an entity has one and from the counter nextHandle_ otherwise. A mark taken by the header
 * export is rewritten at end of file with the final counter.
 */
#include "cad/formats/dxf/dxf_writer.h"

#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "cad/geom/matrix.h"
#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/layouts.h"
#include "cad/model/lines_points.h"
#include "cad/model/table_items.h"
#include "cad/model/text_conversions.h"
#include "platform/codepage.h"
#include "platform/file_save.h"
#include "platform/numbers.h"

namespace quorvi {

// Indexed by the low 7 bits of the entity type, with the subclass names below in the same order.
// AddCommonEntityGroup uses entry 0 for any type of 42 or more, so both arrays must keep the same
// order and length.
const char* const arrDXFEntityNames[42] = {
    "#ENTITY", "POINT",    "LINE",  "SOLID",   "TRACE",     "CIRCLE",   "ARC",      "ELLIPSE",
    "POLYLINE", "LWPOLYLINE", "SPLINE", "SPLINE", "LEADER", "INSERT", "DIMENSION", "TOLERANCE",
    "MTEXT",   "SHAPE",    "TEXT",  "ATTDEF",  "ATTRIB",    "3DFACE",   "IMAGE",    "VIEWPORT",
    "REGION",  "BODY",     "3DSOLID", "#PATTERN", "HATCH",  "OLE2FRAME", "HATCH",   "HATCH",
    "HATCH",   "HATCH",    "INSERT", "LWPOLYLINE", "HATCH", "XREF", "ACAD_PROXY_ENTITY", "POLYLINE",
    "WIPEOUT", "MLINE"};

const char* const arrDXFSubclassNames[42] = {
    "#Entity", "Point",   "Line",    "Trace",   "Trace",     "Circle",     "Circle",   "Ellipse",
    "3dPolyline", "Polyline", "Spline", "Spline", "Leader", "BlockReference", "Dimension", "Fcf",
    "MText",   "Shape",   "Text",    "Text",    "Text",      "Face",       "RasterImage", "Viewport",
    "ModelerGeometry", "ModelerGeometry", "ModelerGeometry", "#Pattern", "Hatch", "Ole2Frame", "Hatch", "Hatch",
    "Hatch",   "Hatch",   "BlockReference", "Polyline", "Hatch", "Xref", "ProxyEntity", "3dPolyline",
    "Wipeout", "Mline"};

namespace {

// Only the exact vector (0,0,1) counts as the default.
bool IsDefaultExtrusion(const TFPoint& e) { return e.X == 0.0 && e.Y == 0.0 && e.Z == 1.0; }

}  // namespace

// ---------------------------------------------------------------------------------------------

void TsgCADExport::Progress(TsgProgressStage stage, int percent) {
  // Does nothing when no progress callback is set.
  if (OnProgress) OnProgress(this, stage, percent);
}

void TsgCADExport::SaveToFile(const std::string& path) {
  // The one safe save of the program: a new file beside the target, flushed to the disk, then
  // renamed over it with the previous file's permissions. The sink raises the write errors with
  // the file's name; the save reports what fails around them.
  const SaveResult result = save_atomically_with(path, [&](int fd) {
    // The sink writes to the descriptor the save provides. Finish runs inside the callback, so a
    // failed flush throws before the save can complete.
    TsgDXFFileSink sink(fd, path);
    SaveToStream(sink);
    sink.Finish();
    return true;
  });
  if (result.Outcome == SaveOutcome::Saved) return;
  // A failure that reports no error number is described as EIO. CreateFailed gives "Cannot
  // create", and any other failure gives "Cannot write".
  const int error = result.Error != 0 ? result.Error : EIO;
  const std::string reason = save_error_description(error);
  if (result.Outcome == SaveOutcome::CreateFailed) throw EsgDXFWriteError("Cannot create " + path + ": " + reason, error);
  throw EsgDXFWriteError("Cannot write " + path + ": " + reason, error);
}

// ---------------------------------------------------------------------------------------------

TsgCADtoDXF::TsgCADtoDXF(TsgDXFExportPicture* picture)
    : picture_(picture),
      model_(picture != nullptr ? picture->GetConverter() : nullptr),
      encoder_(model_ != nullptr ? model_->GetCodePage() : 0) {
  // New handles start after the model's highest one, so a handle given to an entity without one
  // cannot repeat a model handle.
  nextHandle_ = (model_ != nullptr ? model_->GetMaxHandle() : 0) + 1;
  // The palette is the table that ColorToDXF searches for the nearest colour index.
  for (std::size_t i = 0; i < palette_.size(); ++i) palette_[i] = arrDXFtoRGBColors[i];
}

// --- group emitters

void TsgCADtoDXF::AddCode(int code) { out_->Code(code); }

void TsgCADtoDXF::AddInt(int code, std::int64_t value) { out_->Tag(code, format_int(value)); }

void TsgCADtoDXF::AddString(int code, std::string_view text) {
  // Plain text goes to the sink as it is, without passing through the encoder.
  if (TsgDXFTextEncoder::IsPlain(text)) {
    out_->Tag(code, text);
  } else {
    out_->Tag(code, encoder_.Encode(text));
  }
}

void TsgCADtoDXF::AddFloat(int code, double value) { out_->Tag(code, format_general(value)); }

void TsgCADtoDXF::AddStringByCount(int code, std::size_t count, std::string_view text) {
  // The cut is made on the model's text before AddString encodes it.
  AddString(code, text.substr(0, cut_length(text, count)));
}

void TsgCADtoDXF::AddHexInt(int code, std::uint64_t value) {
  char digits[24];
  // Written in uppercase hexadecimal without leading zeros: 255 gives "FF" and 0 gives "0".
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value, 16);
  (void)ec;
  out_->Tag(code, ascii_upper(std::string_view(digits, static_cast<std::size_t>(end - digits))));
}

void TsgCADtoDXF::Add2DPoint(int code, const TF2DPoint& p) {
  AddFloat(code, p.X);
  // The Y code is the X code plus 10, and Add3DPoint puts Z at plus 20. A point at code 10 fills
  // 10, 20 and 30.
  AddFloat(code + 10, p.Y);
}

// Writes only X and Y and drops Z.
void TsgCADtoDXF::Add2DFlatPoint(int code, const TFPoint& p) {
  AddFloat(code, p.X);
  AddFloat(code + 10, p.Y);
}

void TsgCADtoDXF::Add3DPoint(int code, const TFPoint& p) {
  AddFloat(code, p.X);
  AddFloat(code + 10, p.Y);
  AddFloat(code + 20, p.Z);
}

void TsgCADtoDXF::Add3DPointExtruded(int code, const TFPoint& p, const TFPoint& extrusion) {
  // Only a non-default extrusion changes the point. This uses DoPreExtrusion, and
  // Add3DPointPreExtruded below uses DoExtrusion.
  Add3DPoint(code, IsDefaultExtrusion(extrusion) ? p : DoPreExtrusion(p, extrusion));
}

void TsgCADtoDXF::Add3DPointPreExtruded(int code, const TFPoint& p, const TFPoint& extrusion) {
  Add3DPoint(code, IsDefaultExtrusion(extrusion) ? p : DoExtrusion(p, extrusion));
}

void TsgCADtoDXF::AddExtrusion(const TFPoint& extrusion) {
  // Group 210 is omitted for the default extrusion.
  if (!IsDefaultExtrusion(extrusion)) Add3DPoint(210, extrusion);
}

void TsgCADtoDXF::AddThickness(double value) {
  // A zero thickness writes nothing.
  if (value != 0.0) AddFloat(39, value);
}

void TsgCADtoDXF::AddLineWeight(double millimetres) {
  // A zero line weight writes nothing.
  if (millimetres != 0.0) AddInt(370, CorrectLineWeight(millimetres));
}

void TsgCADtoDXF::AddDXFColor(TColor color) {
  // A ByLayer colour writes nothing.
  if (color != clByLayer) AddInt(62, ColorToDXF(color));
}

void TsgCADtoDXF::AddSubclassMarker(std::string_view name) { AddString(100, "AcDb" + std::string(name)); }

void TsgCADtoDXF::AddLineType(TsgDXFLineType* lineType) {
  if (lineType != nullptr) AddString(6, lineType->GetName());
}

std::uint64_t TsgCADtoDXF::AddHandle(TsgDXFEntity* entity, int code) {
  std::uint64_t h = entity != nullptr ? entity->GetHandle() : 0;
  // A null entity, or one with handle 0, takes the next counter value. The handle written is
  // returned so a caller can use it as an owner.
  if (h == 0) h = nextHandle_++;
  AddHexInt(code, h);
  return h;
}

void TsgCADtoDXF::AddOwnerWithReactor(std::uint64_t owner) {
  // The owner appears twice: once inside the reactor group and again as the plain 330 after it.
  AddString(102, "{ACAD_REACTORS");
  AddHexInt(330, owner);
  AddString(102, "}");
  AddHexInt(330, owner);
}

void TsgCADtoDXF::BeginSection(std::string_view name) {
  AddString(0, "SECTION");
  AddString(2, name);
}

void TsgCADtoDXF::EndSection() { AddString(0, "ENDSEC"); }

void TsgCADtoDXF::BeginTable(std::uint64_t handle, std::string_view name, int count) {
  // A zero handle takes a fresh one. tableOwner_ is set here because every record written after
  // this uses it as its owner 330, so BeginTable must come before the records.
  if (handle == 0) handle = nextHandle_++;
  AddString(0, "TABLE");
  AddString(2, name);
  AddHexInt(5, handle);
  AddHexInt(330, 0);
  AddString(100, "AcDbSymbolTable");
  AddInt(70, count);
  tableOwner_ = handle;
}

void TsgCADtoDXF::EndTable() { AddString(0, "ENDTAB"); }

void TsgCADtoDXF::AddCommonTableGroup(TsgDXFEntity* entry, std::string_view tableName, int flags, int handleCode,
                                      std::string_view name, std::string_view recordKind) {
  AddString(0, tableName);
  AddHandle(entry, handleCode);
  AddHexInt(330, tableOwner_);
  AddString(100, "AcDbSymbolTableRecord");
  AddString(100, "AcDb" + std::string(recordKind) + "TableRecord");
  AddString(2, name);
  // Negative flags leave out group 70.
  if (flags >= 0) AddInt(70, flags);
}

// --- colours, line weights, handles

int TsgCADtoDXF::ColorToDXF(TColor color) const {
  // The special colours clNone, clByLayer and clByBlock are matched before any palette search.
  if (color == clNone) return 7;
  if (color == clByLayer) return 256;
  if (color == clByBlock) return 0;
  // A negative value is a colour index not resolved yet.
  if (color < 0) return (color >= -255) ? -color : 7;
  // Entry 0 is black in the palette, but 62 0 means "by block" in a file: a colour nearest to it
  // is written as 7, the foreground colour (black on paper).
  int best = 0;
  // Searches for the palette entry with the smallest squared RGB distance. With a strict "<", the
  // first of equally near entries wins, so pure black picks entry 0 and is written as 7.
  long bestDistance = LONG_MAX;
  for (int i = 0; i < 256; ++i) {
    const TColor p = palette_[static_cast<std::size_t>(i)];
    const long dr = ColorRed(p) - ColorRed(color);
    const long dg = ColorGreen(p) - ColorGreen(color);
    const long db = ColorBlue(p) - ColorBlue(color);
    const long d = dr * dr + dg * dg + db * db;
    if (d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best == 0 ? 7 : best;
}

int TsgCADtoDXF::CorrectLineWeight(double millimetres) {
  // Zero, a negative value or NaN: NaN and values below -1e9 give -3, and other values are
  // rounded, so -1 gives -1, -2 gives -2 and 0 gives 0.
  if (!(millimetres > 0.0)) {
    if (std::isnan(millimetres) || millimetres < -1e9) return -3;
    return static_cast<int>(std::lround(millimetres));
  }
  // Positive millimetres are floored to hundredths: 0.5 gives 50, and 3.0 gives 300, which is
  // above 210 and so returns 211. Otherwise the result is the last entry of sgDXFLineWeights not
  // above that number, or 0 if there is none.
  const double scaled = std::floor(millimetres * 100.0);
  if (scaled > 210.0) return 211;
  const int n = static_cast<int>(scaled);
  int result = 0;
  for (int w : sgDXFLineWeights)
    if (w <= n) result = w;
  return result;
}

std::uint64_t TsgCADtoDXF::GetHandleByEntity(TsgDXFEntity* entity) {
  if (entity == nullptr) return 0;
  // A block is referenced by its exported record handle from blocks_, not by its own handle.
  if (auto* block = As<TsgDXFBlock>(entity)) {
    // A block the file does not hold is referenced by no handle rather than by a stranger's.
    const auto it = blockIndex_.find(block);
    return it != blockIndex_.end() ? blocks_[it->second].Record : 0;
  }
  const std::uint64_t h = entity->GetHandle();
  // Any other entity without a handle stops the export, with the entity's name in the error.
  if (h == 0) throw EsgDXFWriteError("No handle: " + entity->EntName());
  return h;
}

// --- entities

void TsgCADtoDXF::DoExport(TsgDXFEntity* entity) {
  if (entity == nullptr) return;
  // Dispatches on the low 7 bits of the type. Types not listed write nothing.
  switch (entity->GetEntType() & 0x7F) {
    case cePoint: ExportPoint(entity); break;
    case ceLine: ExportLine(entity); break;
    case ceRay:
    case ceXLine: ExportRay(entity); break;
    case ceSolid:
    case ceTrace: ExportSolid(entity); break;
    case ceCircle: ExportCircle(entity); break;
    case ceArc: ExportArc(entity); break;
    case ceEllipse: ExportEllipse(entity); break;
    case cePolyline:
    case ceLWPolyline:
    case cePath: ExportPolyLine(entity); break;
    case ceSpline:
    case ceHelix: ExportSpline(entity); break;
    case ceLeader: ExportLeader(entity); break;
    case ceDimension: ExportDimension(entity); break;
    case ceTolerance: ExportTolerance(entity); break;
    case ceShape: ExportShape(entity); break;
    case ceRegion:
    case ceBody:
    case ce3DSolid: ExportACISEntity(entity); break;
    case ceGradient:
    case cePolyPolygon:
    case ceGradientPolygon:
    case ceCurvePolygon:
    case ceHatch: ExportHatch(entity); break;
    case ceFlatPoly: ExportFlatPoly(entity); break;
    case ceFlatHatch: ExportFlatHatch(entity); break;
    case ceInsert:
    case ceACADTable: ExportInsert(entity); break;
    case ceMText: ExportMText(entity); break;
    case ceText:
    case ceAttdef:
    case ceAttrib: ExportText(entity); break;
    case ce3dFace: Export3DFace(entity); break;
    case ceImageEnt:
    case ceWipeOut: ExportWipeOut(entity); break;
    case ceViewport: ExportViewPort(entity); break;
    case ceProxy: ExportProxy(entity); break;
    case ceOle2Frame: ExportOle2Frame(entity); break;
    case ceMLine: ExportMLine(entity); break;
    default: break;  // an external reference lives in its block's flags and path
  }
}

// Starts every entity with its name, its handle, owner_ as group 330, the AcDbEntity marker, 67 =
// 1 when paperSpace_ is set, and its layer. An entity without a layer, or a null entity, is put on
// layer "0".
std::uint64_t TsgCADtoDXF::AddEntName(TsgDXFEntity* entity, std::string_view name) {
  AddString(0, name);
  const std::uint64_t handle = AddHandle(entity, 5);
  AddHexInt(330, owner_);
  AddString(100, "AcDbEntity");
  if (paperSpace_) AddInt(67, 1);
  TsgDXFLayer* layer = entity != nullptr ? entity->GetLayer() : nullptr;
  AddString(8, layer != nullptr ? layer->GetName() : std::string("0"));
  return handle;
}

std::uint64_t TsgCADtoDXF::AddCommonEntityGroup(TsgDXFEntity* entity) {
  const unsigned kind = entity->GetEntType() & 0x7F;
  // A type with no table entry falls back to entry 0.
  const unsigned k = kind < 42 ? kind : 0;
  return AddCommonEntityGroupEx(entity, arrDXFEntityNames[k], arrDXFSubclassNames[k]);
}

std::uint64_t TsgCADtoDXF::AddCommonEntityGroupEx(TsgDXFEntity* entity, std::string_view name,
                                                  std::string_view subclass) {
  const std::uint64_t handle = AddEntName(entity, name);
  AddSubclassMarker(subclass);
  // An invisible entity adds 60 = 1.
  if (!entity->GetVisibility()) AddInt(60, 1);
  AddLineWeight(entity->GetLineWeight());
  AddDXFColor(entity->GetColor());
  if (entity->GetLineTypeScale() != 1.0) AddFloat(48, entity->GetLineTypeScale());
  // The line type is written only for pen-line entities, and the extrusion only for solids,
  // circles, arcs and ellipses.
  if (IsA<TsgDXFPenLine>(entity)) AddLineType(entity->GetLineType());
  switch (entity->GetEntType() & 0x7F) {
    case ceSolid:
    case ceCircle:
    case ceArc:
    case ceEllipse: AddExtrusion(entity->GetExtrusion()); break;
    default: break;
  }
  return handle;
}

// SEQEND has no model entity, so it gets a fresh handle and layer "0".
void TsgCADtoDXF::AddSeqend() { AddEntName(nullptr, "SEQEND"); }

// --- the file

void TsgCADtoDXF::SaveToStream(TsgDXFTagSink& sink) {
  if (model_ == nullptr) throw EsgDXFWriteError("No drawing to save");
  // Clears out_ on every exit, including exceptions, so no sink stays referenced after the save.
  struct OutputScope {
    TsgCADtoDXF* self;
    ~OutputScope() { self->out_ = nullptr; }
  } scope{this};
  out_ = &sink;
  PrepareExport();
  Progress(psStarting, 0);
  // Keeps the header's mark for the handle-seed group that EndOfFile rewrites.
  const std::int64_t handSeed = ExportSectionHEADER();
  Progress(psRunning, 1);
  ExportSectionCLASSES();
  ExportSectionTABLES();
  Progress(psRunning, 9);
  ExportSectionBLOCKS();
  Progress(psRunning, 34);
  ExportSectionENTITIES();
  Progress(psRunning, 99);
  ExportSectionOBJECTS();
  EndOfFile(handSeed);
  Progress(psEnding, 100);
}

void TsgCADtoDXF::EndOfFile(std::int64_t handSeedMark) {
  AddString(0, "EOF");
  // A mark of 0 or less skips the rewrite. The value is nextHandle_ + 1 as 16 uppercase
  // hexadecimal digits with leading zeros, so a counter of 0x2A gives "000000000000002B", one
  // fixed width for any counter.
  if (handSeedMark > 0) {
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, nextHandle_ + 1, 16);
    (void)ec;
    std::string hex = ascii_upper(std::string_view(digits, static_cast<std::size_t>(end - digits)));
    if (hex.size() < 16) hex.insert(0, 16 - hex.size(), '0');
    out_->Rewrite(handSeedMark, 5, hex);
  }
}

}  // namespace quorvi
