/*
 * Writes pictures into the Workbook stream: a group record holding every bitmap in a BLIP store,
 * and for each sheet a drawing of a group shape plus one picture-frame shape and one OBJ record
 * per picture. Nested container headers carry lengths computed up front from the fixed sizes below
 * and from the bitmap sizes, so those constants must match the bytes that header, picture_shape
 * and picture_obj actually write.
 */
#include "xls/drawing.h"

#include "xls/record.h"

namespace quorvi::xls {
namespace {

// Record types of the drawing layer.
constexpr std::uint16_t kDggContainer = 0xF000;
constexpr std::uint16_t kBStoreContainer = 0xF001;
constexpr std::uint16_t kDgContainer = 0xF002;
constexpr std::uint16_t kSpgrContainer = 0xF003;
constexpr std::uint16_t kSpContainer = 0xF004;
constexpr std::uint16_t kFdgg = 0xF006;
constexpr std::uint16_t kFbse = 0xF007;
constexpr std::uint16_t kFdg = 0xF008;
constexpr std::uint16_t kFspgr = 0xF009;
constexpr std::uint16_t kFsp = 0xF00A;
constexpr std::uint16_t kFopt = 0xF00B;
constexpr std::uint16_t kClientAnchor = 0xF010;
constexpr std::uint16_t kClientData = 0xF011;
constexpr std::uint16_t kBlipDib = 0xF01F;

constexpr std::uint8_t kBlipTypeDib = 7;
constexpr std::uint8_t kBlipTypePict = 4;
constexpr std::uint16_t kDibOneUid = 0x7A8;
constexpr std::uint16_t kShapePictureFrame = 75;
constexpr std::uint32_t kShapeIdsPerCluster = 1024;

// Sizes of the fixed parts of a drawing, headers included.
constexpr std::uint32_t kGroupShapeBytes = 8 + (8 + 16) + (8 + 8);
constexpr std::uint32_t kFoptBytes = 8 + 2 * 6;
constexpr std::uint32_t kPictureShapeBytes = 8 + (8 + 8) + kFoptBytes + (8 + 18) + 8;

// The first word packs version into the low 4 bits and instance above them; version 2 with
// instance 75 gives 0x04B2.
void header(ByteSink& out, std::uint16_t version, std::uint16_t instance, std::uint16_t type, std::uint32_t length) {
  out.u16(static_cast<std::uint16_t>(version | instance << 4));
  out.u16(type);
  out.u32(length);
}

void picture_shape(ByteSink& out, std::uint32_t shape_id, const PlacedPicture& picture) {
  constexpr std::uint32_t kHaveAnchor = 0x0200;
  constexpr std::uint32_t kHaveShapeType = 0x0800;
  header(out, 0xF, 0, kSpContainer, kPictureShapeBytes - 8);
  header(out, 2, kShapePictureFrame, kFsp, 8);
  out.u32(shape_id);
  out.u32(kHaveAnchor | kHaveShapeType);
  // Instance 2 is the property count; each property is a 2-byte id and a 4-byte value, hence 12
  // bytes.
  header(out, 3, 2, kFopt, 12);
  out.u16(0x4104);  // the BLIP to show, by store index
  out.u32(picture.blip);
  out.u16(0x01FF);  // line: switched off
  out.u32(0x00080000);
  header(out, 0, 0, kClientAnchor, 18);
  out.u16(2);  // moves with its cells, keeps its size
  const Anchor& a = picture.anchor;
  for (std::uint16_t v : {a.col_left, a.dx_left, a.row_top, a.dy_top, a.col_right, a.dx_right, a.row_bottom, a.dy_bottom}) {
    out.u16(v);
  }
  header(out, 0, 0, kClientData, 0);
}

void picture_obj(ByteSink& out, std::uint16_t object_id) {
  // 38 bytes: the common-data subrecord (4-byte header and 18 bytes), two 6-byte subrecords and
  // the 4-byte end.
  record_header(out, rec::kObj, 38);
  out.u16(0x15);  // common object data
  out.u16(0x12);
  out.u16(8);     // picture
  out.u16(object_id);
  out.u16(0x6011);  // locked, printed, automatic fill and line
  out.zeros(12);
  out.u16(0x07);  // clipboard format: bitmap
  out.u16(0x02);
  out.u16(0x0002);
  out.u16(0x08);  // picture flags: keeps its aspect ratio
  out.u16(0x02);
  out.u16(0x0001);
  out.u16(0x00);  // end
  out.u16(0x00);
}

}  // namespace

// Each hash is stored low byte first, a in bytes 0 to 7 and b in bytes 8 to 15; b hashes the
// complement of each byte, so the two halves differ even on the same input.
std::array<std::uint8_t, 16> blip_uid(std::span<const std::uint8_t> dib) {
  // Two 64-bit FNV-1a hashes from different starting values.
  std::uint64_t a = 0xcbf29ce484222325ull;
  std::uint64_t b = 0x84222325cbf29ce4ull;
  for (std::uint8_t byte : dib) {
    a = (a ^ byte) * 0x100000001b3ull;
    b = (b ^ static_cast<std::uint8_t>(~byte)) * 0x100000001b3ull;
  }
  std::array<std::uint8_t, 16> uid{};
  for (int i = 0; i < 8; ++i) {
    uid[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(a >> (8 * i));
    uid[static_cast<std::size_t>(8 + i)] = static_cast<std::uint8_t>(b >> (8 * i));
  }
  return uid;
}

void write_drawing_group(ByteSink& out, std::span<const Blip> blips,
                         std::span<const std::uint32_t> pictures_per_drawing) {
  ByteSink body;
  // Shape-id bookkeeping: drawing d uses the cluster of ids from d * 1024.
  std::uint32_t max_id = 0;
  std::uint32_t shapes = 0;
  for (std::size_t d = 0; d < pictures_per_drawing.size(); ++d) {
    const auto id = static_cast<std::uint32_t>(d + 1);
    // Only the last drawing's value remains; counts {3, 1} give 2 * 1024 + 1 = 2049, so 2050 is
    // written, and shapes 4 + 2 = 6, each drawing counting its group shape.
    max_id = id * kShapeIdsPerCluster + pictures_per_drawing[d];
    shapes += pictures_per_drawing[d] + 1;
  }
  const auto clusters = static_cast<std::uint32_t>(pictures_per_drawing.size());
  header(body, 0, 0, kFdgg, 16 + 8 * clusters);
  body.u32(max_id + 1);
  body.u32(clusters + 1);
  body.u32(shapes);
  body.u32(clusters);
  for (std::size_t d = 0; d < pictures_per_drawing.size(); ++d) {
    body.u32(static_cast<std::uint32_t>(d + 1));
    body.u32(pictures_per_drawing[d] + 1);
  }

  std::uint32_t store = 0;
  // Per bitmap: FBSE header 8, FBSE body 36, blip header 8, the 16-byte uid and one byte, then the
  // bitmap itself.
  for (const Blip& blip : blips) store += 8 + 36 + 8 + 17 + static_cast<std::uint32_t>(blip.dib.size());
  header(body, 0xF, static_cast<std::uint16_t>(blips.size()), kBStoreContainer, store);
  for (const Blip& blip : blips) {
    // Computed once and written both in the FBSE and in the blip record, so the two always match.
    const auto uid = blip_uid(blip.dib);
    const auto blip_bytes = static_cast<std::uint32_t>(8 + 17 + blip.dib.size());
    header(body, 2, kBlipTypeDib, kFbse, 36 + blip_bytes);
    body.u8(kBlipTypeDib);
    body.u8(kBlipTypePict);
    body.bytes(uid);
    body.u16(0x00FF);
    body.u32(blip_bytes);
    body.u32(blip.references);
    body.u32(0);  // held here, not in a delay stream
    body.u8(0);
    body.u8(0);   // no name
    body.u8(0);
    body.u8(0);
    header(body, 0, kDibOneUid, kBlipDib, 17 + static_cast<std::uint32_t>(blip.dib.size()));
    body.bytes(uid);
    body.u8(0xFF);
    body.bytes(blip.dib);
  }

  // The body is built in its own sink first so that the container header can carry its length.
  ByteSink group;
  header(group, 0xF, 0, kDggContainer, static_cast<std::uint32_t>(body.size()));
  group.bytes(body.data());
  write_record(out, rec::kMsoDrawingGroup, group);
}

void write_sheet_drawing(ByteSink& out, std::uint32_t drawing_id, std::span<const PlacedPicture> pictures) {
  const auto n = static_cast<std::uint32_t>(pictures.size());
  const std::uint32_t base_id = drawing_id * kShapeIdsPerCluster;
  // Drawing 2 with 3 pictures: base_id 2048, picture ids 2049 to 2051, group_bytes 48 + 3 * 78 =
  // 282, container length 16 + 8 + 282 = 306.
  const std::uint32_t group_bytes = kGroupShapeBytes + n * kPictureShapeBytes;

  // These container headers enclose shapes of later records: the first MSODRAWING carries them,
  // the group shape and the first picture shape; each later one carries one picture shape.
  ByteSink first;
  header(first, 0xF, 0, kDgContainer, 16 + 8 + group_bytes);
  header(first, 0, static_cast<std::uint16_t>(drawing_id), kFdg, 8);
  first.u32(n + 1);        // shapes, the group included
  first.u32(base_id + n);  // the last shape id
  header(first, 0xF, 0, kSpgrContainer, group_bytes);
  header(first, 0xF, 0, kSpContainer, kGroupShapeBytes - 8);
  header(first, 1, 0, kFspgr, 16);
  first.zeros(16);
  header(first, 2, 0, kFsp, 8);
  first.u32(base_id);
  first.u32(0x0005);  // the group shape of the drawing

  // With no pictures the loop never runs and nothing is written, not even these headers; otherwise
  // each shape record is followed by its picture's OBJ, with object ids from 1.
  for (std::uint32_t i = 0; i < n; ++i) {
    ByteSink shape;
    if (i == 0) shape = std::move(first);
    picture_shape(shape, base_id + 1 + i, pictures[i]);
    write_record(out, rec::kMsoDrawing, shape);
    picture_obj(out, static_cast<std::uint16_t>(i + 1));
  }
}

}  // namespace quorvi::xls
