// Shared helpers of the frame tests: a temporary copy of the program folder with the built
// template drawings, a frame on it shown offscreen, a listener that records the frame's messages,
// synthetic mouse events, and the layer and text queries the tests make of a frame's model.
#pragma once

#include <QCoreApplication>
#include <QMouseEvent>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "cad/model/converter.h"
#include "cad/model/table_items.h"
#include "cad/model/text.h"
#include "frame/frame_paint_box.h"
#include "support/scripted_ui.h"
#include "view/view_test_support.h"

namespace quorvi::frametest {

// A temporary program folder holding copies of the seven template drawings.
struct ProgramFolder {
  viewtest::TempDir dir;
  ProgramFolder() {
    for (const char* name : {"Init.dll", "f4d001.dll", "f6d001.dll", "f6d002.dll", "f7d001.dll", "f7d002.dll",
                             "f14d001.dll"})
      std::filesystem::copy_file(std::filesystem::path(QUORVI_PROGRAM_DIR) / name, dir.path() / name);
  }
  std::string Path() const { return dir.path().string(); }
  std::string File(const std::string& name) const { return (dir.path() / name).string(); }
};

struct RecordingListener : TFrameListener {
  std::vector<std::pair<int, std::string>> messages;
  void FrameMessage(int message, const std::string& text) override { messages.emplace_back(message, text); }
};

// A frame on a fresh program folder, 640 × 480, shown offscreen.
struct FrameFixture {
  ProgramFolder folder;
  ScriptedUi ui;
  std::unique_ptr<TframePaintBox> frame;

  FrameFixture() {
    viewtest::App();
    frame = std::make_unique<TframePaintBox>(folder.Path(), ui);
    frame->resize(640, 480);
    frame->show();
    QCoreApplication::processEvents();
  }
  TsgDXFConverter* Model() const {
    TsgCADImage* image = frame->GetCadImage();
    return image != nullptr ? image->Converter() : nullptr;
  }
  // Loads a template of the program folder.
  void Load(const std::string& name) { frame->LoadDrawing(folder.File(name)); }
};

inline void SendMouse(QWidget* w, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
  QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

// The layer of that exact name, or none.
inline TsgDXFLayer* FindLayer(TsgDXFConverter* conv, const std::string& name) {
  TsgDXFGroup* layers = conv->GetSection(csLayers);
  for (TsgDXFEntity* e : layers->Children())
    if (auto* l = As<TsgDXFLayer>(e); l != nullptr && l->GetName() == name) return l;
  return nullptr;
}

inline int CountLayers(TsgDXFConverter* conv, const std::string& name) {
  int n = 0;
  for (TsgDXFEntity* e : conv->GetSection(csLayers)->Children())
    if (auto* l = As<TsgDXFLayer>(e); l != nullptr && l->GetName() == name) ++n;
  return n;
}

// The texts (exactly of the text class) of model space on the layer, in order.
inline std::vector<TsgDXFText*> TextsOn(TsgDXFConverter* conv, const std::string& layer) {
  std::vector<TsgDXFText*> out;
  for (TsgDXFEntity* e : conv->GetSection(csEntities)->Children())
    if (IsExactly<TsgDXFText>(e) && e->GetLayer() != nullptr && e->GetLayer()->GetName() == layer)
      out.push_back(static_cast<TsgDXFText*>(e));
  return out;
}

// The kept display list equals one built from scratch (a change nobody announced shows here).
inline bool DisplayListCurrent(TsgCADImage* image) {
  TsgDisplayList fresh;
  BuildDisplayList(*image->Converter(), fresh);
  return image->DisplayList().SameAs(fresh);
}

}  // namespace quorvi::frametest
