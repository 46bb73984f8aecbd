// The command buttons of the main window as one table: the buttons beside the tabs, each page's
// tool row and the one button inside a work panel, each with its caption and the handler a click
// runs. The window makes and wires its buttons from this table alone.
#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>

class QAbstractButton;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

namespace quorvi {

class TF1;

struct CommandButton {
  enum Place {
    kTools,   // on the tool row of its page, or in a group box of that row
    kRibbon,  // beside the tabs, on every page
    kPanel,   // inside the work panel of its page, laid out with the panel
  };
  const char* name;  // object name: the window and the tests find the button by it
  Place place;
  int page;               // the page (TMainPage) of the row or panel; -1 beside the tabs
  const char* group;      // object name of the row's group box that holds it, or nullptr
  const char* caption;    // UTF-8
  void (TF1::*handler)();  // what a click runs; nullptr: nothing
  const char* hint;       // the tooltip, or nullptr
  bool checkable;         // stays down once pressed (the kind buttons)
};

// Every command button, in the order of their rows from left to right.
std::span<const CommandButton> CommandButtons();

// The buttons made from the table, by object name.
using ButtonsByName = std::map<std::string, QAbstractButton*, std::less<>>;

// Makes the row of tabs with the buttons beside them, and the tool rows of the pages with their
// group boxes, into column; wires every button of the table to its handler on form and sets the
// form's members that name a tab bar, button, group or edit of these rows. Returns the stack of
// tool rows (one per page); made receives every button, those of the panels too, which are left
// for the panels to lay out.
QStackedWidget* BuildCommandBars(TF1& form, QVBoxLayout* column, ButtonsByName& made);

// The buttons of a page group ("이전", "다음", "≫", "≪") as they can be pressed with page shown of
// count (from 1; 0 of 0 for none): back only past the first page, on only before the last, so that
// no button of the group is left that would change nothing.
void EnablePageButtons(QWidget* group, int shown, int count);

}  // namespace quorvi
