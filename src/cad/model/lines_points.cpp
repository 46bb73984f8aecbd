/*
 * Pen lines keep a point, a thickness and an optional extrusion (none meaning the default), and
 * turn their points into world coordinates once in Loaded; the inWorld_ flag records that, and
 * each point setter clears it. Lines build a display list of the line pattern between their two
 * points, solids add two more points and convert all four themselves, and points build a figure of
 * line groups from the converter's point display mode. Vertices carry polyline data with an
 * optional face index array, and sort tables register themselves with the converter when loaded.
 */
#include "cad/model/lines_points.h"

#include <cmath>
#include <numbers>

#include "cad/geom/lines.h"
#include "cad/geom/matrix.h"
#include "cad/model/converter.h"
#include "cad/model/geometry_functions.h"
#include "cad/model/inserts.h"
#include "cad/model/text_conversions.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgDXFPenLine);
SG_REGISTER_CLASS(TsgDXFLine);
SG_REGISTER_CLASS(TsgDXFSolid);
SG_REGISTER_CLASS(TsgDXFTrace);
SG_REGISTER_CLASS(TsgDXF3dFace);
SG_REGISTER_CLASS(TsgDXFCustomVertex);
SG_REGISTER_CLASS(TsgDXFPoint);
SG_REGISTER_CLASS(TsgDXFVertex);
SG_REGISTER_CLASS(TsgDXFSeqend);
SG_REGISTER_CLASS(TsgDXFSortEntsTable);

