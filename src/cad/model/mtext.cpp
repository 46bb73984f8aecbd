#include "cad/model/mtext.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "cad/model/converter.h"
#include "cad/model/geometry_functions.h"
#include "cad/model/lines_points.h"
#include "cad/model/mtext_layout.h"
#include "cad/model/table_items.h"
#include "cad/model/text_conversions.h"
#include "cad/model/text_measuring.h"
#include "cad/model/text_style.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgDXFMText);
SG_REGISTER_CLASS(TsgDXFAttdef);
SG_REGISTER_CLASS(TsgDXFAttrib);

namespace {

constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// The layout of one multiline text into its block: reads the value with its format codes and
// fills the block with text pieces (and the strokes of underlined or overlined runs).
class TsgMTextLayouter {
 public:
  TsgMTextLayouter(TsgDXFConverter* converter, TsgDXFMText& mtext, std::vector<TsgDXFEntity*>* list,
                   TColor color)
      : converter_(converter), mtext_(mtext), list_(list), color_(color) {}

  bool Run() {
    if (list_ == nullptr && mtext_.OwnBlock() == nullptr) return false;
    TsgDXFStyle* style = mtext_.GetStyle();

    MTextLayoutParams params;
    params.base.height = PieceHeight(style);
    params.base.font = BaseFont(style);
    params.base.width_factor = style != nullptr && style->GetWidthFactor() > 1e-6 ? style->GetWidthFactor() : 1.0;
    params.base.oblique = style != nullptr ? style->GetObliqueAngle() : 0.0;
    params.base.bold = (baseStyle_ & fsBold) != 0;
    params.base.italic = (baseStyle_ & fsItalic) != 0;
    params.rect_width = mtext_.GetRectWidth();
    params.line_spacing_factor = mtext_.GetLineSpacingFactor();
    params.line_spacing_style = mtext_.GetLineSpacingStyle();
    params.attachment = mtext_.GetAttachment();

    // Runs are measured exactly as the pieces will be, through the text measuring seam.
    TsgDXFText probe;
    probe.SetLayoutPiece(true);
    probe.SetStyle(style);
    // The face chosen for each look is kept: choosing it may ask the font configuration.
    TsgTextMeasurer* measurer = GetTextMeasurer();
    struct Chosen {
      std::string font;
      bool bold, italic;
      std::string name;
      TFontStyles style;
    };
    std::vector<Chosen> chosen;
    auto measure = [&](const MTextRun& run) {
      SetPieceFont(probe, run.style);
      probe.SetUnicodeText(run.text);
      auto it = std::find_if(chosen.begin(), chosen.end(), [&](const Chosen& c) {
        return c.font == run.style.font && c.bold == run.style.bold && c.italic == run.style.italic;
      });
      if (it == chosen.end() || run.text.find(u'\u2205') != std::u16string::npos) {
        measurer->ResolveFont(probe, converter_);
        if (it == chosen.end())
          chosen.push_back({run.style.font, run.style.bold, run.style.italic, probe.Font().Name, probe.Font().Style});
      } else {
        probe.Font().Name = it->name;
        probe.Font().Style = it->style;
      }
      return MeasureTextAdvance(probe, probe.GetUnicodeText(), run.style.height, run.style.width_factor);
    };
    MTextLayout layout = LayoutMText(mtext_.GetText(), params, measure);
    if (layout.runs.empty()) return false;

    for (const MTextRun& run : layout.runs) {
      auto* piece = new TsgDXFText();
      piece->SetLayoutPiece(true);
      piece->SetStyle(style);
      SetPieceFont(*piece, run.style);
      piece->SetColor(PieceColor(run.style));
      piece->SetHeight(run.style.height);
      piece->SetXScale(run.style.width_factor);
      piece->SetOblique(run.style.oblique);
      piece->SetPoint({run.x, run.y, 0.0});
      piece->SetPoint1({run.x, run.y, 0.0});
      piece->SetTextValue(from_utf16(run.text));
      piece->SetUnicodeText(run.text);
      Add(piece);
    }
    for (const MTextStroke& s : layout.strokes) {
      auto* line = new TsgDXFLine();
      line->SetPoint({s.x1, s.y1, 0.0});
      line->SetPoint1({s.x2, s.y2, 0.0});
      line->SetColor(PieceColor(s.style));
      Add(line);
    }
    return true;
  }

