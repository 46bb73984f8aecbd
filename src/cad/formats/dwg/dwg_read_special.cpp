/*
 * Reads the own data of several graphical DWG object kinds into their model entities and registers
 * each reader class under a kind number. The readers read every field in file order whether or not
 * the model entity has the expected class, so the cursor always advances the same way. A ReadData
 * override reads one extra handle after the common data, and References later resolves it through
 * the reader's handle lookup. Readers derived from TdwgUndefinedEntity finish with SkipRest, which
 * moves to the handle data by the object's bit size. Binary modeller data is turned into the
 * masked text the model keeps by way of TdwgSabWalker.
 */
#include "cad/formats/dwg/dwg_read_special.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>

#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_kinds.h"
#include "cad/formats/dwg/dwg_proxy_graphics.h"
#include "cad/formats/dwg/dwg_reader.h"
#include "cad/model/acis.h"
#include "cad/model/blocks.h"
#include "cad/model/images.h"
#include "cad/model/multilines.h"
#include "cad/model/ole.h"
#include "cad/model/proxy.h"
#include "cad/model/table_inserts.h"

namespace quorvi {

namespace {

// A count from the file that drives a loop: each item takes at least `min_bits`, so a count the
// remaining data cannot hold is corrupt.
std::uint64_t CheckedCount(std::int64_t n, std::uint64_t min_bits, const TdwgBitCursor& cursor) {
  // Dividing the remaining bits avoids overflowing n * min_bits: with 1000 bits left and 128 bits
  // per item at most 7 items fit, so 8 throws, and so does any negative n.
  if (n < 0 || static_cast<std::uint64_t>(n) > cursor.BitsLeft() / min_bits) throw EdwgError(kDwgHeaderCorrupted);
  return static_cast<std::uint64_t>(n);
}

// The end marker of binary modeller data.
constexpr char kSabEnd[] = {'E', 'n', 'd', 0x0E, 0x02, 'o', 'f', 0x0E, 0x04, 'A', 'C', 'I', 'S', 0x0D, 0x04, 'd', 'a', 't', 'a'};
// The array has no terminating zero, so the view takes its length from sizeof rather than
// searching for one.
constexpr std::string_view kSabEndMarker(kSabEnd, sizeof(kSabEnd));

// The field separator of the model's modeller records in decoded form (a stored blank).
constexpr char kAcisSeparator = static_cast<char>(' ' ^ cnstACISMask);

}  // namespace

// ---------------------------------------------------------------------------------------------
// Wipeouts and images

void TdwgWipeOut::ReadEntityData(TdwgBitCursor& cursor) {
  // The pointer may be null; the fields below are read anyway so the cursor ends at the same
  // place.
  auto* wipeout = As<TsgCADWipeout>(Entity);
  ReadBitLong(cursor);  // class version
  const TFPoint point = Read3BitDouble(cursor);
  const TFPoint u = Read3BitDouble(cursor);
  const TFPoint v = Read3BitDouble(cursor);
  const TFPoint size = Read2RawDouble(cursor);
  // Going through uint16 keeps a short with its top bit set as a positive flag value.
  const int display = static_cast<std::uint16_t>(ReadBitShort(cursor));
  const int clipping = ReadBit(cursor);
  ReadRawChar(cursor);  // brightness
  ReadRawChar(cursor);  // contrast
  ReadRawChar(cursor);  // fade
  if (Version >= acR2010) ReadBit(cursor);  // clip mode
  const int boundary = ReadBitShort(cursor);
  if (wipeout != nullptr) {
    wipeout->SetPoint(point);
    wipeout->SetUVector(u);
    wipeout->SetVVector(v);
    wipeout->SetSize(TFPoint{size.X, size.Y, 0.0});
    wipeout->SetFlags(static_cast<std::uint32_t>(display));
    wipeout->SetClipping(clipping == 1 ? 1 : 0);
    wipeout->SetBoundaryType(static_cast<std::uint8_t>(boundary));
  }
  // Boundary type 1 stores two corner points and no count; other types give a count, and each
  // point of two raw doubles takes 128 bits.
  std::uint64_t count = 2;
  if (boundary != 1) count = CheckedCount(ReadBitLong(cursor), 128, cursor);
  for (std::uint64_t i = 0; i < count; ++i) {
    const TFPoint p = Read2RawDouble(cursor);
    if (wipeout != nullptr) wipeout->AddPoint(p.X, p.Y);
  }
}

void TdwgImageEnt::ReadData(TdwgBitCursor& cursor) {
  TdwgEntity::ReadData(cursor);
  int code = 0;
  // Only kept here; References turns it into the definition object.
  ImageDefHandle = ReadHandle(cursor, code, this, Handle);
}

void TdwgImageEnt::References(TdwgReader& reader) {
  TdwgEntity::References(reader);
  // Zero means no definition handle was read, so nothing is looked up.
  if (ImageDefHandle == 0) return;
  if (auto* image = As<TsgDXFImageEnt>(Entity)) image->SetImageDef(reader.ObjByHandle<TsgDXFImageDef>(ImageDefHandle));
}

// ---------------------------------------------------------------------------------------------
// OLE frames

void TdwgOLE2Frame::ReadEntityData(TdwgBitCursor& cursor) {
  auto* frame = As<TsgDXFOle2Frame>(Entity);
  const int type = ReadBitShort(cursor);
  if (frame != nullptr) frame->SetOleObjectType(static_cast<std::uint8_t>(type));
  if (Version >= acR2000) ReadBitShort(cursor);  // mode
  // The length is in bytes, each at least 8 bits, so the check compares it against remaining
  // bytes.
  const std::uint64_t length = CheckedCount(ReadBitLong(cursor), 8, cursor);
  constexpr std::uint64_t kHeader = 128;
  if (length < kHeader) {
    // Too short for the frame's header: the data is stepped over and nothing of it kept.
    SkipBits(cursor, length * 8);
  } else {
    // The header is 2 + 4 × 24 + 22 + 1 + 7 = 128 bytes, matching kHeader; only the first and
    // third points and one byte of it are kept.
    SkipBits(cursor, 16);
    const TFPoint first = Read3RawDouble(cursor);
    Read3RawDouble(cursor);
    const TFPoint third = Read3RawDouble(cursor);
    Read3RawDouble(cursor);
    SkipBits(cursor, 22 * 8);
    const std::uint8_t second = ReadRawChar(cursor);
    SkipBits(cursor, 7 * 8);
    // Each byte after the header becomes two uppercase digits, e.g. 0x3A gives "3A"; a length of
    // exactly 128 gives an empty string and the data is not set.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve((length - kHeader) * 2);
    for (std::uint64_t i = kHeader; i < length; ++i) {
      const std::uint8_t b = ReadRawChar(cursor);
      hex.push_back(kHex[b >> 4]);
      hex.push_back(kHex[b & 0xF]);
    }
    if (frame != nullptr) {
      frame->SetPoint(first);
      frame->SetPoint1(third);
      if (!hex.empty()) frame->SetBinData(hex);
      frame->SetHeaderByte(second);
    }
  }
  // Read after either branch, so it follows the data even when that data was stepped over.
  if (Version >= acR2000) ReadRawChar(cursor);
}

// ---------------------------------------------------------------------------------------------
// Entities read by size

std::uint64_t TdwgUndefinedEntity::DataLimit(const TdwgBitCursor& cursor) const {
  // With the object at bit 1000 and a size of 5000 bits the limit is 6000, unless the buffer ends
  // earlier.
  std::uint64_t limit = cursor.EndBit();
  if (BitSize > 0)
    limit = std::min(limit, ObjectBeginning + BitSize);
  else if (DataEnd > 0)
    limit = std::min(limit, DataEnd);
  return limit;
}

void TdwgUndefinedEntity::SkipRest(TdwgBitCursor& cursor) const {
  // Without a known size (2007 and later) the handles come from their own stream, so the data
  // cursor may stay where it is.
  if (BitSize > 0) cursor.SetPosition(ObjectBeginning + BitSize);
}

// Nothing of the data is interpreted; the cursor goes straight to the handles.
void TdwgUndefinedEntity::ReadEntityData(TdwgBitCursor& cursor) { SkipRest(cursor); }

// ---------------------------------------------------------------------------------------------
// Modeller solids

namespace {

// Walks tagged binary values from the start, writing each as text with the separator before value
// fields, and stops at the first tag whose payload does not fit. It holds a reference to the data,
// so the data must outlive the walker.
class TdwgSabWalker {
 public:
  TdwgSabWalker(const std::string& data, char separator) : d_(data), s_(separator) {}

