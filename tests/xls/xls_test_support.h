// Helpers of the workbook tests: a scratch folder, and what the outside reader (xlrd, through
// tests/tools/xls_dump.py) finds in a saved workbook, parsed from its tab-separated lines.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "tools/scratch_dir.h"

namespace quorvi::test {


inline std::string read_file_bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs a command and gives its standard output (standard error too) and exit status.
inline std::pair<std::string, int> run_command(const std::string& command) {
  std::string out;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return {"", -1};
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  const int status = ::pclose(pipe);
  return {out, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

inline std::string tools_dir() { return (std::filesystem::path(QUORVI_TEST_DATA) / ".." / "tools").lexically_normal().string(); }

struct DumpCell {
  std::string type;  // "text" or "blank"
  std::string text;  // UTF-8
  std::string font;
  double size = 0;
  int bold = 0, hor = 0, vert = 0, wrap = 0;
  int left = 0, right = 0, top = 0, bottom = 0;
  int pattern = 0, colour = 0;
  std::string num_format;
};

struct DumpFont {
  std::string name;
  double size = 0;
  int bold = 0;
};

// What xlrd read; cells by (sheet, row, column); merges (sheet, first row, last row, first column,
// last column) inclusive.
struct XlsDump {
  std::string output;  // the whole output, for failure messages
  std::string error;   // "" when every check of the reader passed
  int biff = 0, codepage = 0;
  std::vector<DumpFont> fonts;
  std::vector<std::string> sheets;
  std::vector<int> record_counts;
  std::map<std::tuple<int, int, int>, DumpCell> cells;
  std::set<std::array<int, 5>> merges;
  std::map<std::pair<int, int>, double> widths, heights;
  std::set<std::pair<int, int>> custom_heights;  // rows whose height was set by hand
  std::map<int, std::array<int, 4>> titles;
  // How many records of each id each substream holds: (substream, id), substream 0 the globals.
  std::map<std::pair<int, int>, int> record_kinds;

  const DumpCell* cell(int sheet, int row, int col) const {
    auto it = cells.find({sheet, row, col});
    return it == cells.end() ? nullptr : &it->second;
  }
  std::string text(int sheet, int row, int col) const {
    const DumpCell* c = cell(sheet, row, col);
    return c ? c->text : std::string();
  }
  int merge_count(int sheet) const {
    int n = 0;
    for (const auto& m : merges) n += m[0] == sheet;
    return n;
  }
  bool merged(int sheet, int r1, int r2, int c1, int c2) const { return merges.count({sheet, r1, r2, c1, c2}) > 0; }
};

inline std::string unescape(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size()) {
      const char c = s[++i];
      out += c == 't' ? '\t' : c == 'n' ? '\n' : c;
    } else {
      out += s[i];
    }
  }
  return out;
}

// Opens path with the outside reader. rows limits the cell, height and merge lines ("a-b,c-d");
// with_cells false leaves the cells out.
inline XlsDump dump_xls(const std::string& path, const std::string& rows = "", bool with_cells = true) {
  std::string command = "/usr/bin/python3 '" + tools_dir() + "/xls_dump.py' '" + path + "'";
  if (!rows.empty()) command += " --rows " + rows;
  if (!with_cells) command += " --no-cells";
  auto [out, status] = run_command(command);
  XlsDump d;
  d.output = out;
  std::istringstream lines(out);
  std::string line;
  while (std::getline(lines, line)) {
    std::vector<std::string> f;
    std::size_t start = 0;
    while (true) {
      const std::size_t tab = line.find('\t', start);
      f.push_back(unescape(line.substr(start, tab - start)));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    const std::string& kind = f[0];
    auto i = [&](std::size_t k) { return std::stoi(f.at(k)); };
    auto x = [&](std::size_t k) { return std::stod(f.at(k)); };
    if (kind == "ERROR") {
      d.error = f.at(1);
    } else if (kind == "BOOK") {
      d.biff = i(1);
      d.codepage = i(2);
    } else if (kind == "FONT") {
      d.fonts.push_back({f.at(2), x(3), i(4)});
    } else if (kind == "SHEET") {
      d.sheets.push_back(f.at(2));
    } else if (kind == "RECORDS") {
      d.record_counts.push_back(i(2));
    } else if (kind == "CELL") {
      DumpCell c{f.at(4), f.at(5), f.at(6), x(7), i(8), i(9), i(10), i(11), i(12), i(13), i(14), i(15), i(16), i(17), f.at(18)};
      d.cells[{i(1), i(2), i(3)}] = c;
    } else if (kind == "MERGE") {
      d.merges.insert({i(1), i(2), i(3), i(4), i(5)});
    } else if (kind == "WIDTH") {
      d.widths[{i(1), i(2)}] = x(3);
    } else if (kind == "HEIGHT") {
      d.heights[{i(1), i(2)}] = x(3);
      if (i(4)) d.custom_heights.insert({i(1), i(2)});
    } else if (kind == "KIND") {
      d.record_kinds[{i(1), std::stoi(f.at(2), nullptr, 16)}] = i(3);
    } else if (kind == "TITLES") {
      d.titles[i(1)] = {i(2), i(3), i(4), i(5)};
    }
  }
  if (status != 0 && d.error.empty()) d.error = "reader failed: " + out.substr(0, 2000);
  return d;
}

}  // namespace quorvi::test
