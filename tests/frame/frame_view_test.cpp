// The frame and its view: construction on the program folder, the mouse messages, fitting,
// releasing, the conversions and loading (a failed load leaves the frame without a drawing).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include <cmath>
#include <filesystem>

#include "frame/frame_test_support.h"
#include "platform/numbers.h"

namespace quorvi {
namespace {

using frametest::FrameFixture;
using frametest::RecordingListener;
using frametest::SendMouse;

// A view transform of 4 pixels per unit: pixel (x, y) shows drawing point ((x - ox) / 4, (oy - y) / 4).
void PlaceView(TframePaintBox& f, double ox, double oy) { f.View()->SetTransform(TsgViewTransform{4, 4, ox, oy}); }

TEST(FrameMessages, MouseEventsTable) {
  FrameFixture fx;
  ASSERT_NE(fx.frame->GetCadImage(), nullptr) << fx.frame->InitError();
  RecordingListener listener;
  fx.frame->SetNotifyWindow(&listener);
  QWidget* view = fx.frame->View();
  // (1234.5, 67.25) at pixel (100, 100); (-1.5, 2) at pixel (100, 100) with another origin.
  struct Place {
    double ox, oy;
    const char* xy;
  };
  const Place places[] = {{100 - 4 * 1234.5, 100 + 4 * 67.25, "1234.500,67.250"}, {106, 108, "-1.500,2.000"}};
  struct Event {
    const char* what;
    QEvent::Type type;
    Qt::MouseButton button;
    Qt::MouseButtons buttons;
    int message;
  };
  const Event events[] = {
      {"move", QEvent::MouseMove, Qt::NoButton, Qt::NoButton, WM_FRAMEMOUSEMOVE},
      {"move with left held", QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, WM_FRAMEDRAGMOVE},
      {"move with right held", QEvent::MouseMove, Qt::NoButton, Qt::RightButton, WM_FRAMEMOUSEMOVE},
      {"left press", QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, WM_FRAMEMOUSEDOWN},
      {"middle press", QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, WM_FRAMEMOUSEDOWN},
      {"right press", QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, WM_FRAMERBUTTONDOWN},
  };
  for (int tag : {1, 7, 0}) {
    fx.frame->SetTag(tag);
    for (const Place& place : places) {
      for (const Event& ev : events) {
        PlaceView(*fx.frame, place.ox, place.oy);
        listener.messages.clear();
        SendMouse(view, ev.type, {100, 100}, ev.button, ev.buttons);
        // Release what was pressed, so the view's own zoom or pan does not carry on.
        if (ev.type == QEvent::MouseButtonPress) SendMouse(view, QEvent::MouseButtonRelease, {100, 100}, ev.button, Qt::NoButton);
        const std::string text = std::string(place.xy) + "," + format_int(tag);
        ASSERT_EQ(listener.messages.size(), 1u) << ev.what;
        EXPECT_EQ(listener.messages[0].first, ev.message) << ev.what;
        EXPECT_EQ(listener.messages[0].second, text) << ev.what;
        EXPECT_EQ(fx.frame->LastMouseText(), text);
      }
      // A double click sends the text of the press before it.
      PlaceView(*fx.frame, place.ox, place.oy);
      SendMouse(view, QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Qt::RightButton);
      PlaceView(*fx.frame, 0, 0);  // the view moves between the press and the double click
      listener.messages.clear();
      SendMouse(view, QEvent::MouseButtonDblClick, {100, 100}, Qt::LeftButton, Qt::LeftButton);
      ASSERT_FALSE(listener.messages.empty());
      EXPECT_EQ(listener.messages.back().first, WM_FRAMEDBLCLICK);
      EXPECT_EQ(listener.messages.back().second, std::string(place.xy) + "," + format_int(tag));
    }
  }
  fx.frame->SetNotifyWindow(nullptr);
}

TEST(FrameMessages, LongTextsAreSentWhole) {
  FrameFixture fx;
  RecordingListener listener;
  fx.frame->SetNotifyWindow(&listener);
  fx.frame->SetTag(119);
  PlaceView(*fx.frame, -4e40, 100);
  SendMouse(fx.frame->View(), QEvent::MouseMove, {0, 100}, Qt::NoButton, Qt::NoButton);
  ASSERT_EQ(listener.messages.size(), 1u);
  const std::string& text = listener.messages[0].second;
  EXPECT_GT(text.size(), 45u);
  EXPECT_EQ(text.substr(text.size() - 10), ",0.000,119");
  EXPECT_EQ(text.find("e"), std::string::npos);
  fx.frame->SetNotifyWindow(nullptr);
}

TEST(FrameMessages, NothingWithoutADrawing) {
  viewtest::App();
  viewtest::TempDir empty;  // no Init.dll here
  ScriptedUi ui;
  TframePaintBox frame(empty.path().string(), ui);
  EXPECT_FALSE(frame.InitError().empty());
  EXPECT_EQ(frame.GetCadImage(), nullptr);
  RecordingListener listener;
  frame.SetNotifyWindow(&listener);
  frame.resize(320, 240);
  frame.show();
  SendMouse(frame.View(), QEvent::MouseMove, {10, 10}, Qt::NoButton, Qt::NoButton);
  SendMouse(frame.View(), QEvent::MouseButtonPress, {10, 10}, Qt::RightButton, Qt::RightButton);
  SendMouse(frame.View(), QEvent::MouseButtonDblClick, {10, 10}, Qt::LeftButton, Qt::LeftButton);
  EXPECT_TRUE(listener.messages.empty());
  // The operations that need a drawing do nothing.
  frame.FitDrawing();
  frame.SetLayerVisible("__ALL", 0);
  double sx = 5, sy = 6;
  frame.DrawingToScreen(1, 2, sx, sy);
  EXPECT_EQ(sx, 5);
  EXPECT_EQ(sy, 6);
  frame.SaveAsDxf((empty.path() / "x.dxf").string());
  EXPECT_TRUE(ui.records.empty());
  EXPECT_FALSE(std::filesystem::exists(empty.path() / "x.dxf"));
  frame.SetNotifyWindow(nullptr);
}

TEST(FrameView, FitTwiceGivesTheSameScale) {
  FrameFixture fx;
  fx.Load("f4d001.dll");
  fx.frame->AddPageBorder(1);
  fx.frame->FitDrawing();
  const double s1 = fx.frame->View()->GetScale();
  fx.frame->FitDrawing();
  EXPECT_DOUBLE_EQ(fx.frame->View()->GetScale(), s1);
  // 1.17 times the view's fit of the 210 × 297 sheet.
  const QWidget* v = fx.frame->View();
  EXPECT_NEAR(s1, 1.17 * 0.8 * std::min(v->width() / 210.0, v->height() / 297.0), 1e-9);
}

// A refit paints the view once: the picture painted for the refit is the one shown afterwards,
// and a refit that changes nothing paints nothing.
TEST(FrameView, ARefitPaintsTheViewOnce) {
  FrameFixture fx;
  fx.Load("f6d001.dll");
  fx.frame->AddPageBorder(0);
  QCoreApplication::processEvents();
  int painted = 0;
  TSGDrawingNavigator* view = fx.frame->View();
  view->OnPaint = [&painted, overlays = view->OnPaint](QPainter& p) {
    ++painted;
    overlays(p);
  };
  const auto show = [view] {
    QImage img(view->size(), QImage::Format_RGB32);
    QPainter p(&img);
    view->render(&p);
  };
  fx.frame->FitDrawing();
  QCoreApplication::processEvents();
  show();
  EXPECT_EQ(painted, 1);
  fx.frame->FitDrawing();
  QCoreApplication::processEvents();
  show();
  EXPECT_EQ(painted, 1) << "refitted with nothing changed";
}

TEST(FrameView, LengthsAndCentring) {
  FrameFixture fx;
  fx.Load("f6d001.dll");
  const double s = fx.frame->View()->GetScale();
  EXPECT_NEAR(fx.frame->DrawingLength(9.7), 9 / s, 1e-9);
  EXPECT_NEAR(fx.frame->DrawingLength(9.0), 9 / s, 1e-9);
  fx.frame->CenterOn(30, 40);
  double sx = 0, sy = 0;
  fx.frame->DrawingToScreen(30, 40, sx, sy);
  const QPoint c = fx.frame->View()->Center();
  EXPECT_LE(std::fabs(sx - c.x()), 1);
  EXPECT_LE(std::fabs(sy - c.y()), 1);
  EXPECT_DOUBLE_EQ(fx.frame->View()->GetScale(), s);
}

TEST(FrameView, ReleaseOnlyWithoutAListener) {
  FrameFixture fx;
  RecordingListener listener;
  fx.frame->SetNotifyWindow(&listener);
  fx.frame->AddPointOverlay(18, 0, 1, 2, 18, "a", "");
  fx.frame->ReleaseDrawing();
  EXPECT_NE(fx.frame->View(), nullptr);
  EXPECT_EQ(fx.frame->Overlays().size(), 1u);
  fx.frame->SetNotifyWindow(nullptr);
  fx.frame->ReleaseDrawing();
  EXPECT_EQ(fx.frame->View(), nullptr);
  EXPECT_TRUE(fx.frame->Overlays().empty());
  // A released frame does nothing more.
  EXPECT_EQ(fx.frame->GetCadImage(), nullptr);
  fx.frame->FitDrawing();
  EXPECT_EQ(fx.frame->DrawingLength(9), 0.0);
}

TEST(FrameView, AFailedLoadLeavesNoDrawingAndTheViewShown) {
  FrameFixture fx;
  fx.Load("f6d001.dll");
  EXPECT_THROW(fx.Load("missing.dll"), std::exception);
  EXPECT_EQ(fx.frame->GetCadImage(), nullptr);
  EXPECT_TRUE(fx.frame->View()->isVisible());
  // A truncated copy of a real template raises the reader's error.
  const auto cut = fx.folder.dir.path() / "cut.dll";
  std::filesystem::copy_file(fx.folder.File("f7d001.dll"), cut);
  std::filesystem::resize_file(cut, std::filesystem::file_size(cut) * 2 / 3);
  fx.Load("f4d001.dll");
  EXPECT_THROW(fx.frame->LoadDrawing(cut.string()), std::exception);
  EXPECT_EQ(fx.frame->GetCadImage(), nullptr);
  EXPECT_TRUE(fx.frame->View()->isVisible());
  // The page fills then do nothing, and the next load works again.
  fx.frame->ReplaceLayerText("A000", "", "x");
  fx.Load("f4d001.dll");
  ASSERT_NE(fx.frame->GetCadImage(), nullptr);
}

}  // namespace
}  // namespace quorvi
