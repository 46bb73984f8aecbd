// Whole files: a drawing built the way the survey documents are, saved to disk and opened by an
// outside reader (ezdxf, run by the system's Python), and saves that cannot succeed.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "cad/formats/dxf/dxf_writer.h"
#include "cad/formats/dxf_test_util.h"
#include "cad/model/blocks.h"
#include "cad/model/boundary_curves.h"
#include "cad/model/circles_arcs.h"
#include "cad/model/dimensions.h"
#include "cad/model/hatches.h"
#include "cad/model/leaders.h"
#include "cad/model/polygons.h"
#include "cad/model/tolerances.h"
#include "cad/model/converter.h"
#include "cad/model/dimension_style.h"
#include "cad/model/inserts.h"
#include "cad/model/layouts.h"
#include "cad/model/lines_points.h"
#include "cad/model/mtext.h"
#include "cad/model/proxy.h"
#include "cad/model/ole.h"
#include "cad/model/multilines.h"
#include "cad/model/polylines.h"
#include "cad/model/tables.h"
#include "cad/model/text.h"
#include "cad/model/text_style.h"
#include "platform/codepage.h"

namespace quorvi {
namespace {

namespace fs = std::filesystem;
using dxftest::RunResult;
using dxftest::RunValidator;
using dxftest::kPython;
using dxftest::ReadFile;
using dxftest::TempDir;

// A drawing as the documents make it: the document layers, measured points with their numbers in
// Hangul, lines, circles, arcs, polylines and a block placed with an attribute.
class SurveyDrawing {
 public:
  SurveyDrawing() {
    conv.InitializeSections();
    TsgDXFLayer* a = conv.LayerByName("A001");
    TsgDXFLayer* b = conv.LayerByName("B001");
    TsgDXFLayer* pts = conv.LayerByName("_MeasPts");
    b->SetColor(arrDXFtoRGBColors[1]);
    TsgDXFStyle* style = conv.StyleByName(cp949("굴림"));
    style->SetPrimaryFont("gulim.ttc");

    for (int i = 0; i < 3; ++i) {
      auto* p = new TsgDXFPoint();
      p->SetPoint({100.0 + i * 10.0, 200.0 + i, 0.0});
      Add(p, pts);
      auto* t = new TsgDXFText();
      t->SetTextValue(cp949("측점") + std::to_string(i + 1));
      t->SetPoint({101.0 + i * 10.0, 201.0 + i, 0.0});
      t->SetHeight(2.5);
      t->SetStyle(style);
      Add(t, pts);
    }
    auto* line = new TsgDXFLine();
    line->SetPoint({0.0, 0.0, 0.0});
    line->SetPoint1({297.0, 210.0, 0.0});
    Add(line, a);
    auto* line2 = new TsgDXFLine();
    line2->SetPoint({0.0, 210.0, 0.0});
    line2->SetPoint1({297.0, 0.0, 0.0});
    line2->SetColor(clByBlock);
    Add(line2, b);
    auto* circle = new TsgDXFCircle();
    circle->SetPoint({50.0, 50.0, 0.0});
    circle->SetRadius(5.0);
    Add(circle, a);
    auto* arc = new TsgDXFArc();
    arc->SetPoint({60.0, 50.0, 0.0});
    arc->SetRadius(4.0);
    arc->SetStartAngle(30.0);
    arc->SetEndAngle(120.0);
    Add(arc, b);

    auto* lw = new TsgDXFLWPolyline();
    for (auto [x, y] : {std::pair{10.0, 10.0}, {40.0, 10.0}, {40.0, 30.0}}) {
      auto* v = new TsgDXFVertex();
      v->SetPoint({x, y, 0.0});
      lw->AddEntity(v);
    }
    lw->SetClosed(true);
    Add(lw, a);
    auto* pl = new TsgDXFPolyline();
    for (auto [x, y, bulge] : {std::tuple{0.0, 100.0, 0.0}, {20.0, 100.0, 0.5}, {20.0, 120.0, 0.0}}) {
      auto* v = new TsgDXFVertex();
      v->SetPoint({x, y, 0.0});
      v->SetBulge(bulge);
      pl->AddEntity(v);
    }
    pl->SetGlobalWidth(0.5);
    Add(pl, b);

    auto* mtext = new TsgDXFMText();
    for (int i = 0; i < 40; ++i) mtext->SetTextValue(mtext->GetText() + cp949("성과표 "));  // 280 bytes
    longText = to_utf8(mtext->GetText());
    mtext->SetPoint({10.0, 150.0, 0.0});
    mtext->SetHeight(3.0);
    mtext->SetRectWidth(100.0);
    mtext->SetAttachment(1);
    Add(mtext, a);

    block = new TsgDXFBlock();
    block->SetName("Logo");
    conv.GetSection(csBlocks)->AddEntity(block);
    auto* mark = new TsgDXFCircle();
    mark->SetRadius(1.0);
    block->AddEntity(mark);
    conv.Loads(mark);
    auto* def = new TsgDXFAttdef();
    def->SetTag("NAME");
    def->SetHeight(1.0);
    block->AddEntity(def);
    conv.Loads(block);

    auto* insert = new TsgDXFInsert();
    insert->SetBlock(block);
    insert->SetPoint({150.0, 100.0, 0.0});
    auto* att = new TsgDXFAttrib();
    att->SetTag("NAME");
    att->SetValue(cp949("기준점"));
    att->SetHeight(1.0);
    insert->AddEntity(att);
    Add(insert, a);

    conv.SetLoading(false, nullptr);  // completes the tables as a loaded drawing has them
    picture.Extents = {{0.0, 210.0, 0.0}, {297.0, 0.0, 0.0}};
  }

