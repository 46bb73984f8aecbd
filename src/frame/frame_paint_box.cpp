#include "frame/frame_paint_box.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include <QLabel>
#include <QPalette>
#include <QPen>
#include <QPixmap>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "cad/fonts/font_files.h"
#include "cad/formats/dxf/dxf_writer.h"
#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/lines_points.h"
#include "cad/model/table_items.h"
#include "cad/model/tables.h"
#include "cad/model/text.h"
#include "cad/model/text_style.h"
#include "cad/model/viewports.h"
#include "frame/point_symbol_painter.h"
#include "platform/codepage.h"
#include "platform/file_save.h"
#include "platform/numbers.h"
#include "platform/window_messages.h"

namespace quorvi {

namespace {

// The fitted scale is enlarged by this factor: the sheet fills the view.
constexpr double kFitZoom = 1.17;
// The north-arrow label: its size and its place from the top-right corner.
constexpr int kImgNWidth = 37;
constexpr int kImgNHeight = 57;
constexpr int kImgNTop = 16;
constexpr int kImgNRight = 19;

// True when the text sorts below a single blank in byte order ("" does, " " does not).
bool BelowBlank(const std::string& s) { return s < std::string(" "); }
// True when the text sorts below or equal to a single blank ("" and " ").
bool AtMostBlank(const std::string& s) { return s <= std::string(" "); }

// The layer name an entity matches: none for an entity without a layer.
const std::string* LayerNameOf(TsgDXFEntity* e) {
  TsgDXFLayer* layer = e->GetLayer();
  return layer != nullptr ? &layer->GetName() : nullptr;
}

bool OnLayer(TsgDXFEntity* e, const std::string& layer) {
  const std::string* name = LayerNameOf(e);
  return name != nullptr && *name == layer;
}

// The pen colour of a marker: a plain colour value, red in the low byte.
QRgb MarkerColor(TColor c) { return qRgb(ColorRed(c), ColorGreen(c), ColorBlue(c)); }

}  // namespace

void TTmpEntity::AllocVertices(int n) {
  N = std::max(n, 0);
  const auto count = static_cast<std::size_t>(N);
  X.assign(count, 0.0);
  Y.assign(count, 0.0);
  X2.assign(count, 0.0);
  Y2.assign(count, 0.0);
}

// =============================================================================================
// Frame and view

TframePaintBox::TframePaintBox(const std::string& programDir, Ui& ui, QWidget* parent)
    : QWidget(parent), programDir_(programDir), ui_(ui) {
  while (programDir_.size() > 1 && (programDir_.back() == '/' || programDir_.back() == '\\')) programDir_.pop_back();
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  resize(320, 240);

  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  view_ = new TSGDrawingNavigator(this);
  layout->addWidget(view_);
  view_->RectZooming = true;
  view_->WheelZoom = true;
  view_->AutoFocus = true;

  view_->OnMouseMove = [this](Qt::MouseButtons buttons, int x, int y) { sgPaintBoxMouseMove(buttons, x, y); };
  view_->OnMouseDown = [this](Qt::MouseButton button, Qt::MouseButtons buttons, int x, int y) {
    sgPaintBoxMouseDown(button, buttons, x, y);
  };
  view_->OnDblClick = [this] { sgPaintBoxDblClick(); };
  view_->OnPaint = [this](QPainter& painter) { sgPaintBoxPaint(painter); };
  view_->OnResize = [this] {
    FrameResize();
    if (imgN_ != nullptr && view_ != nullptr)
      imgN_->move(view_->width() - kImgNRight - kImgNWidth, kImgNTop);
  };

  bUseSHXFonts = false;
  sDefaultSHXPath = programDir_;
  sDefaultSHXFont = "TXT.SHX";

  // Every frame starts with the empty drawing; without it the frame has no drawing and the owner
  // reports the error once.
  try {
    view_->LoadFromFile(programDir_ + "/Init.dll");
  } catch (const std::exception& e) {
    initError_ = e.what();
  } catch (...) {
    initError_ = "Init.dll cannot be loaded";
  }

  imgN_ = new QLabel(view_);
  QPixmap arrow(kImgNWidth, kImgNHeight);
  arrow.fill(Qt::transparent);
  {
    QPainter p(&arrow);
    p.setPen(QPen(Qt::black, 2));
    p.drawLine(kImgNWidth / 2, kImgNHeight - 4, kImgNWidth / 2, 4);
    p.drawLine(kImgNWidth / 2, 4, kImgNWidth / 2 - 8, 16);
    p.drawLine(kImgNWidth / 2, 4, kImgNWidth / 2 + 8, 16);
  }
  imgN_->setPixmap(arrow);
  imgN_->setScaledContents(true);
  imgN_->setGeometry(view_->width() - kImgNRight - kImgNWidth, kImgNTop, kImgNWidth, kImgNHeight);
  imgN_->hide();
  view_->Refresh();
}

TframePaintBox::~TframePaintBox() = default;

void TframePaintBox::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  FrameResize();
}

