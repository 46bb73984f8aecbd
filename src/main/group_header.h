// A two-level column head: columns standing alone show their caption over the full height; a
// group of adjacent columns shows the group's caption in the upper half across all its columns and
// each column's caption in the lower half.
#pragma once

#include <QHeaderView>
#include <QString>
#include <vector>

namespace quorvi {

class GroupHeader final : public QHeaderView {
 public:
  struct Group {
    int first;
    int last;
    QString caption;
  };

  // captions: one per column ('\n' breaks a line).
  GroupHeader(std::vector<QString> captions, std::vector<Group> groups, int height, QWidget* parent = nullptr);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  const Group* GroupOf(int column) const;

  std::vector<QString> captions_;
  std::vector<Group> groups_;
  int height_;
};

}  // namespace quorvi
