// The date pickers' calendar reads in Korean order: "2026년 12월".
#include <gtest/gtest.h>

#include <QCalendarWidget>
#include <QDateEdit>
#include <QLayout>
#include <QLocale>
#include <QSpinBox>
#include <QToolButton>
#include <algorithm>
#include <vector>

#include "dialogs/rtk_record_dialogs.h"
#include "dialogs/survey_book_dialog.h"
#include "form_test_support.h"

namespace quorvi {
namespace {

// The texts of the calendar's header, left to right, as the user reads them.
std::string Header(QCalendarWidget& calendar) {
  auto* bar = calendar.findChild<QWidget*>(QStringLiteral("qt_calendar_navigationbar"));
  if (bar == nullptr) return "<no header>";
  calendar.resize(calendar.sizeHint());
  bar->layout()->activate();
  std::vector<QToolButton*> parts;
  for (const char* name : {"qt_calendar_monthbutton", "qt_calendar_yearbutton"}) {
    if (auto* b = bar->findChild<QToolButton*>(QString::fromLatin1(name))) parts.push_back(b);
  }
  std::sort(parts.begin(), parts.end(), [](QToolButton* a, QToolButton* b) { return a->x() < b->x(); });
  std::string out;
  for (QToolButton* b : parts) out += (out.empty() ? "" : " ") + b->text().toStdString();
  return out;
}

// The program's widgets speak Korean: the default locale while a test makes its pickers.
class DatePicker : public ::testing::Test {
 protected:
  void SetUp() override { QLocale::setDefault(QLocale(QLocale::Korean, QLocale::SouthKorea)); }
  void TearDown() override { QLocale::setDefault(before_); }

 private:
  QLocale before_;
};

TEST_F(DatePicker, TheCalendarIsHeadedYearThenMonth) {
  QWidget parent;
  QDateEdit* edit = make_date_edit("adate1", &parent);
  QCalendarWidget* calendar = edit->calendarWidget();
  ASSERT_NE(calendar, nullptr);
  struct Step {
    int year, month;
    const char* header;
  };
  const Step steps[] = {{2026, 12, "2026년 12월"}, {2027, 1, "2027년 1월"}, {1999, 3, "1999년 3월"}};
  for (const Step& s : steps) {
    calendar->setCurrentPage(s.year, s.month);
    EXPECT_EQ(Header(*calendar), s.header);
  }
  calendar->showNextMonth();  // turned by the calendar's own arrow
  EXPECT_EQ(Header(*calendar), "1999년 4월");
  calendar->setLocale(QLocale(QLocale::Korean, QLocale::SouthKorea));  // the calendar writes its header again
  EXPECT_EQ(Header(*calendar), "1999년 4월");
  // A year typed in place turns to that year.
  auto* year_button = calendar->findChild<QToolButton*>(QStringLiteral("qt_calendar_yearbutton"));
  auto* year_edit = calendar->findChild<QSpinBox*>(QStringLiteral("qt_calendar_yearedit"));
  ASSERT_NE(year_button, nullptr);
  ASSERT_NE(year_edit, nullptr);
  year_button->click();
  year_edit->selectAll();
  for (const char* key : {"2", "0", "3", "0"}) {
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromLatin1(key));
    QApplication::sendEvent(year_edit, &press);
  }
  test::press_key(year_edit, Qt::Key_Return);
  EXPECT_EQ(calendar->yearShown(), 2030);
  EXPECT_EQ(Header(*calendar), "2030년 4월");
}

// Every picker of the header dialogs has that calendar.
TEST_F(DatePicker, EveryHeaderDialogsPickersAreHeadedYearThenMonth) {
  const TDateTime today = *encode_date(2026, 12, 14);
  DiF4 f4;
  DiF6 f6;
  DiF7 f7;
  DataModifiedFlag modified = 0;
  TFi4 survey_book(f4, modified, today);
  TFi6 network(f6, modified, today, {});
  TFi7 single(f7, modified, today, {});
  int pickers = 0;
  for (QWidget* dialog : std::initializer_list<QWidget*>{&survey_book, &network, &single}) {
    for (QDateEdit* edit : dialog->findChildren<QDateEdit*>()) {
      SCOPED_TRACE(edit->objectName().toStdString());
      ASSERT_NE(edit->calendarWidget(), nullptr);
      edit->calendarWidget()->setCurrentPage(2026, 12);
      EXPECT_EQ(Header(*edit->calendarWidget()), "2026년 12월");
      ++pickers;
    }
  }
  EXPECT_EQ(pickers, 5);  // adate1 to adate3 of the survey book, adate1 of each RTK record
}

}  // namespace
}  // namespace quorvi
