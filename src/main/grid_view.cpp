#include "main/grid_view.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "main/qt_text.h"
#include "platform/codepage.h"

namespace quorvi {

StringGridModel::StringGridModel(StringGrid& grid, GridRoles roles, QObject* parent)
    : QAbstractTableModel(parent), grid_(grid), roles_(std::move(roles)) {
  // The model starts with the grid as it is: nothing before is news to it.
  grid_.TakeChanges();
  if (roles_.marks != nullptr) roles_.marks->TakeChanges();
  rows_ = std::max(grid_.RowCount() - 1, 0);
  cols_ = grid_.ColCount();
}

int StringGridModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : rows_; }

int StringGridModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : cols_; }

QVariant StringGridModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  const int col = index.column();
  const int row = GridRow(index.row());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
      return qt_text(grid_.Cell(col, row));
    case Qt::BackgroundRole:
    case Qt::ForegroundRole: {
      if (!roles_.cell_color) return {};
      QColor brush;
      QColor font;
      roles_.cell_color(col, row, brush, font);
      const QColor& c = role == Qt::BackgroundRole ? brush : font;
      return c.isValid() ? QVariant(c) : QVariant();
    }
    case Qt::TextAlignmentRole:
      if (!roles_.alignment) return {};
      return QVariant(static_cast<int>(roles_.alignment(col, row)));
    default:
      return {};
  }
}

QVariant StringGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) {
    return role == Qt::DisplayRole ? QVariant(QString::number(section + 1)) : QVariant();
  }
  if (role == Qt::DisplayRole) return qt_text(grid_.Cell(section, 0));
  if (role == Qt::TextAlignmentRole && roles_.alignment) {
    return QVariant(static_cast<int>(roles_.alignment(section, 0)));
  }
  return {};
}

Qt::ItemFlags StringGridModel::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (roles_.can_edit && roles_.can_edit(index.column(), GridRow(index.row()))) f |= Qt::ItemIsEditable;
  return f;
}

bool StringGridModel::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole) return false;
  const int col = index.column();
  const int row = GridRow(index.row());
  if (!roles_.can_edit || !roles_.can_edit(col, row)) return false;
  std::string text = cp949_text(value.toString());
  const std::size_t max = roles_.max_bytes ? roles_.max_bytes(col, row) : 0;
  if (max > 0 && text.size() > max) text = cut_text(text, max);
  const bool changed = grid_.Cell(col, row) != text;
  if (!grid_.SetCell(col, row, text)) return false;
  emit dataChanged(index, index);
  if (changed && roles_.edited) roles_.edited(col, row);
  return true;
}

void StringGridModel::Sync() {
  const GridChanges cells = grid_.TakeChanges();
  const GridChanges marks = roles_.marks != nullptr ? roles_.marks->TakeChanges() : GridChanges{};
  const int rows = std::max(grid_.RowCount() - 1, 0);
  const int cols = grid_.ColCount();
  if (rows != rows_ || cols != cols_) {
    beginResetModel();
    rows_ = rows;
    cols_ = cols;
    endResetModel();
    return;
  }
  // A count changed and came back: any cell may differ.
  GridChanges everything;
  everything.last_col = cols_ - 1;
  everything.last_row = rows_;
  CellsChanged(cells.counts ? everything : cells, true);
  CellsChanged(marks.counts ? everything : marks, false);
}

void StringGridModel::CellsChanged(const GridChanges& block, bool header) {
  if (!block.HasCells()) return;
  const int first_col = std::max(block.first_col, 0);
  const int last_col = std::min(block.last_col, cols_ - 1);
  if (first_col > last_col) return;
  if (header && block.first_row <= 0 && block.last_row >= 0) {
    emit headerDataChanged(Qt::Horizontal, first_col, last_col);
  }
  // Grid rows 1 and below are the view's rows 0 and below.
  const int first_row = std::max(block.first_row, 1) - 1;
  const int last_row = std::min(block.last_row, rows_) - 1;
  if (first_row > last_row) return;
  emit dataChanged(index(first_row, first_col), index(last_row, last_col));
}

namespace {

// Texts made only of these characters are as wide as the sum of their characters' advances, when
// the font moves none of them against another (shaping checked pair by pair).
constexpr char16_t kPlainCharacters[] = u"0123456789.,:-";

// The widths of texts as sums of their characters' advances, in 1/64 pixel (the font engine's
// own unit, so sums are exact).
class AdvanceSums {
 public:
  explicit AdvanceSums(const QFont& font) {
    advance_.fill(-1);
    const QFontMetricsF metrics(font);
    auto width = [&metrics](const QString& text) { return std::llround(metrics.horizontalAdvance(text) * 64); };
    for (const char16_t* c = kPlainCharacters; *c != 0; ++c) advance_[*c] = width(QString(QChar(*c)));
    usable_ = true;
    for (const char16_t* a = kPlainCharacters; *a != 0 && usable_; ++a) {
      for (const char16_t* b = kPlainCharacters; *b != 0 && usable_; ++b) {
        usable_ = width(QString(QChar(*a)) + QChar(*b)) == advance_[*a] + advance_[*b];
      }
    }
  }

  // The width of a text of plain characters; -1 for any other text (or when the font kerns them).
  std::int64_t Of(const QString& text) const {
    if (!usable_ || text.isEmpty()) return -1;
    std::int64_t sum = 0;
    for (const QChar c : text) {
      if (c.unicode() >= advance_.size() || advance_[c.unicode()] < 0) return -1;
      sum += advance_[c.unicode()];
    }
    return sum;
  }

