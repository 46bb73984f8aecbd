/*
 * Keeps the table of readable DWG kinds, one slot per type code, and turns the class section's
 * names into type codes; Set fills the slots that Find later answers from, and DwgTableKind picks
 * out the codes of table entries.
 */
#include "cad/formats/dwg/dwg_kinds.h"

#include <string_view>

#include "platform/codepage.h"

namespace quorvi {

void TdwgKindTable::Set(int code, TdwgReaderFactory reader, TdwgModelFactory model) {
  // Codes outside 1..86 are dropped without a word, so slot 0 is never filled.
  if (code < 1 || code > kDwgLastKindCode) return;
  kinds_[static_cast<std::size_t>(code)] = TdwgKind{reader, model};
}

const TdwgKind* TdwgKindTable::Find(int code) const {
  if (code < 1 || code > kDwgLastKindCode) return nullptr;
  const TdwgKind& kind = kinds_[static_cast<std::size_t>(code)];
  // A slot counts only when both factories are set; untouched slots keep their null defaults and
  // read as unknown.
  return kind.Reader != nullptr && kind.Model != nullptr ? &kind : nullptr;
}

int DwgClassCode(const std::string& dxf_name, int item_class_id) {
  struct Named {
    std::string_view name;
    int code;
  };
  static constexpr Named kNames[] = {
      {"LWPOLYLINE", 77}, {"HATCH", 78},         {"LAYOUT", 82},     {"IMAGE", 54},
      {"IMAGEDEF", 55},   {"SORTENTSTABLE", 58}, {"OLE2FRAME", 74},  {"ACAD_TABLE", 84},
      {"WIPEOUT", 85},    {"WIPEOUTVARIABLES", 86},
  };
  // Upper-casing the name makes the match ignore ASCII case.
  const std::string upper = ascii_upper(dxf_name);
  for (const Named& n : kNames)
    if (upper == n.name) return n.code;
  // A name not in the list becomes the proxy code only for an entity class; any other class gets
  // 0.
  return item_class_id == kDwgEntityClassId ? kDwgProxyCode : 0;
}

bool DwgTableKind(int code) {
  switch (code) {
    case 49:  // BLOCK_HEADER
    case 51:  // LAYER
    case 53:  // STYLE
    case 56:  // LTYPE_CONTROL
    case 57:  // LTYPE
    case 65:  // VPORT
    case 69:  // DIMSTYLE
      return true;
    default: return false;
  }
}

}  // namespace quorvi
