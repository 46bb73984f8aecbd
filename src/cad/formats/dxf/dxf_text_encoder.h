// The texts of a drawing as a DXF file holds them. The model keeps every text in the system's code
// page (CP949); the file is written in the drawing's own code page, named by $DWGCODEPAGE, so that
// another program reads the same characters: Hangul of a Korean drawing stays Hangul, the "°" of a
// Western drawing becomes its one byte there. A character the file's code page lacks is written
// "\U+XXXX", which DXF readers turn back into the character; nothing becomes a "?".
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/codepage.h"

namespace quorvi {

class TsgDXFTextEncoder {
 public:
  // The drawing's code-page number (TsgDXFConverter::GetCodePage). 0, and any number whose code
  // page this program cannot write, give the system's own code page, 949.
  explicit TsgDXFTextEncoder(int codePageNumber);

  int GetCodePageNumber() const { return number_; }
  // The $DWGCODEPAGE value: "ANSI_949", "ANSI_1252" …
  std::string GetDwgCodePageName() const;

  // The value of a group: ASCII as it is, other characters in the file's code page (a "\U+XXXX"
  // of the model's text becomes its character when the page holds it), "\U+XXXX" for a character
  // the page lacks, CR and LF as "^M" and "^J" so that the value stays on one line.
  std::string Encode(std::string_view text) const;

  // True when Encode gives the text back unchanged for any code page: ASCII without line breaks
  // or "\U+" notation.
  static bool IsPlain(std::string_view text);

  // The largest n <= maxBytes at which an encoded value can be cut without splitting a two-byte
  // character of the file's code page, a "\U+XXXX" or a "^J".
  std::size_t CutLength(std::string_view encoded, std::size_t maxBytes) const;

 private:
  // Length of the unit (character or escape) that starts at `at`.
  std::size_t UnitLength(std::string_view encoded, std::size_t at) const;
  bool IsLeadByte(unsigned char b) const;

  int number_ = 949;
  CodePage page_ = CodePage::Cp949;
};

}  // namespace quorvi
