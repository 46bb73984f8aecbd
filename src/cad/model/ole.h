// OLE frames: an embedded OLE object kept as the bytes of its structured-storage file between two
// corners. This program has no OLE object service: the frame keeps its data and corners, is
// written back unchanged and shows no object.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "cad/geom/point.h"
#include "cad/model/lines_points.h"

namespace quorvi {

// The object an OLE service loads from the frame's data (with the storage it was loaded from).
class TsgOleObject {
 public:
  virtual ~TsgOleObject() = default;
};

class TsgDXFOle2Frame : public TsgDXFCustomVertex {
  SG_CLASS(TsgDXFOle2Frame, TsgDXFCustomVertex)
 public:
  TsgDXFOle2Frame() = default;
  ~TsgDXFOle2Frame() override;

  // The box of the two corners.
  TFRect GetBox() override;
  TsgCADEnities GetEntType() override { return ceOle2Frame; }
  // Handle; the object is released and loaded again from the data (never, without an OLE service).
  void Loaded(TsgDXFConverter* converter) override;
  void AssignEntity(TsgDXFEntity* source) override;

  // Appends the bytes written as pairs of hexadecimal digits. A first block that is not the start
  // of a structured-storage file ("D0CF") is a header: its 25th byte is kept as the header byte
  // and the data stays empty. False when the text holds something other than digit pairs; the
  // pairs before it are kept.
  bool SetBinData(std::string_view hex);
  void DestroyOleObject() { object_.reset(); }

  const std::string& GetData() const { return data_; }
  TsgOleObject* GetOleObject() const { return object_.get(); }
  const TFPoint& GetPoint1() const { return point1_; }
  void SetPoint1(const TFPoint& p) { point1_ = p; }
  std::uint8_t GetOleObjectType() const { return objectType_; }
  void SetOleObjectType(std::uint8_t v) { objectType_ = v; }
  std::uint8_t GetHeaderByte() const { return headerByte_; }
  void SetHeaderByte(std::uint8_t v) { headerByte_ = v; }

 private:
  std::string data_;  // bytes
  std::unique_ptr<TsgOleObject> object_;
  TFPoint point1_;
  std::uint8_t objectType_ = 2;
  std::uint8_t headerByte_ = 0;
};

}  // namespace quorvi