TsgCADImage* TframePaintBox::GetCadImage() const {
  if (view_ == nullptr || view_->Empty()) return nullptr;
  return view_->Picture();
}

std::int64_t TframePaintBox::SkippedObjects() const {
  const TsgCADImage* image = GetCadImage();
  return image != nullptr && image->DwgImage() != nullptr ? image->DwgImage()->SkippedObjects() : 0;
}

void TframePaintBox::ModelChanged() {
  // The edits leave repainting to their caller, who refits or refreshes once it is done.
  if (TsgCADImage* image = GetCadImage()) image->Changed();
}

void TframePaintBox::LoadDrawing(const std::string& path) {
  if (view_ == nullptr) return;
  view_->hide();
  // The view comes back whatever the load does: a failed template must not leave a page blank.
  struct ShowAgain {
    TSGDrawingNavigator* view;
    ~ShowAgain() { view->show(); }
  } showAgain{view_};
  naturalWidthFactors_.clear();
  surveyMarkerSize_ = -1.0;
  view_->LoadFromFile(path);
  FitDrawing();
}

void TframePaintBox::FitDrawing() {
  TsgCADImage* image = GetCadImage();
  if (image == nullptr) return;
  image->GetExtents();
  view_->FitToSize(kFitZoom);
  // Painted at the event loop's next turn: a command that edits and refits a drawing several
  // times has it painted once, as it finally stands, and a page about to be hidden not at all.
  view_->Invalidate();
}

void TframePaintBox::ReleaseDrawing() {
  if (notify_ != nullptr) return;
  ClearOverlays();
  delete view_;
  view_ = nullptr;
  imgN_ = nullptr;  // a child of the view
}

void TframePaintBox::DrawingToScreen(double x, double y, double& sx, double& sy) const {
  const TsgCADImage* image = GetCadImage();
  if (image == nullptr) return;
  const QPoint p = image->GetPoint(TFPoint{x, y, 0.0});
  sx = p.x();
  sy = p.y();
}

double TframePaintBox::DrawingLength(double pixels) const {
  if (view_ == nullptr || !std::isfinite(pixels)) return 0.0;
  const double clamped = std::clamp(std::trunc(pixels), -1e9, 1e9);
  const int n = static_cast<int>(clamped);
  const TFPoint a = view_->GetDrawingCoords(0, 0);
  const TFPoint b = view_->GetDrawingCoords(0, n);
  return std::fabs(a.Y - b.Y);
}

void TframePaintBox::CenterOn(double x, double y) {
  if (GetCadImage() == nullptr) return;
  const QPoint c = view_->Center();
  double sx = 0.0, sy = 0.0;
  DrawingToScreen(x, y, sx, sy);
  view_->MovePictureRect(static_cast<int>(std::trunc(c.x() - sx)), static_cast<int>(std::trunc(c.y() - sy)));
}

