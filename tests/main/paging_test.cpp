// The document pages: header fills and the two RTK records laid out page by page.
#include <QLabel>
#include <QTabBar>
#include <algorithm>
#include <map>

#include "cad/model/converter.h"
#include "cad/model/text.h"
#include "cad/model/text_style.h"
#include "frame/frame_paint_box.h"
#include "frame/text_cells.h"
#include "main/tf1.h"
#include "main_test_support.h"
#include "pages/grid1.h"

namespace quorvi::test {
namespace {

// The texts on a layer that a rule of the form runs through, as "value (left-right)".
std::vector<std::string> TextsOverARule(TframePaintBox* frame, const std::string& layer) {
  std::vector<std::string> out;
  TsgDXFConverter* model = frame->GetCadImage()->Converter();
  const std::vector<TCellRule> rules = CellRules(*model);
  for (TsgDXFEntity* e : model->GetSection(csEntities)->Children()) {
    if (&e->ClassInfo() != &TsgDXFText::StaticClass() || e->GetLayer() == nullptr || e->GetLayer()->GetName() != layer)
      continue;
    const TFRect box = e->GetBox();
    if (IsBadRect(box)) continue;
    const double middle = (box.Top() + box.Bottom()) / 2.0;
    for (const TCellRule& r : rules) {
      if (middle < r.Bottom || middle > r.Top) continue;
      if (r.X + r.HalfWidth > box.Left() && r.X - r.HalfWidth < box.Right()) {
        out.push_back(static_cast<TsgDXFText*>(e)->GetText() + " (" + std::to_string(box.Left()) + "-" +
                      std::to_string(box.Right()) + ")");
        break;
      }
    }
  }
  return out;
}

// The width factors of the texts on a layer, in entity order.
std::vector<float> WidthFactors(TframePaintBox* frame, const std::string& layer) {
  std::vector<float> out;
  for (TsgDXFEntity* e : frame->GetCadImage()->Converter()->GetSection(csEntities)->Children())
    if (&e->ClassInfo() == &TsgDXFText::StaticClass() && e->GetLayer() != nullptr && e->GetLayer()->GetName() == layer)
      out.push_back(static_cast<TsgDXFText*>(e)->GetXScale());
  return out;
}

std::string FieldLayer(char letter, int i) {
  char layer[16];
  std::snprintf(layer, sizeof layer, "%c%03d", letter, i);
  return layer;
}

// What a test needs of one of the two records.
struct Record {
  const char* name;
  TframePaintBox* TF1::*frame;
  int TF1::*page_count;
  int TF1::*page;
  QLabel* TF1::*page_label;
  QLabel* TF1::*count_label;
  QWidget* TF1::*group;
  void (TF1::*first_page)();
  void (TF1::*fill_page)(int);
  void (TF1::*go_start)();
  void (TF1::*go_end)();
  void (TF1::*go_previous)();
  void (TF1::*go_next)();
  int tab;
};

const Record kRecords[] = {
    {"network", &TF1::NetworkRtkFrame, &TF1::NetworkRtkPageCount, &TF1::NetworkRtkPage, &TF1::lblPnoP6,
     &TF1::lblPgCntP6, &TF1::gPGP6, &TF1::FillNetworkRtkFirstPage, &TF1::FillNetworkRtkPage, &TF1::btnGoStartP6Click,
     &TF1::btnGoEndP6Click, &TF1::btnGoSP6Click, &TF1::btnGoNP6Click, pgNetworkRtk},
    {"single-base", &TF1::SingleBaseRtkFrame, &TF1::SingleBaseRtkPageCount, &TF1::SingleBaseRtkPage, &TF1::lblPnoP7,
     &TF1::lblPgCntP7, &TF1::gPGP7, &TF1::FillSingleBaseRtkFirstPage, &TF1::FillSingleBaseRtkPage,
     &TF1::AdvGlowButton24Click, &TF1::AdvGlowButton23Click, &TF1::AdvGlowButton21Click, &TF1::AdvGlowButton22Click,
     pgSingleBaseRtk},
};

class PagingTest : public MainWindowTest, public ::testing::WithParamInterface<Record> {
 protected:
  const Record& R() const { return GetParam(); }
  TframePaintBox* Frame() { return F().*R().frame; }
  int Count() { return F().*R().page_count; }
  std::string Label() { return TF1::Text(F().*R().page_label); }
  // The point names in column B001 of the page shown, in entity order.
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    for (const DrawnText& t : LayerTexts(Frame(), "B001")) out.push_back(t.text);
    return out;
  }
  std::string PageText() {
    const auto texts = LayerTexts(Frame(), "P000");
    return texts.empty() ? std::string() : texts.front().text;
  }
  // Shows the record's tab, which lays out page 1 when nothing was laid out yet.
  void ShowTab() {
    F().btnSJClick();
    F().aPager1->setCurrentIndex(R().tab);
  }
};

// The rows a page must show: page 1 rows 1 to 10 (to n when n ≤ 5), page p rows 20p − 29 to
// 20p − 10, where the first row of a page is always written (empty past the last observation).
std::vector<std::string> ExpectedRows(int n, int page) {
  std::vector<std::string> out;
  const int first = page == 1 ? 1 : 20 * page - 29;
  const int last = page == 1 ? (n <= 5 ? n : std::min(n, 10)) : std::min(first + 19, n);
  out.push_back(first <= n ? "P" + std::to_string(first) : std::string());
  for (int r = first + 1; r <= last; ++r) out.push_back("P" + std::to_string(r));
  return out;
}

TEST_P(PagingTest, EveryObservationLandsOnExactlyOnePage) {
  struct Case {
    int n;
    int pages;
  };
  const Case cases[] = {{3, 1},  {5, 1},  {6, 2},  {8, 2},  {10, 2}, {11, 2}, {25, 2},
                        {26, 3}, {30, 3}, {45, 3}, {46, 4}, {60, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE("n = " + std::to_string(c.n));
    OpenCadastralObservations(c.n);
    ShowTab();
    ASSERT_EQ(Count(), c.pages);
    EXPECT_EQ(TF1::Text(F().*R().count_label), std::to_string(c.pages));
    EXPECT_EQ((F().*R().group)->isVisibleTo(&F()), c.pages > 1);
    std::map<std::string, int> seen;
    for (int page = 1; page <= c.pages; ++page) {
      (F().*R().fill_page)(page);
      EXPECT_EQ(F().*R().page, page);
      const auto rows = Rows();
      EXPECT_EQ(rows, ExpectedRows(c.n, page)) << "page " << page;
      for (const std::string& row : rows) {
        if (!row.empty()) ++seen[row];
      }
      EXPECT_EQ(PageText(), "[ " + std::to_string(page) + "/" + std::to_string(c.pages) + " ]");
      if (c.pages > 1) {
        const bool last = page == c.pages;
        EXPECT_EQ(LayerShown(Frame(), "C000"), last) << "page " << page;
        EXPECT_EQ(LayerShown(Frame(), "L001"), !last) << "page " << page;
        EXPECT_EQ(LayerShown(Frame(), "P000"), true);
      }
      // The placeholders are gone once rows are laid out.
      EXPECT_TRUE(LayerTexts(Frame(), "T001").empty());
    }
    // The data-loss check: observations 1 … n, each once.
    EXPECT_EQ(static_cast<int>(seen.size()), c.n);
    for (const auto& [name, times] : seen) EXPECT_EQ(times, 1) << name;
  }
}

TEST_P(PagingTest, OnePageKeepsTheTemplatesVisibility) {
  const auto c000 = LayerShown(Frame(), "C000");
  const auto l001 = LayerShown(Frame(), "L001");
  const auto p000 = LayerShown(Frame(), "P000");
  ASSERT_TRUE(c000 && l001 && p000);
  OpenCadastralObservations(3);
  ShowTab();
  EXPECT_EQ(Count(), 1);
  EXPECT_EQ(Rows(), (std::vector<std::string>{"P1", "P2", "P3"}));
  EXPECT_EQ(LayerShown(Frame(), "C000"), c000);
  EXPECT_EQ(LayerShown(Frame(), "L001"), l001);
  EXPECT_EQ(LayerShown(Frame(), "P000"), p000);
  EXPECT_EQ(PageText(), "[ 1/1 ]");
  // "≫" with one page lays out page 1 again, once.
  (F().*R().go_end)();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"P1", "P2", "P3"}));
  EXPECT_EQ(Label(), "1");
}

