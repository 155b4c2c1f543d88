/*
 * Builds the Hotel Information settings page: six text fields kept in the Company config section,
 * and a logo kept as a file. Fields pairs each setting key with its edit box. Loading, comparing
 * and saving all walk that list in the same order. The logo is replaced as soon as a file is
 * chosen, outside OK and Cancel, while the text fields wait for SaveOptions.
 */
#include "ui/settings/CompanyOptionFrm.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/InfoDialogFrm.h"

namespace {
constexpr QLatin1StringView kCompany("Company");
// The side of the square the logo is scaled into. The frame is 4 pixels larger each way.
constexpr int kLogoSize = 96;
}  // namespace

TCompanyOptionForm::TCompanyOptionForm(QWidget* parent)
    : TOptionBaseFrame(QStringLiteral("CompanyOptionForm"), parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  grpCompany = new QGroupBox(this);
  grpCompany->setObjectName(QStringLiteral("grpCompany"));
  auto* grid = new QGridLayout(grpCompany);
  grid->setHorizontalSpacing(10);
  grid->setVerticalSpacing(8);
  grid->setColumnStretch(1, 1);
  int row = 0;
  // Builds one label and edit pair in the next grid row. row is captured by reference, so each
  // call moves down one row and the logo row follows the last field.
  auto addField = [&](QLabel** label, const char* labelName, QLineEdit** edit, const char* editName) {
    *edit = new QLineEdit(grpCompany);
    (*edit)->setObjectName(QLatin1String(editName));
    LimitTextField((*edit));
    *label = new QLabel(grpCompany);
    (*label)->setObjectName(QLatin1String(labelName));
    (*label)->setBuddy(*edit);
    grid->addWidget(*label, row, 0);
    grid->addWidget(*edit, row, 1, 1, 2);
    ++row;
  };
  addField(&lblName, "lblName", &edtName, "edtName");
  addField(&lblAddress, "lblAddress", &edtAddress, "edtAddress");
  addField(&lblCity, "lblCity", &edtCity, "edtCity");
  addField(&lblPhone, "lblPhone", &edtPhone, "edtPhone");
  addField(&lblEmail, "lblEmail", &edtEmail, "edtEmail");
  addField(&lblWelcomeSlogan, "lblWelcomeSlogan", &edtWelcomeSlogan, "edtWelcomeSlogan");
  edtName->setMinimumWidth(300);

  lblLOGO = new QLabel(grpCompany);
  lblLOGO->setObjectName(QStringLiteral("lblLOGO"));
  LOGOImage = new QLabel(grpCompany);
  LOGOImage->setObjectName(QStringLiteral("LOGOImage"));
  LOGOImage->setFixedSize(kLogoSize + 4, kLogoSize + 4);
  LOGOImage->setFrameShape(QFrame::StyledPanel);
  LOGOImage->setAlignment(Qt::AlignCenter);
  LOGOImage->setWordWrap(true);
  btnBrowse = new QPushButton(grpCompany);
  btnBrowse->setObjectName(QStringLiteral("btnBrowse"));
  btnBrowse->setAutoDefault(false);
  lblLOGO->setBuddy(btnBrowse);
  grid->addWidget(lblLOGO, row, 0, Qt::AlignTop);
  grid->addWidget(LOGOImage, row, 1, Qt::AlignLeft);
  grid->addWidget(btnBrowse, row, 2, Qt::AlignBottom | Qt::AlignRight);
  layout->addWidget(grpCompany);
  layout->addStretch(1);

  ApplyCaptions();
  LoadOptions();
  connect(btnBrowse, &QPushButton::clicked, this, &TCompanyOptionForm::BrowseClick);
}

// Built fresh on each call from the edit pointers. SaveOptions relies on this fixed order to put
// old values back by index.
std::vector<TCompanyOptionForm::TField> TCompanyOptionForm::Fields() const {
  return {{"Name", edtName},   {"Address", edtAddress}, {"City", edtCity},
          {"Phone", edtPhone}, {"Email", edtEmail},     {"WelcomeSlogan", edtWelcomeSlogan}};
}

