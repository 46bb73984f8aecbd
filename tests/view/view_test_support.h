// Shared helpers of the view and frame tests: the application object Qt widgets need, a drawing
// built in memory, painting a model into a white image, and pixel queries.
#pragma once

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "cad/model/blocks.h"
#include "cad/model/converter.h"
#include "cad/model/table_items.h"
#include "view/drawing_navigator.h"
#include "tools/scratch_dir.h"
#include "view/renderer.h"

namespace quorvi::viewtest {

// The application object every widget needs (made once, offscreen). It lives until the process
// ends: destroyed among the other static objects at exit, it would outlive the objects it frees.
inline QApplication& App() {
  static int argc = 1;
  static char name[] = "quorvi-tests";
  static char* argv[] = {name, nullptr};
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

// Made first among a fixture's members, so that the widgets after it find the application.
struct AppGuard {
  AppGuard() { App(); }
};

// A drawing built in memory, with its tables and a model space.
struct MemDrawing {
  TsgDXFConverter conv;

  MemDrawing() {
    InitViewLibrary();
    conv.InitializeSections();
  }

  // Adds the entity to model space and announces it.
  template <class T>
  T* Add(T* e) {
    conv.FEntities()->AddEntity(e);
    conv.Loads(e);
    return e;
  }

  TsgDXFLayer* Layer(const std::string& name, int colorIndex) {
    TsgDXFLayer* l = conv.LayerByName(name);
    l->SetColor(IntToColor(colorIndex));
    return l;
  }

  // A block of that name holding the entities (announced).
  TsgDXFBlock* Block(const std::string& name, std::initializer_list<TsgDXFEntity*> entities) {
    auto* b = new TsgDXFBlock();
    b->SetName(name);
    for (TsgDXFEntity* e : entities) b->AddEntity(e);
    conv.GetSection(csBlocks)->AddEntity(b);
    for (TsgDXFEntity* e : entities) conv.Loads(e);
    conv.Loads(b);
    return b;
  }
};

// 10 pixels per drawing unit, drawing (0, 0) at the image's bottom-left corner.
inline TsgViewTransform TenPerUnit(int height) { return TsgViewTransform{10.0, 10.0, 0.0, static_cast<double>(height)}; }

// The model painted on a white image of w × h under the transform (screen pens unless asked).
inline QImage Render(TsgDXFConverter& conv, int w, int h, const TsgViewTransform& t, bool printer = false) {
  TsgDisplayList list;
  BuildDisplayList(conv, list);
  QImage img(w, h, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  TsgPaintSettings s;
  s.Printer = printer;
  s.DevicePxPerMm = 10.0;
  PaintDisplayList(list, p, t, QRectF(0, 0, w, h), s);
  p.end();
  return img;
}

inline bool IsWhite(QRgb c) { return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 240; }
inline bool IsDark(QRgb c) { return qGray(c) < 160; }

// The colour of the pixel at drawing point (x, y) under TenPerUnit.
inline QRgb At(const QImage& img, double x, double y) {
  return img.pixel(static_cast<int>(x * 10.0), static_cast<int>(img.height() - y * 10.0));
}

// How two paintings of the same drawing differ: the largest difference of a colour channel, and
// the pixels that differ by more than a trace (8 of 255) although the reference is one colour all
// around them (no outline passes near such a pixel, so antialiasing cannot explain it; a trace is
// the sliver of an outline just beyond the reference's last row, which its painter leaves out).
struct PaintDifference {
  int Largest = 0;
  int AwayFromEdges = 0;
};

inline PaintDifference Compare(const QImage& reference, const QImage& painted) {
  const QImage a = reference.convertToFormat(QImage::Format_RGB32);
  const QImage b = painted.convertToFormat(QImage::Format_RGB32);
  PaintDifference d;
  if (a.size() != b.size()) {
    d.Largest = 255;
    return d;
  }
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      const int diff = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                 std::abs(qBlue(p) - qBlue(q))});
      if (diff == 0) continue;
      d.Largest = std::max(d.Largest, diff);
      if (diff <= 8) continue;
      bool uniform = true;
      for (int dy = -1; dy <= 1 && uniform; ++dy)
        for (int dx = -1; dx <= 1 && uniform; ++dx) {
          const int nx = std::clamp(x + dx, 0, a.width() - 1), ny = std::clamp(y + dy, 0, a.height() - 1);
          uniform = a.pixel(nx, ny) == p;
        }
      if (uniform) ++d.AwayFromEdges;
    }
  return d;
}