bool TframePaintBox::SaveAsDxf(const std::string& path) {
  TsgCADImage* image = GetCadImage();
  if (image == nullptr) return false;
  try {
    // A survey point drawing is written with its header saying what it is, for this file only.
    TsgHeadVarStruct& header = image->Converter()->HeadVar();
    struct KeepHeader {
      TsgHeadVarStruct& header;
      std::int32_t units = header.InsUnits;
      std::int32_t mode = header.PointDisplayMode;
      double size = header.PointDisplaySize;
      ~KeepHeader() {
        header.InsUnits = units;
        header.PointDisplayMode = mode;
        header.PointDisplaySize = size;
      }
    } keep{header};
    if (surveyMarkerSize_ >= 0.0) {
      header.InsUnits = 6;          // metres
      header.PointDisplayMode = 3;  // a diagonal cross, as the overlay marker
      header.PointDisplaySize = surveyMarkerSize_;
    }
    TsgCADtoDXF writer(&image->AsExportPicture());
    writer.SaveToFile(path);
    tell(ui_, WindowMessage::DxfSaved, from_utf8(path));
    return true;
  } catch (const EsgDXFWriteError& e) {
    DxfSaveFailed(path, e.SystemError() != 0 ? save_error_text(e.SystemError())
                                             : cp949("도면을 DXF로 옮기지 못했습니다. (") + e.what() + ")");
  } catch (const std::bad_alloc&) {
    DxfSaveFailed(path, cp949("메모리가 부족합니다."));
  } catch (...) {
    DxfSaveFailed(path, cp949("도면을 DXF로 옮기는 중 예기치 않은 오류가 났습니다."));
  }
  return false;
}

void TframePaintBox::DxfSaveFailed(const std::string& path, const std::string& reason) {
  tell(ui_, WindowMessage::DxfSaveFailed, from_utf8(path), reason);
}

void TframePaintBox::MarkSurveyPointDrawing(double marker_size) {
  surveyMarkerSize_ = std::isfinite(marker_size) ? std::max(0.0, marker_size) : 0.0;
}

// --- mouse

std::string TframePaintBox::PositionText(int x, int y) const {
  const TFPoint p = view_->GetDrawingInternalCoordsWithoutSnap(x, y);
  return format_fixed(p.X, 3) + "," + format_fixed(p.Y, 3) + "," + format_int(tag_);
}

void TframePaintBox::Notify(int message, const std::string& text) {
  if (notify_ != nullptr) notify_->FrameMessage(message, text);
}

void TframePaintBox::sgPaintBoxMouseMove(Qt::MouseButtons buttons, int x, int y) {
  if (GetCadImage() == nullptr) return;
  lastMouseText_ = PositionText(x, y);
  const std::string text = lastMouseText_;
  Notify((buttons & Qt::LeftButton) ? WM_FRAMEDRAGMOVE : WM_FRAMEMOUSEMOVE, text);
}

void TframePaintBox::sgPaintBoxMouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, int x, int y) {
  (void)buttons;
  if (GetCadImage() == nullptr) return;
  lastMouseText_ = PositionText(x, y);
  const std::string text = lastMouseText_;
  Notify(button == Qt::RightButton ? WM_FRAMERBUTTONDOWN : WM_FRAMEMOUSEDOWN, text);
}

void TframePaintBox::sgPaintBoxDblClick() {
  if (GetCadImage() == nullptr) return;
  const std::string text = lastMouseText_;
  Notify(WM_FRAMEDBLCLICK, text);
}

// =============================================================================================
// Drawing edits by layer

namespace {

// The first text (exactly of the text class) on the layer whose value is `text`, or the first
// one at all when `text` sorts at or below a blank.
TsgDXFText* FindText(TsgDXFConverter* conv, const std::string& layer, const std::string& text) {
  TsgDXFGroup* space = conv->GetSection(csEntities);
  if (space == nullptr) return nullptr;
  const bool any = AtMostBlank(text);
  for (TsgDXFEntity* e : space->Children()) {
    if (!IsExactly<TsgDXFText>(e) || !OnLayer(e, layer)) continue;
    auto* t = static_cast<TsgDXFText*>(e);
    if (any || t->GetText() == text) return t;
  }
  return nullptr;
}

}  // namespace

void TframePaintBox::ReplaceLayerText(const std::string& layer, const std::string& oldText, const std::string& newText) {
  TsgCADImage* image = GetCadImage();
  if (image == nullptr) return;
  if (TsgDXFText* t = FindText(image->Converter(), layer, oldText)) {
    t->DoNewText(newText);
    ModelChanged();
  }
}

