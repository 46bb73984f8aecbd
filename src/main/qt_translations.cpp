#include "main/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <clocale>
#include <cstdlib>

namespace quorvi {

QTranslator* InstallQtTranslations(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  // Named by its file, not by the locale: Korean whatever the desktop's language is.
  if (!translator->load(QStringLiteral("qtbase_ko"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    delete translator;
    return nullptr;
  }
  return translator;
}

void UseKoreanLocale() { QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea)); }

KoreanDatesWhileQtStarts::KoreanDatesWhileQtStarts() {
  for (Variable& v : saved_) {
    if (const char* value = std::getenv(v.name)) v.value = value;
  }
  // LC_ALL would override the time category: its locale stands in LANG for the other categories
  // meanwhile.
  if (saved_[0].value) {
    ::setenv("LANG", saved_[0].value->c_str(), 1);
    ::unsetenv("LC_ALL");
  }
  ::setenv("LC_TIME", "ko_KR.UTF-8", 1);
}

KoreanDatesWhileQtStarts::~KoreanDatesWhileQtStarts() { Restore(); }

void KoreanDatesWhileQtStarts::Restore() {
  if (restored_) return;
  restored_ = true;
  for (const Variable& v : saved_) {
    if (v.value) {
      ::setenv(v.name, v.value->c_str(), 1);
    } else {
      ::unsetenv(v.name);
    }
  }
  std::setlocale(LC_ALL, "");
}

}  // namespace quorvi
