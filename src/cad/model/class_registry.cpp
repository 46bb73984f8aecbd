/*
 * Keeps one process-wide map from type name to a vector of (code, class) records. Each vector is
 * sorted by code, so a lookup is a binary search with lower_bound. Every function takes the
 * registry's mutex, so registration, removal and creation may come from different threads.
 * Creation looks up the class under the lock and builds the object after releasing it.
 */
#include "cad/model/class_registry.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <utility>
#include <vector>

#include "cad/model/extended_data.h"
#include "cad/model/tables.h"

namespace quorvi {

namespace {

using TsgClassRecords = std::vector<std::pair<std::int32_t, const TsgClassInfo*>>;  // sorted by code

struct TsgEntityClassRegistry {
  std::mutex lock;
  std::map<std::string, TsgClassRecords, TsgNameLess> names;
};

TsgEntityClassRegistry& Registry() {
  // As a function-local static, this is built on the first call, and C++ makes that first
  // construction thread-safe.
  static TsgEntityClassRegistry registry;
  return registry;
}

auto CodeLess = [](const std::pair<std::int32_t, const TsgClassInfo*>& r, std::int32_t code) {
  return r.first < code;
};

}  // namespace

bool RegisterEntityClass(const std::string& name, std::int32_t code, const TsgClassInfo& cls) {
  auto& reg = Registry();
  std::lock_guard<std::mutex> guard(reg.lock);
  // operator[] adds an empty list for a new name. A new name cannot hold the code yet, so it
  // always gets its record and no empty list is left behind.
  TsgClassRecords& records = reg.names[name];
  auto it = std::lower_bound(records.begin(), records.end(), code, CodeLess);
  if (it != records.end() && it->first == code) return false;
  // Inserting at the lower bound keeps the records sorted. Only the pointer is stored, so cls must
  // outlive its registration.
  records.insert(it, {code, &cls});
  return true;
}

bool UnRegisterEntityClass(const std::string& name, std::int32_t code) {
  auto& reg = Registry();
  std::lock_guard<std::mutex> guard(reg.lock);
  auto found = reg.names.find(name);
  if (found == reg.names.end()) return false;
  TsgClassRecords& records = found->second;
  auto it = std::lower_bound(records.begin(), records.end(), code, CodeLess);
  if (it == records.end() || it->first != code) return false;
  records.erase(it);
  // Removing names that are left empty keeps RegisteredEntityNameCount to names that still have
  // classes.
  if (records.empty()) reg.names.erase(found);
  return true;
}

TsgDXFEntity* CreateRegEntity(const std::string& name, std::int32_t code, TsgDXFConverter* converter,
                              std::unique_ptr<TsgCADExtendedData>& extData) {
  const TsgClassInfo* cls = nullptr;
  {
    auto& reg = Registry();
    std::lock_guard<std::mutex> guard(reg.lock);
    auto found = reg.names.find(name);
    // Returning before the object is made leaves extData untouched for the caller.
    if (found == reg.names.end()) return nullptr;
    const TsgClassRecords& records = found->second;
    auto it = std::lower_bound(records.begin(), records.end(), code, CodeLess);
    if (it == records.end() || it->first != code) return nullptr;
    cls = it->second;
  }
  // This runs with the lock released, so a create that itself calls the registry does not block on
  // the non-recursive mutex.
  TsgDXFEntity* entity = cls->create();
  entity->SetConverter(converter);
  entity->SetExtData(extData);
  return entity;
}

std::size_t RegisteredEntityNameCount() {
  auto& reg = Registry();
  std::lock_guard<std::mutex> guard(reg.lock);
  return reg.names.size();
}

}  // namespace quorvi
