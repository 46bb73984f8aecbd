#include "cad/formats/dwg/dwg_read_tables.h"

#include <cstring>
#include <numbers>
#include <string>

#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_kinds.h"
#include "cad/formats/dwg/dwg_reader.h"
#include "cad/model/dimension_style.h"
#include "cad/model/lines_points.h"
#include "cad/model/multilines.h"
#include "cad/model/table_items.h"
#include "cad/model/tables.h"
#include "cad/model/text_style.h"
#include "cad/model/viewports.h"
#include "platform/codepage.h"

namespace quorvi {

namespace {

constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// The text of a line type's strings area that starts at byte `offset`: bytes up to the first NUL
// in the drawing's code page, or from 2007 on UTF-16 characters up to the first NUL; as the model
// keeps texts.
std::string StringsAreaText(const std::vector<std::uint8_t>& area, std::size_t offset, bool unicode, int codepage) {
  if (offset >= area.size()) offset = 0;
  if (unicode) {
    std::u16string text;
    for (std::size_t i = offset & ~std::size_t{1}; i + 1 < area.size(); i += 2) {
      const char16_t c = static_cast<char16_t>(area[i] | area[i + 1] << 8);
      if (c == 0) break;
      text += c;
    }
    return DwgUnicodeText(text);
  }
  std::string text;
  for (std::size_t i = offset; i < area.size() && area[i] != 0; ++i) text += static_cast<char>(area[i]);
  return DwgAnsiText(text, codepage);
}

// Multiline style flags are stored with the members of three pairs swapped against the flags the
// model and DXF use.
std::uint16_t ConvertMLineStyleFlags(std::uint16_t v) {
  constexpr std::uint16_t pairs[3][2] = {{1, 2}, {32, 64}, {512, 1024}};
  std::uint16_t out = v;
  for (const auto& p : pairs) {
    out = static_cast<std::uint16_t>(out & ~(p[0] | p[1]));
    if ((v & p[0]) != 0) out = static_cast<std::uint16_t>(out | p[1]);
    if ((v & p[1]) != 0) out = static_cast<std::uint16_t>(out | p[0]);
  }
  return out;
}

}  // namespace

bool HandlesRemain(const TdwgObject& object, const TdwgBitCursor& cursor) {
  const TdwgBitCursor& source = object.HasSeparateStreams() ? object.HndCursor : cursor;
  if (object.DataEnd != 0) return source.Position() < object.DataEnd && object.DataEnd - source.Position() >= 8;
  return source.BitsLeft() >= 8;
}

std::uint64_t ReadHandlesThroughCode(TdwgObject& object, TdwgBitCursor& cursor, int code, bool* found) {
  if (found != nullptr) *found = false;
  int read = -1;
  while (HandlesRemain(object, cursor)) {
    const std::uint64_t h = ReadHandle(cursor, read, &object, object.Handle);
    if (read == code) {
      if (found != nullptr) *found = true;
      return h;
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------------------------
// LAYER

TsgDXFEntity* TdwgLayer::GetOwner(TdwgReader& reader) { return reader.Converter().GetSection(csLayers); }

void TdwgLayer::ReadData(TdwgBitCursor& cursor) {
  int flags = 0;
  std::string name;
  ReadTableEntryHeader(*this, cursor, flags, name);
  auto* layer = As<TsgDXFLayer>(Entity);
  if (layer != nullptr) layer->SetName(name);

  // The file's state bits: 1 frozen, 2 off, 4 frozen in new viewports, 8 locked.
  int state = 0;
  if (Version >= acR2000) {
    const int values = static_cast<std::uint16_t>(ReadBitShort(cursor));
    if (layer != nullptr) layer->SetIsPlotting((values & 16) != 0);
    ReadLineWeight((values >> 5) & 31);
    state = values & 0x0F;
  } else {
    if (ReadBit(cursor) != 0) state |= 1;
    if (ReadBit(cursor) != 0) state |= 2;
    if (ReadBit(cursor) != 0) state |= 4;
    if (ReadBit(cursor) != 0) state |= 8;
  }
  const TColor color = ReadColor(*this, cursor);
  // The table flags keep frozen at 1 but have frozen-in-new-viewports at 2 and locked at 4 (the
  // bit the model tests for a locked layer); "off" is the visibility, not a flag.
  int itemFlags = flags | (state & 1);
  if ((state & 4) != 0) itemFlags |= 2;
  if ((state & 8) != 0) itemFlags |= TsgDXFLayer::kLockedBit;
  if (layer != nullptr) {
    layer->SetColor(color);
    layer->SetVisible((state & 2) == 0);
    layer->SetFlags(static_cast<std::uint8_t>(itemFlags));
  }

  int code = 0;
  bool found = false;
  LTypeHandle = 0;
  ReadHandlesThroughCode(*this, cursor, 5, &found);
  if (!found) return;
  if (Version >= acR2000) ReadHandle(cursor, code, this, Handle);  // plot style
  if (Version >= acR2007) ReadHandle(cursor, code, this, Handle);  // material
  const std::uint64_t ltype = ReadHandle(cursor, code, this, Handle);
  LTypeHandle = code == 5 ? ltype : 0;
}

void TdwgLayer::References(TdwgReader& reader) {
  auto* layer = As<TsgDXFLayer>(Entity);
  if (layer == nullptr || LTypeHandle == 0) return;
  if (auto* ltype = reader.ObjByHandle<TsgDXFLineType>(LTypeHandle)) layer->SetLineType(ltype);
}

// ---------------------------------------------------------------------------------------------
// LTYPE

TsgDXFEntity* TdwgLType::GetOwner(TdwgReader& reader) { return reader.Converter().GetSection(csLTypes); }

void TdwgLType::ReadData(TdwgBitCursor& cursor) {
  int flags = 0;
  std::string name;
  ReadTableEntryHeader(*this, cursor, flags, name);
  auto* ltype = As<TsgDXFLineType>(Entity);
  TsgLines* lines = ltype != nullptr ? ltype->GetLines() : nullptr;
  if (ltype != nullptr) {
    ltype->SetName(name);
    ltype->SetFlags(static_cast<std::uint8_t>(flags));
  }
  ReadVariableText(this, cursor);  // description
  ReadBitDouble(cursor);           // pattern length
  ReadRawChar(cursor);             // alignment
  const int count = ReadRawChar(cursor);
  std::vector<TsgLineTypeElement> dashes;
  for (int i = 0; i < count; ++i) {
    TsgLineTypeElement e;
    e.Length = ReadBitDouble(cursor);
    e.ShapeNumber = ReadBitShort(cursor);
    e.XOffset = ReadRawDouble(cursor);
    e.YOffset = ReadRawDouble(cursor);
    e.Scale = ReadBitDouble(cursor);
    e.Rotation = ReadBitDouble(cursor) * kRadToDeg;
    e.Flags = ReadBitShort(cursor);
    dashes.push_back(std::move(e));
  }
  // The strings area of the text dashes: 256 bytes before 2007; from 2007 on 512 bytes (UTF-16)
  // and only when a dash carries text.
  bool anyText = false;
  for (const TsgLineTypeElement& e : dashes) anyText = anyText || (e.Flags & 2) != 0;
  std::vector<std::uint8_t> area(Version >= acR2007 ? 512 : 256, 0);
  if (Version < acR2007 || anyText) ReadBitBytes(cursor, area.data(), area.size());
  bool found = false;
  ReadHandlesThroughCode(*this, cursor, 5, &found);
  int code = 0;
  for (TsgLineTypeElement& e : dashes) {
    if ((e.Flags & 2) != 0) {
      // A text dash names where its text starts in the strings area by its shape number, so
      // that each of several text dashes keeps its own text.
      const std::size_t offset = e.ShapeNumber > 0 ? static_cast<std::size_t>(e.ShapeNumber) : 0;
      e.Text = StringsAreaText(area, offset, Version >= acR2007, CodePage);
      e.ShapeNumber = 0;
    }
    if (found) e.StyleHandle = ReadHandle(cursor, code, this, Handle);
  }
  if (lines != nullptr) {
    for (const TsgLineTypeElement& e : dashes) lines->Add(e);
  }
}

void TdwgLType::References(TdwgReader& reader) {
  auto* ltype = As<TsgDXFLineType>(Entity);
  TsgLines* lines = ltype != nullptr ? ltype->GetLines() : nullptr;
  if (lines == nullptr) return;
  for (std::size_t i = lines->Count(); i-- > 0;) {
    TsgLineTypeElement& e = lines->Element(i);
    if (e.StyleHandle != 0) e.Style = reader.ObjByHandle<TsgDXFStyle>(e.StyleHandle);
  }
}

// ---------------------------------------------------------------------------------------------
// STYLE

TsgDXFEntity* TdwgStyle::GetOwner(TdwgReader& reader) { return reader.Converter().GetSection(csStyles); }

void TdwgStyle::ReadData(TdwgBitCursor& cursor) {
  int flags = 0;
  std::string name;
  ReadTableEntryHeader(*this, cursor, flags, name);
  auto* style = As<TsgDXFStyle>(Entity);
  // The item flags of a style hold vertical text at 4 and a shape-file entry at 1 (the entry
  // that has no name of its own).
  if (ReadBit(cursor) != 0) flags |= TsgDXFStyle::kVerticalBit;
  if (ReadBit(cursor) != 0) flags |= TsgDXFStyle::kNoNameBit;
  const double fixedHeight = ReadBitDouble(cursor);
  const double widthFactor = ReadBitDouble(cursor);
  const double oblique = ReadBitDouble(cursor) * kRadToDeg;
  const std::uint8_t generation = ReadRawChar(cursor);
  const double lastHeight = ReadBitDouble(cursor);
  const std::string primary = ReadVariableText(this, cursor);
  const std::string big = ReadVariableText(this, cursor);
  if (style != nullptr) {
    style->SetName(name);
    style->SetFlags(static_cast<std::uint8_t>(flags & 0xFF));
    style->SetFixedHeight(fixedHeight);
    style->SetWidthFactor(widthFactor);
    style->SetObliqueAngle(oblique);
    style->SetTextGenFlags(generation);
    style->SetLastHeightUsed(lastHeight);
    style->SetPrimaryFont(primary);
    style->SetBigFont(big);
  }
  int code = 0;
  ReadHandle(cursor, code, this, Handle);  // the style table
  if (Version >= acR2004) {
    ReadHandle(cursor, code, this, Handle);
  } else {
    ReadHandlesThroughCode(*this, cursor, 3);
  }
}

void TdwgStyle::References(TdwgReader& reader) {
  // A style has no layer, line type or colour of its own to resolve.
  (void)reader;
}

void TdwgStyle::ReadExtendedData(const TdwgBitCursor& data, std::uint64_t start, std::uint64_t end) {
  auto* style = As<TsgDXFStyle>(Entity);
  if (style == nullptr) return;
  TdwgBitCursor cursor = data.At(start);
  TdwgXDataItem item;
  while (ReadDwgXDataItem(Version, cursor, end, item, CodePage)) {
    if (item.Code == 0) {
      if (item.Text.empty()) break;
      style->SetFontName(item.Text);
    } else if (item.Code == 71) {
      const auto value = static_cast<std::uint32_t>(item.Integer);
      if ((value & (1u << 24)) != 0) style->SetFontStyle(fsItalic);
      if ((value & (1u << 25)) != 0) style->SetFontStyle(static_cast<TFontStyles>(style->GetFontStyle() | fsBold));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// DIMSTYLE

TsgDXFEntity* TdwgDimStyle::GetOwner(TdwgReader& reader) { return reader.Converter().GetSection(csDimStyles); }

void TdwgDimStyle::ReadData(TdwgBitCursor& cursor) {
  int flags = 0;
  std::string name;
  ReadTableEntryHeader(*this, cursor, flags, name);
  auto* ds = As<TsgDXFDimensionStyle>(Entity);
  if (ds != nullptr) ds->SetName(name);
  auto tad = [ds](int v) {
    if (ds != nullptr) ds->SetTextPosVert(static_cast<TsgDimTextPosVert>(v));
  };
  auto skipBS = [&cursor](int n) {
    for (int i = 0; i < n; ++i) ReadBitShort(cursor);
  };
  auto skipBD = [&cursor](int n) {
    for (int i = 0; i < n; ++i) ReadBitDouble(cursor);
  };

  if (Version < acR2000) {
    SkipBits(cursor, 78);
    tad(ReadRawChar(cursor));
    skipBS(6);
  } else {
    ReadVariableText(this, cursor);  // DIMPOST
    ReadVariableText(this, cursor);  // DIMAPOST
  }
  const double scale = ReadBitDouble(cursor);
  const double asz = ReadBitDouble(cursor);
  const double exo = ReadBitDouble(cursor);
  ReadBitDouble(cursor);  // DIMDLI
  const double exe = ReadBitDouble(cursor);
  skipBD(3);              // DIMRND, DIMDLE, DIMTP
  ReadBitDouble(cursor);  // DIMTM
  if (ds != nullptr) {
    ds->SetScale(scale);
    ds->SetArrowSize(asz);
    ds->SetExtLineOffset(exo);
    ds->SetExtLineExt(exe);
  }
  if (Version >= acR2007) {
    skipBD(2);  // DIMFXL, DIMJOGANG
    ReadBitShort(cursor);  // DIMTFILL
    ReadRGBColor(cursor);  // DIMTFILLCLR
  }
  if (Version >= acR2000) {
    SkipBits(cursor, 6);
    tad(ReadBitShort(cursor));
    skipBS(2);  // DIMZIN, DIMAZIN
  }
  if (Version >= acR2007) ReadBitShort(cursor);  // DIMARCSYM
  const double txt = ReadBitDouble(cursor);
  const double cen = ReadBitDouble(cursor);
  skipBD(3);  // DIMTSZ, DIMALTF, DIMLFAC
  skipBD(2);  // DIMTVP, DIMTFAC
  const double gap = ReadBitDouble(cursor);
  if (ds != nullptr) {
    ds->SetTextHeight(txt);
    ds->SetSizeCenterMark(cen);
    ds->SetTextOffset(gap);
  }
  if (Version < acR2000) {
    for (int i = 0; i < 5; ++i) ReadVariableText(this, cursor);
  } else {
    ReadBitDouble(cursor);  // DIMALTRND
    SkipBits(cursor, 1);    // DIMALT
    ReadBitShort(cursor);   // DIMALTD
    SkipBits(cursor, 4);    // DIMTOFL, DIMSAH, DIMTIX, DIMSOXD
    // DIMCLRD, DIMCLRE, DIMCLRT: colour numbers, from 2004 on colours that may be true colours.
    if (Version >= acR2004) {
      for (int i = 0; i < 3; ++i) ReadRGBColor(cursor);
    } else {
      skipBS(3);
    }
    skipBS(8);  // DIMADEC … DIMLUNIT
    // DIMDSEP: the character that separates the decimals of a measured value ("12,35" in a drawing
    // of a country that writes a comma); only a printable character is taken.
    const int dsep = ReadBitShort(cursor);
    if (ds != nullptr && dsep > 32 && dsep < 127) ds->DimProps().DSep = static_cast<char>(dsep);
    skipBS(2);              // DIMTMOVE, DIMJUST
    SkipBits(cursor, 2);    // DIMSD1, DIMSD2
    skipBS(4);              // DIMTOLJ, DIMTZIN, DIMALTZ, DIMALTTZ
    SkipBits(cursor, 1);    // DIMUPT
    ReadBitShort(cursor);   // DIMATFIT
    if (Version >= acR2007) SkipBits(cursor, 1);  // DIMFXLON
    if (Version >= acR2010) {
      SkipBits(cursor, 1);              // DIMTXTDIRECTION
      ReadBitDouble(cursor);            // DIMALTMZF
      ReadVariableText(this, cursor);   // DIMALTMZS
      ReadBitDouble(cursor);            // DIMMZF
      ReadVariableText(this, cursor);   // DIMMZS
    }
    skipBS(2);  // DIMLWD, DIMLWE
  }
  if (Version < acR2000) skipBS(3);  // DIMCLRD, DIMCLRE, DIMCLRT
  ReadBit(cursor);

  int code = 0;
  ReadHandle(cursor, code, this, Handle);  // the dimension style table
  bool found = false;
  ReadHandlesThroughCode(*this, cursor, 5, &found);
  TextStyleHandle = found ? ReadHandle(cursor, code, this, Handle) : 0;
}

void TdwgDimStyle::References(TdwgReader& reader) {
  auto* ds = As<TsgDXFDimensionStyle>(Entity);
  if (ds == nullptr || TextStyleHandle == 0) return;
  ds->SetTextStyle(reader.ObjByHandle<TsgDXFStyle>(TextStyleHandle));
}

// ---------------------------------------------------------------------------------------------
// VPORT

TsgDXFEntity* TdwgVPort::GetOwner(TdwgReader& reader) { return reader.Converter().GetSection(csVPorts); }

void TdwgVPort::ReadData(TdwgBitCursor& cursor) {
  int flags = 0;
  std::string name;
  ReadTableEntryHeader(*this, cursor, flags, name);
  auto* vp = As<TsgDXFVport>(Entity);
  TsgDXFVport scratch;  // takes the values when the model object is of another class
  if (vp == nullptr) vp = &scratch;
  vp->SetName(ascii_upper(name));

  const double height = ReadBitDouble(cursor);
  const double width = ReadBitDouble(cursor);
  vp->SetViewHeight(height);
  vp->SetAspectRatio(height != 0.0 ? width / height : width);
  vp->SetViewCenter(Read2RawDouble(cursor));
  vp->SetViewTarget(Read3BitDouble(cursor));
  vp->SetViewDirection(Read3BitDouble(cursor));
  vp->SetViewTwistAngle(static_cast<float>(ReadBitDouble(cursor) * kRadToDeg));
  for (int i = 0; i < 3; ++i) ReadBitDouble(cursor);  // lens length, front and back clip
  SkipBits(cursor, 4);
  if (Version >= acR2000) SkipBits(cursor, 8);  // render mode
  int code = 0;
  if (Version >= acR2007) {
    ReadHandle(cursor, code, this, Handle);  // background
    ReadHandle(cursor, code, this, Handle);  // visual style
    SkipBits(cursor, 9);
    ReadBitDouble(cursor);
    ReadBitDouble(cursor);
    ReadBitShort(cursor);
    ReadBitLong(cursor);
    ReadRawChar(cursor);
    ReadHandle(cursor, code, this, Handle);  // sun
  }
  Read2RawDouble(cursor);  // lower left
  Read2RawDouble(cursor);  // upper right
  SkipBits(cursor, 1);
  vp->SetCircleZoomPercent(ReadBitShort(cursor));
  if (Version >= acR2000) {
    SkipBits(cursor, 4);
    Read2RawDouble(cursor);  // grid spacing
    SkipBits(cursor, 2);
    ReadBitShort(cursor);    // snap isopair
    ReadBitDouble(cursor);   // snap rotation
    Read2RawDouble(cursor);  // snap base
    Read2RawDouble(cursor);  // snap spacing
    SkipBits(cursor, 1);
    vp->SetUCSVP(static_cast<std::uint8_t>(ReadBit(cursor)));
    vp->SetUCSOrigin(Read3BitDouble(cursor));
    vp->SetUCSXDir(Read3BitDouble(cursor));
    vp->SetUCSYDir(Read3BitDouble(cursor));
  }
}

void TdwgVPort::References(TdwgReader& reader) {
  auto* vp = As<TsgDXFVport>(Entity);
  if (vp == nullptr || vp->GetName() != "*ACTIVE") return;
  // Only the first "*ACTIVE" entry of the file becomes the drawing's view; an earlier one is
  // already filed in the VPORT table by the time a later one is resolved.
  // Without a VPORT table the entry is not kept, so it cannot be the view either.
  TsgDXFGroup* table = reader.Converter().GetSection(csVPorts);
  if (table == nullptr) return;
  for (TsgDXFEntity* e : table->Children()) {
    const auto* other = As<TsgDXFVport>(e);
    if (other != nullptr && other != vp && other->GetName() == "*ACTIVE") return;
  }
  reader.Converter().SetActiveVPort(vp);
}

// ---------------------------------------------------------------------------------------------
// MLINESTYLE

TsgDXFEntity* TdwgMLStyle::GetOwner(TdwgReader& reader) { return reader.Converter().GetSection(csMLineStyles); }

void TdwgMLStyle::ReadData(TdwgBitCursor& cursor) {
  if (Version < acR2000) ReadRawLong(cursor);
  ReadBitLong(cursor);  // reactor count
  if (Version >= acR2004) SkipBits(cursor, 1);
  auto* style = As<TsgMLineStyle>(Entity);
  const std::string name = ReadVariableText(this, cursor);
  ReadVariableText(this, cursor);  // description
  const auto flags = static_cast<std::uint16_t>(ReadBitShort(cursor));
  const TColor fill = ReadColor(*this, cursor);
  ReadBitDouble(cursor);  // start angle
  ReadBitDouble(cursor);  // end angle
  if (style != nullptr) {
    style->SetName(name);
    style->SetStyleFlags(ConvertMLineStyleFlags(flags));
    style->SetColor(fill);
  }
  const int count = ReadRawChar(cursor);
  lineTypeIndexes_.clear();
  for (int i = 0; i < count; ++i) {
    const double offset = ReadBitDouble(cursor);
    const TColor color = ReadColor(*this, cursor);
    const int index = ReadBitShort(cursor);
    if (style != nullptr) style->NewEntry(offset, color, nullptr);
    lineTypeIndexes_.push_back(index);
  }
  // The elements stay in file order in every version: the per-line parameter lists of a
  // multiline come in that order, and its element i is drawn with the style's element i.
}

void TdwgMLStyle::References(TdwgReader& reader) {
  auto* style = As<TsgMLineStyle>(Entity);
  if (style == nullptr) return;
  for (std::size_t i = 0; i < lineTypeIndexes_.size(); ++i) {
    if (TsgMLineEntry* entry = style->GetEntry(static_cast<std::int32_t>(i))) {
      entry->SetLineType(reader.LTypeByIndex(lineTypeIndexes_[i]));
    }
  }
}

// ---------------------------------------------------------------------------------------------
// LTYPE_CONTROL

TsgDXFEntity* TdwgLTControl::GetOwner(TdwgReader& reader) {
  (void)reader;
  return nullptr;
}

void TdwgLTControl::ReadData(TdwgBitCursor& cursor) {
  if (Version < acR2000) ReadRawLong(cursor);
  ReadBitLong(cursor);  // reactor count
  if (Version >= acR2004) SkipBits(cursor, 1);
  const int count = static_cast<std::uint16_t>(ReadBitShort(cursor));
  LineTypes.clear();
  int code = 0;
  // The listed line types are the handles of code 2; the null owner, the extension dictionary
  // and the BYLAYER and BYBLOCK entries come with other codes. The count bounds nothing by itself:
  // the object's end does.
  while (static_cast<int>(LineTypes.size()) < count && HandlesRemain(*this, cursor)) {
    const std::uint64_t h = ReadHandle(cursor, code, this, Handle);
    if (code == 2) LineTypes.push_back(static_cast<std::uint32_t>(h));
  }
}

void TdwgLTControl::References(TdwgReader& reader) {
  reader.SetLTypeHandles(std::vector<std::uint64_t>(LineTypes.begin(), LineTypes.end()));
}

// ---------------------------------------------------------------------------------------------

void RegisterDwgTableReaders(TdwgKindTable& table) {
  table.Register<TdwgLayer, TsgDXFLayer>(51);
  table.Register<TdwgStyle, TsgDXFStyle>(53);
  table.Register<TdwgLTControl, TsgDXFSeqend>(56);
  table.Register<TdwgLType, TsgDXFLineType>(57);
  table.Register<TdwgVPort, TsgDXFVport>(65);
  table.Register<TdwgDimStyle, TsgDXFDimensionStyle>(69);
  table.Register<TdwgMLStyle, TsgMLineStyle>(73);
}

}  // namespace quorvi
