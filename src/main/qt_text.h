// The one place where the program's CP949 texts cross into Qt's UTF-16 strings and back.
#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace quorvi {

// CP949 bytes as a widget text (a bad byte becomes one replacement character).
QString ToQt(std::string_view cp949_text);
// A widget text as CP949 bytes (a character the code page lacks becomes '?').
std::string FromQt(const QString& text);
// A Korean (or any) UTF-8 literal of the source as a widget text.
inline QString Utf8(const char* utf8) { return QString::fromUtf8(utf8); }

}  // namespace quorvi
