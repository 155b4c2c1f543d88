/*
 * Builds the about dialog from top to bottom: a banner drawn with captioned texts, the title, a
 * version line, company and support lines, and an OK button. Every label can be selected for
 * copying. Texts come through GetCaption with English defaults, so the caption language applies.
 * The dialog starts fully transparent, and its first show starts a timer whose ticks raise the
 * opacity until it is opaque; the timer then stops for good. Execute runs the dialog modally and
 * destroys it on return.
 */
#include "app/BannerUtils.h"
#include "app/AboutFrm.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "data/ConfigUtils.h"

namespace {

const char* const kVersion = "5.0";
const char* const kBuild = "5.0.69.150";
const char* const kCompanyLine = "Developed by the Velmora team";
const char* const kSupportLine = "Support: support@velmora.example";
// Ten ticks of 100 ms each, so the fade lasts about one second.
constexpr int kFadeIntervalMsecs = 100;
constexpr int kFadeSteps = 10;
constexpr int kFadeIncrement = 25;  // of 255

}  // namespace

TAboutForm::TAboutForm(QWidget* parent) : TDialogBaseForm(QStringLiteral("AboutForm"), parent) {
  const QString title = QString::fromUtf8(kApplicationTitle);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 12);
  layout->setSpacing(4);

  auto* banner = new QLabel(this);
  banner->setObjectName(QStringLiteral("imgBanner"));
  banner->setPixmap(DrawBanner(GetCaption(QStringLiteral("BannerTitle"), QStringLiteral("Corvane Hotel")),
                               GetCaption(QStringLiteral("BannerSubtitle"), QStringLiteral("Hotel Management System"))));
  layout->addWidget(banner);
  layout->addSpacing(8);

  // Adds one label with 20 px side margins; a bold line is also 2 points larger than the default.
  // The lambda captures layout by reference and is only called within the constructor.
  auto addLine = [&](const char* name, const QString& text, bool bold) {
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromUtf8(name));
    label->setContentsMargins(20, 0, 20, 0);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    if (bold) {
      QFont font = label->font();
      font.setBold(true);
      font.setPointSize(font.pointSize() + 2);
      label->setFont(font);
    }
    layout->addWidget(label);
    return label;
  };
  SetDefaultFont(this);
  addLine("lblTitle", title, true);
  // Each %s is replaced in turn, the first by the version and the next by the build. A caption
  // with fewer placeholders simply drops the later values, and any text around the placeholders is
  // kept.
  QString version = GetCaption(QStringLiteral("lblVersion"), QStringLiteral("Standard Version %s (Build %s)"));
  for (const char* value : {kVersion, kBuild}) {
    const int at = version.indexOf(QStringLiteral("%s"));
    if (at >= 0) version.replace(at, 2, QString::fromUtf8(value));
  }
  addLine("lblVersion", version, false);
  layout->addSpacing(8);
  addLine("lblCompany", GetCaption(QStringLiteral("lblCompany"), QString::fromUtf8(kCompanyLine)), false);
  addLine("lblSupport", GetCaption(QStringLiteral("lblSupport"), QString::fromUtf8(kSupportLine)), false);
  layout->addSpacing(10);

  auto* buttons = new QHBoxLayout;
  buttons->setContentsMargins(20, 0, 20, 0);
  buttons->addStretch(1);
  auto* btnOK = new QPushButton(GetCaption(QStringLiteral("btnOK"), QStringLiteral("&OK")), this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnOK->setMinimumWidth(88);
  buttons->addWidget(btnOK);
  layout->addLayout(buttons);
  connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);

  setWindowTitle(GetCaption(QStringLiteral("Caption"), QStringLiteral("About Corvane ")) + title);
  // The dialog takes the banner's width, 400 px; with no pixmap the width is left to the layout.
  if (!banner->pixmap().isNull()) setFixedWidth(banner->pixmap().width());
  FixSizeAndCentre();

  FFadeTimer = new QTimer(this);
  FFadeTimer->setInterval(kFadeIntervalMsecs);
  connect(FFadeTimer, &QTimer::timeout, this, &TAboutForm::FadeTick);
  // Set before the first show, so the window never appears at full opacity before the fade.
  setWindowOpacity(0.0);
}

// Modal: the dialog lives on this stack frame and is destroyed when exec returns.
void TAboutForm::Execute(QWidget* parent) {
  TAboutForm form(parent);
  form.exec();
}

void TAboutForm::showEvent(QShowEvent* event) {
  TDialogBaseForm::showEvent(event);
  // Only the first show starts the fade. Once a tick has run, FFadeStep is above zero, so a later
  // show leaves the opacity where it is.
  if (FFadeStep == 0 && !FFadeTimer->isActive()) FFadeTimer->start();
}

void TAboutForm::FadeTick() {
  ++FFadeStep;
  // 25 of 255 per step; the last step lands on fully opaque.
  const int alpha = FFadeStep >= kFadeSteps ? 255 : FFadeStep * kFadeIncrement;
  // Example: step 4 gives 100/255, about 0.39. Step 10 would give 250 by multiplication but is
  // forced to 255, so the dialog ends fully opaque.
  setWindowOpacity(alpha / 255.0);
  // Stopping here leaves FFadeStep at 10, the top of FadeStep's range.
  if (FFadeStep >= kFadeSteps) FFadeTimer->stop();
}