void TframePaintBox::FindLayerText(const std::string& layer, const std::string& text, double& alignX, double& alignY,
                                   double& height, int& hJust, int& vJust) {
  TsgCADImage* image = GetCadImage();
  if (image == nullptr) return;
  const TsgDXFText* t = FindText(image->Converter(), layer, text);
  if (t == nullptr) return;
  alignX = t->GetPoint1().X;
  alignY = t->GetPoint1().Y;
  height = t->GetHeight();
  hJust = t->GetHJustification();
  vJust = t->GetVJustification();
}

TsgDXFStyle* TframePaintBox::LayerTextStyle(const std::string& layer, const std::string& text) {
  TsgCADImage* image = GetCadImage();
  if (image == nullptr) return nullptr;
  const TsgDXFText* t = FindText(image->Converter(), layer, text);
  return t != nullptr ? t->GetStyle() : nullptr;
}

double TframePaintBox::LayerLineLength(const std::string& layer) {
  TsgCADImage* image = GetCadImage();
  if (image == nullptr) return 0.0;
  TsgDXFGroup* space = image->Converter()->GetSection(csEntities);
  if (space == nullptr) return 0.0;
  for (TsgDXFEntity* e : space->Children())
    if (IsExactly<TsgDXFLine>(e) && OnLayer(e, layer)) return static_cast<TsgDXFLine*>(e)->GetLength();
  return 0.0;
}

namespace {

// The room a text keeps from each edge of its cell, in text heights.
constexpr double kCellGap = 0.2;

// The texts that may stand beside a field of the layer: the drawn, upright, non-blank texts of
// every other layer, by their boxes.
std::vector<TCellLabel> CellLabels(TsgDXFGroup& space, const std::string& layer) {
  std::vector<TCellLabel> labels;
  for (TsgDXFEntity* e : space.Children()) {
    auto* text = As<TsgDXFText>(e);
    if (text == nullptr || OnLayer(e, layer) || !e->GetVisible() || AtMostBlank(text->GetText())) continue;
    if (std::remainder(static_cast<double>(text->GetRotation()), 360.0) != 0.0) continue;
    const TFRect box = text->GetBox();
    if (IsBadRect(box)) continue;
    labels.push_back({box.Left(), box.Right(), std::min(box.Top(), box.Bottom()), std::max(box.Top(), box.Bottom())});
  }
  return labels;
}

}  // namespace

bool TframePaintBox::FitTextToCell(TsgDXFConverter* conv, TsgDXFText& text, const std::vector<TCellRule>& rules,
                                   const std::vector<TCellLabel>& labels) {
  const float before = text.GetXScale();
  const auto known = naturalWidthFactors_.find(text.GetHandle());
  const float natural = known != naturalWidthFactors_.end() ? known->second : before;
  const TFPoint at = text.IsJustified() ? text.GetPoint1() : text.GetPoint();
  const TCellSpan cell = NarrowByLabels(CellSpanAt(rules, at.X, at.Y), labels, at.X, at.Y);
  const double room = TextRoom(cell, text.GetHJustification(), at.X, kCellGap * std::fabs(text.GetHeight()));
  auto drawnWidth = [&] {
    const TFRect box = text.GetBox();
    return IsBadRect(box) ? 0.0 : box.Right() - box.Left();
  };
  // Measured at the factor it has of its own; then narrowed until it fits (a slanted text's
  // width is not quite proportional to its factor, so a second step may be needed).
  if (before != natural) {
    text.SetXScale(natural);
    text.Loaded(conv);
  }
  if (std::isfinite(room) && room > 0.0) {
    for (int step = 0; step < 4 && drawnWidth() > room; ++step) {
      text.SetXScale(text.GetXScale() * room / drawnWidth());
      text.Loaded(conv);
    }
  }
  if (text.GetXScale() != natural)
    naturalWidthFactors_.emplace(text.GetHandle(), natural);
  else
    naturalWidthFactors_.erase(text.GetHandle());
  return text.GetXScale() != before;
}

