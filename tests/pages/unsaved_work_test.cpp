#include "pages/unsaved_work.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

namespace quorvi {
namespace {

std::array<bool, 3> Marks(const UnsavedWork& w) { return {w.Of(dkControlPoint), w.Of(dkStatus), w.Of(dkCadastral)}; }

// Each kind's mark is its own: a change, a save or a replacement of one kind leaves the others;
// the limits and the receiver mark both public kinds and never the cadastral one; a code that is no
// data kind marks nothing and reads as nothing unsaved.
TEST(UnsavedWork, EachKindKeepsItsOwnMark) {
  struct Case {
    const char* steps;
    std::function<void(UnsavedWork&)> run;
    std::array<bool, 3> marks;  // control point, status, cadastral
  };
  const Case cases[] = {
      {"nothing", [](UnsavedWork&) {}, {false, false, false}},
      {"changed", [](UnsavedWork& w) { w.Changed(dkStatus); }, {false, true, false}},
      {"changed public", [](UnsavedWork& w) { w.ChangedPublic(); }, {true, true, false}},
      {"public, cadastral saved",
       [](UnsavedWork& w) {
         w.ChangedPublic();
         w.Saved(dkCadastral);
       },
       {true, true, false}},
      {"public, one saved",
       [](UnsavedWork& w) {
         w.ChangedPublic();
         w.Saved(dkControlPoint);
       },
       {false, true, false}},
      {"all, one replaced",
       [](UnsavedWork& w) {
         w.ChangedPublic();
         w.Changed(dkCadastral);
         w.Replaced(dkStatus);
       },
       {true, false, true}},
      {"no kind",
       [](UnsavedWork& w) {
         w.Changed(dkNone);
         w.Changed(dkSharedPages);
         w.Changed(static_cast<TDataKind>(7));
       },
       {false, false, false}},
      {"shared pages replaced",
       [](UnsavedWork& w) {
         w.Changed(dkCadastral);
         w.Replaced(dkSharedPages);
         w.Saved(dkNone);
       },
       {false, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    UnsavedWork w;
    c.run(w);
    EXPECT_EQ(Marks(w), c.marks);
    EXPECT_EQ(w.Any(), c.marks[0] || c.marks[1] || c.marks[2]);
    EXPECT_FALSE(w.Of(dkNone));
    EXPECT_FALSE(w.Of(dkSharedPages));
  }
}

}  // namespace
}  // namespace quorvi
