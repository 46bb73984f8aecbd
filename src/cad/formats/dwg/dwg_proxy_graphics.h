// Proxy graphics: the drawing commands that an object of an unknown class carries so that other
// programs can show it. They are decoded into ordinary model entities (lines, polylines, polygons,
// texts) that become the children of the TsgDXFProxy, each with the attributes (layer, line type,
// colour, ...) that were current when it was drawn. The attributes are resolved against the
// drawing's layers and line types only after every object has been read.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cad/formats/dwg/bit_cursor.h"
#include "cad/geom/point.h"
#include "cad/model/converter.h"
#include "cad/model/proxy.h"

namespace quorvi {

// The attributes in force when one child was drawn. Indexes count the drawing's layers and line
// types in handle order (see LoadProxySubEntities); -1 is unset.
struct TdwgProxyAttributes {
  std::int32_t Layer = -1;
  std::int32_t LineType = -1;
  std::int32_t Color = -1;
  std::int32_t LineWeight = 0;
  std::int32_t Marker = 0;
  double LineTypeScale = 0.0;
  std::int32_t PlotStyle[2] = {0, 0};
};

// The 36-byte record of one child as the proxy keeps it (TsgDXFProxy::Records, one per child in
// the order of the children), and back; a record of another size reads as an unset one.
std::string PackProxyAttributes(const TdwgProxyAttributes& attributes);
TdwgProxyAttributes UnpackProxyAttributes(const std::string& record);

// Decodes the graphics at the cursor (they end at `end`, a bit position) into children of the
// proxy, appending one attribute record per child to the proxy's records. Unknown commands are
// passed over by their size; malformed or truncated graphics end the decoding and keep the
// children made so far. Raises nothing. The cursor is left where the decoding stopped. 8-bit
// texts are in the drawing's `codepage` (0: kept as they are).
void ReadProxyData(TsgDXFProxy& proxy, TdwgBitCursor& cursor, std::uint64_t end, int codepage = 0);

// Resolves each child's layer, line type and colour from its record, announces the children and
// then the proxies.
void LoadProxySubEntities(TsgDXFConverter& converter, const std::vector<TsgDXFProxy*>& proxies);

// The direction of (dx, dy) from the X axis in degrees, in [0, 360); the zero vector gives 270.
double ProxyDirectionAngle(double dx, double dy);

// A 16-bit text as the model keeps it: printable ASCII as is, other characters as their CP949
// bytes, and the control characters and those CP949 lacks as "\U+XXXX".
std::string ProxyWideText(const std::u16string& text);

}  // namespace quorvi
