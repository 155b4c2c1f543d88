#pragma once
#include "model/OperationResult.h"
#include <functional>

#include "ui/framework/DialogBaseFrm.h"

class QLabel;
class QPlainTextEdit;
class QPushButton;

// The note dialog every section uses to edit the free-text note of a record (form name
// "DescriptionEditForm"). It stores nothing itself: the opener either reads the text
// on OK and stores it, or hands a store function that OK calls before closing.
class TDescriptionEditForm : public TDialogBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TDescriptionEditForm)

 public:
  explicit TDescriptionEditForm(const QString& text, QWidget* parent = nullptr);

  QString Text() const;

  // Runs the dialog modally on *text. On OK writes the edited text into *text and
  // returns true; on Cancel leaves *text as it was and returns false.
  static bool Execute(QString* text, QWidget* parent);
  // The same, but OK first calls store with the edited text; when it answers false
  // the dialog says the note was not saved and stays open with the text as typed.
  static bool Execute(QString* text, const std::function<TResult(const QString&)>& store, QWidget* parent);

 private:
  void ApplyCaptions();
  void OKClick();

  std::function<TResult(const QString&)> FStore;

  QLabel* lblDescription;
  QPlainTextEdit* memDescription;
  QPushButton* btnOK;
  QPushButton* btnCancel;
};

// Shows a record's note in a section's note box; a note that could not be read shows
// as such rather than as an empty note.
void ShowNote(QPlainTextEdit* box, const QString& text, const TResult& read);
// A note is edited only from a fresh read: when read failed, says so with the cause and
// answers false, and nothing is opened, so an unread note is never written over.
bool NoteReadForEditing(const TResult& read, QWidget* parent);
