#include "pages/unsaved_work.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace quorvi {
namespace {

std::array<unsigned, 3> Marks(const UnsavedWork& w) {
  return {w.Changes(dkControlPoint), w.Changes(dkStatus), w.Changes(dkCadastral)};
}

constexpr unsigned kHeader = kHeaderChanged;
constexpr unsigned kChecklist = kChecklistChanged;
constexpr unsigned kShared = kSharedChanged;

// Each kind's marks are its own: a change, a save or a replacement of one kind leaves the others;
// the limits and the receiver mark both public kinds and never the cadastral one, and a replace of
// the data leaves them, since they stay on the page; a save ends every mark; a code that is no data
// kind marks nothing and reads as nothing unsaved.
TEST(UnsavedWork, EachKindKeepsItsOwnMark) {
  struct Case {
    const char* steps;
    std::function<void(UnsavedWork&)> run;
    std::array<unsigned, 3> marks;  // control point, status, cadastral
  };
  const Case cases[] = {
      {"nothing", [](UnsavedWork&) {}, {0, 0, 0}},
      {"changed", [](UnsavedWork& w) { w.Changed(dkStatus, kHeaderChanged); }, {0, kHeader, 0}},
      {"changed public", [](UnsavedWork& w) { w.ChangedPublic(); }, {kShared, kShared, 0}},
      {"every change, control point replaced",
       [](UnsavedWork& w) {
         w.Changed(dkControlPoint, kHeaderChanged);
         w.Changed(dkControlPoint, kChecklistChanged);
         w.ChangedPublic();
         w.Replaced(dkControlPoint);
       },
       {kShared, kShared, 0}},
      {"every change, control point saved",
       [](UnsavedWork& w) {
         w.Changed(dkControlPoint, kHeaderChanged);
         w.Changed(dkControlPoint, kChecklistChanged);
         w.ChangedPublic();
         w.Saved(dkControlPoint);
       },
       {0, kShared, 0}},
      {"header and checklist",
       [](UnsavedWork& w) {
         w.Changed(dkControlPoint, kChecklistChanged);
         w.Changed(dkControlPoint, kHeaderChanged);
       },
       {kHeader | kChecklist, 0, 0}},
      {"public, cadastral saved",
       [](UnsavedWork& w) {
         w.ChangedPublic();
         w.Saved(dkCadastral);
       },
       {kShared, kShared, 0}},
      {"public, one saved",
       [](UnsavedWork& w) {
         w.ChangedPublic();
         w.Saved(dkControlPoint);
       },
       {0, kShared, 0}},
      {"all, one replaced",
       [](UnsavedWork& w) {
         w.Changed(dkStatus, kHeaderChanged);
         w.Changed(dkCadastral, kHeaderChanged);
         w.Replaced(dkStatus);
         w.Replaced(dkControlPoint);
       },
       {0, 0, kHeader}},
      {"no kind",
       [](UnsavedWork& w) {
         w.Changed(dkNone, kHeaderChanged);
         w.Changed(dkSharedPages, kHeaderChanged);
         w.Changed(static_cast<TDataKind>(7), kChecklistChanged);
       },
       {0, 0, 0}},
      {"shared pages replaced",
       [](UnsavedWork& w) {
         w.Changed(dkCadastral, kHeaderChanged);
         w.Replaced(dkSharedPages);
         w.Saved(dkNone);
       },
       {0, 0, kHeader}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    UnsavedWork w;
    c.run(w);
    EXPECT_EQ(Marks(w), c.marks);
    EXPECT_EQ(w.Any(), c.marks[0] != 0 || c.marks[1] != 0 || c.marks[2] != 0);
    EXPECT_EQ(w.Of(dkStatus), c.marks[1] != 0);
    EXPECT_FALSE(w.Of(dkNone));
    EXPECT_FALSE(w.Of(dkSharedPages));
  }
}

}  // namespace
}  // namespace quorvi
