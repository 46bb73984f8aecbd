#include "survey/cadastral_file.h"

#include <vector>

#include "platform/codepage.h"
#include "platform/numbers.h"
#include "survey/line_source.h"
#include "survey/project_io.h"
#include "survey/record_layout.h"

namespace quorvi {
namespace {

using namespace survey_detail;

constexpr std::string_view kMagic = "QUORVI J 1.1";

void number_line(std::string& out, std::int64_t value) {
  out += format_int(value);
  out += "\r\n";
}

void date_line(std::string& out, std::initializer_list<TDateTime> dates) {
  bool first = true;
  for (const TDateTime date : dates) {
    if (!first) out += '|';
    first = false;
    out += format_fixed(date, kDateTimeDecimals);
  }
  out += "\r\n";
}

template <std::size_t N>
void text_lines(std::string& out, const std::array<std::string, N>& texts) {
  for (const std::string& text : texts) write_text_line(out, text);
}

// Reads the body lines of one header section. A missing line means the file was cut off inside
// the section; the load then fails with the code of the section that should have followed, and the
// message names the last line read and the line of the section that was due.
class SectionReader {
 public:
  explicit SectionReader(ProjectReader& reader) : reader_(reader) {}

  // Starts the body of the section whose marker line was just read: `lines` lines of the header
  // named (UTF-8) as the message of a file that ends inside it names it.
  void begin(std::string_view name, std::size_t lines) {
    name_ = name;
    lines_ = lines;
    taken_ = 0;
  }
  bool integer(std::int32_t& value) {
    if (!take(line_)) return false;
    value = read_int(line_);
    return true;
  }
  bool date(TDateTime& value) {
    if (!take(line_)) return false;
    value = read_double(line_);
    return true;
  }
  bool fields(std::size_t count) {
    if (!take(line_)) return false;
    split_every(line_, '|', fields_);
    if (fields_.size() < count) {
      short_line_ = true;
      reader_.wrong_line(ReadProblem::ShortLine, part_line_due(name_, lines_, taken_ - 1));
      return false;
    }
    return true;
  }
  template <std::size_t N>
  bool texts(std::array<std::string, N>& out) {
    for (std::string& text : out) {
      if (!take(text)) return false;
    }
    return true;
  }
  const std::vector<std::string_view>& values() const { return fields_; }
  // The code of a failed body read: a short line is bad content, a missing one is the next
  // section missing.
  SurveyStatus failure(SurveyStatus next_section) const {
    return short_line_ ? SurveyStatus::CadastralLoadBadContent : next_section;
  }

 private:
  bool take(std::string& line) {
    if (!reader_.take(line)) {
      reader_.ended_before(part_line_due(name_, lines_, taken_));
      return false;
    }
    ++taken_;
    return true;
  }

