// The sections of the DXF writer: HEADER, CLASSES, TABLES, BLOCKS, ENTITIES and OBJECTS.
#include <gtest/gtest.h>

#include <string>

#include "cad/formats/dxf/dxf_writer.h"
#include "cad/formats/dxf_test_util.h"
#include "cad/geom/lines.h"
#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/dimension_style.h"
#include "cad/model/inserts.h"
#include "cad/model/layouts.h"
#include "cad/model/lines_points.h"
#include "cad/model/tables.h"
#include "cad/model/text_style.h"
#include "cad/model/viewports.h"
#include "platform/codepage.h"
#include "platform/numbers.h"

namespace quorvi {
namespace {

using dxftest::Pair;
using dxftest::Pairs;
using dxftest::Values;
using Strings = std::vector<std::string>;

// A loaded drawing with a line on layer A001 in model space.
struct Drawing {
  // The model the writer reads. It is declared before `picture` so that it is built first and
  // `&conv` is valid when `picture` is built.
  TsgDXFConverter conv;
  // The picture handed to each new writer in `Save`. The header tests set its `Millimetres`,
  // `Extents` and `CurrentLayout` directly before saving.
  TsgDXFPictureData picture{&conv};

  // Builds the same small model for every test: the sections, then one line on layer A001, then
  // the end of loading. The VPORT test reads this line as running from (0,0) to (10,10), so only
  // its second point is set here.
  Drawing() {
    // Comes before anything else, ahead of every entity, layer or block added here or by the
    // tests.
    conv.InitializeSections();
    auto* line = new TsgDXFLine();
    line->SetPoint1({10.0, 10.0, 0.0});
    // `LayerByName` hands back the layer A001. The layer tests later find it in the LAYER table
    // with colour 7 and plotting on.
    Add(line, conv.LayerByName("A001"));
    // Ending loading is what puts layer "0" into the model, as the layer test relies on. Entities
    // added after this point go through `Add`, `AddSheet` or `AddBlock`, which each call `Loads`
    // themselves.
    conv.SetLoading(false, nullptr);
  }
  // Sets the layer before the entity enters the ENTITIES section and is loaded, the same order the
  // constructor uses for its line.
  void Add(TsgDXFEntity* e, TsgDXFLayer* layer) {
    e->SetLayer(layer);
    conv.FEntities()->AddEntity(e);
    conv.Loads(e);
  }
  // A paper layout with a frame line on it.
  TsgDXFLayout* AddSheet(const std::string& name) {
    // The frame runs from (0,0) to (210,297). That makes the sheet 210 by 297 once `Loaded` runs,
    // which is where the viewport centre 105, the sizes 210 and 297, and $PLIMMAX 210,297 in the
    // tests come from.
    auto* sheet = new TsgDXFLayout();
    sheet->SetName(name);
    conv.AddLayout(sheet);
    auto* frame = new TsgDXFLine();
    frame->SetPoint({0.0, 0.0, 0.0});
    frame->SetPoint1({210.0, 297.0, 0.0});
    sheet->AddEntity(frame);
    conv.Loads(frame);
    // Runs after the frame is added and loaded, so the sheet sees its one entity. The model space
    // layout gets the same call in the styles test to get extents.
    sheet->Loaded(&conv);
    return sheet;
  }
  // Adds an empty block to the blocks section. The name given here is what the writer corrects or
  // numbers, as the naming tests check.
  TsgDXFBlock* AddBlock(const std::string& name) {
    auto* block = new TsgDXFBlock();
    block->SetName(name);
    conv.GetSection(csBlocks)->AddEntity(block);
    conv.Loads(block);
    return block;
  }
  // Builds a new writer on the same picture at each call. A test may therefore change the model
  // and save again, and each result reflects the model as it is then.
  Pairs Save() {
    TsgDXFVectorSink sink;
    TsgCADtoDXF(&picture).SaveToStream(sink);
    return dxftest::PairsOf(sink);
  }
};

// Names of the records of a table in the TABLES section.
Strings EntryNames(const Pairs& all, const std::string& table) {
  Strings names;
  for (const Pairs& rec : dxftest::Records(dxftest::Section(all, "TABLES"), table)) {
    const Strings v = Values(rec, 2);
    names.push_back(v.empty() ? "<none>" : v[0]);
  }
  return names;
}

// Blk 3 and 5 are written as _DOT and _OBLIQUE, and Blk2, never set, as an empty name. The
// picture's box (0,210,0)-(297,0,0) comes out as $EXTMIN 0,0,0 and $EXTMAX 297,210,0: the lower
// and upper value taken per axis.
TEST(DxfHeader, VariablesFromTheModelAndThePicture) {
  Drawing d;
  d.conv.HeadVar().DimProps.Blk = 3;
  d.conv.HeadVar().DimProps.Blk1 = 5;
  d.conv.HeadVar().CEColor = clByLayer;
  d.picture.Millimetres = true;
  d.picture.Extents = {{0.0, 210.0, 0.0}, {297.0, 0.0, 0.0}};
  Pairs all = d.Save();
  EXPECT_EQ(all[0].first, 999);
  EXPECT_EQ(all[1], (Pair{999, ""})) << "the picture's comment";
  // The version pair sits at indexes 4 and 5, after the two 999 groups and 0 SECTION, 2 HEADER.
  // That places $DWGCODEPAGE at index 6, checked below.
  EXPECT_EQ(dxftest::HeaderVar(all, "$ACADVER"), (Pairs{{1, "AC1015"}}));
  // The code page comes right after the version, so that a reader knows it before any text.
  EXPECT_EQ(all[6], (Pair{9, "$DWGCODEPAGE"}));
  // ANSI_949 is the code page of a drawing whose code page was never set.
  EXPECT_EQ(dxftest::HeaderVar(all, "$DWGCODEPAGE"), (Pairs{{3, "ANSI_949"}}));
  // clByLayer is written as colour number 256.
  EXPECT_EQ(dxftest::HeaderVar(all, "$CECOLOR"), (Pairs{{62, "256"}}));
  EXPECT_EQ(dxftest::HeaderVar(all, "$DIMBLK"), (Pairs{{1, "_DOT"}}));
  EXPECT_EQ(dxftest::HeaderVar(all, "$DIMBLK1"), (Pairs{{1, "_OBLIQUE"}}));
  EXPECT_EQ(dxftest::HeaderVar(all, "$DIMBLK2"), (Pairs{{1, ""}})) << "not set";
  // Extents: those of model space as last computed (here the picture's: the model's box was never
  // computed); limits: the drawing's own (the default A3 sheet here), not its extents.
  EXPECT_EQ(dxftest::HeaderVar(all, "$EXTMIN"), (Pairs{{10, "0"}, {20, "0"}, {30, "0"}}));
  EXPECT_EQ(dxftest::HeaderVar(all, "$EXTMAX"), (Pairs{{10, "297"}, {20, "210"}, {30, "0"}}));
  EXPECT_EQ(dxftest::HeaderVar(all, "$LIMMIN"), (Pairs{{10, "0"}, {20, "0"}}));
  EXPECT_EQ(dxftest::HeaderVar(all, "$LIMMAX"), (Pairs{{10, "420"}, {20, "297"}}));
  // `Millimetres` of the picture becomes $MEASUREMENT 1.
  EXPECT_EQ(dxftest::HeaderVar(all, "$MEASUREMENT"), (Pairs{{70, "1"}}));
  EXPECT_EQ(dxftest::HeaderVar(all, "$TILEMODE"), (Pairs{{70, "1"}}));
  EXPECT_EQ(dxftest::HeaderVar(all, "$UCSXDIR"), (Pairs{{10, "1"}, {20, "0"}, {30, "0"}}));
  EXPECT_TRUE(dxftest::HeaderVar(all, "$PLIMMIN").empty()) << "one layout only";

  // A drawing read from a Western file says so; an empty one has no extents.
  d.conv.SetCodePage(1252);
  // These changes to `d` only show in the save at the end of the test. The empty converter is
  // saved in between, on its own picture.
  d.conv.HeadVar().LimMin = {-10.0, -20.0, 0.0};
  d.conv.HeadVar().LimMax = {100.0, 200.0, 0.0};
  // A converter never initialised and holding nothing: its extents come out as the inverted box,
  // 1E20 at the low corner and -1E20 at the high one.
  TsgDXFConverter empty;
  TsgDXFPictureData emptyPicture(&empty);
  TsgDXFVectorSink emptySink;
  TsgCADtoDXF(&emptyPicture).SaveToStream(emptySink);
  const Pairs nothing = dxftest::PairsOf(emptySink);
  EXPECT_EQ(dxftest::HeaderVar(nothing, "$EXTMIN"), (Pairs{{10, "1E20"}, {20, "1E20"}, {30, "1E20"}}));
  EXPECT_EQ(dxftest::HeaderVar(nothing, "$EXTMAX"), (Pairs{{10, "-1E20"}, {20, "-1E20"}, {30, "-1E20"}}));

  // Arrow kinds outside the 21 standard ones.
  d.conv.HeadVar().DimProps.Blk = 40;
  d.conv.HeadVar().DimProps.Blk1 = 21;
  all = d.Save();
  EXPECT_EQ(dxftest::HeaderVar(all, "$DIMBLK"), (Pairs{{1, "_CLOSEDFILLED"}}));
  EXPECT_EQ(dxftest::HeaderVar(all, "$DIMBLK1"), (Pairs{{1, ""}}));
  EXPECT_EQ(dxftest::HeaderVar(all, "$DWGCODEPAGE"), (Pairs{{3, "ANSI_1252"}}));
  EXPECT_EQ(dxftest::HeaderVar(all, "$LIMMIN"), (Pairs{{10, "-10"}, {20, "-20"}}));
  EXPECT_EQ(dxftest::HeaderVar(all, "$LIMMAX"), (Pairs{{10, "100"}, {20, "200"}}));
}

// One sheet means two layouts, model and sheet, so no $PLIMMIN/$PLIMMAX. A second sheet makes
// three, and the paper limits come from a 210 by 297 frame. $TILEMODE turns to 0 once the
// picture's current layout is a sheet.
TEST(DxfHeader, PaperLimitsWithMoreThanTwoLayoutsAndTileModeOfTheCurrentLayout) {
  Drawing d;
  TsgDXFLayout* sheet = d.AddSheet("Layout1");
  Pairs all = d.Save();
  EXPECT_TRUE(dxftest::HeaderVar(all, "$PLIMMIN").empty()) << "two layouts";
  d.AddSheet("Layout2");
  all = d.Save();
  EXPECT_EQ(dxftest::HeaderVar(all, "$PLIMMIN"), (Pairs{{10, "0"}, {20, "0"}}));
  EXPECT_EQ(dxftest::HeaderVar(all, "$PLIMMAX"), (Pairs{{10, "210"}, {20, "297"}}));
  EXPECT_EQ(dxftest::HeaderVar(all, "$TILEMODE"), (Pairs{{70, "1"}}));
  d.picture.CurrentLayout = sheet;
  all = d.Save();
  EXPECT_EQ(dxftest::HeaderVar(all, "$TILEMODE"), (Pairs{{70, "0"}}));
}

// `ExportSectionHEADER` returns the index, in the sink, of the 5 group that follows the $HANDSEED
// 9 group. Its value is fifteen spaces and a 0, sixteen characters in all.
TEST(DxfHeader, HandSeedPlaceholderIsSixteenCharacters) {
  Drawing d;
  TsgDXFVectorSink sink;
  TsgCADtoDXF writer(&d.picture);
  // The section method is called on its own, without `SaveToStream`, so the output must be set
  // first.
  writer.SetOutput(&sink);
  const std::int64_t mark = writer.ExportSectionHEADER();
  const TsgDXFTag& placeholder = sink.Tags().at(static_cast<std::size_t>(mark));
  EXPECT_EQ(placeholder.Code, 5);
  EXPECT_EQ(placeholder.Value, std::string(15, ' ') + "0");
  EXPECT_EQ(sink.Tags().at(static_cast<std::size_t>(mark) - 1).Value, "$HANDSEED");
}

// Progress goes stage 0 at 0, then stage 1 at 1, 9, 34 and 99, then stage 2 at 100, and the sender
// is the writer itself. The sections and the tables inside TABLES each come in one fixed order,
// and the file ends with 0 EOF.
TEST(DxfFileOrder, SectionsInOrderWithProgressBetweenThem) {
  Drawing d;
  TsgCADtoDXF writer(&d.picture);
  std::vector<std::pair<int, int>> progress;
  writer.OnProgress = [&](TsgCADExport* sender, TsgProgressStage stage, int percent) {
    EXPECT_EQ(sender, &writer);
    progress.emplace_back(stage, percent);
  };
  TsgDXFVectorSink sink;
  writer.SaveToStream(sink);
  EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{0, 0}, {1, 1}, {1, 9}, {1, 34}, {1, 99}, {2, 100}}));
  Strings sections;
  const Pairs all = dxftest::PairsOf(sink);
  // `i + 1 < size` keeps the look-ahead to the section name inside the vector; the table loop
  // below does the same.
  for (std::size_t i = 0; i + 1 < all.size(); ++i)
    if (all[i] == Pair{0, "SECTION"}) sections.push_back(all[i + 1].second);
  EXPECT_EQ(sections, (Strings{"HEADER", "CLASSES", "TABLES", "BLOCKS", "ENTITIES", "OBJECTS"}));
  EXPECT_EQ(all.back(), (Pair{0, "EOF"}));
  Strings tables;
  for (std::size_t i = 0; i + 1 < all.size(); ++i)
    if (all[i] == Pair{0, "TABLE"}) tables.push_back(all[i + 1].second);
  EXPECT_EQ(tables, (Strings{"APPID", "BLOCK_RECORD", "STYLE", "LTYPE", "LAYER", "VPORT", "VIEW", "UCS", "DIMSTYLE"}));
}

