// The DWG readers of dimensions, leaders, hatches, images, wipeouts, OLE frames, solids,
// multilines, tables and proxies over random object data, and the proxy graphics decoder: the
// first byte chooses the version, the second the type code (255: the graphics decoder), the rest
// is the data. Every read either fills the model object or raises EdwgError.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "cad/formats/dwg/bit_cursor.h"
#include "cad/formats/dwg/dwg_entity.h"
#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_kinds.h"
#include "cad/formats/dwg/dwg_proxy_graphics.h"
#include "cad/model/proxy.h"

using namespace quorvi;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  static const TsgDWGVersion kVersions[] = {acR13, acR14, acR2000, acR2004, acR2007, acR2010};
  static const TdwgKindTable table = [] {
    TdwgKindTable t;
    RegisterDwgDimensionReaders(t);
    RegisterDwgHatchReaders(t);
    RegisterDwgSpecialReaders(t);
    return t;
  }();
  const TsgDWGVersion version = kVersions[data[0] % 6];
  TdwgBitCursor cursor(data + 2, size - 2);
  if (data[1] == 255) {
    TsgDXFProxy proxy;
    ReadProxyData(proxy, cursor, cursor.EndBit());
    return 0;
  }
  const TdwgKind* kind = table.Find(data[1] % (kDwgLastKindCode + 1));
  if (kind == nullptr || kind->Reader == nullptr) return 0;
  std::unique_ptr<TdwgObject> reader = kind->Reader(version);
  // The hatch reader may replace its model object: whatever it holds at the end is freed.
  reader->Entity = kind->Model();
  reader->StrCursor = cursor;
  reader->HndCursor = cursor;
  reader->SetObjectBeginning(0);
  reader->SetBitSize(data[0] * 37u);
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
