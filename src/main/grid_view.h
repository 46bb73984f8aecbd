// Qt views over the Qt-free text grids (platform/string_grid.h). Grid row 0 is the header row of
// the view; grid rows 1 and below are the view's rows, grid columns its columns. Colours,
// alignments, editor kinds and edit rules are asked of the owner through GridRoles, so the rules
// stay where the main window keeps them and the view only shows them.
#pragma once

#include <QAbstractTableModel>
#include <QColor>
#include <QStringList>
#include <QTableView>
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/string_grid.h"

namespace quorvi {

class GridDelegate;

struct GridRoles {
  // Colours of a cell (grid column, grid row). Unset or leaving them invalid keeps the view's own.
  std::function<void(int col, int row, QColor& brush, QColor& font)> cell_color;
  // Alignment of a cell; the header row is asked with row 0.
  std::function<Qt::Alignment(int col, int row)> alignment;
  // Whether a cell may be edited in place (none: nothing is editable).
  std::function<bool(int col, int row)> can_edit;
  // The items of a drop-down list editor for the cell; an empty list gives a text editor.
  std::function<QStringList(int col, int row)> combo_items;
  // The most CP949 bytes a typed text of the cell may hold (0: no limit).
  std::function<std::size_t(int col, int row)> max_bytes;
  // Called after the user changed the text of a cell (not when an edit ends on the same text).
  std::function<void(int col, int row)> edited;
  // Another grid the colours are read from (the marks of a check): a mark at (column, row) colours
  // the grid's cell (column, row), so a changed mark refreshes that cell. Not owned, and watched
  // by the view; none when the colours depend on the grid alone.
  StringGrid* marks = nullptr;
};

class StringGridModel final : public QAbstractTableModel {
 public:
  StringGridModel(StringGrid& grid, GridRoles roles, QObject* parent = nullptr);

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // Takes what the grid and the grid of its marks announced since the last call and tells the
  // views: a changed row or column count resets the model (which also drops the current cell);
  // otherwise only the block of changed cells, and the changed captions, are told as changed.
  void Sync();

  StringGrid& Grid() { return grid_; }
  const GridRoles& Roles() const { return roles_; }
  // The grid row of a view row.
  static int GridRow(int view_row) { return view_row + 1; }

 private:
  // Tells the views that the cells of a block changed (captions too when header is set).
  void CellsChanged(const GridChanges& block, bool header);

  StringGrid& grid_;
  GridRoles roles_;
  int rows_ = 0;
  int cols_ = 0;
};

// A view that follows its grid: the grid announces its first change (and so does the grid of the
// marks), and the view catches up once, at the next turn of the event loop, with everything
// changed until then. A command brings the views up to date itself before it returns (TF1's
// Protect), so what it changed is on the screen before the next event is handled.
class GridView : public QTableView {
 public:
  GridView(StringGrid& grid, GridRoles roles, QWidget* parent = nullptr);
  ~GridView() override;

  GridView(const GridView&) = delete;
  GridView& operator=(const GridView&) = delete;

  StringGridModel* Model() { return model_; }
  // Updates rows, cells and hidden columns from what the grid changed since the last call.
  void Sync();
  void SetColumnWidths(const std::vector<int>& widths);
  // Sizes the columns to their contents once, as resizeColumnsToContents does, measuring each
  // distinct text of a column once.
  void AutoSizeColumns();

  // The grid cell (column, row) the user moved to, double-clicked, and leaving the grid.
  std::function<void(int col, int row)> on_select;
  std::function<void(int col, int row)> on_double_click;
  std::function<void()> on_exit;

 protected:
  void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;
  void focusOutEvent(QFocusEvent* event) override;

 private:
  // Called by the grids at their first change: one catch-up is queued for all of it.
  void SyncLater();

  StringGridModel* model_;
  GridDelegate* delegate_;  // owned by the view as its child
  bool sync_queued_ = false;
};

}  // namespace quorvi
