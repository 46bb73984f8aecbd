// Qt's own texts and formats in Korean: the file dialogs (Look in, Open, Save, Cancel, Files of
// type, the file types and dates of their lists), the Yes/No buttons, the print dialog and the
// calendars of the date pickers. This is a Korean program, so Qt speaks Korean whatever locale the
// desktop has; the program's own texts are Korean already.
#pragma once

#include <optional>
#include <string>

class QCoreApplication;
class QTranslator;

namespace quorvi {

// Loads Qt's Korean translation (qtbase_ko from Qt's translations folder) into the application.
// Returns the translator, owned by the application, or none when the translation is not installed
// (Qt's texts then stay English).
QTranslator* InstallQtTranslations(QCoreApplication& app);

// Makes Korean (South Korea) the locale of Qt's widgets: month and day names, the first day of
// the week, the languages of file-type names. Call before the first widget is made. Numbers the
// program reads and writes never go through a locale, so they are not touched.
void UseKoreanLocale();

// Qt takes the date formats of its file lists from the environment's time category (LC_TIME,
// overridden by LC_ALL) once, while the application is made. This says Korean there for that
// moment only:
//
//   KoreanDatesWhileQtStarts korean;
//   QApplication app(argc, argv);
//   korean.Restore();
//
// Restore gives the environment back as it was and has the C library read its locale from it
// again, so that everything else (the keyboard's input method among them) keeps the desktop's
// locale. The destructor restores too, when Restore was not called.
class KoreanDatesWhileQtStarts {
 public:
  KoreanDatesWhileQtStarts();
  ~KoreanDatesWhileQtStarts();
  KoreanDatesWhileQtStarts(const KoreanDatesWhileQtStarts&) = delete;
  KoreanDatesWhileQtStarts& operator=(const KoreanDatesWhileQtStarts&) = delete;

  void Restore();

 private:
  struct Variable {
    const char* name;
    std::optional<std::string> value;  // none: not set
  };
  Variable saved_[3] = {{"LC_ALL", {}}, {"LC_TIME", {}}, {"LANG", {}}};
  bool restored_ = false;
};

}  // namespace quorvi
