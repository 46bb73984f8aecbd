/*
 * Reads the seven DWG dimension kinds and LEADER entities into model dimensions and leaders, and
 * registers their readers by kind number. TdwgDimension reads the data all kinds share and each
 * subclass then reads its own points and ORs its kind into the type byte that the base read set.
 * Dimensions reuse the insert's handle reading and binding, with the style taken from the first
 * handle and the anonymous block from the second. A leader carries state between its passes: the
 * stream read stores the annotation type, box width, gap and hook flag, the extended data adds the
 * overrides, and References combines them with the dimension style to place the hook line.
 */
#include "cad/formats/dwg/dwg_read_dimensions.h"

#include <cmath>
#include <numbers>
#include <span>

#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_kinds.h"
#include "cad/formats/dwg/dwg_reader.h"
#include "cad/geom/matrix.h"
#include "cad/model/blocks.h"
#include "cad/model/dimension_style.h"
#include "cad/model/dimensions.h"
#include "cad/model/leaders.h"
#include "cad/model/text_conversions.h"
#include "platform/codepage.h"

namespace quorvi {

namespace {

// Converts radians to degrees for the model's float angles.
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// Points read as two raw doubles get their Z forced to zero before they reach the model.
TFPoint Flat(const TFPoint& p) { return TFPoint{p.X, p.Y, 0.0}; }

// The index of an arrow name among the 21 arrow kinds; 21 when it is none of them.
int ArrowIndex(const std::string& upper_name) {
  return StrIndex(upper_name, std::span<const char* const>(sgDimensionArrowTypeNames, cnstArrowTypeCount),
                  cnstArrowTypeCount - 1);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Dimensions

void TdwgDimension::ReadData(TdwgBitCursor& cursor) {
  // The insert's reading takes the first handle as its block; in a dimension the style comes first.
  TdwgInsert::ReadData(cursor);
  // The insert's ReadData put the style handle into BlockHeaderHandle, so it is moved to
  // DimStyleHandle before the next handle, the block, is read. The dimension readers never set
  // HasAttribs, so no attribute handles are read in between.
  DimStyleHandle = BlockHeaderHandle;
  int code = 0;
  BlockHeaderHandle = ReadHandle(cursor, code, this, Handle);
}

void TdwgDimension::OrDimType(std::uint8_t bits) {
  // The OR keeps the flag bits that the base ReadEntityData already set. A block-owned ordinate of
  // X type ends as 32 | 6 | 64 = 102.
  if (auto* dim = As<TsgDXFDimension>(Entity)) dim->SetDimType(static_cast<std::uint8_t>(dim->GetDimType() | bits));
}

// Every field is read before the null check, so the cursor reaches the kind's points at the same
// bit whether or not the entity is a dimension.
void TdwgDimension::ReadEntityData(TdwgBitCursor& cursor) {
  auto* dim = As<TsgDXFDimension>(Entity);
  // Fields marked with a trailing comment are read only to step past them.
  if (Version >= acR2010) ReadRawChar(cursor);  // class version
  const TFPoint extrusion = Read3BitDouble(cursor);
  const TFPoint textMid = Read2RawDouble(cursor);
  ReadBitDouble(cursor);  // elevation
  const std::uint8_t flags = ReadRawChar(cursor);
  const std::string text = ReadVariableText(this, cursor);
  ReadBitDouble(cursor);  // text rotation
  ReadBitDouble(cursor);  // horizontal direction
  const TFPoint scale = Read3BitDouble(cursor);
  const double rotation = ReadBitDouble(cursor);
  if (Version >= acR2000) {
    ReadBitShort(cursor);   // attachment point
    ReadBitShort(cursor);   // line spacing style
    ReadBitDouble(cursor);  // line spacing factor
    ReadBitDouble(cursor);  // actual measurement
  }
  if (Version >= acR2007) {
    ReadBit(cursor);  // reserved
    ReadBit(cursor);  // flip arrow 1
    ReadBit(cursor);  // flip arrow 2
  }
  const TFPoint clone = Read2RawDouble(cursor);
  if (dim == nullptr) return;
  dim->SetExtrusion(extrusion);
  dim->SetTextMidPoint(Flat(textMid));
  // Bit 0 clear marks a user-placed text and bit 1 a block serving only this dimension. Flags 2
  // give 128 | 32 = 160, and flags 3 give 32.
  std::uint8_t type = (flags & 1) == 0 ? kDwgDimUserTextPos : 0;
  if ((flags & 2) != 0) type |= kDwgDimBlockOwned;
  dim->SetDimType(type);
  dim->SetTextOverride(text);
  dim->SetScale(scale);
  // A stored rotation of 1.5708 becomes about 90 degrees.
  dim->SetAngle(static_cast<float>(rotation * kRadToDeg));
  dim->SetPoint(Flat(clone));
}

void TdwgDimension::References(TdwgReader& reader) {
  // A style handle that resolves to no dimension style leaves the dimension's style unchanged.
  if (DimStyleHandle != 0) {
    auto* dim = As<TsgDXFDimension>(Entity);
    auto* style = reader.ObjByHandle<TsgDXFDimensionStyle>(DimStyleHandle);
    if (dim != nullptr && style != nullptr) dim->SetStyle(style);
  }
  // The insert's References then binds the anonymous block through the second handle.
  TdwgInsert::References(reader);
}

void TdwgDimOrdinate::ReadEntityData(TdwgBitCursor& cursor) {
  TdwgDimension::ReadEntityData(cursor);
  const TFPoint def = Read3BitDouble(cursor);
  const TFPoint feature = Read3BitDouble(cursor);
  const TFPoint leaderEnd = Read3BitDouble(cursor);
  // Only bit 0 of this byte is used, to choose the X type.
  const std::uint8_t flags2 = ReadRawChar(cursor);
  if (auto* dim = As<TsgDXFDimension>(Entity)) {
    dim->SetDefPoint(def);
    dim->SetLinDefPoint1(feature);
    dim->SetLinDefPoint2(leaderEnd);
  }
  OrDimType(static_cast<std::uint8_t>(6 | ((flags2 & 1) != 0 ? kDwgDimOrdinateX : 0)));
}

void TdwgDimLinear::ReadEntityData(TdwgBitCursor& cursor) {
  TdwgDimension::ReadEntityData(cursor);
  const TFPoint ext1 = Read3BitDouble(cursor);
  const TFPoint ext2 = Read3BitDouble(cursor);
  const TFPoint line = Read3BitDouble(cursor);
  ReadBitDouble(cursor);  // extension-line rotation
  ReadBitDouble(cursor);  // dimension rotation
  if (auto* dim = As<TsgDXFDimension>(Entity)) {
    dim->SetLinDefPoint1(ext1);
    dim->SetLinDefPoint2(ext2);
    dim->SetDefPoint(line);
  }
  // The linear kind is 0, so ORing it leaves the type byte as the base read set it.
  OrDimType(0);
}

void TdwgDimAligned::ReadEntityData(TdwgBitCursor& cursor) {
  TdwgDimension::ReadEntityData(cursor);
  const TFPoint ext1 = Read3BitDouble(cursor);
  const TFPoint ext2 = Read3BitDouble(cursor);
  const TFPoint line = Read3BitDouble(cursor);
  ReadBitDouble(cursor);  // extension-line rotation
  if (auto* dim = As<TsgDXFDimension>(Entity)) {
    dim->SetLinDefPoint1(ext1);
    dim->SetLinDefPoint2(ext2);
    dim->SetDefPoint(line);
  }
  OrDimType(1);
}

void TdwgDimAngular3P::ReadEntityData(TdwgBitCursor& cursor) {
  TdwgDimension::ReadEntityData(cursor);
  const TFPoint arc = Read3BitDouble(cursor);
  const TFPoint first = Read3BitDouble(cursor);
  const TFPoint second = Read3BitDouble(cursor);
  const TFPoint vertex = Read3BitDouble(cursor);
  if (auto* dim = As<TsgDXFDimension>(Entity)) {
    dim->SetDefPoint(arc);
    dim->SetLinDefPoint1(first);
    dim->SetLinDefPoint2(second);
    dim->SetRadDefPoint(vertex);
  }
  OrDimType(5);
}

void TdwgDimAngular2L::ReadEntityData(TdwgBitCursor& cursor) {
  TdwgDimension::ReadEntityData(cursor);
  // The arc point is stored as two raw doubles, unlike the other points, and is flattened before
  // use.
  const TFPoint arc = Read2RawDouble(cursor);
  const TFPoint start1 = Read3BitDouble(cursor);
  const TFPoint end1 = Read3BitDouble(cursor);
  const TFPoint start2 = Read3BitDouble(cursor);
  const TFPoint end2 = Read3BitDouble(cursor);
  if (auto* dim = As<TsgDXFDimension>(Entity)) {
    dim->SetArcDefPoint(Flat(arc));
    dim->SetLinDefPoint1(start1);
    dim->SetLinDefPoint2(end1);
    dim->SetRadDefPoint(start2);
    dim->SetDefPoint(end2);
  }
  OrDimType(2);
}

void TdwgDimRadius::ReadEntityData(TdwgBitCursor& cursor) {
  TdwgDimension::ReadEntityData(cursor);
  const TFPoint def = Read3BitDouble(cursor);
  const TFPoint chord = Read3BitDouble(cursor);
  ReadBitDouble(cursor);  // leader length
  if (auto* dim = As<TsgDXFDimension>(Entity)) {
    dim->SetDefPoint(def);
    dim->SetRadDefPoint(chord);
  }
  // The virtual call lets the diameter reader reuse this whole read and set kind 3 instead of 4.
  SetDimensionKind();
}

void TdwgDimRadius::SetDimensionKind() { OrDimType(4); }

void TdwgDimDiameter::SetDimensionKind() { OrDimType(3); }

// ---------------------------------------------------------------------------------------------
// Leaders

void TdwgLeader::ReadData(TdwgBitCursor& cursor) {
  TdwgEntity::ReadData(cursor);
  int code = 0;
  // The annotation handle is read only to reach the style handle behind it.
  ReadHandle(cursor, code, this, Handle);  // associated annotation
  DimStyleHandle = ReadHandle(cursor, code, this, Handle);
}

void TdwgLeader::ReadEntityData(TdwgBitCursor& cursor) {
  auto* leader = As<TsgDXFLeader>(Entity);
  // This leading bit is read only to step past it.
  ReadBit(cursor);
  AnnotationType = ReadBitShort(cursor);
  const int pathType = ReadBitShort(cursor);
  // Any path type other than 1 is stored as 0.
  if (leader != nullptr) leader->SetPathType(pathType == 1 ? 1 : 0);
  const std::int32_t count = ReadBitLong(cursor);
  // Each vertex is a 3BD of at least six bits.
  if (count < 0 || static_cast<std::uint64_t>(count) > cursor.BitsLeft() / 6) throw EdwgError(kDwgHeaderCorrupted);
  for (std::int32_t i = 0; i < count; ++i) {
    const TFPoint p = Read3BitDouble(cursor);
    if (leader != nullptr) leader->AddControlPoint(p);
  }
  Read3BitDouble(cursor);  // origin
  const TFPoint extrusion = Read3BitDouble(cursor);
  const TFPoint xdir = Read3BitDouble(cursor);
  if (leader != nullptr) {
    leader->SetExtrusion(extrusion);
    // The arrow insert's angle follows the X direction, so an X direction of (0, 1) gives 90
    // degrees; References later uses this angle for the hook.
    leader->GetArrowInsert()->SetAngle(static_cast<float>(std::atan2(xdir.Y, xdir.X) * kRadToDeg));
  }
  Read3BitDouble(cursor);  // offset to the block insertion point
  if (Version >= acR14) Read3BitDouble(cursor);  // end-point projection
  // Only up to R14 is the gap stored here; later versions can supply it through the code-147
  // override in the extended data.
  if (Version <= acR14) Gap = ReadBitDouble(cursor);
  if (Version < acR2010) {
    ReadBitDouble(cursor);  // box height
    BoxWidth = ReadBitDouble(cursor);
  } else {
    // From R2010 on, no box width is stored, so the hook's back point then depends on the gap
    // alone.
    BoxWidth = 0.0;
  }
  HookLineFlag = static_cast<std::uint8_t>(ReadBit(cursor));
  const int arrowOn = ReadBit(cursor);
  if (leader != nullptr) leader->SetArrowFlag(static_cast<std::uint8_t>(arrowOn));
  if (Version <= acR14) {
    ReadBitShort(cursor);  // arrow-head type
    const double arrowSize = ReadBitDouble(cursor);
    // The stored size only fills an arrow size still at zero and never replaces one already set.
    if (leader != nullptr && leader->GetArrowSize() == 0.0f) leader->SetArrowSize(arrowSize);
    ReadBit(cursor);
    ReadBit(cursor);
    ReadBitShort(cursor);
  }
  // These trailing fields are read only to leave the cursor at the end of the entity data.
  ReadBitShort(cursor);
  ReadBit(cursor);
  ReadBit(cursor);
}

void TdwgLeader::ReadExtendedData(const TdwgBitCursor& data, std::uint64_t start, std::uint64_t end) {
  auto* leader = As<TsgDXFLeader>(Entity);
  // -1 means no override was found, so References takes the dimension style's vertical position.
  VertTextPos = -1;
  TdwgBitCursor cursor = data.At(start);
  // The overrides are pairs: a code-70 item naming the variable, then its value.
  std::int32_t last70 = 0;
  TdwgXDataItem item;
  while (ReadDwgXDataItem(Version, cursor, end, item, CodePage)) {
    switch (item.Code) {
      case 0: {
        // An empty text item ends the reading of the overrides.
        if (item.Text.empty()) return;
        if (last70 != 5 && last70 != 6) break;
        std::string name = item.Text;
        // After variable 5 the name gets a leading underscore, so "ABC" is looked up as "_ABC";
        // after 6 it is looked up unchanged.
        if (last70 == 5) name.insert(name.begin(), '_');
        if (leader != nullptr) leader->SetArrowType(static_cast<std::uint8_t>(ArrowIndex(ascii_upper(name))));
        break;
      }
      case 5:
        // A handle item is kept as the arrow block whatever variable precedes it.
        ArrowBlockHandle = item.Handle;
        break;
      case 40:
        if (leader == nullptr) break;
        // Variable 40 sets the overall scale, 41 the arrow size and 147 the gap, and any other
        // variable leaves the value unused.
        if (last70 == 40)
          leader->SetDimScaleOverall(item.Real);
        else if (last70 == 41)
          leader->SetArrowSize(item.Real);
        else if (last70 == 147)
          Gap = item.Real;
        break;
      case 70:
        // After variable 77 the next code-70 item is the value itself. The pair 70:77, 70:1 gives
        // VertTextPos 1, and last70 is reset so the item after that names a variable again.
        if (last70 == 77) {
          VertTextPos = item.Integer;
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

void TdwgLeader::References(TdwgReader& reader) {
  TdwgEntity::References(reader);
  auto* leader = As<TsgDXFLeader>(Entity);
  if (leader == nullptr) return;
  if (DimStyleHandle != 0) leader->SetDimStyle(reader.ObjByHandle<TsgDXFDimensionStyle>(DimStyleHandle));
  // A missing or unresolved style handle falls back to the style named "STANDARD", which may also
  // be absent.
  if (leader->GetDimStyle() == nullptr)
    leader->SetDimStyle(reader.Converter().DimensionStyleByName("STANDARD"));
  TsgDXFDimensionStyle* style = leader->GetDimStyle();
  if (VertTextPos < 0 && style != nullptr) VertTextPos = style->GetTextPosVert();

  if (ArrowBlockHandle != 0) {
    if (auto* block = reader.ObjByHandle<TsgDXFBlock>(ArrowBlockHandle)) {
      // An arrow block overrides any arrow kind from the extended data, taking its kind from the
      // block's name and binding the arrow insert to the block.
      leader->SetArrowType(static_cast<std::uint8_t>(ArrowIndex(ascii_upper(block->GetName()))));
      leader->GetArrowInsert()->SetBlock(block);
    }
  }

  // Annotation type 3 means no annotation, so no hook is set.
  if (AnnotationType == 3) return;
  const std::vector<TFPoint>& vertices = leader->Controls();
  if (vertices.empty()) return;
  // A zero leader arrow size takes the style's. It is then scaled by the leader's overall scale
  // or, when that is zero, by the style's scale. A size of 0 with a style size of 0.18 and scale 2
  // gives 0.36.
  double size = leader->GetArrowSize();
  if (size == 0.0 && style != nullptr) size = style->GetArrowSize();
  if (leader->GetDimScaleOverall() != 0.0f)
    size *= leader->GetDimScaleOverall();
  else if (style != nullptr)
    size *= style->GetScale();
  if (size == 0.0) return;
  // A set hook flag runs the hook along the arrow direction, and a clear one runs it the other
  // way.
  const double sign = HookLineFlag != 0 ? 1.0 : -1.0;
  // The angle was stored in degrees, so it is turned back into radians for cos and sin.
  const double angle = leader->GetArrowInsert()->GetAngle() * (std::numbers::pi / 180.0);
  const TFPoint dir{std::cos(angle), std::sin(angle), 0.0};
  // The hook is drawn, not stored: the leader keeps its vertices as read, so that it is saved
  // with them.
  const TFPoint& last = vertices.back();
  // With the last vertex (10, 5), angle 0, size 0.36 and the flag clear, the hook ends at (9.64,
  // 5).
  const TFPoint end{last.X + sign * size * dir.X, last.Y + sign * size * dir.Y, last.Z};
  TFPoint back = last;
  if (VertTextPos > 0) {
    // With the same values, a box width of 2 and a gap of 0.09, d is 2.09 and the back point is
    // (12.09, 5); without a positive vertical position it stays at the last vertex.
    const double d = -sign * (BoxWidth + Gap);
    back = TFPoint{last.X + d * dir.X, last.Y + d * dir.Y, last.Z};
  }
  leader->SetHook(end, back);
}

void RegisterDwgDimensionReaders(TdwgKindTable& table) {
  // Every dimension kind creates the same model type; only the reader class, and with it the kind
  // bits, differs.
  table.Register<TdwgDimOrdinate, TsgDXFDimension>(20);
  table.Register<TdwgDimLinear, TsgDXFDimension>(21);
  table.Register<TdwgDimAligned, TsgDXFDimension>(22);
  table.Register<TdwgDimAngular3P, TsgDXFDimension>(23);
  table.Register<TdwgDimAngular2L, TsgDXFDimension>(24);
  table.Register<TdwgDimRadius, TsgDXFDimension>(25);
  table.Register<TdwgDimDiameter, TsgDXFDimension>(26);
  table.Register<TdwgLeader, TsgDXFLeader>(45);
}

}  // namespace quorvi
