// The registry of entity classes that applications add for named object types of drawing files:
// per type name (ASCII case ignored) the classes registered under numeric codes. The model's own
// classes are found by class name through FindModelClass (entity.h); this registry is for the
// names the readers meet in files.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "cad/model/entity.h"

namespace quorvi {

// Adds (code, class) under the name; a code already registered under the name is kept as it is.
// False when nothing was added.
bool RegisterEntityClass(const std::string& name, std::int32_t code, const TsgClassInfo& cls);
// Removes the record; a name left without records is removed. False when there was none.
bool UnRegisterEntityClass(const std::string& name, std::int32_t code);
// A new object of the class registered for the name and code, with the converter set and the
// extended data handed to it (the argument is then empty); none, with the data left to the
// caller, when the name or code is not registered.
TsgDXFEntity* CreateRegEntity(const std::string& name, std::int32_t code, TsgDXFConverter* converter,
                              std::unique_ptr<TsgCADExtendedData>& extData);
// The number of names registered.
std::size_t RegisteredEntityNameCount();

}  // namespace quorvi
