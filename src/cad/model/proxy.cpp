/*
 * Holds the entities built from a proxy object's graphics and stands in for them: the proxy owns
 * and deletes them, passes Invoke on to each, and after its own announcement takes its box from
 * the visible ones.
 */
#include "cad/model/proxy.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgDXFProxy);

TsgDXFProxy::~TsgDXFProxy() {
  for (TsgDXFEntity* e : entities_) delete e;
}

TsgDXFEntity* TsgDXFProxy::GetEntity(std::int32_t index) {
  if (index < 0 || static_cast<std::size_t>(index) >= entities_.size()) return nullptr;
  return entities_[static_cast<std::size_t>(index)];
}

bool TsgDXFProxy::AddEntity(TsgDXFEntity* entity) {
  // Nothing to take for none or the proxy itself: the caller keeps what it offered.
  if (entity == nullptr || entity == this) return false;
  entities_.push_back(entity);
  return true;
}

int TsgDXFProxy::Invoke(TsgDXFConverter* converter, const TsgInvokeProcs& procs) {
  int result = 0;
  for (TsgDXFEntity* e : entities_) {
    const int r = e->Invoke(converter, procs);
    if (r != 0) result = r;
  }
  return result;
}

void TsgDXFProxy::Loaded(TsgDXFConverter* converter) {
  TsgDXFPenLine::Loaded(converter);
  // Reset first, so a repeated announcement does not keep the previous box; with no visible entity
  // it stays BadRect.
  box_ = BadRect;
  for (TsgDXFEntity* e : entities_)
    if (e->GetVisibility()) UnionFRect(box_, e->GetBox());
}

}  // namespace quorvi
