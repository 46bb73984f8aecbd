// TsgCADExtendedData: the extended data of one model object, an ordered list of typed values
// each with a DXF group code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cad/geom/lists.h"
#include "cad/geom/point.h"

namespace quorvi {

enum TsgExtDataType : std::uint8_t {
  edtEndefined = 0,
  edtByte = 1,
  edtInt16 = 2,
  edtInt = 3,
  edtint64 = 4,
  edtSingle = 5,
  edtDouble = 6,
  edtString = 7,
  edtF2DPoint = 8,
  edtF3DPoint = 9,
};

// The value of an item; the alternative's index is its TsgExtDataType.
using TsgExtValue = std::variant<std::monostate, std::uint8_t, std::int16_t, std::int32_t, std::int64_t, float,
                                 double, std::string, TF2DPoint, TFPoint>;

struct TsgExtData {
  TsgExtDataType Type = edtEndefined;
  std::int16_t Code = 0;
  TsgExtValue Value;  // a text holds at most 255 bytes; an empty text is stored as none
};

class TsgCADExtendedData {
 public:
  static constexpr std::uint8_t kUseCodeBit = 0x01;
  static constexpr std::uint8_t kSortedBit = 0x02;
  static constexpr std::size_t kMaxStringBytes = 255;

  TsgCADExtendedData() = default;
  virtual ~TsgCADExtendedData() = default;

  // Bit 0: the indexes given to the getters, setters and Delete are group codes.
  virtual bool GetUseCode() const { return (flags_ & kUseCodeBit) != 0; }
  virtual void SetUseCode(bool value);
  // Bit 1: the items stay sorted by group code (equal codes in the order they came).
  bool GetSorted() const { return (flags_ & kSortedBit) != 0; }
  virtual void SetSorted(bool value);

  // Each appends one item and returns it (valid until the list changes).
  TsgExtData* AddByte(std::int16_t code, std::uint8_t value);
  TsgExtData* AddInt16(std::int16_t code, std::int16_t value);
  TsgExtData* AddInt(std::int16_t code, std::int32_t value);
  TsgExtData* AddInt64(std::int16_t code, std::int64_t value);
  TsgExtData* AddSingle(std::int16_t code, float value);
  TsgExtData* AddDouble(std::int16_t code, double value);
  // The text is cut to 255 bytes on a whole-character boundary (CP949).
  TsgExtData* AddString(std::int16_t code, std::string_view value);
  TsgExtData* AddPoint2D(std::int16_t code, const TF2DPoint& value);
  TsgExtData* AddPoint(std::int16_t code, const TFPoint& value);
  // An item of the given type holding the given value.
  TsgExtData* AddExtData(std::int16_t code, TsgExtDataType type, TsgExtValue value);
  // The number of points (AddInt with count_code), then each point; nothing for none or empty.
  void AddListPoints(std::int16_t count_code, std::int16_t point_code, const TFPointList* points);
  void AddListPoints2D(std::int16_t count_code, std::int16_t point_code, const TF2DPointList* points);

  // Readers. A missing item, or one of another type, gives the neutral value.
  std::uint8_t GetDataByte(int index) const;
  std::int16_t GetDataInt16(int index) const;
  std::int32_t GetDataInt(int index) const;
  std::int64_t GetDataInt64(int index) const;
  float GetDataSingle(int index) const;
  double GetDataDouble(int index) const;
  std::string GetDataString(int index) const;
  TF2DPoint GetDataPoint2D(int index) const;
  TFPoint GetDataPoint(int index) const;
  TsgExtDataType GetDataType(int index) const;
  // A copy of the item; an empty item when absent.
  TsgExtData GetData(int index) const;
  // The item itself, none when absent.
  TsgExtData* GetExtData(int index);
  const TsgExtData* GetExtData(int index) const;
  // The group code at a position (never a code lookup); -1 when there is no such item.
  int GetDataCode(int position) const;
  int GetDataCount() const { return static_cast<int>(items_.size()); }

  // Writers: overwrite the value of an existing item of the same type; nothing otherwise.
  void SetDataByte(int index, std::uint8_t value);
  void SetDataInt16(int index, std::int16_t value);
  void SetDataInt(int index, std::int32_t value);
  void SetDataInt64(int index, std::int64_t value);
  void SetDataSingle(int index, float value);
  void SetDataDouble(int index, double value);
  void SetDataString(int index, std::string_view value);
  void SetDataPoint2D(int index, const TF2DPoint& value);
  void SetDataPoint(int index, const TFPoint& value);

  // Position of the first item with that group code; -1 when none.
  int IndexOfCode(int code) const;
  bool HasCode(int code, int* position = nullptr) const;
  // Removes the item (a position, or a code with the use-code flag); nothing when absent.
  void Delete(int index);
  void ClearData() { items_.clear(); }

  static int CompareExtDataByCode(const TsgExtData& a, const TsgExtData& b) { return a.Code - b.Code; }

 private:
  // Position of the item an index names under the current flags; -1 when none.
  int Locate(int index) const;
  TsgExtData* Append(std::int16_t code, TsgExtDataType type, TsgExtValue value);
  template <class T>
  T Get(int index, TsgExtDataType type) const;
  template <class T>
  void Set(int index, TsgExtDataType type, T value);

  std::vector<TsgExtData> items_;
  std::uint8_t flags_ = 0;
};

}  // namespace quorvi
