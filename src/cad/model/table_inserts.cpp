/*
 * Adjusts insert behaviour for three kinds. A table insert is forced to unit scale and no rotation
 * before the insert's announcement. An SVG insert starts its matrix from an optional initial
 * matrix held by a unique pointer. An SVG text owns a uniquely named block and deep-copies
 * another's block on assignment.
 */
#include "cad/model/table_inserts.h"

#include <atomic>
#include <cstdint>

#include "cad/model/blocks.h"
#include "cad/model/converter.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgDXFAcadTable);
SG_REGISTER_CLASS(TsgSVGInsert);
SG_REGISTER_CLASS(TsgSVGMText);

void TsgDXFAcadTable::Loaded(TsgDXFConverter* converter) {
  SetScaleField({1.0, 1.0, 1.0});
  SetAngleField(0.0);
  // Runs after the fields are set, so the insert's announcement sees the unit scale and zero
  // angle.
  TsgDXFInsert::Loaded(converter);
}

// ---------------------------------------------------------------------------------------------

void TsgSVGInsert::SetInitMatrix(const TFMatrix& m) {
  if (m == IdentityMat())
    initMatrix_.reset();
  else
    initMatrix_ = std::make_unique<TFMatrix>(m);
}

void TsgSVGInsert::InitializeMatrix() { matrix_ = initMatrix_ ? *initMatrix_ : IdentityMat(); }

void TsgSVGInsert::AssignEntity(TsgDXFEntity* source) {
  TsgDXFInsert::AssignEntity(source);
  auto* o = As<TsgSVGInsert>(source);
  if (o == nullptr || o == this) return;
  // A fresh copy, so each insert owns its own matrix.
  initMatrix_ = o->initMatrix_ ? std::make_unique<TFMatrix>(*o->initMatrix_) : nullptr;
}

// ---------------------------------------------------------------------------------------------

namespace {
std::string NextSVGMTextName() {
  static std::atomic<std::uint32_t> counter{0};
  const std::uint32_t n = counter.fetch_add(1, std::memory_order_relaxed) + 1;
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string name = "SVGMText_";
  // Eight hexadecimal digits, most significant first: the 26th name ends in 0000001A. The relaxed
  // atomic only has to hand out distinct numbers.
  for (int shift = 28; shift >= 0; shift -= 4) name += kHex[(n >> shift) & 0xF];
  return name;
}
}  // namespace

TsgSVGMText::TsgSVGMText() { MakeOwnBlock(); }

TsgSVGMText::~TsgSVGMText() {
  // Derived members are destroyed before the base, so block_ is cleared and no longer points at
  // the block ownBlock_ frees.
  if (block_ == ownBlock_.get()) block_ = nullptr;
}

void TsgSVGMText::MakeOwnBlock() {
  ownBlock_ = std::make_unique<TsgDXFBlock>();
  ownBlock_->SetName(NextSVGMTextName());
  block_ = ownBlock_.get();
}

void TsgSVGMText::AssignEntity(TsgDXFEntity* source) {
  // Assigning from itself would otherwise drop the block before it could be copied.
  if (source == this) return;
  // block_ is cleared before the reset so it never points at the freed block, even while the base
  // copy runs.
  if (block_ == ownBlock_.get()) block_ = nullptr;
  ownBlock_.reset();
  TsgSVGInsert::AssignEntity(source);
  auto* o = As<TsgSVGInsert>(source);
  TsgDXFBlock* other = o != nullptr ? o->GetBlock() : nullptr;
  if (other == nullptr) {
    // Without a block to copy the text keeps an empty block of its own rather than sharing none.
    MakeOwnBlock();
    return;
  }
  MakeOwnBlock();
  // The text's own converter is used first, else the source block's; without either, the copies
  // stay unannounced.
  TsgDXFConverter* conv = converter_ != nullptr ? converter_ : other->GetConverter();
  for (TsgDXFEntity* e : other->Children()) {
    TsgDXFEntity* copy = e->NewInstance();
    copy->AssignEntity(e);
    if (!ownBlock_->AddEntity(copy)) {
      // A refused copy remains this method's to free.
      delete copy;
      continue;
    }
    if (conv != nullptr) conv->Loads(copy);
  }
}

}  // namespace quorvi