TEST_P(PagingTest, NoObservationsLayOutNothing) {
  const auto before = Rows();
  ShowTab();
  EXPECT_EQ(Rows(), before);
  EXPECT_EQ(F().*R().page, -1);
  EXPECT_FALSE((F().*R().group)->isVisibleTo(&F()));
  (F().*R().fill_page)(2);
  (F().*R().fill_page)(0);
  (F().*R().fill_page)(-5);
  EXPECT_EQ(Rows(), before);
}

TEST_P(PagingTest, NavigationShowsEachPageAsItIs) {
  OpenCadastralObservations(45);
  ShowTab();
  ASSERT_EQ(Count(), 3);
  (F().*R().go_next)();
  EXPECT_EQ(Label(), "2");
  const auto page2 = Rows();
  EXPECT_EQ(page2, ExpectedRows(45, 2));
  (F().*R().go_next)();
  EXPECT_EQ(Label(), "3");
  EXPECT_EQ(Rows(), ExpectedRows(45, 3));
  (F().*R().go_previous)();
  EXPECT_EQ(Rows(), page2);
  // "다음" on the last page lays it out again; "이전" on page 1 likewise.
  (F().*R().go_end)();
  (F().*R().go_next)();
  EXPECT_EQ(Label(), "3");
  EXPECT_EQ(Rows(), ExpectedRows(45, 3));
  (F().*R().go_start)();
  (F().*R().go_previous)();
  EXPECT_EQ(Label(), "1");
  EXPECT_EQ(Rows(), ExpectedRows(45, 1));
  // Pages outside the record do nothing.
  (F().*R().fill_page)(4);
  EXPECT_EQ(Rows(), ExpectedRows(45, 1));
}

