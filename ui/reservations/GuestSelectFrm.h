#pragma once
#include <QString>
#include <memory>

#include "ui/framework/DialogBaseFrm.h"

class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTimer;
class TGuest;
class TGuestDataSource;
class TGuestList;

// The guest picker (form name "GuestSelectForm"): the live guests matching all three
// filters (name, e-mail, phone). The search runs 600 ms after the dialog opens and
// 600 ms after the last change of a filter; F5 runs it at once. OK (or a double click)
// takes the selected guest; Add (starting with the name filter as the guest's name) and
// Edit open the guest dialog, and once it has stored
// the guest the picker closes at once with that guest. Add and Edit need the guest
// section's add and edit rights, checked on the buttons and again when they run. OK while a search is still
// waiting runs it instead, so that a row of an outdated result is never taken.
class TGuestSelectForm : public TDialogBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TGuestSelectForm)

 public:
  // nameFilter starts the name filter.
  explicit TGuestSelectForm(const QString& nameFilter, QWidget* parent = nullptr);
  ~TGuestSelectForm() override;

  // Runs the picker modally; on OK guest holds the chosen, added or changed guest (ID
  // included) and the answer is true. Otherwise guest is untouched.
  static bool Execute(TGuest& guest, const QString& nameFilter, QWidget* parent);

  // The guest the picker closed with (valid after OK).
  const TGuest& Answer() const { return *FAnswer; }
  // The selected row's guest (owned by the dialog, valid until the next search), or nullptr.
  const TGuest* SelectedGuest() const;
  // Runs the search with the filters as they are (what F5 and the timer do).
  void Search();
  // The one-shot re-search timer, so that a test can see it running and fire it.
  QTimer* SearchTimer() const { return FSearchTimer; }

 private:
  void ApplyCaptions();
  static bool MayAdd();
  static bool MayEdit();
  void UpdateButtons();
  void OKClick();
  void AddClick();
  void EditClick();
  void ResetExecute();

  std::unique_ptr<TGuestList> FList;
  std::unique_ptr<TGuest> FAnswer;
  TGuestDataSource* FDataSource = nullptr;
  QTimer* FSearchTimer;

  QGroupBox* grpOption;
  QLabel *lblName, *lblEmail, *lblPhone;
  QLineEdit *edtName, *edtEmail, *edtPhone;
  QTableView* grdGuest;
  QAction* SearchAction;
  QAction* ResetAction;
  QPushButton *btnReset, *btnAdd, *btnEdit, *btnOK, *btnCancel;
};
