/*
 * Keeps the typed, group-coded items of one object's extended data in a vector and serves adds,
 * reads, writes and deletes on it. Every add goes through Append, which either pushes to the end
 * or, when the sorted flag is set, inserts by group code. Every read, write and delete goes
 * through Locate, which turns the caller's index into a position: as a group code when the
 * use-code flag is set, else as a plain position. Texts are cut to kMaxStringBytes on every path
 * that stores one, and reads and writes only touch an item whose stored type matches the one asked
 * for.
 */
#include "cad/model/extended_data.h"

#include <algorithm>

#include "platform/codepage.h"

namespace quorvi {

namespace {

// Every text that enters the list passes through here, so no stored text is longer than
// kMaxStringBytes (255) bytes.
std::string CutText(std::string_view text) { return cut_text(text, TsgCADExtendedData::kMaxStringBytes); }

}  // namespace

void TsgCADExtendedData::SetUseCode(bool value) {
  // Only changes how later indexes are read; the items themselves are not touched.
  flags_ = value ? (flags_ | kUseCodeBit) : (flags_ & ~kUseCodeBit);
}

void TsgCADExtendedData::SetSorted(bool value) {
  flags_ = value ? (flags_ | kSortedBit) : (flags_ & ~kSortedBit);
  // Turning the flag on reorders the present items at once, and stable_sort keeps equal codes in
  // their current order. Turning it off leaves the order as it is, and later items are then pushed
  // to the end.
  if (value)
    std::stable_sort(items_.begin(), items_.end(),
                     [](const TsgExtData& a, const TsgExtData& b) { return CompareExtDataByCode(a, b) < 0; });
}

TsgExtData* TsgCADExtendedData::Append(std::int16_t code, TsgExtDataType type, TsgExtValue value) {
  TsgExtData item{type, code, std::move(value)};
  if (GetSorted()) {
    // After every item of an equal code, so equal codes keep their order of arrival.
    const auto at = std::upper_bound(items_.begin(), items_.end(), item, [](const TsgExtData& a, const TsgExtData& b) {
      return CompareExtDataByCode(a, b) < 0;
    });
    // Example: with codes 10, 40, 40, 70 and a new 40, upper_bound stops at the 70, so the item
    // goes to position 3. The vector insert may move items, so pointers returned earlier may no
    // longer be valid.
    return &*items_.insert(at, std::move(item));
  }
  items_.push_back(std::move(item));
  return &items_.back();
}

TsgExtData* TsgCADExtendedData::AddByte(std::int16_t code, std::uint8_t value) { return Append(code, edtByte, value); }
TsgExtData* TsgCADExtendedData::AddInt16(std::int16_t code, std::int16_t value) { return Append(code, edtInt16, value); }
TsgExtData* TsgCADExtendedData::AddInt(std::int16_t code, std::int32_t value) { return Append(code, edtInt, value); }
TsgExtData* TsgCADExtendedData::AddInt64(std::int16_t code, std::int64_t value) { return Append(code, edtint64, value); }
TsgExtData* TsgCADExtendedData::AddSingle(std::int16_t code, float value) { return Append(code, edtSingle, value); }
TsgExtData* TsgCADExtendedData::AddDouble(std::int16_t code, double value) { return Append(code, edtDouble, value); }
TsgExtData* TsgCADExtendedData::AddString(std::int16_t code, std::string_view value) {
  return Append(code, edtString, CutText(value));
}
TsgExtData* TsgCADExtendedData::AddPoint2D(std::int16_t code, const TF2DPoint& value) {
  return Append(code, edtF2DPoint, value);
}
TsgExtData* TsgCADExtendedData::AddPoint(std::int16_t code, const TFPoint& value) {
  return Append(code, edtF3DPoint, value);
}

TsgExtData* TsgCADExtendedData::AddExtData(std::int16_t code, TsgExtDataType type, TsgExtValue value) {
  // Only a text alternative is cut; other alternatives are stored as passed.
  if (auto* s = std::get_if<std::string>(&value)) *s = CutText(*s);
  return Append(code, type, std::move(value));
}

void TsgCADExtendedData::AddListPoints(std::int16_t count_code, std::int16_t point_code, const TFPointList* points) {
  // A null or empty list adds nothing, not even the count item.
  if (points == nullptr || points->empty()) return;
  AddInt(count_code, static_cast<std::int32_t>(points->size()));
  // With the sorted flag set, the count item and the points each land by their own codes. So with
  // count_code 90 and point_code 10, the points come before the count.
  for (const TFPoint& p : *points) AddPoint(point_code, p);
}

void TsgCADExtendedData::AddListPoints2D(std::int16_t count_code, std::int16_t point_code,
                                         const TF2DPointList* points) {
  if (points == nullptr || points->empty()) return;
  AddInt(count_code, static_cast<std::int32_t>(points->size()));
  for (const TF2DPoint& p : *points) AddPoint2D(point_code, p);
}

int TsgCADExtendedData::IndexOfCode(int code) const {
  if (GetSorted()) {
    // Binary search relies on sorted mode keeping items ordered by code, which SetSorted and
    // Append maintain. lower_bound finds the first of equal codes, the same item the linear scan
    // below returns.
    const auto it = std::lower_bound(items_.begin(), items_.end(), code,
                                     [](const TsgExtData& a, int c) { return a.Code < c; });
    if (it != items_.end() && it->Code == code) return static_cast<int>(it - items_.begin());
    return -1;
  }
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i].Code == code) return static_cast<int>(i);
  return -1;
}