  ProjectReader& reader_;
  std::string line_;
  std::vector<std::string_view> fields_;
  std::string_view name_;
  std::size_t lines_ = 0;
  std::size_t taken_ = 0;
  bool short_line_ = false;
};

// The four header sections: the marker line (the document's frame number), what the header is
// called (UTF-8) and the lines of its body.
struct Section {
  std::string_view number;
  std::string_view name;
  std::size_t lines;
};
constexpr std::size_t kDateAndChoiceLines = 3;  // the count, the date line, the division or land type
constexpr Section kSurveyBook{"4", "위성측량부 머리글",
                              kDateAndChoiceLines + std::tuple_size_v<decltype(DiF4::Inputs)> +
                                  std::tuple_size_v<decltype(DiF4::Texts)>};
constexpr Section kNetworkRtk{"6", "네트워크 RTK 관측기록부 머리글",
                              kDateAndChoiceLines + std::tuple_size_v<decltype(DiF6::Inputs)> +
                                  std::tuple_size_v<decltype(DiF6::Texts)>};
constexpr Section kSingleBaseRtk{"7", "단일기준국 RTK 관측기록부 머리글",
                                 kDateAndChoiceLines + std::tuple_size_v<decltype(DiF7::Inputs)> +
                                     std::tuple_size_v<decltype(DiF7::Texts)>};
constexpr Section kElevationBook{"14", "표고계산부 머리글",
                                 1 + std::tuple_size_v<decltype(DiF14::Inputs)> +
                                     std::tuple_size_v<decltype(DiF14::Texts)>};

// Reads the marker line of a section and starts its body.
bool section_marker(ProjectReader& reader, SectionReader& body, const Section& section) {
  std::string line;
  if (!reader.take(line)) {
    reader.ended_before(section.name);
    return false;
  }
  const std::string_view number = section.number;
  if (!starts_with(line, number)) {
    reader.wrong_line(ReadProblem::MissingMarker, section.name, number);
    return false;
  }
  body.begin(section.name, section.lines);
  return true;
}

SurveyStatus load_body(ProjectReader& reader, TMeasurementSet& set, const HeaderRecords& headers) {
  std::string line;
  if (!reader.take(line) || !is_marker(line, kMagic)) {
    return reader.fail(SurveyStatus::CadastralLoadBadMagic, ReadProblem::WrongFirstLine, kMagic);
  }
  if (!reader.take(line)) {
    reader.ended_before(kDueSecondLine);
    return SurveyStatus::CadastralLoadBadSecondLine;
  }
  if (!starts_with(line, "0")) return reader.fail(SurveyStatus::CadastralLoadBadSecondLine, ReadProblem::WrongSecondLine);
  switch (read_measurement_sections(reader, set)) {
    case SectionsRead::Ok:
      break;
    case SectionsRead::Ended:
      return SurveyStatus::CadastralLoadNoSection4;
    case SectionsRead::Fault:
      return SurveyStatus::CadastralLoadBadContent;
  }

  SectionReader body(reader);

  if (!section_marker(reader, body, kSurveyBook)) return SurveyStatus::CadastralLoadNoSection4;
  DiF4& f4 = headers.SurveyBook;
  // The date line and the division line hold several fields: a file that ends before them lacks
  // a line of its format, which is bad content rather than a missing next section.
  if (!body.integer(f4.Count) || !body.fields(3)) return SurveyStatus::CadastralLoadBadContent;
  f4.CreatedDate = read_double(body.values()[0]);
  f4.SurveyDate = read_double(body.values()[1]);
  f4.InspectionDate = read_double(body.values()[2]);
  if (!body.fields(2)) return SurveyStatus::CadastralLoadBadContent;
  f4.Division = read_int(body.values()[0]);
  f4.Method = read_int(body.values()[1]);
  if (!body.texts(f4.Inputs) || !body.texts(f4.Texts)) return body.failure(SurveyStatus::CadastralLoadNoSection6);

  if (!section_marker(reader, body, kNetworkRtk)) return SurveyStatus::CadastralLoadNoSection6;
  DiF6& f6 = headers.NetworkRtk;
  if (!body.integer(f6.Count) || !body.date(f6.Date) || !body.integer(f6.LandType) || !body.texts(f6.Inputs) ||
      !body.texts(f6.Texts)) {
    return body.failure(SurveyStatus::CadastralLoadNoSection7);
  }

  if (!section_marker(reader, body, kSingleBaseRtk)) return SurveyStatus::CadastralLoadNoSection7;
  DiF7& f7 = headers.SingleBaseRtk;
  if (!body.integer(f7.Count) || !body.date(f7.Date) || !body.integer(f7.LandType) || !body.texts(f7.Inputs) ||
      !body.texts(f7.Texts)) {
    return body.failure(SurveyStatus::CadastralLoadNoSection14);
  }

  if (!section_marker(reader, body, kElevationBook)) return SurveyStatus::CadastralLoadNoSection14;
  DiF14& f14 = headers.ElevationBook;
  // A file cut off inside the last section has lost document texts: that is a failed load, not
  // a quiet success with empty texts. The file has no end marker: only the line end of its last
  // text shows that the text is whole (the program writes one after every line).
  if (!body.integer(f14.Count) || !body.texts(f14.Inputs) || !body.texts(f14.Texts)) {
    return SurveyStatus::CadastralLoadBadContent;
  }
  if (!reader.line_ended()) return reader.fail(SurveyStatus::CadastralLoadBadContent, ReadProblem::CutLastLine);
  return SurveyStatus::Ok;
}

}  // namespace

std::string cadastral_file_text(const TMeasurementSet& set, const HeaderRecords& headers) {
  std::string out;
  out += kMagic;
  out += "\r\n0\r\n";
  write_measurement_sections(out, set);

  const DiF4& f4 = headers.SurveyBook;
  out += "4\r\n";
  number_line(out, f4.Count);
  date_line(out, {f4.CreatedDate, f4.SurveyDate, f4.InspectionDate});
  out += format_int(f4.Division) + "|" + format_int(f4.Method) + "\r\n";
  text_lines(out, f4.Inputs);
  text_lines(out, f4.Texts);

  const DiF6& f6 = headers.NetworkRtk;
  out += "6\r\n";
  number_line(out, f6.Count);
  date_line(out, {f6.Date});
  number_line(out, f6.LandType);
  text_lines(out, f6.Inputs);
  text_lines(out, f6.Texts);

  const DiF7& f7 = headers.SingleBaseRtk;
  out += "7\r\n";
  number_line(out, f7.Count);
  date_line(out, {f7.Date});
  number_line(out, f7.LandType);
  text_lines(out, f7.Inputs);
  text_lines(out, f7.Texts);

  const DiF14& f14 = headers.ElevationBook;
  out += "14\r\n";
  number_line(out, f14.Count);
  text_lines(out, f14.Inputs);
  text_lines(out, f14.Texts);
  end_in_code_page(out);
  return out;
}

ReadResult load_cadastral(std::istream& in, TMeasurementSet& set, const HeaderRecords& headers) {
  set.Clear();
  headers.Clear();
  ProjectReader reader(in, detect_text_encoding(in));
  SurveyStatus status = SurveyStatus::CadastralLoadBadContent;
  try {
    status = load_body(reader, set, headers);
    if (status == SurveyStatus::Ok && in.bad()) {
      status = reader.fail(SurveyStatus::CadastralLoadBadContent, ReadProblem::ReadError);
    }
  } catch (const std::bad_alloc&) {
    status = reader.fail(SurveyStatus::CadastralLoadBadContent, ReadProblem::OutOfMemory);
  }
  if (status != SurveyStatus::Ok || reader.encoding_fault()) {
    set.Clear();
    headers.Clear();
    ReadResult failed;
    reader.failed(status, failed);
    // A character the program cannot hold, or a damaged UTF-8 file, ended the lines.
    if (const auto& fault = reader.encoding_fault()) {
      fail_for_encoding(failed, SurveyStatus::CadastralLoadBadContent, *fault);
    }
    return failed;
  }
  return good_read(reader.first_cut());
}

SurveyStatus SaveCadastralFile(const std::filesystem::path& path, Ui& ui, const HeaderRecords& headers) {
  return save_project(path, ui, cadastral_file_text(CadastralSet, headers), SurveyStatus::CadastralSaveCreateFailed,
                      SurveyStatus::CadastralSaveWriteFailed);
}

SurveyStatus LoadCadastralFile(const std::filesystem::path& path, Ui& ui, TMeasurementSet& set,
                               const HeaderRecords& headers) {
  RegularFileStream in;
  const RegularFileOpen open = in.open(path);
  if (open != RegularFileOpen::Opened) {
    ui.warn(read_failed_message(path_text(path),
                                failed_read(SurveyStatus::CadastralLoadOpenFailed, open_problem(open))));
    return SurveyStatus::CadastralLoadOpenFailed;
  }
  const ReadResult result = load_cadastral(in, set, headers);
  if (!result.ok()) ui.warn(read_failed_message(path_text(path), result));
  if (result.cut) ui.warn(text_cut_message(path_text(path), *result.cut));
  return result.status;
}

SurveyStatus LoadCadastralFile(const std::filesystem::path& path, Ui& ui, const HeaderRecords& headers) {
  return LoadCadastralFile(path, ui, CadastralSet, headers);
}

}  // namespace quorvi
