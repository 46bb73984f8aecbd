#include "cad/formats/dwg/dwg_kinds.h"

namespace quorvi {

// One line per group of kinds; each group adds its own.
void RegisterAllDwgReaders(TdwgKindTable& table) {
  (void)table;
  RegisterDwgTextReaders(table);
  RegisterDwgGeometryReaders(table);
  RegisterDwgPolylineReaders(table);
  RegisterDwgBlockReaders(table);
  RegisterDwgTableReaders(table);
  RegisterDwgLayoutReaders(table);
  RegisterDwgDimensionReaders(table);
  RegisterDwgHatchReaders(table);
  RegisterDwgSpecialReaders(table);
}

}  // namespace quorvi
