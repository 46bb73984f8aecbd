// Writes the user manual as a PDF: the Korean Markdown source laid out on A4 pages in the Nanum
// font. Run by the build (offscreen); usage: make_manual <source.md> <output.pdf>.
#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QString>
#include <QTextDocument>
#include <cstdio>

int main(int argc, char** argv) {
  QGuiApplication app(argc, argv);
  const QStringList args = QCoreApplication::arguments();
  if (args.size() != 3) {
    std::fprintf(stderr, "usage: make_manual <source.md> <output.pdf>\n");
    return 2;
  }
  QFile source(args[1]);
  if (!source.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "make_manual: cannot read %s\n", qPrintable(args[1]));
    return 1;
  }
  const QString markdown = QString::fromUtf8(source.readAll());

  QPdfWriter pdf(args[2]);
  pdf.setTitle(QString::fromUtf8("Quorvi 성과관리 사용자 설명서"));
  pdf.setCreator(QStringLiteral("Quorvi"));
  pdf.setResolution(300);
  pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 20, 20, 20),
                                QPageLayout::Millimeter));

  QTextDocument document;
  QFont font(QStringLiteral("NanumGothic"));
  font.setPointSizeF(10.5);
  document.setDefaultFont(font);
  document.setMarkdown(markdown);
  document.print(&pdf);
  // QPdfWriter reports no error of its own: a file that is not there or empty is the failure.
  QFile written(args[2]);
  if (!written.exists() || written.size() == 0) {
    std::fprintf(stderr, "make_manual: cannot write %s\n", qPrintable(args[2]));
    return 1;
  }
  return 0;
}
