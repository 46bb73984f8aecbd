/*
 * Checks TsgDXFText, the single-line text entity. It covers how the value is stored and how
 * TsgDXFConverter::Loads turns it into a wide string when the text is announced. It also covers
 * how justification, rotation and the second point place and size the box, when a display
 * multiline text takes over, and how texts behave in a drawing that is built, edited and pruned.
 * FixedMeasurer is installed in place of the font engine through SetTextMeasurer, so boxes come
 * out in round numbers. The fixture installs it before each test and removes it afterwards; tests
 * outside the fixture set or clear it themselves.
 */
#include "cad/model/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/mtext.h"
#include "cad/model/property_resolution.h"
#include "cad/model/table_items.h"
#include "cad/model/text_style.h"
#include "platform/codepage.h"

namespace quorvi {
namespace {

// Measures every text as four heights wide and one height tall, whatever its characters, so that
// placement can be checked against round numbers (height 2.5: width 10).
class FixedMeasurer : public TsgTextMeasurer {
 public:
  // No font lookup is done, because the box below does not depend on any font.
  void ResolveFont(TsgDXFText&, TsgDXFConverter*) override {}
  bool GlyphBox(const TsgDXFText&, std::string_view value, std::u16string_view wide, TsgTextGlyphBox& out) override {
    // With neither a byte value nor a wide value there is nothing to measure, so no box is
    // reported.
    if (value.empty() && wide.empty()) return false;
    // Corners are given as (0, 1) and (4, 0) in units of the text height.
    out.Box = {{0, 1, 0}, {4, 0, 0}};
    out.SizeMeasure = 5472;
    return true;
  }
};

class Text : public ::testing::Test {
 protected:
  // The measurer pointer is global, so it is set for each test and cleared afterwards. Later tests
  // then never reach this fixture's member once it is gone.
  void SetUp() override { SetTextMeasurer(&measurer); }
  void TearDown() override { SetTextMeasurer(nullptr); }

  // A text of the drawing, announced.
  TsgDXFText* Announce(const std::string& value, double height = 2.5) {
    auto* t = new TsgDXFText();
    owned.emplace_back(t);
    t->SetTextValue(value);
    t->SetHeight(height);
    // Loads announces the text to conv. The tests show that this converts the value, measures it,
    // and assigns a style, a layer, the converter and a handle.
    conv.Loads(t);
    return t;
  }