// Even a drawing holding only a line gets seven CLASS records in this order. LAYOUT is the
// seventh, and WIPEOUT is written group by group.
TEST(DxfClasses, FixedClassRecordsForTheObjectsOfEveryFile) {
  Drawing d;
  const Pairs classes = dxftest::Section(d.Save(), "CLASSES");
  const auto records = dxftest::Records(classes, "CLASS");
  ASSERT_EQ(records.size(), 7u);
  Strings names;
  for (const Pairs& rec : records) names.push_back(Values(rec, 1)[0]);
  EXPECT_EQ(names, (Strings{"IMAGE", "IMAGEDEF", "WIPEOUT", "WIPEOUTVARIABLES", "ACDBDICTIONARYWDFLT",
                            "ACDBPLACEHOLDER", "LAYOUT"}));
  EXPECT_EQ(Values(records[6], 2), Strings{"AcDbLayout"});
  EXPECT_EQ(Values(records[6], 3), Strings{"ObjectDBX Classes"});
  EXPECT_EQ(records[2], (Pairs{{0, "CLASS"},
                               {1, "WIPEOUT"},
                               {2, "AcDbWipeout"},
                               {3, "\"WipeOut\""},
                               {90, "2175"},
                               {280, "0"},
                               {281, "1"}}));
  // IMAGEDEF differs from WIPEOUT in its 281 flag: 0 here, 1 for WIPEOUT.
  EXPECT_EQ(Values(records[1], 1), Strings{"IMAGEDEF"});
  EXPECT_EQ(Values(records[1], 281), Strings{"0"});
}