  void Add(TsgDXFEntity* e, TsgDXFLayer* layer) {
    e->SetLayer(layer);
    conv.FEntities()->AddEntity(e);
    conv.Loads(e);
  }

  TsgDXFConverter conv;
  TsgDXFPictureData picture{&conv};
  TsgDXFBlock* block = nullptr;
  std::string longText;  // UTF-8
};

TEST(DxfFile, SurveyDrawingPassesTheOutsideReader) {
  if (::access(kPython, X_OK) != 0) GTEST_SKIP() << kPython << " is not available";
  TempDir dir;
  ASSERT_FALSE(dir.Path().empty());
  SurveyDrawing d;
  TsgCADtoDXF writer(&d.picture);
  const std::string path = dir / "survey.dxf";
  writer.SaveToFile(path);

  const std::string bytes = ReadFile(path);
  ASSERT_FALSE(bytes.empty());
  EXPECT_EQ(bytes.substr(0, 5), "999\r\n");
  EXPECT_EQ(bytes.substr(bytes.size() - 10), "  0\r\nEOF\r\n");
  EXPECT_EQ(bytes.find("\n\n"), std::string::npos) << "every line ends with CR LF";
  EXPECT_NE(bytes.find(cp949("측점1")), std::string::npos) << "Hangul as CP949 bytes";

  const RunResult r = RunValidator(path, {"POINT=3", "TEXT=3", "LINE=2", "CIRCLE=1", "ARC=1",
                           "LWPOLYLINE=1", "POLYLINE=1", "MTEXT=1", "INSERT=1", "--text", to_utf8(cp949("측점1")),
                           "--text", to_utf8(cp949("측점3")), "--text", to_utf8(cp949("기준점")), "--text",
                           d.longText, "--block", "Logo", "--layer", "A001", "--layer", "B001", "--layer",
                           "_MeasPts"});
  if (r.status == 77) GTEST_SKIP() << r.output;
  EXPECT_EQ(r.status, 0) << r.output;
}

TEST(DxfFile, KoreanNamesAndTextsReadBackTheSame) {
  if (::access(kPython, X_OK) != 0) GTEST_SKIP() << kPython << " is not available";
  TempDir dir;
  TsgDXFConverter conv;
  conv.InitializeSections();
  TsgDXFLayer* points = conv.LayerByName(cp949("측점"));
  TsgDXFLayer* table = conv.LayerByName(cp949("성과표"));
  auto add = [&](TsgDXFEntity* e, TsgDXFLayer* layer) {
    e->SetLayer(layer);
    conv.FEntities()->AddEntity(e);
    conv.Loads(e);
  };
  auto* text = new TsgDXFText();
  text->SetTextValue(cp949("측점1 성과표"));
  text->SetHeight(2.5);
  add(text, points);
  // A multiline text longer than one group holds, with paragraph breaks and a degree sign.
  auto* mtext = new TsgDXFMText();
  std::string value;
  for (int i = 0; i < 30; ++i) value += cp949("위성측량부 ") + (i % 10 == 9 ? "\\P" : "");
  value += cp949("방위각 108°");
  mtext->SetTextValue(value);
  mtext->SetHeight(3.0);
  mtext->SetRectWidth(80.0);
  add(mtext, table);
  auto* block = new TsgDXFBlock();
  block->SetName(cp949("측점기호"));
  conv.GetSection(csBlocks)->AddEntity(block);
  auto* mark = new TsgDXFCircle();
  mark->SetRadius(1.0);
  block->AddEntity(mark);
  conv.Loads(mark);
  conv.Loads(block);
  auto* insert = new TsgDXFInsert();
  insert->SetBlock(block);
  auto* att = new TsgDXFAttrib();
  att->SetTag("NAME");
  att->SetValue(cp949("기준점 가-1"));
  insert->AddEntity(att);
  add(insert, points);
  conv.SetLoading(false, nullptr);
  TsgDXFPictureData picture(&conv);

  // In the drawing's own code page (a drawing the program makes: CP949) the reader gives the same
  // strings.
  const std::string path = dir / "korean.dxf";
  TsgCADtoDXF(&picture).SaveToFile(path);
  RunResult r = RunValidator(path, {"--codepage", "ANSI_949", "TEXT=1", "MTEXT=1", "INSERT=1", "--text",
                                    to_utf8(text->GetText()), "--text", to_utf8(value), "--text",
                                    to_utf8(att->GetValue()), "--block", to_utf8(block->GetName()), "--layer",
                                    to_utf8(points->GetName()), "--layer", to_utf8(table->GetName())});
  if (r.status == 77) GTEST_SKIP() << r.output;
  EXPECT_EQ(r.status, 0) << r.output;

  // A Western drawing (CP1252) that holds Hangul texts: the file names its code page, "°" is its
  // one byte there and each syllable is written in the \U+ notation, which the reader turns back
  // into the same strings; nothing becomes a "?". (Names stay ASCII here: the reader refuses a
  // table name with a backslash.)
  conv.SetCodePage(1252);
  points->SetName("POINTS");
  table->SetName("TABLE");
  block->SetName("MARK");
  const std::string western = dir / "western.dxf";
  TsgCADtoDXF(&picture).SaveToFile(western);
  const std::string bytes = ReadFile(western);
  EXPECT_EQ(bytes.find('?'), std::string::npos) << "no character became a '?'";
  EXPECT_NE(bytes.find("108\xB0"), std::string::npos);
  EXPECT_NE(bytes.find("\\U+CE21\\U+C810"), std::string::npos) << "the two syllables of the layer name";
  r = RunValidator(western, {"--codepage", "ANSI_1252", "TEXT=1", "MTEXT=1", "INSERT=1", "--text",
                             to_utf8(text->GetText()), "--text", to_utf8(value), "--text", to_utf8(att->GetValue()),
                             "--block", "MARK", "--layer", "POINTS", "--layer", "TABLE"});
  EXPECT_EQ(r.status, 0) << r.output;
}

TEST(DxfFile, PaperLayoutsPassTheOutsideReader) {
  if (::access(kPython, X_OK) != 0) GTEST_SKIP() << kPython << " is not available";
  TempDir dir;
  SurveyDrawing d;
  // A sheet with a frame on it, and a third layout with its own space.
  ASSERT_EQ(d.conv.GetLayoutsCount(), 1) << "the empty Layout1 was dropped when loading ended";
  auto* sheet = new TsgDXFLayout();
  sheet->SetName("Layout1");
  d.conv.AddLayout(sheet);
  auto* frame = new TsgDXFLine();
  frame->SetPoint1({210.0, 297.0, 0.0});
  sheet->AddEntity(frame);
  d.conv.Loads(frame);
  sheet->Loaded(&d.conv);
  auto* third = new TsgDXFLayout();
  third->SetName("Layout2");
  d.conv.AddLayout(third);
  third->Loaded(&d.conv);
  // Layout2's space block is made while the file is written: it must not take a handle that the
  // writer gives to something else.
  TsgDXFVectorSink sink;
  TsgCADtoDXF(&d.picture).SaveToStream(sink);
  std::set<std::string> handles;
  for (const auto& [code, value] : dxftest::PairsOf(sink)) {
    if (code == 5 || code == 105) {
      EXPECT_TRUE(handles.insert(value).second) << "handle " << value << " twice";
    }
  }
  TsgCADtoDXF writer(&d.picture);
  const std::string path = dir / "sheets.dxf";
  writer.SaveToFile(path);
  const RunResult r = RunValidator(path, {"LINE=2", "INSERT=1"});
  if (r.status == 77) GTEST_SKIP() << r.output;
  EXPECT_EQ(r.status, 0) << r.output;
}

TEST(DxfFile, AnnotationsAndFillsPassTheOutsideReader) {
  if (::access(kPython, X_OK) != 0) GTEST_SKIP() << kPython << " is not available";
  TempDir dir;
  SurveyDrawing d;
  TsgDXFLayer* layer = d.conv.LayerByName("B001");

  auto* solid = new TsgCADCurvePolygon();
  Tsg2DBoundaryList* ring = solid->AddBoundaryList(Tsg2DBoundaryList::kExternal | Tsg2DBoundaryList::kPolyline);
  auto poly = std::make_unique<Tsg2DPolyline>();
  for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}}) poly->AddVertex({x, y});
  poly->SetClosed(true);
  TsgCADCurvePolygon::AddEdge(ring, std::move(poly));
  d.Add(solid, layer);

  auto* hatch = new TsgCADHatch();
  hatch->SetHatchName("ANSI31");
  TsgHatchPatternLine line;
  line.Angle = 45.0;
  line.Offset = {-2.2, 2.2, 0.0};
  hatch->AddPatternLine(line);
  Tsg2DBoundaryList* edges = hatch->AddBoundaryList(Tsg2DBoundaryList::kExternal);
  const TF2DPoint corners[] = {{20.0, 0.0}, {30.0, 0.0}, {30.0, 10.0}, {20.0, 10.0}};
  for (int i = 0; i < 4; ++i) {
    auto edge = std::make_unique<Tsg2DLine>();
    edge->SetStartPoint(corners[i]);
    edge->SetEndPoint(corners[(i + 1) % 4]);
    TsgCADCurvePolygon::AddEdge(edges, std::move(edge));
  }
  d.Add(hatch, layer);

  auto* leader = new TsgDXFLeader();
  for (double x : {50.0, 60.0, 70.0}) leader->AddControlPoint({x, 20.0 + x / 10.0, 0.0});
  leader->SetDimStyle(d.conv.DimensionStyleByName("STANDARD"));
  d.Add(leader, layer);

  auto* tol = new TsgDXFTolerance();
  tol->SetTextValue("{\\Fgdt;j}0.1");
  tol->SetPoint({80.0, 20.0, 0.0});
  tol->SetHeight(2.5);
  tol->SetDimStyle(d.conv.DimensionStyleByName("STANDARD"));
  d.Add(tol, layer);

  auto* dim = new TsgDXFDimension();
  dim->SetLinDefPoint1({0.0, 50.0, 0.0});
  dim->SetLinDefPoint2({30.0, 50.0, 0.0});
  dim->SetDefPoint({30.0, 60.0, 0.0});
  dim->SetTextMidPoint({15.0, 61.0, 0.0});
  d.Add(dim, layer);

  TsgCADtoDXF writer(&d.picture);
  const std::string path = dir / "annotations.dxf";
  writer.SaveToFile(path);
  ASSERT_NE(dim->GetBlock(), nullptr) << "the dimension made its picture";
  const RunResult r = RunValidator(
      path, {"HATCH=2", "LEADER=1", "TOLERANCE=1", "DIMENSION=1", "LINE=2"});
  if (r.status == 77) GTEST_SKIP() << r.output;
  EXPECT_EQ(r.status, 0) << r.output;
}

