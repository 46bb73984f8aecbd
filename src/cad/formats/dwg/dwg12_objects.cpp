#include "cad/formats/dwg/dwg12_objects.h"

#include <algorithm>

#include "cad/formats/dwg/dwg12_reader.h"
#include "cad/model/base_polyline.h"
#include "cad/model/blocks.h"
#include "cad/model/circles_arcs.h"
#include "cad/model/converter.h"
#include "cad/model/dimensions.h"
#include "cad/model/inserts.h"
#include "cad/model/layouts.h"
#include "cad/model/lines_points.h"
#include "cad/model/mtext.h"
#include "cad/model/polylines.h"
#include "cad/model/shapes.h"
#include "cad/model/tables.h"
#include "cad/model/text.h"

namespace quorvi {

// ---------------------------------------------------------------------------------------------

Tdwg12Object::Tdwg12Object(Tdwg12Reader* reader, std::uint8_t kind) : reader_(reader), kind_(kind) {}

Tdwg12Object::~Tdwg12Object() = default;

TsgDXFEntity* Tdwg12Object::GetOwner() {
  TsgDXFEntity* e = entity_.get();
  // A polyline whose SEQEND never came is complete once another main entity begins.
  if (reader_->GetPendingPolyline() != e) reader_->AnnouncePendingPolyline();
  reader_->SetLastMainEntity(e);
  if (TsgDXFBlock* block = reader_->GetCurrentBlock()) return block;
  TsgDXFConverter* conv = reader_->Converter();
  TsgDXFLayout* layout = conv->GetLayout(paperSpace_ ? 1 : 0);
  if (layout == nullptr) layout = conv->GetLayout(0);
  return layout;
}

void Tdwg12Object::SkipExtendedData() {
  const std::uint16_t n = reader_->ReadWord();
  reader_->Skip(n);
}

TFPoint Tdwg12Object::ReadFlaggedPoint() {
  return (flags_ & kHasElevation) != 0 ? reader_->Read2DPoint(elevation_) : reader_->Read3DPoint();
}

TFPoint Tdwg12Object::ReadPoint() { return reader_->Read2DPoint(elevation_); }

void Tdwg12Object::ReadExtrusion() {
  const TFPoint e = reader_->Read3DPoint();
  if (entity_) entity_->SetExtrusion(e);
}

// ---------------------------------------------------------------------------------------------

void Tdwg12Line::ReadData() {
  // The oldest drawings have no 3D lines: their points are always 2D at the elevation.
  if (reader_->GetVersion() == acR09) flags_ |= kHasElevation;
  auto* line = static_cast<TsgDXFLine*>(entity_.get());
  line->SetPoint(ReadFlaggedPoint());
  line->SetPoint1(ReadFlaggedPoint());
  if (O1() & 0x01) ReadExtrusion();
}

void Tdwg12Line3D::ReadData() {
  auto* line = static_cast<TsgDXFLine*>(entity_.get());
  if (reader_->GetVersion() >= acR10) {
    // From R10 on a 3D line is stored as a line is.
    line->SetPoint(ReadFlaggedPoint());
    line->SetPoint1(ReadFlaggedPoint());
    return;
  }
  // Before: each end is 2D, with a Z of its own when its option bit (1 start, 2 end) is set.
  TFPoint ends[2];
  for (int i = 0; i < 2; ++i) {
    ends[i] = ReadPoint();
    if ((O1() & (1u << i)) != 0) ends[i].Z = reader_->ReadDouble();
  }
  line->SetPoint(ends[0]);
  line->SetPoint1(ends[1]);
}

void Tdwg12Point::ReadData() {
  // Like lines: a 3D point unless the record says its points are 2D (always in the oldest files).
  if (reader_->GetVersion() == acR09) flags_ |= kHasElevation;
  auto* point = static_cast<TsgDXFPoint*>(entity_.get());
  point->SetPoint(ReadFlaggedPoint());
  if (O1() & 0x01) ReadExtrusion();
}

void Tdwg12Circle::ReadData() {
  auto* circle = static_cast<TsgDXFCircle*>(entity_.get());
  circle->SetPoint(ReadPoint());
  circle->SetRadius(reader_->ReadDouble());
  if (O1() & 0x01) ReadExtrusion();
}

void Tdwg12Arc::ReadData() {
  auto* arc = static_cast<TsgDXFArc*>(entity_.get());
  arc->SetPoint(ReadPoint());
  arc->SetRadius(reader_->ReadDouble());
  arc->SetStartAngle(reader_->ReadAngle());
  arc->SetEndAngle(reader_->ReadAngle());
  if (O1() & 0x01) ReadExtrusion();
}

void Tdwg12Solid::ReadData() {
  auto* solid = static_cast<TsgDXFSolid*>(entity_.get());
  solid->SetPoint(ReadPoint());
  solid->SetPoint1(ReadPoint());
  solid->SetPoint2(ReadPoint());
  solid->SetPoint3(ReadPoint());
  if (O1() & 0x01) ReadExtrusion();
}

void Tdwg12Text::ReadData() {
  auto* text = static_cast<TsgDXFText*>(entity_.get());
  const std::uint8_t o1 = O1();
  text->SetPoint(ReadPoint());
  text->SetHeight(reader_->ReadDouble());
  text->SetTextValue(reader_->ReadText());
  if (o1 & 0x01) text->SetRotation(reader_->ReadAngle());
  if (o1 & 0x02) text->SetXScale(reader_->ReadDouble());
  if (o1 & 0x04) text->SetOblique(reader_->ReadAngle());
  if (o1 & 0x08) text->SetStyle(reader_->StyleAt(reader_->ReadByte()));
  if (o1 & 0x10) text->SetGeneration(reader_->ReadByte());
  if (o1 & 0x20) text->SetHJustification(reader_->ReadByte());
  if (o1 & 0x40) text->SetPoint1(ReadPoint());
  if ((o1 & 0x80) && reader_->GetVersion() != acR09) ReadExtrusion();
  if (O2() & 0x01) text->SetVJustification(reader_->ReadByte());
}

void Tdwg12Shape::ReadData() {
  auto* shape = static_cast<TsgDXFShape*>(entity_.get());
  shape->SetPoint(ReadPoint());
  shape->SetHeight(reader_->ReadDouble());
  shape->SetShapeNumber(reader_->ReadByte());
  if (O1() & 0x01) shape->SetRotation(reader_->ReadAngle());
  // The style of the shape's font, not used: the shape is found by its number alone.
  if (O1() & 0x02) reader_->ReadByte();
}

// ---------------------------------------------------------------------------------------------

TsgDXFEntity* Tdwg12Block::GetOwner() {
  noAnnounce_ = 1;
  reader_->AnnouncePendingPolyline();
  return reader_->Converter()->GetSection(csBlocks);
}

void Tdwg12Block::Accepted() { reader_->SetCurrentBlock(static_cast<TsgDXFBlock*>(entity_.get()), false); }

void Tdwg12Block::ReadData() {
  auto* block = static_cast<TsgDXFBlock*>(entity_.get());
  block->SetOffset(ReadPoint());
  std::string name = reader_->NextBlkName();
  if ((options_ & 6) == 4) {
    std::string text = reader_->ReadText();
    if (name.empty()) name = std::move(text);
  } else if (O1() & 0x02) {
    block->SetXrefPath(reader_->ReadText());
    block->SetFlags(block->GetFlags() | TsgDXFBlock::kXrefBit);
  }
  block->SetName(name);
}

TsgDXFEntity* Tdwg12EndBlk::GetOwner() {
  // The block is announced when the next one begins or the section ends (the reader's
  // SetCurrentBlock).
  reader_->AnnouncePendingPolyline();
  return nullptr;
}

// ---------------------------------------------------------------------------------------------

void Tdwg12Insert::ReadData() {
  auto* insert = static_cast<TsgDXFInsert*>(entity_.get());
  insert->SetBlock(reader_->FindBlock(insert));
  insert->SetPoint(ReadPoint());
  const std::uint8_t o1 = O1();
  TFPoint scale{1.0, 1.0, 1.0};
  if (o1 & 0x01) scale.X = reader_->ReadDouble();
  if (o1 & 0x02) scale.Y = reader_->ReadDouble();
  if (o1 & 0x04) insert->SetAngle(static_cast<float>(reader_->ReadAngle()));
  if (o1 & 0x08) scale.Z = reader_->ReadDouble();
  if (O2() & 0x01) ReadExtrusion();
  insert->SetScale(scale);
}

// ---------------------------------------------------------------------------------------------

void Tdwg12Attdef::ReadData() {
  auto* att = static_cast<TsgDXFAttdef*>(entity_.get());
  const std::uint8_t o1 = O1();
  att->SetPoint(ReadPoint());
  att->SetHeight(reader_->ReadDouble());
  ReadTexts();
  att->SetAttFlags(reader_->ReadByte());
  if (o1 & 0x01) reader_->ReadByte();
  if (o1 & 0x02) att->SetRotation(reader_->ReadAngle());
  if (o1 & 0x04) att->SetXScale(reader_->ReadDouble());
  if (o1 & 0x08) reader_->ReadDouble();
  if (o1 & 0x10) att->SetStyle(reader_->StyleAt(reader_->ReadByte()));
  if (o1 & 0x20) reader_->ReadByte();
  if (o1 & 0x40) att->SetHJustification(reader_->ReadByte());
  if (o1 & 0x80) att->SetPoint1(ReadPoint());
  if ((O2() & 0x01) && reader_->GetVersion() != acR09) ReadExtrusion();
}

void Tdwg12Attdef::ReadTexts() {
  auto* att = static_cast<TsgDXFAttdef*>(entity_.get());
  const std::string value = reader_->ReadText();
  att->SetTextValue(value);
  // The default value is kept as well: the definition displays its tag, and the value is what
  // a new insert's attribute starts with.
  att->SetValue(value);
  reader_->ReadText();  // the prompt
  att->SetTag(reader_->ReadText());
}

TsgDXFEntity* Tdwg12Attrib::GetOwner() {
  auto* insert = As<TsgDXFInsert>(reader_->GetLastMainEntity());
  if (insert != nullptr) insert->SetConverter(reader_->Converter());
  return insert;
}

void Tdwg12Attrib::ReadTexts() {
  auto* att = static_cast<TsgDXFAttrib*>(entity_.get());
  att->SetValue(reader_->ReadText());
  att->SetTag(reader_->ReadText());
}

// ---------------------------------------------------------------------------------------------

TsgDXFEntity* Tdwg12Seqend::GetOwner() {
  TsgDXFEntity* last = reader_->GetLastMainEntity();
  if (IsExactly<TsgDXFPolyline>(last) && last == reader_->GetPendingPolyline())
    reader_->AnnouncePendingPolyline();
  // The run has ended: vertices or attributes after it belong to no entity read so far.
  reader_->SetLastMainEntity(nullptr);
  return nullptr;
}

void Tdwg12Seqend::ReadData() {
  // The file offset of the POLYLINE or INSERT that begins the sequence: the records are read in
  // order, so the run being closed is already known.
  reader_->ReadLong();
}

void Tdwg12PLine::ReadData() {
  noAnnounce_ = 1;
  auto* pline = static_cast<TsgDXFPolyline*>(entity_.get());
  const std::uint8_t o1 = O1();
  if (o1 & 0x01) pline->SetFlags(reader_->ReadByte());
  // Drawings before R11 keep closed polylines under a record kind of their own.
  if (Kind() == kClosedPolylineKind) pline->SetClosed(true);
  if (o1 & 0x02) reader_->ReadDouble();  // start width
  if (o1 & 0x04) reader_->ReadDouble();  // end width
  if (o1 & 0x08) ReadExtrusion();
  if (o1 & 0x10) pline->SetMeshM(reader_->ReadShort());
  if (o1 & 0x20) pline->SetMeshN(reader_->ReadShort());
  if (o1 & 0x40) {
    pline->SetMeshM(reader_->ReadShort());
    pline->SetMeshN(reader_->ReadShort());
  }
}

void Tdwg12PLine::Accepted() {
  if (IsExactly<TsgDXFPolyline>(entity_.get()))
    reader_->SetPendingPolyline(static_cast<TsgDXFPolyline*>(entity_.get()));
}

TsgDXFEntity* Tdwg12Vertex::GetOwner() { return As<TsgCADBasePolyline>(reader_->GetLastMainEntity()); }

void Tdwg12Vertex::ReadData() {
  auto* v = static_cast<TsgDXFVertex*>(entity_.get());
  const std::uint8_t o1 = O1();
  if ((o1 & 0x20) == 0) v->SetPoint(ReadPoint());
  if (o1 & 0x01) v->SetStartWidth(reader_->ReadDouble());
  if (o1 & 0x02) v->SetEndWidth(reader_->ReadDouble());
  if (o1 & 0x04) v->SetBulge(reader_->ReadDouble());
  if (o1 & 0x08) v->SetFlags(reader_->ReadByte());
  if (v->GetFlags() == TsgDXFVertex::kPolyfaceFace) {
    v->SetPolyFaceIndex1(reader_->ReadShort());
    v->SetPolyFaceIndex2(reader_->ReadShort());
    v->SetPolyFaceIndex3(reader_->ReadShort());
    if (O2() & 0x01) v->SetPolyFaceIndex4(reader_->ReadShort());
  }
  if (v->GetFlags() >= 64) {
    v->SetStartWidth(0.0);
    v->SetEndWidth(0.0);
  }
}

// ---------------------------------------------------------------------------------------------

void Tdwg12Face::ReadData() {
  auto* face = static_cast<TsgDXF3dFace*>(entity_.get());
  TFPoint corners[4];
  for (int i = 0; i < 4; ++i) {
    TFPoint p;
    p.X = reader_->ReadDouble();
    p.Y = reader_->ReadDouble();
    bool hasZ;
    if (reader_->GetVersion() < acR12)
      hasZ = (options_ & (1u << i)) != 0;
    else
      hasZ = (flags_ & kHasElevation) == 0;
    p.Z = hasZ ? reader_->ReadDouble() : 0.0;
    corners[i] = p;
  }
  face->SetPoint(corners[0]);
  face->SetPoint1(corners[1]);
  face->SetPoint2(corners[2]);
  face->SetPoint3(corners[3]);
}

void Tdwg12Dim::ReadData() {
  auto* dim = static_cast<TsgDXFDimension*>(entity_.get());
  // In the oldest drawings the points a dimension passes over are 2D: the definition point and
  // the text middle point take 32 bytes instead of 40, and each further point 16 bytes, not 24.
  const bool old = reader_->GetVersion() == acR09;
  dim->SetBlock(reader_->FindBlock(dim));
  reader_->Skip(old ? 32 : 40);
  if (O1() & 0x01) {
    dim->SetPoint(ReadPoint());
    if (reader_->OldVer()) options_ &= static_cast<std::uint16_t>(~1u);
  }
  if ((options_ & 3) == 2) dim->SetDimType(reader_->ReadByte());
  if (O1() & 0x04) reader_->ReadText();
  const std::uint8_t o1 = O1();
  const std::uint8_t o2 = O2();
  std::size_t skip = 0;
  for (int bit = 3; bit <= 6; ++bit)
    if (o1 & (1u << bit)) skip += old ? 16 : 24;
  if (o1 & 0x80) skip += 8;
  for (int bit : {0, 1, 2, 3, 5})
    if (o2 & (1u << bit)) skip += 8;
  reader_->Skip(skip);
  if (o2 & 0x40) ReadExtrusion();
}

}  // namespace quorvi
