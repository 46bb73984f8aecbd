// The views that follow their grids: what a change of a grid, or of the grid of its marks, tells
// the views, and when.
#include <QApplication>
#include <QFont>
#include <QPushButton>
#include <string>
#include <QTimer>
#include <vector>

#include "main/grid_view.h"
#include "main/tf1.h"
#include "pages/grid2.h"
#include "pages/grid_chk.h"
#include "platform/codepage.h"
#include "main_test_support.h"

namespace quorvi::test {
namespace {

// What a model told its views, block by block (view rows and columns).
struct Told {
  struct Block {
    int first_row, first_col, last_row, last_col;
    bool operator==(const Block&) const = default;
  };
  std::vector<Block> cells;
  std::vector<std::pair<int, int>> captions;  // first and last column
  int resets = 0;

  void Listen(QAbstractItemModel* model, QObject* context) {
    QObject::connect(model, &QAbstractItemModel::dataChanged, context,
                     [this](const QModelIndex& from, const QModelIndex& to) {
                       cells.push_back({from.row(), from.column(), to.row(), to.column()});
                     });
    QObject::connect(model, &QAbstractItemModel::headerDataChanged, context,
                     [this](Qt::Orientation, int first, int last) { captions.emplace_back(first, last); });
    QObject::connect(model, &QAbstractItemModel::modelReset, context, [this] { ++resets; });
  }
  void Clear() { *this = Told{}; }
};

class GridViewTest : public MainWindowTest {};

// A view over a grid of a caption row and four rows, coloured by a grid of marks.
TEST_F(GridViewTest, ChangedCellsAndMarksAreToldAsTheirBlockOnly) {
  StringGrid grid(5, 5);
  StringGrid marks(5, 5);
  GridRoles roles;
  roles.marks = &marks;
  roles.cell_color = [&marks](int col, int row, QColor& brush, QColor&) {
    brush = marks.Cell(col, row) == "X" ? QColor(Qt::yellow) : QColor(Qt::white);
  };
  GridView view(grid, roles);
  StringGridModel* model = view.Model();
  Told told;
  QObject context;
  told.Listen(model, &context);

  using Block = Told::Block;
  struct Case {
    const char* what;
    std::function<void()> change;
    std::vector<Block> cells;
    std::vector<std::pair<int, int>> captions;
  };
  const Case cases[] = {
      {"nothing", [] {}, {}, {}},
      {"one cell", [&] { grid.SetCell(2, 3, "x"); }, {{2, 2, 2, 2}}, {}},
      {"one mark", [&] { marks.SetCell(4, 1, "X"); }, {{0, 4, 0, 4}}, {}},
      {"a cell and a mark", [&] { grid.SetCell(1, 1, "a"); marks.SetCell(3, 4, "X"); }, {{0, 1, 0, 1}, {3, 3, 3, 3}}, {}},
      {"marks cleared", [&] { marks.ClearRowsFrom(1); }, {{0, 3, 3, 4}}, {}},
      {"a caption", [&] { grid.SetCell(0, 0, "h"); }, {}, {{0, 0}}},
      {"a block", [&] { grid.SetCell(1, 2, "p"); grid.SetCell(3, 4, "q"); }, {{1, 1, 3, 3}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    told.Clear();
    c.change();
    view.Sync();
    EXPECT_EQ(told.cells, c.cells);
    EXPECT_EQ(told.captions, c.captions);
    EXPECT_EQ(told.resets, 0);
  }
  EXPECT_EQ(model->data(model->index(0, 4), Qt::BackgroundRole).value<QColor>(), QColor(Qt::white));

  // A changed row count resets the model, which then has the grid's rows.
  told.Clear();
  grid.SetRowCount(8);
  view.Sync();
  EXPECT_EQ(told.resets, 1);
  EXPECT_EQ(model->rowCount(), 7);
  // A count that changed and came back: every cell may differ.
  told.Clear();
  grid.SetRowCount(2);
  grid.SetRowCount(8);
  view.Sync();
  EXPECT_EQ(told.resets, 0);
  EXPECT_EQ(told.cells, (std::vector<Block>{{0, 0, 6, 4}}));
}

// No timer: a change made outside a command reaches the view at the next turn of the event loop,
// as the grid asks for it; until then the view shows what it had.
TEST_F(GridViewTest, AViewCatchesUpWhenItsGridAsks) {
  StringGrid grid(2, 2);
  grid.SetColHidden(1, true);
  GridView view(grid, GridRoles{});
  EXPECT_TRUE(view.findChildren<QTimer*>().isEmpty());
  EXPECT_TRUE(view.isColumnHidden(1));
  Told told;
  QObject context;
  told.Listen(view.Model(), &context);
  grid.SetRowCount(4);
  grid.SetColHidden(1, false);
  EXPECT_EQ(view.Model()->rowCount(), 1);
  QApplication::processEvents();
  EXPECT_EQ(view.Model()->rowCount(), 3);
  EXPECT_FALSE(view.isColumnHidden(1));
  EXPECT_EQ(told.resets, 1);
  told.Clear();
  QApplication::processEvents();
  EXPECT_EQ(told.resets, 0) << "nothing changed since";
  EXPECT_TRUE(told.cells.empty());
}

// The regulation check through its button: the view hears of the marked cells of the marked
// session, not of the whole record, and is not reset (the user's current cell stays).
TEST_F(GridViewTest, TheCheckTellsTheViewOfTheMarkedCellsOnly) {
  const auto cdf = Work("marks.CDF");
  std::vector<CdfSession> sessions = {{"A", 1}, {"B", 1}, {"C", 1}};
  sessions[1].pdop = 2.5;
  WriteCdf(cdf, sessions, {{"A"}, {"B"}, {"C"}});
  OpenPublic(cdf);
  F().findChild<QPushButton*>(QStringLiteral("btn_chk_Pnl_6"))->click();  // the shipped limits
  StringGridModel* model = F().Grid2View->Model();
  F().Grid2View->setCurrentIndex(model->index(2, grid2::kStart));
  Told told;
  QObject context;
  told.Listen(model, &context);

  F().GridChk.SetCell(grid_chk::kPdop, grid_chk::kLimitsRow, "2.0");
  F().findChild<QPushButton*>(QStringLiteral("btn_chk_Pnl_6"))->click();
  ASSERT_EQ(F().Grid2X.Cell(grid2::kPdop, 2), "X");
  EXPECT_EQ(told.resets, 0);
  ASSERT_FALSE(told.cells.empty());
  for (const Told::Block& b : told.cells) {
    // Grid row 2 is view row 1: the summary mark in the row-number column and the PDOP mark.
    EXPECT_EQ(b.first_row, 1);
    EXPECT_EQ(b.last_row, 1);
    EXPECT_GE(b.first_col, grid2::kRowNumber);
    EXPECT_LE(b.last_col, grid2::kPdop);
  }
  EXPECT_EQ(model->data(model->index(1, grid2::kPdop), Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
  EXPECT_EQ(F().Grid2View->currentIndex(), model->index(2, grid2::kStart));
}

// Sizing the columns to their contents measures each text of a column once (and plain numbers once
// per width) but gives the widths Qt's own sizing of every cell gives: numbers of proportional
// and kerned digits, times, Korean names, kerned and ligated Latin, empty cells, a caption wider
// than its column, more rows than Qt samples, shown or not, and again after the texts changed.
TEST_F(GridViewTest, ColumnsAreSizedAsQtSizesThem) {
  constexpr int kRows = 1500;
  StringGrid grid(7, kRows + 1);
  grid.SetCell(6, 0, cp949("비고란의 긴 제목"));
  for (int r = 1; r <= kRows; ++r) {
    grid.SetCell(0, r, std::to_string(r));
    grid.SetCell(1, r, r % 7 == 0 ? "1111.111" : r % 5 == 0 ? "-0.0" : std::to_string(r * 37) + ".070");
    grid.SetCell(2, r, (r % 3 == 0 ? "08:" : "11:") + std::to_string(10 + r % 50) + ":00");
    grid.SetCell(3, r, cp949(r % 2 == 0 ? "도근" : "P") + std::to_string(r));
    grid.SetCell(4, r, r % 4 == 0 ? "AVAVA" : r % 4 == 1 ? "Toffee" : r % 4 == 2 ? "WAVY" : "");
    grid.SetCell(5, r, r == kRows ? "1,234,567" : "1.5");
  }
  for (const bool shown : {false, true}) {
    for (const QString& family : {QString(), QStringLiteral("Tahoma")}) {
      SCOPED_TRACE(std::string(shown ? "shown, " : "hidden, ") + family.toStdString());
      GridView sized(grid, GridRoles{});
      GridView reference(grid, GridRoles{});
      for (GridView* view : {&sized, &reference}) {
        if (!family.isEmpty()) view->setFont(QFont(family));
        view->resize(600, 300);
        if (shown) view->show();
      }
      sized.AutoSizeColumns();
      reference.resizeColumnsToContents();
      for (int c = 0; c < grid.ColCount(); ++c) EXPECT_EQ(sized.columnWidth(c), reference.columnWidth(c)) << "column " << c;

      grid.SetCell(1, 3, "1111111.111");
      grid.SetCell(3, 2, cp949("도근점 2"));
      sized.AutoSizeColumns();
      reference.Sync();
      reference.resizeColumnsToContents();
      for (int c = 0; c < grid.ColCount(); ++c) EXPECT_EQ(sized.columnWidth(c), reference.columnWidth(c)) << "column " << c << " changed";
      grid.SetCell(1, 3, "111.070");
      grid.SetCell(3, 2, cp949("도근2"));
    }
  }
}

}  // namespace
}  // namespace quorvi::test