// The record order is model space, then the current sheet as *PAPER_SPACE, then the blocks in the
// order added, then the other sheet as *PAPER_SPACE2. Layout2 is last even though Layout1 was
// added before the blocks.
TEST(DxfTables, BlockRecordsGiveTheHandlesBlocksAreReferencedBy) {
  Drawing d;
  TsgDXFLayout* sheet = d.AddSheet("Layout1");
  d.AddBlock("sgDim5");
  TsgDXFBlock* logo = d.AddBlock("Logo");
  TsgDXFLayout* second = d.AddSheet("Layout2");
  d.picture.CurrentLayout = sheet;
  TsgDXFVectorSink sink;
  TsgCADtoDXF writer(&d.picture);
  writer.SaveToStream(sink);
  const Pairs all = dxftest::PairsOf(sink);
  EXPECT_EQ(EntryNames(all, "BLOCK_RECORD"), (Strings{"*MODEL_SPACE", "*PAPER_SPACE", "sgDim05", "Logo", "*PAPER_SPACE2"}));
  const auto records = dxftest::Records(dxftest::Section(all, "TABLES"), "BLOCK_RECORD");
  // The second TABLE record is BLOCK_RECORD, following the table order the file-order test checks.
  // Its 5 group is the owner every record must name.
  const std::string table = Values(dxftest::Records(dxftest::Section(all, "TABLES"), "TABLE")[1], 5)[0];
  for (const Pairs& rec : records) EXPECT_EQ(Values(rec, 330), Strings{table}) << "owned by the BLOCK_RECORD table";
  // A layout's space names its layout; other blocks name none.
  auto hex = [](std::uint64_t h) {
    char text[20];
    std::snprintf(text, sizeof text, "%llX", static_cast<unsigned long long>(h));
    return std::string(text);
  };
  EXPECT_EQ(Values(records[1], 340), Strings{hex(sheet->GetHandle())});
  EXPECT_EQ(Values(records[4], 340), Strings{hex(second->GetHandle())});
  // `records[3]` is Logo, an ordinary block, so it names layout 0.
  EXPECT_EQ(Values(records[3], 340), Strings{"0"});

  // Blocks come in the same order with the same names; the space records are empty; every block
  // and its end name their record as owner, and a sheet's block is paper space.
  const auto blocks = dxftest::Records(dxftest::Section(all, "BLOCKS"), "BLOCK");
  const auto ends = dxftest::Records(dxftest::Section(all, "BLOCKS"), "ENDBLK");
  ASSERT_EQ(blocks.size(), 5u);
  ASSERT_EQ(ends.size(), 5u);
  // The model space block is written as a fixed run of groups. Only its own handle is free; its
  // owner is the *MODEL_SPACE record.
  EXPECT_EQ(blocks[0], (Pairs{{0, "BLOCK"}, {5, Values(blocks[0], 5)[0]}, {330, Values(records[0], 5)[0]},
                              {100, "AcDbEntity"}, {8, "0"}, {100, "AcDbBlockBegin"}, {2, "*MODEL_SPACE"}, {70, "0"},
                              {10, "0"}, {20, "0"}}));
  for (std::size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(Values(blocks[i], 330), Values(records[i], 5));
    EXPECT_EQ(Values(ends[i], 330), Values(records[i], 5));
  }
  // Records 1 and 4 are the two sheets' spaces, and both carry the paper space flag 67=1.
  EXPECT_EQ(Values(blocks[1], 67), Strings{"1"});
  EXPECT_EQ(Values(blocks[4], 67), Strings{"1"});
  // "sgDim5" is written as "sgDim05" in both the name group 2 and the group 3.
  EXPECT_EQ(Values(blocks[2], 2), Strings{"sgDim05"});
  EXPECT_EQ(Values(blocks[2], 3), Strings{"sgDim05"});
  // The sheet that is not shown keeps its frame in its block, as paper space.
  const Pairs blockSection = dxftest::Section(all, "BLOCKS");
  // Only Layout2, the sheet that is not current, puts its frame in BLOCKS. Layout1's frame is not
  // here, which is why exactly one LINE is found.
  const auto lines = dxftest::Records(blockSection, "LINE");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(Values(lines[0], 330), Values(records[4], 5));
  EXPECT_EQ(Values(lines[0], 67), Strings{"1"});

  // A block's reference handle is its record's handle; a block the file does not hold has none.
  EXPECT_EQ(Values(records[3], 5), Strings{hex(writer.GetHandleByEntity(logo))});
  TsgDXFBlock stranger;
  // A block that was never added to the model gets 0.
  EXPECT_EQ(writer.GetHandleByEntity(&stranger), 0u);

  // Names that contain "sgDim" anywhere take the corrected form.
  EXPECT_EQ(TsgCADtoDXF::GetCorrectBlockName("XsgDim5"), "sgDim05");
  EXPECT_EQ(TsgCADtoDXF::GetCorrectBlockName("Logo"), "Logo");
}

