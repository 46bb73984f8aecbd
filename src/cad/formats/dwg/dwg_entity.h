// TdwgEntity: the base of every reader of a graphical DWG object. It reads the data every entity
// begins and ends with (mode, colour, line type, layer, owner and chain handles), resolves layer,
// line type and colour into the model entity and names the group the entity goes to. A kind
// derives from it and reads its own fields in ReadEntityData.
#pragma once

#include <cstdint>
#include <string>

#include "cad/formats/dwg/bit_cursor.h"
#include "cad/formats/dwg/dwg_object.h"
#include "cad/geom/point.h"

namespace quorvi {

// The colour number that leaves the model entity's colour untouched.
inline constexpr std::int32_t kDwgColorNotSet = 0x7FFFFFFF;

class TdwgEntity : public TdwgObject {
 public:
  using TdwgObject::TdwgObject;

  // Common entity data; calls ReadEntityData where the kind's own data lies. Kinds with handles of
  // their own override it, call this and then read their handles.
  void ReadData(TdwgBitCursor& cursor) override;
  // Line type, layer and colour. Overrides resolve their own handles and call this.
  void References(TdwgReader& reader) override;
  // The owner handle's model object, else the space block of layout 1 (paper space mode) or
  // layout 0; sets the reader's next handle to NextHandle.
  TsgDXFEntity* GetOwner(TdwgReader& reader) override;

  // The kind's own data; nothing in the base.
  virtual void ReadEntityData(TdwgBitCursor& cursor) { (void)cursor; }
  // Skips the embedded graphics: an RL byte count (2010: a BLL), then that many bytes.
  virtual void SkipGraphics(TdwgBitCursor& cursor);
  // One application's extended data, [start, end) in bits of `data`'s buffer. Nothing in the base;
  // kinds that keep values from it walk the items with ReadDwgXDataItem.
  virtual void ReadExtendedData(const TdwgBitCursor& data, std::uint64_t start, std::uint64_t end) {
    (void)data; (void)start; (void)end;
  }

  std::uint64_t OwnerHandle = 0;  // 0 when EntityMode names model or paper space
  std::uint64_t NextHandle = 0;   // the entity that follows in its chain
  std::uint64_t LayerHandle = 0;
  std::uint64_t LTypeHandle = 0;
  int LTypeFlags = 0;             // BB, 0 before 2000
  std::int32_t ColorNumber = kDwgColorNotSet;
  std::uint8_t EntityMode = 0;    // 0 owner handle present, 1 paper space, 2 model space

 protected:
  std::int32_t ReactorCount = 0;
  bool LTypeByLayer = false;      // R13 and R14 only
  bool NoLinks = false;
  int PlotStyleFlags = 0;
  int MaterialFlags = 0;
};

// One item of extended data.
struct TdwgXDataItem {
  int Code = -1;              // the DWG item code (0 string, 2 control, 3 layer, 4 binary, 5 handle,
                              // 10..13 point, 40..42 real, 70 short, 71 long)
  std::string Text;           // code 0 (the model's code page) and code 4 (raw bytes)
  std::int32_t Integer = 0;   // codes 2, 70, 71
  double Real = 0.0;          // codes 40..42
  TFPoint Point{0.0, 0.0, 0.0};  // codes 10..13
  std::uint64_t Handle = 0;   // codes 3 and 5
};

// Reads the item at `cursor` into `item` and returns true; false (cursor unchanged) at `end` or at
// an item that would pass `end` or whose code is unknown, which ends the list. A string comes as
// the model keeps it: from its own code page when it names one, else from the drawing's
// `codepage` (DwgAnsiText), or from UTF-16 (2007 and later).
bool ReadDwgXDataItem(TsgDWGVersion version, TdwgBitCursor& cursor, std::uint64_t end, TdwgXDataItem& item,
                      int codepage = 0);

}  // namespace quorvi