bool TsgCADExtendedData::HasCode(int code, int* position) const {
  const int i = IndexOfCode(code);
  if (position != nullptr) *position = i;
  return i >= 0;
}

int TsgCADExtendedData::Locate(int index) const {
  // With the use-code flag, the index is a group code and names the first item carrying it. For
  // example, codes 1000, 1040, 1040 and index 1040 give position 1. A later item of the same code
  // is reachable only by position with the flag off.
  if (GetUseCode()) return IndexOfCode(index);
  if (index < 0 || static_cast<std::size_t>(index) >= items_.size()) return -1;
  return index;
}

template <class T>
T TsgCADExtendedData::Get(int index, TsgExtDataType type) const {
  const int i = Locate(index);
  if (i < 0) return T{};
  const TsgExtData& item = items_[static_cast<std::size_t>(i)];
  // A value is read only as the type it was stored with.
  if (item.Type != type) return T{};
  // Type and variant alternative can still differ, for example for an item added through
  // AddExtData with an empty value; the neutral value is returned then too.
  const T* v = std::get_if<T>(&item.Value);
  return v != nullptr ? *v : T{};
}

template <class T>
void TsgCADExtendedData::Set(int index, TsgExtDataType type, T value) {
  const int i = Locate(index);
  if (i < 0) return;
  TsgExtData& item = items_[static_cast<std::size_t>(i)];
  // An item of the type takes the value even when it was added without one (an empty text, or
  // AddExtData with no value): that is how an empty text is given a value again.
  if (item.Type != type) return;
  item.Value = std::move(value);
}

std::uint8_t TsgCADExtendedData::GetDataByte(int index) const { return Get<std::uint8_t>(index, edtByte); }
std::int16_t TsgCADExtendedData::GetDataInt16(int index) const { return Get<std::int16_t>(index, edtInt16); }
std::int32_t TsgCADExtendedData::GetDataInt(int index) const { return Get<std::int32_t>(index, edtInt); }
std::int64_t TsgCADExtendedData::GetDataInt64(int index) const { return Get<std::int64_t>(index, edtint64); }
float TsgCADExtendedData::GetDataSingle(int index) const { return Get<float>(index, edtSingle); }
double TsgCADExtendedData::GetDataDouble(int index) const { return Get<double>(index, edtDouble); }
std::string TsgCADExtendedData::GetDataString(int index) const { return Get<std::string>(index, edtString); }
TF2DPoint TsgCADExtendedData::GetDataPoint2D(int index) const { return Get<TF2DPoint>(index, edtF2DPoint); }
TFPoint TsgCADExtendedData::GetDataPoint(int index) const { return Get<TFPoint>(index, edtF3DPoint); }

TsgExtDataType TsgCADExtendedData::GetDataType(int index) const {
  const int i = Locate(index);
  return i < 0 ? edtEndefined : items_[static_cast<std::size_t>(i)].Type;
}

TsgExtData TsgCADExtendedData::GetData(int index) const {
  const int i = Locate(index);
  // An absent item gives a default TsgExtData: type edtEndefined, code 0, no value.
  return i < 0 ? TsgExtData{} : items_[static_cast<std::size_t>(i)];
}

TsgExtData* TsgCADExtendedData::GetExtData(int index) {
  const int i = Locate(index);
  return i < 0 ? nullptr : &items_[static_cast<std::size_t>(i)];
}

const TsgExtData* TsgCADExtendedData::GetExtData(int index) const {
  const int i = Locate(index);
  return i < 0 ? nullptr : &items_[static_cast<std::size_t>(i)];
}

int TsgCADExtendedData::GetDataCode(int position) const {
  // Always a position, whatever the use-code flag, so a caller can walk every item from 0 to
  // GetDataCount() - 1 and read its code.
  if (position < 0 || static_cast<std::size_t>(position) >= items_.size()) return -1;
  return items_[static_cast<std::size_t>(position)].Code;
}

void TsgCADExtendedData::SetDataByte(int index, std::uint8_t value) { Set(index, edtByte, value); }
void TsgCADExtendedData::SetDataInt16(int index, std::int16_t value) { Set(index, edtInt16, value); }
void TsgCADExtendedData::SetDataInt(int index, std::int32_t value) { Set(index, edtInt, value); }
void TsgCADExtendedData::SetDataInt64(int index, std::int64_t value) { Set(index, edtint64, value); }
void TsgCADExtendedData::SetDataSingle(int index, float value) { Set(index, edtSingle, value); }
void TsgCADExtendedData::SetDataDouble(int index, double value) { Set(index, edtDouble, value); }
// The text is cut before Set, so an overwritten text is held to the same limit as an added one.
void TsgCADExtendedData::SetDataString(int index, std::string_view value) { Set(index, edtString, CutText(value)); }
void TsgCADExtendedData::SetDataPoint2D(int index, const TF2DPoint& value) { Set(index, edtF2DPoint, value); }
void TsgCADExtendedData::SetDataPoint(int index, const TFPoint& value) { Set(index, edtF3DPoint, value); }

void TsgCADExtendedData::Delete(int index) {
  const int i = Locate(index);
  if (i < 0) return;
  // Erasing keeps the order of the rest, so a sorted list stays sorted; the items after it move
  // down one position.
  items_.erase(items_.begin() + i);
}

}  // namespace quorvi
