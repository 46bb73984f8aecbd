#include "cad/formats/dwg/dwg_converter.h"

#include "cad/formats/dwg/dwg_error.h"

namespace quorvi {

TsgDWGConverter::TsgDWGConverter(const std::string& name) : TsgDXFConverter(name) {
  // The base constructor runs before this class exists, so its call of Initialize reached only
  // the base; the sections are added here.
  InitializeSections();
}

int TsgDWGConverter::GetDWGVersion(const std::string& text, TsgDWGVersion& version) {
  const int result = TsgDXFConverter::GetDWGVersion(text, version);
  if (result == 0) return result;
  const std::string quoted = " \"" + text.substr(0, 6) + "\"";
  if (result == 1 || result == 2) throw EdwgError("Unsupported old DWG version ID:" + quoted);
  throw EdwgError("Unsupported new DWG version ID:" + quoted);
}

void TsgDWGConverter::Initialize(const std::string& name) {
  TsgDXFConverter::Initialize(name);
  InitializeSections();
}

void TsgDWGConverter::StopLoading() {
  TsgDXFConverter::StopLoading();
  stopped_ = 1;
}

}  // namespace quorvi
