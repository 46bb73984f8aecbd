// Every modal form of the program, one call each, so the main window never constructs a dialog
// itself: the program's runner shows the forms, the tests' runner scripts the answers and what the
// dialog leaves in the record it edits.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "dialogs/receiver_editor.h"
#include "platform/datetime.h"
#include "survey/header_records.h"

namespace quorvi {

class DialogRunner {
 public:
  virtual ~DialogRunner() = default;

  // The four header dialogs. They edit the record in place and set data_modified to 1 on "적 용"
  // only; preset is the date the opener puts into the dialog's date picker (the start of the
  // first cadastral observation) when there is one. True when the dialog ended with OK.
  virtual bool RunFi4(DiF4& record, int& data_modified, std::optional<TDateTime> preset) = 0;
  virtual bool RunFi6(DiF6& record, int& data_modified, std::optional<TDateTime> preset) = 0;
  virtual bool RunFi7(DiF7& record, int& data_modified, std::optional<TDateTime> preset) = 0;
  virtual bool RunFi14(DiF14& record, int& data_modified) = 0;

  // The receiver list editor and chooser on the user's receiver list and settings file, opened with
  // the receiver the window shows. The editor's "안테나고 적용" puts the antenna height (CP949) into
  // the main window at once through set_antenna_height. True when the dialog ended with OK; unsaved
  // then holds what the dialog chose that the settings file could not keep.
  virtual bool RunFivrs(const ReceiverFiles& files, const ShownReceiver& shown,
                        const std::function<void(const std::string&)>& set_antenna_height,
                        UnsavedReceiverValues& unsaved) = 0;
  virtual bool RunFiRS(const ReceiverFiles& files, const ShownReceiver& shown, UnsavedReceiverValues& unsaved) = 0;

  // The about box; it has no result the main window acts on.
  virtual void RunFAbout() = 0;
};

}  // namespace quorvi
