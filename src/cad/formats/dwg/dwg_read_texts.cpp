/*
 * Reads the DWG text-like entities into their model objects. Each kind's ReadEntityData fills the
 * model text from the bit stream, ReadData takes the style handle after the common entity data,
 * and References turns stored handles into model styles once objects can be found by handle. TEXT,
 * ATTRIB and ATTDEF share ReadTextFields; the two attribute kinds then call ReadAttributeFields,
 * passing it the text just read as the attribute's value. TOLERANCE also collects dimension-style
 * overrides from its extended data into fields that References applies. RegisterDwgTextReaders
 * binds each reader and model class to its type code.
 */
#include "cad/formats/dwg/dwg_read_texts.h"

#include <string>

#include "cad/formats/dwg/dwg_kinds.h"
#include "cad/formats/dwg/dwg_read_helpers.h"
#include "cad/formats/dwg/dwg_reader.h"
#include "cad/model/dimension_style.h"
#include "cad/model/mtext.h"
#include "cad/model/shapes.h"
#include "cad/model/text.h"
#include "cad/model/text_style.h"
#include "cad/model/tolerances.h"

namespace quorvi {

// ---------------------------------------------------------------------------------------------
// TEXT and the kinds that share its fields

std::string TdwgText::ReadTextFields(TdwgBitCursor& cursor) {
  TsgDXFText& text = DwgTarget<TsgDXFText>(Entity);
  std::string value;
  // Before R2000 every field is stored in full and in a fixed order, so there are no data flags to
  // consult.
  if (Version < acR2000) {
    // Both points lie in the plane of the elevation.
    const double elevation = ReadBitDouble(cursor);
    TFPoint insertion = Read2RawDouble(cursor);
    insertion.Z = elevation;
    text.SetPoint(insertion);
    TFPoint alignment = Read2RawDouble(cursor);
    alignment.Z = elevation;
    text.SetPoint1(alignment);
    text.SetExtrusion(Read3BitDouble(cursor));
    ReadBitDouble(cursor);  // thickness
    text.SetOblique(DwgDegrees(ReadBitDouble(cursor)));
    text.SetRotation(DwgDegrees(ReadBitDouble(cursor)));
    text.SetHeight(ReadBitDouble(cursor));
    text.SetXScale(ReadBitDouble(cursor));
    value = ReadVariableText(this, cursor);
    text.SetTextValue(value);
    text.SetGeneration(static_cast<std::uint8_t>(ReadBitShort(cursor)));
    text.SetHJustification(static_cast<std::uint8_t>(ReadBitShort(cursor)));
    text.SetVJustification(static_cast<std::uint8_t>(ReadBitShort(cursor)));
    return value;
  }
  // A field is stored only when its bit in the data flags is 0; absent fields keep the model's
  // value.
  const std::uint8_t flags = ReadRawChar(cursor);
  // Example: flags 0x03 sets bits 0 and 1, so no elevation is read (Z becomes 0.0) and no
  // alignment coordinates are read, leaving the alignment point equal to the insertion point.
  auto present = [flags](int bit) { return (flags & (1 << bit)) == 0; };
  const double elevation = present(0) ? ReadRawDouble(cursor) : 0.0;
  TFPoint insertion = Read2RawDouble(cursor);
  insertion.Z = elevation;
  text.SetPoint(insertion);
  TFPoint alignment = insertion;
  if (present(1)) {
    // Each alignment coordinate is read against the matching insertion coordinate as its default.
    alignment.X = ReadDefaultDouble(cursor, insertion.X);
    alignment.Y = ReadDefaultDouble(cursor, insertion.Y);
  }
  text.SetPoint1(alignment);
  text.SetExtrusion(ReadBitExtrusion(Version, cursor));
  ReadBitThickness(Version, cursor);
  if (present(2)) text.SetOblique(DwgDegrees(ReadRawDouble(cursor)));
  if (present(3)) text.SetRotation(DwgDegrees(ReadRawDouble(cursor)));
  // Height has no flag bit and is read whatever the flags say.
  text.SetHeight(ReadRawDouble(cursor));
  if (present(4)) text.SetXScale(ReadRawDouble(cursor));
  value = ReadVariableText(this, cursor);
  text.SetTextValue(value);
  if (present(5)) text.SetGeneration(static_cast<std::uint8_t>(ReadBitShort(cursor)));
  if (present(6)) text.SetHJustification(static_cast<std::uint8_t>(ReadBitShort(cursor)));
  if (present(7)) text.SetVJustification(static_cast<std::uint8_t>(ReadBitShort(cursor)));
  return value;
}

void TdwgText::ReadAttributeFields(TdwgBitCursor& cursor, const std::string& value) {
  TsgDXFAttdef& attdef = DwgTarget<TsgDXFAttdef>(Entity);
  if (Version >= acR2010) ReadRawChar(cursor);  // version of the attribute data
  attdef.SetValue(value);
  attdef.SetTag(ReadVariableText(this, cursor));
  ReadBitShort(cursor);  // field length
  attdef.SetAttFlags(ReadRawChar(cursor));
}

// TEXT needs no attribute fields, so the returned text value is dropped here.
void TdwgText::ReadEntityData(TdwgBitCursor& cursor) { ReadTextFields(cursor); }

void TdwgText::ReadData(TdwgBitCursor& cursor) {
  TdwgEntity::ReadData(cursor);
  int code = 0;
  // The style handle is the first handle after the common entity data; the reference code it fills
  // is not checked.
  StyleHandle = ReadHandle(cursor, code, this, Handle);
}

void TdwgText::References(TdwgReader& reader) {
  // A zero handle means no style was stored, and the model text keeps the style it has.
  if (StyleHandle != 0) {
    if (auto* text = As<TsgDXFText>(Entity)) text->SetStyle(reader.ObjByHandle<TsgDXFStyle>(StyleHandle));
  }
  TdwgEntity::References(reader);
}

void TdwgShape::ReadEntityData(TdwgBitCursor& cursor) {
  TsgDXFShape& shape = DwgTarget<TsgDXFShape>(Entity);
  shape.SetPoint(Read3BitDouble(cursor));
  shape.SetHeight(ReadBitDouble(cursor));  // scale
  shape.SetRotation(DwgDegrees(ReadBitDouble(cursor)));
  shape.SetXScale(ReadBitDouble(cursor));
  shape.SetOblique(DwgDegrees(ReadBitDouble(cursor)));
  ReadBitDouble(cursor);  // thickness
  shape.SetShapeNumber(static_cast<std::uint16_t>(ReadBitShort(cursor)));
  shape.SetExtrusion(Read3BitDouble(cursor));
}

void TdwgAttrib::ReadEntityData(TdwgBitCursor& cursor) {
  const std::string value = ReadTextFields(cursor);
  // The attribute's value is the text the text fields just read, so ReadTextFields must come
  // first.
  ReadAttributeFields(cursor, value);
}

void TdwgAttdef::ReadEntityData(TdwgBitCursor& cursor) {
  const std::string value = ReadTextFields(cursor);
  ReadAttributeFields(cursor, value);
  ReadVariableText(this, cursor);  // prompt
}

// ---------------------------------------------------------------------------------------------
// MTEXT

void TdwgMText::ReadEntityData(TdwgBitCursor& cursor) {
  TsgDXFMText& mtext = DwgTarget<TsgDXFMText>(Entity);
  mtext.SetPoint(Read3BitDouble(cursor));
  mtext.SetExtrusion(Read3BitDouble(cursor));
  mtext.SetPoint1(Read3BitDouble(cursor));  // X-axis direction
  mtext.SetRectWidth(ReadBitDouble(cursor));
  if (Version >= acR2007) ReadBitDouble(cursor);  // reference rectangle height
  mtext.SetHeight(ReadBitDouble(cursor));
  mtext.SetAlign(static_cast<std::uint8_t>(ReadBitShort(cursor)));
  ReadBitShort(cursor);   // drawing direction
  ReadBitDouble(cursor);  // extents height
  ReadBitDouble(cursor);  // extents width
  mtext.SetTextValue(ReadEscapedText(this, cursor));
  if (Version >= acR2000) {
    mtext.SetLineSpacingStyle(static_cast<std::uint8_t>(ReadBitShort(cursor)));
    mtext.SetLineSpacingFactor(ReadBitDouble(cursor));
    // This bit is read only to keep the position and is not kept.
    ReadBit(cursor);
  }
  if (Version >= acR2004) {
    // A background fill carries its scale, colour and transparency after the flags; they are not
    // kept, but they must be passed over so that the handles after them are read from their place.
    const std::int32_t background = ReadBitLong(cursor);
    if ((background & 1) != 0) {
      ReadBitDouble(cursor);         // fill scale
      ReadColor(*this, cursor);      // fill colour
      ReadBitLong(cursor);           // transparency
    }
  }
}

void TdwgMText::ReadData(TdwgBitCursor& cursor) {
  TdwgEntity::ReadData(cursor);
  int code = 0;
  // As for TEXT, the style handle follows the common entity data directly.
  StyleHandle = ReadHandle(cursor, code, this, Handle);
}

void TdwgMText::References(TdwgReader& reader) {
  if (StyleHandle != 0) {
    auto* mtext = As<TsgDXFMText>(Entity);
    auto* style = reader.ObjByHandle<TsgDXFStyle>(StyleHandle);
    // A handle of anything but a text style keeps the style the text has.
    if (mtext != nullptr && style != nullptr) mtext->SetStyle(style);
  }
  TdwgEntity::References(reader);
}

// ---------------------------------------------------------------------------------------------
// TOLERANCE

void TdwgTolerance::ReadEntityData(TdwgBitCursor& cursor) {
  TsgDXFTolerance& tolerance = DwgTarget<TsgDXFTolerance>(Entity);
  // Before R2000 a bit short, the height and a gap come before the points; from R2000 on, height
  // and gap are taken from the overrides in the extended data instead.
  if (Version < acR2000) {
    ReadBitShort(cursor);
    tolerance.SetHeight(ReadBitDouble(cursor));
    ReadBitDouble(cursor);  // gap
  }
  tolerance.SetPoint(Read3BitDouble(cursor));
  tolerance.SetPoint1(Read3BitDouble(cursor));  // X direction
  tolerance.SetExtrusion(Read3BitDouble(cursor));
  tolerance.SetTextValue(ReadEscapedText(this, cursor));
}

void TdwgTolerance::ReadData(TdwgBitCursor& cursor) {
  TdwgEntity::ReadData(cursor);
  int code = 0;
  DimStyleHandle = ReadHandle(cursor, code, this, Handle);
}

void TdwgTolerance::ReadExtendedData(const TdwgBitCursor& data, std::uint64_t start, std::uint64_t end) {
  auto* tolerance = As<TsgDXFTolerance>(Entity);
  // A local cursor placed at `start`; reading stops at `end`, and the caller's cursor does not
  // move.
  TdwgBitCursor cursor = data.At(start);
  // The dimension-style overrides are pairs: a code-70 item naming the variable, then its value.
  std::int32_t last70 = 0;
  TdwgXDataItem item;
  while (ReadDwgXDataItem(Version, cursor, end, item, CodePage)) {
    switch (item.Code) {
      case 0:
        // An empty code-0 text ends the overrides, and nothing after it is read.
        if (item.Text.empty()) return;
        break;
      case 5:
        // A code-5 handle is kept as the text style, applied in References only if it names a text
        // style.
        StyleHandle = item.Handle;
        break;
      case 40:
        if (tolerance == nullptr) break;
        // Example: the items 70=140 then 40=2.5 set the height to 2.5; 70=147 then 40=0.6 set Gap
        // to 0.6. A code-40 value after any other variable number is ignored.
        if (last70 == 40) {
          tolerance->SetDimScaleOverall(item.Real);
        } else if (last70 == 140) {
          tolerance->SetHeight(item.Real);
        } else if (last70 == 147) {
          Gap = item.Real;
        }
        break;
      case 70:
        // After 70=176 the next code-70 item is the colour itself, not a variable number: 70=176,
        // 70=3 stores colour 3. Resetting last70 lets the code-70 item after that name a variable
        // again.
        if (last70 == 176) {
          DimlineColor = item.Integer;
          last70 = 0;
        } else {
          last70 = item.Integer;
        }
        break;
      default:
        break;
    }
  }
}

void TdwgTolerance::References(TdwgReader& reader) {
  if (auto* tolerance = As<TsgDXFTolerance>(Entity)) {
    if (DimStyleHandle != 0) tolerance->SetDimStyle(reader.ObjByHandle<TsgDXFDimensionStyle>(DimStyleHandle));
    if (StyleHandle != 0) {
      if (auto* style = reader.ObjByHandle<TsgDXFStyle>(StyleHandle)) tolerance->SetStyle(style);
    }
    // A colour number of 0 means no override was read, and the model's frame colour is left as it
    // is.
    if (DimlineColor != 0) tolerance->SetDimlineColor(TsgDXFConverter::IntToColor(DimlineColor));
    // The gap read from extended data is applied only when the drawing is R14.
    if (reader.Version() == acR14) tolerance->SetGap(Gap);
  }
  TdwgEntity::References(reader);
}

// ---------------------------------------------------------------------------------------------

void RegisterDwgTextReaders(TdwgKindTable& table) {
  // Each number is the DWG type code this reader and model class are registered under in the kind
  // table.
  table.Register<TdwgText, TsgDXFText>(1);
  table.Register<TdwgAttrib, TsgDXFAttrib>(2);
  table.Register<TdwgAttdef, TsgDXFAttdef>(3);
  table.Register<TdwgShape, TsgDXFShape>(33);
  table.Register<TdwgMText, TsgDXFMText>(44);
  table.Register<TdwgTolerance, TsgDXFTolerance>(46);
}

}  // namespace quorvi
