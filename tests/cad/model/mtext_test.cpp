/*
 * Tests the multiline text entity, which on Loaded lays out its value into its own block as
 * single-line text pieces plus stroke lines, then places that block by its attachment and
 * direction. The MTextTest fixture clears the text measurer before each test so that every width
 * comes from the model's estimate, and it hands each entity to the converter's entity list before
 * laying it out. Single-line texts with an underline code are checked through the multiline text
 * they are shown by. The last group covers attribute definitions and attributes: how values and
 * tags are converted, flag bits, assignment and which ones Invoke hands on.
 */
#include "cad/model/mtext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

#include "cad/model/converter.h"
#include "cad/model/geometry_functions.h"
#include "cad/model/text_style.h"

namespace quorvi {
namespace {

// The texts of the multiline text's block, in order.
std::vector<TsgDXFText*> Pieces(TsgDXFMText& m) {
  std::vector<TsgDXFText*> out;
  // The block also holds the stroke lines made for underlines and overlines, so only the texts are
  // kept.
  for (TsgDXFEntity* e : m.OwnBlock()->Children()) {
    if (auto* t = As<TsgDXFText>(e)) out.push_back(t);
  }
  return out;
}

// These tests run on the model's built-in estimate (a box one height tall, 0.6 height per Latin
// character): the layout and placement are checked, not the fonts.
class MTextTest : public ::testing::Test {
 protected:
  // Without this, a measurer set by an earlier test would change every width these cases work out
  // from 0.6 of a height per Latin character.
  void SetUp() override { SetTextMeasurer(nullptr); }

  // The tests never delete what Make returns; it stays in the converter's entity list.
  TsgDXFMText* Make(const std::string& value, double height = 2.0) {
    auto* m = new TsgDXFMText();
    m->SetTextValue(value);
    m->SetHeight(height);
    EXPECT_TRUE(conv_.FEntities()->AddEntity(m));
    return m;
  }

