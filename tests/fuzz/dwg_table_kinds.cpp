// The DWG readers of layers, line types, text styles, dimension styles, VPORTs, multiline styles,
// the line-type list, layouts, viewports, sort tables, image definitions and the wipeout setting
// over random object data: the first byte chooses the version, the second the kind, the rest is
// the data (read as main, string and handle stream at once). Every read either fills the model
// object or raises EdwgError.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "cad/formats/dwg/bit_cursor.h"
#include "cad/formats/dwg/dwg_entity.h"
#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_kinds.h"

using namespace quorvi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static const TsgDWGVersion kVersions[] = {acR13, acR14, acR2000, acR2004, acR2007, acR2010};
  static const int kCodes[] = {34, 51, 53, 55, 56, 57, 58, 65, 69, 73, 82, 86};
  static const TdwgKindTable table = [] {
    TdwgKindTable t;
    RegisterDwgTableReaders(t);
    RegisterDwgLayoutReaders(t);
    return t;
  }();
  const TsgDWGVersion version = kVersions[data[0] % 6];
  const TdwgKind* kind = table.Find(kCodes[data[1] % 12]);
  if (kind == nullptr || kind->Reader == nullptr) return 0;
  TdwgBitCursor cursor(data + 2, size - 2);
  std::unique_ptr<TdwgObject> reader = kind->Reader(version);
  reader->Entity = kind->Model();
  reader->StrCursor = cursor;
  reader->HndCursor = cursor;
  // Half the inputs bound the object's handles by an end inside the data.
  if ((data[0] & 0x80) != 0) reader->DataEnd = cursor.EndBit() / 2;
  try {
    if (auto* entity = dynamic_cast<TdwgEntity*>(reader.get())) {
      entity->ReadExtendedData(cursor, 0, cursor.EndBit());
    }
    reader->ReadData(cursor);
  } catch (const EdwgError&) {
  }
  delete reader->Entity;
  return 0;
}
