// Shared helpers of the view and frame tests: the application object Qt widgets need, a drawing
// built in memory, painting a model into a white image, and pixel queries.
#pragma once

#include <QApplication>
#include <QColor>
#include <QImage>
#include <QPainter>

#include <cstdlib>
#include <filesystem>
#include <string>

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

// A temporary folder removed with the object.
using TempDir = test::ScratchDir;

}  // namespace quorvi::viewtest