// Every name comes out unique, following one numbering traced from the input. Plain *D, *D, *U and
// *T take 1, 3, 4 and 5 from one shared count that skips 2, which the given *D2 holds. LOGO folds
// onto Logo and becomes LOGO1. XsgDim5 corrects to sgDim05, already taken, and becomes sgDim06.
// The empty name becomes its handle in decimal, and the second Hangul name gets the suffix 1.
TEST(DxfTables, EveryBlockHasANameOfItsOwn) {
  Drawing d;
  // Anonymous blocks as a reader may hold them (no number), names that fold to the same text,
  // names whose corrected form collides, a Hangul name and a numbered anonymous block.
  const char* names[] = {"*D", "*D", "*U", "Logo", "LOGO", "sgDim5", "XsgDim5", "*D2", "", "*T"};
  std::vector<TsgDXFBlock*> blocks;
  for (const char* name : names) blocks.push_back(d.AddBlock(name));
  // The same name twice, written with `cp949`.
  TsgDXFBlock* hangul = d.AddBlock(cp949("측점기호"));
  TsgDXFBlock* hangul2 = d.AddBlock(cp949("측점기호"));
  // Every block is referenced by an insert of model space.
  blocks.push_back(hangul);
  blocks.push_back(hangul2);
  for (TsgDXFBlock* block : blocks) {
    auto* insert = new TsgDXFInsert();
    insert->SetBlock(block);
    d.Add(insert, d.conv.LayerByName("0"));
  }
  const Pairs all = d.Save();
  const Strings records = EntryNames(all, "BLOCK_RECORD");
  // `blocks[8]` is the block with the empty name. Its record is named by its handle, written by
  // `format_int`.
  const std::string number = format_int(static_cast<std::int64_t>(blocks[8]->GetHandle()));
  EXPECT_EQ(records, (Strings{"*MODEL_SPACE", "*PAPER_SPACE", "*D1", "*D3", "*U4", "Logo", "LOGO1", "sgDim05",
                              "sgDim06", "*D2", number, "*T5", cp949("측점기호"), cp949("측점기호1")}));
  Strings defined;
  for (const Pairs& rec : dxftest::Records(dxftest::Section(all, "BLOCKS"), "BLOCK")) defined.push_back(Values(rec, 2)[0]);
  EXPECT_EQ(defined, records);
  Strings referenced;
  for (const Pairs& rec : dxftest::Records(dxftest::Section(all, "ENTITIES"), "INSERT"))
    referenced.push_back(Values(rec, 2)[0]);
  // The inserts were added in block order, so their names are the record names after the two
  // spaces.
  EXPECT_EQ(referenced, Strings(records.begin() + 2, records.end()));
}

