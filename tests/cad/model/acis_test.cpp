/*
 * Checks that a solid, region or body turns its encoded modeller records into line, ellipse and
 * spline entities when Loaded is called. Each test builds the record text, usually a hand-written
 * triangle face, encodes it with ACISEncodeText, hands it to SetData and then calls Loaded, with
 * or without a converter. It then checks the counts, points, colours, layers and boxes of the
 * entities made. Broken records must leave no entities and a bad box. Every solid exported in a
 * real drawing must load and stay inside the drawing's extents.
 */
#include "cad/model/acis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cad/model/converter.h"
#include "cad/model/ellipses.h"
#include "cad/model/splines.h"

namespace quorvi {
namespace {

// A triangle face: two straight edges and a half circle, as modeller records. In the newer form
// every record carries "-1 $-1" after its attribute and edges carry their curve parameters.
std::string Triangle(bool newer, const std::string& thirdCurve) {
  // x is the field pair the newer form adds after each record's attribute. It is spliced into
  // every record below, so one builder serves both forms.
  const std::string x = newer ? " -1 $-1" : "";
  auto edge = [&](const char* v1, const char* v2, const char* coedge, const char* curve) {
    // In the newer form each vertex reference is followed by a parameter: 0 after the start and 1
    // after the end. The first edge becomes "edge $-1 -1 $-1 $11 0 $12 1 $5 $13 forward #".
    return std::string("edge $-1") + x + " " + v1 + (newer ? " 0 " : " ") + v2 + (newer ? " 1 " : " ") + coedge +
           " " + curve + " forward #\n";
  };
  // The two headers differ only in their first number and their version string. Records are
  // numbered from 0, as the trailing comments show; $n points at record n and $-1 at none.
  std::string t = newer ? "700 0 1 0\n@7 Testing @3 7.0 @24 Thu Jan 01 00:00:00 2026\n1 1e-06 1e-10\n"
                        : "400 0 1 0\n@7 Testing @3 4.0 @24 Thu Jan 01 00:00:00 2026\n1 1e-06 1e-10\n";
  // The chain runs body, lump, shell, face, loop to the three coedges. These form a ring through
  // their next and previous references: $5 to $6 to $7 and back to $5.
  t += "body $-1" + x + " $1 $-1 $-1 #\n";                      // 0
  t += "lump $-1" + x + " $-1 $2 $0 #\n";                        // 1
  t += "shell $-1" + x + " $-1 $-1 $3 $-1 $1 #\n";               // 2
  t += "face $-1" + x + " $-1 $4 $2 $-1 $-1 forward single #\n"; // 3
  t += "loop $-1" + x + " $-1 $5 $3 #\n";                        // 4
  t += "coedge $-1" + x + " $6 $7 $-1 $8 forward $4 $-1 #\n";    // 5
  t += "coedge $-1" + x + " $7 $5 $-1 $9 forward $4 $-1 #\n";    // 6
  t += "coedge $-1" + x + " $5 $6 $-1 $10 reversed $4 $-1 #\n";  // 7
  t += edge("$11", "$12", "$5", "$13");                          // 8
  t += edge("$12", "$14", "$6", "$15");                          // 9
  t += edge("$14", "$11", "$7", "$16");                          // 10
  t += "vertex $-1" + x + " $8 $17 #\n";                         // 11
  t += "vertex $-1" + x + " $9 $18 #\n";                         // 12
  t += "straight-curve $-1" + x + " 0 0 0 1 0 0 I I #\n";        // 13
  // Record 14 is a tolerant vertex. Its point (0, 1, 0) is reached only through $19, which the end
  // of the second line checks.
  t += "tvertex-vertex $-1" + x + " $10 $19 1e-05 #\n";          // 14
  t += "straight-curve $-1" + x + " 1 0 0 -1 1 0 I I #\n";       // 15
  // The third edge's curve is whatever text the caller passes, so one topology serves ellipses,
  // splines and an edited-out curve.
  t += thirdCurve + "\n";                                        // 16
  t += "point $-1" + x + " 0 0 0 #\n";                           // 17
  t += "point $-1" + x + " 1 0 0 #\n";                           // 18
  t += "point $-1" + x + " 0 1 0 #\n";                           // 19
  t += "End-of-ACIS-data\n";
  return t;
}

std::string HalfCircle(bool newer) {
  // As the test's expectations bear out, the fields are centre (0, 0.5, 0), normal (0, 0, 1),
  // major axis (0.5, 0, 0) and ratio 1. That is a circle of radius 0.5 through (0, 0) and (0, 1).
  return std::string("ellipse-curve $-1") + (newer ? " -1 $-1" : "") + " 0 0.5 0 0 0 1 0.5 0 0 1 I I #";
}

TEST(ACIS, WireframeOfLinesAndEllipsesInBothRecordForms) {
  // Both record forms must give the same wireframe.
  for (bool newer : {false, true}) {
    TsgDXFConverter conv;
    TsgDXF3dSolid solid;
    solid.SetData(ACISEncodeText(Triangle(newer, HalfCircle(newer))));
    solid.SetColor(0x00FF00);
    int created = 0;
    // OnCreate counts each entity announced to the converter, so 3 shows that each edge was
    // announced once.
    conv.OnCreate = [&](TsgDXFEntity*) { ++created; };
    solid.Loaded(&conv);
    EXPECT_EQ(solid.GetEntType(), ce3DSolid);
    // The assert stops the test before indexing a short list; the streamed flag names the form
    // that failed.
    ASSERT_EQ(solid.GetCount(), 3) << newer;
    EXPECT_EQ(created, 3);
    auto* l1 = As<TsgDXFLine>(solid.GetEntity(0));
    auto* l2 = As<TsgDXFLine>(solid.GetEntity(1));
    auto* arc = As<TsgDXFEllipse>(solid.GetEntity(2));
    ASSERT_TRUE(l1 && l2 && arc);
    EXPECT_EQ(l1->GetPoint(), (TFPoint{0, 0, 0}));
    EXPECT_EQ(l1->GetPoint1(), (TFPoint{1, 0, 0}));
    // This holds only if the end vertex $14, a tolerant vertex, is followed to point $19.
    EXPECT_EQ(l2->GetPoint1(), (TFPoint{0, 1, 0}));  // through the tvertex
    // The half circle from (0, 1) round the left to (0, 0): parameters 90 to 270.
    EXPECT_NEAR(arc->GetStartAngle(), 90.0, 1e-9);
    EXPECT_NEAR(arc->GetEndAngle(), 270.0, 1e-9);
    EXPECT_EQ(arc->GetRatio(), 1.0);
    for (int i = 0; i < 3; ++i) {
      // Each entity made takes the solid's colour and layer.
      EXPECT_EQ(solid.GetEntity(i)->GetColor(), 0x00FF00u);
      EXPECT_EQ(solid.GetEntity(i)->GetLayer(), solid.GetLayer());
    }
    ASSERT_NE(solid.GetLayer(), nullptr);
    const TFRect box = solid.GetBox();
    // The half circle of radius 0.5 bulges to x = -0.5, while the lines give right 1 and top 1.
    EXPECT_NEAR(box.Left(), -0.5, 1e-3);
    EXPECT_NEAR(box.Right(), 1.0, 1e-9);
    EXPECT_NEAR(box.Top(), 1.0, 1e-9);

    // Announcing again makes the same wireframe, not a second one.
    solid.Loaded(&conv);
    // A second Loaded replaces the wireframe rather than appending to it, so the count stays 3.
    EXPECT_EQ(solid.GetCount(), 3);
  }
}

TEST(ACIS, SplineEdgeFromNurbsData) {
  // A cubic with two distinct knots, 0 and 3, each of multiplicity 3 (6 entries), and four
  // weighted control points x y z w. The spline ends with 8 knots (4 controls + degree 3 + 1), one
  // more at each end.
  const std::string curve =
      "intcurve-curve $-1 forward { exactcur nurbs 3 open 2 0 3 1 3 0 0 0 1 1 1 0 1 2 1 0 1 3 0 0 1 } I I #";
  TsgDXFRegion region;
  region.SetData(ACISEncodeText(Triangle(false, curve)));
  // A null converter is accepted; the entities are made without one.
  region.Loaded(nullptr);
  ASSERT_EQ(region.GetCount(), 3);
  auto* s = As<TsgDXFSpline>(region.GetEntity(2));
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->ControlCount(), 4);
  EXPECT_EQ(s->KnotCount(), 8);
  EXPECT_EQ(s->WeightCount(), 4);
  EXPECT_EQ(s->GetControlPoint(3), (TFPoint{3, 0, 0}));
  // More outline points than control points shows that the curve was sampled, not drawn as its
  // frame.
  EXPECT_GT(s->PointCount(), 4);
}

TEST(ACIS, EdgeWithoutACurveIsLeftOut) {
  std::string text = Triangle(false, HalfCircle(false));
  const std::string from = "$14 $11 $7 $16";
  // Pointing the third edge's curve at $-1 leaves an edge without geometry. It is skipped and the
  // two lines remain.
  text.replace(text.find(from), from.size(), "$14 $11 $7 $-1");
  TsgDXFBody body;
  body.SetData(ACISEncodeText(text));
  body.Loaded(nullptr);
  EXPECT_EQ(body.GetCount(), 2);
}

TEST(ACIS, RecordsThatCannotBeWalkedLeaveNoWireframe) {
  struct Case {
    const char* what;
    std::string text;
  };
  std::string good = Triangle(false, HalfCircle(false));
  auto replace = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    // Only the first occurrence is replaced; each search string below is taken from the good text.
    t.replace(t.find(from), from.size(), to);
    return t;
  };
  // Each case breaks one thing: a reference to a missing record, a bad number, a vertex that
  // refers to a curve record, a renamed lump, a nurbs header declaring 99 knots that never come, a
  // zero major axis, or text cut before the last point and end marker.
  const Case cases[] = {
      {"reference past the end", replace("$8 forward", "$99 forward")},
      {"point without a number", replace("point $-1 1 0 0", "point $-1 1 x 0")},
      {"vertex pointing at a curve", replace("vertex $-1 $8 $17", "vertex $-1 $8 $13")},
      {"no lump", replace("lump", "lamp")},
      {"nurbs with too many knots", replace(HalfCircle(false), "intcurve-curve $-1 forward { nubs 3 open 99 0 3 #")},
      {"zero ellipse axis", replace("0.5 0 0 1 I", "0 0 0 1 I")},
      {"cut short", good.substr(0, good.find("point $-1 0 1 0"))},
  };
  for (const Case& c : cases) {
    TsgDXFBody body;
    body.SetData(ACISEncodeText(c.text));
    body.Loaded(nullptr);
    EXPECT_EQ(body.GetCount(), 0) << c.what;
    // Loading must fail as a whole: no partial wireframe and no box.
    EXPECT_TRUE(IsBadRect(body.GetBox())) << c.what;
  }
}

