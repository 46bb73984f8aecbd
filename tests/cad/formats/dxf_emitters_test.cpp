/*
 * Exercises the low-level emitters of TsgCADtoDXF one by one: group formatting, floats, line
 * weights, colours, handles, hex integers, strings, and section and table frames. Each test calls
 * the writer, which appends groups to a TsgDXFVectorSink, and then reads them back as (code,
 * value) pairs. Writer::Take clears the sink after each read, so consecutive checks see only their
 * own output. The handle test builds its own converter, because new handles depend on which
 * entities the converter has loaded.
 */
#include <gtest/gtest.h>

#include <limits>

#include "cad/formats/dxf/dxf_tag_sink.h"
#include "cad/formats/dxf/dxf_writer.h"
#include "cad/formats/dxf_test_util.h"
#include "cad/model/converter.h"
#include "cad/model/lines_points.h"
#include "platform/codepage.h"

namespace quorvi {
namespace {

using dxftest::Pair;
using dxftest::Pairs;
using dxftest::PairsOf;

struct Writer {
  TsgDXFConverter conv;
  TsgDXFPictureData picture{&conv};
  TsgCADtoDXF writer{&picture};
  TsgDXFVectorSink sink;
  Writer() { writer.SetOutput(&sink); }
  Pairs Take() {
    Pairs p = PairsOf(sink);
    sink.Clear();
    return p;
  }
};

TEST(DxfGroups, CodeLinesKeepFourDigitsAndPadShortOnes) {
  // Codes are right-aligned to a width of three, as "  0", "  5" and " -1". Wider codes such as
  // 1070 keep all their digits. Every line ends in CR LF.
  EXPECT_EQ(FormatDXFGroup(1070, "7"), "1070\r\n7\r\n");
  EXPECT_EQ(FormatDXFGroup(0, "0"), "  0\r\n0\r\n");
  EXPECT_EQ(FormatDXFGroup(5, ""), "  5\r\n\r\n");  // an empty value is an empty line, not a blank
  EXPECT_EQ(FormatDXFGroup(-1, "x"), " -1\r\nx\r\n");
  EXPECT_EQ(FormatDXFCode(100), "100\r\n");
}

TEST(DxfGroups, FloatsAreShortLocaleFreeAndSwitchToScientificAtTheEdges) {
  // Up to 15 significant digits are printed, as the 15 threes of 1/3 show. Fixed notation holds
  // from 0.00001 up to 123456789012345; 0.000001 and 1e20 switch to the "1E" form.
  const std::pair<double, const char*> cases[] = {
      {210.0, "210"},       {1.0 / 3.0, "0.333333333333333"}, {-7.0, "-7"},   {0.000001, "1E-6"},
      {1e20, "1E20"},       {0.00001, "0.00001"},             {0.0, "0"},     {2.5, "2.5"},
      {-0.125, "-0.125"},   {123456789012345.0, "123456789012345"},
  };
  Writer w;
  for (const auto& [value, text] : cases) {
    w.writer.AddFloat(40, value);
    EXPECT_EQ(w.Take(), (Pairs{{40, text}})) << value;
  }
}

TEST(DxfGroups, LineWeightsSnapDownToTheStandardSteps) {
  // Values are converted to hundredths of a millimetre and snapped down to a standard step. For
  // example, 0.26 mm is 26 and becomes 25, 1.05 mm becomes 100, and 2.2 mm is 220 and becomes 211.
  // The negative codes -1, -2 and -3 pass through, -1.4 becomes -1, and NaN gives -3.
  const std::pair<double, int> cases[] = {{0.01, 0}, {0.25, 25},   {0.26, 25},  {2.0, 200}, {2.10, 200},
                                          {2.2, 211}, {-1.0, -1},  {-2.0, -2},  {-3.0, -3}, {0.0, 0},
                                          {0.5, 50},  {1.05, 100}, {1.06, 106}, {-1.4, -1}};
  for (const auto& [mm, expected] : cases) EXPECT_EQ(TsgCADtoDXF::CorrectLineWeight(mm), expected) << mm;
  EXPECT_EQ(TsgCADtoDXF::CorrectLineWeight(std::numeric_limits<double>::quiet_NaN()), -3);
}

TEST(DxfGroups, ColoursByRuleAndByNearestPaletteEntry) {
  Writer w;
  TsgCADtoDXF& d = w.writer;
  EXPECT_EQ(d.ColorToDXF(clNone), 7);
  EXPECT_EQ(d.ColorToDXF(clByLayer), 256);
  EXPECT_EQ(d.ColorToDXF(clByBlock), 0);
  // A colour that is not in the palette takes the nearest entry: (250,5,3) lands on index 1.
  EXPECT_EQ(d.ColorToDXF(MakeRGBColor(255, 0, 0)), 1);
  EXPECT_EQ(d.ColorToDXF(MakeRGBColor(250, 5, 3)), 1);
  EXPECT_EQ(d.ColorToDXF(MakeRGBColor(255, 255, 255)), 7);
  EXPECT_EQ(d.ColorToDXF(arrDXFtoRGBColors[30]), 30);
  // 0 means "by block" in a file: black is written as the foreground colour.
  EXPECT_EQ(d.ColorToDXF(MakeRGBColor(0, 0, 0)), 7);
  // An index not yet resolved (stored negated).
  EXPECT_EQ(d.ColorToDXF(-5), 5);

  // 62 is left out for by layer only.
  d.AddDXFColor(clByLayer);
  EXPECT_TRUE(w.Take().empty());
  // Only by-layer is omitted: by-block writes 0, and no colour writes 7.
  d.AddDXFColor(clByBlock);
  EXPECT_EQ(w.Take(), (Pairs{{62, "0"}}));
  d.AddDXFColor(clNone);
  EXPECT_EQ(w.Take(), (Pairs{{62, "7"}}));
}

TEST(DxfGroups, OptionalGroupsAreLeftOutAtTheirDefaults) {
  Writer w;
  TsgCADtoDXF& d = w.writer;
  // Every call here is at its default (a weight of 0, a thickness of 0, the normal (0,0,1) and no
  // line type), so none of them emits anything.
  d.AddLineWeight(0.0);
  d.AddThickness(0.0);
  d.AddExtrusion({0.0, 0.0, 1.0});
  d.AddLineType(nullptr);
  EXPECT_TRUE(w.Take().empty());
  d.AddLineWeight(-1.0);
  d.AddThickness(2.0);
  d.AddExtrusion({0.0, 0.0, -1.0});
  // A non-default normal is written as all three of its coordinates, including the zeros.
  EXPECT_EQ(w.Take(), (Pairs{{370, "-1"}, {39, "2"}, {210, "0"}, {220, "0"}, {230, "-1"}}));
}

TEST(DxfGroups, HandlesComeFromTheEntityOrAboveTheHighestOfTheModel) {
  TsgDXFConverter conv;
  TsgDXFPoint read;
  read.SetHandle(0x2A0);
  conv.Loads(&read);
  TsgDXFPictureData picture(&conv);
  TsgCADtoDXF writer(&picture);
  TsgDXFVectorSink sink;
  writer.SetOutput(&sink);
  TsgDXFPoint fresh;  // never announced: no handle
  // With no entity, the new handle is one above the highest loaded handle: 0x2A0 + 1 = 2A1. A
  // loaded entity keeps its own handle, and the next new one is 2A2.
  writer.AddHandle(nullptr, 5);
  writer.AddHandle(&read, 5);
  writer.AddHandle(&fresh, 105);
  EXPECT_EQ(PairsOf(sink), (Pairs{{5, "2A1"}, {5, "2A0"}, {105, "2A2"}}));
  EXPECT_EQ(writer.GetHandleByEntity(&read), 0x2A0u);
  EXPECT_EQ(writer.GetHandleByEntity(nullptr), 0u);
  // The number written for fresh by AddHandle is not attached to it, so the lookup still finds no
  // handle and throws.
  try {
    writer.GetHandleByEntity(&fresh);
    FAIL() << "an object without a handle cannot be referenced";
  } catch (const EsgDXFWriteError& e) {
    EXPECT_EQ(std::string(e.what()), "No handle: " + fresh.EntName());
  }
}

TEST(DxfGroups, HexIntegersAreUpperCaseWithoutLeadingZeros) {
  Writer w;
  // Zero is written as "0", not as an empty value.
  w.writer.AddHexInt(5, 0);
  w.writer.AddHexInt(5, 0xABCDEF);
  // Handles above 32 bits keep all their digits: cutting them would give duplicates.
  w.writer.AddHexInt(5, 0x1'0000'002Aull);
  EXPECT_EQ(w.Take(), (Pairs{{5, "0"}, {5, "ABCDEF"}, {5, "10000002A"}}));
}

TEST(DxfGroups, TextsGoOutInTheSystemCodePageOnOneLine) {
  Writer w;
  const std::string hangul = cp949("측점 A001");
  w.writer.AddString(1, hangul);
  w.writer.AddString(1, "");
  // The CR and LF become ^M and ^J, which keeps the value on one line.
  w.writer.AddString(1, "a\r\nb");
  // A byte that is no CP949 character is written in the \U+ notation instead of being dropped.
  w.writer.AddString(1, std::string("x\x81", 2));
  // The count is a byte limit. A CP949 Hangul syllable takes two bytes, so a limit of 3 would end
  // inside the second syllable and is cut back to 2 bytes.
  w.writer.AddStringByCount(1, 2, hangul);  // never ends inside a two-byte character
  w.writer.AddStringByCount(1, 3, hangul);
  const Pairs p = w.Take();
  ASSERT_EQ(p.size(), 6u);
  EXPECT_EQ(p[0].second, hangul);
  EXPECT_EQ(p[1].second, "");
  EXPECT_EQ(p[2].second, "a^M^Jb");
  EXPECT_EQ(p[3].second, "x\\U+FFFD");
  EXPECT_EQ(p[4].second, hangul.substr(0, 2));
  EXPECT_EQ(p[5].second, hangul.substr(0, 2));
}

TEST(DxfGroups, TableAndSectionFrames) {
  Writer w;
  TsgCADtoDXF& d = w.writer;
  d.BeginSection("TABLES");
  // 0x9 is the table's handle and 2 is the entry count written in group 70.
  d.BeginTable(0x9, "APPID", 2);
  // With no entity, each entry gets a new handle (1, then 2) under the code given, 5 or 105.
  d.AddCommonTableGroup(nullptr, "APPID", 0, 5, "ACAD", "RegApp");
  // Passing -1 where the first entry passes 0 leaves that entry's 70 group out.
  d.AddCommonTableGroup(nullptr, "DIMSTYLE", -1, 105, "X", "DimStyle");
  d.EndTable();
  d.EndSection();
  // The table names no owner (0) and counts its entries; each entry names the table.
  EXPECT_EQ(w.Take(), (Pairs{{0, "SECTION"},
                             {2, "TABLES"},
                             {0, "TABLE"},
                             {2, "APPID"},
                             {5, "9"},
                             {330, "0"},
                             {100, "AcDbSymbolTable"},
                             {70, "2"},
                             {0, "APPID"},
                             {5, "1"},
                             {330, "9"},
                             {100, "AcDbSymbolTableRecord"},
                             {100, "AcDbRegAppTableRecord"},
                             {2, "ACAD"},
                             {70, "0"},
                             {0, "DIMSTYLE"},
                             {105, "2"},
                             {330, "9"},
                             {100, "AcDbSymbolTableRecord"},
                             {100, "AcDbDimStyleTableRecord"},
                             {2, "X"},
                             {0, "ENDTAB"},
                             {0, "ENDSEC"}}));
}

}  // namespace
}  // namespace quorvi
