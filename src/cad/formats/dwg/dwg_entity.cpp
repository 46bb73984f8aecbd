/*
 * The common part of every entity reader. ReadData walks the fields all entities share, in the
 * order each version lays them out: first the graphics, mode, colour and line-type flags, then the
 * kind's own fields through ReadEntityData, and last the handles. References then turns the stored
 * line type, layer and colour into model objects. GetOwner picks the owner object and passes the
 * chain's next handle back to the reader. ReadDwgXDataItem reads one extended-data item, checks
 * every read against an end position, and puts the cursor back when an item fails.
 */
#include "cad/formats/dwg/dwg_entity.h"

#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_reader.h"
#include "cad/model/blocks.h"
#include "cad/model/layouts.h"
#include "cad/model/table_items.h"
#include "platform/codepage.h"

namespace quorvi {

void TdwgEntity::SkipGraphics(TdwgBitCursor& cursor) {
  // 2010 and later store the byte count as a BLL; earlier versions store an RL, taken here as
  // unsigned 32 bits.
  const std::uint64_t bytes =
      Version >= acR2010 ? ReadBitLongLong(cursor) : static_cast<std::uint32_t>(ReadRawLong(cursor));
  // A length the object cannot hold is corrupt; checked before it moves the cursor.
  if (bytes > cursor.BitsLeft() / 8) throw EdwgError(kDwgHeaderCorrupted);
  SkipBits(cursor, bytes * 8);
}

void TdwgEntity::ReadData(TdwgBitCursor& cursor) {
  if (ReadBit(cursor) != 0) SkipGraphics(cursor);
  // R13 and R14 store the object's bit size at this point.
  if (Version <= acR14) SetBitSize(static_cast<std::uint32_t>(ReadRawLong(cursor)));
  EntityMode = static_cast<std::uint8_t>(ReadBitPair(cursor));
  ReactorCount = ReadBitLong(cursor);
  LTypeByLayer = Version <= acR14 ? ReadBit(cursor) != 0 : false;
  // From 2004 on this bit says whether the extension dictionary is missing; the entity chain is
  // not stored then.
  NoLinks = ReadBit(cursor) != 0;

  const int raw = static_cast<std::uint16_t>(ReadBitShort(cursor));
  int color = raw;
  bool colorBook = false;
  if (Version >= acR2004) {
    color = raw & 0x1FF;
    if ((raw & 0x2000) != 0) ReadBitLong(cursor);  // transparency
    colorBook = (raw & 0x4000) != 0;
    if ((raw & 0x8000) != 0 && !colorBook) ReadBitLong(cursor);  // true colour
    if ((raw & 0x4100) == 0x4100) ReadVariableText(this, cursor);
    if ((raw & 0x4200) == 0x4200) ReadVariableText(this, cursor);
  }
  // 256 (by layer) is kept as it is; every other value keeps only its low byte.
  ColorNumber = color == 256 ? 256 : (color & 0xFF);

  const double ltScale = ReadBitDouble(cursor);
  if (Entity != nullptr) Entity->SetLineTypeScale(ltScale);
  if (Version >= acR2000) LTypeFlags = ReadBitPair(cursor);
  if (Version >= acR2007) {
    MaterialFlags = ReadBitPair(cursor);
    ReadRawChar(cursor);  // shadow flags
  }
  if (Version >= acR2000) PlotStyleFlags = ReadBitPair(cursor);
  int visualStyles = 0;
  if (Version >= acR2010) {
    // Each set bit adds one visual-style handle, read at the end of the handle list.
    for (int i = 0; i < 3; ++i) visualStyles += ReadBit(cursor);
  }
  const int invisibility = ReadBitShort(cursor);
  // An invisibility of 1 hides the entity; every other value shows it.
  if (Entity != nullptr) Entity->SetVisibility(invisibility != 1);
  if (Version >= acR2000) ReadLineWeight(ReadRawChar(cursor));

  ReadEntityData(cursor);

  int code = 0;
  // The colour book's handle is read only to move past it.
  if (colorBook) ReadHandle(cursor, code, this, Handle);
  if (EntityMode == 0) OwnerHandle = ReadHandle(cursor, code, this, Handle);
  SkipHandles(cursor, ReactorCount);
  if (Version <= acR14) {
    const std::uint64_t layer = ReadHandle(cursor, code, this, Handle);
    // Only a handle with code 5 is taken as the layer; any other code leaves 0, and References
    // then keeps the entity's current layer.
    LayerHandle = code == 5 ? layer : 0;
    if (!LTypeByLayer) LTypeHandle = ReadHandle(cursor, code, this, Handle);
  }
  if (Version < acR2004) {
    if (!NoLinks) {
      ReadHandle(cursor, code, this, Handle);  // previous entity
      NextHandle = ReadHandle(cursor, code, this, Handle);
    } else {
      // When no links are stored before 2004, the next entity is taken to be the following handle.
      NextHandle = Handle + 1;
    }
  } else if (!NoLinks) {
    ReadHandle(cursor, code, this, Handle);  // extension dictionary
  }
  if (Version >= acR2000) {
    const std::uint64_t layer = ReadHandle(cursor, code, this, Handle);
    LayerHandle = code == 5 ? layer : 0;
    if (LTypeFlags == 3) LTypeHandle = ReadHandle(cursor, code, this, Handle);
  }
  if (MaterialFlags == 3) ReadHandle(cursor, code, this, Handle);
  if (PlotStyleFlags == 3) ReadHandle(cursor, code, this, Handle);
  for (int i = 0; i < visualStyles; ++i) ReadHandle(cursor, code, this, Handle);
}

void TdwgEntity::References(TdwgReader& reader) {
  if (Entity == nullptr) return;
  TsgDXFConverter& conv = reader.Converter();
  if (LTypeHandle != 0) {
    Entity->SetLType(reader.ObjByHandle(&TsgDXFLineType::StaticClass(), LTypeHandle));
  } else if (LTypeFlags == 1) {
    Entity->SetLineType(conv.LTypeByName("BYBLOCK"));
  } else if (LTypeFlags == 2) {
    Entity->SetLineType(conv.LTypeByName("CONTINUOUS"));
  } else {
    Entity->SetLineType(nullptr);
  }
  if (LayerHandle != 0) Entity->SetLayer(reader.ObjByHandle<TsgDXFLayer>(LayerHandle));
  if (ColorNumber != kDwgColorNotSet) Entity->SetColor(TsgDXFConverter::IntToColor(ColorNumber));
}

TsgDXFEntity* TdwgEntity::GetOwner(TdwgReader& reader) {
  TsgDXFEntity* owner = nullptr;
  if (OwnerHandle != 0) {
    owner = reader.ObjByHandle(nullptr, OwnerHandle);
  } else {
    // Mode 1 (paper space) uses layout 1; modes 0 and 2 use layout 0.
    TsgDXFLayout* layout = reader.Converter().GetLayout(EntityMode == 1 ? 1 : 0);
    if (layout != nullptr) owner = layout->GetPaperSpaceBlock();
  }
  // The reader follows the entity chain through this handle.
  reader.SetNextHandle(NextHandle);
  return owner;
}

bool ReadDwgXDataItem(TsgDWGVersion version, TdwgBitCursor& cursor, std::uint64_t end, TdwgXDataItem& item,
                      int codepage) {
  const std::uint64_t start = cursor.Position();
  // The position is tested against end first, so end - position cannot wrap around.
  auto fits = [&](std::uint64_t bits) { return cursor.Position() <= end && bits <= end - cursor.Position(); };
  if (!fits(8)) return false;
  // Resetting the item keeps values from an earlier item from carrying over.
  item = TdwgXDataItem{};
  item.Code = ReadRawChar(cursor);
  bool ok = true;
  switch (item.Code) {
    case 0:
      if (version >= acR2007) {
        if (!fits(16)) { ok = false; break; }
        // The length counts 16-bit units, checked as n * 16 bits.
        const std::uint64_t n = static_cast<std::uint16_t>(ReadRawShort(cursor));
        if (!fits(n * 16)) { ok = false; break; }
        std::u16string wide;
        for (std::uint64_t i = 0; i < n; ++i) wide += static_cast<char16_t>(static_cast<std::uint16_t>(ReadRawShort(cursor)));
        item.Text = DwgUnicodeText(wide);
      } else {
        if (!fits(24)) { ok = false; break; }
        const std::uint64_t n = ReadRawChar(cursor);
        // A code page that maps to 0 falls back to the drawing's codepage.
        const int own = DwgWindowsCodePage(static_cast<std::uint16_t>(ReadRawShort(cursor)));
        if (!fits(n * 8)) { ok = false; break; }
        std::string bytes;
        for (std::uint64_t i = 0; i < n; ++i) bytes += static_cast<char>(ReadRawChar(cursor));
        item.Text = DwgAnsiText(bytes, own != 0 ? own : codepage);
      }
      break;
    case 2:
      if (!fits(8)) { ok = false; break; }
      item.Integer = ReadRawChar(cursor);
      break;
    case 3:
    case 5:
      if (!fits(64)) { ok = false; break; }
      item.Handle = ReadBigEndianInt64(cursor);
      break;
    case 4: {
      if (!fits(8)) { ok = false; break; }
      const std::uint64_t n = ReadRawChar(cursor);
      if (!fits(n * 8)) { ok = false; break; }
      for (std::uint64_t i = 0; i < n; ++i) item.Text += static_cast<char>(ReadRawChar(cursor));
      break;
    }
    case 10: case 11: case 12: case 13:
      if (!fits(192)) { ok = false; break; }
      item.Point = Read3RawDouble(cursor);
      break;
    case 40: case 41: case 42:
      if (!fits(64)) { ok = false; break; }
      item.Real = ReadRawDouble(cursor);
      break;
    case 70:
      if (!fits(16)) { ok = false; break; }
      item.Integer = ReadRawShort(cursor);
      break;
    case 71:
      if (!fits(32)) { ok = false; break; }
      item.Integer = ReadRawLong(cursor);
      break;
    default:
      ok = false;
  }
  // The cursor is restored so that a failed item leaves it where the item began.
  if (!ok) cursor.SetPosition(start);
  return ok;
}

}  // namespace quorvi
