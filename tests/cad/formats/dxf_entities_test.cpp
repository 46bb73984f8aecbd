// The entity records of the DXF writer, as (code, value) pairs.
#include <gtest/gtest.h>

#include <string>

#include "cad/formats/dxf/dxf_writer.h"
#include "cad/formats/dxf_test_util.h"
#include "cad/model/blocks.h"
#include "cad/model/circles_arcs.h"
#include "cad/model/construction_lines.h"
#include "cad/model/converter.h"
#include "cad/model/ellipses.h"
#include "cad/model/images.h"
#include "cad/model/inserts.h"
#include "cad/model/lines_points.h"
#include "cad/model/mtext.h"
#include "cad/model/polylines.h"
#include "cad/model/splines.h"
#include "cad/model/text.h"
#include "cad/model/text_style.h"
#include "platform/codepage.h"

namespace quorvi {
namespace {

using dxftest::Pairs;
using dxftest::Values;

// Same wiring as the writer in the annotation tests: Export clears the sink, so each call returns
// just one entity's records.
struct Writer {
  TsgDXFConverter conv;
  TsgDXFPictureData picture{&conv};
  TsgCADtoDXF writer{&picture};
  TsgDXFVectorSink sink;
  Writer() { writer.SetOutput(&sink); }
  Pairs Export(TsgDXFEntity* e) {
    sink.Clear();
    writer.DoExport(e);
    return dxftest::PairsOf(sink);
  }
};

TEST(DxfEntities, LineWithTheCommonGroupsInOrder) {
  Writer w;
  // The layer lookup returns a layer here, and its name is written in group 8.
  TsgDXFLayer* layer = w.conv.LayerByName("_PtNo");
  TsgDXFLine line;
  line.SetHandle(0x1F);
  line.SetLayer(layer);
  line.SetPoint({1.0, 2.0, 0.0});
  line.SetPoint1({3.5, -4.0, 0.0});
  // This shows the common order: type, then the handle in hex (0x1F is written as "1F"), owner,
  // the AcDbEntity marker, layer, and the kind's marker. The 370 group of -1 is written even
  // though no line weight was set.
  EXPECT_EQ(w.Export(&line), (Pairs{{0, "LINE"},
                                    {5, "1F"},
                                    {330, "0"},  // no owner block set
                                    {100, "AcDbEntity"},
                                    {8, "_PtNo"},
                                    {100, "AcDbLine"},
                                    {370, "-1"},
                                    {10, "1"},
                                    {20, "2"},
                                    {30, "0"},
                                    {11, "3.5"},
                                    {21, "-4"},
                                    {31, "0"}}));

  // Hidden, with its own colour, line type, line type scale and thickness.
  TsgDXFLineType* dashed = w.conv.LTypeByName("CONTINUOUS");
  ASSERT_EQ(dashed, nullptr) << "not loaded: the model has no line types yet";
  // Once loading is switched off, the same lookup yields a line type, and its name is written in
  // group 6.
  w.conv.SetLoading(false, nullptr);
  line.SetVisibility(false);
  line.SetColor(arrDXFtoRGBColors[3]);
  line.SetLineWeight(0.3);
  line.SetLineTypeScale(2.0);
  line.SetLineType(w.conv.LTypeByName("CONTINUOUS"));
  line.SetZThick(1.5);
  const Pairs p = w.Export(&line);
  // The optional groups follow the AcDbLine marker: 60 for hidden, 0.3 mm written as 30, colour
  // index 3, scale, line type and thickness, before the first point.
  const Pairs head(p.begin() + 5, p.begin() + 13);
  EXPECT_EQ(head, (Pairs{{100, "AcDbLine"},
                         {60, "1"},
                         {370, "30"},
                         {62, "3"},
                         {48, "2"},
                         {6, "CONTINUOUS"},
                         {39, "1.5"},
                         {10, "1"}}));
}

TEST(DxfEntities, ConstructionLinesKeepTheirBasePointAndDirection) {
  Writer w;
  TsgDXFRay ray;
  ray.SetPoint({1.0, 2.0, 0.0});
  ray.SetDirection({0.0, 1.0, 0.0});
  // The direction is written as the second point group, so its Y of 1 appears in 21.
  Pairs p = w.Export(&ray);
  EXPECT_EQ(p[0], (dxftest::Pair{0, "RAY"}));
  EXPECT_EQ(Values(p, 100), (std::vector<std::string>{"AcDbEntity", "AcDbRay"}));
  EXPECT_EQ(Values(p, 10), (std::vector<std::string>{"1"}));
  EXPECT_EQ(Values(p, 21), (std::vector<std::string>{"1"}));
  TsgDXFXline xline;
  xline.SetPoint({-3.0, 0.0, 0.0});
  xline.SetDirection({1.0, 0.0, 0.0});
  p = w.Export(&xline);
  EXPECT_EQ(p[0], (dxftest::Pair{0, "XLINE"}));
  EXPECT_EQ(Values(p, 100), (std::vector<std::string>{"AcDbEntity", "AcDbXline"}));
  EXPECT_EQ(Values(p, 10), (std::vector<std::string>{"-3"}));
  EXPECT_EQ(Values(p, 11), (std::vector<std::string>{"1"}));
}

// In an empty model the first new handle is 1, and an entity without a layer is written on layer
// "0".
TEST(DxfEntities, EntityWithoutLayerOrHandleGetsLayerZeroAndANewHandle) {
  Writer w;
  TsgDXFPoint point;
  point.SetPoint({5.0, 6.0, 7.0});
  const Pairs p = w.Export(&point);
  EXPECT_EQ(p, (Pairs{{0, "POINT"}, {5, "1"}, {330, "0"}, {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbPoint"}, {370, "-1"}, {10, "5"},
                      {20, "6"}, {30, "7"}}));
  // A plain base entity has no record kind, so the export stays empty.
  TsgDXFEntity nothing;  // a kind without a record
  EXPECT_TRUE(w.Export(&nothing).empty());
}

TEST(DxfEntities, CirclesArcsAndEllipses) {
  Writer w;
  TsgDXFCircle circle;
  circle.SetPoint({1.0, 1.0, 0.0});
  circle.SetRadius(2.0);
  circle.SetExtrusion({0.0, 0.0, -1.0});
  Pairs p = w.Export(&circle);
  EXPECT_EQ(Values(p, 230), (std::vector<std::string>{"-1"}));
  EXPECT_EQ(Values(p, 40), (std::vector<std::string>{"2"}));
  // The normal comes before the centre in the record.
  EXPECT_LT(std::find(p.begin(), p.end(), dxftest::Pair{230, "-1"}), std::find(p.begin(), p.end(), dxftest::Pair{10, "1"}));

  TsgDXFArc arc;
  arc.SetRadius(3.0);
  arc.SetStartAngle(10.0);
  arc.SetEndAngle(200.0);
  p = w.Export(&arc);
  // The arc writes the circle's groups under AcDbCircle (index 5) and then its angles under its
  // own marker, in degrees.
  const Pairs tail(p.end() - 4, p.end());
  EXPECT_EQ(tail, (Pairs{{40, "3"}, {100, "AcDbArc"}, {50, "10"}, {51, "200"}}));
  EXPECT_EQ(p[5], (dxftest::Pair{100, "AcDbCircle"}));

  TsgDXFEllipse ellipse;
  ellipse.SetRadPt({4.0, 0.0, 0.0});
  ellipse.SetRatio(0.5);
  ellipse.SetStartAngle(90.0);
  // Equal start and end angles make a full ellipse, which writes no parameter groups.
  ellipse.SetEndAngle(90.0);  // a full ellipse
  p = w.Export(&ellipse);
  EXPECT_FALSE(dxftest::Has(p, 41));
  EXPECT_FALSE(dxftest::Has(p, 42));
  EXPECT_EQ(Values(p, 11), (std::vector<std::string>{"4"}));
  ellipse.SetStartAngle(0.0);
  ellipse.SetEndAngle(180.0);
  p = w.Export(&ellipse);
  EXPECT_EQ(Values(p, 41), (std::vector<std::string>{"0"}));
  // The angles in degrees become parameters in radians: 0 gives 0, and 180 gives π, printed to 15
  // significant digits.
  EXPECT_EQ(Values(p, 42), (std::vector<std::string>{"3.14159265358979"}));
}

TEST(DxfEntities, SolidsAndFaces) {
  Writer w;
  TsgDXF3dFace face;
  face.SetPoint({0, 0, 0});
  face.SetPoint1({1, 0, 0});
  face.SetPoint2({1, 1, 0});
  face.SetPoint3({0, 1, 0});
  // The flags are written as the last group.
  face.SetFlags(5);
  Pairs p = w.Export(&face);
  EXPECT_EQ(p[5], (dxftest::Pair{100, "AcDbFace"}));
  EXPECT_EQ(Values(p, 13), (std::vector<std::string>{"0"}));
  EXPECT_EQ(Values(p, 23), (std::vector<std::string>{"1"}));
  EXPECT_EQ(p.back(), (dxftest::Pair{70, "5"}));

  TsgDXFTrace trace;
  // The unset corners stay at the origin. Only the third point's X of 2 is non-zero, and it
  // appears in group 12.
  trace.SetPoint2({2, 3, 0});
  p = w.Export(&trace);
  EXPECT_EQ(p[0], (dxftest::Pair{0, "TRACE"}));
  EXPECT_EQ(p[5], (dxftest::Pair{100, "AcDbTrace"}));
  EXPECT_EQ(Values(p, 12), (std::vector<std::string>{"2"}));
  // A zero thickness writes no 39 group.
  EXPECT_FALSE(dxftest::Has(p, 39));
}

TEST(DxfEntities, TextsAttributesAndDefinitions) {
  Writer w;
  TsgDXFText text;
  text.SetTextValue(cp949("측점 1"));
  text.SetHeight(2.5);
  text.SetHJustification(TsgDXFText::hjCenter);
  text.SetVJustification(TsgDXFText::vjMiddle);
  // With an illegal second point, the 11 group is left out.
  text.SetPoint1(cnstFPointIllegal);
  Pairs p = w.Export(&text);
  EXPECT_FALSE(dxftest::Has(p, 7)) << "no style, no 7";
  EXPECT_FALSE(dxftest::Has(p, 11)) << "no second point";
  EXPECT_EQ(Values(p, 1), (std::vector<std::string>{cp949("측점 1")}));
  const Pairs tail(p.end() - 2, p.end());
  // The record closes with a second AcDbText marker that carries the vertical justification:
  // middle is written as 2, while centre horizontal is written as 1 in group 72.
  EXPECT_EQ(tail, (Pairs{{100, "AcDbText"}, {73, "2"}}));
  EXPECT_EQ(Values(p, 72), (std::vector<std::string>{"1"}));

  TsgDXFStyle style;
  style.SetName("ROMANS");
  text.SetStyle(&style);
  // Both a style and a legal second point are needed for groups 7 and 11 to appear.
  text.SetPoint1({9.0, 8.0, 0.0});
  p = w.Export(&text);
  EXPECT_EQ(Values(p, 7), (std::vector<std::string>{"ROMANS"}));
  EXPECT_EQ(Values(p, 11), (std::vector<std::string>{"9"}));

  TsgDXFAttrib att;
  att.SetTag("PT");
  att.SetValue("A-7");
  att.SetAttFlags(TsgDXFAttdef::kInvisible);
  p = w.Export(&att);
  EXPECT_EQ(p[0], (dxftest::Pair{0, "ATTRIB"}));
  EXPECT_EQ(p[5], (dxftest::Pair{100, "AcDbText"}));
  EXPECT_EQ(Values(p, 1), (std::vector<std::string>{"A-7"}));
  // The invisible flag is written as 1 in group 70, after the tag.
  const Pairs attTail(p.end() - 4, p.end());
  EXPECT_EQ(attTail, (Pairs{{100, "AcDbAttribute"}, {2, "PT"}, {70, "1"}, {74, "0"}}));

  TsgDXFAttdef def;
  def.SetTag("PT");
  def.SetValue("default");
  p = w.Export(&def);
  const Pairs defTail(p.end() - 5, p.end());
  // Group 3 carries "PT" here even though only the tag was set.
  EXPECT_EQ(defTail, (Pairs{{100, "AcDbAttributeDefinition"}, {3, "PT"}, {2, "PT"}, {70, "0"}, {74, "0"}}));
  EXPECT_EQ(Values(p, 1), (std::vector<std::string>{"default"}));
}

TEST(DxfEntities, MultilineTextIsCutIntoPiecesOfWholeCharacters) {
  Writer w;
  TsgDXFMText m;
  m.SetTextValue(std::string(600, 'x'));
  Pairs p = w.Export(&m);
  // The text is cut into 250-byte pieces: 600 = 250 + 250 + 100, and the remainder goes in the
  // single 1 group.
  EXPECT_EQ(Values(p, 3), (std::vector<std::string>{std::string(250, 'x'), std::string(250, 'x')}));
  EXPECT_EQ(Values(p, 1), (std::vector<std::string>{std::string(100, 'x')}));

  // With 500 bytes both full pieces go in 3 groups, so the 1 group is empty.
  m.SetTextValue(std::string(500, 'y'));  // a multiple of 250 ends with an empty 1 group
  p = w.Export(&m);
  EXPECT_EQ(Values(p, 3).size(), 2u);
  EXPECT_EQ(Values(p, 1), (std::vector<std::string>{""}));

  // A Hangul syllable across byte 250 goes whole into the next piece instead of being torn in
  // two (which would turn both halves into replacement characters).
  const std::string hangul = cp949("성과");
  m.SetTextValue(std::string(249, 'z') + hangul + "end");
  p = w.Export(&m);
  const std::vector<std::string> pieces = Values(p, 3);
  ASSERT_EQ(pieces.size(), 1u);
  // Byte 250 would be the first byte of the two-byte syllable, so the first piece stops at 249.
  // The whole syllable then opens the 1 group.
  EXPECT_EQ(pieces[0], std::string(249, 'z'));
  EXPECT_EQ(Values(p, 1), (std::vector<std::string>{hangul + "end"}));

  // In a Western drawing each syllable is a "\U+XXXX" of 7 bytes: the pieces are cut after the
  // conversion, at most 250 bytes each, never inside a notation.
  w.conv.SetCodePage(1252);
  // A separate writer and sink take the Western export, so the earlier p is left untouched.
  TsgCADtoDXF western(&w.picture);
  TsgDXFVectorSink sink;
  western.SetOutput(&sink);
  std::string many;
  for (int i = 0; i < 100; ++i) many += hangul;
  m.SetTextValue(many);
  western.DoExport(&m);
  const Pairs wp = dxftest::PairsOf(sink);
  std::string joined;
  std::vector<std::string> all = Values(wp, 3);
  all.push_back(Values(wp, 1).at(0));
  for (const std::string& piece : all) {
    EXPECT_LE(piece.size(), 250u);
    // The largest multiple of 7 that fits in 250 bytes is 245 (35 notations). 100 copies of two
    // syllables give 200 notations, 200 × 7 = 1400 bytes, which is five pieces of 245 and a 1
    // group of 175.
    EXPECT_EQ(piece.size() % 7, 0u) << "whole notations only";
    joined += piece;
  }
  EXPECT_EQ(joined.size(), 200u * 7u);
  EXPECT_EQ(joined.substr(0, 14), "\\U+C131\\U+ACFC");
  EXPECT_FALSE(dxftest::Has(p, 11)) << "direction not set";
  EXPECT_FALSE(dxftest::Has(p, 7));
}

TEST(DxfEntities, InsertsNameTheirBlockAsItIsDefined) {
  Writer w;
  auto* block = new TsgDXFBlock();
  block->SetName("Logo");
  // The block is placed in the blocks section, where it is defined.
  w.conv.GetSection(csBlocks)->AddEntity(block);
  TsgDXFInsert insert;
  EXPECT_TRUE(w.Export(&insert).empty()) << "an insert without a block writes nothing";
  insert.SetBlock(block);
  insert.SetPoint({10.0, 20.0, 0.0});
  // The scale is (2, 2, 1), and only the X scale is checked.
  insert.SetScaleField({2.0, 2.0, 1.0});
  insert.SetAngleField(45.0);
  Pairs p = w.Export(&insert);
  // The name exactly as the block definition is written (readers that compare case-sensitively
  // find it too).
  EXPECT_EQ(Values(p, 2), (std::vector<std::string>{"Logo"}));
  EXPECT_EQ(Values(p, 41), (std::vector<std::string>{"2"}));
  EXPECT_EQ(Values(p, 50), (std::vector<std::string>{"45"}));
  EXPECT_FALSE(dxftest::Has(p, 66));
  EXPECT_FALSE(dxftest::Has(p, 70)) << "not a multiple insert";

  auto* att = new TsgDXFAttrib();
  att->SetTag("NO");
  att->SetValue("7");
  // An attribute added as a child makes the insert write 66 = 1, followed by its ATTRIB and a
  // SEQEND.
  insert.AddEntity(att);
  insert.SetAngleField(0.0);
  p = w.Export(&insert);
  EXPECT_EQ(Values(p, 66), (std::vector<std::string>{"1"}));
  EXPECT_FALSE(dxftest::Has(dxftest::Records(p, "INSERT")[0], 50)) << "no rotation";
  ASSERT_EQ(dxftest::Records(p, "ATTRIB").size(), 1u);
  const auto seqend = dxftest::Records(p, "SEQEND");
  ASSERT_EQ(seqend.size(), 1u);
  // The SEQEND is the last record, and its last group is its layer.
  EXPECT_EQ(seqend[0].back(), (dxftest::Pair{8, "0"}));
  EXPECT_EQ(p.back(), (dxftest::Pair{8, "0"}));
  // The attributes and their sequence end belong to the insert.
  const std::string insertHandle = Values(dxftest::Records(p, "INSERT")[0], 5)[0];
  EXPECT_EQ(Values(dxftest::Records(p, "ATTRIB")[0], 330), (std::vector<std::string>{insertHandle}));
  EXPECT_EQ(Values(seqend[0], 330), (std::vector<std::string>{insertHandle}));

  // A block whose name is written in its corrected form is referenced in that form.
  block->SetName("XsgDim7");
  TsgCADMInsert grid;
  grid.SetBlock(block);
  grid.SetNumCols(3);
  grid.SetNumRows(2);
  grid.SetColSpacing(5.0);
  grid.SetRowSpacing(4.0);
  p = w.Export(&grid);
  EXPECT_EQ(Values(p, 2), (std::vector<std::string>{"sgDim07"}));
  const Pairs tail(p.end() - 4, p.end());
  // A grid insert ends with columns, rows, column spacing and row spacing: 3, 2, 5, 4.
  EXPECT_EQ(tail, (Pairs{{70, "3"}, {71, "2"}, {44, "5"}, {45, "4"}}));
}

TEST(DxfEntities, PolylinesWithVerticesOnLayerZero) {
  Writer w;
  TsgDXFPolyline poly;
  EXPECT_TRUE(w.Export(&poly).empty()) << "no vertices, nothing written";
  // The polyline sits on layer B001, but its vertices are still written on layer "0".
  poly.SetLayer(w.conv.LayerByName("B001"));
  poly.SetColor(arrDXFtoRGBColors[5]);
  poly.SetStartWidth(0.2);
  poly.SetEndWidth(0.3);
  for (double x : {0.0, 10.0}) {
    auto* v = new TsgDXFVertex();
    v->SetPoint({x, 1.0, 0.0});
    v->SetBulge(x == 0.0 ? 0.25 : 0.0);
    v->SetColor(arrDXFtoRGBColors[2]);
    poly.AddEntity(v);
  }
  // A global width overrides the start and end widths: both 40 and 41 give 0.5.
  poly.SetGlobalWidth(0.5);
  Pairs p = w.Export(&poly);
  const Pairs head = dxftest::Records(p, "POLYLINE")[0];
  // This polyline has no flags, and it is written with the 3D marker.
  EXPECT_EQ(head[5], (dxftest::Pair{100, "AcDb3dPolyline"}));
  EXPECT_EQ(Values(head, 40), (std::vector<std::string>{"0.5"}));
  EXPECT_EQ(Values(head, 41), (std::vector<std::string>{"0.5"}));
  EXPECT_EQ(Values(head, 66), (std::vector<std::string>{"1"}));
  const auto vertices = dxftest::Records(p, "VERTEX");
  ASSERT_EQ(vertices.size(), 2u);
  for (const Pairs& v : vertices) {
    EXPECT_EQ(Values(v, 8), (std::vector<std::string>{"0"}));
    EXPECT_EQ(Values(v, 330), Values(head, 5)) << "owned by the polyline";
    // Each vertex was given colour index 2, but it is written with the polyline's index 5.
    EXPECT_EQ(Values(v, 62), (std::vector<std::string>{"5"})) << "the polyline's colour";
    EXPECT_EQ(Values(v, 100), (std::vector<std::string>{"AcDbEntity", "AcDbVertex", "AcDb3dPolylineVertex"}));
  }
  // A zero bulge writes no 42 group.
  EXPECT_EQ(Values(vertices[0], 42), (std::vector<std::string>{"0.25"}));
  EXPECT_FALSE(dxftest::Has(vertices[1], 42));
  EXPECT_EQ(dxftest::Records(p, "SEQEND").size(), 1u);

  poly.SetGlobalWidth(0.0);
  p = w.Export(&poly);
  // The width is kept in single precision: 0.2f widened to double prints as 0.200000002980232 at
  // 15 significant digits.
  EXPECT_EQ(Values(dxftest::Records(p, "POLYLINE")[0], 40), (std::vector<std::string>{"0.200000002980232"}));
  // With the global width back at 0, the start and end widths are written as they stand, zeros
  // included.
  poly.SetStartWidth(0.0);
  poly.SetEndWidth(0.0);
  p = w.Export(&poly);
  EXPECT_EQ(Values(dxftest::Records(p, "POLYLINE")[0], 41), (std::vector<std::string>{"0"}));
}

TEST(DxfEntities, MeshVerticesSayWhatTheyAre) {
  // A polyface mesh whose point vertices came without their bits (as meshes made from proxy
  // graphics do): the file marks them as mesh vertices (192), so that its faces index them.
  Writer w;
  // The sections are set up, the mesh is added to the entities, and Loads registers it. Only then
  // does the mesh report itself as a polyface mesh.
  w.conv.InitializeSections();
  auto* mesh = new TsgDXFPolyline();
  mesh->SetFlags(TsgDXFPolyline::kPolyfaceMesh);
  mesh->SetMeshM(3);
  mesh->SetMeshN(1);
  for (auto [x, y] : {std::pair{0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}}) {
    auto* v = new TsgDXFVertex();
    v->SetPoint({x, y, 0.0});
    mesh->AddEntity(v);
  }
  auto* face = new TsgDXFVertex();
  face->SetFlags(TsgDXFVertex::kPolyfaceFace);
  face->SetPolyFaceIndex1(1);
  face->SetPolyFaceIndex2(2);
  face->SetPolyFaceIndex3(3);
  mesh->AddEntity(face);
  w.conv.FEntities()->AddEntity(mesh);
  w.conv.Loads(mesh);
  ASSERT_TRUE(mesh->GetIsPolyFaceMesh());
  const Pairs p = w.Export(mesh);
  EXPECT_EQ(Values(dxftest::Records(p, "POLYLINE")[0], 100), (std::vector<std::string>{"AcDbEntity", "AcDbPolyFaceMesh"}));
  const auto vertices = dxftest::Records(p, "VERTEX");
  ASSERT_EQ(vertices.size(), 4u);
  for (std::size_t i = 0; i < 3; ++i) {
    // The three point vertices carry no flags of their own, yet each is written with 192 and the
    // mesh vertex marker.
    EXPECT_EQ(Values(vertices[i], 70), (std::vector<std::string>{"192"}));
    EXPECT_EQ(Values(vertices[i], 100),
              (std::vector<std::string>{"AcDbEntity", "AcDbVertex", "AcDbPolyFaceMeshVertex"}));
  }
  EXPECT_EQ(Values(vertices[3], 70), (std::vector<std::string>{"128"}));
  EXPECT_EQ(Values(vertices[3], 100), (std::vector<std::string>{"AcDbEntity", "AcDbFaceRecord"}));
  EXPECT_EQ(Values(vertices[3], 71), (std::vector<std::string>{"1"}));
}

TEST(DxfEntities, LightweightPolylineWidthsComeInPairs) {
  Writer w;
  TsgDXFLWPolyline lw;
  // The widths are paired per vertex: a vertex with both widths at zero writes neither 40 nor 41,
  // while the others write both, even when one of them is zero.
  const double widths[][2] = {{0.0, 1.0}, {0.0, 0.0}, {2.0, 0.0}};
  for (int i = 0; i < 3; ++i) {
    auto* v = new TsgDXFVertex();
    v->SetPoint({i * 1.0, 0.0, 4.0});
    v->SetStartWidth(widths[i][0]);
    v->SetEndWidth(widths[i][1]);
    lw.AddEntity(v);
  }
  lw.SetClosed(true);
  const Pairs p = w.Export(&lw);
  EXPECT_EQ(p[5], (dxftest::Pair{100, "AcDbPolyline"}));
  // The vertices' common Z of 4 becomes the elevation, and the points themselves are written in
  // 2D.
  EXPECT_EQ(Values(p, 38), (std::vector<std::string>{"4"}));
  EXPECT_EQ(Values(p, 90), (std::vector<std::string>{"3"}));
  EXPECT_EQ(Values(p, 70), (std::vector<std::string>{"1"}));
  EXPECT_EQ(Values(p, 40), (std::vector<std::string>{"0", "2"}));
  EXPECT_EQ(Values(p, 41), (std::vector<std::string>{"1", "0"}));
  EXPECT_FALSE(dxftest::Has(p, 30)) << "vertices are 2D";
  EXPECT_FALSE(dxftest::Has(p, 43));
  // A lightweight polyline is a single record, with no SEQEND.
  EXPECT_TRUE(dxftest::Records(p, "SEQEND").empty());
}

TEST(DxfEntities, SplinesByControlPointsAndByFitPoints) {
  Writer w;
  TsgDXFSpline byControl;
  for (int i = 0; i < 4; ++i) byControl.AddControlPoint({i * 1.0, i % 2 * 1.0, 0.0});
  for (double k : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0}) byControl.AddKnot(k);
  Pairs p = w.Export(&byControl);
  // Degree 3 with 8 knots gives 8 − 3 − 1 = 4 control points, as 73 says.
  EXPECT_EQ(Values(p, 71), (std::vector<std::string>{"3"}));
  EXPECT_EQ(Values(p, 72), (std::vector<std::string>{"8"}));
  EXPECT_EQ(Values(p, 73), (std::vector<std::string>{"4"}));
  EXPECT_EQ(Values(p, 40).size(), 8u);
  EXPECT_EQ(Values(p, 10).size(), 4u);
  EXPECT_FALSE(dxftest::Has(p, 74));
  EXPECT_FALSE(dxftest::Has(p, 11));

  // A fit-point spline writes 0 knots, its 3 fit points under 11, and its start tangent under 12.
  TsgDXFSpline byFit;
  for (int i = 0; i < 3; ++i) byFit.AddFitPoint({i * 2.0, 1.0, 0.0});
  byFit.SetBeginningTangent({1.0, 0.0, 0.0});
  p = w.Export(&byFit);
  EXPECT_EQ(Values(p, 72), (std::vector<std::string>{"0"}));
  EXPECT_EQ(Values(p, 74), (std::vector<std::string>{"3"}));
  EXPECT_EQ(Values(p, 12), (std::vector<std::string>{"1"}));
  EXPECT_EQ(Values(p, 11), (std::vector<std::string>{"0", "2", "4"}));
}

TEST(DxfEntities, ClipBoundariesOfImagesAndWipeouts) {
  Writer w;
  TsgCADWipeout wipeout;
  // With boundary type 2 the clip is a polygon of the points added.
  wipeout.SetBoundaryType(2);
  for (auto [x, y] : {std::pair{0.0, 0.0}, {4.0, 0.0}, {4.0, 3.0}}) wipeout.AddPoint(x, y);
  Pairs p = w.Export(&wipeout);
  EXPECT_EQ(p[0], (dxftest::Pair{0, "WIPEOUT"}));
  EXPECT_EQ(Values(p, 340), (std::vector<std::string>{"0"}));
  // An open polygon is closed with its first point, and the count says so.
  EXPECT_EQ(Values(p, 91), (std::vector<std::string>{"4"}));
  // The three stored points plus the repeated first one give four X values: 0, 4, 4, 0.
  EXPECT_EQ(Values(p, 14), (std::vector<std::string>{"0", "4", "4", "0"}));

  // When the first point is already repeated, it is not added a second time.
  wipeout.AddPoint(0.0, 0.0);  // closed as stored
  p = w.Export(&wipeout);
  EXPECT_EQ(Values(p, 91), (std::vector<std::string>{"4"}));
  EXPECT_EQ(Values(p, 14).size(), 4u);

  TsgDXFImageEnt image;
  // The image definition's handle 0x99 is written as "99" in group 340.
  auto* def = new TsgDXFImageDef();
  def->SetHandle(0x99);
  w.conv.GetSection(csImageDefs)->AddEntity(def);
  image.SetImageDef(def);
  image.SetBoundaryType(1);
  image.AddPoint(-0.5, -0.5);
  image.AddPoint(9.5, 4.5);
  p = w.Export(&image);
  EXPECT_EQ(p[0], (dxftest::Pair{0, "IMAGE"}));
  EXPECT_EQ(Values(p, 340), (std::vector<std::string>{"99"}));
  EXPECT_EQ(Values(p, 91), (std::vector<std::string>{"2"})) << "a rectangle is two corners";
  EXPECT_EQ(Values(p, 14), (std::vector<std::string>{"-0.5", "9.5"}));

  // With boundary type 0 no 71 group is written, and the record ends with 360 = 0.
  image.SetBoundaryType(0);
  p = w.Export(&image);
  EXPECT_FALSE(dxftest::Has(p, 71));
  EXPECT_EQ(p.back(), (dxftest::Pair{360, "0"}));
}

}  // namespace
}  // namespace quorvi
