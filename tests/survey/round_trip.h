// The round trip of the project files, shared by the survey tests and the fuzz targets: what a
// reader loads, the project file of its kind saves; the save opens again, with the same data as the
// first load (every text as it was, every number to the decimals the file keeps, nothing merged or
// dropped), and saves into the same bytes.
//
// Each function takes the bytes of a file and tells whether it loaded and, when it did, what broke
// the round trip (nothing when it holds).
#pragma once

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/codepage.h"
#include "survey/cadastral_file.h"
#include "survey/control_point_file.h"
#include "survey/control_point_reader.h"
#include "survey/fixed_text.h"
#include "survey/measurement_reader.h"
#include "survey/record_layout.h"
#include "survey/record_lines.h"
#include "survey/status_file.h"

namespace quorvi::test {

struct RoundTrip {
  bool loaded = false;
  std::optional<std::string> broken;
};

// For the fuzz targets: ends the process, saying what broke, when the round trip broke.
inline void abort_if_broken(const RoundTrip& trip) {
  if (!trip.broken) return;
  std::fprintf(stderr, "round trip broken: %s\n", trip.broken->c_str());
  std::abort();
}

namespace round_trip_detail {

using survey_detail::FieldKind;
using survey_detail::LineDef;

// The first text field of two records that differs, as the writer keeps texts (a line break, and
// in a line of several fields a '|', becomes a blank); nothing when all agree.
inline std::optional<std::string> text_differs(const void* first, const void* second, std::span<const LineDef> lines,
                                               std::string_view record) {
  for (const LineDef& line : lines) {
    const bool whole = line.size() == 1;
    for (const auto& field : line) {
      if (field.kind != FieldKind::Text) continue;
      const auto text = [&](const void* r) {
        const std::string_view t = text_of(static_cast<const char*>(r) + field.offset, field.width);
        return whole ? survey_detail::line_text(t) : survey_detail::field_text(t);
      };
      if (text(first) != text(second)) {
        return std::string(record) + ": text \"" + text(first) + "\" came back as \"" + text(second) + "\"";
      }
    }
  }
  return std::nullopt;
}

template <class Records>
std::optional<std::string> texts_differ(const Records& first, const Records& second,
                                        std::span<const LineDef> lines, std::string_view record) {
  if (first.size() != second.size()) {
    return std::string(record) + ": " + std::to_string(first.size()) + " came back as " + std::to_string(second.size());
  }
  for (std::size_t i = 0; i < first.size(); ++i) {
    if (auto differs = text_differs(&first[i], &second[i], lines, record)) return differs;
  }
  return std::nullopt;
}

inline std::optional<std::string> measurement_differs(const TMeasurementSet& first, const TMeasurementSet& second) {
  if (first.HeadCount != second.HeadCount || first.ObservationCount != second.ObservationCount) {
    return "counts " + std::to_string(first.HeadCount) + "/" + std::to_string(first.ObservationCount) +
           " came back as " + std::to_string(second.HeadCount) + "/" + std::to_string(second.ObservationCount);
  }
  if (auto differs = texts_differ(first.Heads, second.Heads, survey_detail::head_lines(), "head")) return differs;
  for (std::size_t i = 0; i < first.Observations.size(); ++i) {
    if (first.Observations[i].HeadIndex != second.Observations[i].HeadIndex) return std::string("head index");
  }
  return texts_differ(first.Observations, second.Observations, survey_detail::observation_lines(), "observation");
}

inline std::optional<std::string> control_points_differ(const TControlPointSet& first, const TControlPointSet& second) {
  if (first.PointCount != second.PointCount || first.SessionCount != second.SessionCount) {
    return "counts " + std::to_string(first.PointCount) + "/" + std::to_string(first.SessionCount) +
           " came back as " + std::to_string(second.PointCount) + "/" + std::to_string(second.SessionCount);
  }
  for (const auto member : {&TControlPointSet::Ellipsoid, &TControlPointSet::Projection, &TControlPointSet::Origin}) {
    if (survey_detail::field_text(text_of(first.*member)) != text_of(second.*member)) return std::string("head text");
  }
  if (auto differs = texts_differ(first.Points, second.Points, survey_detail::control_point_lines(), "point")) {
    return differs;
  }
  return texts_differ(first.Sessions, second.Sessions, survey_detail::session_lines(), "session");
}

// The save of the first load, opened and saved again by the functions given.
template <class Data, class Load, class Text, class Differs>
RoundTrip reopen(const Data& first, const std::string& saved, Load load, Text text, Differs differs) {
  const auto broken = [](std::string what) { return RoundTrip{true, std::move(what)}; };
  Data second;
  std::istringstream in(saved);
  const auto reopened = load(in, second);
  if (!reopened.ok()) return broken("the save does not open again: " + to_utf8(read_failed_message("", reopened)));
  if (reopened.cut) return broken("the save cuts a text when opened again");
  if (auto differ = differs(first, second, reopened)) return broken(*differ);
  if (text(second, reopened) != saved) return broken("the second save differs from the first");
  return RoundTrip{true, std::nullopt};
}

}  // namespace round_trip_detail

// What the VRS record page keeps beside the data: the limits, the header texts and the method.
inline std::optional<std::string> vrs_texts_differ(const ProjectLoadResult& first, const ProjectLoadResult& second) {
  if (first.height_method != second.height_method) return std::string("antenna height method");
  for (std::size_t i = 0; i < first.limits->size(); ++i) {
    if (survey_detail::field_text((*first.limits)[i]) != (*second.limits)[i]) return std::string("limit text");
  }
  for (std::size_t i = 0; i < first.headers->size(); ++i) {
    if (survey_detail::line_text((*first.headers)[i]) != (*second.headers)[i]) return std::string("header text");
  }
  return std::nullopt;
}

namespace round_trip_detail {

// The round trip of each project kind from a set loaded or read: saved, opened, compared, saved
// again. headers (cadastral) and texts (the limits, header texts and method of the other two) are
// what the first load gave, or empty for a survey file read.
inline RoundTrip reopen_cadastral(const TMeasurementSet& set, const HeaderRecords& headers) {
  return reopen(
      set, cadastral_file_text(set, headers),
      [&](std::istream& again, TMeasurementSet& second) { return load_cadastral(again, second, headers); },
      [&](const TMeasurementSet& second, const ReadResult&) { return cadastral_file_text(second, headers); },
      [](const TMeasurementSet& first, const TMeasurementSet& second, const ReadResult&) {
        return measurement_differs(first, second);
      });
}

inline RoundTrip reopen_status(const TMeasurementSet& set, const ProjectLoadResult& texts) {
  return reopen(
      set, status_file_text(set, *texts.limits, *texts.headers, texts.height_method),
      [](std::istream& again, TMeasurementSet& second) { return load_status(again, second); },
      [](const TMeasurementSet& second, const ProjectLoadResult& r) {
        return status_file_text(second, *r.limits, *r.headers, r.height_method);
      },
      [&](const TMeasurementSet& first, const TMeasurementSet& second, const ProjectLoadResult& r) {
        if (auto differs = vrs_texts_differ(texts, r)) return differs;
        return measurement_differs(first, second);
      });
}

inline RoundTrip reopen_control_point(const TControlPointSet& set, const ProjectLoadResult& texts) {
  return reopen(
      set, control_point_file_text(set, *texts.limits, *texts.headers, texts.height_method),
      [](std::istream& again, TControlPointSet& second) { return load_control_point(again, second); },
      [](const TControlPointSet& second, const ProjectLoadResult& r) {
        return control_point_file_text(second, *r.limits, *r.headers, r.height_method);
      },
      [&](const TControlPointSet& first, const TControlPointSet& second, const ProjectLoadResult& r) {
        if (auto differs = vrs_texts_differ(texts, r)) return differs;
        return control_points_differ(first, second);
      });
}

// The limits and header texts of a survey file read: none yet.
inline ProjectLoadResult no_vrs_texts() {
  ProjectLoadResult texts;
  texts.limits.emplace();
  texts.headers.emplace();
  return texts;
}

}  // namespace round_trip_detail

// Cadastral project files (*.ZQJ).
inline RoundTrip cadastral_round_trip(std::string_view bytes) {
  DiF4 f4;
  DiF6 f6;
  DiF7 f7;
  DiF14 f14;
  const HeaderRecords headers{f4, f6, f7, f14};
  TMeasurementSet set;
  std::istringstream in{std::string(bytes)};
  if (!load_cadastral(in, set, headers).ok()) return {};
  // The header records, which the second load fills again, come back whole when the second save is
  // the same as the first.
  return round_trip_detail::reopen_cadastral(set, headers);
}

// Status project files (*.ZQH).
inline RoundTrip status_round_trip(std::string_view bytes) {
  TMeasurementSet set;
  std::istringstream in{std::string(bytes)};
  const ProjectLoadResult loaded = load_status(in, set);
  if (!loaded.ok()) return {};
  return round_trip_detail::reopen_status(set, loaded);
}

// Control-point project files (*.ZQG).
inline RoundTrip control_point_round_trip(std::string_view bytes) {
  TControlPointSet set;
  std::istringstream in{std::string(bytes)};
  const ProjectLoadResult loaded = load_control_point(in, set);
  if (!loaded.ok()) return {};
  return round_trip_detail::reopen_control_point(set, loaded);
}

// A measurement file (*.ELT, *.RAW) read into a kind, saved as that kind's project file (the
// cadastral one for the cadastral kind, the status one for the status kind) and opened.
inline RoundTrip measurement_round_trip(std::string_view bytes, MeasurementKind kind) {
  TMeasurementSet set;
  std::istringstream in{std::string(bytes)};
  if (!read_measurement(in, set, kind).ok()) return {};
  if (kind == MeasurementKind::Status) return round_trip_detail::reopen_status(set, round_trip_detail::no_vrs_texts());
  DiF4 f4;
  DiF6 f6;
  DiF7 f7;
  DiF14 f14;
  return round_trip_detail::reopen_cadastral(set, HeaderRecords{f4, f6, f7, f14});
}

// A control-point file (*.CDF) read, saved as a control-point project file and opened.
inline RoundTrip control_point_file_round_trip(std::string_view bytes) {
  TControlPointSet set;
  std::istringstream in{std::string(bytes)};
  if (!read_control_points(in, set).ok()) return {};
  return round_trip_detail::reopen_control_point(set, round_trip_detail::no_vrs_texts());
}

}  // namespace quorvi::test
