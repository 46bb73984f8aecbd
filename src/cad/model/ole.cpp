/*
 * Holds an embedded OLE object as raw bytes decoded from hexadecimal text, plus two corners that
 * give its box. A leading block that is not storage data yields only a header byte. The object is
 * released on load, assign and destruction, and nothing here creates one.
 */
#include "cad/model/ole.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgDXFOle2Frame);

namespace {
// -1 marks a character that is not a hexadecimal digit.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}
}  // namespace

TsgDXFOle2Frame::~TsgDXFOle2Frame() { DestroyOleObject(); }

TFRect TsgDXFOle2Frame::GetBox() {
  TFRect box = BadRect;
  ExpandFRect(box, point_);
  ExpandFRect(box, point1_);
  return box;
}

void TsgDXFOle2Frame::Loaded(TsgDXFConverter* converter) {
  ChangeHandle(converter);
  DestroyOleObject();
  // Loading the object needs an OLE service, which this program does not have: the data stays
  // as it is and the frame shows no object.
}

void TsgDXFOle2Frame::AssignEntity(TsgDXFEntity* source) {
  TsgDXFCustomVertex::AssignEntity(source);
  // Released even when the source is not a frame.
  DestroyOleObject();
  auto* o = As<TsgDXFOle2Frame>(source);
  if (o == nullptr || o == this) return;
  point_ = o->point_;
  headerByte_ = o->headerByte_;
  data_ = o->data_;
  objectType_ = o->objectType_;
  point1_ = o->point1_;
}

bool TsgDXFOle2Frame::SetBinData(std::string_view hex) {
  const bool first = data_.empty();
  const std::size_t start = data_.size();
  // Odd-length text is reported false, but its complete pairs are still decoded and the trailing
  // digit is ignored.
  bool ok = hex.size() % 2 == 0;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
    const int hi = HexDigit(hex[i]);
    const int lo = HexDigit(hex[i + 1]);
    if (hi < 0 || lo < 0) {
      ok = false;
      break;
    }
    // Example: "4A" gives 4·16+10 = 74.
    data_.push_back(static_cast<char>(hi * 16 + lo));
  }
  const bool storage = hex.size() >= 4 && (hex[0] == 'D' || hex[0] == 'd') && (hex[1] == '0') &&
                       (hex[2] == 'C' || hex[2] == 'c') && (hex[3] == 'F' || hex[3] == 'f');
  if (first && !storage) {
    // Only the first block is treated this way; a block shorter than 25 bytes leaves the header
    // byte unchanged.
    if (data_.size() - start >= 25) headerByte_ = static_cast<std::uint8_t>(data_[start + 24]);
    data_.clear();
  }
  return ok;
}

}  // namespace quorvi
