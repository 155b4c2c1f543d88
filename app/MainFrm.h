#pragma once
#include <QMainWindow>
#include <QString>
#include <functional>
#include <vector>

class QLabel;
class QAction;
class QVBoxLayout;
class TMainDataModule;
class TRibbonBar;
class TSectionBaseForm;

// Makes one section screen, parented to the working area.
using TSectionFactory = std::function<TSectionBaseForm*(QWidget* parent)>;

// The one top-level window (form name "MainForm"): ribbon, working area showing one
// section at a time, status bar. Created hidden at start-up; its first showing creates
// the sections the logged-in user may use.
class TMainForm : public QMainWindow {
  Q_OBJECT
  Q_DISABLE_COPY(TMainForm)

 public:
  // dataModule is the open database the backup copies; it must outlive the window.
  explicit TMainForm(TMainDataModule* dataModule, QWidget* parent = nullptr);
  ~TMainForm() override;

  // Replaces the class made for a section form name before the first showing (a
  // null factory leaves that section out). Unknown form names are ignored.
  void SetSectionFactory(const QString& formName, TSectionFactory factory);

  // Makes a created section current; anything else only re-presses the buttons.
  void ShowSection(TSectionBaseForm* section);
  TSectionBaseForm* CurrentSection() const { return FCurrentSection; }
  // The created section of that form name, or null.
  TSectionBaseForm* Section(const QString& formName) const;
  QList<TSectionBaseForm*> CreatedSections() const;

  TRibbonBar* Ribbon() const { return FRibbon; }
  QAction* Action(const QString& name) const;
  QWidget* WorkingArea() const { return FWorkingArea; }

  // Off in tests: closing then neither frees the frame manager nor starts CompressDB.
  void SetShutdownOnClose(bool shutdown) { FShutdownOnClose = shutdown; }
  // True once a restore closed the window: the program must start again on the
  // restored hotel.
  bool RestartRequested() const { return FRestartRequested; }

  // Re-applies every caption of the window (tabs, groups, actions, tips, title).
  void ApplyCaptions();

  // "Corvane Database Backup Files(*.bak)|*.bak" -> "Corvane Database Backup Files (*.bak)".
  static QString FileDialogFilter(const QString& pipeFilter);
  // Where the backup dialogs start: the last backup's folder, else the package's
  // backup folder, else the home folder; never the data folder.
  static QString BackupFolder();

 protected:
  void showEvent(QShowEvent* event) override;
  bool event(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

  // The file the backup writes / the restore reads; empty when the user cancelled.
  // Virtual so that tests can drive backup and restore without a dialog.
  virtual QString AskBackupFileName();
  virtual QString AskRestoreFileName();

 private:
  struct TSectionSlot {
    QString FormName;
    QString ActionName;
    QString RightForm;
    QString RightAction;
    TSectionFactory Factory;
    TSectionBaseForm* Form = nullptr;
  };

  QString GetCaption(const QString& ident, const QString& def) const;
  void CreateActions();
  void CreateRibbon();
  void FirstShow();
  void CreateSections();
  void HideForbidden();
  void ApplyLanguageState();
  // Reads again what another desk changed in the cached staff, rights, settings and
  // captions, and shows it.
  void FollowOtherDesks();
  void FreeSections();
  // Reads the next hidden list whose first search was left for after the first paint,
  // then leaves the one after for the next turn of the event loop.
  void RunNextDeferredSearch();
  const TSectionSlot* SlotOf(const TSectionBaseForm* section) const;
  QString ButtonOfAction(const QString& actionName) const;

  void SectionActionTriggered(const QString& actionName);
  void RefreshExecute();
 public:
  // The user guide in the language (1 English, 2 Spanish): installed under
  // share/doc/velmora/guide beside the program, else the source tree's; empty when
  // neither is there.
  static QString UserGuideFile(int langIndex);

 private:
  // Gives the keys to the shown section's first grid (its list or chart).
  void FocusSection(TSectionBaseForm* section);
  void LanguageExecute(int langIndex);
  void CommonOptionExecute();
  void ChangePasswordExecute();
  void BackupDBExecute();
  void RestoreDBExecute();
  void HelpExecute();
  void AboutExecute();

  TMainDataModule* FDataModule;
  TRibbonBar* FRibbon = nullptr;
  QWidget* FWorkingArea = nullptr;
  QVBoxLayout* FWorkingLayout = nullptr;
  // Above the shown section: what a hotel without rooms or rates must set up first.
  QLabel* FSetupHint = nullptr;
  void ShowSetupHint();
  std::vector<TSectionSlot> FSections;
  TSectionBaseForm* FCurrentSection = nullptr;
  bool FFirstShown = false;
  bool FDeferredSearchesDue = false;  // the hidden lists wait for the first paint
  bool FShutdownOnClose = true;
  bool FRestartRequested = false;
  bool FCloseWithoutAsking = false;
};