  FixedMeasurer measurer;
  TsgDXFConverter conv;
  // Holds every text created with new here and deletes it when the fixture ends.
  std::vector<std::unique_ptr<TsgDXFText>> owned;
};

TEST_F(Text, ValueConversionsAndWideText) {
  struct Case {
    std::string given;
    std::string value;    // as stored
    std::u16string wide;  // after announcing
  };
  // The %%d, %%p and %%c codes are rewritten in the stored value as \U+ escapes. Numeric %%nnn
  // codes and \U+ or \M+ escapes are stored as typed and are decoded only in the wide text. "%%7A"
  // becomes code 7 followed by A, and a trailing "%%" is dropped from the wide text.
  const Case cases[] = {
      {"%%d30", "\\U+00B030", u"\u00B030"},
      {"45%%D", "45\\U+00B0", u"45\u00B0"},
      {"%%p0.5", "\\U+00B10.5", u"\u00B10.5"},
      {"%%c20", "\\U+220520", u"\u220520"},
      {"\\U+0041BC", "\\U+0041BC", u"ABC"},
      {"\\u+0061b", "\\u+0061b", u"ab"},
      {"%%176", "%%176", u"\u00B0"},
      {"5%%", "5%%", u"5"},
      {"%%7A", "%%7A", u"\u0007A"},
      // Cut or malformed escapes stay as typed; the scan goes on after them.
      {"AB\\U+00", "AB\\U+00", u"AB\\U+00"},
      {"\\U+0041BC\\U+00", "\\U+0041BC\\U+00", u"ABC\\U+00"},
      {"\\U+ZZZZ\\U+0042", "\\U+ZZZZ\\U+0042", u"\\U+ZZZZB"},
      {"\\M+3B0A2", "\\M+3B0A2", u"\uAC01"},
      {cp949("측점") + "\\U+00B0", cp949("측점") + "\\U+00B0", u"측점\u00B0"},
      {cp949("기준점 A"), cp949("기준점 A"), u"기준점 A"},
  };
  for (const Case& c : cases) {
    TsgDXFText* t = Announce(c.given);
    EXPECT_EQ(t->GetText(), c.value) << c.given;
    EXPECT_EQ(t->GetUnicodeText(), c.wide) << c.given;
    // Every case shows at least one character, so each one must get a valid box.
    EXPECT_FALSE(IsBadRect(t->GetBox())) << c.given;
  }
}

TEST_F(Text, ReplacedValuesAreAnnouncedAgain) {
  TsgDXFText* t = Announce("A001");
  const std::uint64_t handle = t->GetHandle();
  ASSERT_NE(handle, 0u);
  // DoNewText on an announced text stores the new value as given and announces it again. The test
  // expects the wide text "d" and the same handle.
  t->DoNewText("%%d");
  EXPECT_EQ(t->GetText(), "%%d");  // stored exactly as given
  EXPECT_EQ(t->GetUnicodeText(), u"d");
  EXPECT_EQ(t->GetHandle(), handle);

  // The sentinel wide text shows whether anything was redone: an unchanged value leaves it in
  // place.
  t->SetUnicodeText(u"sentinel");
  t->DoNewText("%%d");  // the same value: nothing happens
  EXPECT_EQ(t->GetUnicodeText(), u"sentinel");

  TsgDXFText loose;  // never announced: no drawing to announce it to
  loose.SetTextValue("x");
  loose.DoNewText("y");
  // With no converter the replacement is not applied at all, and the old value stays.
  EXPECT_EQ(loose.GetText(), "x");
}

TEST_F(Text, AnnouncingGivesStyleLayerAndConverter) {
  TsgDXFText* t = Announce("abc");
  // Announcing is expected to assign the STANDARD style and layer "0", point the text at conv,
  // build EntName as "TEXT " plus the value, and mark the box as a shape-font box.
  ASSERT_NE(t->GetStyle(), nullptr);
  EXPECT_EQ(t->GetStyle()->GetName(), "STANDARD");
  ASSERT_NE(t->GetLayer(), nullptr);
  EXPECT_EQ(t->GetLayer()->GetName(), "0");
  EXPECT_EQ(t->GetConverter(), &conv);
  EXPECT_EQ(t->EntName(), "TEXT abc");
  EXPECT_TRUE(t->GetIsSHXBox());
}

TEST_F(Text, UnderlinedTextIsShownThroughAMultilineTextAndKeepsItsOwnValues) {
  auto* t = new TsgDXFText();
  owned.emplace_back(t);
  // %%u turns underline on and off. Such a value is shown through a display multiline text, where
  // the pair becomes \L and \l.
  t->SetTextValue("%%uABC%%u");
  t->SetHeight(2.5);
  t->SetRotation(30);
  t->SetGeneration(6);  // backward and upside down: the display turns by 180°
  t->SetPoint({5, 0, 0});
  t->SetExtrusion({0, 0, -1});
  conv.Loads(t);
  // Loading twice checks that building the display leaves the text's own rotation and point
  // unchanged.
  conv.Loads(t);
  EXPECT_EQ(t->GetRotation(), 30.0f);
  EXPECT_EQ(t->GetPoint(), (TFPoint{5, 0, 0}));
  ASSERT_NE(t->GetDisplayMText(), nullptr);
  EXPECT_EQ(t->GetDisplayMText()->GetText(), "\\LABC\\l");
  // The rotation of 30 plus the 180° turn from generation 6 gives 210.
  EXPECT_FLOAT_EQ(t->GetDisplayMText()->GetAngle(), 210.0f);
  // With extrusion (0, 0, -1) the display point comes out at X -5 rather than the text's own 5.
  EXPECT_EQ(t->GetDisplayMText()->GetPoint().X, -5.0);
  EXPECT_EQ(t->GetDisplayMText()->GetAttachment(), 10);

  // The text knows its drawing, so a replacement reaches the display.
  EXPECT_EQ(t->GetConverter(), &conv);
  // Replacing the value rebuilds the display, where %%o becomes \O.
  t->DoNewText("%%oXY");
  EXPECT_EQ(t->GetText(), "%%oXY");
  ASSERT_NE(t->GetDisplayMText(), nullptr);
  EXPECT_EQ(t->GetDisplayMText()->GetText(), "\\OXY");

  int handed = 0;
  TsgInvokeProcs procs;
  procs.entity = [&](TsgDXFEntity* e) {
    EXPECT_NE(e, t);  // the display copy (or its pieces) stands in for the text
    ++handed;
    return 0;
  };
  // Invoke hands the callback only display entities, never the text itself.
  t->Invoke(&conv, procs);
  EXPECT_GT(handed, 0);
}

TEST_F(Text, AlignmentOffsetByJustification) {
  struct Case {
    std::uint8_t h, v;
    TFPoint offset;
  };
  // Measured width 10 (4 × height 2.5); the second point is (100, 50).
  const Case cases[] = {
      {0, 0, {0, 0, 0}},                // left, baseline: the insertion point
      {2, 0, {90, 50, 0}},              // right: 10 to the left of the second point
      {1, 0, {95, 50, 0}},              // centre
      {0, 3, {100, 47.5, 0}},           // top: 2.5 down
      {0, 1, {100, 50 + 2.5 / 3, 0}},   // bottom: 2.5/3 up
      {0, 2, {100, 48.75, 0}},          // middle line
      {4, 0, {95, 48.75, 0}},           // middle: 5 left, 1.25 down
  };
  // Each text measures 10 wide and 2.5 tall. Every offset is therefore the second point (100, 50)
  // moved by a share of those two sizes, except left on the baseline, which keeps the insertion
  // point.
  for (const Case& c : cases) {
    auto* t = new TsgDXFText();
    owned.emplace_back(t);
    t->SetTextValue("ABCDEFGHIJ");
    t->SetHeight(2.5);
    t->SetPoint1({100, 50, 0});
    t->SetHJustification(c.h);
    t->SetVJustification(c.v);
    conv.Loads(t);
    EXPECT_NEAR(t->GetAlignOffset().X, c.offset.X, 1e-9) << int(c.h) << "/" << int(c.v);
    EXPECT_NEAR(t->GetAlignOffset().Y, c.offset.Y, 1e-9) << int(c.h) << "/" << int(c.v);
    const TFRect box = t->GetBox();
    EXPECT_NEAR(box.Right() - box.Left(), 10.0, 1e-9);
    // For every justification the box starts at the offset's X and keeps the measured width of 10.
    EXPECT_NEAR(box.Left(), c.offset.X, 1e-9);
  }
}

TEST_F(Text, RotatedTextBox) {
  auto* t = new TsgDXFText();
  owned.emplace_back(t);
  t->SetTextValue("X");
  t->SetHeight(2.5);
  t->SetPoint({1, 1, 0});
  // Turned by 90°, the 10-wide, 2.5-tall box runs up from the point: X goes from 1 − 2.5 to 1 and
  // Y from 1 to 11.
  t->SetRotation(90);
  conv.Loads(t);
  const TFRect box = t->GetBox();
  EXPECT_NEAR(box.Left(), 1 - 2.5, 1e-9);
  EXPECT_NEAR(box.Right(), 1, 1e-9);
  EXPECT_NEAR(box.Bottom(), 1, 1e-9);
  EXPECT_NEAR(box.Top(), 11, 1e-9);
}

TEST_F(Text, AlignedAndFitTakeTheirSizeFromTheTwoPoints) {
  auto* aligned = new TsgDXFText();
  owned.emplace_back(aligned);
  aligned->SetTextValue("ABC");
  aligned->SetHeight(2.5);
  aligned->SetPoint1({20, 0, 0});
  aligned->SetHJustification(TsgDXFText::hjAligned);
  conv.Loads(aligned);
  // Aligned justification fits the measured width of 4 heights into the 20 units from (0, 0) to
  // (20, 0). That gives a height of 20 / 4 = 5, with the X scale left at 1.
  EXPECT_NEAR(aligned->GetHeight(), 5.0, 1e-6);
  EXPECT_FLOAT_EQ(aligned->GetXScale(), 1.0f);
  // A second load keeps height 5, so the fitting is not applied twice.
  conv.Loads(aligned);
  EXPECT_NEAR(aligned->GetHeight(), 5.0, 1e-6);
  EXPECT_FLOAT_EQ(aligned->GetXScale(), 1.0f);

  // Fit turns the text toward its second point: (0, 30) gives 90°, (0, -30) gives 270° rather than
  // -90°, and (30, 30) gives 45°.
  for (const auto& [second, rotation] : {std::pair{TFPoint{0, 30, 0}, 90.0f}, std::pair{TFPoint{0, -30, 0}, 270.0f},
                                          std::pair{TFPoint{30, 30, 0}, 45.0f}}) {
    auto* fit = new TsgDXFText();
    owned.emplace_back(fit);
    fit->SetTextValue("ABC");
    fit->SetHeight(2.5);
    fit->SetPoint1(second);
    fit->SetHJustification(TsgDXFText::hjFit);
    conv.Loads(fit);
    EXPECT_FLOAT_EQ(fit->GetRotation(), rotation);
  }
}

TEST_F(Text, BlankTextsKeepTheEmptyBox) {
  for (const char* v : {"", "   ", "\t"}) {
    // Empty and whitespace-only values count as empty and keep an invalid box.
    TsgDXFText* t = Announce(v);
    EXPECT_TRUE(IsBadRect(t->GetBox())) << v;
    EXPECT_TRUE(t->GetIsEmpty());
  }
}

TEST_F(Text, UnsetSecondPointResetsTheJustification) {
  auto* t = new TsgDXFText();
  owned.emplace_back(t);
  // A new text's second point is (0, 0, 0), which counts as set. Only cnstFPointIllegal unsets it.
  EXPECT_TRUE(t->HasSecond());  // (0, 0, 0) counts as set
  t->SetTextValue("A");
  t->SetHJustification(2);
  t->SetVJustification(3);
  t->SetPoint1(cnstFPointIllegal);
  EXPECT_FALSE(t->HasSecond());
  // A text with no second point is expected to come out of loading with both justifications reset
  // to 0.
  conv.Loads(t);
  EXPECT_EQ(t->GetHJustification(), 0);
  EXPECT_EQ(t->GetVJustification(), 0);
}

TEST_F(Text, GetBaseForCallersThatLayOutThemselves) {
  TsgDXFText t;
  t.SetPoint({3, 4, 0});
  TFPoint base, offset{7, 0, 0};
  // With left baseline justification the base is the insertion point. offset.X passes through
  // unchanged, while offset.Y is set to 2.0.
  t.GetBase(2.5, 10, base, offset);
  EXPECT_EQ(base, (TFPoint{3, 4, 0}));
  EXPECT_EQ(offset.X, 7.0);
  EXPECT_DOUBLE_EQ(offset.Y, 2.0);
  t.SetHJustification(TsgDXFText::hjMiddle);
  t.SetPoint1({10, 10, 0});
  // With middle justification the base moves to the second point, and the offset becomes half the
  // width (10) to the left and half the height (2.5) up: (-5, 1.25).
  t.GetBase(2.5, 10, base, offset);
  EXPECT_EQ(base, (TFPoint{10, 10, 0}));
  EXPECT_EQ(offset.X, -5.0);
  EXPECT_EQ(offset.Y, 1.25);
}

TEST_F(Text, ValuesFromDamagedFilesAreShownWithoutLoss) {
  // Escape fragments, cut two-byte characters and control bytes in every order: announcing never
  // fails and a value that shows anything keeps a display form.
  const std::string pieces[] = {"\\", "U", "u", "M", "+", "%", "%%", "0", "7", "9", "A", "f", "Z",
                                "\xB0", "\xA1", "\x81", "\xFE", " ", "\x01", "^", "\\U+", "\\M+", "%%u"};
  // A fixed seed and a linear congruential step give the same 400 values on every run. The shift
  // drops the low 8 bits of each step.
  std::uint32_t seed = 12345;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return seed >> 8;
  };
  for (int round = 0; round < 400; ++round) {
    std::string value;
    // Each value is built from 0 to 11 random pieces.
    const std::uint32_t n = next() % 12;
    for (std::uint32_t i = 0; i < n; ++i) value += pieces[next() % std::size(pieces)];
    TsgDXFText* t = Announce(value);
    // A text that is not empty and is not shown through a display multiline text must have a wide
    // form to show.
    if (!t->GetIsEmpty() && t->GetDisplayMText() == nullptr) {
      EXPECT_FALSE(t->GetUnicodeText().empty()) << round;
    }
  }
}

TEST(TextFields, ObliqueGenerationWeightAndCopy) {
  // Each pair is the angle given and the value the test expects back: -30 comes back as 150, 15 as
  // itself, and every multiple of 90 here as 0.
  const std::pair<double, float> oblique[] = {{-30, 150}, {270, 0}, {90, 0}, {15, 15}, {180, 0}, {-90, 0}};
  for (const auto& [given, stored] : oblique) {
    TsgDXFText t;
    t.SetOblique(given);
    EXPECT_EQ(t.GetOblique(), stored) << given;
  }

  TsgDXFText t;
  TsgDXFStyle style;
  style.SetUpsideDown(true);
  style.SetBackward(true);
  t.SetGeneration(2);
  EXPECT_EQ(t.GetGeneration(), 2);
  t.SetStyle(&style);
  EXPECT_TRUE(t.GetUpsideDown());
  EXPECT_EQ(t.GetGeneration(), 6);  // the style's upside-down bit counts, its backward bit not
  t.SetStyle(nullptr);               // ignored
  EXPECT_EQ(t.GetStyle(), &style);

  // SetLWeight takes hundredths, so 35 reads back as 0.35 from GetLineWeight.
  t.SetLWeight(35);
  EXPECT_DOUBLE_EQ(t.GetLineWeight(), 0.35);
  t.SetLWeight(50);
  EXPECT_DOUBLE_EQ(t.GetThickness(), 0.35);

  EXPECT_EQ(t.GetColor(), clByLayer);
  t.SetColor(3);
  t.SetTextValue("abc");
  t.SetHeight(4);
  TsgDXFText copy;
  copy.SetUnicodeText(u"old");
  // Copying clears the target's old wide text and resets its box, so the copy must be announced
  // before it has a display form or a valid box.
  copy.AssignEntity(&t);
  EXPECT_EQ(copy.GetText(), "abc");
  EXPECT_EQ(copy.GetHeight(), 4.0);
  EXPECT_EQ(copy.GetColor(), 3);
  EXPECT_EQ(copy.GetStyle(), &style);
  EXPECT_TRUE(copy.GetUnicodeText().empty());
  EXPECT_TRUE(IsBadRect(copy.GetBox()));
}

TEST_F(Text, PlaceholderPiecesBecomeBlanks) {
  auto* t = new TsgDXFText();
  owned.emplace_back(t);
  t->SetLayoutPiece(true);
  // A layout piece with three placeholders and no value is expected to get three spaces when
  // loaded, and to be measured like visible text.
  t->CreateTextParse()->PlaceholderCount = 3;
  t->SetHeight(2);
  conv.Loads(t);
  EXPECT_EQ(t->GetText(), "   ");
  EXPECT_FALSE(IsBadRect(t->GetBox()));  // measured as three dots
}

TEST(TextMeasuring, EstimateWithoutAFontEngine) {
  // With no measurer, the estimate is 0.6 of the height for each Latin character and 1.0 for the
  // cp949 two-byte character. "AB" plus one Hangul syllable at height 10 therefore gives 10 × 2.2
  // = 22 wide and 10 tall.
  SetTextMeasurer(nullptr);
  TsgDXFConverter conv;
  TsgDXFText t;
  t.SetTextValue("AB" + cp949("가"));
  t.SetHeight(10);
  conv.Loads(&t);
  const TFRect box = t.GetBox();
  EXPECT_NEAR(box.Right() - box.Left(), 10 * (0.6 + 0.6 + 1.0), 1e-9);
  EXPECT_NEAR(box.Top() - box.Bottom(), 10, 1e-9);
}


// A drawing built the way the documents build theirs: layers looked up by name, texts, points and
// lines added to the current space and announced, a text's value replaced, entities found by layer
// and deleted.
TEST(DocumentDrawing, BuildReplaceFindAndDelete) {
  FixedMeasurer measurer;
  SetTextMeasurer(&measurer);
  TsgDXFConverter conv;
  conv.SetLoading(true, nullptr);
  // Starting and ending a load leaves the converter with its tables and a current space, which
  // FEntities returns.
  conv.SetLoading(false, nullptr);
  TsgDXFBlock* space = conv.FEntities();
  ASSERT_NE(space, nullptr);
  space->SetLoadedFlag(false);

  TsgDXFLayer* a001 = conv.LayerByName("A001");
  TsgDXFLayer* b001 = conv.LayerByName("B001");
  TsgDXFLayer* pts = conv.LayerByName("_MeasPts");
  pts->SetColor(IntToColor(1));
  ASSERT_EQ(conv.LayerByName("a001"), a001);  // found whatever the case

  const auto addText = [&](TsgDXFLayer* layer, const std::string& value, const TFPoint& at) {
    auto* t = new TsgDXFText();
    t->SetPoint(at);
    t->SetTextValue(value);
    t->SetHeight(2.5);
    t->SetStyle(conv.StyleByName("STANDARD"));
    t->SetLayer(layer);
    t->SetLWeight(25);
    // AddEntity puts the text into the space; Loads then announces it so that it gets a handle and
    // a wide value.
    EXPECT_TRUE(space->AddEntity(t));
    conv.Loads(t);
    return t;
  };
  TsgDXFText* title = addText(a001, cp949("성과표"), {0, 0, 0});
  addText(a001, "%%d", {0, 10, 0});
  addText(b001, "B", {0, 20, 0});
  for (int i = 0; i < 3; ++i) {
    auto* p = new TsgDXFPoint();
    p->SetPoint({double(i), 5, 0});
    p->SetLayer(pts);
    EXPECT_TRUE(space->AddEntity(p));
    conv.Loads(p);
  }
  auto* border = new TsgDXFLine();
  border->SetPoint({0, 0, 0});
  border->SetPoint1({100, 0, 0});
  border->SetLayer(b001);
  border->SetLWeight(50);
  EXPECT_TRUE(space->AddEntity(border));
  conv.Loads(border);
  // Three texts, three points and one line.
  ASSERT_EQ(space->GetCount(), 7);

  // Every handle is distinct and above those of the tables made before.
  std::vector<std::uint64_t> handles;
  for (int i = 0; i < space->GetCount(); ++i) handles.push_back(space->GetEntity(i)->GetHandle());
  std::sort(handles.begin(), handles.end());
  EXPECT_EQ(std::adjacent_find(handles.begin(), handles.end()), handles.end());
  // Layers made earlier by LayerByName have lower handles than any entity added after them.
  EXPECT_GT(handles.front(), a001->GetHandle());

  // The title's value is replaced and announced again.
  const std::uint64_t titleHandle = title->GetHandle();
  title->DoNewText(cp949("성과표 2026"));
  EXPECT_EQ(title->GetText(), cp949("성과표 2026"));
  EXPECT_EQ(title->GetUnicodeText(), u"성과표 2026");
  EXPECT_EQ(title->GetHandle(), titleHandle);
  // With no insert, the text's own weight of 25 resolves to 0.25.
  EXPECT_DOUBLE_EQ(EntLineWeight(title, nullptr), 0.25);
  // Entity 3 is the first point. It sets no colour of its own and resolves to its layer's colour
  // 1.
  EXPECT_EQ(EntColor(space->GetEntity(3), nullptr), IntToColor(1));

  // The texts of A001 are found by layer and deleted; the rest stays.
  std::vector<TsgDXFEntity*> found;
  // Matches are gathered first and deleted afterwards, because each deletion shifts the indices
  // this loop walks.
  for (int i = 0; i < space->GetCount(); ++i)
    if (space->GetEntity(i)->GetLayer() == a001) found.push_back(space->GetEntity(i));
  ASSERT_EQ(found.size(), 2u);
  for (TsgDXFEntity* e : found) EXPECT_TRUE(conv.DeleteEntity(e, true));
  EXPECT_EQ(space->GetCount(), 5);
  EXPECT_DOUBLE_EQ(border->GetLength(), 100.0);
  EXPECT_DOUBLE_EQ(border->GetLineWeight(), 0.5);
  // The measurer is global and this test is outside the fixture, so it is removed here by hand.
  SetTextMeasurer(nullptr);
}

}  // namespace
}  // namespace quorvi
