// The kinds of DWG objects the reader makes model objects from: per type code the reader class and
// the model class. Each group of kinds registers its classes in one function of its own; the
// object loop builds one table per load from RegisterAllDwgReaders.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "cad/formats/dwg/dwg_object.h"
#include "cad/model/entity.h"

namespace quorvi {

// Type codes as the object loop sees them (class-defined objects reach theirs through the class
// section).
inline constexpr int kDwgLastKindCode = 86;
inline constexpr int kDwgProxyCode = 83;
inline constexpr int kDwgEntityClassId = 498;  // item class id of class-defined entities
inline constexpr int kDwgFirstClassCode = 500;

using TdwgReaderFactory = std::unique_ptr<TdwgObject> (*)(TsgDWGVersion version);
using TdwgModelFactory = TsgDXFEntity* (*)();

struct TdwgKind {
  TdwgReaderFactory Reader = nullptr;
  TdwgModelFactory Model = nullptr;
};

class TdwgKindTable {
 public:
  // Registers reader class R (constructible from a TsgDWGVersion) and model class M for a code
  // 1..86; a later registration of the same code replaces the earlier one.
  template <class R, class M>
  void Register(int code) {
    Set(code, [](TsgDWGVersion v) -> std::unique_ptr<TdwgObject> { return std::make_unique<R>(v); },
        []() -> TsgDXFEntity* { return new M(); });
  }
  void Set(int code, TdwgReaderFactory reader, TdwgModelFactory model);
  // The kind of a code, or none.
  const TdwgKind* Find(int code) const;

 private:
  std::array<TdwgKind, kDwgLastKindCode + 1> kinds_{};
};

// The type code a class of the class section maps to: the ten names the reader knows (ASCII case
// ignored), the proxy code for any other entity class (item class id 498), else 0 (not read).
int DwgClassCode(const std::string& dxf_name, int item_class_id);

// Whether a type code names a table entry or a block header (or the line-type table's control
// object, which lists line types by index): other objects find these by handle, so a drawing in
// which one of them is damaged cannot be read without changing what those objects resolve to.
bool DwgTableKind(int code);

// Every group's registration, called by the object loop on a fresh table.
void RegisterAllDwgReaders(TdwgKindTable& table);

// The groups' registrations, each defined beside its readers.
void RegisterDwgTextReaders(TdwgKindTable& table);
void RegisterDwgGeometryReaders(TdwgKindTable& table);
void RegisterDwgPolylineReaders(TdwgKindTable& table);
void RegisterDwgBlockReaders(TdwgKindTable& table);
void RegisterDwgDimensionReaders(TdwgKindTable& table);
void RegisterDwgHatchReaders(TdwgKindTable& table);
void RegisterDwgSpecialReaders(TdwgKindTable& table);
void RegisterDwgTableReaders(TdwgKindTable& table);
void RegisterDwgLayoutReaders(TdwgKindTable& table);

}  // namespace quorvi