TEST(DxfFile, NothingTheModelHoldsIsDropped) {
  if (::access(kPython, X_OK) != 0) GTEST_SKIP() << kPython << " is not available";
  TempDir dir;
  SurveyDrawing d;
  TsgDXFLayer* layer = d.conv.LayerByName("C001");

  // A multiline of a style of the drawing, with two elements.
  auto* style = new TsgMLineStyle();
  style->SetName("DOUBLE");
  style->NewEntry(0.5, arrDXFtoRGBColors[1], nullptr);
  style->NewEntry(-0.5, clByLayer, nullptr);
  d.conv.GetSection(csMLineStyles)->AddEntity(style);
  d.conv.Loads(style);
  auto* mline = new TsgCADMLine();
  mline->SetStyle(style);
  mline->SetStartPoint({0.0, 0.0, 0.0});
  for (double x : {0.0, 10.0}) {
    auto* v = new TsgMVertex();
    v->SetPoint({x, 0.0, 0.0});
    v->SetDirection({1.0, 0.0, 0.0});
    v->SetMiter({0.0, 1.0, 0.0});
    for (double offset : {0.5, -0.5}) {
      v->NewList();
      v->Add(offset);
      v->Add(0.0);
    }
    mline->AddEntity(v);
  }
  d.Add(mline, layer);

  // An object of an unknown class: its graphics (a line and a text) stand in its place.
  auto* proxy = new TsgDXFProxy();
  auto* stroke = new TsgDXFLine();
  stroke->SetPoint({0.0, 50.0, 0.0});
  stroke->SetPoint1({5.0, 55.0, 0.0});
  stroke->SetLayer(layer);
  proxy->AddEntity(stroke);
  auto* label = new TsgDXFText();
  label->SetTextValue("R12.5");
  label->SetHeight(1.0);
  label->SetLayer(layer);
  proxy->AddEntity(label);
  d.Add(proxy, layer);

  // An embedded OLE object between two corners.
  auto* ole = new TsgDXFOle2Frame();
  ASSERT_TRUE(ole->SetBinData("D0CF11E0A1B11AE1000000000000000000000000000000003E000300FEFF0900"));
  ole->SetPoint({100.0, 100.0, 0.0});
  ole->SetPoint1({150.0, 60.0, 0.0});
  d.Add(ole, layer);

  // An external reference: a block showing another file, placed once.
  auto* xref = new TsgDXFBlock();
  xref->SetName("SITE");
  xref->SetFlags(TsgDXFBlock::kXrefBit);
  xref->SetXrefPath("site.dwg");
  d.conv.GetSection(csBlocks)->AddEntity(xref);
  d.conv.Loads(xref);
  auto* site = new TsgDXFInsert();
  site->SetBlock(xref);
  d.Add(site, layer);

  // A gradient: a hatch without pattern lines or pattern name.
  auto* gradient = new TsgCADHatch();
  gradient->SetGradintName("LINEAR");
  Tsg2DBoundaryList* ring = gradient->AddBoundaryList(Tsg2DBoundaryList::kExternal | Tsg2DBoundaryList::kPolyline);
  auto poly = std::make_unique<Tsg2DPolyline>();
  for (auto [x, y] : {std::pair{200.0, 0.0}, {210.0, 0.0}, {210.0, 10.0}}) poly->AddVertex({x, y});
  poly->SetClosed(true);
  TsgCADCurvePolygon::AddEdge(ring, std::move(poly));
  d.Add(gradient, layer);

  const std::string path = dir / "everything.dxf";
  TsgCADtoDXF(&d.picture).SaveToFile(path);
  const std::string bytes = ReadFile(path);
  EXPECT_NE(bytes.find("\r\n  2\r\nDOUBLE\r\n"), std::string::npos) << "the multiline names its style";
  EXPECT_NE(bytes.find("D0CF11E0A1B11AE1"), std::string::npos) << "the OLE object's bytes";
  EXPECT_NE(bytes.find("site.dwg"), std::string::npos) << "the reference's path";
  const RunResult r = RunValidator(path, {"MLINE=1", "OLE2FRAME=1", "LINE=3", "TEXT=4", "INSERT=2", "HATCH=1",
                                          "--text", "R12.5", "--block", "SITE", "--layer", "C001"});
  if (r.status == 77) GTEST_SKIP() << r.output;
  EXPECT_EQ(r.status, 0) << r.output;
}

