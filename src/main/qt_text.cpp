/*
 * Converts between CP949 byte strings and QString through UTF-16, using the codepage module's
 * converters.
 */
#include "main/qt_text.h"

#include "platform/codepage.h"

namespace quorvi {

QString ToQt(std::string_view cp949_text) {
  const std::u16string wide = to_utf16(cp949_text, CodePage::Cp949);
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

std::string FromQt(const QString& text) {
  // Reads QString's UTF-16 buffer as char16_t, with its length counted in code units.
  const std::u16string wide(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
  return from_utf16(wide, CodePage::Cp949);
}

}  // namespace quorvi