void TframePaintBox::FitLayerTextsToCells(const std::string& layer) {
  TsgCADImage* image = GetCadImage();
  if (image == nullptr) return;
  TsgDXFConverter* conv = image->Converter();
  TsgDXFGroup* space = conv->GetSection(csEntities);
  if (space == nullptr) return;
  std::vector<TCellRule> rules;
  std::vector<TCellLabel> labels;
  bool ruled = false;
  bool changed = false;
  for (TsgDXFEntity* e : space->Children()) {
    if (!IsExactly<TsgDXFText>(e) || !OnLayer(e, layer)) continue;
    auto* text = static_cast<TsgDXFText*>(e);
    // The cells of a form stand upright: a turned text is not in one.
    if (std::remainder(static_cast<double>(text->GetRotation()), 360.0) != 0.0) continue;
    if (!ruled) {
      rules = CellRules(*conv);
      labels = CellLabels(*space, layer);
      ruled = true;
    }
    changed = FitTextToCell(conv, *text, rules, labels) || changed;
  }
  if (changed) ModelChanged();
}

void TframePaintBox::DeleteLayerEntities(const std::string& layer) {
  TsgCADImage* image = GetCadImage();
  if (image == nullptr) return;
  TsgDXFConverter* conv = image->Converter();
  TsgDXFGroup* space = conv->GetSection(csEntities);
  if (space == nullptr) return;
  // One pass: the other entities keep their order; the layer's are freed. A viewport goes through
  // the group, which forgets its first viewport with it.
  std::vector<TsgDXFEntity*>& children = space->Children();
  std::vector<TsgDXFEntity*> removed;
  std::vector<TsgDXFEntity*> viewports;
  auto keep = std::stable_partition(children.begin(), children.end(), [&](TsgDXFEntity* e) { return !OnLayer(e, layer); });
  for (auto it = keep; it != children.end(); ++it) (IsA<TsgDXFViewport>(*it) ? viewports : removed).push_back(*it);
  if (keep == children.end()) return;
  children.erase(keep, children.end());
  for (TsgDXFEntity* v : viewports) {
    children.push_back(v);
    conv->DeleteEntity(v, true);
  }
  for (TsgDXFEntity* e : removed) delete e;
  ModelChanged();
}

void TframePaintBox::SetLayerVisible(const std::string& name, int mode) {
  TsgCADImage* image = GetCadImage();
  if (image == nullptr || (mode != 0 && mode != 1)) return;
  TsgDXFGroup* layers = image->Converter()->GetSection(csLayers);
  if (layers == nullptr) return;
  const bool all = name == "__ALL";
  for (TsgDXFEntity* e : layers->Children()) {
    auto* layer = As<TsgDXFLayer>(e);
    if (layer == nullptr) continue;
    if (all) {
      layer->SetVisible(mode == 1);
    } else if (layer->GetName() == name) {
      layer->SetVisible(mode == 1);
      break;
    }
  }
  ModelChanged();
}

void TframePaintBox::EnsureLayer(const std::string& name, TColor color) {
  TsgCADImage* image = GetCadImage();
  if (image == nullptr || name == "0" || BelowBlank(name)) return;
  try {
    TsgDXFGroup* layers = image->Converter()->GetSection(csLayers);
    if (layers == nullptr) {
      LayerAddFailed(name, cp949("도면에 레이어 목록이 없습니다."));
      return;
    }
    // Layer names compare as the model and DXF readers compare them: ASCII letters without case.
    for (TsgDXFEntity* e : layers->Children())
      if (auto* layer = As<TsgDXFLayer>(e); layer != nullptr && ascii_iequal(layer->GetName(), name)) return;
    auto layer = std::make_unique<TsgDXFLayer>();
    layer->SetName(name);
    layer->SetColor(color);
    if (layers->AddEntity(layer.get())) layer.release();
  } catch (const std::bad_alloc&) {
    LayerAddFailed(name, cp949("메모리가 부족합니다."));
  } catch (...) {
    LayerAddFailed(name, cp949("예기치 않은 오류입니다."));
  }
}

void TframePaintBox::LayerAddFailed(const std::string& name, const std::string& reason) {
  tell(ui_, WindowMessage::LayerAddFailed, name, reason);
}

