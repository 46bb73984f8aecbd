/*
 * Puts Qt into Korean: MakeKoreanApplication sets the default locale first, then builds the
 * application, then loads and installs Qt's own Korean translation with the application as its
 * parent.
 */
#include "main/qt_translations.h"

#include <QApplication>
#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace quorvi {

QTranslator* InstallQtTranslations(QCoreApplication& app) {
  auto* translator = new QTranslator(&app);
  // Named by its file, not by the locale: Korean whatever the desktop's language is.
  if (!translator->load(QStringLiteral("qtbase_ko"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
      !QCoreApplication::installTranslator(translator)) {
    // On a failed load or a failed install, the translator is freed at once and null is returned.
    delete translator;
    return nullptr;
  }
  return translator;
}

void UseKoreanLocale() { QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea)); }

std::unique_ptr<QApplication> MakeKoreanApplication(int& argc, char** argv) {
  UseKoreanLocale();
  auto app = std::make_unique<QApplication>(argc, argv);
  InstallQtTranslations(*app);
  return app;
}

}  // namespace quorvi
