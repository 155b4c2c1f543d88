#pragma once
#include "model/GuestDSClasses.h"
#include "ui/framework/ListSectionFrm.h"

class QLineEdit;

// The guest book (form name "GuestSectionForm"): live guests filtered by name, e-mail
// and phone, added and changed in the guest dialog.
class TGuestSectionForm : public TRecordSectionForm<TGuest, TGuestList, TGuestDataSource> {
 public:
  explicit TGuestSectionForm(QWidget* parent = nullptr);

  void ApplyCaptions() override;
  // Thousands of guests: read when the clerk comes for them, not at every login.
  bool ReadsAheadWhenHidden() const override { return false; }

 protected:
  TResult SearchRecords() override;
  // From the row's bytes: the record is not made for it.
  QString RecordID(int row) const override { return List()->ID(row); }
  // Edits a copy of the guest as stored now (the list keeps only what it shows).
  QString EditRecord(int row) override;
  bool ExecuteEditor(TGuest& guest) override;
  TResult DeleteRecord(const QString& id) override;
  QString LoadDescription(const QString& id) override;
  TResult SaveDescription(const QString& id, const QString& text) override;
  // Letters typed on the list start a new name search (the clerk looking a guest up
  // types the name at once); arrows, Enter and shortcuts keep working on the list.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QLineEdit* edtName;
  QLineEdit* edtEmail;
  QLineEdit* edtPhone;
};