TEST(ACIS, EmptyDataAndCopies) {
  TsgDXFConverter conv;
  TsgDXFBody body;
  // With no data nothing is made, yet the converter's layer "0" is still given to the body.
  body.Loaded(&conv);
  EXPECT_EQ(body.GetCount(), 0);
  EXPECT_TRUE(IsBadRect(body.GetBox()));
  EXPECT_EQ(body.GetLayer(), conv.LayerByName("0"));

  TsgDXFBody other;
  other.SetData(ACISEncodeText(Triangle(false, HalfCircle(false))));
  other.SetLineTypeScale(3);
  other.SetModelerVersion(2);
  other.Loaded(&conv);
  // AssignEntity copies the data and scalar settings but not the entities made, so the copy stays
  // empty until its own Loaded.
  body.AssignEntity(&other);
  EXPECT_EQ(body.GetCount(), 0);  // made again when announced
  EXPECT_EQ(body.GetData(), other.GetData());
  EXPECT_EQ(body.GetLineTypeScale(), 3);
  EXPECT_EQ(body.GetModelerVersion(), 2);
  body.Loaded(&conv);
  EXPECT_EQ(body.GetCount(), 3);

  // Encoding and then decoding gives back the text unchanged.
  EXPECT_EQ(ACISDecodeText(ACISEncodeText("lump $-1 #")), "lump $-1 #");
}