  // Into the list when there is one, else into the block; announced either way.
  void Add(TsgDXFEntity* e) {
    if (list_ != nullptr) {
      list_->push_back(e);
    } else if (!mtext_.OwnBlock()->AddEntity(e)) {
      delete e;
      return;
    }
    e->Loaded(converter_);
  }

 private:
  // The height of the pieces: the multiline text's, else the style's fixed height, else its last
  // height, else 2.5 (a text of height 0 would have no size at all).
  double PieceHeight(TsgDXFStyle* style) const {
    double h = mtext_.GetHeight();
    if (h > 0.0 && std::isfinite(h)) return h;
    if (style != nullptr && style->GetFixedHeight() > 0.0) return style->GetFixedHeight();
    if (style != nullptr && style->GetLastHeightUsed() > 0.0) return style->GetLastHeightUsed();
    return 2.5;
  }

  // The face an ordinary text of the style is drawn in.
  std::string BaseFont(TsgDXFStyle* style) {
    TsgDXFText probe;
    probe.SetStyle(style);
    probe.ChangeByStyle(style);
    probe.SetTextValue("A");
    GetTextMeasurer()->ResolveFont(probe, converter_);
    baseStyle_ = probe.Font().Style;
    return probe.Font().Name;
  }

  static void SetPieceFont(TsgDXFText& piece, const MTextRunStyle& s) {
    // A font file named by a format code keeps its name: measuring turns a TrueType file into the
    // face registered for it.
    piece.Font().Name = s.font.empty() ? std::string("Arial") : s.font;
    TFontStyles style = 0;
    if (s.bold) style |= fsBold;
    if (s.italic) style |= fsItalic;
    piece.Font().Style = style;
  }