  std::string Run() {
    while (p_ < d_.size()) {
      const std::uint8_t tag = static_cast<std::uint8_t>(d_[p_++]);
      if (!Tag(tag)) break;
    }
    return out_;
  }

 private:
  // Written as a subtraction so that p_ + n cannot overflow; p_ never passes the size because
  // every advance is checked first.
  bool Has(std::size_t n) const { return n <= d_.size() - p_; }

  template <class T>
  bool Raw(T& value) {
    if (!Has(sizeof(T))) return false;
    std::memcpy(&value, d_.data() + p_, sizeof(T));
    p_ += sizeof(T);
    return true;
  }

  void Number(std::int64_t v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof(buf), v);
    out_.append(buf, r.ptr);
  }
  void Real(double v) {
    char buf[64];
    // Six significant digits in general format: 0.1234567 is written as "0.123457".
    const auto r = std::to_chars(buf, buf + sizeof(buf), v, std::chars_format::general, 6);
    out_.append(buf, r.ptr);
  }
  bool ShortText(std::string& text) {
    std::uint8_t n = 0;
    // A length byte, then that many bytes; both must fit before anything is taken.
    if (!Raw(n) || !Has(n)) return false;
    text.assign(d_, p_, n);
    p_ += n;
    return true;
  }

  bool Tag(std::uint8_t tag) {
    switch (tag) {
      case 4: {
        std::int32_t v = 0;
        if (!Raw(v)) return false;
        out_ += s_;
        Number(v);
        return true;
      }
      case 6: {
        double v = 0.0;
        if (!Raw(v)) return false;
        out_ += s_;
        Real(v);
        return true;
      }
      // A text is written with its length first: "abc" gives separator, "3", separator, "abc".
      case 7: {
        std::string text;
        if (!ShortText(text)) return false;
        out_ += s_;
        Number(static_cast<std::int64_t>(text.size()));
        out_ += s_;
        out_ += text;
        return true;
      }
      // Written as a "$" and the number, e.g. "$5".
      case 12: {
        std::int32_t v = 0;
        if (!Raw(v)) return false;
        out_ += s_;
        out_ += '$';
        Number(v);
        return true;
      }
      // Appended directly, with no separator before it.
      case 13: {
        std::string text;
        if (!ShortText(text)) return false;
        out_ += text;
        return true;
      }
      case 14: {
        std::string text;
        if (!ShortText(text)) return false;
        out_ += text;
        out_ += '-';
        // Remembered so that the next tag-21 value can name its form.
        intcurve_ = text == "intcurve";
        return true;
      }
      case 15:
        out_ += s_;
        out_ += '{';
        return true;
      case 16:
        out_ += s_;
        out_ += '}';
        return true;
      case 17:
        out_ += s_;
        out_ += '#';
        return true;
      case 19:
      case 20:
        for (int i = 0; i < 3; ++i) {
          double v = 0.0;
          if (!Raw(v)) return false;
          out_ += s_;
          Real(v);
        }
        return true;
      case 21: {
        std::uint8_t v = 0;
        if (!Raw(v)) return false;
        out_ += s_;
        // Value 0 reads "full" right after an "intcurve" record and "open" otherwise; the flag is
        // cleared after any tag-21 value, so it applies only to the first one.
        if (v == 0)
          out_ += intcurve_ ? "full" : "open";
        else if (v == 2)
          out_ += "periodic";
        else
          // A value without a name of its own keeps its field, as its number.
          Number(v);
        intcurve_ = false;
        return true;
      }
      // Any other tag writes nothing and consumes only its tag byte.
      default:
        return true;
    }
  }

