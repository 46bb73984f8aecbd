// The comment lines, the HEADER section and the CLASSES section.
#include "cad/formats/dxf/dxf_writer.h"

#include "cad/model/converter.h"
#include "cad/model/layouts.h"
#include "cad/model/text_conversions.h"

namespace quorvi {

// Writes two 999 comment groups and then the HEADER section. Each variable is a group 9 name
// followed by its value groups. The return value is the output position where the $HANDSEED
// placeholder value begins.
std::int64_t TsgCADtoDXF::ExportSectionHEADER() {
  TsgHeadVarStruct& hv = model_->HeadVar();
  const TsgDimStyle& dim = hv.DimProps;
  AddString(999, "Quorvi DXF writer");
  AddString(999, picture_->GetComment());
  BeginSection("HEADER");
  // Every header variable starts with this group 9 name, so the value groups that follow belong to
  // it.
  auto var = [this](std::string_view name) { AddString(9, name); };

  var("$ACADVER");
  AddString(1, GetStringDXFVersion());
  // The code page the file's texts are written in; readers decode every text with it.
  var("$DWGCODEPAGE");
  AddString(3, encoder_.GetDwgCodePageName());
  var("$CECOLOR");
  AddInt(62, ColorToDXF(hv.CEColor));
  var("$CLAYER");
  AddString(8, hv.CLayer);
  var("$CELTYPE");
  AddString(6, hv.CELType);
  var("$CELTSCALE");
  AddFloat(40, hv.CELTScale);
  var("$CELWEIGHT");
  AddInt(370, CorrectLineWeight(hv.CELWeight));
  var("$DIMSTYLE");
  AddString(2, hv.DimStyle);
  var("$DIMALT");
  // The boolean flags are written as 0 or 1; $DIMTIH and $DIMTOH below are written the same way.
  AddInt(70, dim.Alt ? 1 : 0);
  var("$DIMALTF");
  AddFloat(40, dim.AltF);
  var("$DIMAPOST");
  AddString(1, dim.APost);
  var("$DIMASZ");
  AddFloat(40, dim.Asz);
  var("$DIMCLRD");
  AddInt(70, ColorToDXF(dim.ClrD));
  var("$DIMCLRE");
  AddInt(70, ColorToDXF(dim.ClrE));
  var("$DIMCLRT");
  AddInt(70, ColorToDXF(dim.ClrT));
  var("$DIMEXE");
  AddFloat(40, dim.Exe);
  var("$DIMEXO");
  AddFloat(40, dim.Exo);
  var("$DIMGAP");
  AddFloat(40, dim.Gap);
  var("$DIMLFAC");
  AddFloat(40, dim.LFac);
  var("$DIMDEC");
  AddInt(70, dim.Dec);
  var("$DIMTAD");
  AddInt(70, dim.Tad);
  var("$DIMTIH");
  AddInt(70, dim.Tih ? 1 : 0);
  var("$DIMTIX");
  AddInt(70, dim.Tix);
  var("$DIMTOH");
  AddInt(70, dim.Toh ? 1 : 0);
  var("$DIMPOST");
  AddString(1, dim.Post);
  var("$DIMBLK");
  // Only $DIMBLK gets the first name of sgDimensionArrowTypeNames as its second argument. The two
  // end arrows and the leader arrow below get an empty name instead.
  AddString(1, GetNameByArrowType(dim.Blk, sgDimensionArrowTypeNames[0]));
  var("$DIMBLK1");
  AddString(1, GetNameByArrowType(dim.Blk1, ""));
  var("$DIMBLK2");
  AddString(1, GetNameByArrowType(dim.Blk2, ""));
  var("$DIMLDRBLK");
  AddString(1, GetNameByArrowType(dim.LdrBlk, ""));
  var("$DIMTXT");
  AddFloat(40, dim.Txt);
  var("$DIMTXSTY");
  AddString(7, hv.DimTextStyle);
  var("$TEXTSIZE");
  AddFloat(40, hv.TextSize);
  var("$TEXTSTYLE");
  AddString(7, hv.TextStyle);
  // Read once here and used twice: for the extents fallback and for $TILEMODE.
  TsgDXFLayout* current = picture_->GetCurrentLayout();
  var("$HANDSEED");
  // The mark is taken before the placeholder is written, so the returned position is where the
  // 16-character value starts.
  const std::int64_t handSeed = out_->Mark();
  AddString(5, "               0");  // as long as the final 16 hex digits
  var("$FILLETRAD");
  AddFloat(40, hv.FilletRadius);
  var("$INSUNITS");
  AddInt(70, hv.InsUnits);
  // The extents of model space (as last computed), and the drawing's limits.
  TsgDXFLayout* modelLayout = model_->GetLayout(0);
  // Without a model layout the box starts out as BadRect.
  TFRect ext = modelLayout != nullptr ? modelLayout->GetBox() : BadRect;
  // The picture's extents replace a bad box only while model space is shown. With a paper layout
  // current, the bad box is written as it is.
  if (IsBadRect(ext) && (current == nullptr || current->GetIsModel())) ext = picture_->GetExtents();
  // Nothing drawn: the empty box gives 1e20 and -1e20, what CAD programs write for "no extents".
  var("$EXTMIN");
  Add3DPoint(10, {ext.Left(), ext.Bottom(), ext.Z1()});
  var("$EXTMAX");
  Add3DPoint(10, {ext.Right(), ext.Top(), ext.Z2()});
  var("$LIMMIN");
  Add2DFlatPoint(10, hv.LimMin);
  var("$LIMMAX");
  Add2DFlatPoint(10, hv.LimMax);
  var("$LTSCALE");
  AddFloat(40, model_->GetLScale());
  var("$MEASUREMENT");
  // Picture in millimetres gives 1, otherwise 0.
  AddInt(70, picture_->GetMillimetres() ? 1 : 0);
  var("$PDMODE");
  AddInt(70, hv.PointDisplayMode);
  var("$PDSIZE");
  AddFloat(40, hv.PointDisplaySize);
  // Paper limits are written only when the model holds more than two layouts, and they are taken
  // from layout 1's box. A model with exactly two layouts writes no $PLIMMIN or $PLIMMAX.
  if (model_->GetLayoutsCount() > 2) {
    if (TsgDXFLayout* layout1 = model_->GetLayout(1)) {
      const TFRect box = layout1->GetBox();
      var("$PLIMMIN");
      // X and Y go out as separate 10 and 20 floats, with no Z.
      AddFloat(10, box.Left());
      AddFloat(20, box.Bottom());
      var("$PLIMMAX");
      AddFloat(10, box.Right());
      AddFloat(20, box.Top());
    }
  }
  var("$TILEMODE");
  // Same test as the extents fallback: 1 when no layout is current or the model is, 0 for a paper
  // layout.
  AddInt(70, (current == nullptr || current->GetIsModel()) ? 1 : 0);
  var("$UCSORG");
  Add3DPoint(10, hv.UCSOrigin);
  var("$UCSXDIR");
  Add3DPoint(10, hv.UCSXDir);
  var("$UCSYDIR");
  Add3DPoint(10, hv.UCSYDir);
  EndSection();
  return handSeed;
}

// Writes one CLASS record for each row of the table, in table order, inside the CLASSES section.
void TsgCADtoDXF::ExportSectionCLASSES() {
  struct ClassRecord {
    const char* record;
    const char* cls;
    const char* app;
    // Written as group 90.
    int proxy;
    // Written as group 281.
    int entity;
  };
  static constexpr ClassRecord kClasses[] = {
      {"IMAGE", "RasterImage", "ISM", 2175, 1},
      {"IMAGEDEF", "RasterImageDef", "ISM", 0, 0},
      {"WIPEOUT", "Wipeout", "\"WipeOut\"", 2175, 1},
      {"WIPEOUTVARIABLES", "WipeoutVariables", "\"WipeOut\"", 0, 0},
      // The classes of the objects every file holds: the plot style dictionary with its default,
      // its placeholder and the layouts.
      {"ACDBDICTIONARYWDFLT", "DictionaryWithDefault", "ObjectDBX Classes", 0, 0},
      {"ACDBPLACEHOLDER", "PlaceHolder", "ObjectDBX Classes", 0, 0},
      {"LAYOUT", "Layout", "ObjectDBX Classes", 0, 0},
  };
  BeginSection("CLASSES");
  for (const ClassRecord& c : kClasses) {
    AddString(0, "CLASS");
    AddString(1, c.record);
    // The C++ class name is the row's name with "AcDb" in front, so "RasterImage" becomes
    // "AcDbRasterImage".
    AddString(2, std::string("AcDb") + c.cls);
    AddString(3, c.app);
    AddInt(90, c.proxy);
    // Group 280 is 0 for every class.
    AddInt(280, 0);
    AddInt(281, c.entity);
  }
  EndSection();
}

}  // namespace quorvi
