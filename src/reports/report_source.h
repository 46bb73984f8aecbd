// What the seven workbook writers read: the main window's grids (and the rows of the RTK records
// made beside Grid1), the thirteen header edits of the VRS record page with its antenna-height
// choice, the four document header records, the control points of the control-point data set and
// the program folder. The main window implements it; tests fill an in-memory one. Nothing here
// knows Qt.
//
// Every text is CP949, as the main window holds it. A grid is read by (column, row) with row 0 the
// header row; a cell outside the grid reads "" (StringGrid), so a writer never needs to test a
// count before it reads. A writer calls the source only while it runs; an exception thrown by the
// source ends the writer with its exception result.
#pragma once

#include <span>
#include <string>

#include "pages/rtk_record_rows.h"
#include "platform/string_grid.h"
#include "survey/header_records.h"
#include "survey/project_texts.h"
#include "survey/records.h"

namespace quorvi::reports {

class ReportSource {
 public:
  virtual ~ReportSource() = default;

  // Survey data page: one row per cadastral observation, the columns of pages/grid1.h, row 0 the
  // header texts.
  virtual const StringGrid& Grid1() const = 0;
  // The rows of the two RTK observation records: Grid1's rows and columns, but the horizontal and
  // vertical precision in centimetres, as the records head them (Grid1 shows metres).
  virtual const quorvi::RtkRecordRows& RtkRecordRows() const = 0;
  // VRS record page: the observation grid, its hidden twin with the regulation check's "X" marks
  // (pages/grid2.h), and the results table of page 6 (pages/grid3.h).
  virtual const StringGrid& Grid2() const = 0;
  virtual const StringGrid& Grid2X() const = 0;
  virtual const StringGrid& Grid3() const = 0;
  // Checklist page: the twelve item texts in column grid_cl::kItem of rows 1 to 12
  // (pages/grid_cl.h).
  virtual const StringGrid& GridCL() const = 0;

  // The text of a header field of the VRS record page.
  virtual std::string VrsEdit(VrsHeaderField field) const = 0;
  // The radio button rb1 "수직": true when the antenna height was measured vertically, false when
  // rb2 "사거리" (slant) is checked.
  virtual bool Rb1Checked() const = 0;

  // The document header records of the cadastral kind.
  virtual const DiF4& SurveyBookHeader() const = 0;
  virtual const DiF6& NetworkRtkHeader() const = 0;
  virtual const DiF7& SingleBaseRtkHeader() const = 0;
  virtual const DiF14& ElevationBookHeader() const = 0;

  // The control points of the control-point data set, in data-set order, up to its stored count
  // (name, start, end, checklist answers and remarks are what the writers read).
  virtual std::span<const TCPTail> ControlPoints() const = 0;

  // The folder of the executable, where P1.bmp and P2.bmp are shipped (no trailing separator
  // needed).
  virtual std::string ProgramDir() const = 0;
};

}  // namespace quorvi::reports
