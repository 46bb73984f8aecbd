// TframePaintBox: the reusable frame that shows one drawing. It owns a drawing view
// (TSGDrawingNavigator) whose picture holds the drawing model, reports the mouse to its owner
// through a listener, edits the drawing by layer, keeps screen-only overlay markers, adds the sheet
// border and prints the drawing at 1:1.
//
// Texts that cross this interface (layer names, text values, font names, titles, mouse texts) are
// CP949 bytes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <QPainter>
#include <QRect>
#include <QWidget>

#include "cad/geom/colors.h"
#include "cad/model/class_tree.h"
#include "frame/point_symbol.h"
#include "frame/text_cells.h"
#include "platform/ui.h"
#include "view/cad_image.h"
#include "view/drawing_navigator.h"
#include "view/print_device.h"

class QLabel;

namespace quorvi {

class TPointSymbolPainter;

// The messages a frame sends; the text is "%.3f,%.3f,%d" (drawing X, drawing Y, frame tag).
inline constexpr int WM_FRAMEMOUSEMOVE = 0x850;    // move, left button not held
inline constexpr int WM_FRAMEDRAGMOVE = 0x85A;     // move with the left button held
inline constexpr int WM_FRAMEMOUSEDOWN = 0x851;    // press of the left or middle button
inline constexpr int WM_FRAMERBUTTONDOWN = 0x869;  // press of the right button
inline constexpr int WM_FRAMEDBLCLICK = 0x852;     // double click: the text of the press before it

// The frame's owner: receives the messages synchronously; the text lives only during the call.
class TFrameListener {
 public:
  virtual ~TFrameListener() = default;
  virtual void FrameMessage(int message, const std::string& text) = 0;
};

// One overlay marker: drawn over the drawing at every paint, placed in drawing coordinates,
// never printed, saved or written to the model.
struct TTmpEntity {
  std::string Kind;   // "PT" for a point marker
  std::string Name;
  std::string Text;   // the shape number as decimal text
  std::string Group;  // what DeleteOverlays matches
  std::vector<double> X, Y;    // vertices, drawing units
  std::vector<double> X2, Y2;  // allocated and zeroed with X and Y; unused by point markers
  int N = 0;
  TColor Color = 0;
  int Size = 0;  // pixels

  // Sets N and makes the four arrays of n zeros.
  void AllocVertices(int n);
};

class TframePaintBox : public QWidget {
 public:
  // Builds the view and loads programDir + "/Init.dll". A missing or unreadable Init.dll does not
  // throw: the frame is then without a drawing and InitError() holds the reader's message.
  TframePaintBox(const std::string& programDir, Ui& ui, QWidget* parent = nullptr);
  ~TframePaintBox() override;

  // --- owner settings
  void SetNotifyWindow(TFrameListener* listener) { notify_ = listener; }
  TFrameListener* NotifyWindow() const { return notify_; }
  int Tag() const { return tag_; }
  void SetTag(int tag) { tag_ = tag; }
  const std::string& LastMouseText() const { return lastMouseText_; }
  const std::string& ProgramDir() const { return programDir_; }
  // The error of the Init.dll load at construction; empty when it loaded.
  const std::string& InitError() const { return initError_; }
  // The view; none after ReleaseDrawing.
  TSGDrawingNavigator* View() const { return view_; }
  QLabel* ImgN() const { return imgN_; }

