/*
 * Reads the compound values of DWG objects through bit cursors: handles, owned-handle lists,
 * texts, colours and table-entry headers, and sets up the string and handle streams that objects
 * have from 2007 on. Most functions branch on the object's Version (before 2004, from 2004, from
 * 2007). HandleSource sends handle reads to the object's HndCursor from 2007 on, so callers always
 * pass the main cursor and the right stream is chosen here.
 */
#include "cad/formats/dwg/dwg_object.h"

#include "cad/formats/dwg/dwg_error.h"
#include "cad/model/text_conversions.h"
#include "platform/codepage.h"

namespace quorvi {

namespace {

// The cursor handles are read from: the object's handle stream from 2007 on.
TdwgBitCursor& HandleSource(TdwgBitCursor& cursor, TdwgObject* object) {
  // Without an object, handles come from the cursor passed in.
  return object != nullptr && object->HasSeparateStreams() ? object->HndCursor : cursor;
}

}  // namespace

void TdwgObject::SkipHandles(TdwgBitCursor& cursor, std::int64_t count) {
  int code = 0;
  if (Version < acR2004) {
    // Every handle takes at least one byte, so the end of the stream ends this loop.
    do {
      ReadHandle(cursor, code, this, Handle);
    } while (code != 3);
    return;
  }
  if (count <= 0) return;
  // Each handle takes at least its head byte, so a count larger than the bytes left in the handle
  // source is refused before anything is read; with 100 bits left, at most 12 handles pass.
  if (static_cast<std::uint64_t>(count) > HandleSource(cursor, this).BitsLeft() / 8) {
    throw EdwgError(kDwgHeaderCorrupted);
  }
  for (std::int64_t i = 0; i < count; ++i) ReadHandle(cursor, code, this, Handle);
}

void TdwgObject::ReadLineWeight(int index) {
  if (Entity != nullptr) Entity->SetLineWeight(DwgLineWeightIndexToMM(index));
}

int DwgWindowsCodePage(unsigned number) {
  switch (number) {
    case 28: return 1250;
    case 29: return 1251;
    case 30: return 1252;
    case 32: return 1253;
    case 33: return 1254;
    case 34: return 1255;
    case 35: return 1256;
    case 36: return 1257;
    case 37: return 874;
    case 38: return 932;
    case 39: return 936;
    case 40: return 949;
    case 41: return 950;
    case 44: return 1258;
    default: return 0;
  }
}

std::string DwgAnsiText(std::string_view bytes, int codepage) {
  // Code page 0 or the model's own keeps the bytes unchanged.
  if (codepage == 0 || codepage == cnstModelCodePage) return std::string(bytes);
  bool ascii = true;
  // Only a byte with its high bit set calls for conversion; pure ASCII is returned as it is.
  for (const char c : bytes) ascii = ascii && (static_cast<unsigned char>(c) & 0x80) == 0;
  if (ascii) return std::string(bytes);
  return StringToACADPresentation(ConvertToWideString(bytes, codepage), cnstModelCodePage);
}

std::string DwgUnicodeText(std::u16string_view text) { return StringToACADPresentation(text, cnstModelCodePage); }

std::string ReadVariableText(TdwgObject* object, TdwgBitCursor& cursor) {
  if (object == nullptr) return ReadAnsiText(cursor);
  // From 2007 on the text comes as UTF-16 from the object's string stream, and `cursor` is not
  // touched.
  if (object->HasSeparateStreams()) return DwgUnicodeText(ReadUnicodeText(object->StrCursor));
  return DwgAnsiText(ReadAnsiText(cursor), object->CodePage);
}

std::string ReadEscapedText(TdwgObject* object, TdwgBitCursor& cursor) {
  const std::string text = ReadVariableText(object, cursor);
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    if (c == '\t') {
      out += "^I";
    } else if (c == '\n') {
      out += "^J";
    } else {
      out += c;
    }
  }
  // Only one trailing NUL is removed; the escapes make the output longer than the reserve when
  // tabs or line feeds occur.
  if (!out.empty() && out.back() == '\0') out.pop_back();
  return out;
}