TEST_P(PagingTest, PageOneIsNeverLaidOutOverItself) {
  OpenCadastralObservations(8);
  ShowTab();
  for (int i = 0; i < 3; ++i) (F().*R().go_start)();
  EXPECT_EQ(Rows(), ExpectedRows(8, 1));
  (F().*R().first_page)();  // a second header apply
  EXPECT_EQ(Rows(), ExpectedRows(8, 1));
  EXPECT_EQ(LayerTexts(Frame(), "B013").size(), 8u);
  EXPECT_EQ(LayerShown(Frame(), "C000"), false);
}

TEST_P(PagingTest, AColumnWithoutItsPrototypeGetsNoTexts) {
  OpenCadastralObservations(8);
  ASSERT_EQ(F().*R().page, -1);  // a fresh template, laid out as it stands
  Frame()->DeleteLayerEntities("B005");
  (F().*R().first_page)();
  EXPECT_TRUE(LayerTexts(Frame(), "B005").empty());
  EXPECT_EQ(LayerTexts(Frame(), "B004").size(), 8u);
  // No row text fell to the drawing's origin with no height.
  for (int j = 1; j <= 13; ++j) {
    char layer[8];
    std::snprintf(layer, sizeof layer, "B%03d", j);
    for (const DrawnText& t : LayerTexts(Frame(), layer)) EXPECT_GT(t.height, 0) << layer;
  }
}

