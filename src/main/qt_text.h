// Texts crossing into Qt's strings: the program's CP949 texts through the dialogs' converters
// (qt_text, cp949_text), and the UTF-8 literals of the source.
#pragma once

#include <QString>

#include "dialogs/form_support.h"

namespace quorvi {

// A Korean (or any) UTF-8 literal of the source as a widget text.
inline QString Utf8(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace quorvi
