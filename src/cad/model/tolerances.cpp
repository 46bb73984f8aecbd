/*
 * Lays out geometric tolerance frames on top of the multiline text code. Loaded fills a missing
 * dimension style and text style from the drawing's "STANDARD" entries, then runs the multiline
 * text load with a scaled height and a raised point, and afterwards restores the stored height and
 * point. Parsing with a caller's list behaves as a multiline text; without one it lays the frames
 * out under R2000 rules into a list of its own and hands each entity to the owning block.
 * LayoutFrames swaps the text value for each cell in turn and restores the full value at the end.
 */
#include "cad/model/tolerances.h"

#include <cmath>

#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/dimension_style.h"
#include "cad/model/text_conversions.h"

namespace quorvi {

SG_REGISTER_CLASS(TsgDXFTolerance);

// Precedence: own gap, then the dimension style's text offset, then 0.
double TsgDXFTolerance::GetGap() const {
  if (gap_) return *gap_;
  if (dimStyle_ != nullptr) return dimStyle_->GetTextOffset();
  return 0.0;
}

void TsgDXFTolerance::SetGap(double value) {
  // A value within fAccuracy of zero, either sign, clears the own gap instead of storing it.
  if (std::fabs(value) <= fAccuracy)
    gap_.reset();
  else
    gap_ = value;
}

void TsgDXFTolerance::SetDimScaleOverall(double v) { scaleOverall_ = ConvertDoubleToSingle(v); }

void TsgDXFTolerance::AssignEntity(TsgDXFEntity* source) {
  TsgDXFMText::AssignEntity(source);
  auto* o = As<TsgDXFTolerance>(source);
  // Ends after the base copy when the source is not a tolerance, and on self-assignment.
  if (o == nullptr || o == this) return;
  dimlineColor_ = o->dimlineColor_;
  scaleOverall_ = o->scaleOverall_;
  dimStyle_ = o->dimStyle_;
  gap_ = o->gap_;
}

void TsgDXFTolerance::Loaded(TsgDXFConverter* converter) {
  if (dimStyle_ == nullptr && converter != nullptr) dimStyle_ = converter->DimensionStyleByName("STANDARD");
  if (GetStyle() == nullptr) {
    TsgDXFStyle* style = dimStyle_ != nullptr ? dimStyle_->GetTextStyle() : nullptr;
    if (style == nullptr && converter != nullptr) style = converter->StyleByName("STANDARD");
    SetStyle(style);
  }
  // Saved so the base load sees scaled values while the entity keeps those it was read with.
  const double storedHeight = GetHeight();
  const TFPoint storedPoint = GetPoint();
  double height = storedHeight;
  // Example: a height of 0, a style text height of 2.5 and an overall scale of 2 give a scaled
  // height of 5, and the point is raised by 5 during the base load.
  if (height == 0.0 && dimStyle_ != nullptr) height = dimStyle_->GetTextHeight();
  const double scaled = static_cast<double>(scaleOverall_) * height;

  SetHeight(scaled);
  point_.Y += scaled;
  TsgDXFMText::Loaded(converter);
  point_ = storedPoint;
  SetHeight(storedHeight);
}

namespace {

// Moves a laid-out piece (a text or a stroke) by d and announces it again.
void MovePiece(TsgDXFConverter* converter, TsgDXFEntity* e, const TFPoint& d) {
  // Both points of a text or line move by d; any other entity is left in place and not loaded
  // again.
  if (auto* t = As<TsgDXFText>(e)) {
    t->SetPoint(AddFPoint(t->GetPoint(), d));
    t->SetPoint1(AddFPoint(t->GetPoint1(), d));
  } else if (auto* l = As<TsgDXFLine>(e)) {
    l->SetPoint(AddFPoint(l->GetPoint(), d));
    l->SetPoint1(AddFPoint(l->GetPoint1(), d));
  } else {
    return;
  }
  e->Loaded(converter);
}

// Keeps empty parts: "a\x01\x01b" gives "a", "", "b", a trailing separator gives a trailing empty
// part, and an empty text gives one empty part.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return parts;
}

}  // namespace