// A hidden layer gets a negative colour: BLACK gives -7 and RED gives -1. A001 is written with
// colour 7. defpoints is written with 290 0 even though plotting was set on it. X|Y keeps its
// flags 0x30 as 48, while PLAIN's 0x31 comes out as 1. A001 gets lineweight -3.
TEST(DxfTables, LayersWithDefaultsVisibilityAndPlotting) {
  Drawing d;
  TsgDXFLayer* hiddenBlack = d.conv.LayerByName("BLACK");
  hiddenBlack->SetColor(MakeRGBColor(0, 0, 0));
  hiddenBlack->SetVisible(false);
  TsgDXFLayer* hiddenRed = d.conv.LayerByName("RED");
  hiddenRed->SetColor(arrDXFtoRGBColors[1]);
  hiddenRed->SetVisible(false);
  TsgDXFLayer* defpoints = d.conv.LayerByName("defpoints");
  defpoints->SetIsPlotting(true);
  TsgDXFLayer* xref = d.conv.LayerByName("X|Y");
  xref->SetFlags(0x30);
  d.conv.LayerByName("PLAIN")->SetFlags(0x31);
  d.conv.LayerByName("0")->SetColor(arrDXFtoRGBColors[1]);
  const Pairs all = d.Save();
  const auto layers = dxftest::Records(dxftest::Section(all, "TABLES"), "LAYER");
  // Returns an empty record when no layer has the name, so `Values` on it gives an empty list.
  auto layer = [&](const std::string& name) {
    for (const Pairs& rec : layers)
      if (Values(rec, 2) == Strings{name}) return rec;
    return Pairs{};
  };
  // Layer "0" is in the model (made when loading ended): written once, with its own values.
  const Strings names = EntryNames(all, "LAYER");
  EXPECT_EQ(std::count(names.begin(), names.end(), "0"), 1);
  EXPECT_EQ(Values(layer("0"), 62), Strings{"1"}) << "the model's layer, not the default entry";
  // A hidden black layer stays hidden (black is the foreground colour, 7).
  EXPECT_EQ(Values(layer("BLACK"), 62), Strings{"-7"});
  EXPECT_EQ(Values(layer("RED"), 62), Strings{"-1"});
  EXPECT_EQ(Values(layer("A001"), 62), Strings{"7"}) << "by layer";
  EXPECT_EQ(Values(layer("defpoints"), 290), Strings{"0"});
  EXPECT_EQ(Values(layer("A001"), 290), Strings{"1"});
  EXPECT_EQ(Values(layer("X|Y"), 70), Strings{"48"});
  EXPECT_EQ(Values(layer("PLAIN"), 70), Strings{"1"});
  EXPECT_EQ(Values(layer("A001"), 370), Strings{"-3"});
  // Every layer plots with the "Normal" plot style, whose placeholder is in OBJECTS.
  const auto placeholder = dxftest::Records(dxftest::Section(all, "OBJECTS"), "ACDBPLACEHOLDER");
  ASSERT_EQ(placeholder.size(), 1u);
  // The 390 plot style group is the last group of a layer record and names the one
  // ACDBPLACEHOLDER.
  EXPECT_EQ(layer("A001").back(), (Pair{390, Values(placeholder[0], 5)[0]}));

  // Without a layer "0" the writer adds the default one first.
  TsgDXFConverter bare;
  TsgDXFPictureData picture(&bare);
  TsgDXFVectorSink sink;
  TsgCADtoDXF(&picture).SaveToStream(sink);
  const auto bareLayers = dxftest::Records(dxftest::Section(dxftest::PairsOf(sink), "TABLES"), "LAYER");
  ASSERT_EQ(bareLayers.size(), 1u);
  EXPECT_EQ(Values(bareLayers[0], 6), Strings{"CONTINUOUS"});
  EXPECT_EQ(Values(bareLayers[0], 62), Strings{"7"});
}