void TframePaintBox::AddDrawingEntity(TsgDXFConverter* model, TsgDXFEntity* entity) {
  if (model == nullptr || entity == nullptr) {
    delete entity;
    return;
  }
  TsgDXFGroup* space = model->GetSection(csEntities);
  // An entity the space refuses would belong to nobody: it is freed and never announced.
  if (space == nullptr || !space->AddEntity(entity)) {
    delete entity;
    return;
  }
  if (model->OnCreate) model->OnCreate(entity);
  model->Loads(entity);
  ModelChanged();
}

int TframePaintBox::FindOrAddTextStyle(const std::string& fontName) {
  TsgCADImage* image = GetCadImage();
  if (image == nullptr) return -1;
  TsgDXFGroup* styles = image->Converter()->GetSection(csStyles);
  if (styles == nullptr) return -1;
  const std::vector<TsgDXFEntity*>& items = styles->Children();
  for (std::size_t i = 0; i < items.size(); ++i)
    if (IsExactly<TsgDXFStyle>(items[i]) && static_cast<TsgDXFStyle*>(items[i])->GetFontName() == fontName)
      return static_cast<int>(i);
  // A new style is named after its font: the name itself when free, else name_1, name_2, ...
  auto taken = [&](const std::string& n) {
    for (TsgDXFEntity* e : items)
      if (auto* s = As<TsgDXFPenTableItem>(e); s != nullptr && ascii_iequal(s->GetName(), n)) return true;
    return false;
  };
  std::string name = fontName.empty() ? std::string("STYLE") : fontName;
  for (int k = 1; taken(name); ++k) name = (fontName.empty() ? std::string("STYLE") : fontName) + "_" + format_int(k);
  auto style = std::make_unique<TsgDXFStyle>();
  style->SetName(name);
  style->SetFontName(fontName);
  // Other programs find a face by the file it comes from, as drawings name it; a face we know no
  // file of is named as it is.
  const std::string file = KnownFontFileOfFace(fontName);
  style->SetPrimaryFont(file.empty() ? fontName : file);
  if (styles->AddEntity(style.get())) style.release();
  return -1;
}

TsgDXFStyle* TframePaintBox::TextStyleOf(TsgDXFConverter* conv, const std::string& fontName) {
  // A style just added is not found by the call that adds it: the second call finds it.
  int index = FindOrAddTextStyle(fontName);
  if (index < 0) index = FindOrAddTextStyle(fontName);
  TsgDXFGroup* styles = conv->GetSection(csStyles);
  return styles != nullptr && index >= 0 ? As<TsgDXFStyle>(styles->GetEntity(index)) : nullptr;
}

namespace {

// The layer an added entity goes on: "0" for "0" and names below a blank.
std::string AddedLayerName(const std::string& layer) { return (layer == "0" || BelowBlank(layer)) ? std::string("0") : layer; }

}  // namespace

TsgDXFConverter* TframePaintBox::BeginAdd(const std::string& layer, TColor color, std::string& name) {
  TsgCADImage* image = GetCadImage();
  if (image == nullptr) return nullptr;
  name = AddedLayerName(layer);
  if (name != "0") EnsureLayer(name, color);
  return image->Converter();
}

void TframePaintBox::FinishAdd(TsgDXFConverter* conv, TsgDXFEntity* entity, const std::string& name, TColor color,
                               int lineWeight) {
  entity->SetLayer(conv->LayerByName(name));
  // On a layer of its own the entity keeps its colour by layer; the layer carries the colour.
  if (name == "0") entity->SetColor(color);
  entity->SetLWeight(lineWeight);
  AddDrawingEntity(conv, entity);
}

void TframePaintBox::AddPoint(TColor color, int lineWeight, double x, double y, double z, const std::string& layer) {
  std::string name;
  TsgDXFConverter* conv = BeginAdd(layer, color, name);
  if (conv == nullptr) return;
  auto point = std::make_unique<TsgDXFPoint>();
  point->SetPoint(TFPoint{x, y, z});
  FinishAdd(conv, point.release(), name, color, lineWeight);
}

