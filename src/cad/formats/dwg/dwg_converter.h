// TsgDWGConverter: the drawing model of a DWG picture. Beside the model it keeps the stop flag the
// readers ask after every object, and it refuses, with the reader's error, version texts that no
// reader reads.
#pragma once

#include <cstdint>
#include <string>

#include "cad/model/converter.h"

namespace quorvi {

class TsgDWGConverter : public TsgDXFConverter {
 public:
  explicit TsgDWGConverter(const std::string& name = std::string());

  // The model's result; any result but 0 raises EdwgError: 1 and 2 as an old version, 3 and 255
  // as a new one, the message ending in the six-character version text between double quotes.
  int GetDWGVersion(const std::string& text, TsgDWGVersion& version) override;
  // The model's Initialize, then its sections, so that a DWG model always has its tables.
  void Initialize(const std::string& name) override;
  // The readers end their object loops after the current object.
  void StopLoading() override;
  bool GetStopped() const { return stopped_ != 0; }

 private:
  std::uint8_t stopped_ = 0;
};

}  // namespace quorvi
