// Qt's own texts and formats in Korean: the file dialogs (Look in, Open, Save, Cancel, Files of
// type, the file types and dates of their lists), the Yes/No buttons, the print dialog and the
// calendars of the date pickers. This is a Korean program, so Qt speaks Korean whatever locale the
// desktop has; the program's own texts are Korean already.
#pragma once

class QCoreApplication;
class QTranslator;

namespace quorvi {

// Loads Qt's Korean translation (qtbase_ko from Qt's translations folder) into the application.
// Returns the translator, owned by the application, or none when the translation is not installed
// (Qt's texts then stay English).
QTranslator* InstallQtTranslations(QCoreApplication& app);

// Makes Korean (South Korea) the locale of Qt's widgets: month and day names, the first day of
// the week, dates in lists, the languages of file-type names. Call before the first widget is
// made. Numbers the program reads and writes never go through a locale, so they are not touched.
void UseKoreanLocale();

}  // namespace quorvi
