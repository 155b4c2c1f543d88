#pragma once
#include <memory>

#include "ui/framework/DialogBaseFrm.h"

class QAction;
class QLabel;
class QPushButton;
class QTableView;
class TLookup;
class TLookupDataSource;
class TLookupList;

// The editor of the entries of one lookup type (form name "LookupEditForm"), opened
// through ShowLookupEditor. Entries are stored by the entry dialog as they are added
// or changed, and deleted at once; closing stores nothing.
class TLookupEditForm : public TDialogBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TLookupEditForm)

 public:
  // title: window title and heading, also the type name in messages and in the entry
  // dialog; caption: the name column's caption.
  TLookupEditForm(int lookupType, const QString& title, const QString& caption, QWidget* parent = nullptr);
  ~TLookupEditForm() override;

  int LookupType() const { return FLookupType; }
  // The entry of the selected row, or nullptr. Owned by the editor.
  TLookup* SelectedEntry() const;

 private:
  void ApplyCaptions();
  // The heading's text, which names the type in messages and in the entry dialog.
  QString TypeName() const;
  void UpdateActions();
  int SelectedRow() const;
  // Makes row current and selected; does nothing outside the rows.
  void FocusRow(int row);
  void AddClick();
  void EditClick();
  void DeleteClick();
  // Reloads the entries as stored and selects currentID's row when it is there.
  void ShowStored(QString currentID);  // a copy: the reload frees the entry it came from

  int FLookupType;
  QString FTitle;
  QString FCaption;
  std::unique_ptr<TLookupList> FList;
  TLookupDataSource* FDataSource = nullptr;

  QLabel* lblCaption;
  QTableView* grdLookup;
  QAction* AddAction;
  QAction* EditAction;
  QAction* DeleteAction;
  QPushButton* btnAdd;
  QPushButton* btnEdit;
  QPushButton* btnDelete;
  QPushButton* btnClose;
};