  // --- frame and view
  // Loads the drawing and fits it. The view is shown again whatever happens; a failure reaches
  // the caller and leaves the frame without a drawing.
  void LoadDrawing(const std::string& path);
  // Extents, fit, then 1.17 times the fitted scale; the view paints at the event loop's next turn.
  // Nothing without a drawing.
  void FitDrawing();
  // Only while no listener is set: frees the overlays, then the view.
  void ReleaseDrawing();
  // The view's picture, or none.
  TsgCADImage* GetCadImage() const;
  // The objects the last load of the drawing shown could not read and left out (0 without one).
  std::int64_t SkippedObjects() const;
  // The screen point (view pixels) of a drawing point; sx, sy untouched without a drawing.
  void DrawingToScreen(double x, double y, double& sx, double& sy) const;
  // The drawing length of trunc(pixels) view pixels.
  double DrawingLength(double pixels) const;
  // Moves the drawing point to the view centre; the scale stays.
  void CenterOn(double x, double y);
  // Saves the drawing as DXF and reports the outcome in a message box (nothing without a drawing).
  // True when the file was written (the user is told either way).
  bool SaveAsDxf(const std::string& path);
  // Marks the drawing as one the program builds from survey points: its coordinates are metres
  // and its points show as diagonal crosses `marker_size` drawing units across, drawn as overlay
  // markers that exist on the screen only. Its DXF then says so ($INSUNITS 6, $PDMODE 3, $PDSIZE
  // marker_size), so that other programs show the points as the screen does; the model itself
  // stays as it is. Loading a drawing forgets the mark: a loaded drawing keeps its own header.
  void MarkSurveyPointDrawing(double marker_size);

  // --- view events
  void sgPaintBoxMouseMove(Qt::MouseButtons buttons, int x, int y);
  void sgPaintBoxMouseDown(Qt::MouseButton button, Qt::MouseButtons buttons, int x, int y);
  void sgPaintBoxDblClick();
  // Paints the overlays on the view's painter after the picture.
  void sgPaintBoxPaint(QPainter& painter);
  // Does nothing.
  void FrameResize() {}

  // --- drawing edits by layer
  void ReplaceLayerText(const std::string& layer, const std::string& oldText, const std::string& newText);
  // Outputs are written only when a text is found (callers preset them).
  void FindLayerText(const std::string& layer, const std::string& text, double& alignX, double& alignY,
                     double& height, int& hJust, int& vJust);
  double LayerLineLength(const std::string& layer);
  // The style of the text that ReplaceLayerText would change (the drawing's table owns it); null
  // when there is no such text.
  TsgDXFStyle* LayerTextStyle(const std::string& layer, const std::string& text);
  void DeleteLayerEntities(const std::string& layer);
  // Draws every upright text on the layer that is wider than the cell it stands in narrower, by
  // its width factor, so that it stays inside the cell on screen, in print and in DXF. The cell is
  // the room between the form's upright rules at the text's alignment point, less a fifth of the
  // text's height at each edge it runs towards; a text of another layer standing in the cell on the
  // text's line (a label with no rule before it) is an edge too. A text that fits again at the
  // factor it had before the frame narrowed it gets that factor back; texts outside any cell are
  // left as they are.
  void FitLayerTextsToCells(const std::string& layer);
  // "__ALL" or one layer name; mode 0 hides, 1 shows, anything else changes nothing.
  void SetLayerVisible(const std::string& name, int mode);
  void AddPoint(TColor color, int lineWeight, double x, double y, double z, const std::string& layer);
  void AddLine(TColor color, int lineWeight, double x1, double y1, double z1, double x2, double y2, double z2,
               const std::string& layer);
  void AddText(const std::string& text, int hJust, double x, double y, double z, double height, double rotation,
               int vJust, const std::string& fontName, TColor color, int lineWeight, const std::string& layer);
  // AddText in a style of the drawing's own (LayerTextStyle), so that added texts look as the
  // drawing's texts do; null gives the drawing's STANDARD style.
  void AddTextInStyle(const std::string& text, int hJust, double x, double y, double z, double height,
                      double rotation, int vJust, TsgDXFStyle* style, TColor color, int lineWeight,
                      const std::string& layer);
  // The frame's own helpers of the adding operations.
  void EnsureLayer(const std::string& name, TColor color);
  void AddDrawingEntity(TsgDXFConverter* model, TsgDXFEntity* entity);
  // Index in the STYLE table of the style whose face name is the font name, or -1 when the style
  // has just been added.
  int FindOrAddTextStyle(const std::string& fontName);
  // The style of the font (found, or added and then found); null where the drawing has no styles.
  TsgDXFStyle* TextStyleOf(TsgDXFConverter* conv, const std::string& fontName);