  TsgDXFConverter conv_;
};

TEST_F(MTextTest, SplitsParagraphsAndWrapsAtTheWidth) {
  TsgDXFMText* m = Make("AAA BBB\\PCCC", 2.0);
  m->SetAttachment(1);
  m->SetRectWidth(5.0);  // "AAA" is 3.6 wide, "AAA BBB" 8.4
  m->Loaded(&conv_);
  std::vector<TsgDXFText*> pieces = Pieces(*m);
  // At height 2, 3.6 fits in 5 but 8.4 does not, so the first paragraph breaks after AAA and the
  // blank at the break is dropped, giving three pieces in all.
  ASSERT_EQ(pieces.size(), 3u);
  std::vector<std::string> texts;
  std::set<double> baselines;
  for (TsgDXFText* p : pieces) {
    texts.push_back(p->GetText());
    baselines.insert(p->GetPoint().Y);
    EXPECT_TRUE(p->GetLayoutPiece());
    EXPECT_DOUBLE_EQ(p->GetHeight(), 2.0);
    EXPECT_FALSE(IsBadRect(p->GetBox()));
  }
  EXPECT_EQ(texts, (std::vector<std::string>{"AAA", "BBB", "CCC"}));
  // Distinct, falling baselines show that each piece sits on its own line and lines go down the
  // page.
  EXPECT_EQ(baselines.size(), 3u);
  EXPECT_GT(pieces[0]->GetPoint().Y, pieces[1]->GetPoint().Y);
  EXPECT_GT(pieces[1]->GetPoint().Y, pieces[2]->GetPoint().Y);
  // Announcing again lays the text out afresh instead of adding pieces.
  m->Loaded(&conv_);
  // The earlier pieces have to be cleared before the new layout, or this count would be 6.
  EXPECT_EQ(Pieces(*m).size(), 3u);
  EXPECT_FALSE(IsBadRect(m->GetBox()));
  EXPECT_NE(m->GetHandle(), 0u);
  EXPECT_NE(m->GetStyle(), nullptr);
  EXPECT_NE(m->GetLayer(), nullptr);
}

TEST_F(MTextTest, AnnouncedWithoutADrawingStillLaysOut) {
  TsgDXFMText m;
  m.SetTextValue("AB\\PCD");
  m.SetHeight(1.0);
  // A null converter still gives pieces and a box: here two lines from one paragraph break.
  m.Loaded(nullptr);
  EXPECT_EQ(Pieces(m).size(), 2u);
  EXPECT_FALSE(IsBadRect(m.GetBox()));
}

TEST_F(MTextTest, NothingToShowGivesTheEmptyBox) {
  // Blanks only, and an empty paragraph followed by an empty group, leave nothing to draw.
  for (const char* v : {"", "   ", "\\P{}"}) {
    TsgDXFMText* m = Make(v);
    m->Loaded(&conv_);
    EXPECT_EQ(m->GetBox(), BadRect) << v;
    EXPECT_TRUE(Pieces(*m).empty()) << v;
  }
}

TEST_F(MTextTest, AttachmentPutsTheBaseOfTheBlock) {
  struct Case {
    std::uint8_t attachment;
    double fx, fy, fh;  // base = (fx·w, fy·h + fh·height)
  };
  // Traced for attachment 9: the base is (w, -h). For 10 it is (0, -0.5·h - 1), because the extra
  // half height is taken from the text height of 2.
  const Case cases[] = {{1, 0, 0, 0},     {2, 0.5, 0, 0},  {3, 1, 0, 0},   {5, 0.5, -0.5, 0},
                        {7, 0, -1, 0},    {9, 1, -1, 0},   {10, 0, -0.5, -0.5}};
  for (const auto& c : cases) {
    TsgDXFMText* m = Make("ABCD", 2.0);
    m->SetAttachment(c.attachment);
    m->Loaded(&conv_);
    TFRect b = m->OwnBlock()->GetBox();
    double w = b.Right() - b.Left();
    double h = b.Top() - b.Bottom();
    TFPoint base = m->OwnBlock()->GetOffset();
    EXPECT_NEAR(base.X, c.fx * w, 1e-9) << int(c.attachment);
    EXPECT_NEAR(base.Y, c.fy * h + c.fh * 2.0, 1e-9) << int(c.attachment);
    // The base point lands on the insertion point.
    TFPoint placed = PtXMat(base, m->GetMatrix());
    EXPECT_NEAR(placed.X, 0.0, 1e-9);
    EXPECT_NEAR(placed.Y, 0.0, 1e-9);
  }
}

TEST_F(MTextTest, ReferenceWidthWidensTheBlockForCentring) {
  TsgDXFMText* m = Make("AB", 1.0);
  m->SetAttachment(2);
  m->SetRectWidth(10.0);
  m->Loaded(&conv_);
  // Attachment 2 centres on the reference width rather than on the measured line: 10 / 2 = 5, not
  // half of the 1.2 that AB measures.
  EXPECT_NEAR(m->OwnBlock()->GetOffset().X, 5.0, 1e-9);
  std::vector<TsgDXFText*> pieces = Pieces(*m);
  ASSERT_EQ(pieces.size(), 1u);
  // The line is centred in the reference width.
  EXPECT_NEAR(pieces[0]->GetPoint().X + 0.6, 5.0, 1e-6);
}

TEST_F(MTextTest, DirectionPointTurnsTheText) {
  TsgDXFMText* m = Make("ABC");
  m->SetPoint({10.0, 20.0, 0.0});
  SCOPED_TRACE("direction (1, 1, 0)");
  // The angle goes in first, through the insert's own setter. The direction point set afterwards
  // decides, giving 45 degrees rather than 10.
  static_cast<TsgDXFInsert*>(m)->SetAngle(10.0f);
  m->SetPoint1({1.0, 1.0, 0.0});
  m->Loaded(&conv_);
  TFPoint o = PtXMat({0, 0, 0}, m->GetMatrix());
  TFPoint x = PtXMat({1, 0, 0}, m->GetMatrix());
  EXPECT_NEAR(std::atan2(x.Y - o.Y, x.X - o.X) * 180.0 / std::numbers::pi, 45.0, 1e-9);

  // SetAngle makes the direction unset again: the angle rules.
  m->SetAngle(30.0f);
  EXPECT_FALSE(m->HasSecond());
  m->Loaded(&conv_);
  o = PtXMat({0, 0, 0}, m->GetMatrix());
  x = PtXMat({1, 0, 0}, m->GetMatrix());
  // The angle is passed as a float, so the check is looser than the 1e-9 used for the direction.
  EXPECT_NEAR(std::atan2(x.Y - o.Y, x.X - o.X) * 180.0 / std::numbers::pi, 30.0, 1e-5);
}

TEST_F(MTextTest, FormatCodesReachThePieces) {
  TsgDXFMText* m = Make("a{\\C1;\\fNanum Gothic|b1;\\H2x;b}c", 1.0);
  m->Loaded(&conv_);
  std::vector<TsgDXFText*> p = Pieces(*m);
  ASSERT_EQ(p.size(), 3u);
  EXPECT_EQ(p[0]->GetColor(), clByBlock);  // takes the multiline text's colour
  EXPECT_EQ(p[1]->GetColor(), IntToColor(1));
  EXPECT_EQ(p[1]->Font().Name, "Nanum Gothic");
  // The b1 part of the font code sets the bold bit of the piece's font style.
  EXPECT_TRUE(p[1]->Font().Style & fsBold);
  // The trailing x in H2x multiplies the current height of 1, giving 2; once the group closes, c
  // is back at 1.
  EXPECT_DOUBLE_EQ(p[1]->GetHeight(), 2.0);
  EXPECT_DOUBLE_EQ(p[2]->GetHeight(), 1.0);
  EXPECT_GT(p[1]->GetPoint().X, p[0]->GetPoint().X);
  EXPECT_GT(p[2]->GetPoint().X, p[1]->GetPoint().X);
}

TEST_F(MTextTest, UnderlinedTextGetsAStroke) {
  TsgDXFMText* m = Make("\\Lab\\l cd");
  m->Loaded(&conv_);
  int lines = 0;
  // Only the span between L and l makes a stroke; the blank and cd after it add none.
  for (TsgDXFEntity* e : m->OwnBlock()->Children()) lines += e->GetEntType() == ceLine ? 1 : 0;
  EXPECT_EQ(lines, 1);
}

TEST_F(MTextTest, AssignKeepsTheOwnBlock) {
  TsgDXFMText* a = Make("one\\Ptwo");
  a->SetAttachment(5);
  a->SetRectWidth(7.0);
  a->SetLineSpacingFactor(1.5);
  a->Loaded(&conv_);
  TsgDXFMText b;
  TsgDXFBlock* own = b.OwnBlock();
  b.AssignEntity(a);
  // AssignEntity copies the settings but leaves the receiver on its own block, never a's.
  EXPECT_EQ(b.GetBlock(), own);
  EXPECT_NE(b.GetBlock(), a->GetBlock());
  // None of a's pieces come along; b's block fills only when b itself is laid out.
  EXPECT_EQ(own->GetCount(), 0);
  EXPECT_EQ(b.GetText(), "one\\Ptwo");
  EXPECT_EQ(b.GetAttachment(), 5);
  EXPECT_FLOAT_EQ(b.GetRectWidth(), 7.0f);
  EXPECT_FLOAT_EQ(b.GetLineSpacingFactor(), 1.5f);
  b.Loaded(&conv_);
  EXPECT_EQ(Pieces(b).size(), 2u);
  EXPECT_EQ(Pieces(*a).size(), 2u);
  // The name is MTEXT followed by the raw value, codes and all.
  EXPECT_EQ(b.EntName(), "MTEXT one\\Ptwo");
}

TEST_F(MTextTest, ParsingIntoAListLeavesTheBlockAlone) {
  TsgDXFMText* m = Make("AB\\PCD");
  std::vector<TsgDXFEntity*> list;
  // The pieces go to the caller's list in the given colour, and the test deletes them itself; the
  // entity's own block stays untouched.
  ASSERT_TRUE(m->Parsing(&conv_, &list, IntToColor(3), 4));
  EXPECT_EQ(m->OwnBlock()->GetCount(), 0);
  ASSERT_EQ(list.size(), 2u);
  for (TsgDXFEntity* e : list) {
    EXPECT_EQ(e->GetColor(), IntToColor(3));
    delete e;
  }
  std::vector<TsgDXFEntity*> none;
  TsgDXFMText* blank = Make("  ");
  // A value with nothing visible returns false and adds nothing to the list.
  EXPECT_FALSE(blank->Parsing(&conv_, &none, clByLayer, 0));
  EXPECT_TRUE(none.empty());
}

TEST_F(MTextTest, LineWeightOnlyFromZero) {
  TsgDXFMText m;
  m.SetLWeight(50);  // the insert's weight is "by layer" at first
  EXPECT_DOUBLE_EQ(m.GetThickness(), fLineWeightByLayer);
  m.SetLineWeight(0.0);
  m.SetLWeight(50);
  // Once the line weight is zero, the value 50 becomes a thickness of 50 / 100 = 0.5.
  EXPECT_DOUBLE_EQ(m.GetThickness(), 0.5);
  m.SetLWeight(70);
  // The thickness is no longer zero, so a later weight of 70 leaves it at 0.5.
  EXPECT_DOUBLE_EQ(m.GetThickness(), 0.5);
}

TEST_F(MTextTest, UnderlinedSingleLineTextIsShownThroughAMultilineText) {
  auto* t = new TsgDXFText();
  t->SetTextValue("%%uAB%%u CD");
  t->SetHeight(2.5);
  ASSERT_TRUE(conv_.FEntities()->AddEntity(t));
  t->Loaded(&conv_);
  TsgDXFMText* shown = t->GetDisplayMText();
  ASSERT_NE(shown, nullptr);
  // Attachment 10 places the block by the text's baseline rather than by a corner of the block.
  EXPECT_EQ(shown->GetAttachment(), 10);
  EXPECT_FALSE(IsBadRect(t->GetBox()));
  // The baseline stays near the text's insertion point (the underline below it widens the block
  // a little, which lifts the text by half that much).
  std::vector<TsgDXFText*> p = Pieces(*shown);
  ASSERT_FALSE(p.empty());
  TFPoint baseline = PtXMat(p[0]->GetPoint(), shown->GetMatrix());
  // The tolerance is 0.15 × 2.5 = 0.375 drawing units, enough for the lift that the underline
  // causes.
  EXPECT_NEAR(baseline.Y, 0.0, 0.15 * 2.5);
  EXPECT_NEAR(baseline.X, 0.0, 1e-9);
}

// A text shown through a multiline text keeps its own width factor: the style's factor, which the
// layout gives the pieces, is not applied on top of it.
TEST_F(MTextTest, UnderlinedTextKeepsItsOwnWidthFactor) {
  struct Case {
    double style_factor, text_factor;
  };
  // Each case gets a fresh style name, so one case's factor cannot leak into another; a style
  // factor of 0 is tried as well.
  const Case cases[] = {{0.5, 0.8}, {0.5, 1.0}, {1.0, 0.8}, {0.8, 0.8}, {0.0, 0.7}};
  int n = 0;
  for (const auto& c : cases) {
    TsgDXFStyle* style = conv_.StyleByName("WF" + std::to_string(n++));
    style->SetWidthFactor(c.style_factor);
    auto make = [&](const std::string& value) {
      auto* t = new TsgDXFText();
      t->SetStyle(style);
      t->SetTextValue(value);
      t->SetHeight(2.0);
      t->SetXScale(c.text_factor);
      EXPECT_TRUE(conv_.FEntities()->AddEntity(t));
      t->Loaded(&conv_);
      return t;
    };
    TsgDXFText* plain = make("ABCD");
    TsgDXFText* underlined = make("%%uABCD");
    ASSERT_NE(underlined->GetDisplayMText(), nullptr);
    const TFRect a = plain->GetBox();
    const TFRect b = underlined->GetBox();
    // With a style factor of 0.5 and a text factor of 0.8, equal widths mean 0.8 alone was used,
    // not 0.5 × 0.8 = 0.4.
    EXPECT_NEAR(b.Right() - b.Left(), a.Right() - a.Left(), 1e-9) << c.style_factor << "/" << c.text_factor;
  }
}

// What a single-line text shows through a multiline text is what it shows alone: backslashes and
// braces are characters there, its escapes still work, and its own slant is kept.
TEST_F(MTextTest, UnderlinedTextShowsItsValueAsTyped) {
  struct Case {
    const char* value;
    const char16_t* shown;
  };
  // Braces, P and a trailing backslash stay as characters, while U+ escapes and %%d codes still
  // become their signs.
  const Case cases[] = {
      {"%%uA{B}\\PC", u"A{B}\\PC"},
      {"%%uC:\\DATA\\", u"C:\\DATA\\"},
      {"%%uD\\U+00B0", u"D\u00B0"},
      {"%%u%%d5", u"\u00B05"},
  };
  for (const auto& c : cases) {
    auto* t = new TsgDXFText();
    t->SetTextValue(c.value);
    t->SetHeight(2.0);
    ASSERT_TRUE(conv_.FEntities()->AddEntity(t));
    t->Loaded(&conv_);
    ASSERT_NE(t->GetDisplayMText(), nullptr) << c.value;
    std::u16string shown;
    std::set<int> lines;
    for (TsgDXFText* p : Pieces(*t->GetDisplayMText())) {
      shown += p->GetUnicodeText();
      // Baselines are rounded to thousandths so that tiny float differences do not count as
      // separate lines; a single line shows that P did not break it.
      lines.insert(static_cast<int>(std::lround(p->GetPoint().Y * 1000)));
    }
    EXPECT_EQ(shown, c.shown) << c.value;
    EXPECT_EQ(lines.size(), 1u) << c.value;
  }

  TsgDXFStyle* slanted = conv_.StyleByName("SLANTED");
  slanted->SetObliqueAngle(10.0);
  struct Slant {
    double text, expected;
  };
  // The text's own slant wins over the style's 10, including a slant of 0, and -20 comes back as
  // 160 (180 - 20).
  for (const Slant& c : {Slant{15.0, 15.0}, Slant{0.0, 0.0}, Slant{10.0, 10.0}, Slant{-20.0, 160.0}}) {
    auto* t = new TsgDXFText();
    t->SetStyle(slanted);
    t->SetTextValue("%%uAB");
    t->SetHeight(2.0);
    t->SetOblique(c.text);
    ASSERT_TRUE(conv_.FEntities()->AddEntity(t));
    t->Loaded(&conv_);
    ASSERT_NE(t->GetDisplayMText(), nullptr);
    std::vector<TsgDXFText*> p = Pieces(*t->GetDisplayMText());
    ASSERT_FALSE(p.empty());
    EXPECT_NEAR(p[0]->GetOblique(), c.expected, 1e-4) << c.text;
  }
}

// ---------------------------------------------------------------------------------------------

// The value a text stores for a typed value (its special codes converted).
std::string Converted(const std::string& typed) {
  TsgDXFText t;
  t.SetTextValue(typed);
  // SetTextValue converts the special codes, so this returns the stored form that the expectations
  // compare against.
  return t.GetText();
}

TEST(Attributes, DefinitionsShowTheTagAttributesTheValue) {
  const std::string degree = Converted("%%d");
  // If %%d were not converted, the equalities below would pass without testing anything.
  ASSERT_NE(degree, "%%d");
  TsgDXFAttdef def;
  def.SetTag("TAG%%d");
  def.SetValue("%%d");
  // A definition shows its tag, converted, while its value keeps the codes as given.
  EXPECT_EQ(def.GetText(), "TAG" + degree);
  EXPECT_EQ(def.GetTag(), "TAG" + degree);
  EXPECT_EQ(def.GetValue(), "%%d");  // stored as given

  TsgDXFAttrib att;
  att.SetTag("T%%d");
  att.SetValue("%%d");
  // An attribute works the other way round: its tag is kept raw, while its value is converted and
  // shown.
  EXPECT_EQ(att.GetTag(), "T%%d");
  EXPECT_EQ(att.GetValue(), degree);
  EXPECT_EQ(att.GetText(), degree);
  EXPECT_EQ(att.GetEntType(), ceAttrib);
  EXPECT_EQ(def.GetEntType(), ceAttdef);
}

TEST(Attributes, FlagSettersChangeOnlyTheirBit) {
  TsgDXFAttdef def;
  def.SetAttFlags(TsgDXFAttdef::kInvisible | TsgDXFAttdef::kVerify | TsgDXFAttdef::kPreset);
  // Clearing one flag leaves the verify and preset bits as they were.
  def.SetNotAppear(false);
  EXPECT_EQ(def.GetAttFlags(), TsgDXFAttdef::kVerify | TsgDXFAttdef::kPreset);
  def.SetConstant(true);
  EXPECT_TRUE(def.GetConstant());
  EXPECT_EQ(def.GetAttFlags(), TsgDXFAttdef::kVerify | TsgDXFAttdef::kPreset | TsgDXFAttdef::kConstant);
}

TEST(Attributes, AssignGoesThroughTheReceiversOwnSetters) {
  TsgDXFAttdef def;
  def.SetTag("NAME");
  def.SetValue("%%p1");
  def.SetAttFlags(TsgDXFAttdef::kConstant);
  def.SetSkipOnce(true);
  TsgDXFAttrib att;
  // The attribute's own setters run, so the copied value is converted; skip once is not carried
  // over.
  att.AssignEntity(&def);
  EXPECT_EQ(att.GetTag(), "NAME");
  const std::string value = Converted("%%p1");
  EXPECT_EQ(att.GetValue(), value);
  EXPECT_EQ(att.GetText(), value);  // the attribute shows its value
  EXPECT_TRUE(att.GetConstant());
  EXPECT_FALSE(att.GetSkipOnce());
  EXPECT_EQ(def.EntName(), "ATTDEF NAME = NAME");
  EXPECT_EQ(att.EntName(), "ATTRIB NAME = " + value);
}

TEST(Attributes, InvokeSkipsWhatAnInsertDoesNotShow) {
  TsgDXFConverter conv;
  TsgDXFInsert insert;
  TsgCADIterate rec;
  int handed = 0;
  TsgInvokeProcs procs;
  procs.entity = [&](TsgDXFEntity*) { ++handed; return 0; };

  struct Case {
    std::uint8_t flags;
    bool inside;
    int expected;
  };
  const Case cases[] = {
      {0, false, 1},  {0, true, 0},  // flags 0: shown only outside inserts
      {TsgDXFAttdef::kConstant, true, 1},
      {TsgDXFAttdef::kInvisible | TsgDXFAttdef::kConstant, true, 0},
      {TsgDXFAttdef::kVerify, true, 0},
      {TsgDXFAttdef::kInvisible, false, 1},
  };
  for (const auto& c : cases) {
    TsgDXFAttdef def;
    def.SetTag("T");
    def.SetValue("V");
    def.SetAttFlags(c.flags);
    def.Loaded(&conv);
    // A null insert in the record means the definition is being drawn outside any insert.
    rec.Insert = c.inside ? &insert : nullptr;
    conv.SetIterateRecord(&rec);
    handed = 0;
    def.Invoke(&conv, procs);
    EXPECT_EQ(handed, c.expected) << int(c.flags) << c.inside;
    if (c.inside && c.expected == 1) {
      EXPECT_EQ(def.GetText(), "V");  // shows its value there
    }
  }

  // Skip once: the next Invoke only clears the flag.
  TsgDXFAttdef once;
  once.SetTag("T");
  once.SetSkipOnce(true);
  once.Loaded(&conv);
  rec.Insert = nullptr;
  handed = 0;
  // The first Invoke hands nothing on and clears skip once, so the second Invoke hands the
  // definition on.
  once.Invoke(&conv, procs);
  EXPECT_EQ(handed, 0);
  once.Invoke(&conv, procs);
  EXPECT_EQ(handed, 1);

  // Attributes: only the invisible ones are skipped.
  TsgDXFAttrib att;
  att.SetValue("X");
  att.Loaded(&conv);
  handed = 0;
  att.Invoke(&conv, procs);
  att.SetNotAppear(true);
  att.Invoke(&conv, procs);
  // Of the two calls, only the visible one hands the attribute on.
  EXPECT_EQ(handed, 1);
  // The record lives on this stack frame, so the converter must drop it before the test returns.
  conv.SetIterateRecord(nullptr);
}

// Inside an insert a constant definition shows its value the way an attribute would: special
// codes drawn as their signs, and the same text at every pass.
TEST(Attributes, ConstantDefinitionShowsItsValueWithItsSigns) {
  TsgDXFConverter conv;
  TsgDXFInsert insert;
  TsgCADIterate rec;
  rec.Insert = &insert;
  TsgInvokeProcs procs;
  int handed = 0;
  procs.entity = [&](TsgDXFEntity*) { ++handed; return 0; };

  TsgDXFAttdef def;
  def.SetTag("ANGLE");
  def.SetValue("45%%d");
  def.SetAttFlags(TsgDXFAttdef::kConstant);
  def.Loaded(&conv);
  // The record is set after Loaded, so only Invoke sees that the definition is inside an insert.
  conv.SetIterateRecord(&rec);
  def.Invoke(&conv, procs);
  EXPECT_EQ(handed, 1);
  EXPECT_EQ(def.GetUnicodeText(), u"45\u00B0");
  EXPECT_EQ(def.GetValue(), "45%%d");  // the value itself stays as typed
  const std::string shown = def.GetText();
  const TFRect box = def.GetBox();
  def.Invoke(&conv, procs);
  // A second pass must give the same text and box, with no repeated conversion of the value.
  EXPECT_EQ(def.GetText(), shown);
  EXPECT_EQ(def.GetBox(), box);
  EXPECT_EQ(def.GetUnicodeText(), u"45\u00B0");
  conv.SetIterateRecord(nullptr);
}

}  // namespace
}  // namespace quorvi