namespace {

// Widens a box by a point on its Z axis raised by `dz`.
void ExpandRaised(TFRect& box, const TFPoint& p, double dz) { ExpandFRect(box, {p.X, p.Y, p.Z + dz}); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// TsgDXFPenLine

TFRect TsgDXFPenLine::GetBox() { return {point_, point_}; }

TFPoint TsgDXFPenLine::GetExtrusion() { return extrusion_ ? *extrusion_ : cnstExtrusion; }

void TsgDXFPenLine::SetExtrusion(const TFPoint& value) {
  // Storing the default drops the vector, so ToWorld returns points unchanged and GetExtrusion
  // reports cnstExtrusion.
  if (IsEqualFPoints(value, cnstExtrusion, fPointEquality)) {
    extrusion_.reset();
  } else if (extrusion_) {
    *extrusion_ = value;
  } else {
    extrusion_ = std::make_unique<TFPoint>(value);
  }
  inWorld_ = false;
}

void TsgDXFPenLine::SetLWeight(std::int32_t hundredthsOfMm) {
  // Only a weight still at ByLayer is set, so the first call wins: 35 becomes 0.35 and later calls
  // are ignored.
  if (lineWeight_ == fLineWeightByLayer) lineWeight_ = hundredthsOfMm / 100.0;
}

TsgLines* TsgDXFPenLine::GetLines() {
  TsgLines* lines = nullptr;
  // The pattern comes from the line type, else the layer, else the solid pattern, so the result is
  // never null.
  if (lineType_ != nullptr) lines = lineType_->GetLines();
  if (lines == nullptr && layer_ != nullptr) lines = layer_->GetLines();
  return lines != nullptr ? lines : sgSolidLines();
}

void TsgDXFPenLine::AssignEntity(TsgDXFEntity* source) {
  TsgDXFPenEntity::AssignEntity(source);
  auto* src = As<TsgDXFPenLine>(source);
  if (src == nullptr) return;
  layer_ = src->GetLayer();
  lineType_ = src->GetLineType();
  lineWeight_ = src->lineWeight_;
  point_ = src->point_;
  zThick_ = src->zThick_;
  if (src->extrusion_) {
    if (extrusion_)
      *extrusion_ = *src->extrusion_;
    else
      extrusion_ = std::make_unique<TFPoint>(*src->extrusion_);
  } else {
    extrusion_.reset();
  }
  inWorld_ = src->inWorld_;
}

TFPoint TsgDXFPenLine::ToWorld(const TFPoint& p) const { return extrusion_ ? DoExtrusion(p, *extrusion_) : p; }

void TsgDXFPenLine::Loaded(TsgDXFConverter* converter) {
  TsgDXFPenEntity::Loaded(converter);
  // inWorld_ keeps a second Loaded from converting points that are already in world coordinates.
  if (extrusion_ && !inWorld_) {
    point_ = ToWorld(point_);
    inWorld_ = true;
  }
}

void TsgDXFPenLine::SetPoint(const TFPoint& p) {
  point_ = p;
  inWorld_ = false;
}

void TsgDXFPenLine::SetZThick(double value) { zThick_ = ConvertDoubleToSingle(value); }

// ---------------------------------------------------------------------------------------------
// TsgDXFLine

TFRect TsgDXFLine::GetBox() {
  TFRect box = TsgDXFPenLine::GetBox();
  ExpandFRect(box, point1_);
  if (zThick_ != 0.0f) {
    // Thickness raises both ends along Z only, whatever the extrusion.
    ExpandRaised(box, point_, zThick_);
    ExpandRaised(box, point1_, zThick_);
  }
  return box;
}

void TsgDXFLine::SetPoint1(const TFPoint& p) {
  point1_ = p;
  inWorld_ = false;
}

double TsgDXFLine::GetLength() const { return DistanceFPoint(point_, point1_); }

void TsgDXFLine::BuildDisplayList(TsgDXFConverter* converter) { BuildDisplayList(converter, point_, point1_); }

void TsgDXFLine::BuildDisplayList(TsgDXFConverter* converter, const TFPoint& from, const TFPoint& to) {
  TsgLines* pattern = GetLines();
  const double saved = pattern->GetScale();
  const double global = converter != nullptr ? converter->GetLScale() : 1.0;
  // For example a global scale of 2, a pattern scale of 0.5 and an entity scale of 3 give 3.
  pattern->SetScale(global * saved * GetLineTypeScale());
  // The pattern may be shared with other entities: its scale goes back whatever happens.
  struct Restore {
    TsgLines* p;
    double s;
    ~Restore() { p->SetScale(s); }
  } restore{pattern, saved};
  displayList_.clear();
  if (pattern->IsSolid()) {
    displayList_.push_back(from);
    displayList_.push_back(to);
  } else {
    // A dashed pattern writes its segments into the display list.
    pattern->Line(from, to, displayList_);
  }
}

void TsgDXFLine::Loaded(TsgDXFConverter* converter) {
  // Line points are world coordinates: the pen line's conversion does not apply.
  ChangeHandle(converter);
  if (layer_ == nullptr && converter != nullptr) layer_ = converter->LayerByName("0");
  BuildDisplayList(converter);
}

void TsgDXFLine::AssignEntity(TsgDXFEntity* source) {
  TsgDXFPenLine::AssignEntity(source);
  if (auto* src = As<TsgDXFLine>(source)) point1_ = src->point1_;
}

void TsgDXFLine::GetBoxPoints(const TsgPointProc& proc, bool allCorners) {
  if (!proc) return;
  // With thickness the base hands on the points of the raised box instead of the two end points.
  if (zThick_ != 0.0f) {
    TsgDXFPenLine::GetBoxPoints(proc, allCorners);
    return;
  }
  proc(point_);
  proc(point1_);
}

// ---------------------------------------------------------------------------------------------
// TsgDXFSolid

TFRect TsgDXFSolid::GetBox() {
  TFRect box = TsgDXFLine::GetBox();
  ExpandFRect(box, point2_);
  ExpandFRect(box, point3_);
  if (std::fabs(zThick_) > 0.0f) {
    ExpandRaised(box, point2_, zThick_);
    ExpandRaised(box, point3_, zThick_);
  }
  return box;
}

void TsgDXFSolid::SetPoint2(const TFPoint& p) {
  point2_ = p;
  inWorld_ = false;
}

void TsgDXFSolid::SetPoint3(const TFPoint& p) {
  point3_ = p;
  inWorld_ = false;
}

void TsgDXFSolid::Loaded(TsgDXFConverter* converter) {
  // All four points are converted before TsgDXFLine::Loaded, which converts none.
  if (extrusion_ && !inWorld_) {
    point_ = ToWorld(point_);
    point1_ = ToWorld(point1_);
    point2_ = ToWorld(point2_);
    point3_ = ToWorld(point3_);
    inWorld_ = true;
  }
  TsgDXFLine::Loaded(converter);
}

void TsgDXFSolid::AssignEntity(TsgDXFEntity* source) {
  TsgDXFLine::AssignEntity(source);
  if (auto* src = As<TsgDXFSolid>(source)) {
    point2_ = src->point2_;
    point3_ = src->point3_;
  }
}

void TsgDXFSolid::GetBoxPoints(const TsgPointProc& proc, bool allCorners) {
  if (!proc) return;
  TsgDXFLine::GetBoxPoints(proc, allCorners);
  proc(point2_);
  proc(point3_);
}

// ---------------------------------------------------------------------------------------------
// TsgDXFCustomVertex

TFRect TsgDXFCustomVertex::GetBox() {
  const TFPoint p = GetPoint();
  return {p, p};
}

void TsgDXFCustomVertex::AssignEntity(TsgDXFEntity* source) {
  TsgDXFObjectEntity::AssignEntity(source);
  if (auto* src = As<TsgDXFCustomVertex>(source)) point_ = src->GetPoint();
}

// ---------------------------------------------------------------------------------------------
// TsgDXFPoint

void TsgDXFPoint::SetPointThickness(double value) { thickness_ = ConvertDoubleToSingle(value); }

TFPoint TsgDXFPoint::ThicknessVector() const {
  const TFPoint v{0.0, 0.0, thickness_};
  // With the default extrusion the thickness runs straight up Z; otherwise it is turned by the
  // extrusion.
  return extrusion_ == cnstExtrusion ? v : DoExtrusion(v, extrusion_);
}

TFRect TsgDXFPoint::GetBox() {
  // Once a figure is built its corners give the box, not the point and thickness.
  if (figure_) return {figure_->Corner1, figure_->Corner2};
  TFRect box{point_, point_};
  ExpandRaised(box, point_, thickness_);
  return box;
}

void TsgDXFPoint::GetBoxPoints(const TsgPointProc& proc, bool /*allCorners*/) {
  if (!proc) return;
  if (figure_) {
    // A figure with nothing to draw (e.g. display mode 5) has the empty box: handing its corners
    // on would stretch a collected extent to ±1e20.
    if (IsBadRect({figure_->Corner1, figure_->Corner2})) return;
    proc(figure_->Corner1);
    proc(figure_->Corner2);
    return;
  }
  proc(point_);
  proc(AddFPoint(point_, ThicknessVector()));
}

void TsgDXFPoint::AssignEntity(TsgDXFEntity* source) {
  TsgDXFCustomVertex::AssignEntity(source);
  if (auto* src = As<TsgDXFPoint>(source)) {
    color_ = src->color_;
    extrusion_ = src->extrusion_;
    point_ = src->GetPoint();
    thickness_ = src->thickness_;
  }
  // The figure is dropped so the next Loaded builds it again from this point's data.
  figure_.reset();
}

void TsgDXFPoint::Loaded(TsgDXFConverter* converter) {
  TsgDXFCustomVertex::Loaded(converter);
  std::uint8_t mode = 0;
  double size = 0.0;
  int circleParts = 0;
  if (converter != nullptr) {
    mode = static_cast<std::uint8_t>(converter->GetPointDisplayMode() & 0xFF);
    size = converter->HeadVar().PointDisplaySize;
    circleParts = converter->GetNumberOfPartsInCircle();
  }
  // A zero, tiny or non-finite display size falls back to 1.0.
  if (!std::isfinite(size) || std::fabs(size) < 1e-6) size = 1.0;
  // Modes 0 and 1 keep no figure, so the point is drawn and boxed as a bare point.
  if (mode == 0 || mode == 1) {
    figure_.reset();
    return;
  }
  if (!figure_) figure_ = std::make_unique<TsgPointFigure>();
  figure_->Groups.clear();
  TFRect box = BadRect;
  const bool turned = !(extrusion_ == cnstExtrusion);
  const auto place = [&](double x, double y) {
    TFPoint p{x, y, 0.0};
    if (turned) p = DoExtrusion(p, extrusion_);
    p = AddFPoint(p, point_);
    ExpandFRect(box, p);
    return p;
  };
  auto& groups = figure_->Groups;
  // The low three bits choose the mark: 0 a dot, 2 a plus, 3 a cross, 4 a tick upward; other
  // values add nothing, and flags 32 and 64 add a circle and a square.
  switch (mode & 7) {
    case 0:
      groups.push_back({point_});
      ExpandFRect(box, point_);
      break;
    case 2:
      groups.push_back({place(0, size), place(0, -size)});
      groups.push_back({place(size, 0), place(-size, 0)});
      break;
    case 3: {
      // a is size times half of root two, so each diagonal arm is as long as size.
      const double a = size * 0.7071067811865476;
      groups.push_back({place(a, a), place(-a, -a)});
      groups.push_back({place(a, -a), place(-a, a)});
      break;
    }
    case 4:
      groups.push_back({point_});
      ExpandFRect(box, point_);
      groups.back().push_back(place(0, size / 2));
      break;
    default:
      break;
  }
  if (mode & 32) {
    // Without a count from the converter 47 segments are used; n + 1 points close the circle, as k
    // = n lands on the first point again.
    const int n = circleParts > 0 ? circleParts : 47;
    const double r = size / 2;
    std::vector<TFPoint> circle;
    circle.reserve(static_cast<std::size_t>(n) + 1);
    for (int k = 0; k <= n; ++k) {
      const double t = k * 2.0 * std::numbers::pi / n;
      circle.push_back(place(std::cos(t) * r, std::sin(t) * r));
    }
    groups.push_back(std::move(circle));
  }
  if (mode & 64) {
    const double h = size / 2;
    // A square with side size, closed by repeating its first corner.
    groups.push_back({place(-h, h), place(h, h), place(h, -h), place(-h, -h), place(-h, h)});
  }
  if (std::fabs(thickness_) > 1e-6) {
    const TFPoint up = ThicknessVector();
    // The count is taken first, so only groups that existed before are raised and the raised
    // copies are not raised again.
    const std::size_t count = groups.size();
    for (std::size_t g = 0; g < count; ++g) {
      std::vector<TFPoint> raised;
      raised.reserve(groups[g].size());
      for (const TFPoint& p : groups[g]) {
        raised.push_back(AddFPoint(p, up));
        ExpandFRect(box, raised.back());
      }
      groups.push_back(std::move(raised));
    }
  }
  // When no group was added the box is still BadRect, which GetBoxPoints then skips.
  figure_->Corner1 = box.TopLeft;
  figure_->Corner2 = box.BottomRight;
}

int TsgDXFPoint::Invoke(TsgDXFConverter* converter, const TsgInvokeProcs& procs) {
  TsgCADIterate* record = converter != nullptr ? converter->GetIterateRecord() : nullptr;
  TsgDXFEntity* insert = record != nullptr ? record->Insert : nullptr;
  if (insert != nullptr && insert->GetEntType() == ceDimension) {
    // Definition points inside a dimension's block are drawn bare.
    struct RestoreMode {
      TsgDXFConverter* c;
      std::int32_t mode;
      // The destructor puts the display mode back even if the call throws, but the figure dropped
      // by the Loaded below stays dropped until the next Loaded.
      ~RestoreMode() { c->SetPointDisplayMode(mode); }
    } restore{converter, converter->GetPointDisplayMode()};
    converter->SetPointDisplayMode(1);
    // Loading with mode 1 drops the figure, so the point is reported bare.
    Loaded(converter);
    return TsgDXFCustomVertex::Invoke(converter, procs);
  }
  return TsgDXFCustomVertex::Invoke(converter, procs);
}

// ---------------------------------------------------------------------------------------------
// TsgDXFVertex

void TsgDXFVertex::SetStartWidth(double value) { startWidth_ = ConvertDoubleToSingle(value); }
void TsgDXFVertex::SetEndWidth(double value) { endWidth_ = ConvertDoubleToSingle(value); }

void TsgDXFVertex::SetFaceIndex(int i, std::int32_t v) {
  // The face index array is made on first use with all four entries zero; i must be 0 to 3.
  if (!faces_) faces_ = std::make_unique<std::array<std::int32_t, 4>>(std::array<std::int32_t, 4>{});
  (*faces_)[static_cast<std::size_t>(i)] = v;
}

void TsgDXFVertex::AssignEntity(TsgDXFEntity* source) {
  TsgDXFEntity::AssignEntity(source);
  auto* src = As<TsgDXFVertex>(source);
  if (src == nullptr) return;
  point_ = src->point_;
  faces_.reset();
  // The face indices are copied into a new array, so each vertex owns its own.
  if (src->faces_) faces_ = std::make_unique<std::array<std::int32_t, 4>>(*src->faces_);
  bulge_ = src->bulge_;
  endWidth_ = src->endWidth_;
  flags_ = src->flags_;
  startWidth_ = src->startWidth_;
}

// ---------------------------------------------------------------------------------------------
// TsgDXFSortEntsTable

void TsgDXFSortEntsTable::Loaded(TsgDXFConverter* converter) {
  // The table is handed to the converter before the base loading runs.
  if (converter != nullptr) converter->AddSortEntsTable(this);
  TsgDXFObjectEntity::Loaded(converter);
}

}  // namespace quorvi