  // --- overlay markers
  void AddPointOverlay(int shape, TColor color, double x, double y, int size, const std::string& name,
                       const std::string& group);
  // "ALL" (exactly) frees every overlay; any other text the overlays of that group.
  void DeleteOverlays(const std::string& group);
  void ClearOverlays();
  const std::vector<std::unique_ptr<TTmpEntity>>& Overlays() const { return overlays_; }
  // One marker at its drawing point, painted with the markers `symbols` paints.
  void PaintPointSymbol(TPointSymbolPainter& symbols, TColor color, int shape, int size, double x, double y);

  // --- sheet border and printing
  // Four lines along the A4 sheet on layer "0": 1 portrait (210 × 297), any other landscape.
  void AddPageBorder(int orientation);
  // Sets the printer's orientation and returns the printed rectangle (device pixels) of the
  // drawing at 1:1, centred on the sheet. Raises without a drawing.
  QRect GetPrintRect(TPrintDevice& printer, int portrait);
  // One-page job: the drawing at 1:1 centred on the sheet. A title that sorts after " " becomes
  // the job title. Raises without a drawing or when the printer fails (the job is then aborted).
  void PrintDrawing(TPrintDevice& printer, int portrait, const std::string& title);
  // Paints the drawing at 1:1 centred on the current page of a running job (the rectangle of
  // GetPrintRect for the job's orientation). Raises without a drawing or outside a job.
  void DrawPrintPage(TPrintDevice& printer);

 protected:
  void resizeEvent(QResizeEvent* event) override;

 private:
  // The warning of a DXF save that failed: the file, "DXF 저장 실패" and the reason (CP949).
  void DxfSaveFailed(const std::string& path, const std::string& reason);
  // The warning of a layer that could not be added: the name, "레이어 추가 실패" and the reason.
  void LayerAddFailed(const std::string& name, const std::string& reason);
  // Sends a message to the listener (none: window 0, the message is lost).
  void Notify(int message, const std::string& text);
  // "%.3f,%.3f,%d" of the drawing point under (x, y).
  std::string PositionText(int x, int y) const;
  // Marks the picture's display list stale (the next paint builds it again).
  void ModelChanged();
  // The model and the layer name an added entity goes on (the layer made when needed); none
  // without a drawing.
  TsgDXFConverter* BeginAdd(const std::string& layer, TColor color, std::string& name);
  // Layer, colour (on layer "0" only) and line weight of an added entity, then its addition.
  void FinishAdd(TsgDXFConverter* conv, TsgDXFEntity* entity, const std::string& name, TColor color, int lineWeight);
  // The rectangle of the printer's current orientation.
  QRect PrintRect(TPrintDevice& printer) const;
  // FitLayerTextsToCells for one text; true when its width factor changed.
  bool FitTextToCell(TsgDXFConverter* conv, TsgDXFText& text, const std::vector<TCellRule>& rules,
                     const std::vector<TCellLabel>& labels);

  std::string programDir_;
  Ui& ui_;
  TSGDrawingNavigator* view_ = nullptr;  // a child widget; freed by ReleaseDrawing or with the frame
  QLabel* imgN_ = nullptr;               // a child of the view
  TFrameListener* notify_ = nullptr;     // not owned
  int tag_ = 0;
  std::string lastMouseText_;
  std::vector<std::unique_ptr<TTmpEntity>> overlays_;
  std::string initError_;
  // The marker size of a drawing marked by MarkSurveyPointDrawing; negative when not marked.
  double surveyMarkerSize_ = -1.0;
  // The width factor each text had before FitLayerTextsToCells narrowed it, by handle; emptied
  // when a drawing is loaded.
  std::unordered_map<std::uint64_t, float> naturalWidthFactors_;
};

}  // namespace quorvi