void TframePaintBox::AddLine(TColor color, int lineWeight, double x1, double y1, double z1, double x2, double y2,
                             double z2, const std::string& layer) {
  std::string name;
  TsgDXFConverter* conv = BeginAdd(layer, color, name);
  if (conv == nullptr) return;
  auto line = std::make_unique<TsgDXFLine>();
  line->SetPoint(TFPoint{x1, y1, z1});
  line->SetPoint1(TFPoint{x2, y2, z2});
  FinishAdd(conv, line.release(), name, color, lineWeight);
}

void TframePaintBox::AddText(const std::string& text, int hJust, double x, double y, double z, double height,
                             double rotation, int vJust, const std::string& fontName, TColor color, int lineWeight,
                             const std::string& layer) {
  TsgCADImage* image = GetCadImage();
  if (image == nullptr) return;
  AddTextInStyle(text, hJust, x, y, z, height, rotation, vJust, TextStyleOf(image->Converter(), fontName), color,
                 lineWeight, layer);
}

void TframePaintBox::AddTextInStyle(const std::string& text, int hJust, double x, double y, double z, double height,
                                    double rotation, int vJust, TsgDXFStyle* style, TColor color, int lineWeight,
                                    const std::string& layer) {
  std::string name;
  TsgDXFConverter* conv = BeginAdd(layer, color, name);
  if (conv == nullptr) return;
  auto t = std::make_unique<TsgDXFText>();
  if (hJust != 0 || vJust != 0)
    t->SetPoint1(TFPoint{x, y, z});
  else
    t->SetPoint(TFPoint{x, y, z});
  t->SetTextValue(text);
  t->SetHeight(height);
  t->SetRotation(rotation);
  t->SetHJustification(static_cast<std::uint8_t>(hJust & 0xFF));
  t->SetVJustification(static_cast<std::uint8_t>(vJust & 0xFF));
  if (style != nullptr) t->SetStyle(style);
  FinishAdd(conv, t.release(), name, color, lineWeight);
}

// =============================================================================================
// Overlay markers

void TframePaintBox::AddPointOverlay(int shape, TColor color, double x, double y, int size, const std::string& name,
                                     const std::string& group) {
  auto o = std::make_unique<TTmpEntity>();
  o->Kind = "PT";
  o->Name = name;
  o->Group = BelowBlank(group) ? name : group;
  o->AllocVertices(1);
  o->X[0] = x;
  o->Y[0] = y;
  o->Text = format_int(shape);
  o->Color = color;
  o->Size = size;
  overlays_.push_back(std::move(o));
  if (view_ != nullptr) view_->OverlaysChanged();
}

void TframePaintBox::DeleteOverlays(const std::string& group) {
  if (overlays_.empty()) return;
  if (group == "ALL")
    overlays_.clear();
  else
    std::erase_if(overlays_, [&](const std::unique_ptr<TTmpEntity>& o) { return o->Group == group; });
  if (view_ != nullptr) {
    view_->OverlaysChanged();
    view_->Invalidate();
  }
}

void TframePaintBox::ClearOverlays() {
  overlays_.clear();
  if (view_ != nullptr) {
    view_->OverlaysChanged();
    view_->Invalidate();
  }
}

void TframePaintBox::sgPaintBoxPaint(QPainter& painter) {
  // Markers sit on a drawing: without one there is no screen point to put them at.
  if (GetCadImage() == nullptr) return;
  // The painter paints the view (its picture or the view itself) in view pixels: a marker wholly
  // outside the view or the painter's clip shows nothing. Under any other transform all are painted.
  QRect visible;
  if (painter.worldTransform().isIdentity()) {
    visible = view_->rect();
    if (painter.hasClipping()) visible &= painter.clipBoundingRect().toAlignedRect();
    if (visible.isEmpty()) return;
  }
  TPointSymbolPainter symbols(painter, visible);
  const TsgViewTransform& view = view_->Transform();
  for (const auto& o : overlays_) {
    if (o->Kind != "PT" || o->N < 1 || o->X.empty() || o->Y.empty()) continue;
    // A marker far outside what is painted is passed over before its shape is worked out: its
    // pixels lie within half its size and a pixel of its rounded centre.
    if (!visible.isNull()) {
      const double x = view.ToDeviceX(o->X[0]), y = view.ToDeviceY(o->Y[0]);
      const double reach = std::fabs(static_cast<double>(o->Size)) / 2.0 + 2.0;
      if (x + reach < visible.left() || x - reach > visible.right() || y + reach < visible.top() ||
          y - reach > visible.bottom())
        continue;
    }
    PaintPointSymbol(symbols, o->Color, read_int(o->Text), o->Size, o->X[0], o->Y[0]);
  }
}

