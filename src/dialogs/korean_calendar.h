// The calendar of the date pickers, headed in Korean order: "2026년 12월", the year before the
// month, as a Korean reader says a month (Qt's own calendar puts the month first and the year
// without its "년" in every language).
#pragma once

#include <QCalendarWidget>

namespace quorvi {

class KoreanCalendar final : public QCalendarWidget {
 public:
  explicit KoreanCalendar(QWidget* parent = nullptr);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  // Puts the year, with its "년", before the month in the navigation bar.
  void OrderYearFirst();
  // The year button says "2026년"; the calendar writes the bare year whenever it turns a page or
  // changes its locale, so this follows each.
  void SayYear();
};

}  // namespace quorvi