QString TCompanyOptionForm::GetCaption(const QString& ident, const QString& def) const {
  return Caption(objectName(), ident, def);
}

QString TCompanyOptionForm::PageCaption() const {
  return GetCaption(QStringLiteral("Caption"), QStringLiteral("Hotel Information"));
}

void TCompanyOptionForm::ApplyCaptions() {
  grpCompany->setTitle(GetCaption(grpCompany->objectName(), QStringLiteral("Company Information")));
  const std::pair<QLabel*, const char*> labels[] = {
      {lblName, "&Name"},   {lblAddress, "&Address1"}, {lblCity, "A&ddress2"},      {lblPhone, "&Phone"},
      {lblEmail, "&Email"}, {lblWelcomeSlogan, "&Slogan"}, {lblLOGO, "&LOGO"}};
  // Each label's caption is looked up under its own object name, falling back to the default
  // paired with it.
  for (const auto& [label, def] : labels) label->setText(GetCaption(label->objectName(), QLatin1String(def)));
  btnBrowse->setText(GetCaption(btnBrowse->objectName(), QStringLiteral("&Browse")));
}

void TCompanyOptionForm::LoadOptions() {
  for (const TField& field : Fields()) {
    field.Edit->setText(FrameManager->GetCompanySetting(QLatin1String(field.Ident)));
    field.Edit->setCursorPosition(0);  // a long text shows its beginning
  }
  LoadLogo();
}

void TCompanyOptionForm::LoadLogo() {
  // The logo is read from the file every time, so after ChooseLogo the frame shows what the file
  // holds now.
  QImageReader reader(TFrameManager::LogoFileName());
  const QImage image = reader.read();
  if (image.isNull()) {
    // Missing or unreadable: say so in the frame instead of leaving it blank.
    LOGOImage->setPixmap(QPixmap());
    LOGOImage->setText(GetCaption(QStringLiteral("NoLogo"), QStringLiteral("No logo")));
    return;
  }
  LOGOImage->setText(QString());
  // Scaled to fit 96 by 96 keeping its aspect: a 400 by 200 picture shows as 96 by 48.
  LOGOImage->setPixmap(QPixmap::fromImage(
      image.scaled(kLogoSize, kLogoSize, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void TCompanyOptionForm::BrowseClick() {
  // Only .jpg files are offered. Cancelling gives an empty name, and then nothing happens.
  const QString fileName = QFileDialog::getOpenFileName(this, QString(), QString(), QStringLiteral("LOGO Files (*.jpg)"));
  if (!fileName.isEmpty()) ChooseLogo(fileName);
}

void TCompanyOptionForm::ChooseLogo(const QString& fileName) {
  QString reason;
  if (!TFrameManager::ReplaceLogo(fileName, &reason))
    ShowInfo(WithCause(GetCaption(QStringLiteral("LogoCopyFailed"),
                                  QStringLiteral("The picture could not be used as the logo, the previous logo is kept.")),
                       reason),
             this);
  // The frame is reloaded whether or not the replace worked, so it shows the logo file as it now
  // stands.
  LoadLogo();
}

void TCompanyOptionForm::FocusFirstField() { edtName->setFocus(); }

bool TCompanyOptionForm::HasChanges() const {
  for (const TField& field : Fields())
    if (field.Edit->text() != FrameManager->GetCompanySetting(QLatin1String(field.Ident))) return true;
  return false;
}

bool TCompanyOptionForm::SaveOptions() {
  QStringList before;
  for (const TField& field : Fields()) {
    const QString ident = QLatin1String(field.Ident);
    before << FrameManager->GetCompanySetting(ident);
    // The old value is collected, in Fields order, before each setting is overwritten in memory.
    FrameManager->SetConfigStr(kCompany, ident, field.Edit->text().trimmed());
  }
  if (FrameManager->SaveSysConfigSection(kCompany)) return true;
  int i = 0;
  // The store failed, so each old value goes back by the same index. Fields returns the same order
  // on every call.
  for (const TField& field : Fields()) FrameManager->SetConfigStr(kCompany, QLatin1String(field.Ident), before[i++]);
  return false;
}