// SHAPES with `kNoNameBit` is written with an empty name. The DASHDOT ticks 0.5, -0.25 and 0 give
// 73 = 3 and a total length 40 = 0.5 + 0.25 + 0 = 0.75. The DIMSTYLE's own handle is in a 105
// group, not a 5 group, and its 278 is 46, the character '.'.
TEST(DxfTables, StylesLineTypesAndDimensionStyles) {
  Drawing d;
  TsgDXFStyle* shape = d.conv.StyleByName("SHAPES");
  shape->SetFlags(TsgDXFStyle::kNoNameBit);
  TsgDXFStyle* ttf = d.conv.StyleByName("GULIM");
  ttf->SetPrimaryFont("gulim.ttf");
  ttf->SetFontName("Gulim");
  auto* dashed = new TsgDXFLineType();
  dashed->SetName("DASHDOT");
  for (double len : {0.5, -0.25, 0.0}) dashed->GetLines()->AddTick(len);
  d.conv.GetSection(csLTypes)->AddEntity(dashed);
  d.conv.Loads(dashed);
  // Without this the view would be the unit view of the next test, 40 = 1. With it, the line from
  // (0,0) to (10,10) gives centre 5 and height 10.
  d.conv.GetLayout(0)->Loaded(&d.conv);  // the extents of model space
  const Pairs all = d.Save();
  const Pairs tables = dxftest::Section(all, "TABLES");

  const auto styles = dxftest::Records(tables, "STYLE");
  Strings styleNames;
  for (const Pairs& s : styles) styleNames.push_back(Values(s, 2).at(0));
  // The model already has STANDARD, so the writer adds no default one beside it; BYBLOCK below
  // works the same way.
  EXPECT_EQ(std::count(styleNames.begin(), styleNames.end(), "STANDARD"), 1) << "no default: the model has one";
  EXPECT_EQ(std::count(styleNames.begin(), styleNames.end(), ""), 1) << "the shape entry has no name";
  for (const Pairs& s : styles) {
    if (Values(s, 2) == Strings{"GULIM"}) {
      EXPECT_EQ(Values(s, 1000), Strings{"Gulim"});
    }
  }

  for (const Pairs& lt : dxftest::Records(tables, "LTYPE")) {
    if (Values(lt, 2) != Strings{"DASHDOT"}) continue;
    EXPECT_EQ(Values(lt, 3), Strings{"_ ."});
    EXPECT_EQ(Values(lt, 73), Strings{"3"});
    EXPECT_EQ(Values(lt, 40), Strings{"0.75"});
    EXPECT_EQ(Values(lt, 49), (Strings{"0.5", "-0.25", "0"}));
  }
  const Strings ltypes = EntryNames(all, "LTYPE");
  EXPECT_EQ(std::count(ltypes.begin(), ltypes.end(), "BYBLOCK"), 1) << "the model's own";
  EXPECT_EQ(std::count(ltypes.begin(), ltypes.end(), "ByBlock"), 0) << "no second ByBlock";

  const auto dimstyles = dxftest::Records(tables, "DIMSTYLE");
  ASSERT_EQ(dimstyles.size(), 1u);
  EXPECT_TRUE(dxftest::Has(dimstyles[0], 105));
  EXPECT_FALSE(dxftest::Has(dimstyles[0], 5));
  EXPECT_EQ(Values(dimstyles[0], 343), Strings{"0"}) << "the model has no arrow block";
  EXPECT_EQ(Values(dimstyles[0], 371), Strings{"-1"});
  EXPECT_EQ(Values(dimstyles[0], 278), Strings{"46"}) << "the decimal point";

  const auto vports = dxftest::Records(tables, "VPORT");
  ASSERT_EQ(vports.size(), 1u);
  EXPECT_EQ(Values(vports[0], 2), Strings{"*ACTIVE"});
  EXPECT_EQ(Values(vports[0], 12), Strings{"5"});  // centre of the line from (0,0) to (10,10)
  EXPECT_EQ(Values(vports[0], 40), Strings{"10"});
}

TEST(DxfTables, MirroredViewsAndArrowBlocks) {
  Drawing d;
  // Orientation 0 gives the active view a 36 group of -1 and a twist of 180 degrees.
  d.conv.SetNormalOrientation(0);  // the view is mirrored in Y
  TsgDXFBlock* dot = d.AddBlock("_DOT");
  TsgDXFDimensionStyle* standard = d.conv.DimensionStyleByName("STANDARD");
  // Arrow type 3 is the _DOT kind, so the 343 group names the _DOT block's handle. The second
  // arrow, left at the common kind, names 0.
  standard->SetArrowType1(3);  // _DOT
  TsgDXFVectorSink sink;
  TsgCADtoDXF writer(&d.picture);
  writer.SaveToStream(sink);
  const Pairs tables = dxftest::Section(dxftest::PairsOf(sink), "TABLES");
  const Pairs vport = dxftest::Records(tables, "VPORT").at(0);
  EXPECT_EQ(Values(vport, 36), Strings{"-1"});
  EXPECT_EQ(Values(vport, 51), Strings{"180"});
  EXPECT_EQ(Values(vport, 40), Strings{"1"}) << "model space without extents: a unit view";
  const Pairs dimstyle = dxftest::Records(tables, "DIMSTYLE").at(0);
  char hex[20];
  std::snprintf(hex, sizeof hex, "%llX", static_cast<unsigned long long>(writer.GetHandleByEntity(dot)));
  EXPECT_EQ(Values(dimstyle, 343), Strings{hex});
  EXPECT_EQ(Values(dimstyle, 344), Strings{"0"}) << "the common kind has no block";
}