TEST(DxfFile, HandSeedIsPatchedInPlaceAboveEveryHandle) {
  TempDir dir;
  SurveyDrawing d;
  const std::string path = dir / "seed.dxf";
  TsgCADtoDXF(&d.picture).SaveToFile(path);
  const std::string bytes = ReadFile(path);

  // The same drawing written to memory gives exactly as many bytes: the patch kept the length.
  TsgDXFVectorSink sink;
  TsgCADtoDXF(&d.picture).SaveToStream(sink);
  std::size_t length = 0;
  for (const TsgDXFTag& t : sink.Tags()) length += FormatDXFGroup(t.Code, t.Value.value_or("")).size();
  EXPECT_EQ(bytes.size(), length);

  const dxftest::Pairs pairs = dxftest::PairsOf(sink);
  const dxftest::Pairs seed = dxftest::HeaderVar(pairs, "$HANDSEED");
  ASSERT_EQ(seed.size(), 1u);
  ASSERT_EQ(seed[0].second.size(), 16u);
  EXPECT_NE(bytes.find("$HANDSEED\r\n  5\r\n" + seed[0].second + "\r\n"), std::string::npos);
  const unsigned long long seedValue = std::stoull(seed[0].second, nullptr, 16);
  for (const auto& [code, value] : pairs) {
    if ((code == 5 || code == 105) && value != seed[0].second) {
      EXPECT_LT(std::stoull(value, nullptr, 16), seedValue) << value;
    }
  }
}

