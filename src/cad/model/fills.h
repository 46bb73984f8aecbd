// The styled fill: a curve polygon painted by a fill style, which can render a pattern style
// into a tiled bitmap of the filled area.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cad/geom/colors.h"
#include "cad/geom/matrix.h"
#include "cad/geom/picture.h"
#include "cad/model/fill_styles.h"
#include "cad/model/polygons.h"

namespace quorvi {

// A bitmap of a fill with its transparency: pixels of the transparent colour are not drawn.
struct TsgFillBitmap {
  TsgBitmap Image;
  bool Transparent = false;
  TColor TransparentColor = 0xFFFFFF;
};

// Draws the entities of a pattern into a tile. The view layer supplies the painter that renders
// entities; the model itself has none.
class TsgPatternPainter {
 public:
  virtual ~TsgPatternPainter() = default;
  // Draws `entities` stretched so that `box` (drawing units) covers the whole tile. Pixels that
  // nothing is drawn on keep their colour (the background). The entities stay their owner's.
  virtual void Paint(const std::vector<TsgDXFEntity*>& entities, const TFRect& box, TsgBitmap& tile) = 0;
};

// The painter used when a call names none (none at start: tiles then stay background).
void SetDefaultPatternPainter(TsgPatternPainter* painter);
TsgPatternPainter* GetDefaultPatternPainter();

class TsgCADFill : public TsgCADCurvePolygon {
  SG_CLASS(TsgCADFill, TsgCADCurvePolygon)
 public:
  // Largest side of a fill bitmap or tile in pixels (a larger one is not made).
  static constexpr std::int32_t kMaxBitmapSide = 4095;
  // Largest side of a pattern tile asked for directly.
  static constexpr std::int32_t kMaxPatternSide = 4096;

  TsgCADFill() = default;
  ~TsgCADFill() override;

  // The gradient kind becomes "unknown" with a style and none without, then the polygon is
  // announced.
  void Loaded(TsgDXFConverter* converter) override;
  // The curve-polygon copy; from another fill its style (as SetStyleFill takes it). The own
  // bitmap is released.
  void AssignEntity(TsgDXFEntity* source) override;

  TsgCADStyleFill* GetStyleFill() const { return style_; }
  // A local style is copied and owned; any other is kept as a reference.
  void SetStyleFill(TsgCADStyleFill* style);

  // White.
  static TColor GetBackground() { return 0xFFFFFF; }
  static void SetBackgroundColor(TsgFillBitmap& bitmap);
  static void SetTransparentColor(TsgFillBitmap& bitmap);

  // A 24-bit tile of the given size, background-filled, with the pattern's entities drawn
  // stretched over it by `painter` (the default painter when none is given).
  TsgFillBitmap GetBush(std::int32_t width, std::int32_t height, TsgPatternPainter* painter = nullptr);
  // GetBush with each side limited to kMaxPatternSide, made transparent.
  TsgFillBitmap CreateBMPPattern(std::int32_t width, std::int32_t height, TsgPatternPainter* painter = nullptr);
  // Tiles the pattern over the fill's area mapped by `matrix` (drawing → pixels). True when a
  // bitmap is ready; false, with no bitmap held, for an area or a tile beyond kMaxBitmapSide
  // pixels, a tile without size, or a fill without a pattern style.
  bool CreateBMPFill(const TFMatrix& matrix, TsgPatternPainter* painter = nullptr);
  const TsgFillBitmap* GetBitmap() const { return bitmap_.get(); }
  // Where the bitmap's top-left pixel lies in the pixel space of the last CreateBMPFill.
  std::int32_t GetBitmapLeft() const { return bitmapLeft_; }
  std::int32_t GetBitmapTop() const { return bitmapTop_; }

 private:
  TsgCADStylePattern* PatternStyle() const;

  TsgCADStyleFill* style_ = nullptr;              // the owned local style, or a reference
  std::unique_ptr<TsgCADStyleFill> ownedStyle_;  // set while style_ is local
  std::unique_ptr<TsgFillBitmap> bitmap_;
  std::int32_t bitmapLeft_ = 0;
  std::int32_t bitmapTop_ = 0;
};

}  // namespace quorvi