// With one sheet, its frame goes to ENTITIES with 67=1, and the writer adds a viewport sized from
// the 210 by 297 frame. That gives centre x 210 / 2 = 105, on layer 0, with identifier 1 and flags
// 32800.
TEST(DxfEntitiesSection, PaperLayoutsGetTheirOwnViewportOnce) {
  Drawing d;
  TsgDXFLayout* sheet = d.AddSheet("Layout1");
  Pairs entities = dxftest::Section(d.Save(), "ENTITIES");
  auto lines = dxftest::Records(entities, "LINE");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_FALSE(dxftest::Has(lines[0], 67));
  EXPECT_EQ(Values(lines[1], 67), Strings{"1"});
  auto viewports = dxftest::Records(entities, "VIEWPORT");
  ASSERT_EQ(viewports.size(), 1u);
  EXPECT_EQ(Values(viewports[0], 10), Strings{"105"});
  EXPECT_EQ(Values(viewports[0], 40), Strings{"210"});
  EXPECT_EQ(Values(viewports[0], 41), Strings{"297"});
  EXPECT_EQ(Values(viewports[0], 69), Strings{"1"});
  EXPECT_EQ(Values(viewports[0], 90), Strings{"32800"});
  EXPECT_EQ(Values(viewports[0], 8), Strings{"0"});

  // A viewport of the sheet's own with identifier 1 takes the place of the added one; its width of
  // 100 shows that.
  auto* own = new TsgDXFViewport();
  own->SetPSpaceWidth(100.0);
  sheet->AddEntity(own);
  d.conv.Loads(own);
  own->SetViewportNumber(1);
  entities = dxftest::Section(d.Save(), "ENTITIES");
  viewports = dxftest::Records(entities, "VIEWPORT");
  ASSERT_EQ(viewports.size(), 1u) << "the sheet has one already";
  EXPECT_EQ(Values(viewports[0], 40), Strings{"100"});
  // A viewport read without its identifier (a file does not keep them) is the sheet's own: the
  // sheet gets no second one, and the first viewport carries identifier 1.
  auto* detail = new TsgDXFViewport();
  detail->SetPSpaceWidth(50.0);
  sheet->AddEntity(detail);
  d.conv.Loads(detail);
  // With both identifiers 0, the first viewport is written with 69 1 and the second with 0, while
  // the model's numbers stay unchanged.
  own->SetViewportNumber(0);
  detail->SetViewportNumber(0);
  viewports = dxftest::Records(dxftest::Section(d.Save(), "ENTITIES"), "VIEWPORT");
  ASSERT_EQ(viewports.size(), 2u);
  EXPECT_EQ(Values(viewports[0], 69), Strings{"1"});
  EXPECT_EQ(Values(viewports[1], 69), Strings{"0"});
  EXPECT_EQ(own->GetViewportNumber(), 0) << "the model is only read";

  // An empty sheet has no extents: its viewport has no size, instead of sizes of 1E20.
  Drawing empty;
  auto* blank = new TsgDXFLayout();
  blank->SetName("Blank");
  empty.conv.AddLayout(blank);
  viewports = dxftest::Records(dxftest::Section(empty.Save(), "ENTITIES"), "VIEWPORT");
  ASSERT_EQ(viewports.size(), 1u);
  EXPECT_EQ(Values(viewports[0], 40), Strings{"0"});
  EXPECT_EQ(Values(viewports[0], 10), Strings{"0"});
}

