// The DWG readers of texts, geometry, polylines, blocks and inserts over random object data: the
// first byte chooses the version, the second the type code, the rest is the object's data. Every
// read either fills the model object or raises EdwgError.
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
  static const TdwgKindTable table = [] {
    TdwgKindTable t;
    RegisterDwgTextReaders(t);
    RegisterDwgGeometryReaders(t);
    RegisterDwgPolylineReaders(t);
    RegisterDwgBlockReaders(t);
    return t;
  }();
  const TsgDWGVersion version = kVersions[data[0] % 6];
  const TdwgKind* kind = table.Find(data[1] % (kDwgLastKindCode + 1));
  if (kind == nullptr || kind->Reader == nullptr) return 0;
  std::unique_ptr<TdwgObject> reader = kind->Reader(version);
  std::unique_ptr<TsgDXFEntity> model(kind->Model());
  reader->Entity = model.get();
  TdwgBitCursor cursor(data + 2, size - 2);
  // From 2007 on texts and handles come from streams of their own: here the same data.
  reader->StrCursor = cursor;
  reader->HndCursor = cursor;
  try {
    if (auto* entity = dynamic_cast<TdwgEntity*>(reader.get())) {
      entity->ReadExtendedData(cursor, 0, cursor.EndBit());
    }
    reader->ReadData(cursor);
  } catch (const EdwgError&) {
  }
  return 0;
}
