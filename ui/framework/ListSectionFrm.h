#pragma once
#include <QString>
#include <memory>
#include <vector>

#include "data/FrameManagerClasses.h"
#include "ui/framework/SectionBaseFrm.h"

class QAbstractItemModel;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

// The default captions and message identifiers in which list sections differ.
struct TListSectionTexts {
  QString Group;           // grpGroups
  QString DataPage;        // DataPage
  QString DeleteAction;    // DeleteAction
  QString TotalIdent;      // footer row-count message ("Record(s)")
  QString DeleteIdent;     // delete question message
  QString DeleteQuestion;  // its default
  std::vector<QString> ColumnCaptions;  // defaults, in column order
};

// A list section over one entity: a filter group with a search button, a read-only
// grid with a row-count footer and Add/Edit/Delete under it, and a Notes page with the
// selected record's note. It owns the flow every list screen shares: searching and
// focusing the first row, enabling actions by right and selection, re-focusing a
// stored record, asking before a delete, editing the note, and keeping the column
// widths in Config.ini. Subclasses give the filters and the entity operations; they
// normally derive from TRecordSectionForm, which supplies the record-list part.
class TListSectionForm : public TSectionBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TListSectionForm)

 public:
  TListSectionForm(const QString& formName, TListSectionTexts texts, QWidget* parent);

  // Captions, the first search, enable rules, column widths.
  void Initialize() override;
  // The shared captions; a subclass adds its filter labels after calling this.
  void ApplyCaptions() override;
  void RefreshSection() override { Search(); }
  // A section whose first search was left for later searches when it is first shown.
  void SectionShown() override;

  // While set, new list sections leave their first search to RunDeferredSearch or to
  // their first showing: the main window sets it while it makes its sections, so that
  // it shows before the hidden lists are read.
  static void SetDeferFirstSearch(bool defer);
  // Runs the first search left for later, if it has not run yet.
  void RunDeferredSearch();
  bool SearchIsDeferred() const { return !FSearched; }
  // Whether the list is read ahead while hidden, once the window is painted; a list
  // that grows with the hotel's history (the guest book) waits until it is shown.
  virtual bool ReadsAheadWhenHidden() const { return true; }

  // Searches with the current filters, focuses the first row and re-evaluates the
  // enable rules and the note.
  void Search();
  // Searches unless the list is current: searched before, with the filters as they
  // are now, and nothing stored since (here or at another desk). A current list keeps
  // its rows, order and selection.
  void SearchIfStale();
  // The selected row when it lies within the list, else -1.
  int SelectedRow() const;

 protected:
  // A labelled one-line filter in the filter group; Enter in it runs the search.
  QLineEdit* AddFilterField(const QString& labelName, const QString& editName);
  QLabel* FilterLabel(const QString& labelName) const;
  // Shows model in the grid. The model must stay until DetachModel.
  void AttachModel(QAbstractItemModel* model);
  // Saves the column widths and takes the model out of the grid; the owner of the
  // model calls it before freeing the model.
  void DetachModel();
  QTableView* Grid() const { return grdData; }
  // A filter control of the subclass's own kind (a date field, a menu button) in the
  // filter group, before the search button, with spacing before it.
  void AddFilterWidget(QWidget* widget, int spacingBefore = 0);
  QGroupBox* FilterGroup() const { return grpGroups; }
  // The pages under the splitter; the Notes page is the only one at first.
  QTabWidget* DetailPages() const { return pgcDescription; }
  // A button for action in the row under the grid, after the ones there already.
  QPushButton* AddGridButton(QAction* action, const QString& objectName);
  // Re-evaluates the enable rules (after a change made without a search).
  void EvaluateActions() { UpdateActions(); }

  // Hooks for sections that show more than the note of the selected record.
  // After the shared enable rules; selected tells whether a row is selected.
  virtual void UpdateSectionActions(bool selected) { Q_UNUSED(selected); }
  // After the note; row is -1 when nothing is selected.
  virtual void ShowRecordDetails(int row) { Q_UNUSED(row); }
  // Where a stored record that the filters leave out is focused: the first row, or
  // the last when this answers true.
  virtual bool FocusLastRowWhenMissing() const { return false; }
  // The state of the filters a search reads, to tell whether the list is current:
  // the texts and choices of the filter group's fields, and today's date (periods are
  // counted from it). A section with a filter kept elsewhere adds it.
  virtual QString SearchKey() const;
  // Whether the columns share the grid's width; a grid with many columns answers false
  // and scrolls sideways instead of cutting every text short.
  virtual bool FitsColumnsToWidth() const { return true; }
  // The question asked before deleting row's record; the section's delete message
  // unless the section names the record.
  virtual QString DeleteQuestion(int row) const;

  // Entity hooks.
  // Fills the list from the filters; the read's result (a failure is told to the clerk).
  virtual TResult SearchRecords() = 0;
  virtual int RecordCount() const = 0;
  virtual QString RecordID(int row) const = 0;
  // Open the record dialog on a new record / on a copy of row's record. The ID of the
  // stored record, or empty when the dialog was cancelled.
  virtual QString AddRecord() = 0;
  virtual QString EditRecord(int row) = 0;
  virtual TResult DeleteRecord(const QString& id) = 0;
  virtual QString LoadDescription(const QString& id) = 0;
  virtual TResult SaveDescription(const QString& id, const QString& text) = 0;
  virtual void SetColumnCaptions(const std::vector<QString>& captions) = 0;
  // Fits the columns when the grid's viewport is resized; a section watching more
  // hands the other events on to it.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void UpdateActions();
  void ShowDescription();
  void FocusRow(int row);
  // Focuses the last row whose record has id, stepping back from the last row; the
  // first row when none has it.
  void FocusRecord(const QString& id);
  void FitColumns();

  // The action is enabled and its right still held (said when not); false stops it.
  bool MayRun(QAction* action);
  void AddExecute();
  void EditExecute();
  void DeleteExecute();
  void DescriptionEditExecute();

  TListSectionTexts FTexts;
  bool FModelAttached = false;
  // What the last search read: the stored data's mark taken before it, its filters.
  bool FSearched = false;
  TDataMark FSearchMark;
  QString FSearchKey;
  // Times the selected record's description and details were shown: a search shows
  // them once, when choosing its first row did not already.
  quint64 FDescriptionsShown = 0;

  QGroupBox* grpGroups;
  QHBoxLayout* FFilterLayout;
  QTabWidget* pgcData;
  QWidget* DataPage;
  QTableView* grdData;
  QTabWidget* pgcDescription;
  QWidget* DescriptionTab;
  QPlainTextEdit* memDescription;
  QAction* SearchAction;
  QAction* AddAction;
  QAction* EditAction;
  QAction* DeleteAction;
  QAction* DescriptionEditAction;
  QHBoxLayout* FGridButtons = nullptr;
};

