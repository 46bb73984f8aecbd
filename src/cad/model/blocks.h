// Blocks: named groups of entities with a base point; also the space block of every layout.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "cad/model/entity.h"
#include "cad/model/table_items.h"

namespace quorvi {

class TsgDXFBlock : public TsgDXFGroup {
  SG_CLASS(TsgDXFBlock, TsgDXFGroup)
 public:
  // Block-type flags.
  static constexpr std::uint8_t kXrefBit = 0x04;
  static constexpr std::uint8_t kOverlayBit = 0x08;
  static constexpr std::uint8_t kResolvedXrefBit = 0x20;

  ~TsgDXFBlock() override;

  bool GetComplex() override { return true; }
  // Nothing while loaded; loads an external reference when the block names one; handle and box;
  // loaded when no insert of the block waits for its block.
  void Loaded(TsgDXFConverter* converter) override;
  // The object-entity copy and the block's own settings (not its children).
  void AssignEntity(TsgDXFEntity* source) override;
  // Refused while loaded and always for a sequence end; viewports are numbered and owned by the
  // block even when refused.
  bool AddEntity(TsgDXFEntity* entity) override;
  // The block's name; the class's display name when the name is empty.
  std::string EntName() override;
  // Union of the visible children's boxes; stops at an insert still waiting for its block.
  void ApplyBox() override;

  // Frees all children, clears the loaded flag and empties the box.
  void Clear();
  bool IsBlockByXRef() const { return (flags_ & (kXrefBit | kResolvedXrefBit)) != 0; }
  void ChkBox(TsgDXFConverter* converter) { Loaded(converter); }
  // Hands every child to its Invoke, except plain attribute definitions, which are returned in order.
  std::vector<TsgDXFEntity*> IterateEx(TsgDXFConverter* converter, const TsgInvokeProcs& procs);

  std::uint8_t GetFlags() const { return flags_; }
  void SetFlags(std::uint8_t v) { flags_ = v; }
  std::int32_t GetUnresolvedIndex() const { return unresolved_; }
  bool GetLoadedFlag() const { return loaded_ != 0; }
  void SetLoadedFlag(bool v) { loaded_ = v ? 1 : 0; }
  const std::string& GetName() const { return name_; }
  void SetName(const std::string& name) { name_ = name; }
  const TFPoint& GetOffset() const { return offset_; }
  void SetOffset(const TFPoint& p) { offset_ = p; }
  bool GetIsLayout() const { return layoutFlag_ != 0; }
  void SetIsLayout(bool v) { layoutFlag_ = v ? 1 : 0; }
  TsgDXFXref* GetXref() const { return xref_; }
  // Set while the block is being shown or announced: an insert that reaches a busy block (its own
  // block, directly or through others) does not enter it again, which would never end.
  bool IsBusy() const { return busy_ > 0; }
  void EnterBusy() { ++busy_; }
  void LeaveBusy() { --busy_; }
  const std::string& GetXrefPath() const { return xrefPath_; }
  void SetXrefPath(const std::string& path) { xrefPath_ = path; }

 private:
  // Takes the external reference out of the children and the converter's list and frees it.
  void DropXref(TsgDXFConverter* converter);

  std::uint8_t flags_ = 0;
  std::int32_t unresolved_ = -1;
  std::uint8_t loaded_ = 0;
  std::string name_;
  TFPoint offset_{0.0, 0.0, 0.0};
  std::uint8_t layoutFlag_ = 0;
  TsgDXFXref* xref_ = nullptr;  // a child of the block when loaded
  std::string xrefPath_;
  std::int32_t busy_ = 0;
};

// Marks a block busy for the lifetime of the scope.
class TsgBlockBusyScope {
 public:
  explicit TsgBlockBusyScope(TsgDXFBlock* block) : block_(block) { block_->EnterBusy(); }
  ~TsgBlockBusyScope() { block_->LeaveBusy(); }
  TsgBlockBusyScope(const TsgBlockBusyScope&) = delete;
  TsgBlockBusyScope& operator=(const TsgBlockBusyScope&) = delete;

 private:
  TsgDXFBlock* block_;
};

}  // namespace quorvi
