// Qt's own texts and formats in Korean: the file dialogs (Look in, Open, Save, Cancel, Files of
// type, the file types and dates of their lists), the Yes/No buttons, the print dialog and the
// calendars of the date pickers. This is a Korean program, so Qt speaks Korean whatever locale the
// desktop has; the program's own texts are Korean already.
#pragma once

#include <memory>

class QApplication;
class QCoreApplication;
class QTranslator;

namespace quorvi {

// Loads Qt's Korean translation (qtbase_ko from Qt's translations folder) into the application.
// Returns the translator, owned by the application, or none when the translation is not installed
// (Qt's texts then stay English).
QTranslator* InstallQtTranslations(QCoreApplication& app);

// Makes Korean (South Korea) the locale of Qt's widgets: month and day names, the first day of
// the week, the languages of file-type names. Call before the application is made, so that no
// thread of Qt's runs while the default changes. Numbers the program reads and writes never go
// through a locale, so they are not touched. The environment and the C library's locale are not
// touched either: the file dialogs' lists take Korean through their own model (korean_file_list.h).
void UseKoreanLocale();

// The program's application, made as the program starts: Qt's widgets in Korean (UseKoreanLocale)
// before the application starts Qt's threads, then the application, then Qt's Korean texts. The
// environment and the C library's locale stay the desktop's, from start to end. argc and argv
// must outlive the application.
std::unique_ptr<QApplication> MakeKoreanApplication(int& argc, char** argv);

}  // namespace quorvi
