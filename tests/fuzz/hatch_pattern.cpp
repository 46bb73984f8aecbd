// Hatch boundaries and pattern lines come from drawings: any outline and any pattern definitions
// (zero, tiny, huge or non-finite spacings and dashes) make their segments in bounded time and
// memory, as point pairs.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "cad/model/hatches.h"

using namespace quorvi;

namespace {

struct Reader {
  const std::uint8_t* data;
  std::size_t size;
  std::size_t pos = 0;

  std::uint8_t Byte() { return pos < size ? data[pos++] : 0; }
  double Number() {
    // Mostly small values; now and then raw bits (NaN, infinities, huge and tiny values).
    const std::uint8_t kind = Byte();
    if (kind % 8 != 0) return (static_cast<int>(Byte()) - 128) / static_cast<double>(1 + kind % 16);
    double d = 0.0;
    std::uint8_t raw[sizeof d] = {};
    for (std::uint8_t& b : raw) b = Byte();
    std::memcpy(&d, raw, sizeof d);
    return d;
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Reader in{data, size};
  TsgCADHatch hatch;
  const int paths = 1 + in.Byte() % 3;
  for (int p = 0; p < paths; ++p) {
    Tsg2DBoundaryList* path = hatch.AddBoundaryList(in.Byte());
    const int edges = in.Byte() % 12;
    TF2DPoint last{in.Number(), in.Number()};
    for (int e = 0; e < edges; ++e) {
      auto line = std::make_unique<Tsg2DLine>();
      line->SetStartPoint(last);
      last = TF2DPoint{in.Number(), in.Number()};
      line->SetEndPoint(last);
      TsgCADCurvePolygon::AddEdge(path, std::move(line));
    }
  }
  const int lines = in.Byte() % 4;
  for (int l = 0; l < lines; ++l) {
    TsgHatchPatternLine def;
    def.Angle = in.Number();
    def.BasePoint = TFPoint{in.Number(), in.Number(), 0.0};
    def.Offset = TFPoint{in.Number(), in.Number(), 0.0};
    const int dashes = in.Byte() % 6;
    for (int d = 0; d < dashes; ++d) def.Dashes.push_back(in.Number());
    def.DashCount = dashes;
    def.HasDashes = dashes > 0 ? 1 : 0;
    hatch.AddPatternLine(def);
  }
  hatch.SetPatternScale(std::fabs(in.Number()));
  hatch.SetPatternAngle(in.Number());
  hatch.Loaded(nullptr);
  const TFPointList& s = hatch.Segments();
  if (s.size() % 2 != 0 || s.size() > kHatchPointsPerLoad) std::abort();
  return 0;
}
