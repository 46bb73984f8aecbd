#include "dialogs/korean_calendar.h"

#include <QBoxLayout>
#include <QEvent>
#include <QToolButton>

namespace quorvi {

namespace {

// The navigation bar's parts, by the names Qt gives them.
const QString kNavigationBar = QStringLiteral("qt_calendar_navigationbar");
const QString kMonthButton = QStringLiteral("qt_calendar_monthbutton");
const QString kYearButton = QStringLiteral("qt_calendar_yearbutton");

}  // namespace

KoreanCalendar::KoreanCalendar(QWidget* parent) : QCalendarWidget(parent) {
  // The year typed in place keeps the bare number: the calendar reads the edit's text as the year.
  OrderYearFirst();
  connect(this, &QCalendarWidget::currentPageChanged, this, [this] { SayYear(); });
  SayYear();
}

void KoreanCalendar::changeEvent(QEvent* event) {
  QCalendarWidget::changeEvent(event);
  if (event->type() == QEvent::LocaleChange || event->type() == QEvent::LanguageChange) SayYear();
}

void KoreanCalendar::OrderYearFirst() {
  auto* bar = findChild<QWidget*>(kNavigationBar);
  auto* layout = bar != nullptr ? qobject_cast<QBoxLayout*>(bar->layout()) : nullptr;
  auto* month = findChild<QToolButton*>(kMonthButton);
  auto* year = findChild<QToolButton*>(kYearButton);
  if (layout == nullptr || month == nullptr || year == nullptr) return;  // another layout: left as it is
  const int month_at = layout->indexOf(month);
  const int year_at = layout->indexOf(year);
  if (month_at < 0 || year_at <= month_at) return;
  // The two swap places; the spaces around them stay where they were.
  layout->removeWidget(year);
  layout->insertWidget(month_at, year);
  layout->removeWidget(month);
  layout->insertWidget(year_at, month);
}

void KoreanCalendar::SayYear() {
  if (auto* year = findChild<QToolButton*>(kYearButton)) {
    year->setText(QString::number(yearShown()) + QString::fromUtf8("년"));
  }
}

}  // namespace quorvi