// The record-list part of a list section: owns the entity's list and list model
// (TDataSource over TList of TRecord), and adds and edits records through the
// entity's dialog. TRecord needs ID() and Assign().
template <class TRecord, class TList, class TDataSource>
class TRecordSectionForm : public TListSectionForm {
 public:
  TRecordSectionForm(const QString& formName, TListSectionTexts texts, QWidget* parent)
      : TListSectionForm(formName, std::move(texts), parent), FList(std::make_unique<TList>()) {
    FDataSource = new TDataSource(FList.get(), this);
    AttachModel(FDataSource);
  }
  ~TRecordSectionForm() override {
    // The model detaches from the list when it goes, so it goes first.
    DetachModel();
    delete FDataSource;
  }

  TList* List() const { return FList.get(); }
  // The selected record (owned by the list), or nullptr.
  TRecord* SelectedRecord() const {
    const int row = SelectedRow();
    return row < 0 ? nullptr : FList->Items(row);
  }

 protected:
  // Runs the entity's dialog on record; true when it stored the record.
  virtual bool ExecuteEditor(TRecord& record) = 0;

  int RecordCount() const override { return FList->Count(); }
  QString RecordID(int row) const override {
    // A list that keeps its rows packed gives the ID without building the record:
    // finding a stored record walks the whole list.
    if constexpr (requires(const TList& list) { list.IDAt(row); })
      return FList->IDAt(row);
    else
      return FList->Items(row)->ID();
  }
  QString AddRecord() override {
    TRecord record;
    return ExecuteEditor(record) ? record.ID() : QString();
  }
  QString EditRecord(int row) override {
    // A copy, so that Cancel leaves the list untouched.
    TRecord copy;
    copy.Assign(*FList->Items(row));
    return ExecuteEditor(copy) ? copy.ID() : QString();
  }
  void SetColumnCaptions(const std::vector<QString>& captions) override {
    FDataSource->SetColumnCaptions(captions);
  }

 private:
  std::unique_ptr<TList> FList;
  TDataSource* FDataSource = nullptr;
};