// The modeller records of every solid and region of a real drawing, as its DXF export holds
// them (each line under the drawing format's character substitution), with the drawing extents.
struct ExportedSolids {
  // Each entry holds the decoded records of one solid or region, one record line per group 1.
  std::vector<std::string> texts;
  TFPoint extMin, extMax;
};

// Reads the file as code and value line pairs. A group 9 naming $EXTMIN or $EXTMAX takes the next
// three values as X, Y and Z. Each group 0 opening 3DSOLID or REGION gathers its groups 1 and 3,
// up to the next group 0, into one text.
ExportedSolids ReadExportedSolids(const std::string& path) {
  ExportedSolids out;
  std::ifstream in(path, std::ios::binary);
  std::vector<std::pair<std::string, std::string>> groups;
  std::string code, value;
  // A trailing line without a partner is dropped, because both reads must succeed.
  while (std::getline(in, code) && std::getline(in, value)) {
    auto trim = [](std::string& t) {
      while (!t.empty() && (t.back() == '\r' || t.back() == ' ')) t.pop_back();
      while (!t.empty() && t.front() == ' ') t.erase(t.begin());
    };
    trim(code);
    // Only the carriage return is cut from values; their spaces belong to the record text.
    if (!value.empty() && value.back() == '\r') value.pop_back();
    groups.emplace_back(code, value);
  }
  auto number = [](const std::string& t) { return std::strtod(t.c_str(), nullptr); };
  for (std::size_t i = 0; i < groups.size(); ++i) {
    if (groups[i].first == "9" && (groups[i].second == "$EXTMIN" || groups[i].second == "$EXTMAX")) {
      TFPoint& p = groups[i].second == "$EXTMIN" ? out.extMin : out.extMax;
      p = {number(groups[i + 1].second), number(groups[i + 2].second), number(groups[i + 3].second)};
    }
    if (groups[i].first != "0" || (groups[i].second != "3DSOLID" && groups[i].second != "REGION")) continue;
    std::string plain;
    for (std::size_t j = i + 1; j < groups.size() && groups[j].first != "0"; ++j) {
      if (groups[j].first != "1" && groups[j].first != "3") continue;
      // Each character other than a space becomes 159 minus its byte value, which undoes the
      // drawing format's substitution.
      for (char c : groups[j].second) plain += c == ' ' ? ' ' : static_cast<char>(159 - static_cast<unsigned char>(c));
      // Group 1 ends a record line; group 3 continues it and is joined without a newline.
      if (groups[j].first == "1") plain += '\n';
    }
    out.texts.push_back(plain);
  }
  return out;
}

