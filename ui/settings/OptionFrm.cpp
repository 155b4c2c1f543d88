/*
 * Builds the settings dialog: a page list sits beside a group box that holds a stack of pages, and
 * list row i and stack page i are both FPages[i]. Which pages exist depends on the clerk's rights.
 * ShowPage keeps the list row, the stack, the group title and the focus in step. OKClick saves
 * each changed page in order and stops at the first one that fails, leaving the dialog open.
 */
#include "ui/settings/OptionFrm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "ui/framework/ActionRightUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "data/ChannelFeeds.h"
#include "ui/settings/ChannelOptionFrm.h"
#include "ui/settings/CommonOptionFrm.h"
#include "ui/settings/CompanyOptionFrm.h"

TOptionForm::TOptionForm(const QString& firstPage, QWidget* parent)
    : TDialogBaseForm(QStringLiteral("OptionForm"), parent) {
  setWindowTitle(Caption(objectName(), QStringLiteral("Caption"), QStringLiteral("Settings")));
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 12);
  layout->setSpacing(10);
  auto* body = new QHBoxLayout;
  body->setSpacing(10);
  lstPages = new QListWidget(this);
  lstPages->setObjectName(QStringLiteral("lstPages"));
  lstPages->setFixedWidth(140);
  body->addWidget(lstPages);
  grpPage = new QGroupBox(this);
  grpPage->setObjectName(QStringLiteral("grpPage"));
  auto* pageLayout = new QVBoxLayout(grpPage);
  // A stack sizes the dialog for its largest page, so every page fits.
  stkPages = new QStackedWidget(grpPage);
  stkPages->setObjectName(QStringLiteral("stkPages"));
  pageLayout->addWidget(stkPages);
  body->addWidget(grpPage, 1);
  layout->addLayout(body, 1);
  AddOKCancelButtons(layout, &btnOK, &btnCancel);
  btnOK->setText(Caption(objectName(), btnOK->objectName(), QStringLiteral("&OK")));
  btnCancel->setText(Caption(objectName(), btnCancel->objectName(), QStringLiteral("&Cancel")));

  // The booking sites' feeds need a right of their own, which a clerk's role may hold
  // without the right to the hotel's settings: such a clerk sees only their page.
  const bool channels =
      FrameManager->HasRight(QLatin1String(ChannelFeeds::kFormName), QLatin1String(ChannelFeeds::kActionName));
  // Without the feeds right, the common and company pages are added whatever other rights the
  // clerk holds. With the feeds right, they are added only together with the settings right, and
  // the feeds page follows them. So FPages is never empty.
  if (!channels || FrameManager->HasRight(QStringLiteral("MainForm"), QStringLiteral("CommonOptionAction")))
    FPages = {new TCommonOptionFrame(stkPages), new TCompanyOptionForm(stkPages)};
  if (channels) FPages.push_back(new TChannelOptionFrame(stkPages));
  int first = 0;
  for (size_t i = 0; i < FPages.size(); ++i) {
    TOptionBaseFrame* page = FPages[i];
    stkPages->addWidget(page);
    lstPages->addItem(page->PageCaption());
    // An unknown firstPage leaves first at 0.
    if (page->objectName() == firstPage) first = static_cast<int>(i);
  }
  // The page is shown before the list's signal is connected, and ShowPage sets the list row
  // itself.
  ShowPage(first);

  connect(lstPages, &QListWidget::currentRowChanged, this, &TOptionForm::ShowPage);
  connect(btnOK, &QPushButton::clicked, this, &TOptionForm::OKClick);
  // Esc reaches QDialog::reject as well.
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  FixSizeAndCentre();
}

void TOptionForm::Execute(const QString& firstPage, QWidget* parent) {
  TOptionForm form(firstPage, parent);
  form.exec();
}

TOptionBaseFrame* TOptionForm::CurrentPage() const {
  // FCurrent is -1 only before the constructor's first ShowPage.
  return FCurrent >= 0 ? FPages[static_cast<size_t>(FCurrent)] : nullptr;
}

void TOptionForm::showEvent(QShowEvent* event) {
  TDialogBaseForm::showEvent(event);
  // ShowPage does not set the focus while the dialog is hidden, so the first page gets its focus
  // here.
  if (TOptionBaseFrame* page = CurrentPage()) page->FocusFirstField();
}

void TOptionForm::ShowPage(int index) {
  // The index == FCurrent test ends the re-entry from setCurrentRow below, whose currentRowChanged
  // calls ShowPage again. A row of -1 from an emptied list is ignored as well.
  if (index < 0 || index >= static_cast<int>(FPages.size()) || index == FCurrent) return;
  FCurrent = index;
  TOptionBaseFrame* page = CurrentPage();
  stkPages->setCurrentWidget(page);
  grpPage->setTitle(page->PageCaption());
  if (lstPages->currentRow() != index) lstPages->setCurrentRow(index);
  if (isVisible()) page->FocusFirstField();
}

void TOptionForm::OKClick() {
  // The right the dialog was opened with may have been taken away meanwhile.
  if (!ActingRightHeld(this)) return;
  // Taking the focus commits the field being edited.
  btnOK->setFocus();
  for (TOptionBaseFrame* page : FPages) {
    // Unchanged pages are skipped, and pages saved before a failing one are not undone.
    if (page->HasChanges() && !page->SaveOptions()) {
      ShowInfo(WithCause(GetCaption(QStringLiteral("SaveFailed"), QStringLiteral("The settings could not be saved, please try again.")), FrameManager->FailureCause()),
               this);
      return;
    }
  }
  accept();
}