std::uint64_t ReadHandle(TdwgBitCursor& cursor, int& code, TdwgObject* object, std::uint64_t reference) {
  TdwgBitCursor& source = HandleSource(cursor, object);
  const std::uint8_t head = ReadRawChar(source);
  // The head byte holds the reference code in its high nibble and the byte count (0..15) in its
  // low nibble; Require checks that all count bytes are there before any is read.
  code = head >> 4;
  const unsigned count = head & 0x0F;
  source.Require(static_cast<std::uint64_t>(count) * 8);
  // Up to seven bytes come in one read; a longer handle keeps its last eight bytes, as the value
  // shifted byte by byte would.
  std::uint64_t value = 0;
  if (count <= 7) {
    value = source.TakeBits(8 * count);
  } else {
    for (unsigned i = 0; i < count; ++i) value = value << 8 | ReadRawChar(source);
  }
  // For example, with reference 0x100 and value 5, code 10 gives 0x105 and code 12 gives 0xFB,
  // while codes 6 and 8 ignore the value and give 0x101 and 0xFF.
  switch (code) {
    case 6: return reference + 1;
    case 8: return reference - 1;
    case 10: return reference + value;
    case 12: return reference - value;
    default: return value;
  }
}

void ReadOwnedHandles(TdwgBitCursor& cursor, TdwgObject& object) {
  int code = 0;
  if (object.Version < acR2004) {
    // Before 2004 only the first and last handles are read, and OwnedHandles stays unset.
    object.FirstOwned = ReadHandle(cursor, code, &object, object.Handle);
    object.LastOwned = ReadHandle(cursor, code, &object, object.Handle);
    return;
  }
  // A zero or negative count leaves FirstOwned, LastOwned and OwnedHandles as they were, which
  // also keeps front() and back() below from running on an empty list.
  if (object.OwnedCount <= 0) return;
  // A count the stream cannot hold is corrupt: each handle takes at least one byte.
  if (static_cast<std::uint64_t>(object.OwnedCount) > HandleSource(cursor, &object).BitsLeft() / 8) {
    throw EdwgError(kDwgHeaderCorrupted);
  }
  std::vector<std::uint64_t> handles;
  handles.reserve(static_cast<std::size_t>(object.OwnedCount));
  for (std::int64_t i = 0; i < object.OwnedCount; ++i) {
    handles.push_back(ReadHandle(cursor, code, &object, object.Handle));
  }
  object.FirstOwned = handles.front();
  object.LastOwned = handles.back();
  object.OwnedHandles = std::move(handles);
}

TColor ReadColor(TdwgObject& object, TdwgBitCursor& cursor) {
  const int index = ReadBitShort(cursor);
  if (object.Version < acR2004) return IntToColor(index);
  const std::uint32_t word = static_cast<std::uint32_t>(ReadBitLong(cursor));
  const std::uint8_t flags = ReadRawChar(cursor);
  // The two optional texts are read only to move the cursor past them; their values are dropped.
  if ((flags & 1) != 0) ReadVariableText(&object, cursor);
  if ((flags & 2) != 0) ReadVariableText(&object, cursor);
  // From 2004 the top byte of the word decides and the index read first is unused: 0xC2 takes RGB
  // from the low 24 bits, 0xC3 an index, and any unlisted top byte gives by-layer.
  switch (word >> 24) {
    case 0xC1: return clByBlock;
    case 0xC2: return DwgRGBToColor(word & 0xFFFFFF);
    case 0xC3: return IntToColor(static_cast<int>(word & 0xFFFFFF));
    default: return clByLayer;
  }
}