  const std::string& d_;
  char s_;
  std::size_t p_ = 0;
  bool intcurve_ = false;
  std::string out_;
};

}  // namespace

// The walker is a temporary, so its reference to the data lives as long as the call.
std::string DwgSabToSat(const std::string& sab, char separator) { return TdwgSabWalker(sab, separator).Run(); }

void TdwgACISEntity::ReadEntityData(TdwgBitCursor& cursor) {
  auto* solid = As<TsgDXFACISEntity>(Entity);
  // Cleared first, so an early return or a throw leaves the entity with empty data.
  if (solid != nullptr) solid->SetData(std::string());
  SatBlocks = ReadBitPair(cursor) != 0;
  if (ReadRawChar(cursor) != 64) {
    // The entity keeps the empty data set above.
    SkipRest(cursor);
    return;
  }
  ReadBitDouble(cursor);  // the rest of the version value

  const std::uint64_t limit = DataLimit(cursor);
  auto bytesLeft = [&]() -> std::uint64_t {
    // Returns 0 once the cursor is at or past the limit, so the unsigned difference cannot wrap.
    return cursor.Position() < limit ? (limit - cursor.Position()) / 8 : 0;
  };
  std::string data;
  if (SatBlocks) {
    while (true) {
      // Text comes in blocks, each led by its byte count; a count of zero ends the data.
      // Characters outside 32..127 other than a tab are dropped.
      const std::int32_t n = ReadBitLong(cursor);
      if (n == 0) break;
      if (n < 0 || static_cast<std::uint64_t>(n) > bytesLeft()) throw EdwgError(kDwgHeaderCorrupted);
      for (std::int32_t i = 0; i < n; ++i) {
        const std::uint8_t c = ReadRawChar(cursor);
        if (c == '\t')
          data += ' ';  // a blank is kept unmasked: it stands for the field separator
        else if (c >= 32 && c <= 127)
          data += static_cast<char>(static_cast<std::uint8_t>(159 - c) ^ cnstACISMask);
      }
    }
    if (solid != nullptr) solid->SetData(data);
  } else {
    // Binary data runs to its end marker; without one, to the end of the object's data.
    const std::uint64_t start = cursor.Position();
    bool found = false;
    while (!found && bytesLeft() > 0) {
      const std::uint64_t n = std::min<std::uint64_t>(1024, bytesLeft());
      // The search starts one byte short of a marker's length back, so a marker split across two
      // chunks is still found: after 1024 bytes and a 19-byte marker it starts at 1006.
      const std::size_t from = data.size() >= kSabEndMarker.size() ? data.size() - kSabEndMarker.size() + 1 : 0;
      for (std::uint64_t i = 0; i < n; ++i) data += static_cast<char>(ReadRawChar(cursor));
      const std::size_t at = data.find(kSabEndMarker, from);
      if (at != std::string::npos) {
        found = true;
        // A chunk may run past the marker, so the cursor is put right after it: start + (at + 19)
        // × 8 bits.
        cursor.SetPosition(start + (at + kSabEndMarker.size()) * 8);
        data.resize(at);
      }
    }
    // The walker writes separators already masked; XOR-ing the whole text turns them into blanks
    // and masks every other character, the same form the text branch builds.
    std::string text = DwgSabToSat(data, kAcisSeparator);
    for (char& c : text) c = static_cast<char>(static_cast<std::uint8_t>(c) ^ cnstACISMask);
    if (solid != nullptr) solid->SetData(text);
  }
  // Both branches end at the handle data.
  SkipRest(cursor);
}

