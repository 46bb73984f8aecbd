// Fill styles of filled areas: the common style (flags, transform, first point and four values),
// the gradient style with its colour stops and spread method, and the pattern style with the block
// of entities that makes one tile. A style may refer to another style of its kind, from which it
// takes what it does not define itself.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "cad/geom/matrix.h"
#include "cad/geom/point.h"
#include "cad/geom/rect.h"
#include "cad/model/class_tree.h"

namespace quorvi {

class TsgCADStyleFill {
 public:
  static constexpr std::uint8_t kLocal = 0x01;         // owned by the fill that uses it
  static constexpr std::uint8_t kUnits = 0x02;         // values are percentages of the filled box
  static constexpr std::uint8_t kLinear = 0x04;        // gradient styles
  static constexpr std::uint8_t kSpreadMask = 0x18;    // gradient styles: spread method
  static constexpr std::uint8_t kContentUnits = 0x20;  // pattern styles

  TsgCADStyleFill() = default;
  virtual ~TsgCADStyleFill() = default;
  TsgCADStyleFill(const TsgCADStyleFill&) = delete;
  TsgCADStyleFill& operator=(const TsgCADStyleFill&) = delete;

  // A new style of exactly this style's class, with its defaults.
  virtual std::unique_ptr<TsgCADStyleFill> NewInstance() const;
  // Flags, reference, transform and V0..V4.
  virtual void Assign(const TsgCADStyleFill* source);
  // The style that supplies what this one does not define (not owned).
  virtual void SetRef(TsgCADStyleFill* style) { ref_ = style; }
  virtual void CheckParams() {}

  TsgCADStyleFill* GetRef() const { return ref_; }
  std::uint8_t GetFlags() const { return flags_; }
  void SetFlags(std::uint8_t value) { flags_ = value; }
  bool GetLocal() const { return (flags_ & kLocal) != 0; }
  void SetLocal(bool value) { SetBit(kLocal, value); }
  bool GetUnits() const { return (flags_ & kUnits) != 0; }
  void SetUnits(bool value) { SetBit(kUnits, value); }
  // (V0, V1, 0); setting takes X and Y.
  TFPoint GetPoint1() const { return TFPoint{v_[0], v_[1], 0.0}; }
  void SetPoint1(const TFPoint& p);
  double GetV0() const { return v_[0]; }
  double GetV1() const { return v_[1]; }
  double GetV2() const { return v_[2]; }
  double GetV3() const { return v_[3]; }
  double GetV4() const { return v_[4]; }
  void SetV0(double value) { v_[0] = value; }
  void SetV1(double value) { v_[1] = value; }
  void SetV2(double value) { v_[2] = value; }
  void SetV3(double value) { v_[3] = value; }
  void SetV4(double value) { v_[4] = value; }
  // The transform, or the identity when none is held.
  TFMatrix GetTransform() const { return transform_ ? *transform_ : cnstIdentityMat; }
  // The identity releases the held transform; any other matrix is copied.
  void SetTransform(const TFMatrix& m);
  bool HasMatrix() const { return transform_ != nullptr; }

 protected:
  void SetBit(std::uint8_t bit, bool value);

  std::uint8_t flags_ = 0;
  TsgCADStyleFill* ref_ = nullptr;  // not owned
  std::unique_ptr<TFMatrix> transform_;
  double v_[5] = {0.0, 0.0, 0.0, 0.0, 0.0};
};

// ---------------------------------------------------------------------------------------------

// Spread methods of a gradient: what lies beyond its ends.
enum TsgStyleGradSpreadMethod : std::uint8_t { gsmPad = 0, gsmReflect = 1, gsmRepeat = 2 };

// One colour stop: the colour and its position.
struct TsgGradientStop {
  std::uint32_t Color = 0;
  float Position = 0.0f;
};
using TsgGradientStops = std::vector<TsgGradientStop>;

class TsgCADStyleGradient : public TsgCADStyleFill {
 public:
  std::unique_ptr<TsgCADStyleFill> NewInstance() const override;
  // The fill-style data and a copy of a gradient source's stops.
  void Assign(const TsgCADStyleFill* source) override;
  // Only a gradient style is taken; anything else clears the reference.
  void SetRef(TsgCADStyleFill* style) override;
  // Sorts the own stops by position and brings them to percentages 0..100 with stops at both
  // ends (at least two stops needed).
  void CheckParams() override;

  bool GetLinear() const { return (flags_ & kLinear) != 0; }
  void SetLinear(bool value) { SetBit(kLinear, value); }
  // (V2, V3, 0); setting takes X and Y.
  TFPoint GetPoint2() const { return TFPoint{v_[2], v_[3], 0.0}; }
  void SetPoint2(const TFPoint& p);
  TsgStyleGradSpreadMethod GetSpreadMethod() const;
  void SetSpreadMethod(TsgStyleGradSpreadMethod kind);

  // The own stops, else those of the nearest gradient style along the references; none when no
  // style there has any.
  const TsgGradientStops* GetStopList() const;
  int GetStopsCount() const;
  bool HasStops() const { return GetStopsCount() >= 1; }
  void AddStops(std::uint32_t color, float position);
  const TsgGradientStops* OwnStops() const { return stops_.get(); }
  // One entry per stop: positions (× 0.01) in stop order; colours in stop order for a linear
  // style, else in reverse order.
  void GetPositionColors(std::vector<double>& positions, std::vector<std::uint32_t>& colors) const;

 private:
  std::unique_ptr<TsgGradientStops> stops_;  // none until the first stop
};

// ---------------------------------------------------------------------------------------------

// A view box of a pattern: the leading kind byte is kept but not used.
struct TsgViewBox {
  std::uint8_t Kind = 0;
  double X = 0.0;
  double Y = 0.0;
  double Width = 0.0;
  double Height = 0.0;
};

class TsgCADStylePattern : public TsgCADStyleFill {
 public:
  // Makes the container block "*SP" followed by a hexadecimal number of its own.
  TsgCADStylePattern();
  ~TsgCADStylePattern() override;

  std::unique_ptr<TsgCADStyleFill> NewInstance() const override;
  // The fill-style data; from a pattern style also a copy of each entity of its container.
  void Assign(const TsgCADStyleFill* source) override;
  // Only a pattern style is taken; anything else clears the reference.
  void SetRef(TsgCADStyleFill* style) override;

  bool GetContentUnits() const { return (flags_ & kContentUnits) != 0; }
  void SetContentUnits(bool value) { SetBit(kContentUnits, value); }
  // The tile size (V2, V3, 0); setting takes X and Y.
  TFPoint GetSize() const { return TFPoint{v_[2], v_[3], 0.0}; }
  void SetSize(const TFPoint& p);

  // The block that holds the pattern's entities (owned).
  TsgDXFBlock* GetContainer() const { return container_; }
  // The container when it holds entities, else the first such container along the references
  // (pattern styles only); none when there is none.
  TsgDXFBlock* GetContainerByHatch() const;
  // The box of the container's entities.
  TFRect GetContainerSize() const;
  // The view box as (X, Y + height)–(X + width, Y) when one is held, else the container's box.
  TFRect GetContainerBox() const;
  // The held view box, or an all-zero one.
  TsgViewBox GetViewBox() const { return viewBox_ ? *viewBox_ : TsgViewBox{}; }
  // A box with positive width and height is kept; any other releases the held one.
  void SetViewBox(const TsgViewBox& box);
  bool HasViewBox() const { return viewBox_ != nullptr; }

 private:
  TsgDXFBlock* container_ = nullptr;  // owned
  std::unique_ptr<TsgViewBox> viewBox_;
};

}  // namespace quorvi
