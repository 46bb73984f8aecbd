// The DWG bit stream over random bytes: the first bytes choose the version and a script of reads,
// the rest is the data. Every read either succeeds inside the buffer or raises EdwgError.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "cad/formats/dwg/bit_cursor.h"
#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_object.h"

using namespace quorvi;

// Each script byte picks one of 30 reads by op % 30. For case 19 it also sets the byte count as op
// % 17, at most 16, which fits the buffer. For case 23 it ends the text op & 7 bits before the
// stream's end.
static void Step(std::uint8_t op, TdwgObject& object, TdwgBitCursor& c) {
  int code = 0;
  int flags = 0;
  std::string name;
  std::uint8_t buffer[16];
  switch (op % 30) {
    case 0: ReadBit(c); break;
    case 1: ReadBitPair(c); break;
    case 2: ReadThreeBits(c); break;
    case 3: ReadRawChar(c); break;
    case 4: ReadRawShort(c); break;
    case 5: ReadRawLong(c); break;
    case 6: ReadRawDouble(c); break;
    case 7: ReadBitShort(c); break;
    case 8: ReadBitLong(c); break;
    case 9: ReadBitLongLong(c); break;
    case 10: ReadBitDouble(c); break;
    case 11: ReadDefaultDouble(c, 1.0); break;
    case 12: ReadBitThickness(object.Version, c); break;
    case 13: ReadBitExtrusion(object.Version, c); break;
    case 14: Read3RawDouble(c); break;
    case 15: Read3BitDouble(c); break;
    case 16: ReadBigEndianInt64(c); break;
    case 17: ReadObjectType(c); break;
    case 18: ReadBitModularUnsigned(c); break;
    case 19: ReadBitBytes(c, buffer, op % 17); break;
    case 20: ReadVariableText(&object, c); break;
    case 21: ReadEscapedText(&object, c); break;
    case 22: ReadUnicodeText(c); break;
    case 23: ReadBoundedUnicodeText(c, c.EndBit() - (op & 7)); break;
    case 24: ReadHandle(c, code, &object, object.Handle); break;
    case 25: ReadColor(object, c); break;
    case 26: ReadRGBColor(c); break;
    case 27: ReadTableEntryHeader(object, c, flags, name); break;
    case 28:
      object.OwnedCount = ReadBitLong(c);
      ReadOwnedHandles(c, object);
      break;
    default: object.SkipHandles(c, ReadBitShort(c)); break;
  }
  // Whatever the read did, the line weight table must give -1, -2, -3 or a width from 0 to 2.11 mm
  // for this byte; anything else aborts so the fuzzer reports it.
  const double weight = DwgLineWeightIndexToMM(op);
  if (!(weight == -1.0 || weight == -2.0 || weight == -3.0 || (weight >= 0.0 && weight <= 2.11))) std::abort();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One version byte, then a seven-byte script (data[1] to data[7]) whose first three bytes also
  // set the handle, start bit and stream end, then a body of at least four bytes.
  if (size < 12) return 0;
  const TsgDWGVersion version = static_cast<TsgDWGVersion>(acR13 + data[0] % 6);
  const std::uint8_t* script = data + 1;
  const std::size_t script_size = 7;
  const std::uint8_t* body = data + 8;
  const std::size_t body_size = size - 8;

  TdwgObject object(version);
  object.Handle = data[1];
  TdwgBitCursor cursor(body, body_size, data[2] % 8);
  try {
    if (version >= acR2007) {
      // The object's streams found from the end of its data, as the object reader sets them up.
      const std::uint64_t bits = body_size * 8 - (data[3] % 64);
      Init2007ObjectData(0, cursor, false, bits, object.StrCursor, object.HndCursor);
      // The string stream must start no later than that end, and the handle stream exactly at it.
      if (object.StrCursor.Position() > bits || object.HndCursor.Position() != bits) std::abort();
    }
  } catch (const EdwgError&) {
    // When the setup raises, both streams fall back to the whole body, so the text and handle
    // reads below still get cursors over the data.
    object.StrCursor = TdwgBitCursor(body, body_size);
    object.HndCursor = TdwgBitCursor(body, body_size);
  }
  // Eight passes over the script give 56 reads, each starting where the previous one left off.
  for (int round = 0; round < 8; ++round) {
    for (std::size_t i = 0; i < script_size; ++i) {
      const std::uint64_t before = cursor.Position();
      try {
        Step(script[i], object, cursor);
      } catch (const EdwgError&) {
        // A failed read resumes one bit past where it began, capped at the end, so the next read
        // starts somewhere new.
        cursor.SetPosition(before < cursor.EndBit() ? before + 1 : cursor.EndBit());
      }
      // One bit past the end is tolerated; any further means a read ran beyond the buffer.
      if (cursor.Position() > cursor.EndBit() + 1) std::abort();
    }
  }
  // The byte-aligned numbers over the same bytes.
  for (const std::uint8_t* p = body; p < body + body_size;) {
    // Each start byte is decoded three ways, each from p again; only the last decode's end is
    // checked: it must advance and stay inside the body.
    try {
      const std::uint8_t* q = p;
      ReadModularChar(q, body + body_size);
      q = p;
      ReadModularShort(q, body + body_size);
      q = p;
      ReadUnsignedVarInt(q, body + body_size);
      if (q <= p || q > body + body_size) std::abort();
    } catch (const EdwgError&) {
    }
    ++p;
  }
  return 0;
}