TEST(DxfFile, FailedSavesKeepThePreviousFileAndReportFailure) {
  TempDir dir;
  SurveyDrawing d;
  TsgCADtoDXF writer(&d.picture);

  // The target's folder does not exist.
  EXPECT_THROW(writer.SaveToFile(dir / "missing/out.dxf"), EsgDXFWriteError);
  EXPECT_FALSE(fs::exists(dir / "missing"));

  // The target is a folder.
  fs::create_directory(dir / "folder.dxf");
  EXPECT_THROW(writer.SaveToFile(dir / "folder.dxf"), EsgDXFWriteError);
  EXPECT_TRUE(fs::is_directory(dir / "folder.dxf"));

  // The target is a FIFO: refused without opening it (which would wait for a reader).
  const std::string pipe = dir / "pipe.dxf";
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);
  try {
    writer.SaveToFile(pipe);
    ADD_FAILURE() << "a FIFO was replaced by the drawing";
  } catch (const EsgDXFWriteError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot create " + pipe + ": Not a regular file");
  }
  EXPECT_TRUE(fs::is_fifo(pipe));
  fs::remove(pipe);

  // A save that fails while writing leaves the previous file as it was and no temporary file.
  const std::string target = dir / "kept.dxf";
  { std::ofstream(target, std::ios::binary) << "previous"; }
  auto* orphan = new TsgDXFDimensionStyle();  // no handle, yet a dimension style refers to it
  orphan->SetName("ORPHAN");
  auto* text = new TsgDXFStyle();
  text->SetName("NOHANDLE");
  d.conv.GetSection(csStyles)->Children().push_back(text);
  orphan->SetTextStyle(text);
  orphan->SetHandle(0x7FFF);
  d.conv.GetSection(csDimStyles)->AddEntity(orphan);
  try {
    writer.SaveToFile(target);
    FAIL() << "a style without a handle cannot be referenced";
  } catch (const EsgDXFWriteError& e) {
    EXPECT_EQ(std::string(e.what()), "No handle: NOHANDLE");
  }
  EXPECT_EQ(ReadFile(target), "previous");
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.Path())) ++files;
  EXPECT_EQ(files, 2u) << "only the kept file and the folder";

  // A good save replaces the previous file.
  d.conv.GetSection(csDimStyles)->DeleteEntity(orphan, true);
  writer.SaveToFile(target);
  EXPECT_EQ(ReadFile(target).substr(0, 5), "999\r\n");
}

