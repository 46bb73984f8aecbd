// The file dialogs' list in Korean whatever locales the machine has. Qt's list dates and sizes its
// files by the system locale (the environment's, which may be C or a language the machine has no
// Korean data for) and names a folder's type in English; this model, laid over the dialog's file
// system model, says them with the Korean locale: "26. 12. 14. 오후 3:07", "4.88 KiB", "100 바이트",
// "폴더". The program never changes the environment or the C library's locale for it: Qt's threads
// are running by then.
#pragma once

#include <QIdentityProxyModel>

class QFileDialog;

namespace quorvi {

class KoreanFileListModel final : public QIdentityProxyModel {
 public:
  explicit KoreanFileListModel(QObject* parent = nullptr);

  QVariant data(const QModelIndex& index, int role) const override;
};

// Lays the Korean list over a file dialog (the dialog's own widgets, not the desktop's: only they
// take a model). The dialog owns the model.
void UseKoreanFileList(QFileDialog& dialog);

}  // namespace quorvi