// Root, groups, materials, multiline styles and layouts are five DICTIONARY records. The root
// lists six names, in order: its 350 members are groups, materials, wipeout variables, multiline
// styles, layouts and plot styles.
TEST(DxfObjects, DictionariesAndLayouts) {
  Drawing d;
  Pairs all = d.Save();
  Pairs objects = dxftest::Section(all, "OBJECTS");
  auto dictionaries = dxftest::Records(objects, "DICTIONARY");
  ASSERT_EQ(dictionaries.size(), 5u) << "root, groups, materials, multiline styles, layouts";
  const Pairs& root = dictionaries[0];
  EXPECT_EQ(Values(root, 330), Strings{"0"}) << "the root owns itself";
  EXPECT_EQ(Values(root, 3), (Strings{"ACAD_GROUP", "ACAD_MATERIAL", "ACAD_WIPEOUT_VARS", "ACAD_MLINESTYLE",
                                      "ACAD_LAYOUT", "ACAD_PLOTSTYLENAME"}));
  const std::string rootHandle = Values(root, 5)[0];
  const Strings members = Values(root, 350);
  // Every member names the root as owner (and as reactor) and is the object the root lists.
  const auto byHandle = [&](const std::string& h) {
    for (const auto& name : {"DICTIONARY", "WIPEOUTVARIABLES", "ACDBDICTIONARYWDFLT"})
      for (const Pairs& rec : dxftest::Records(objects, name))
        if (Values(rec, 5) == Strings{h}) return rec;
    return Pairs{};
  };
  for (const std::string& member : members) {
    const Pairs rec = byHandle(member);
    ASSERT_FALSE(rec.empty()) << member;
    EXPECT_EQ(Values(rec, 330), (Strings{rootHandle, rootHandle})) << member;
    EXPECT_EQ(Values(rec, 102), (Strings{"{ACAD_REACTORS", "}"})) << member;
  }
  // Wipeout frames are shown by default (70 1). After `SetWipeoutFrameHidden(1)` the same record
  // carries 0, as the last check of this test shows.
  EXPECT_EQ(Values(byHandle(members[2]), 70), Strings{"1"}) << "wipeout frames shown";
  const auto mlinestyle = dxftest::Records(objects, "MLINESTYLE");
  ASSERT_EQ(mlinestyle.size(), 1u);
  EXPECT_EQ(Values(mlinestyle[0], 5), Values(byHandle(members[3]), 350));
  EXPECT_EQ(Values(mlinestyle[0], 330).back(), members[3]);
  // The one MLINESTYLE has element offsets 0.5 and -0.5.
  EXPECT_EQ(Values(mlinestyle[0], 49), (Strings{"0.5", "-0.5"}));
  // The plot style dictionary's default is the placeholder every layer names.
  const Pairs plot = byHandle(members[5]);
  const auto placeholder = dxftest::Records(objects, "ACDBPLACEHOLDER");
  ASSERT_EQ(placeholder.size(), 1u);
  EXPECT_EQ(Values(plot, 350), Values(placeholder[0], 5));
  EXPECT_EQ(Values(plot, 340), Values(placeholder[0], 5));
  EXPECT_TRUE(dxftest::Records(objects, "IMAGEDEF").empty());
  // Even a drawing of the model alone has its layout, which its space block names.
  auto layouts = dxftest::Records(objects, "LAYOUT");
  ASSERT_EQ(layouts.size(), 1u);
  EXPECT_EQ(Values(byHandle(members[4]), 3), Strings{"Model"});
  // Model's tab order is 0. Its layout handle is named by the *MODEL_SPACE record's 340, and the
  // layout's last 330 names that record back.
  EXPECT_EQ(Values(layouts[0], 71), Strings{"0"});
  auto records = dxftest::Records(dxftest::Section(all, "TABLES"), "BLOCK_RECORD");
  EXPECT_EQ(Values(records[0], 340), Values(layouts[0], 5));
  EXPECT_EQ(Values(layouts[0], 330).back(), Values(records[0], 5)[0]);

  // Two sheets and hidden wipeout frames, all saved in the one file below.
  d.AddSheet("Layout1");
  d.AddSheet("Layout2");
  d.conv.SetWipeoutFrameHidden(1);
  all = d.Save();
  objects = dxftest::Section(all, "OBJECTS");
  // The root and the layout dictionary, its member 4, are looked up again from this new save.
  const Pairs layoutDictionary = byHandle(Values(dxftest::Records(objects, "DICTIONARY")[0], 350)[4]);
  EXPECT_EQ(Values(layoutDictionary, 3), (Strings{"Model", "Layout1", "Layout2"}));
  layouts = dxftest::Records(objects, "LAYOUT");
  ASSERT_EQ(layouts.size(), 3u);
  // Tab order: the model 0, the sheets from 1 on.
  EXPECT_EQ(Values(layouts[0], 71), Strings{"0"});
  EXPECT_EQ(Values(layouts[1], 71), Strings{"1"});
  EXPECT_EQ(Values(layouts[2], 71), Strings{"2"});
  // The dictionary and the layouts name the same handles, also for a layout that had none; each
  // layout names its dictionary as owner and the record of its space block at the end.
  EXPECT_EQ(Values(layoutDictionary, 350),
            (Strings{Values(layouts[0], 5)[0], Values(layouts[1], 5)[0], Values(layouts[2], 5)[0]}));
  records = dxftest::Records(dxftest::Section(all, "TABLES"), "BLOCK_RECORD");
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_NE(Values(layouts[i], 5), Strings{"0"});
    EXPECT_EQ(Values(layouts[i], 330).front(), Values(layoutDictionary, 5)[0]);
  }
  EXPECT_EQ(Values(layouts[0], 330).back(), Values(records[0], 5)[0]);
  EXPECT_EQ(Values(layouts[1], 330).back(), Values(records[1], 5)[0]);
  // With no blocks added, the records are model, *PAPER_SPACE and *PAPER_SPACE2, so the last one
  // is Layout2's.
  EXPECT_EQ(Values(layouts[2], 330).back(), Values(records.back(), 5)[0]);
  EXPECT_EQ(Values(records[1], 340), Values(layouts[1], 5));
  // Root member 2, the wipeout variables, now carries 70 0 after the frames were hidden.
  EXPECT_EQ(Values(byHandle(Values(dxftest::Records(objects, "DICTIONARY")[0], 350)[2]), 70), Strings{"0"});
}

}  // namespace
}  // namespace quorvi
