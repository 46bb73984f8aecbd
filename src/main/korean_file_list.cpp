#include "main/korean_file_list.h"

#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLocale>
#include <QTreeView>
#include <algorithm>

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
  // The Korean sizes and dates are longer than the columns Qt's list gives them: each column wide
  // enough for its widest text.
  if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"))) {
    const QFontMetrics metrics(view->font());
    const QLocale korean = Korean();
    const auto fit = [&](int column, const QStringList& widest) {
      int width = 0;
      for (const QString& text : widest) width = std::max(width, metrics.horizontalAdvance(text));
      width += 4 * metrics.averageCharWidth();
      if (view->header()->sectionSize(column) < width) view->header()->resizeSection(column, width);
    };
    fit(kSize, {korean.formattedDataSize(1023), korean.formattedDataSize(1023 * 1024 + 1000)});
    fit(kModified, {korean.toString(QDateTime(QDate(2028, 12, 28), QTime(12, 58)), QLocale::ShortFormat)});
    // Wide enough that the four columns show beside the folders without scrolling.
    int columns = 0;
    for (int c = kName; c <= kModified; ++c) columns += view->header()->sectionSize(c);
    const int wanted = dialog.sizeHint().width() - view->sizeHint().width() + columns + 2 * metrics.averageCharWidth();
    dialog.resize(std::max(dialog.sizeHint().width(), wanted), std::max(dialog.sizeHint().height(), 30 * metrics.height()));
  }
}

}  // namespace quorvi
