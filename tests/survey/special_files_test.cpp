// What the survey readers make of a path that holds no regular file: a FIFO, a folder, a device or
// nothing fails at once with the reader's own open message and changes no data set, also when the
// path turns from a regular file into a FIFO between two looks of the reader. A FIFO without a
// writer must never hold the reader (and the window) until some other program writes to it.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "support/scripted_ui.h"
#include "survey/data_sets.h"
#include "survey_readers.h"
#include "survey_test_support.h"
#include "tools/special_files.h"

namespace quorvi {
namespace {

namespace fs = std::filesystem;
using test::survey_readers;
using test::SurveyReader;

// The number of records in the three data sets.
std::size_t records_held() {
  return CadastralSet.Observations.size() + StatusSet.Observations.size() + ControlPointSet.Points.size() +
         ControlPointSet.Sessions.size();
}

// Each reader on a FIFO, a folder, /dev/zero and a missing file: its open message at once, and the
// data it had read before stays; its sample then reads as it always did.
TEST(SurveyReaderPaths, WhatIsNoRegularFileFailsAtOnceWithTheReadersOpenMessage) {
  test::ScratchDir dir;
  for (const SurveyReader& reader : survey_readers()) {
    SCOPED_TRACE(reader.name);
    ScriptedUi ui;
    ASSERT_EQ(reader.read(test::survey_data(reader.sample), ui), SurveyStatus::Ok);
    ASSERT_TRUE(ui.records.empty());
    const std::size_t held = records_held();
    ASSERT_GT(held, 0u);
    for (const test::SpecialFile& special : test::special_files(dir.path(), fs::path(reader.sample).extension().string())) {
      SCOPED_TRACE(special.what);
      ScriptedUi failed_ui;
      const auto [status, released] =
          test::run_released([&] { return reader.read(special.path, failed_ui); }, {special.path});
      EXPECT_FALSE(released) << "the reader waited for a writer";
      EXPECT_EQ(status, reader.open_failed);
      ASSERT_EQ(failed_ui.records.size(), 1u);
      EXPECT_EQ(failed_ui.records[0].caption, cp949("주의"));
      // A FIFO, a folder or a device is no file to read, and the message says so.
      const ReadProblem problem = fs::exists(special.path) ? ReadProblem::NotRegular : ReadProblem::Missing;
      EXPECT_EQ(failed_ui.records[0].text,
                read_failed_message(special.path.string(), failed_read(reader.open_failed, problem)));
    }
    // Only the control-point reader erases its points and sessions before it opens the file.
    if (reader.open_failed != SurveyStatus::ControlPointOpenFailed) {
      EXPECT_EQ(records_held(), held);
    }
    fs::remove_all(dir.path());
    fs::create_directory(dir.path());
  }
  CadastralSet.Clear();
  StatusSet.Clear();
  ControlPointSet.Clear();
}

// The path changes between a regular file and a FIFO again and again while each reader reads it:
// every read either reads the file whole or fails at once with the open message; none waits on the
// FIFO, as a look at the path followed by an open of the name would when the FIFO comes between.
TEST(SurveyReaderPaths, APathThatTurnsIntoAFifoNeverHoldsTheReader) {
  for (const SurveyReader& reader : survey_readers()) {
    SCOPED_TRACE(reader.name);
    test::ScratchDir dir;
    const fs::path path = dir / reader.sample;
    fs::copy_file(test::survey_data(reader.sample), path);
    const test::AlternatedReads reads = test::read_while_alternating(path, [&] {
      ScriptedUi ui;
      const SurveyStatus status = reader.read(path, ui);
      if (status != SurveyStatus::Ok) {
        EXPECT_EQ(status, reader.open_failed);
      }
      return status == SurveyStatus::Ok;
    });
    EXPECT_EQ(reads.held, -1) << "a read waited on the FIFO";
    // Both happened: the path was the file for some reads and the FIFO for others.
    EXPECT_GT(reads.whole, 0);
    EXPECT_GT(reads.refused, 0);
  }
  CadastralSet.Clear();
  StatusSet.Clear();
  ControlPointSet.Clear();
}

}  // namespace
}  // namespace quorvi
