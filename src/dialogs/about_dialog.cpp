/*
 * Builds the about box on the shared dialog frame: a painted emblem over its faded reflection, a
 * version line, and help and close buttons. The picture is painted into a pixmap each time the
 * dialog is made. The help button checks that the manual in the program folder exists and is a
 * regular file, asks Ui to open it, and reports any failure through tell while leaving the box
 * open. The close button rejects the dialog.
 */
#include "dialogs/about_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "dialogs/form_support.h"
#include "dialogs/model_list.h"
#include "platform/codepage.h"
#include "platform/window_messages.h"
#include "survey/survey_status.h"

namespace quorvi {
namespace {

// The program's emblem: a satellite-dish mark and the name over a faded mirror image of both.
QPixmap about_picture() {
  // The emblem is 300 by 96 pixels, and the picture adds 34 rows below it for the reflection, 130
  // rows in all.
  constexpr int kWidth = 300, kHeight = 96, kReflection = 34;
  QPixmap emblem(kWidth, kHeight);
  // Transparent, so only the painted shapes are opaque and the reflection fades into the dialog
  // behind it.
  emblem.fill(Qt::transparent);
  {
    // This painter lives in its own scope, so it has ended before the emblem is copied and
    // mirrored below.
    QPainter p(&emblem);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient runs down the 80-pixel square, from its top at y 8 to its bottom at y 88.
    QLinearGradient fill(0, 8, 0, 88);
    fill.setColorAt(0, QColor(0x4a, 0x6f, 0xa5));
    fill.setColorAt(1, QColor(0x1f, 0x3a, 0x63));
    p.setBrush(fill);
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(6, 8, 80, 80), 16, 16);
    // Orbits around a point: the satellite fix the program's documents are made of.
    p.setPen(QPen(Qt::white, 3));
    p.setBrush(Qt::NoBrush);
    // Two crossed ellipses centred at (46, 48), the middle of the square (6 + 40, 8 + 40), with a
    // filled dot over their crossing.
    p.drawEllipse(QPointF(46, 48), 26, 12);
    p.drawEllipse(QPointF(46, 48), 12, 26);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(46, 48), 5, 5);
    p.setPen(QColor(0x1f, 0x3a, 0x63));
    QFont name(QStringLiteral("NanumGothic"));
    name.setPixelSize(30);
    name.setBold(true);
    p.setFont(name);
    p.drawText(QRectF(100, 14, 200, 40), Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Quorvi"));
    name.setPixelSize(20);
    name.setBold(false);
    p.setFont(name);
    p.setPen(QColor(0x4a, 0x6f, 0xa5));
    p.drawText(QRectF(102, 52, 200, 30), Qt::AlignLeft | Qt::AlignVCenter, QString::fromUtf8("성과관리"));
  }
  // The emblem plus the reflection rows.
  QPixmap picture(kWidth, kHeight + kReflection);
  picture.fill(Qt::transparent);
  QPainter p(&picture);
  p.drawPixmap(0, 0, emblem);
  // The reflection: the emblem's lower part mirrored, fading out downwards.
  QImage mirror = emblem.toImage().mirrored(false, true).copy(0, 0, kWidth, kReflection);
  QPainter fade(&mirror);
  // DestinationIn keeps the mirror's colours and scales their alpha by the gradient's: 90 of 255
  // at the top, falling to 0 at the bottom.
  fade.setCompositionMode(QPainter::CompositionMode_DestinationIn);
  QLinearGradient alpha(0, 0, 0, kReflection);
  alpha.setColorAt(0, QColor(0, 0, 0, 90));
  alpha.setColorAt(1, QColor(0, 0, 0, 0));
  fade.fillRect(mirror.rect(), alpha);
  // Ended before the mirror is drawn into the picture.
  fade.end();
  // Placed at y 96, directly under the emblem.
  p.drawImage(0, kHeight, mirror);
  return picture;
}

}  // namespace

// All controls are children of the frame's body, so the dialog deletes them with itself.
TFAbout::TFAbout(Ui& ui, const std::filesystem::path& program_dir, QWidget* owner)
    : DialogFrame(QString::fromUtf8("정보"), owner), ui_(ui), program_dir_(program_dir) {
  QWidget* b = body();
  auto* column = new QVBoxLayout(b);
  column->setContentsMargins(18, 14, 18, 12);
  column->setSpacing(8);

  auto* image = new QLabel(b);
  image->setObjectName(QStringLiteral("AdvReflectionImage1"));
  image->setPixmap(about_picture());
  image->setAlignment(Qt::AlignCenter);
  column->addWidget(image);

  auto* version = new QHBoxLayout;
  version->addStretch(1);
  version->addWidget(make_label("ver.", b));
  // Built from the version's data and size, so no terminating character is needed.
  auto* build = new QLabel(QString::fromLatin1(kProgramVersion.data(), static_cast<int>(kProgramVersion.size())), b);
  build->setObjectName(QStringLiteral("lblBuild"));
  version->addWidget(build);
  version->addStretch(1);
  column->addLayout(version);

  auto* buttons = new QHBoxLayout;
  QPushButton* help = make_button("AdvGlowButton26", "도움말", b);
  QPushButton* close = make_button("AdvGlowButton2", "닫 기", b);
  buttons->addWidget(help);
  buttons->addStretch(1);
  buttons->addWidget(close);
  column->addLayout(buttons);
  // Help leaves the dialog open; close rejects it, as the frame's "X" does.
  connect(help, &QPushButton::clicked, this, [this] { AdvGlowButton26Click(); });
  connect(close, &QPushButton::clicked, this, &QDialog::reject);
}

void TFAbout::AdvGlowButton26Click() {
  // A manual that is not there, or a desktop with no program to open it, is said here: the
  // desktop would report either only where the user never looks.
  const std::filesystem::path manual = manual_path(program_dir_);
  std::error_code ec;
  // When the status cannot be read, it has no known type, so exists() is false and the manual
  // counts as missing.
  const std::filesystem::file_status status = std::filesystem::status(manual, ec);
  std::string reason;
  if (!std::filesystem::exists(status)) {
    reason = problem_text(ReadProblem::Missing, {}, 0);
  } else if (!std::filesystem::is_regular_file(status)) {
    reason = problem_text(ReadProblem::NotRegular, {}, 0);
  } else if (!ui_.open_document(manual)) {
    reason = cp949("이 컴퓨터에 PDF 파일을 여는 프로그램이 없거나, 그 프로그램을 실행하지 못했습니다.");
  } else {
    return;
  }
  // The message names the manual's path and gives one of the three reasons above.
  tell(ui_, WindowMessage::ManualOpenFailed, from_utf8(manual.string()), reason);
}

}  // namespace quorvi
