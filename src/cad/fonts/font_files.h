// The font file a face comes from, for the styles the program adds to a drawing: drawings name a
// TrueType font by its file ("arial.ttf" with the face "Arial"), and other programs find it so.
#pragma once

#include <string>
#include <string_view>

namespace quorvi {

// The font file a well-known face is registered from, as drawings name it ("Arial" -> "arial.ttf",
// "맑은 고딕" or "Malgun Gothic" -> "malgun.ttf", "굴림" -> "gulim.ttc"); empty for any other face.
// The face is CP949 bytes; ASCII case and blanks are ignored.
std::string KnownFontFileOfFace(std::string_view face);

}  // namespace quorvi
