#include "main/korean_file_list.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QLocale>

namespace quorvi {

namespace {

// The columns of Qt's file system model.
enum FileColumn : int { kName, kSize, kType, kModified };

QLocale Korean() { return QLocale(QLocale::Korean, QLocale::SouthKorea); }

}  // namespace

KoreanFileListModel::KoreanFileListModel(QObject* parent) : QIdentityProxyModel(parent) {}

QVariant KoreanFileListModel::data(const QModelIndex& index, int role) const {
  const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
  if (role != Qt::DisplayRole || files == nullptr || !index.isValid() || index.column() == kName) {
    return QIdentityProxyModel::data(index, role);
  }
  const QModelIndex source = mapToSource(index);
  switch (index.column()) {
    case kSize:
      // Folders show no size, as in Qt's own list.
      if (files->isDir(source)) return QString();
      return Korean().formattedDataSize(files->size(source));
    case kType:
      if (files->isDir(source)) return QString::fromUtf8("폴더");
      return QIdentityProxyModel::data(index, role);  // the file type's own name, Korean already
    case kModified:
      return Korean().toString(files->lastModified(source), QLocale::ShortFormat);
    default:
      return QIdentityProxyModel::data(index, role);
  }
}

void UseKoreanFileList(QFileDialog& dialog) {
  dialog.setOption(QFileDialog::DontUseNativeDialog, true);
  dialog.setProxyModel(new KoreanFileListModel(&dialog));
}

}  // namespace quorvi
