#include "pages/replace_kind.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvi {
namespace {

// A command whose steps only write down that they ran, with the answers of the case.
struct RecordedCommand {
  bool chosen = true;
  KindWork work;
  bool yes = true;
  bool read = true;
  std::vector<std::string> steps;

  KindReplacement Steps() {
    KindReplacement r;
    r.choose_file = [this]() -> std::optional<std::filesystem::path> {
      steps.push_back("choose");
      if (!chosen) return std::nullopt;
      return std::filesystem::path("/field/site.ELT");
    };
    r.work = [this] {
      steps.push_back("work");
      return work;
    };
    r.ask = [this](KindWork) {
      steps.push_back("ask");
      return yes;
    };
    r.wait = [this] { steps.push_back("wait"); };
    r.read = [this](const std::filesystem::path& file) {
      steps.push_back("read " + file.filename().string());
      return read;
    };
    r.clear = [this] { steps.push_back("clear"); };
    r.move_in = [this] { steps.push_back("move in"); };
    r.name = [this](const std::filesystem::path& file) { steps.push_back("name " + file.filename().string()); };
    r.show = [this] { steps.push_back("show"); };
    r.mark_saved = [this] { steps.push_back("mark saved"); };
    return r;
  }
};

// One rule for every command that replaces a kind's work: the file first (a cancel asks nothing),
// the question only where something would be lost (No ends it), the read into a set of its own
// (a read that hands back nothing clears nothing), and only then clear, move in, name, show and the
// mark of a kind that holds what its file holds.
TEST(ReplaceKind, TakesItsStepsInOneOrder) {
  const std::vector<std::string> replaced = {"clear", "move in", "name site.ELT", "show", "mark saved"};
  const auto then = [](std::vector<std::string> first, const std::vector<std::string>& rest) {
    first.insert(first.end(), rest.begin(), rest.end());
    return first;
  };
  struct Case {
    const char* name;
    bool chosen;
    KindWork work;
    bool yes;
    bool read;
    std::vector<std::string> steps;
    bool replaced;
  };
  const Case cases[] = {
      {"cancelled", false, {true, 1}, true, true, {"choose"}, false},
      {"nothing held", true, {}, false, true, then({"choose", "work", "wait", "read site.ELT"}, replaced), true},
      {"nothing held, read fails", true, {}, true, false, {"choose", "work", "wait", "read site.ELT"}, false},
      {"data, No", true, {true, false}, false, true, {"choose", "work", "ask"}, false},
      {"unsaved, No", true, {false, 1}, false, true, {"choose", "work", "ask"}, false},
      {"data, Yes", true, {true, false}, true, true, then({"choose", "work", "ask", "wait", "read site.ELT"}, replaced),
       true},
      {"both, Yes", true, {true, 3}, true, true, then({"choose", "work", "ask", "wait", "read site.ELT"}, replaced),
       true},
      {"unsaved, Yes, read fails", true, {false, 4}, true, false, {"choose", "work", "ask", "wait", "read site.ELT"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RecordedCommand command{c.chosen, c.work, c.yes, c.read, {}};
    const auto file = ReplaceKind(command.Steps());
    EXPECT_EQ(command.steps, c.steps);
    EXPECT_EQ(file, c.replaced ? std::optional<std::filesystem::path>("/field/site.ELT") : std::nullopt);
  }

  // Without a wait panel the steps are the same.
  RecordedCommand quiet;
  KindReplacement steps = quiet.Steps();
  steps.wait = nullptr;
  EXPECT_TRUE(ReplaceKind(steps));
  EXPECT_EQ(quiet.steps, then({"choose", "work", "read site.ELT"}, replaced));
}

}  // namespace
}  // namespace quorvi