// ---------------------------------------------------------------------------------------------
// Tables and proxies

void TdwgAcadTable::ReadData(TdwgBitCursor& cursor) {
  TdwgEntity::ReadData(cursor);
  int code = 0;
  // The block handle follows the common entity data and is resolved in References.
  BlockHandle = ReadHandle(cursor, code, this, Handle);
}

void TdwgAcadTable::ReadEntityData(TdwgBitCursor& cursor) {
  const TFPoint point = Read3BitDouble(cursor);
  if (auto* table = As<TsgDXFAcadTable>(Entity)) table->SetPoint(point);
  // Only the insertion point is taken; the rest of the table data is stepped over by size.
  SkipRest(cursor);
}

void TdwgAcadTable::References(TdwgReader& reader) {
  if (BlockHandle != 0) {
    if (auto* table = As<TsgDXFAcadTable>(Entity)) table->SetBlock(reader.ObjByHandle<TsgDXFBlock>(BlockHandle));
  }
  TdwgEntity::References(reader);
}

void TdwgProxy::SkipGraphics(TdwgBitCursor& cursor) {
  // From 2010 the byte count is 64-bit; earlier it is a raw 32-bit value read as unsigned, so it
  // is never negative.
  const std::uint64_t bytes =
      Version >= acR2010 ? ReadBitLongLong(cursor) : static_cast<std::uint32_t>(ReadRawLong(cursor));
  if (bytes > cursor.BitsLeft() / 8) throw EdwgError(kDwgHeaderCorrupted);
  const std::uint64_t end = cursor.Position() + bytes * 8;
  if (auto* proxy = As<TsgDXFProxy>(Entity)) {
    // Decoding works on a copy, so where it stops has no effect on the main cursor.
    TdwgBitCursor graphics = cursor;
    ReadProxyData(*proxy, graphics, end, CodePage);
  }
  // The common data goes on after the graphics, wherever their decoding stopped.
  cursor.SetPosition(end);
}