TEST(ACIS, SolidsAndRegionsOfARealDrawing) {
  const std::string path = std::string(QUORVI_SHARED_DIR) + "/fixtures/dwg/example_2000.dxf";
  // Without the shared fixtures the test is skipped rather than failed.
  if (!std::filesystem::exists(path)) GTEST_SKIP() << "shared fixtures not found: " << path;
  const ExportedSolids solids = ReadExportedSolids(path);
  ASSERT_GE(solids.texts.size(), 3u);
  // The slack grows with the drawing width: a width of 99 gives 1e-6 * 100 = 1e-4.
  const double slack = 1e-6 * (1.0 + std::abs(solids.extMax.X - solids.extMin.X));
  for (const std::string& text : solids.texts) {
    TsgDXF3dSolid solid;
    solid.SetData(ACISEncodeText(text));
    solid.Loaded(nullptr);
    EXPECT_GT(solid.GetCount(), 0) << text.substr(0, 200);
    const TFRect box = solid.GetBox();
    ASSERT_FALSE(IsBadRect(box));
    EXPECT_GE(box.Left(), solids.extMin.X - slack);
    EXPECT_LE(box.Right(), solids.extMax.X + slack);
    EXPECT_GE(box.Bottom(), solids.extMin.Y - slack);
    EXPECT_LE(box.Top(), solids.extMax.Y + slack);
  }
}

}  // namespace
}  // namespace quorvi