// Texts blended from kept glyph coverage against their outlines filled as paths: glyphs are placed
// on a grid of 1/16 pixel, so an edge pixel's coverage may move by 1/32 of a pixel side for each
// edge through it, and the painter's own antialiased fill differs from the exact area by up to
// about 14 of 255 on slanted edges.
constexpr int kAntialiasingTolerance = 24;

// Pixels that are not (nearly) white.
inline int InkPixels(const QImage& img) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += qGray(img.pixel(x, y)) < 250 ? 1 : 0;
  return n;
}

// What the view shows, as it shows it on screen (its kept picture, painted first when it must be).
inline QImage Shown(TSGDrawingNavigator& view) {
  QImage img(view.size(), QImage::Format_RGB32);
  img.fill(Qt::gray);
  QPainter p(&img);
  view.render(&p);
  return img;
}

// A move of the view: by whole view pixels (MovePictureRect), by part of a pixel (the transform's
// origin moved), or a zoom about the view centre (Zoom other than 1).
struct ViewMove {
  double Dx = 0.0, Dy = 0.0;
  double Zoom = 1.0;
};

// Moves the view step after step, each step shown as the view shows it (after a pan, its kept
// picture moved and what that uncovers painted), then paints the whole view anew at each step's
// place and expects the same pixels. Returns how many of the paints were of a part of the view
// alone (the hook OnPaint ran under a clip).
inline int ExpectMovesShowWholeRepaints(TSGDrawingNavigator& view, const std::vector<ViewMove>& moves) {
  int parts = 0;
  const std::function<void(QPainter&)> hook = view.OnPaint;
  view.OnPaint = [&parts, hook](QPainter& p) {
    if (p.hasClipping()) ++parts;
    if (hook) hook(p);
  };
  std::vector<std::pair<TsgViewTransform, QImage>> shown;
  for (const ViewMove& m : moves) {
    if (m.Zoom != 1.0) {
      view.SetScale(view.GetScale() * m.Zoom);
    } else if (m.Dx == std::trunc(m.Dx) && m.Dy == std::trunc(m.Dy)) {
      view.MovePictureRect(static_cast<int>(m.Dx), static_cast<int>(m.Dy));
    } else {
      TsgViewTransform t = view.Transform();
      t.OriginX += m.Dx;
      t.OriginY += m.Dy;
      view.SetTransform(t);
    }
    shown.emplace_back(view.Transform(), Shown(view));
  }
  view.OnPaint = hook;
  for (std::size_t i = 0; i < shown.size(); ++i) {
    view.SetTransform(shown[i].first);
    view.OverlaysChanged();
    const QImage whole = Shown(view);
    int differ = 0;
    QPoint first;
    for (int y = 0; y < whole.height(); ++y)
      for (int x = 0; x < whole.width(); ++x)
        if (whole.pixel(x, y) != shown[i].second.pixel(x, y) && differ++ == 0) first = QPoint(x, y);
    EXPECT_EQ(differ, 0) << "after move " << i + 1 << " (" << moves[i].Dx << ", " << moves[i].Dy << ", zoom "
                         << moves[i].Zoom << "): " << differ << " pixels differ, the first at " << first.x() << ", "
                         << first.y();
  }
  return parts;
}

// A temporary folder removed with the object.
using TempDir = test::ScratchDir;

}  // namespace quorvi::viewtest