// One face on every row: the prototype row and the rows added below it are in the style of the
// form's labels, the template's own, and that style names its font by its file, as drawings do, so
// that another program draws every row and label in the same face.
TEST_P(PagingTest, EveryRowIsInTheFormsStyleThatNamesItsFontFile) {
  OpenCadastralObservations(12);
  ShowTab();
  for (int page : {1, 2}) {
    SCOPED_TRACE("page " + std::to_string(page));
    (F().*R().fill_page)(page);
    TsgDXFConverter* model = Frame()->GetCadImage()->Converter();
    const TsgDXFStyle* label_style = nullptr;
    std::map<std::string, std::vector<const TsgDXFStyle*>> rows;  // the rows' styles per column, top down
    for (TsgDXFEntity* e : model->GetSection(csEntities)->Children()) {
      if (&e->ClassInfo() != &TsgDXFText::StaticClass() || e->GetLayer() == nullptr) continue;
      const std::string& layer = e->GetLayer()->GetName();
      const TsgDXFStyle* style = static_cast<TsgDXFText*>(e)->GetStyle();
      if (layer == "LABEL") {
        if (label_style == nullptr) label_style = style;
        EXPECT_EQ(style, label_style) << static_cast<TsgDXFText*>(e)->GetText();
      }
      if (layer.size() == 4 && layer[0] == 'B') rows[layer].push_back(style);
    }
    ASSERT_NE(label_style, nullptr);
    EXPECT_EQ(label_style->GetName(), "STANDARD");
    EXPECT_EQ(label_style->GetPrimaryFont(), "malgun.ttf");
    ASSERT_EQ(rows["B001"].size(), page == 1 ? 10u : 2u);
    for (const auto& [layer, styles] : rows) {
      // Row 1 is the template's prototype text, row 2 the first one added.
      ASSERT_GE(styles.size(), 2u) << layer;
      for (std::size_t r = 0; r < styles.size(); ++r) EXPECT_EQ(styles[r], label_style) << layer << " row " << r + 1;
    }
    // No style of the rows' own is left in the drawing.
    for (TsgDXFEntity* e : model->GetSection(csStyles)->Children()) EXPECT_EQ(e, label_style) << e->EntName();
  }
}