TEST(DxfFile, AFullDiskIsAFailureThatNamesTheFileAndTheReason) {
  const int fd = ::open("/dev/full", O_WRONLY);
  if (fd < 0) GTEST_SKIP() << "/dev/full is not available";
  SurveyDrawing d;
  TsgDXFFileSink sink(fd, "/dev/full");
  try {
    TsgCADtoDXF(&d.picture).SaveToStream(sink);
    sink.Finish();
    ADD_FAILURE() << "a full disk took the drawing";
  } catch (const EsgDXFWriteError& e) {
    EXPECT_EQ(std::string(e.what()), "Cannot write /dev/full: " + std::string(std::strerror(ENOSPC)));
  }
  ::close(fd);
}

TEST(DxfFile, ASaveThatRunsOutOfRoomKeepsThePreviousFile) {
  TempDir dir;
  SurveyDrawing d;
  const std::string target = dir / "kept.dxf";
  { std::ofstream(target, std::ios::binary) << "previous"; }
  // A file may grow to 4 KiB only: the drawing does not fit (the signal of the limit is ignored, so
  // the write fails as on a full disk).
  struct rlimit old {};
  ::getrlimit(RLIMIT_FSIZE, &old);
  struct rlimit small = old;
  small.rlim_cur = 4096;
  void (*previousHandler)(int) = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
  std::string message;
  try {
    TsgCADtoDXF(&d.picture).SaveToFile(target);
  } catch (const EsgDXFWriteError& e) {
    message = e.what();
  }
  ::setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, previousHandler);
  EXPECT_EQ(message, "Cannot write " + target + ": " + std::strerror(EFBIG));
  EXPECT_EQ(ReadFile(target), "previous");
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.Path())) ++files;
  EXPECT_EQ(files, 1u) << "no temporary file is left behind";
}

