#include "cad/formats/dwg/dwg_header_vars.h"

#include <cstring>

#include "cad/formats/dwg/dwg_entity.h"
#include "cad/formats/dwg/dwg_error.h"
#include "cad/formats/dwg/dwg_reader.h"
#include "cad/formats/dwg/dwg_section_frame.h"
#include "cad/formats/dwg/rebuilt_image.h"
#include "cad/model/dimension_style.h"
#include "cad/model/table_items.h"
#include "cad/model/text_conversions.h"
#include "cad/model/text_style.h"
#include "platform/codepage.h"

namespace quorvi {

std::uint8_t DwgArrowKindByName(const std::string& name, std::uint8_t fallback) {
  if (name.empty()) return fallback;
  std::string key = ascii_upper(name);
  if (key.front() != '_') key.insert(key.begin(), '_');
  for (int i = 0; i < cnstArrowTypeCount; ++i) {
    if (sgDimensionArrowTypeNames[i] != nullptr && key == ascii_upper(sgDimensionArrowTypeNames[i])) {
      return static_cast<std::uint8_t>(i);
    }
  }
  return fallback;
}

void TdwgReader::ReadMeasurement(std::int64_t offset) {
  const std::uint8_t* data = CRead(offset, 4);
  converter_->HeadVar().Measurement = LoadLE32(data) != 0 ? 1 : 0;
}

void TdwgReader::ReadTemplate(std::int64_t offset, std::int64_t size) {
  const std::uint8_t* data = CRead(offset, size);
  if (size < 2) return;
  // The description may be empty; the measurement word follows it either way.
  const std::int64_t n = static_cast<std::int64_t>(data[0]) | static_cast<std::int64_t>(data[1]) << 8;
  if (size < 2 * n + 2 + 2) return;
  const std::uint8_t* value = data + 2 + 2 * n;
  converter_->HeadVar().Measurement = (value[0] | value[1] << 8) != 0 ? 1 : 0;
}

void TdwgReader::ReadHeadVars(std::int64_t offset, std::int64_t size) {
  const std::uint8_t* data = CRead(offset, size);
  // The view, TILEMODE, LTSCALE, the extents and the dimension defaults are drawn with: a drawing
  // without them is not the drawing, so a section that fails its frame fails the load.
  if (!DwgFramedSectionSize(data, static_cast<std::size_t>(size), kDwgHeaderVarsSentinel, kDwgHeaderVarsEndSentinel,
                            version_ >= acR2010)) {
    throw EdwgError(kDwgHeaderVarsCorrupted);
  }
  try {
    ReadHeadVarData(data, size);
  } catch (const EdwgError&) {
    throw EdwgError(kDwgHeaderVarsCorrupted);
  }
}

void TdwgReader::ReadHeadVarData(const std::uint8_t* data, std::int64_t size) {
  TsgHeadVarStruct& hv = converter_->HeadVar();
  TsgDimStyle& dim = hv.DimProps;
  const TsgDWGVersion v = version_;
  // Texts and handles of 2007 and later come from the section's own streams, found through a
  // reader object without a model object.
  TdwgEntity vars(v);
  vars.Reader = this;
  vars.CodePage = converter_->GetCodePage();
  TdwgBitCursor c(data, static_cast<std::size_t>(size), v >= acR2010 ? 192 : 160);
  if (v >= acR2007) Init2007ObjectData(c.Position(), c, true, 0, vars.StrCursor, vars.HndCursor);

  int code = 0;
  auto B = [&] { return ReadBit(c); };
  auto BS = [&] { return ReadBitShort(c); };
  auto BL = [&] { return ReadBitLong(c); };
  auto BD = [&] { return ReadBitDouble(c); };
  auto RC = [&] { return ReadRawChar(c); };
  auto TV = [&] { return ReadVariableText(&vars, c); };
  auto H = [&] { return ReadHandle(c, code, &vars, 0); };
  auto P3 = [&] { return Read3BitDouble(c); };
  auto P2 = [&] { return Read2RawDouble(c); };
  auto CMC = [&] { return ReadColor(vars, c); };
  auto Bs = [&](int n) { for (int i = 0; i < n; ++i) B(); };
  auto BSs = [&](int n) { for (int i = 0; i < n; ++i) BS(); };
  auto BLs = [&](int n) { for (int i = 0; i < n; ++i) BL(); };
  auto BDs = [&](int n) { for (int i = 0; i < n; ++i) BD(); };
  auto P3s = [&](int n) { for (int i = 0; i < n; ++i) P3(); };
  auto Hs = [&](int n) { for (int i = 0; i < n; ++i) H(); };
  const bool r13_14 = v <= acR14;
  const bool r2000 = v >= acR2000;
  const bool r2004 = v >= acR2004;
  const bool r2007 = v >= acR2007;

  BDs(4);
  for (int i = 0; i < 4; ++i) TV();
  BLs(2);
  if (r13_14) BS();
  if (v <= acR2000) H();
  Bs(2);              // DIMASO, DIMSHO
  if (r13_14) B();    // DIMSAV
  Bs(7);              // PLINEGEN .. LIMCHECK
  if (r13_14) B();    // BLIPMODE
  if (r2004) B();
  Bs(4);              // USRTIMER, SKPOLY, ANGDIR, SPLFRAME
  if (r13_14) Bs(2);  // ATTREQ, ATTDIA
  Bs(2);              // MIRRTEXT, WORLDVIEW
  if (r13_14) B();    // WIREFRAME
  const int tileMode = B();
  Bs(2);              // PLIMCHECK, VISRETAIN
  if (r13_14) B();    // DELOBJ
  Bs(2);              // DISPSILH, PELLIPSE
  BS();               // PROXYGRAPHICS
  if (r13_14) BS();   // DRAGMODE
  BSs(5);             // TREEDEPTH .. AUPREC
  if (r13_14) BS();   // OSMODE
  BS();               // ATTMODE
  if (r13_14) BS();   // COORDS
  const int pdMode = BS();
  if (r13_14) BS();   // PICKSTYLE
  if (r2004) BLs(3);
  BSs(16);            // USERI1 .. MAXACTVP
  BS();  // ISOLINES
  BSs(2);             // CMLJUST, TEXTQLTY
  const double ltScale = BD();
  hv.TextSize = BD();
  BDs(2);             // TRACEWID, SKETCHINC
  hv.FilletRadius = BD();
  BDs(2);             // THICKNESS, ANGBASE
  hv.PointDisplaySize = BD();
  BDs(12);            // PLINEWID .. CMLSCALE
  hv.CELTScale = BD();
  TV();               // MENU
  BLs(4);             // TDCREATE, TDUPDATE
  if (r2004) BLs(3);
  BLs(4);             // TDINDWG, TDUSRTIMER
  hv.CEColor = CMC();
  {
    const std::uint64_t seed = ReadHandle(c, code, nullptr, 0);
    TsgDXFLineType probe;
    probe.SetHandle(seed);
    converter_->SetHandle(&probe);
  }
  hClayer_ = H();
  hTextStyle_ = H();
  hCeltype_ = H();
  if (r2007) H();     // CMATERIAL
  hDimStyle_ = H();
  hCmlStyle_ = H();
  if (r2000) BD();    // PSVPSCALE
  P3s(3);             // PINSBASE, PEXTMIN, PEXTMAX
  P2(); P2();         // PLIMMIN, PLIMMAX
  BD();
  P3s(3);             // paper-space UCS
  H();
  if (r2000) { H(); BS(); H(); P3s(6); }
  P3();               // INSBASE
  hv.ExtMin = P3();
  hv.ExtMax = P3();
  hv.LimMin = P2();
  hv.LimMax = P2();
  BD();               // ELEVATION
  hv.UCSOrigin = P3();
  hv.UCSXDir = P3();
  hv.UCSYDir = P3();
  H();
  if (r2000) {
    H(); BS(); H(); P3s(6);
    dim.Post = TV();
    dim.APost = TV();
  } else {
    B(); B();                      // DIMTOL, DIMLIM
    dim.Tih = B() != 0;
    dim.Toh = B() != 0;
    Bs(2);                         // DIMSE1, DIMSE2
    dim.Alt = B() != 0;
    Bs(2);                         // DIMTOFL, DIMSAH
    dim.Tix = B();
    B();                           // DIMSOXD
    RC(); RC();                    // DIMALTD, DIMZIN
    Bs(2);                         // DIMSD1, DIMSD2
    RC(); RC(); RC();              // DIMTOLJ, DIMJUST, DIMFIT
    B();                           // DIMUPT
    RC(); RC(); RC();              // DIMTZIN, DIMALTZ, DIMALTTZ
    dim.Tad = RC();
    BS(); BS();                    // DIMUNIT, DIMAUNIT
    dim.Dec = BS();
    BSs(3);                        // DIMTDEC, DIMALTU, DIMALTTD
    H();                           // DIMTXSTY
  }
  dim.Scale = BD();
  dim.Asz = BD();
  dim.Exo = BD();
  BD();                            // DIMDLI
  dim.Exe = BD();
  BDs(4);                          // DIMRND, DIMDLE, DIMTP, DIMTM
  if (r2007) { BDs(2); BS(); CMC(); }
  if (r2000) {
    Bs(2);                         // DIMTOL, DIMLIM
    dim.Tih = B() != 0;
    dim.Toh = B() != 0;
    Bs(2);                         // DIMSE1, DIMSE2
    dim.Tad = BS();
    BSs(2);                        // DIMZIN, DIMAZIN
    if (r2007) BS();               // DIMARCSYM
  }
  dim.Txt = BD();
  BDs(2);                          // DIMCEN, DIMTSZ
  dim.AltF = BD();
  dim.LFac = BD();
  BDs(2);                          // DIMTVP, DIMTFAC
  dim.Gap = BD();
  if (r13_14) {
    dim.Post = TV();
    dim.APost = TV();
    dim.Blk = DwgArrowKindByName(TV(), 0);
    dim.Blk1 = DwgArrowKindByName(TV(), cnstArrowNotSet);
    dim.Blk2 = DwgArrowKindByName(TV(), cnstArrowNotSet);
  } else {
    BD();                          // DIMALTRND
    dim.Alt = B() != 0;
    BS();                          // DIMALTD
    Bs(2);                         // DIMTOFL, DIMSAH
    dim.Tix = B();
    B();                           // DIMSOXD
  }
  dim.ClrD = CMC();
  dim.ClrE = CMC();
  dim.ClrT = CMC();
  if (r2000) {
    BS();                          // DIMADEC
    dim.Dec = BS();
    BSs(9);                        // DIMTDEC .. DIMJUST
    Bs(2);                         // DIMSD1, DIMSD2
    BSs(4);                        // DIMTOLJ .. DIMALTTZ
    B();                           // DIMUPT
    BS();                          // DIMATFIT
    if (r2007) B();                // DIMFXLON
    if (v >= acR2010) {            // DIMTXTDIRECTION, DIMALTMZF, DIMALTMZS, DIMMZF, DIMMZS
      B();
      BD();
      TV();
      BD();
      TV();
    }
    Hs(5);                         // DIMTXSTY .. DIMBLK2
    if (r2007) Hs(3);
    dim.LwD = BS();
    dim.LwE = BS();
  }
  Hs(9);                           // control objects
  if (v <= acR2000) H();
  Hs(3);                           // dictionaries
  if (r2000) {
    BSs(2);                        // TSTACKALIGN, TSTACKSIZE
    TV(); TV();                    // HYPERLINKBASE, STYLESHEET
    Hs(3);
    if (r2004) Hs(2);
    if (r2007) H();
    const int flags = BL();
    hv.CELWeight = DwgLineWeightIndexToMM(flags & 0x1F);
    hv.InsUnits = BS();
  }

  // Kept only once the whole list has been read.
  hv.TileMode = tileMode != 0 ? 1 : 0;
  converter_->SetPointDisplayMode(pdMode);
  converter_->SetLScale(ltScale);
}

void TdwgReader::LoadHeaderHandles() {
  TsgHeadVarStruct& hv = converter_->HeadVar();
  if (hClayer_ != 0)
    if (auto* layer = ObjByHandle<TsgDXFLayer>(hClayer_)) hv.CLayer = layer->GetName();
  if (hCeltype_ != 0)
    if (auto* ltype = ObjByHandle<TsgDXFLineType>(hCeltype_)) hv.CELType = ltype->GetName();
  if (hTextStyle_ != 0)
    if (auto* style = ObjByHandle<TsgDXFStyle>(hTextStyle_)) hv.TextStyle = style->GetName();
}

}  // namespace quorvi