 private:
  std::array<std::int64_t, 128> advance_{};
  bool usable_ = false;
};

}  // namespace

// Editors of the grid cells: a drop-down list where the owner names items, else a line edit that
// never holds more CP949 bytes than the cell may keep. While its view sizes columns to their
// contents, it measures each text of a column once, and texts of plain characters once per width,
// rather than laying out every cell: the grid models give no font, icon or check box per cell, so
// a cell's size is that of its text.
class GridDelegate final : public QStyledItemDelegate {
 public:
  explicit GridDelegate(StringGridModel* model, QObject* parent) : QStyledItemDelegate(parent), model_(model) {}

  void BeginSizing(const QFont& font) { sizing_.emplace(font); }
  void EndSizing() { sizing_.reset(); }

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    if (!sizing_ || option.font != sizing_->font) return QStyledItemDelegate::sizeHint(option, index);
    const QString text = index.data(Qt::DisplayRole).toString();
    const std::int64_t sum = sizing_->sums.Of(text);
    if (sum >= 0) {
      const auto [it, added] = sizing_->by_sum.try_emplace({index.column(), sum});
      if (added) it->second = QStyledItemDelegate::sizeHint(option, index);
      return it->second;
    }
    const auto key = std::make_pair(index.column(), text);
    auto it = sizing_->by_text.find(key);
    if (it == sizing_->by_text.end()) it = sizing_->by_text.insert(key, QStyledItemDelegate::sizeHint(option, index));
    return *it;
  }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const GridRoles& roles = model_->Roles();
    const int col = index.column();
    const int row = StringGridModel::GridRow(index.row());
    if (roles.combo_items) {
      const QStringList items = roles.combo_items(col, row);
      if (!items.isEmpty()) {
        auto* combo = new QComboBox(parent);
        combo->addItems(items);
        combo->setEditable(false);
        return combo;
      }
    }
    QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
    const std::size_t max = roles.max_bytes ? roles.max_bytes(col, row) : 0;
    if (auto* line = qobject_cast<QLineEdit*>(editor); line != nullptr && max > 0) {
      QObject::connect(line, &QLineEdit::textEdited, line, [line, max](const QString& text) {
        const std::string bytes = cp949_text(text);
        if (bytes.size() <= max) return;
        const int cursor = line->cursorPosition();
        const QString cut = qt_text(cut_text(bytes, max));
        line->setText(cut);
        line->setCursorPosition(std::min(cursor, static_cast<int>(cut.size())));
      });
    }
    return editor;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      const int i = combo->findText(index.data(Qt::EditRole).toString());
      combo->setCurrentIndex(std::max(i, 0));
      return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      model->setData(index, combo->currentText(), Qt::EditRole);
      return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
  }

 private:
  struct Sizing {
    explicit Sizing(const QFont& f) : font(f), sums(f) {}
    QFont font;
    AdvanceSums sums;
    std::map<std::pair<int, std::int64_t>, QSize> by_sum;  // (column, width of plain text)
    QHash<std::pair<int, QString>, QSize> by_text;           // (column, text)
  };

  StringGridModel* model_;
  mutable std::optional<Sizing> sizing_;  // only while the view sizes its columns
};

GridView::GridView(StringGrid& grid, GridRoles roles, QWidget* parent)
    : QTableView(parent),
      model_(new StringGridModel(grid, std::move(roles), this)),
      delegate_(new GridDelegate(model_, this)) {
  setModel(model_);
  setItemDelegate(delegate_);
  verticalHeader()->hide();
  horizontalHeader()->setHighlightSections(false);
  setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                  QAbstractItemView::AnyKeyPressed);
  QObject::connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex& index) {
    if (on_double_click) on_double_click(index.column(), StringGridModel::GridRow(index.row()));
  });
  grid.Watch([this] { SyncLater(); });
  if (StringGrid* marks = model_->Roles().marks; marks != nullptr) marks->Watch([this] { SyncLater(); });
  Sync();
}

GridView::~GridView() {
  model_->Grid().Watch({});
  if (StringGrid* marks = model_->Roles().marks; marks != nullptr) marks->Watch({});
}

void GridView::SyncLater() {
  if (sync_queued_) return;
  sync_queued_ = true;
  QMetaObject::invokeMethod(
      this,
      [this] {
        sync_queued_ = false;
        Sync();
      },
      Qt::QueuedConnection);
}

void GridView::Sync() {
  model_->Sync();
  const StringGrid& grid = model_->Grid();
  for (int c = 0; c < grid.ColCount(); ++c) {
    if (isColumnHidden(c) != grid.ColHidden(c)) setColumnHidden(c, grid.ColHidden(c));
  }
}

void GridView::SetColumnWidths(const std::vector<int>& widths) {
  for (std::size_t c = 0; c < widths.size(); ++c) setColumnWidth(static_cast<int>(c), widths[c]);
}

void GridView::AutoSizeColumns() {
  Sync();
  // The rows Qt samples and the widths it gives stay Qt's; only the measuring is shared.
  delegate_->BeginSizing(font());
  struct EndSizing {
    GridDelegate* delegate;
    ~EndSizing() { delegate->EndSizing(); }
  } end{delegate_};
  resizeColumnsToContents();
}

void GridView::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
  QTableView::currentChanged(current, previous);
  if (current.isValid() && on_select) on_select(current.column(), StringGridModel::GridRow(current.row()));
}

void GridView::focusOutEvent(QFocusEvent* event) {
  QTableView::focusOutEvent(event);
  if (on_exit) on_exit();
}

}  // namespace quorvi
