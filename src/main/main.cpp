#include <QApplication>
#include <QMainWindow>
#include <QString>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QString::fromUtf8("Quorvi 성과관리"));
  window.resize(1280, 860);
  window.show();
  return app.exec();
}
