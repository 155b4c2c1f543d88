#pragma once
#include <vector>

#include "ui/framework/DialogBaseFrm.h"

class QGroupBox;
class QListWidget;
class QPushButton;
class QStackedWidget;
class TOptionBaseFrame;

// The settings dialog (form name "OptionForm"): a list of pages on the left, the chosen
// page on the right. OK saves every page that has changes and closes; when a page
// cannot be saved the user is told and the dialog stays open. Cancel saves nothing.
class TOptionForm : public TDialogBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TOptionForm)

 public:
  // firstPage: component name of the page shown first ("CommonOptionFrame"); an
  // unknown name shows the first page.
  explicit TOptionForm(const QString& firstPage, QWidget* parent = nullptr);

  // Runs the dialog modally on the named page.
  static void Execute(const QString& firstPage, QWidget* parent);

  // The page shown now.
  TOptionBaseFrame* CurrentPage() const;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void ShowPage(int index);
  void OKClick();

  std::vector<TOptionBaseFrame*> FPages;
  int FCurrent = -1;

  QListWidget* lstPages;
  QGroupBox* grpPage;
  QStackedWidget* stkPages;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};