bool TsgDXFTolerance::LayoutFrames(TsgDXFConverter* converter, std::vector<TsgDXFEntity*>& out, double frame,
                                   std::int32_t number) {
  // Copied because the text value is overwritten cell by cell below.
  const std::string value = GetText();
  // "%%v" separates the framed cells of a row, "^J" the rows. A value without cells is laid out
  // as one text without frames.
  std::string marked = ReplaceAllNoCase(value, "%%v", "\x01");
  // Comparing with the original detects whether any "%%v" (in any letter case) was present.
  if (marked == value) return TsgDXFMText::Parsing(converter, &out, dimlineColor_, number);
  marked = ReplaceAllNoCase(marked, "^J", "\x02");

  const double gap = static_cast<double>(scaleOverall_) * GetGap();
  // A frame colour of ByLayer is drawn as ByBlock.
  const TColor frameColor = dimlineColor_ == clByLayer ? clByBlock : dimlineColor_;
  // Each frame line is appended to out and loaded right away.
  auto frameLine = [&](double x1, double y1, double x2, double y2) {
    auto* line = new TsgDXFLine();
    line->SetPoint({x1, y1, 0.0});
    line->SetPoint1({x2, y2, 0.0});
    line->SetColor(frameColor);
    out.push_back(line);
    line->Loaded(converter);
  };

  bool any = false;
  const std::vector<std::string> rows = Split(marked, '\x02');
  for (std::size_t r = 0; r < rows.size(); ++r) {
    // Row r spans from -r·frame down to -(r+1)·frame; with frame 5, row 1 runs from -5 to -10.
    const double top = -static_cast<double>(r) * frame;
    const double bottom = top - frame;
    double x = 0.0;
    for (const std::string& cell : Split(rows[r], '\x01')) {
      // Empty cells, such as those between two adjacent "%%v", get no frame and do not advance x.
      if (cell.empty()) continue;
      std::vector<TsgDXFEntity*> pieces;
      // The cell becomes the text value so the base layout sees only this cell.
      SetTextValue(cell);
      const bool laid = TsgDXFMText::Parsing(converter, &pieces, dimlineColor_, number);
      TFRect box = BadRect;
      for (TsgDXFEntity* e : pieces) UnionFRect(box, e->GetBox());
      // Pieces without a box give width 0, so the frame is still drawn 2·gap wide.
      const double width = IsBadRect(box) ? 0.0 : box.Right() - box.Left();
      if (laid && !IsBadRect(box)) {
        // Left edge goes to x + gap, vertical centre to the row centre. Example: x 0, gap 1, box
        // left 3 gives dx -2; row 0 with frame 5 has centre -2.5, and a box from 0 to 2 has centre
        // 1, so dy = -3.5.
        const TFPoint d{x + gap - box.Left(), (top + bottom) / 2.0 - (box.Top() + box.Bottom()) / 2.0, 0.0};
        for (TsgDXFEntity* e : pieces) MovePiece(converter, e, d);
      }
      // Pieces are kept even when layout failed or gave no box; they are then not moved.
      out.insert(out.end(), pieces.begin(), pieces.end());
      // The next cell starts at this frame's right edge, so neighbouring frames draw their shared
      // side twice.
      const double right = x + width + 2.0 * gap;
      frameLine(x, top, right, top);
      frameLine(right, top, right, bottom);
      frameLine(right, bottom, x, bottom);
      frameLine(x, bottom, x, top);
      x = right;
      any = true;
    }
  }
  SetTextValue(value);
  // True only when at least one non-empty cell was laid out.
  return any;
}

bool TsgDXFTolerance::Parsing(TsgDXFConverter* converter, std::vector<TsgDXFEntity*>* list, TColor color,
                              std::int32_t number) {
  if (list != nullptr) return TsgDXFMText::Parsing(converter, list, color, number);

  // The frames are twice the text height high.
  const double frame = 2.0 * GetHeight();
  // The rounded frame height serves as the layout number when it is finite and fits an int32, else
  // 0; the number and colour passed in are not used on this path.
  const std::int32_t frameNumber =
      std::isfinite(frame) && std::fabs(frame) < 2e9 ? static_cast<std::int32_t>(std::lround(frame)) : 0;
  std::vector<TsgDXFEntity*> own;
  bool result = false;
  {
    // Tolerances are laid out by the rules of 2000 drawings, also in R14 drawings.
    TsgDWGVersion* version = converter != nullptr ? &converter->HeadVar().Version : nullptr;
    // The version is lowered back after layout: an R14 drawing is treated as R2000 only for the
    // duration of this call.
    const TsgDWGVersion saved = version != nullptr ? *version : acR2000;
    if (version != nullptr && *version == acR14) *version = acR2000;
    result = LayoutFrames(converter, own, frame, frameNumber);
    if (version != nullptr) *version = saved;
  }
  // Entities the block does not take, or all of them without a block, are deleted here since
  // nothing else holds them.
  TsgDXFBlock* block = OwnBlock();
  for (TsgDXFEntity* e : own)
    if (block == nullptr || !block->AddEntity(e)) delete e;
  return result;
}

}  // namespace quorvi
