// Qt's own texts in Korean: the file dialogs (Look in, Open, Save, Cancel, Files of type), the
// Yes/No buttons and the print dialog. This is a Korean program, so Qt's Korean translation is
// loaded whatever locale the desktop has; the program's own texts are Korean already.
#pragma once

class QCoreApplication;
class QTranslator;

namespace quorvi {

// Loads Qt's Korean translation (qtbase_ko from Qt's translations folder) into the application.
// Returns the translator, owned by the application, or none when the translation is not installed
// (Qt's texts then stay English).
QTranslator* InstallQtTranslations(QCoreApplication& app);

}  // namespace quorvi