  TColor PieceColor(const MTextRunStyle& s) const {
    if (s.true_color) {
      // \c gives red in the high byte; colour values keep red in the low byte.
      std::uint32_t rgb = s.rgb;
      return static_cast<TColor>(((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16));
    }
    if (s.color_index != 256) return IntToColor(s.color_index);
    return color_ == clByLayer ? clByBlock : color_;
  }

  TsgDXFConverter* converter_;
  TsgDXFMText& mtext_;
  std::vector<TsgDXFEntity*>* list_;
  TColor color_;
  TFontStyles baseStyle_ = 0;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// TsgDXFMText

TsgDXFMText::TsgDXFMText() : ownBlock_(std::make_unique<TsgDXFBlock>()) { block_ = ownBlock_.get(); }

TsgDXFMText::~TsgDXFMText() {
  if (block_ == ownBlock_.get()) block_ = nullptr;
}

bool TsgDXFMText::HasSecond() const { return !IsFPointIllegal(direction_); }

void TsgDXFMText::SetLWeight(std::int32_t hundredthsOfMm) {
  if (lineWeight_ == 0.0) lineWeight_ = hundredthsOfMm / 100.0;
}

void TsgDXFMText::SetAngle(float degrees) {
  TsgDXFInsert::SetAngle(degrees);
  direction_ = cnstFPointIllegal;
}

std::string TsgDXFMText::EntName() { return TsgDXFEntity::EntName() + " " + value_; }

void TsgDXFMText::AssignEntity(TsgDXFEntity* source) {
  TsgDXFInsert::AssignEntity(source);
  // The copy keeps its own block; the pieces are made again when it is announced.
  block_ = ownBlock_.get();
  ownBlock_->Clear();
  auto* o = As<TsgDXFMText>(source);
  if (o == nullptr || o == this) return;
  attachment_ = o->attachment_;
  height_ = o->height_;
  direction_ = o->direction_;
  lineSpacingFactor_ = o->lineSpacingFactor_;
  rectWidth_ = o->rectWidth_;
  style_ = o->style_;
  lineSpacingStyle_ = o->lineSpacingStyle_;
  value_ = o->value_;
  lineWeight_ = o->lineWeight_;
}

bool TsgDXFMText::Parsing(TsgDXFConverter* converter, std::vector<TsgDXFEntity*>* list, TColor color,
                          std::int32_t number) {
  (void)number;
  TsgMTextLayouter layouter(converter, *this, list, color);
  return layouter.Run();
}

void TsgDXFMText::Loaded(TsgDXFConverter* converter) {
  ChangeHandle(converter);
  if (converter != nullptr) converter_ = converter;
  if (style_ == nullptr && converter != nullptr) style_ = converter->StyleByName("STANDARD");

  block_ = ownBlock_.get();
  TsgDXFBlock* block = ownBlock_.get();
  block->Clear();
  if (!Parsing(converter, nullptr, clByLayer, 0)) {
    box_ = BadRect;
    return;
  }
  block->SetLoadedFlag(false);
  block->Loaded(converter);
  TFRect bbox = block->GetBox();
  // Pieces without any outline leave the block's box empty: the text has no extent then,
  // rather than a width of -2e20.
  if (IsBadRect(bbox)) {
    box_ = BadRect;
    return;
  }

  double w = bbox.Right() - bbox.Left();
  double h = bbox.Top() - bbox.Bottom();
  w = std::max(w, static_cast<double>(rectWidth_));
  TFPoint base{0.0, 0.0, 0.0};
  switch (attachment_) {
    case 2: case 5: case 8: base.X = w / 2.0; break;
    case 3: case 6: case 9: base.X = w; break;
    default: break;
  }
  switch (attachment_) {
    case 4: case 5: case 6: base.Y = -h / 2.0; break;
    case 7: case 8: case 9: base.Y = -h; break;
    case 10: base.Y = -h / 2.0 - height_ / 2.0; break;
    default: break;
  }
  block->SetOffset(base);
  resolving_ = nullptr;
  if (layer_ == nullptr && converter != nullptr) layer_ = converter->LayerByName("0");

  double rotation = angle_;
  TFPoint normal = extrusion_;
  if (HasSecond() && !(direction_ == extrusion_)) {
    TFPoint n = Vector(direction_, Vector(extrusion_, direction_));
    if (IsNotZeroFPoint(n)) {
      normal = n;
      TFPoint d = DoPreExtrusion(direction_, normal);
      rotation = std::atan2(d.Y, d.X) * kRadToDeg;
    }
  }

  box_ = bbox;
  matrix_ = MatXMat(TranslateMat(PtXScalar(GetBlockOffset(), -1.0)), StdMat(scale_, {0.0, 0.0, 0.0}));
  matrix_ = MatXMat(matrix_, MatFromExtr(normal, rotation));
  matrix_ = MatXMat(matrix_, TranslateMat(point_));
  if (!IsBadRect(box_)) box_ = TransRectCorners(box_, matrix_);
}

// ---------------------------------------------------------------------------------------------
// TsgDXFAttdef and TsgDXFAttrib

void TsgDXFAttdef::SetTag(const std::string& tag) {
  SetTextValue(tag);
  tag_ = GetText();
}

void TsgDXFAttdef::SetValue(const std::string& value) { attValue_ = value; }

void TsgDXFAttrib::SetTag(const std::string& tag) { tag_ = tag; }

void TsgDXFAttrib::SetValue(const std::string& value) {
  SetTextValue(value);
  attValue_ = GetText();
}

void TsgDXFAttdef::AssignEntity(TsgDXFEntity* source) {
  TsgDXFText::AssignEntity(source);
  auto* o = As<TsgDXFAttdef>(source);
  if (o == nullptr || o == this) return;
  attFlags_ = o->attFlags_;
  skipOnce_ = 0;
  std::string tag = o->tag_;
  std::string value = o->attValue_;
  SetTag(tag);
  SetValue(value);
}

std::string TsgDXFAttdef::EntName() {
  std::string name = TsgDXFText::EntName();
  std::size_t blank = name.find(' ');
  if (blank == std::string::npos) return name;
  name.insert(blank + 1, tag_ + " = ");
  return name;
}

int TsgDXFAttdef::Invoke(TsgDXFConverter* converter, const TsgInvokeProcs& procs) {
  if (IsExactly<TsgDXFAttdef>(this)) {
    TsgCADIterate* rec = converter != nullptr ? converter->GetIterateRecord() : nullptr;
    bool insideInsert = rec != nullptr && rec->Insert != nullptr;
    if (insideInsert && (attFlags_ == 0 || (attFlags_ & (kInvisible | kVerify)) != 0)) return 0;
    if (skipOnce_ != 0) {
      skipOnce_ = 0;
      return 0;
    }
    if (insideInsert) {
      // Inside an insert a definition shows its value (so constant definitions show theirs). The
      // value is kept as typed; it is shown with its special codes converted, as any text is, and
      // compared in that form so that a definition already showing it is not announced again.
      const std::string shown = ConvertSpecialCodes(attValue_);
      if (GetText() != shown) {
        if (GetConverter() != nullptr) {
          DoNewText(shown);
        } else {
          SetTextValue(attValue_);
          Loaded(converter);
        }
      }
    }
  } else if (GetNotAppear()) {
    return 0;
  }
  return TsgDXFText::Invoke(converter, procs);
}

}  // namespace quorvi
