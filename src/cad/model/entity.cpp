/*
 * Gives every model entity its neutral default behaviour and a name-keyed class registry that
 * static SG_REGISTER_CLASS initialisers fill. It also maps colour indexes to colour values and
 * classifies boxes against a clip rectangle. IsInvoke uses that classification, with the
 * converter's clip settings and current iteration matrix, to decide whether Invoke hands an entity
 * to the entity procedure. TsgDXFObjectEntity packs visibility, line cap and scaled line weight
 * into one flags byte.
 */
#include "cad/model/entity.h"

#include <algorithm>
#include <map>
#include <utility>

#include "cad/model/converter.h"
#include "cad/model/extended_data.h"
#include "cad/model/geometry_functions.h"
#include "cad/model/table_items.h"
#include "platform/codepage.h"

namespace quorvi {

TColor IntToColor(int index) {
  // For example, -3 stays -3 for later resolution.
  if (index < 0) return index;
  if (index == 0) return clByBlock;
  if (index == 7) return clNone;
  if (index >= 256) return clByLayer;
  // Only 1..6 and 8..255 reach the palette, since 0, 7 and 256+ returned above.
  return arrDXFtoRGBColors[static_cast<std::size_t>(index)];
}

// --- class registry

namespace {
struct AsciiILess {
  // Ordering ignores ASCII case, so "tsgdxfline" finds TsgDXFLine, and names differing only in
  // case count as one key.
  bool operator()(const std::string& a, const std::string& b) const { return ascii_icompare(a, b) < 0; }
};
std::map<std::string, const TsgClassInfo*, AsciiILess>& ClassRegistry() {
  // A function-local static exists before the first registration, whichever file's static
  // initialiser calls first.
  static std::map<std::string, const TsgClassInfo*, AsciiILess> registry;
  return registry;
}
}  // namespace

bool RegisterModelClass(const TsgClassInfo& info) {
  // A second class with an already registered name is refused (false), and the first one stays.
  return ClassRegistry().emplace(info.name, &info).second;
}

const TsgClassInfo* FindModelClass(const std::string& name) {
  auto& reg = ClassRegistry();
  auto it = reg.find(name);
  return it == reg.end() ? nullptr : it->second;
}

TsgDXFEntity* CreateModelObject(const std::string& name) {
  const TsgClassInfo* info = FindModelClass(name);
  // Null both for an unknown name and for a class registered without a factory.
  return info != nullptr && info->create != nullptr ? info->create() : nullptr;
}

SG_REGISTER_CLASS(TsgDXFEntity);
SG_REGISTER_CLASS(TsgDXFEntitySample);
SG_REGISTER_CLASS(TsgDXFObjectEntity);

// --- clip classification

int ClassifyBoxInClip(const TFRect& box, const TFMatrix& matrix, const TFRect& clip) {
  if (IsBadRect(box) || IsBadRect(clip)) return -1;
  // Only the two stored corners are transformed, then reordered so left ≤ right and bottom ≤ top
  // regardless of the matrix's flips.
  TFPoint a = PtXMat(box.TopLeft, matrix);
  TFPoint b = PtXMat(box.BottomRight, matrix);
  const double left = std::min(a.X, b.X), right = std::max(a.X, b.X);
  const double top = std::max(a.Y, b.Y), bottom = std::min(a.Y, b.Y);
  if (right < clip.Left() || left > clip.Right() || bottom > clip.Top() || top < clip.Bottom()) return -1;
  // For example, box (0,0)-(2,2) against clip (1,1)-(5,5) overlaps but fails left ≥ 1, giving 0.
  if (left >= clip.Left() && right <= clip.Right() && top <= clip.Top() && bottom >= clip.Bottom()) return 1;
  return 0;
}

// --- TsgDXFEntity

const TsgClassInfo& TsgDXFEntity::StaticClass() {
  static const TsgClassInfo info{"TsgDXFEntity", nullptr, &detail::sg_create<TsgDXFEntity>};
  return info;
}
const TsgClassInfo& TsgDXFEntity::ClassInfo() const { return StaticClass(); }

TFRect TsgDXFEntity::GetBox() { return BadRect; }
TColor TsgDXFEntity::GetColor() { return clNone; }
bool TsgDXFEntity::GetComplex() { return false; }
TsgDXFConverter* TsgDXFEntity::GetConverter() { return nullptr; }
std::int32_t TsgDXFEntity::GetCount() { return 0; }
TsgDXFEntity* TsgDXFEntity::GetEntity(std::int32_t) { return nullptr; }
TsgCADEnities TsgDXFEntity::GetEntType() { return ceEntity; }
std::int32_t TsgDXFEntity::GetEntTypeEx() { return -1; }
// Puts the kind in the high byte; for example, ceLine (2) gives 0x0200.
std::uint16_t TsgDXFEntity::GetEntClassEx() { return static_cast<std::uint16_t>(GetEntType() << 8); }
TFPoint TsgDXFEntity::GetExtrusion() { return cnstExtrusion; }
std::uint64_t TsgDXFEntity::GetHandle() { return 0; }
TsgDXFLayer* TsgDXFEntity::GetLayer() { return nullptr; }
std::uint8_t TsgDXFEntity::GetLineCap() { return 0; }
TsgDXFLineType* TsgDXFEntity::GetLineType() { return nullptr; }
double TsgDXFEntity::GetLineTypeScale() { return 1.0; }
double TsgDXFEntity::GetLineWeight() { return fLineWeightByLayer; }
bool TsgDXFEntity::GetLineWeightScaled() { return false; }
TsgOnDraw TsgDXFEntity::GetOnDraw() { return {}; }
std::int32_t TsgDXFEntity::GetPaperSpace() { return 0; }

bool TsgDXFEntity::GetVisible() {
  TsgDXFLayer* layer = GetLayer();
  // A frozen or hidden layer hides the entity whatever its own visibility says.
  if (layer != nullptr && (layer->GetFrozen() || !layer->GetVisible())) return false;
  return GetVisibility();
}

bool TsgDXFEntity::GetVisibility() { return true; }

void TsgDXFEntity::ChangeHandle(TsgDXFConverter* converter) {
  if (converter != nullptr) converter->SetHandle(this);
}

int TsgDXFEntity::Invoke(TsgDXFConverter* converter, const TsgInvokeProcs& procs) {
  if (IsInvoke(converter) && procs.entity) return procs.entity(this);
  return 0;
}

bool TsgDXFEntity::IsInvoke(TsgDXFConverter* converter) {
  // The clip test runs only with mode 1 and a non-zero clip flag; otherwise every entity is handed
  // over.
  if (converter == nullptr || converter->GetClipTestMode() != 1 || converter->GetClipFlag() == 0) return true;
  TsgCADIterate* it = converter->GetIterateRecord();
  // Without an iteration record the box is classified untransformed.
  const TFMatrix m = it != nullptr ? it->Matrix : IdentityMat();
  return ClassifyBoxInClip(GetBox(), m, converter->GetClipRect()) != -1;
}

void TsgDXFEntity::Loaded(TsgDXFConverter* converter) { ChangeHandle(converter); }
void TsgDXFEntity::SetExtrusion(const TFPoint&) {}
void TsgDXFEntity::SetHandle(std::uint64_t) {}
void TsgDXFEntity::SetLayer(TsgDXFLayer*) {}
void TsgDXFEntity::SetLineCap(std::uint8_t) {}
void TsgDXFEntity::SetLineType(TsgDXFLineType*) {}
void TsgDXFEntity::SetLineTypeScale(double) {}
void TsgDXFEntity::SetLineWeight(double) {}
void TsgDXFEntity::SetLineWeightScaled(bool) {}
void TsgDXFEntity::SetOnDraw(TsgOnDraw) {}
void TsgDXFEntity::SetPaperSpace(std::int32_t) {}
void TsgDXFEntity::SetVisible(bool) {}
void TsgDXFEntity::SetVisibility(bool) {}
TsgCADExtendedData* TsgDXFEntity::GetExtData() { return nullptr; }
// Resetting frees the data and leaves the caller's pointer empty.
void TsgDXFEntity::SetExtData(std::unique_ptr<TsgCADExtendedData>& data) { data.reset(); }
void TsgDXFEntity::SetConverter(TsgDXFConverter*) {}

void TsgDXFEntity::AssignEntity(TsgDXFEntity* source) {
  if (source == nullptr) return;
  SetLineWeight(source->GetLineWeight());
  SetLineTypeScale(source->GetLineTypeScale());
}

bool TsgDXFEntity::AddEntity(TsgDXFEntity*) { return false; }
void TsgDXFEntity::Draw() {}

std::string TsgDXFEntity::EntName() {
  std::string s = ascii_upper(ClassInfo().name);
  // Removes "TSG" plus three more letters, so "TsgDXFLine" becomes "TSGDXFLINE" and then "LINE".
  if (s.rfind("TSG", 0) == 0) s.erase(0, std::min<std::size_t>(6, s.size()));
  return s;
}

void EmitBoxCorners(const TFRect& box, const TsgPointProc& proc, bool allCorners) {
  if (IsBadRect(box) || !proc) return;
  const TFPoint& a = box.TopLeft;
  const TFPoint& b = box.BottomRight;
  proc(a);
  proc(b);
  if (!allCorners) return;
  // The four bottom corners use the first corner's Z and the top ones the second's, giving eight
  // calls in all.
  proc(TFPoint{b.X, a.Y, a.Z});
  proc(TFPoint{a.X, b.Y, a.Z});
  proc(TFPoint{b.X, b.Y, a.Z});
  proc(TFPoint{a.X, a.Y, b.Z});
  proc(TFPoint{b.X, a.Y, b.Z});
  proc(TFPoint{a.X, b.Y, b.Z});
}

void TsgDXFEntity::GetBoxPoints(const TsgPointProc& proc, bool allCorners) { EmitBoxCorners(GetBox(), proc, allCorners); }

double TsgDXFEntity::GetThickness() { return 0.0; }
void TsgDXFEntity::SetColor(TColor) {}
void TsgDXFEntity::SetLWeight(std::int32_t) {}

void TsgDXFEntity::Clone(TsgDXFEntity* source) {
  if (source == nullptr) return;
  AssignEntity(source);
  // The handle is set last because AssignEntity never copies it.
  SetHandle(source->GetHandle());
}

void TsgDXFEntity::SetLType(TsgDXFEntity* entity) { SetLineType(As<TsgDXFLineType>(entity)); }

// --- TsgDXFEntitySample

void TsgDXFEntitySample::Loaded(TsgDXFConverter* converter) {
  TsgDXFEntity::Loaded(converter);
  // The base Loaded uses the argument for ChangeHandle, so storing the converter afterwards
  // changes nothing there.
  converter_ = converter;
}

// --- TsgDXFObjectEntity

void TsgDXFObjectEntity::SetVisibility(bool visible) {
  // The cast is needed because ~ on a uint8_t yields an int.
  flags_ = static_cast<std::uint8_t>(visible ? (flags_ & ~kInvisibleBit) : (flags_ | kInvisibleBit));
}

void TsgDXFObjectEntity::SetLineCap(std::uint8_t value) {
  // Only the low four bits are kept, so 0x13 stores cap 3 and leaves the other flag bits
  // untouched.
  flags_ = static_cast<std::uint8_t>((flags_ & ~kLineCapMask) | (value & kLineCapMask));
}

void TsgDXFObjectEntity::SetLineWeightScaled(bool value) {
  flags_ = static_cast<std::uint8_t>(value ? (flags_ | kLineWeightScaledBit) : (flags_ & ~kLineWeightScaledBit));
}

void TsgDXFObjectEntity::AssignEntity(TsgDXFEntity* source) {
  TsgDXFEntity::AssignEntity(source);
  if (auto* src = As<TsgDXFObjectEntity>(source)) {
    // The handle is deliberately left as it was.
    converter_ = src->converter_;
    layer_ = src->layer_;
    flags_ = src->flags_;
  }
}

}  // namespace quorvi