// A saved drawing keeps the previous file's permissions (a private drawing stays private), a new
// one gets the usual ones, and a link is followed to the file it names.
TEST(DxfFile, ASaveKeepsThePermissionsOfThePreviousFile) {
  TempDir dir;
  SurveyDrawing d;
  TsgCADtoDXF writer(&d.picture);
  const mode_t old_mask = ::umask(022);
  const std::string target = dir / "private.dxf";
  { std::ofstream(target, std::ios::binary) << "previous"; }
  for (const mode_t mode : {0600u, 0640u, 0444u, 0755u}) {
    ASSERT_EQ(::chmod(target.c_str(), mode), 0);
    if (mode == 0444u && ::geteuid() != 0) continue;  // a file the user may not write is refused
    writer.SaveToFile(target);
    struct stat st {};
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, mode) << std::oct << mode;
    EXPECT_EQ(ReadFile(target).substr(0, 5), "999\r\n");
  }
  const std::string fresh = dir / "new.dxf";
  writer.SaveToFile(fresh);
  struct stat st {};
  ASSERT_EQ(::stat(fresh.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0644u);

  const std::string link = dir / "link.dxf";
  fs::create_symlink(target, link);
  ASSERT_EQ(::chmod(target.c_str(), 0600), 0);
  writer.SaveToFile(link);
  EXPECT_TRUE(fs::is_symlink(link));
  ASSERT_EQ(::stat(target.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 07777, 0600u);
  // A link to a drawing not yet saved: the drawing is made where the link points.
  const std::string dangling = dir / "dangling.dxf";
  fs::create_symlink("made.dxf", dangling);
  writer.SaveToFile(dangling);
  EXPECT_TRUE(fs::is_symlink(dangling));
  EXPECT_EQ(ReadFile(dir / "made.dxf").substr(0, 5), "999\r\n");
  ::umask(old_mask);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir.Path())) ++files;
  EXPECT_EQ(files, 5u) << "the three drawings and the two links; no temporary file";
}

}  // namespace
}  // namespace quorvi
