// The multiline-text layout: turns a multiline text value with its inline format codes into
// single-line runs placed in block coordinates, wrapping lines at the reference width.
//
// Format codes understood (case matters where the pair differs by case):
//   \P  paragraph break        \X, \N  treated as a paragraph break       \~  non-breaking blank
//   \L \l  underline on/off    \O \o  overline on/off    \K \k  strike-through on/off
//   \f<face>|b1|i0|...;  \F<file>;  font (face name or font file; b and i switch bold and italic)
//   \H<h>; \H<f>x;  height (absolute or relative)      \W<w>; \W<f>x;  width factor
//   \Q<angle>;  oblique angle       \C<index>;  colour index      \c<rgb>;  true colour
//   \T..; \A..; \p..;  tracking, vertical alignment, paragraph settings: read and ignored
//   \S<up>^<down>;  \S<up>/<down>;  \S<up>#<down>;  stacked text, shown inline as "up/down"
//   \U+XXXX  Unicode character     \M+nXXXX  double-byte character of code page n
//   \\ \{ \}  the characters themselves     {  }  group: format changes end with the group
//   %%d °  %%p ±  %%c ∅  %%%  %  %%u %%o  underline/overline toggles  %%nnn  character nnn
//   ^I  tab    ^J  line break    ^<blank>  a caret
// Anything else after a backslash is shown as typed, so no character of the value is lost.
//
// Placement: the first line's cap height touches y = 0 and lines go down (negative y). Each line's
// baseline lies its tallest height below the previous pitch; the pitch between baselines is
// 5/3 x height x line spacing factor ("at least" style 1 uses the line's tallest height, "exactly"
// style 2 the text's height). Lines are aligned left, centred or right by the attachment's column
// inside max(widest line, reference width).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage.h"

namespace quorvi {

// The look of a run of characters. Colour: an index 0..256 (256 by layer, 0 by block) or, when
// true_color is set, rgb holds the colour as 0xRRGGBB.
struct MTextRunStyle {
  std::string font;  // face name or font file; empty = the multiline text's style
  bool bold = false;
  bool italic = false;
  double height = 0.0;
  double width_factor = 1.0;
  double oblique = 0.0;
  int color_index = 256;
  bool true_color = false;
  std::uint32_t rgb = 0;
  bool underline = false;
  bool overline = false;
  bool strike = false;

  bool operator==(const MTextRunStyle&) const = default;
};

// One run of a laid-out line: text of one look, starting at (x, y) on its baseline.
struct MTextRun {
  std::u16string text;
  MTextRunStyle style;
  double x = 0.0;
  double y = 0.0;
  double width = 0.0;  // measured advance in drawing units
  int line = 0;        // zero-based line number
};

// A straight stroke drawn with the text (underline, overline, strike-through).
struct MTextStroke {
  double x1 = 0.0, y1 = 0.0, x2 = 0.0, y2 = 0.0;
  MTextRunStyle style;
};

struct MTextLayoutParams {
  MTextRunStyle base;                // the multiline text's style, height and colour
  double rect_width = 0.0;           // wrap width; 0 or less: no wrapping
  double line_spacing_factor = 1.0;  // values outside (0.25, 4] count as 1
  int line_spacing_style = 1;        // 1 at least, 2 exactly
  int attachment = 1;                // 1..9; 10 counts as top left
  CodePage code_page = CodePage::Cp949;
};

// Advance width in drawing units of a run's text in the run's look.
using MTextMeasure = std::function<double(const MTextRun&)>;

struct MTextLayout {
  std::vector<MTextRun> runs;
  std::vector<MTextStroke> strokes;
  int line_count = 0;
  double width = 0.0;   // widest line
  double height = 0.0;  // from y = 0 down to the last baseline
};

// One element of a parsed value: a character in a look, or a line break.
struct MTextAtom {
  char16_t ch = 0;
  int style = 0;         // index into MTextParsed::styles
  bool is_break = false;  // paragraph or line break
  bool no_break = false;  // a blank that does not end a word
};

struct MTextParsed {
  std::vector<MTextAtom> atoms;
  std::vector<MTextRunStyle> styles;
};

// Reads a value's format codes. The value is in the given code page; characters come out wide.
MTextParsed ParseMTextValue(std::string_view value, const MTextRunStyle& base, CodePage cp);

// Lays out a value. Returns no runs for a value without visible characters.
MTextLayout LayoutMText(std::string_view value, const MTextLayoutParams& params,
                        const MTextMeasure& measure);

// A rough advance for tests and callers without fonts: 0.6 of the height per Latin character,
// 1.0 per wide (CJK) character, times the width factor.
double EstimateMTextWidth(const MTextRun& run);

}  // namespace quorvi
