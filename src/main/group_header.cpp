/*
 * Draws a two-level horizontal header itself rather than letting QHeaderView paint it. Each
 * visible column gets a boxed caption: over the full height when it belongs to no group, in the
 * lower half when it does. A group's caption is drawn in the upper half as one band across its
 * visible columns. GroupOf maps a column to its group for both the painting and the band's start
 * test.
 */
#include "main/group_header.h"

#include <QPainter>
#include <QPalette>

namespace quorvi {

GroupHeader::GroupHeader(std::vector<QString> captions, std::vector<Group> groups, int height, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), captions_(std::move(captions)), groups_(std::move(groups)), height_(height) {
  // Sections ignore clicks and never highlight, so the header only labels its columns.
  setSectionsClickable(false);
  setHighlightSections(false);
}

QSize GroupHeader::sizeHint() const {
  QSize s = QHeaderView::sizeHint();
  // The height is the fixed one given at construction, whatever the captions would need; Qt still
  // gives the width.
  s.setHeight(height_);
  return s;
}

// Returns the first group whose inclusive range first..last holds the column, so with overlapping
// groups the earlier one wins; nullptr when there is none.
const GroupHeader::Group* GroupHeader::GroupOf(int column) const {
  for (const Group& g : groups_) {
    if (column >= g.first && column <= g.last) return &g;
  }
  return nullptr;
}

void GroupHeader::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  const QColor face = palette().color(QPalette::Button);
  const QColor line = palette().color(QPalette::Mid);
  const QColor text = palette().color(QPalette::ButtonText);
  p.fillRect(viewport()->rect(), face);
  p.setPen(text);
  const int h = viewport()->height();
  const int half = h / 2;
  auto box = [&](const QRect& r, const QString& caption) {
    p.setPen(line);
    // Shrinking by one pixel keeps the right and bottom lines inside the box, so neighbouring
    // boxes share a border.
    p.drawRect(r.adjusted(0, 0, -1, -1));
    p.setPen(text);
    p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, caption);
  };
  for (int col = 0; col < count(); ++col) {
    if (isSectionHidden(col)) continue;
    const int x = sectionViewportPosition(col);
    const int w = sectionSize(col);
    // A column beyond the captions list shows an empty box.
    const QString caption = col < static_cast<int>(captions_.size()) ? captions_[static_cast<std::size_t>(col)] : QString();
    const Group* g = GroupOf(col);
    if (g == nullptr) {
      box(QRect(x, 0, w, h), caption);
      continue;
    }
    box(QRect(x, half, w, h - half), caption);
    // A band starts at the group's first column, or at the first visible column after a hidden
    // one. For example, in group 2..4 with column 2 hidden, column 3 draws it.
    if (col == g->first || isSectionHidden(col - 1) || GroupOf(col - 1) != g) {
      // The group's band runs over its visible columns from here.
      int right = x + w;
      // The band's right edge becomes that of the last visible column up to the group's end,
      // clamped to the header's count.
      for (int c = col + 1; c <= g->last && c < count(); ++c) {
        if (!isSectionHidden(c)) right = sectionViewportPosition(c) + sectionSize(c);
      }
      box(QRect(x, 0, right - x, half), g->caption);
    }
  }
}

}  // namespace quorvi
