#include "cad/model/blocks.h"

#include <algorithm>

#include "cad/model/converter.h"
#include "cad/model/inserts.h"
#include "cad/model/layouts.h"
#include "cad/model/lines_points.h"
#include "cad/model/mtext.h"
#include "cad/model/viewports.h"
#include "cad/model/xrefs.h"
#include "platform/codepage.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgDXFBlock);

namespace {
// The file name part of a path (after the last slash or backslash).
std::string FileNamePart(const std::string& path) {
  const auto pos = path.find_last_of("/\\");
  return pos == std::string::npos ? path : path.substr(pos + 1);
}
}  // namespace

TsgDXFBlock::~TsgDXFBlock() {
  if (converter_ == nullptr) return;
  // The external reference is a child; it leaves the converter's list before it is freed.
  if (xref_ != nullptr) {
    auto& list = converter_->XRefs();
    list.erase(std::remove(list.begin(), list.end(), xref_), list.end());
  }
  // A space block freed by whoever holds it: its layout makes a new one on next use instead of
  // keeping a reference to this one.
  if (layoutFlag_ != 0)
    for (std::int32_t i = 0; i < converter_->GetLayoutsCount(); ++i)
      if (TsgDXFLayout* l = converter_->GetLayout(i))
        if (l->SpaceBlockIfAny() == this) l->TakeSpaceBlock(nullptr);
}

void TsgDXFBlock::DropXref(TsgDXFConverter* converter) {
  if (xref_ == nullptr) return;
  TsgDXFConverter* conv = converter != nullptr ? converter : converter_;
  if (conv != nullptr) {
    auto& list = conv->XRefs();
    list.erase(std::remove(list.begin(), list.end(), xref_), list.end());
  }
  TsgDXFXref* x = xref_;
  xref_ = nullptr;
  if (!TsgDXFGroup::DeleteEntity(x, true)) delete x;
}

void TsgDXFBlock::Loaded(TsgDXFConverter* converter) {
  if (loaded_ != 0 || IsBusy()) return;
  TsgBlockBusyScope busy(this);
  if (converter != nullptr) converter_ = converter;
  if (!xrefPath_.empty() && IsBlockByXRef() && converter != nullptr &&
      ((flags_ & kOverlayBit) == 0 || converter->GetXRefFlag() == 0)) {
    const std::string file = FileNamePart(xrefPath_);
    bool loading = ascii_iequal(file, converter->GetFileName());
    for (TsgDXFConverter* c : TsgDXFConverter::LoadingXRefConverters())
      if (ascii_iequal(c->GetFileName(), file)) loading = true;
    if (!loading) {
      DropXref(converter);
      offset_ = TFPoint{0.0, 0.0, 0.0};
      auto* x = new TsgDXFXref();
      x->SetBlock(this);
      x->SetLayer(layer_);
      auto& guard = TsgDXFConverter::LoadingXRefConverters();
      guard.push_back(converter);
      bool ok = false;
      try {
        ok = x->AddCADImage(xrefPath_, converter->GetXRefFolder());
      } catch (...) {
        ok = false;
      }
      guard.erase(std::remove(guard.begin(), guard.end(), converter), guard.end());
      if (ok) {
        x->Loaded(converter);
        children_.push_back(x);
        xref_ = x;
      } else {
        delete x;
      }
    }
  }
  TsgDXFGroup::Loaded(converter);
  loaded_ = unresolved_ == -1 ? 1 : 0;
}

void TsgDXFBlock::AssignEntity(TsgDXFEntity* source) {
  TsgDXFObjectEntity::AssignEntity(source);
  if (auto* src = As<TsgDXFBlock>(source)) {
    DropXref(nullptr);
    flags_ = src->flags_;
    unresolved_ = src->unresolved_;
    name_ = src->name_;
    offset_ = src->offset_;
    layoutFlag_ = src->layoutFlag_;
    xrefPath_ = src->xrefPath_;
    loaded_ = 0;
  }
}

bool TsgDXFBlock::AddEntity(TsgDXFEntity* entity) {
  if (entity == nullptr) return false;
  const bool refused = loaded_ != 0 || IsA<TsgDXFSeqend>(entity);
  if (auto* vp = As<TsgDXFViewport>(entity)) {
    TsgDXFViewport* previousFirst = firstViewport_;
    const std::int32_t previousNumber = previousFirst != nullptr ? previousFirst->GetViewportNumber() : 0;
    NumberViewport(vp);
    vp->SetOwnerBlock(this);
    if (refused && firstViewport_ == vp) {
      // A refused viewport stays with the caller, who may free it: the block must not keep it
      // as its first viewport nor have given its number away.
      firstViewport_ = previousFirst;
      if (previousFirst != nullptr) previousFirst->SetViewportNumber(previousNumber);
    }
  }
  if (refused) return false;
  children_.push_back(entity);
  return true;
}

std::string TsgDXFBlock::EntName() { return name_.empty() ? TsgDXFEntity::EntName() : name_; }

void TsgDXFBlock::ApplyBox() {
  box_ = BadRect;
  unresolved_ = -1;
  for (std::size_t i = 0; i < children_.size(); ++i) {
    TsgDXFEntity* e = children_[i];
    if (!e->GetVisibility()) continue;
    if (e->GetEntType() == ceAttdef) {
      auto* def = As<TsgDXFAttdef>(e);
      if (def != nullptr && (def->GetAttFlags() == 0 || def->GetNotAppear() || def->GetValue().empty()))
        continue;
    }
    // The child's box first: an insert whose block was read after it looks the block up again
    // there, and only one that still waits for its block leaves this block unresolved.
    UnionFRect(box_, e->GetBox());
    auto* ins = As<TsgDXFInsert>(e);
    if (ins != nullptr && ins->GetResolvingConverter() != nullptr) {
      box_ = BadRect;
      unresolved_ = static_cast<std::int32_t>(i);
      return;
    }
  }
}

void TsgDXFBlock::Clear() {
  if (xref_ != nullptr) DropXref(nullptr);
  FreeChildren();
  firstViewport_ = nullptr;
  loaded_ = 0;
  box_ = BadRect;
}

std::vector<TsgDXFEntity*> TsgDXFBlock::IterateEx(TsgDXFConverter* converter, const TsgInvokeProcs& procs) {
  std::vector<TsgDXFEntity*> kept;
  for (std::size_t i = 0; i < children_.size(); ++i) {
    TsgDXFEntity* e = children_[i];
    if (IsExactly<TsgDXFAttdef>(e))
      kept.push_back(e);
    else
      e->Invoke(converter, procs);
  }
  return kept;
}

}  // namespace quorvi