TEST_P(PagingTest, ALongRemarkStaysInsideItsCellOnEveryPage) {
  OpenCadastralObservations(33);
  // The first row of each page is the prototype text, the others are added: both kinds, on every
  // page, and every other column as the grid fills it.
  for (int row : {1, 2, 10, 11, 12, 30, 31, 32}) F().Grid1.SetCell(grid1::kRemark, row, K("재측 (도근21 확인측량)"));
  // The record's header, typed long.
  const std::string longHeader = K("사업지구 명칭이 아주 긴 경우의 예시 텍스트");
  const bool network = R().tab == pgNetworkRtk;
  const int fields = network ? 8 : 13;
  for (int i = 0; i < fields; ++i) {
    if (network)
      F().NetworkRtkHeader.Texts[static_cast<std::size_t>(i)] = longHeader;
    else
      F().SingleBaseRtkHeader.Texts[static_cast<std::size_t>(i)] = longHeader;
  }
  (network ? F().NetworkRtkHeader.Count : F().SingleBaseRtkHeader.Count) = fields;
  ShowTab();
  ASSERT_EQ(Count(), 3);
  for (int page = 1; page <= 3; ++page) {
    SCOPED_TRACE("page " + std::to_string(page));
    (F().*R().fill_page)(page);
    for (int j = 1; j <= 13; ++j) EXPECT_EQ(TextsOverARule(Frame(), FieldLayer('B', j)), std::vector<std::string>{});
    const std::vector<float> factors = WidthFactors(Frame(), "B013");
    ASSERT_FALSE(factors.empty());
    EXPECT_LT(factors.front(), 1.0f) << "the page's first row holds a long remark";
    EXPECT_EQ(*std::max_element(factors.begin(), factors.end()), 1.0f) << "an empty remark keeps its width";
    if (page == 1) {
      for (int i = 0; i < fields; ++i) EXPECT_EQ(TextsOverARule(Frame(), FieldLayer('A', i)), std::vector<std::string>{});
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Records, PagingTest, ::testing::ValuesIn(kRecords),
                         [](const auto& info) { return info.param.name[0] == 'n' ? "Network" : "SingleBase"; });

class HeaderPagesTest : public MainWindowTest {};

TEST_F(HeaderPagesTest, HeaderTextsGoToTheirLayers) {
  const auto before = LayerTexts(F().SurveyBookFrame, "A000");
  ASSERT_EQ(before.size(), 1u);
  F().FillSurveyBookPage();  // not entered: the template keeps its texts
  EXPECT_EQ(LayerTexts(F().SurveyBookFrame, "A000")[0].text, before[0].text);

  dialogs_.fi4.push_back([](DiF4& record, int& modified, std::optional<TDateTime>) {
    for (int i = 0; i < 9; ++i) record.Texts[static_cast<std::size_t>(i)] = K("텍스트 ") + std::to_string(i);
    record.Count = 9;
    modified = 1;
    return true;
  });
  F().AdvGlowButton6Click();
  for (int i = 0; i < 9; ++i) {
    char layer[8];
    std::snprintf(layer, sizeof layer, "A%03d", i);
    const auto texts = LayerTexts(F().SurveyBookFrame, layer);
    ASSERT_EQ(texts.size(), 1u) << layer;
    EXPECT_EQ(texts[0].text, K("텍스트 ") + std::to_string(i));
  }
  EXPECT_TRUE(F().DataModified.Of(dkCadastral));
  // A second apply replaces the texts in place.
  F().SurveyBookHeader.Texts[0] = "again";
  F().FillSurveyBookPage();
  EXPECT_EQ(LayerTexts(F().SurveyBookFrame, "A000")[0].text, "again");
  EXPECT_EQ(LayerTexts(F().SurveyBookFrame, "A000").size(), 1u);
}

TEST_F(HeaderPagesTest, LongHeaderTextsStayInsideTheirBoxes) {
  const std::string longText = K("경기도 성남시 분당구 정자동 178-1 외 12필지 (도근21 확인측량)");
  struct Book {
    TframePaintBox* frame;
    int fields;
    void (TF1::*fill)();
  };
  F().SurveyBookHeader.Count = 9;
  for (int i = 0; i < 9; ++i) F().SurveyBookHeader.Texts[static_cast<std::size_t>(i)] = longText;
  F().ElevationBookHeader.Count = 43;
  for (int i = 0; i < 43; ++i) F().ElevationBookHeader.Texts[static_cast<std::size_t>(i)] = longText;
  for (const Book& b : {Book{F().SurveyBookFrame, 9, &TF1::FillSurveyBookPage},
                        Book{F().ElevationBookFrame, 43, &TF1::FillElevationBookPage}}) {
    (F().*b.fill)();
    int narrowed = 0;
    for (int i = 0; i < b.fields; ++i) {
      EXPECT_EQ(TextsOverARule(b.frame, FieldLayer('A', i)), std::vector<std::string>{}) << FieldLayer('A', i);
      for (float f : WidthFactors(b.frame, FieldLayer('A', i))) narrowed += f < 1.0f ? 1 : 0;
    }
    EXPECT_GT(narrowed, 0);
  }
  // A second apply with short texts draws them at their own width again (the template is not
  // reloaded between the two).
  for (int i = 0; i < 43; ++i) F().ElevationBookHeader.Texts[static_cast<std::size_t>(i)] = "1.5";
  F().FillElevationBookPage();
  for (int i = 0; i < 43; ++i)
    EXPECT_EQ(WidthFactors(F().ElevationBookFrame, FieldLayer('A', i)), std::vector<float>{1.0f}) << FieldLayer('A', i);
}

TEST_F(HeaderPagesTest, TheRtkHeaderIsWrittenOnPageOneOnly) {
  OpenCadastralObservations(12);
  F().NetworkRtkHeader.Count = 8;
  for (int i = 0; i < 8; ++i) F().NetworkRtkHeader.Texts[static_cast<std::size_t>(i)] = "H" + std::to_string(i);
  F().FillNetworkRtkFirstPage();
  EXPECT_EQ(LayerTexts(F().NetworkRtkFrame, "A007")[0].text, "H7");
  F().FillNetworkRtkPage(2);
  for (const DrawnText& t : LayerTexts(F().NetworkRtkFrame, "A007")) EXPECT_NE(t.text, "H7");
}

}  // namespace
}  // namespace quorvi::test