void TframePaintBox::PaintPointSymbol(TPointSymbolPainter& symbols, TColor color, int shape, int size, double x,
                                      double y) {
  double cx = 0.0, cy = 0.0;
  if (GetCadImage() == nullptr) return;
  DrawingToScreen(x, y, cx, cy);
  symbols.Add(MarkerColor(color), PointSymbolGeometry(shape, size, cx, cy));
}

// =============================================================================================
// Sheet border and printing

void TframePaintBox::AddPageBorder(int orientation) {
  const double w = orientation == 1 ? 210.0 : 297.0;
  const double h = orientation == 1 ? 297.0 : 210.0;
  if (orientation == 1) {
    AddLine(0, 1, 0, 0, 0, 0, h, 0, "0");
    AddLine(0, 1, 0, h, 0, w, h, 0, "0");
    AddLine(0, 1, w, h, 0, w, 0, 0, "0");
    AddLine(0, 1, w, 0, 0, 0, 0, 0, "0");
  } else {
    AddLine(0, 1, 0, 0, 0, w, 0, 0, "0");
    AddLine(0, 1, w, 0, 0, w, h, 0, "0");
    AddLine(0, 1, w, h, 0, 0, h, 0, "0");
    AddLine(0, 1, 0, h, 0, 0, 0, 0, "0");
  }
}

QRect TframePaintBox::PrintRect(TPrintDevice& printer) const {
  const TsgCADImage* image = GetCadImage();
  const TFRect e = image != nullptr ? image->Extents() : BadRect;
  const double wUnits = IsBadRect(e) ? 0.0 : e.Right() - e.Left();
  const double hUnits = IsBadRect(e) ? 0.0 : e.Top() - e.Bottom();
  const double W = printer.PageWidth(), H = printer.PageHeight();
  const double dx = printer.LogPixelsX() / 25.4, dy = printer.LogPixelsY() / 25.4;
  // The exact extents (not whole millimetres): the drawing is painted 1:1 into this rectangle.
  auto whole = [](double v) {
    constexpr double kLimit = 1e9;
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::trunc(std::clamp(v, -kLimit, kLimit)));
  };
  const double w = std::ceil(wUnits * dx), h = std::ceil(hUnits * dy);
  const int left = whole((W - w) * 0.5), top = whole((H - h) * 0.5);
  const int right = whole(w + (W - w) * 0.5), bottom = whole(h + (H - h) * 0.5);
  return QRect(left, top, right - left, bottom - top);
}

QRect TframePaintBox::GetPrintRect(TPrintDevice& printer, int portrait) {
  if (GetCadImage() == nullptr) throw EPrintError("The frame holds no drawing");
  printer.SetOrientation(portrait != 0 ? poPortrait : poLandscape);
  return PrintRect(printer);
}

void TframePaintBox::DrawPrintPage(TPrintDevice& printer) {
  TsgCADImage* image = GetCadImage();
  if (image == nullptr) throw EPrintError("The frame holds no drawing");
  QPainter* canvas = printer.Canvas();
  if (!printer.Printing() || canvas == nullptr) throw EPrintError("No print job is running");
  const QRect r = PrintRect(printer);
  image->DrawAt1to1(*canvas, QPointF(r.left(), r.top()), printer.LogPixelsX() / 25.4, printer.LogPixelsY() / 25.4);
}

void TframePaintBox::PrintDrawing(TPrintDevice& printer, int portrait, const std::string& title) {
  GetPrintRect(printer, portrait);
  if (title > std::string(" ")) printer.SetTitle(title);
  printer.BeginDoc();
  try {
    DrawPrintPage(printer);
    printer.EndDoc();
  } catch (...) {
    printer.Abort();
    throw;
  }
}

}  // namespace quorvi
