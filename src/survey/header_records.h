// The header records of the four documents of the cadastral kind: what the user typed in the
// header dialogs (Inputs) and the document texts built from it (Texts). Document text i goes to
// the template layer "A" + i in three digits, for every i below the record's Count.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "platform/datetime.h"

namespace quorvi {

// Satellite survey book ("위성측량부").
struct DiF4 {
  std::int32_t Count = 0;  // 0 = not entered, 9 after the dialog
  TDateTime CreatedDate = 0;
  TDateTime SurveyDate = 0;
  TDateTime InspectionDate = 0;
  std::int32_t Division = 0;  // 0 "지적기준점측량", 1 "일필지 경계점측량"
  std::int32_t Method = 0;    // 0 network RTK, 1 single-base RTK, 2 static
  std::array<std::string, 7> Inputs;
  std::array<std::string, 9> Texts;

  void Clear() { *this = DiF4{}; }
  bool operator==(const DiF4&) const = default;
};

// Network-RTK observation record.
struct DiF6 {
  std::int32_t Count = 0;  // 0 = not entered, 8 after the dialog
  TDateTime Date = 0;
  std::int32_t LandType = -1;  // -1 not chosen, 0 "택지", 1 "농경지", 2 "임야"
  std::array<std::string, 7> Inputs;
  std::array<std::string, 8> Texts;

  void Clear() { *this = DiF6{}; }
  bool operator==(const DiF6&) const = default;
};

// Single-base-RTK observation record.
struct DiF7 {
  std::int32_t Count = 0;  // 0 = not entered, 13 after the dialog (text 13 stays empty)
  TDateTime Date = 0;
  std::int32_t LandType = -1;
  std::array<std::string, 12> Inputs;
  std::array<std::string, 14> Texts;

  void Clear() { *this = DiF7{}; }
  bool operator==(const DiF7&) const = default;
};

// Elevation computation book ("표고계산부").
struct DiF14 {
  std::int32_t Count = 0;  // 0 = not entered, 43 after the dialog
  std::array<std::string, 43> Inputs;
  std::array<std::string, 43> Texts;

  void Clear() { *this = DiF14{}; }
  bool operator==(const DiF14&) const = default;
};

// The four records as the main window holds them, for the readers that clear or fill them
// together. Non-owning: the records belong to the main window.
struct HeaderRecords {
  DiF4& SurveyBook;
  DiF6& NetworkRtk;
  DiF7& SingleBaseRtk;
  DiF14& ElevationBook;

  void Clear() const {
    SurveyBook.Clear();
    NetworkRtk.Clear();
    SingleBaseRtk.Clear();
    ElevationBook.Clear();
  }
};

}  // namespace quorvi