TColor ReadRGBColor(TdwgBitCursor& cursor) {
  ReadBitShort(cursor);
  const std::uint32_t word = static_cast<std::uint32_t>(ReadBitLong(cursor));
  ReadRawChar(cursor);
  return DwgRGBToColor(word & 0xFFFFFF);
}

void ReadTableEntryHeader(TdwgObject& object, TdwgBitCursor& cursor, int& flags, std::string& name) {
  if (object.Version < acR2000) ReadRawLong(cursor);
  ReadBitLong(cursor);  // reactor count
  if (object.Version >= acR2004) ReadBit(cursor);
  name = ReadVariableText(&object, cursor);
  if (object.Version >= acR2007) {
    flags = ReadBitShort(cursor);
    return;
  }
  // The referenced bit becomes flag 64 and the dependent bit flag 16, so both set gives 80.
  const int referenced = ReadBit(cursor) << 6;
  ReadBitShort(cursor);  // xref index + 1
  const int dependent = ReadBit(cursor) << 4;
  flags = referenced | dependent;
}

std::uint64_t Read2007StrDataLength(const TdwgBitCursor& image, std::uint64_t start, std::uint64_t data_bits,
                                    std::uint64_t& string_start) {
  // The size is compared with the room left after `start` rather than by adding the two, so a huge
  // data_bits cannot wrap past the check.
  if (data_bits == 0 || start > image.EndBit() || data_bits > image.EndBit() - start) {
    throw EdwgError(kDwgHeaderCorrupted);
  }
  // The last bit of the data says whether strings exist; 0 means none, with a size of 0 and
  // string_start at that flag bit.
  const std::uint64_t flag_pos = start + data_bits - 1;
  TdwgBitCursor at = image.At(flag_pos);
  if (ReadBit(at) == 0) {
    string_start = flag_pos;
    return 0;
  }
  std::uint64_t pos = flag_pos;
  // Each 16-bit size field must fit inside the data before the flag, so the subtractions below
  // cannot go under `start`.
  if (pos - start < 16) throw EdwgError(kDwgHeaderCorrupted);
  pos -= 16;
  at.SetPosition(pos);
  std::uint64_t size = static_cast<std::uint16_t>(ReadRawShort(at));
  if ((size & 0x8000) != 0) {
    if (pos - start < 16) throw EdwgError(kDwgHeaderCorrupted);
    pos -= 16;
    at.SetPosition(pos);
    const std::uint64_t high = static_cast<std::uint16_t>(ReadRawShort(at));
    // With the high bit set, the low 15 bits are joined by a second short as bits 15 and up:
    // 0x8004 followed by 1 gives 0x8004 bits.
    size = (size & 0x7FFF) | high << 15;
  }
  // The string data lies inside the object's data, before the size fields.
  if (size > pos - start) throw EdwgError(kDwgHeaderCorrupted);
  string_start = pos - size;
  return size;
}

void Init2007ObjectData(std::uint64_t start, TdwgBitCursor& main, bool read_size, std::uint64_t data_bits,
                        TdwgBitCursor& str, TdwgBitCursor& hnd) {
  // Reading the RL moves `main` past it, and the size it gives is limited to 32 bits.
  if (read_size) data_bits = static_cast<std::uint32_t>(ReadRawLong(main));
  std::uint64_t string_start = 0;
  // Only string_start is used here; the call throws on a bad range before either cursor is set.
  Read2007StrDataLength(main, start, data_bits, string_start);
  // The handle stream starts right after the object's data.
  hnd = main.At(start + data_bits);
  str = main.At(string_start);
}

void Init2010ObjectData(const TdwgBitCursor& start, std::uint64_t data_bits, TdwgBitCursor& str,
                        TdwgBitCursor& hnd) {
  std::uint64_t string_start = 0;
  // The data starts at the position of `start`, and that cursor itself is not moved.
  Read2007StrDataLength(start, start.Position(), data_bits, string_start);
  hnd = start.At(start.Position() + data_bits);
  str = start.At(string_start);
}

}  // namespace quorvi
