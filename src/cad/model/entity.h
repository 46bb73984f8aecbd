// The root of the drawing model: every table, table item, block, layout and drawable entity is a
// TsgDXFEntity. This header holds the base class with its virtual operations and their neutral
// defaults, the common object state (TsgDXFObjectEntity), the special colour and line-weight values,
// the entity kinds and the class-identity mechanism every model class uses.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>

#include "cad/geom/colors.h"
#include "cad/geom/matrix.h"
#include "cad/geom/point.h"
#include "cad/geom/rect.h"
#include "cad/model/class_tree.h"

namespace quorvi {

// ---------------------------------------------------------------------------------------------
// Colours and line weights

// TColor (cad/geom/colors.h): an ordinary colour is red in the low byte, then green, then blue.
// Three special values stand for the drawing's colour rules. Negative values are colour indexes
// not yet resolved (a layer that is switched off stores its index negated).
inline constexpr TColor clNone = 0x1FFFFFFF;     // the default (foreground) colour, index 7
inline constexpr TColor clByLayer = 0x2FFFFFFF;  // colour of the entity's layer, index 256
inline constexpr TColor clByBlock = 0x3FFFFFFF;  // colour of the enclosing insert, index 0

// Colour index -> colour value: negative indexes pass through, 0 by block, 7 the default colour,
// 1..6 and 8..255 from the palette, 256 and above by layer.
TColor IntToColor(int index);

// Line weights in millimetres and their special values.
inline constexpr double fLineWeightByLayer = -1.0;
inline constexpr double fLineWeightByBlock = -2.0;
inline constexpr double fLineWeightDefault = -3.0;

// The standard line weights in hundredths of a millimetre.
inline constexpr int sgDXFLineWeights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                           53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};

// ---------------------------------------------------------------------------------------------
// Entity kinds (the DXF writer dispatches on them)

enum TsgCADEnities : std::uint8_t {
  ceEntity = 0,
  cePoint = 1,
  ceLine = 2,
  ceSolid = 3,
  ceTrace = 4,
  ceCircle = 5,
  ceArc = 6,
  ceEllipse = 7,
  cePolyline = 8,
  ceLWPolyline = 9,
  ceSpline = 10,
  ceHelix = 11,
  ceLeader = 12,
  ceInsert = 13,
  ceDimension = 14,
  ceTolerance = 15,
  ceMText = 16,
  ceShape = 17,
  ceText = 18,
  ceAttdef = 19,
  ceAttrib = 20,
  ce3dFace = 21,
  ceImageEnt = 22,
  ceViewport = 23,
  ceRegion = 24,
  ceBody = 25,
  ce3DSolid = 26,
  cePattern = 27,
  ceGradient = 28,
  ceOle2Frame = 29,
  cePolyPolygon = 30,
  ceGradientPolygon = 31,
  ceCurvePolygon = 32,
  ceHatch = 33,
  ceACADTable = 34,
  ceFlatPoly = 35,
  ceFlatHatch = 36,
  ceXRef = 37,
  ceProxy = 38,
  cePath = 39,
  ceWipeOut = 40,
  ceMLine = 41,
  ceRay = 42,
  ceXLine = 43,
};

// ---------------------------------------------------------------------------------------------
// Class identity
//
// Every model class carries a TsgClassInfo: its name (for EntName and messages), its parent (for
// "is a" tests without RTTI lookups by name) and a factory that makes a new object of exactly that
// class (for copies that must keep the class, and for readers that create objects by class).

struct TsgClassInfo {
  const char* name;
  const TsgClassInfo* parent;
  TsgDXFEntity* (*create)();

  // True when this class is `base` or derives from it.
  bool InheritsFrom(const TsgClassInfo& base) const {
    for (const TsgClassInfo* c = this; c != nullptr; c = c->parent)
      if (c == &base) return true;
    return false;
  }
};

// Registry of model classes by name (case-insensitive, ASCII letters only). A class registers
// itself with SG_REGISTER_CLASS in its .cpp file; it is found once that file is part of the program.
bool RegisterModelClass(const TsgClassInfo& info);
const TsgClassInfo* FindModelClass(const std::string& name);
// A new object of the registered class of that name, or none.
TsgDXFEntity* CreateModelObject(const std::string& name);

namespace detail {
template <class T>
TsgDXFEntity* sg_create() {
  return new T();
}
}  // namespace detail

// Put into the body of every model class derived from TsgDXFEntity:
//   class TsgDXFLine : public TsgDXFPenLine { SG_CLASS(TsgDXFLine, TsgDXFPenLine) ... };
#define SG_CLASS(Cls, Parent)                                                        \
 public:                                                                             \
  static const ::quorvi::TsgClassInfo& StaticClass() {                               \
    static const ::quorvi::TsgClassInfo info{#Cls, &Parent::StaticClass(),           \
                                             &::quorvi::detail::sg_create<Cls>};     \
    return info;                                                                     \
  }                                                                                  \
  const ::quorvi::TsgClassInfo& ClassInfo() const override { return StaticClass(); } \
                                                                                     \
 private:

// At namespace scope in the class's .cpp file: SG_REGISTER_CLASS(TsgDXFLine);
// A class registered without SG_CLASS in its body would answer with its parent's identity (its
// copies would change class): that does not compile.
#define SG_REGISTER_CLASS(Cls)                                                                   \
  static_assert(std::is_same_v<decltype(&::quorvi::Cls::ClassInfo),                              \
                               const ::quorvi::TsgClassInfo& (::quorvi::Cls::*)() const>,        \
                #Cls " needs SG_CLASS(" #Cls ", its parent) in its class body");                \
  [[maybe_unused]] static const bool sg_registered_##Cls =                                       \
      ::quorvi::RegisterModelClass(::quorvi::Cls::StaticClass())

// ---------------------------------------------------------------------------------------------
// Callbacks

// The entity procedure of an iteration: called with each entity handed over; for an insert its
// result decides whether the insert's block is entered (non-zero) or not.
using TsgEntityProc = std::function<int(TsgDXFEntity*)>;
// Called with an insert after its block has been handed over.
using TsgFinishProc = std::function<void(TsgDXFEntity*)>;

struct TsgInvokeProcs {
  TsgEntityProc entity;  // may be empty
  TsgFinishProc finish;  // may be empty
};

// Drawing callback of an entity (kept by the classes that support one).
using TsgOnDraw = std::function<void(TsgDXFEntity*)>;

// Receives the corner points of a box.
using TsgPointProc = std::function<void(const TFPoint&)>;

// Hands the two corners of a box to proc, and with allCorners the other six of its cuboid too;
// an empty box or no procedure gives no calls.
void EmitBoxCorners(const TFRect& box, const TsgPointProc& proc, bool allCorners);

// Classification of a box, transformed by a matrix, against a clip rectangle: -1 no overlap (or
// either box empty), 1 entirely inside (edges may touch), 0 otherwise.
int ClassifyBoxInClip(const TFRect& box, const TFMatrix& matrix, const TFRect& clip);

// ---------------------------------------------------------------------------------------------
// TsgDXFEntity: no data of its own; every operation has a neutral default.

class TsgDXFEntity {
 public:
  static const TsgClassInfo& StaticClass();
  virtual const TsgClassInfo& ClassInfo() const;

  TsgDXFEntity() = default;
  virtual ~TsgDXFEntity() = default;
  TsgDXFEntity(const TsgDXFEntity&) = delete;
  TsgDXFEntity& operator=(const TsgDXFEntity&) = delete;

  virtual TFRect GetBox();                       // empty box
  virtual TColor GetColor();                     // clNone
  virtual bool GetComplex();                     // false
  virtual TsgDXFConverter* GetConverter();       // none
  virtual std::int32_t GetCount();               // 0
  virtual TsgDXFEntity* GetEntity(std::int32_t index);  // none
  virtual TsgCADEnities GetEntType();            // ceEntity
  virtual std::int32_t GetEntTypeEx();           // -1
  virtual std::uint16_t GetEntClassEx();         // kind << 8
  virtual TFPoint GetExtrusion();                // cnstExtrusion
  virtual std::uint64_t GetHandle();             // 0
  virtual TsgDXFLayer* GetLayer();               // none
  virtual std::uint8_t GetLineCap();             // 0
  virtual TsgDXFLineType* GetLineType();         // none
  virtual double GetLineTypeScale();             // 1.0
  virtual double GetLineWeight();                // fLineWeightByLayer
  virtual bool GetLineWeightScaled();            // false
  virtual TsgOnDraw GetOnDraw();                 // none
  virtual std::int32_t GetPaperSpace();          // 0
  virtual bool GetVisible();                     // layer not frozen and shown, then GetVisibility
  virtual bool GetVisibility();                  // true
  virtual void ChangeHandle(TsgDXFConverter* converter);  // converter's SetHandle(this)
  // Hands the entity to the entity procedure when IsInvoke is true; the procedure's result, else 0.
  virtual int Invoke(TsgDXFConverter* converter, const TsgInvokeProcs& procs);
  virtual bool IsInvoke(TsgDXFConverter* converter);
  // Announces the object to its drawing: gives it a handle when it has none, recomputes derived data.
  virtual void Loaded(TsgDXFConverter* converter);
  virtual void SetExtrusion(const TFPoint& value);
  virtual void SetHandle(std::uint64_t value);
  virtual void SetLayer(TsgDXFLayer* value);
  virtual void SetLineCap(std::uint8_t value);
  virtual void SetLineType(TsgDXFLineType* value);
  virtual void SetLineTypeScale(double value);
  virtual void SetLineWeight(double value);
  virtual void SetLineWeightScaled(bool value);
  virtual void SetOnDraw(TsgOnDraw value);
  virtual void SetPaperSpace(std::int32_t value);
  virtual void SetVisible(bool value);
  virtual void SetVisibility(bool value);
  virtual TsgCADExtendedData* GetExtData();      // none
  // Takes ownership: a class that keeps extended data stores it (freeing any previous one); the
  // base frees it at once. The argument is empty afterwards either way.
  virtual void SetExtData(std::unique_ptr<TsgCADExtendedData>& data);
  virtual void SetConverter(TsgDXFConverter* converter);
  // Copies the source's state into this object (line weight and line type scale at this level);
  // never the handle.
  virtual void AssignEntity(TsgDXFEntity* source);
  // Adds a child; true when this object took it over (and will free it).
  virtual bool AddEntity(TsgDXFEntity* entity);  // false
  virtual void Draw();
  // Display name: the class name upper-cased without its "Tsg" prefix and the three letters after it.
  virtual std::string EntName();
  // The stored two corners of GetBox (first, then second) and, when all corners are asked for, the
  // six other corners of the 3D box. An empty box gives no calls.
  virtual void GetBoxPoints(const TsgPointProc& proc, bool allCorners);
  virtual double GetThickness();                 // 0.0
  virtual void SetColor(TColor value);
  virtual void SetLWeight(std::int32_t hundredthsOfMm);

  // AssignEntity, then the source's handle.
  void Clone(TsgDXFEntity* source);
  // SetLineType with the entity when it is a line type, otherwise with none.
  void SetLType(TsgDXFEntity* entity);
  // A new object of exactly this object's class, with its defaults.
  TsgDXFEntity* NewInstance() const { return ClassInfo().create(); }
  // Text markers in a source buffer: none are kept.
  const char* GetSrcStart() { return nullptr; }
  const char* GetSrcEnd() { return nullptr; }
  void SetSrcStart(const char*) {}
  void SetSrcEnd(const char*) {}
};

// "Is a" and "is exactly" tests and the checked cast of the model's class identity.
template <class T>
bool IsA(const TsgDXFEntity* e) {
  return e != nullptr && e->ClassInfo().InheritsFrom(T::StaticClass());
}
template <class T>
bool IsExactly(const TsgDXFEntity* e) {
  return e != nullptr && &e->ClassInfo() == &T::StaticClass();
}
template <class T>
T* As(TsgDXFEntity* e) {
  return IsA<T>(e) ? static_cast<T*>(e) : nullptr;
}
template <class T>
const T* As(const TsgDXFEntity* e) {
  return IsA<T>(e) ? static_cast<const T*>(e) : nullptr;
}

// ---------------------------------------------------------------------------------------------
// TsgDXFEntitySample: the current settings of one drawing. Not used by this system's operations;
// it keeps its font name and the converter it was announced to.

class TsgDXFEntitySample : public TsgDXFEntity {
  SG_CLASS(TsgDXFEntitySample, TsgDXFEntity)
 public:
  void Loaded(TsgDXFConverter* converter) override;
  TsgDXFConverter* GetConverter() override { return converter_; }
  const std::string& GetFontName() const { return fontName_; }
  void SetFontName(const std::string& name) { fontName_ = name; }

 private:
  TsgDXFConverter* converter_ = nullptr;
  std::string fontName_ = "Arial";
};

// ---------------------------------------------------------------------------------------------
// TsgDXFObjectEntity: the state almost every model object carries.

class TsgDXFObjectEntity : public TsgDXFEntity {
  SG_CLASS(TsgDXFObjectEntity, TsgDXFEntity)
 public:
  // Bits of the flags byte.
  static constexpr std::uint8_t kLineCapMask = 0x0F;
  static constexpr std::uint8_t kLineWeightScaledBit = 0x10;
  static constexpr std::uint8_t kInvisibleBit = 0x80;

  TsgDXFConverter* GetConverter() override { return converter_; }
  void SetConverter(TsgDXFConverter* converter) override { converter_ = converter; }
  std::uint64_t GetHandle() override { return handle_; }
  void SetHandle(std::uint64_t value) override { handle_ = value; }
  TsgDXFLayer* GetLayer() override { return layer_; }
  void SetLayer(TsgDXFLayer* value) override { layer_ = value; }
  bool GetVisibility() override { return (flags_ & kInvisibleBit) == 0; }
  void SetVisibility(bool visible) override;
  std::uint8_t GetLineCap() override { return flags_ & kLineCapMask; }
  void SetLineCap(std::uint8_t value) override;
  bool GetLineWeightScaled() override { return (flags_ & kLineWeightScaledBit) != 0; }
  void SetLineWeightScaled(bool value) override;
  // The base copy and, from another object entity, its converter, layer and flags (not its handle).
  void AssignEntity(TsgDXFEntity* source) override;

  std::uint8_t GetFlagsByte() const { return flags_; }
  void SetFlagsByte(std::uint8_t value) { flags_ = value; }

 protected:
  TsgDXFConverter* converter_ = nullptr;  // not owned
  std::uint64_t handle_ = 0;              // 0: no handle yet
  TsgDXFLayer* layer_ = nullptr;          // not owned (the LAYER table owns layers)
  std::uint8_t flags_ = 0;
};

}  // namespace quorvi