// ---------------------------------------------------------------------------------------------
// Multilines

void TdwgMLine::ReadData(TdwgBitCursor& cursor) {
  TdwgEntity::ReadData(cursor);
  int code = 0;
  // Resolved to the multiline style in References.
  MLineStyleHandle = ReadHandle(cursor, code, this, Handle);
}

void TdwgMLine::ReadEntityData(TdwgBitCursor& cursor) {
  auto* mline = As<TsgCADMLine>(Entity);
  const double scale = ReadBitDouble(cursor);
  const std::uint8_t justify = ReadRawChar(cursor);
  const TFPoint base = Read3BitDouble(cursor);
  const TFPoint extrusion = Read3BitDouble(cursor);
  const int flags = static_cast<std::uint16_t>(ReadBitShort(cursor));
  const int lines = ReadRawChar(cursor);
  if (mline != nullptr) {
    mline->SetScaleFactor(scale);
    mline->SetJustify(justify);
    mline->SetStartPoint(base);
    mline->SetExtrusion(extrusion);
    mline->SetMLineFlags(static_cast<std::uint16_t>(flags));
  }
  // A vertex holds at least three points of six bits each.
  const std::uint64_t vertices = CheckedCount(static_cast<std::uint16_t>(ReadBitShort(cursor)), 18, cursor);
  for (std::uint64_t i = 0; i < vertices; ++i) {
    auto vertex = std::make_unique<TsgMVertex>();
    vertex->SetPoint(Read3BitDouble(cursor));
    vertex->SetDirection(Read3BitDouble(cursor));
    vertex->SetMiter(Read3BitDouble(cursor));
    // For each line element the segment parameters go into a new list on the vertex; the fill
    // parameters are read and dropped. Each count is checked at 2 bits per value.
    for (int line = 0; line < lines; ++line) {
      const std::uint64_t segments = CheckedCount(static_cast<std::uint16_t>(ReadBitShort(cursor)), 2, cursor);
      vertex->NewList();
      for (std::uint64_t k = 0; k < segments; ++k) vertex->Add(static_cast<float>(ReadBitDouble(cursor)));
      const std::uint64_t fills = CheckedCount(static_cast<std::uint16_t>(ReadBitShort(cursor)), 2, cursor);
      for (std::uint64_t k = 0; k < fills; ++k) ReadBitDouble(cursor);
    }
    vertex->Complete();
    // The vertex goes to the multiline only when AddEntity accepts it; otherwise the unique_ptr
    // frees it at the end of the iteration.
    if (mline != nullptr && mline->AddEntity(vertex.get())) vertex.release();
  }
}

void TdwgMLine::References(TdwgReader& reader) {
  if (MLineStyleHandle != 0) {
    if (auto* mline = As<TsgCADMLine>(Entity)) mline->SetStyle(reader.ObjByHandle<TsgMLineStyle>(MLineStyleHandle));
  }
  TdwgEntity::References(reader);
}

// Maps each kind number to its reader class and model class; the proxy's number comes from
// kDwgProxyCode.
void RegisterDwgSpecialReaders(TdwgKindTable& table) {
  table.Register<TdwgRegion, TsgDXFRegion>(37);
  table.Register<Tdwg3dSolid, TsgDXF3dSolid>(38);
  table.Register<TdwgBody, TsgDXFBody>(39);
  table.Register<TdwgMLine, TsgCADMLine>(47);
  table.Register<TdwgImageEnt, TsgDXFImageEnt>(54);
  table.Register<TdwgOLE2Frame, TsgDXFOle2Frame>(74);
  table.Register<TdwgProxy, TsgDXFProxy>(kDwgProxyCode);
  table.Register<TdwgAcadTable, TsgDXFAcadTable>(84);
  table.Register<TdwgWipeOut, TsgCADWipeout>(85);
}

}  // namespace quorvi
