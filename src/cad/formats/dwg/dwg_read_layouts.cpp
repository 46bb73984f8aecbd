#include "cad/formats/dwg/dwg_read_layouts.h"

#include <numbers>
#include <string>

#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_kinds.h"
#include "cad/formats/dwg/dwg_read_tables.h"
#include "cad/formats/dwg/dwg_reader.h"
#include "cad/model/blocks.h"
#include "cad/model/images.h"
#include "cad/model/lines_points.h"
#include "cad/model/viewports.h"
#include "platform/codepage.h"

namespace quorvi {

namespace {

constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// The start every non-graphical object shares: R13 and R14 an RL, the reactor count, and from 2004
// the flag that says the extension dictionary is missing (returned; true before 2004, where the
// dictionary handle is always written).
bool ReadObjectStart(const TdwgObject& object, TdwgBitCursor& cursor, std::int32_t& reactors) {
  if (object.Version < acR2000) ReadRawLong(cursor);
  reactors = ReadBitLong(cursor);
  if (object.Version >= acR2004) return ReadBit(cursor) != 0;
  return true;
}

// The cursor handles are read from for `object`.
const TdwgBitCursor& HandleCursor(const TdwgObject& object, const TdwgBitCursor& cursor) {
  return object.HasSeparateStreams() ? object.HndCursor : cursor;
}

// Raises EdwgError unless `count` handles of at least one byte each fit in what remains.
void CheckHandleCount(const TdwgObject& object, const TdwgBitCursor& cursor, std::int64_t count) {
  const TdwgBitCursor& source = HandleCursor(object, cursor);
  std::uint64_t left = source.BitsLeft();
  if (object.DataEnd != 0) left = source.Position() < object.DataEnd ? object.DataEnd - source.Position() : 0;
  if (count < 0 || static_cast<std::uint64_t>(count) > left / 8) throw EdwgError(kDwgHeaderCorrupted);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// LAYOUT

TsgDXFEntity* TdwgLayout::GetOwner(TdwgReader& reader) {
  (void)reader;
  return nullptr;
}

void TdwgLayout::ReadData(TdwgBitCursor& cursor) {
  std::int32_t reactors = 0;
  ReadObjectStart(*this, cursor, reactors);
  // Plot settings.
  ReadVariableText(this, cursor);  // page setup name
  ReadVariableText(this, cursor);  // printer or configuration
  ReadBitShort(cursor);            // plot layout flags
  for (int i = 0; i < 6; ++i) ReadBitDouble(cursor);  // margins, paper width and height
  ReadVariableText(this, cursor);  // paper size
  Read2BitDouble(cursor);          // plot origin
  PlotSettings.PaperUnits = ReadBitShort(cursor);
  ReadBitShort(cursor);  // plot rotation
  ReadBitShort(cursor);  // plot type
  Read2BitDouble(cursor);
  Read2BitDouble(cursor);
  if (Version < acR2004) ReadVariableText(this, cursor);  // plot view name
  ReadBitDouble(cursor);  // real world units
  ReadBitDouble(cursor);  // drawing units
  ReadVariableText(this, cursor);  // current style sheet
  ReadBitShort(cursor);   // scale type
  for (int i = 0; i < 3; ++i) ReadBitDouble(cursor);  // scale factor, paper image origin
  if (Version >= acR2004) {
    for (int i = 0; i < 3; ++i) ReadBitShort(cursor);  // shade plot mode, resolution, DPI
  }
  // Layout.
  const std::string name = ReadVariableText(this, cursor);
  if (auto* layout = As<TsgDXFLayout>(Entity)) layout->SetName(name);
  ReadBitShort(cursor);     // tab order
  ReadBitShort(cursor);     // flags
  Read3BitDouble(cursor);   // UCS origin
  Read2RawDouble(cursor);   // limits
  Read2RawDouble(cursor);
  Read3BitDouble(cursor);   // insertion point
  Read3BitDouble(cursor);   // UCS X axis
  Read3BitDouble(cursor);   // UCS Y axis
  ReadBitDouble(cursor);    // elevation
  ReadBitShort(cursor);     // orthographic view type
  Read3BitDouble(cursor);   // extents
  Read3BitDouble(cursor);
  if (Version >= acR2004) ReadBitShort(cursor);  // viewport count

  // The space block record is the handle after the run of owner, reactor and dictionary handles.
  SpaceBlockHandle = 0;
  int code = 0;
  if (Version >= acR2007) {
    bool found = false;
    while (!found && HandlesRemain(*this, cursor)) {
      const std::uint64_t h = ReadHandle(cursor, code, this, Handle);
      found = h == 0 && code == 4;
    }
    if (found && HandlesRemain(*this, cursor)) SpaceBlockHandle = ReadHandle(cursor, code, this, Handle);
    if (SpaceBlockHandle != 0 && HandlesRemain(*this, cursor)) ViewportHandle = ReadHandle(cursor, code, this, Handle);
    return;
  }
  bool found = false;
  while (!found && HandlesRemain(*this, cursor)) {
    const std::uint64_t h = ReadHandle(cursor, code, this, Handle);
    found = h == 0 || code == 3 || code == 5;
  }
  if (!found) return;
  bool blockFound = false;
  const std::uint64_t h = ReadHandlesThroughCode(*this, cursor, 4, &blockFound);
  if (blockFound) SpaceBlockHandle = h;
  if (blockFound && HandlesRemain(*this, cursor)) ViewportHandle = ReadHandle(cursor, code, this, Handle);
}

void TdwgLayout::References(TdwgReader& reader) {
  auto* layout = As<TsgDXFLayout>(Entity);
  if (layout == nullptr) return;
  layout->PlotSettings() = PlotSettings;
  TsgDXFBlock* block = SpaceBlockHandle != 0 ? reader.ObjByHandle<TsgDXFBlock>(SpaceBlockHandle) : nullptr;
  // A layout without a space block (its record damaged, read as another kind, or not found in the
  // layout's own damaged data) has nothing to show: filed, it would be an empty sheet that the
  // model drops at the end of the load without a word. It is left out, and counted.
  if (block == nullptr) return;
  layout->SetPaperSpaceBlock(block);
  TsgDXFConverter& conv = reader.Converter();
  const std::string blockName = block != nullptr ? ascii_upper(block->GetName()) : std::string();
  const int target = blockName == "*MODEL_SPACE" ? 0 : blockName == "*PAPER_SPACE" ? 1 : -1;
  TsgDXFLayout* replaced = target >= 0 ? conv.GetLayout(target) : nullptr;
  if (replaced != nullptr && replaced != layout && replaced->GetHandle() != 0) {
    // Only a damaged drawing names one space block from two layouts. The first was read from the
    // file and the reader still hands it out by its handle, so it must not be freed; the second is
    // kept as a further sheet so that nothing drawn on it is lost.
    layout->SetKind(2);
    conv.AddLayout(layout);
  } else {
    conv.AddACADLayout(layout);
  }
  Filed = true;
  reader.NoteSheetContent(layout, ViewportHandle);
  TdwgEntity::References(reader);
}

// ---------------------------------------------------------------------------------------------
// VIEWPORT

void TdwgViewport::ReadEntityData(TdwgBitCursor& cursor) {
  auto* vp = As<TsgDXFViewport>(Entity);
  TsgDXFViewport scratch;  // takes the values when the model object is of another class
  if (vp == nullptr) vp = &scratch;
  vp->SetPSpaceCenter(Read3BitDouble(cursor));
  vp->SetPSpaceWidth(ReadBitDouble(cursor));
  vp->SetPSpaceHeight(ReadBitDouble(cursor));
  if (Version < acR2000) return;
  vp->SetViewTarget(Read3BitDouble(cursor));
  vp->SetViewDirection(Read3BitDouble(cursor));
  vp->SetViewTwistAngle(static_cast<float>(ReadBitDouble(cursor) * kRadToDeg));
  vp->SetViewHeight(ReadBitDouble(cursor));
  ReadBitDouble(cursor);  // lens length
  vp->SetFrontClipPlane(static_cast<float>(ReadBitDouble(cursor)));
  vp->SetBackClipPlane(static_cast<float>(ReadBitDouble(cursor)));
  ReadBitDouble(cursor);  // snap angle
  vp->SetMSpaceCenter(Read2RawDouble(cursor));
  Read2RawDouble(cursor);  // snap base
  Read2RawDouble(cursor);  // snap spacing
  Read2RawDouble(cursor);  // grid spacing
  ReadBitShort(cursor);    // circle zoom
  if (Version >= acR2007) ReadBitShort(cursor);  // grid major
  FrozenLayerCount = ReadBitLong(cursor);
  vp->SetStatusFlags(static_cast<std::uint32_t>(ReadBitLong(cursor)));
  ReadVariableText(this, cursor);  // style sheet
  ReadRawChar(cursor);             // render mode
  ReadBit(cursor);                 // UCS at origin
  ReadBit(cursor);                 // UCS per viewport
  Read3BitDouble(cursor);          // UCS origin
  Read3BitDouble(cursor);          // UCS X axis
  Read3BitDouble(cursor);          // UCS Y axis
  ReadBitDouble(cursor);           // UCS elevation
  ReadBitShort(cursor);            // UCS orthographic type
  // The shade plot mode is a whole BS: its two-bit short form only covers the value 0, and a
  // longer value must not shift the handles that follow.
  if (Version >= acR2004) ReadBitShort(cursor);
}

void TdwgViewport::ReadData(TdwgBitCursor& cursor) {
  TdwgEntity::ReadData(cursor);
  int code = 0;
  if (Version < acR2000) {
    VpEntHeaderHandle = ReadHandle(cursor, code, this, Handle);
    return;
  }
  auto* vp = As<TsgDXFViewport>(Entity);
  CheckHandleCount(*this, cursor, FrozenLayerCount);
  for (std::int32_t i = 0; i < FrozenLayerCount; ++i) {
    const std::uint64_t h = ReadHandle(cursor, code, this, Handle);
    if (vp != nullptr) vp->FrozenLayers().push_back(h);
  }
  ClipBoundaryHandle = ReadHandle(cursor, code, this, Handle);
  // Named and base UCS and the like: dropped, and not missed when a short object ends sooner.
  for (int i = 0; i < 3 && HandlesRemain(*this, cursor); ++i) ReadHandle(cursor, code, this, Handle);
}

void TdwgViewport::ReadExtendedData(const TdwgBitCursor& data, std::uint64_t start, std::uint64_t end) {
  auto* vp = As<TsgDXFViewport>(Entity);
  if (vp == nullptr) return;
  TdwgBitCursor cursor = data.At(start);
  TdwgXDataItem item;
  // R13 and R14 keep a viewport's view here, in this order of items.
  while (ReadDwgXDataItem(Version, cursor, end, item, CodePage)) {
    switch (item.Code) {
      case 10:
        ++XDataPoints;
        if (XDataPoints == 1) vp->SetViewTarget(item.Point);
        if (XDataPoints == 2) vp->SetViewDirection(item.Point);
        break;
      case 40:
        ++XDataReals;
        if (XDataReals == 1) vp->SetViewTwistAngle(static_cast<float>(item.Real * kRadToDeg));
        if (XDataReals == 2) vp->SetViewHeight(item.Real);
        if (XDataReals == 3) vp->Offset(TFPoint{item.Real, 0.0, 0.0});
        if (XDataReals == 4) vp->Offset(TFPoint{0.0, item.Real, 0.0});
        break;
      case 3:
        vp->FrozenLayers().push_back(item.Handle);
        break;
      default:
        // An entity handle (5) is only consumed: it names no viewport value, and the object's
        // own handle must stay the base of its relative handles.
        break;
    }
  }
}

void TdwgViewport::References(TdwgReader& reader) {
  if (auto* vp = As<TsgDXFViewport>(Entity)) {
    vp->SetBoundary(ClipBoundaryHandle != 0 ? reader.ObjByHandle(nullptr, ClipBoundaryHandle) : nullptr);
  }
  TdwgEntity::References(reader);
}

// ---------------------------------------------------------------------------------------------
// SORTENTSTABLE

void TdwgSortEntsTable::ReadData(TdwgBitCursor& cursor) {
  std::int32_t reactors = 0;
  const bool noDictionary = ReadObjectStart(*this, cursor, reactors);
  const std::int32_t entries = ReadBitLong(cursor);
  auto* table = As<TsgDXFSortEntsTable>(Entity);
  TsgDXFSortEntsTable scratch;
  if (table == nullptr) table = &scratch;
  int code = 0;
  // From 2004 the dictionary handle follows the reactors only when the object has one.
  auto skipReactors = [&]() {
    SkipHandles(cursor, reactors);
    if (Version >= acR2004 && !noDictionary) ReadHandle(cursor, code, this, Handle);
  };
  if (Version < acR2007) {
    CheckHandleCount(*this, cursor, entries);
    for (std::int32_t i = 0; i < entries; ++i) table->SortHandles().push_back(ReadHandle(cursor, code, this, Handle));
    ReadHandle(cursor, code, this, Handle);  // parent
    skipReactors();
    table->SetOwnerHandle(ReadHandle(cursor, code, this, Handle));
    CheckHandleCount(*this, cursor, entries);
    for (std::int32_t i = 0; i < entries; ++i) {
      table->EntityHandles().push_back(ReadHandle(cursor, code, this, Handle));
    }
    return;
  }
  ReadHandle(cursor, code, this, Handle);  // parent
  skipReactors();
  auto handleBitsLeft = [this]() {
    const std::uint64_t pos = HndCursor.Position();
    const std::uint64_t end = DataEnd != 0 ? DataEnd : HndCursor.EndBit();
    return pos < end ? end - pos : 0;
  };
  if (entries < 0 || handleBitsLeft() < 4) return;
  table->SetOwnerHandle(ReadHandle(cursor, code, this, Handle));
  // Every entry is a pair: its sort handle in the data stream, its entity in the handle stream.
  for (std::int32_t i = 0; i < entries && handleBitsLeft() >= 4; ++i) {
    table->SortHandles().push_back(ReadHandle(cursor, code, nullptr, Handle));
    table->EntityHandles().push_back(ReadHandle(cursor, code, this, Handle));
  }
}

// ---------------------------------------------------------------------------------------------
// IMAGEDEF

TsgDXFEntity* TdwgImageDef::GetOwner(TdwgReader& reader) {
  (void)reader;
  return nullptr;
}

void TdwgImageDef::ReadData(TdwgBitCursor& cursor) {
  std::int32_t reactors = 0;
  ReadObjectStart(*this, cursor, reactors);
  ReadBitLong(cursor);     // class version
  Read2RawDouble(cursor);  // image size in pixels
  const std::string path = ReadVariableText(this, cursor);
  if (auto* def = As<TsgDXFImageDef>(Entity)) def->SetFileName(path);
}

void TdwgImageDef::References(TdwgReader& reader) {
  TsgDXFGroup* defs = reader.Converter().GetSection(csImageDefs);
  if (defs != nullptr && Entity != nullptr && defs->IndexOf(Entity) < 0) defs->AddEntity(Entity);
  TdwgEntity::References(reader);
}

// ---------------------------------------------------------------------------------------------
// WIPEOUTVARIABLES

void TdwgWipeoutVar::ReadData(TdwgBitCursor& cursor) {
  std::int32_t reactors = 0;
  ReadObjectStart(*this, cursor, reactors);
  FrameHidden = ReadBitLong(cursor) == 0 ? 1 : 0;
}

void TdwgWipeoutVar::References(TdwgReader& reader) { reader.Converter().SetWipeoutFrameHidden(FrameHidden); }

// ---------------------------------------------------------------------------------------------

void RegisterDwgLayoutReaders(TdwgKindTable& table) {
  table.Register<TdwgViewport, TsgDXFViewport>(34);
  table.Register<TdwgImageDef, TsgDXFImageDef>(55);
  table.Register<TdwgSortEntsTable, TsgDXFSortEntsTable>(58);
  table.Register<TdwgLayout, TsgDXFLayout>(82);
  table.Register<TdwgWipeoutVar, TsgDXFSeqend>(86);
}

}  // namespace quorvi
