// The thirteen header edits of the VRS record page (page 5) in one table, in the order the
// project files carry their texts: the field each edit is, its name and caption on the page, its
// place among the page's fields, what it holds, and the settings key it is read from.
#pragma once

#include <QLineEdit>
#include <optional>
#include <string_view>

#include "main/tf1.h"
#include "survey/project_texts.h"
#include "survey/settings_file.h"

namespace quorvi {

enum class VrsHeaderRole {
  kTyped,     // typed by the user for the data shown: each public kind keeps its own
  kFromData,  // the date and the work times, filled from the data and cleared with it
  kReceiver,  // the receiver and antenna, from the settings file: kept through clears and switches
};

struct VrsHeaderEdit {
  VrsHeaderField field;
  QLineEdit* TF1::*edit;
  const char* name;     // the edit's object name
  const char* caption;  // the label beside it (UTF-8)
  int row;              // its place among the page's fields
  int column;
  VrsHeaderRole role;
  const char* settings_key;  // the "VRS_HEAD" key it is read from; none for the others
};

inline constexpr VrsHeaderEdit kVrsHeaderEdits[kVrsHeaderTextCount] = {
    {VrsHeaderField::kWorkName, &TF1::Edit5, "Edit5", "작업명", 0, 0, VrsHeaderRole::kTyped, nullptr},
    {VrsHeaderField::kDate, &TF1::Edit4, "Edit4", "관측일자", 0, 1, VrsHeaderRole::kFromData, nullptr},
    {VrsHeaderField::kObserver, &TF1::Edit3, "Edit3", "관측자", 0, 2, VrsHeaderRole::kTyped, settings::kObserverKey},
    {VrsHeaderField::kSite, &TF1::Edit2, "Edit2", "관측지점명", 1, 0, VrsHeaderRole::kTyped, nullptr},
    {VrsHeaderField::kStart, &TF1::Edit1, "Edit1", "작업시작시간", 1, 1, VrsHeaderRole::kFromData, nullptr},
    {VrsHeaderField::kEnd, &TF1::Edit6, "Edit6", "작업종료시간", 1, 2, VrsHeaderRole::kFromData, nullptr},
    {VrsHeaderField::kRemark, &TF1::Edit13, "Edit13", "비고", 4, 0, VrsHeaderRole::kTyped, nullptr},
    {VrsHeaderField::kReceiverModel, &TF1::Edit7, "Edit7", "GNSS 수신기 제조사/모델", 2, 0, VrsHeaderRole::kReceiver,
     settings::kReceiverModelKey},
    {VrsHeaderField::kReceiverSerial, &TF1::Edit8, "Edit8", "GNSS 수신기 일련번호", 2, 1, VrsHeaderRole::kReceiver,
     settings::kReceiverSerialKey},
    {VrsHeaderField::kAntennaModel, &TF1::Edit9, "Edit9", "안테나 제조사/모델", 3, 0, VrsHeaderRole::kReceiver,
     settings::kAntennaModelKey},
    {VrsHeaderField::kAntennaSerial, &TF1::Edit10, "Edit10", "안테나 일련번호", 3, 1, VrsHeaderRole::kReceiver,
     settings::kAntennaSerialKey},
    {VrsHeaderField::kAntennaHeight, &TF1::Edit11, "Edit11", "안테나고", 3, 2, VrsHeaderRole::kReceiver,
     settings::kAntennaHeightKey},
    {VrsHeaderField::kFirmware, &TF1::Edit12, "Edit12", "펌웨어Ver.", 2, 2, VrsHeaderRole::kReceiver,
     settings::kFirmwareKey},
};

// The table stands in field order, so that a field is its entry's index.
static_assert([] {
  for (int i = 0; i < kVrsHeaderTextCount; ++i) {
    if (static_cast<int>(kVrsHeaderEdits[i].field) != i) return false;
  }
  return true;
}());

// The captions the page shows are those the messages name the texts by.
static_assert([] {
  for (int i = 0; i < kVrsHeaderTextCount; ++i) {
    if (std::string_view(kVrsHeaderEdits[i].caption) != kVrsHeaderCaptions[static_cast<std::size_t>(i)]) return false;
  }
  return true;
}());

// The entry of a field.
constexpr const VrsHeaderEdit& VrsHeaderEditOf(VrsHeaderField field) {
  return kVrsHeaderEdits[static_cast<int>(field)];
}

// The field read from a "VRS_HEAD" key of the settings file; none for a key no edit is read from.
constexpr std::optional<VrsHeaderField> VrsHeaderFieldOfKey(std::string_view key) {
  for (const VrsHeaderEdit& h : kVrsHeaderEdits) {
    if (h.settings_key != nullptr && std::string_view(h.settings_key) == key) return h.field;
  }
  return std::nullopt;
}

}  // namespace quorvi
