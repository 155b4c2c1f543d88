/*
 * Shows today's housekeeping state of every room in a grid and lets the clerk change it. Search
 * reads all rows for the current date into FRows. ShowRows filters them by the state combo into
 * FShown, whose pointers point into FRows and whose index is the grid row, so FShown has to be
 * rebuilt each time FRows is refilled. The Clean, Dirty and Inspected actions, the out-of-order
 * dialog and the letter keys on the grid all act on SelectedRoom, then search again and refocus
 * the same room. Print re-reads the rows, writes a PDF grouped by floor or room type, and then
 * offers to print it.
 */
#include "ui/rooms/HousekeepingSectionFrm.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPrinter>
#include <QStandardPaths>
#include <QTableView>
#include <QVBoxLayout>

#include "data/ConfigUtils.h"
#include "data/SQLUtils.h"
#include "data/engine/FailureUtils.h"
#include "documents/HousekeepingPDF.h"
#include "documents/PDFUtils.h"
#include "ui/framework/ActionRightUtils.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/GridUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/reservations/PDFConfirmFrm.h"
#include "ui/rooms/OutOfOrderEditFrm.h"
#include "ui/today/DayGridModel.h"

namespace {

// Turns the UTF-8 literals of the tables below into QString.
QString Str(const char* text) { return QString::fromUtf8(text); }

struct TStateColumn {
  const char* Name;
  const char* Caption;
};
// Name is both the column name and the caption key, and Caption is the default caption. This order
// sets the model's columns and has to match the order of the cells built in ShowRows.
const TStateColumn kColumns[] = {
    {"colRoom", "Room"},   {"colRoomType", "Room Type"},       {"colFloor", "Floor"},
    {"colState", "State"}, {"colGuest", "Guest"},              {"colOutOfOrder", "Out of Order"},
    {"colChangedBy", "Changed By"}, {"colChangedAt", "Changed At"},
};

// The state filter's entries: 0 all, then the states in order.
const TRoomState kStates[] = {TRoomState::Clean, TRoomState::Dirty, TRoomState::Inspected, TRoomState::OutOfOrder};

// The letter after the caption's "&", upper case; empty when it has none.
QString Mnemonic(const QString& caption) {
  // For example, "Out of &order..." gives "O", and "A&&B&c" skips the escaped "&&" and gives "C".
  // A trailing "&" has no letter after it, and the i + 1 bound stops the loop before it.
  for (int i = 0; i + 1 < caption.size(); ++i) {
    if (caption[i] != QLatin1Char('&')) continue;
    if (caption[i + 1] == QLatin1Char('&')) {
      ++i;
      continue;
    }
    return caption.mid(i + 1, 1).toUpper();
  }
  return QString();
}

// For example, "Out of &order..." becomes "Out of order" in the key hint.
QString Plain(QString caption) {
  caption.remove(QLatin1Char('&'));
  if (caption.endsWith(QStringLiteral("..."))) caption.chop(3);
  return caption;
}

}  // namespace

THousekeepingSectionForm::THousekeepingSectionForm(QWidget* parent)
    : TSectionBaseForm(QStringLiteral("HousekeepingSectionForm"), parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);
  auto* group = new QGroupBox(this);
  group->setObjectName(QStringLiteral("grpGroups"));
  auto* filters = new QHBoxLayout(group);
  lblState = new QLabel(group);
  lblState->setObjectName(QStringLiteral("lblState"));
  cbbState = new QComboBox(group);
  cbbState->setObjectName(QStringLiteral("cbbState"));
  lblState->setBuddy(cbbState);
  lblGroupBy = new QLabel(group);
  lblGroupBy->setObjectName(QStringLiteral("lblGroupBy"));
  cbbGroupBy = new QComboBox(group);
  cbbGroupBy->setObjectName(QStringLiteral("cbbGroupBy"));
  lblGroupBy->setBuddy(cbbGroupBy);
  filters->addWidget(lblState);
  filters->addWidget(cbbState);
  filters->addSpacing(16);
  filters->addWidget(lblGroupBy);
  filters->addWidget(cbbGroupBy);
  filters->addStretch(1);
  layout->addWidget(group);

  grdData = MakeDataGrid(this);
  std::vector<TDayGridModel::TColumn> columns;
  for (const TStateColumn& c : kColumns) columns.push_back({Str(c.Name), false});
  FModel = new TDayGridModel(columns, this);
  grdData->setModel(FModel);
  // The filter lets eventFilter turn a plain letter typed on the grid into the matching state
  // action.
  grdData->installEventFilter(this);
  layout->addWidget(grdData, 1);
  lblKeys = new QLabel(this);
  lblKeys->setObjectName(QStringLiteral("lblKeys"));
  layout->addWidget(lblKeys);

  CleanAction = NewFormAction("CleanAction", this);
  DirtyAction = NewFormAction("DirtyAction", this);
  InspectedAction = NewFormAction("InspectedAction", this);
  OutOfOrderAction = NewFormAction("OutOfOrderAction", this);
  PrintAction = NewFormAction("PrintAction", this);
  layout->addLayout(ActionButtonRow(this, {{CleanAction, "btnClean"},
                                           {DirtyAction, "btnDirty"},
                                           {InspectedAction, "btnInspected"},
                                           {OutOfOrderAction, "btnOutOfOrder"},
                                           {PrintAction, "btnPrint"}}));
  connect(CleanAction, &QAction::triggered, this, [this] { ChangeState(TRoomState::Clean); });
  connect(DirtyAction, &QAction::triggered, this, [this] { ChangeState(TRoomState::Dirty); });
  connect(InspectedAction, &QAction::triggered, this, [this] { ChangeState(TRoomState::Inspected); });
  connect(OutOfOrderAction, &QAction::triggered, this, &THousekeepingSectionForm::OutOfOrderExecute);
  connect(PrintAction, &QAction::triggered, this, &THousekeepingSectionForm::PrintExecute);
  // activated fires only on the user's choice, so refilling the combo in ApplyCaptions does not
  // trigger it; ApplyCaptions calls ShowRows itself.
  connect(cbbState, &QComboBox::activated, this, [this] { ShowRows(); });
  // Moving the current row re-evaluates the actions, because every action except Print needs a
  // selected room.
  connect(grdData->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          &THousekeepingSectionForm::UpdateActions);
  Initialize();
}

// Saves the column layout that Initialize loaded.
THousekeepingSectionForm::~THousekeepingSectionForm() { SaveGridLayout(FormName(), grdData); }

void THousekeepingSectionForm::Initialize() {
  ApplyCaptions();
  UpdateActions();
  LoadGridLayout(FormName(), grdData);
}

void THousekeepingSectionForm::ApplyCaptions() {
  findChild<QGroupBox*>(QStringLiteral("grpGroups"))
      ->setTitle(GetCaption(QStringLiteral("grpGroups"), QStringLiteral("Housekeeping")));
  lblState->setText(GetControlCaption(lblState, QStringLiteral("S&how")));
  lblGroupBy->setText(GetControlCaption(lblGroupBy, QStringLiteral("List &grouped by")));
  // The chosen filter survives the refill. qMax turns the -1 of a still empty combo into 0, "All
  // rooms".
  const int state = qMax(0, cbbState->currentIndex());
  cbbState->clear();
  cbbState->addItem(GetCaption(QStringLiteral("AllRooms"), QStringLiteral("All rooms")));
  // Entry i + 1 is kStates[i], the mapping ShowRows uses to turn the index back into a state.
  for (TRoomState s : kStates) cbbState->addItem(RoomStateText(static_cast<int>(s)));
  cbbState->setCurrentIndex(state);
  // Grouping index 0 is floor and index 1 is room type, which is how PrintExecute reads it.
  const int grouping = qMax(0, cbbGroupBy->currentIndex());
  cbbGroupBy->clear();
  cbbGroupBy->addItem(GetCaption(QStringLiteral("ByFloor"), QStringLiteral("Floor")));
  cbbGroupBy->addItem(GetCaption(QStringLiteral("ByRoomType"), QStringLiteral("Room type")));
  cbbGroupBy->setCurrentIndex(grouping);
  CleanAction->setText(GetActionCaption(CleanAction, QStringLiteral("&Clean")));
  DirtyAction->setText(GetActionCaption(DirtyAction, QStringLiteral("&Dirty")));
  InspectedAction->setText(GetActionCaption(InspectedAction, QStringLiteral("&Inspected")));
  OutOfOrderAction->setText(GetActionCaption(OutOfOrderAction, QStringLiteral("Out of &order...")));
  PrintAction->setText(GetActionCaption(PrintAction, QStringLiteral("&Print list...")));
  // The one-key changes, as the buttons' underlined letters give them.
  QStringList keys;
  // Built from the translated action texts, so the hint shows the same letters that ActionOfKey
  // matches; with the default captions the first entry is "C Clean". Print has no key and is left
  // out.
  for (QAction* action : {CleanAction, DirtyAction, InspectedAction, OutOfOrderAction})
    keys << Mnemonic(action->text()) + QStringLiteral(" ") + Plain(action->text());
  lblKeys->setText(GetCaption(QStringLiteral("KeysHint"), QStringLiteral("Keys on the list: %1"))
                       .arg(keys.join(QStringLiteral(" · "))));
  QStringList captions;
  for (const TStateColumn& c : kColumns) captions << GetCaption(Str(c.Name), Str(c.Caption));
  FModel->SetCaptions(captions);
  AddFooterCount(grdData, QStringLiteral(",0 ") + GetCaption(QStringLiteral("RoomTotal"), QStringLiteral("Room(s)")), 0);
  FitColumnsToTexts(grdData);
  // Rebuilds the rows so the State column shows the new state captions.
  ShowRows();
}

void THousekeepingSectionForm::SectionShown() {
  // Re-reads when there has been no search yet, the day has turned since the last read, or
  // FrameManager reports data changed since the mark taken at that read. With no FrameManager it
  // calls Search, which then returns at once.
  if (!FSearched || FSearchDay != QDate::currentDate() || !FrameManager || FrameManager->DataChangedSince(FSearchMark))
    Search();
  grdData->setFocus(Qt::OtherFocusReason);
}

void THousekeepingSectionForm::Search() {
  if (!FrameManager) return;
  // The selected room's ID is copied before the read, because the read refills FRows, which the
  // FShown pointers point into.
  const TRoomStateRow* selected = SelectedRoom();
  const QString keep = selected ? selected->RoomID : QString();
  // The mark is taken before reading, so a change made while the read runs still counts as newer
  // in SectionShown.
  FSearchMark = FrameManager->DataMark();
  const TResult read = FrameManager->GetRoomStates(QDate::currentDate(), &FRows);
  // These are set even when the read fails, so SectionShown does not retry until data changes or
  // the day turns.
  FSearched = true;
  FSearchDay = QDate::currentDate();
  ShowRows();
  FocusRoom(keep);
  SayIfReadFailed(read);
}

void THousekeepingSectionForm::ShowRows() {
  const int filter = cbbState->currentIndex();
  FShown.clear();
  std::vector<std::vector<TDayGridModel::TCell>> cells;
  for (const TRoomStateRow& row : FRows) {
    // Index 0 shows every room and index n shows kStates[n - 1]; a -1 from an empty combo also
    // shows every room.
    if (filter > 0 && row.State != kStates[filter - 1]) continue;
    // FShown[i] is grid row i; the pointer stays valid only until FRows is refilled.
    FShown.push_back(&row);
    QString out;
    // Only out-of-order rooms show their period from OutFrom to OutTo, followed by ": " and the
    // reason when a reason is stored.
    if (row.State == TRoomState::OutOfOrder)
      out = QStringLiteral("%1 – %2").arg(DateToStr(row.OutFrom), DateToStr(row.OutTo)) +
            (row.OutReason.isEmpty() ? QString() : QStringLiteral(": ") + row.OutReason);
    cells.push_back({{row.Name, {}},
                     {row.RoomType, {}},
                     {row.Floor, {}},
                     {RoomStateText(static_cast<int>(row.State)), {}},
                     {row.Guest, {}},
                     {out, {}},
                     {row.ChangedBy, {}},
                     {row.ChangedAt.left(16), {}}});
  }
  FModel->SetRows(std::move(cells));
  WidenColumnsToTexts(grdData);
  // Runs after the rebuild, since the new rows may leave a different room current, or none.
  UpdateActions();
}

const TRoomStateRow* THousekeepingSectionForm::SelectedRoom() const {
  const QModelIndex current = grdData->currentIndex();
  // The bound check covers a current index that outlives a shrink of FShown.
  if (!current.isValid() || current.row() >= static_cast<int>(FShown.size())) return nullptr;
  return FShown[static_cast<size_t>(current.row())];
}

void THousekeepingSectionForm::FocusRoom(const QString& roomID) {
  // Falls back to the first row when roomID is not shown, because it was filtered out or is gone;
  // with no rows shown nothing is selected.
  int row = FShown.empty() ? -1 : 0;
  // The loop keeps the last match, so with duplicate IDs the later row wins.
  for (size_t i = 0; i < FShown.size(); ++i)
    if (FShown[i]->RoomID == roomID) row = static_cast<int>(i);
  if (row >= 0) grdData->setCurrentIndex(FModel->index(row, 0));
  UpdateActions();
}

void THousekeepingSectionForm::UpdateActions() {
  const TRoomStateRow* room = SelectedRoom();
  // The three state actions share the StateAction right, while out of order and print are checked
  // by their own action names. Print needs no selected room because it covers all rows.
  const bool canChange = HasRight(QStringLiteral("StateAction"));
  CleanAction->setEnabled(room && canChange);
  DirtyAction->setEnabled(room && canChange);
  InspectedAction->setEnabled(room && canChange);
  OutOfOrderAction->setEnabled(room && HasRight(OutOfOrderAction->objectName()));
  PrintAction->setEnabled(HasRight(PrintAction->objectName()));
}

QAction* THousekeepingSectionForm::ActionOfKey(const QString& text) const {
  // Only a single letter counts, so digits, arrows and other keys with no text go on to the grid.
  // Matching ignores case because Mnemonic returns upper case.
  if (text.size() != 1 || !text[0].isLetter()) return nullptr;
  for (QAction* action : {CleanAction, DirtyAction, InspectedAction, OutOfOrderAction})
    if (Mnemonic(action->text()) == text.toUpper()) return action;
  return nullptr;
}

bool THousekeepingSectionForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grdData && event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // Shift and keypad are masked out so that "c" and "C" both act; any Ctrl, Alt or Meta leaves
    // the key to the grid.
    const Qt::KeyboardModifiers mods = key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (mods == Qt::NoModifier) {
      if (QAction* action = ActionOfKey(key->text())) {
        action->trigger();
        // Answering true keeps the grid from also using the letter for its own keyboard search.
        return true;
      }
    }
  }
  return TSectionBaseForm::eventFilter(watched, event);
}

void THousekeepingSectionForm::ChangeState(TRoomState state) {
  const TRoomStateRow* room = SelectedRoom();
  // The enabled state of CleanAction stands for all three state actions, which UpdateActions sets
  // alike.
  if (!room || !CleanAction->isEnabled()) return;
  // When RightStillHeld answers false, nothing is stored and the actions are re-evaluated.
  if (!RightStillHeld(FormName(), QStringLiteral("StateAction"), this)) {
    UpdateActions();
    return;
  }
  // The ID is copied because Search below refills FRows, after which room no longer points at
  // valid data.
  const QString roomID = room->RoomID;
  const TResult stored = FrameManager->SetRoomState(roomID, state);
  // A failed save is reported, but the list is still re-read so it shows what is actually stored.
  if (!stored)
    ShowInfo(WithCause(GetCaption(QStringLiteral("StateNotSaved"), QStringLiteral("The state of room %1 could not be saved."))
                           .arg(room->Name),
                       stored.Why()),
             this);
  Search();
  FocusRoom(roomID);
  // The next room is where the eyes go after a change made by key.
  const QModelIndex current = grdData->currentIndex();
  // Steps on only after a successful save and only in the all-rooms view. Under a state filter the
  // changed room may drop out, so focus stays where FocusRoom put it. For example, after Dirty on
  // row 3 of all rooms, row 4 becomes current.
  if (stored && current.isValid() && current.row() + 1 < FModel->rowCount() && cbbState->currentIndex() == 0)
    grdData->setCurrentIndex(FModel->index(current.row() + 1, current.column()));
}

void THousekeepingSectionForm::OutOfOrderExecute() {
  const TRoomStateRow* room = SelectedRoom();
  if (!room || !OutOfOrderAction->isEnabled()) return;
  if (!RightStillHeld(FormName(), OutOfOrderAction->objectName(), this)) {
    UpdateActions();
    return;
  }
  // acting is held to the end of the method, so it spans the edit dialog.
  TActingRight acting(FormName(), OutOfOrderAction->objectName());
  const QString roomID = room->RoomID;
  // A cancelled edit leaves the list as it is; otherwise the list is re-read and the room
  // refocused.
  if (!TOutOfOrderEditForm::Execute(roomID, room->Name, this)) return;
  Search();
  FocusRoom(roomID);
}

void THousekeepingSectionForm::PrintExecute() {
  if (!PrintAction->isEnabled()) return;
  if (!RightStillHeld(FormName(), PrintAction->objectName(), this)) {
    UpdateActions();
    return;
  }
  // Re-reads first so the document holds current states. The state filter is not applied, so the
  // document covers every row read.
  Search();
  const THousekeepingGrouping grouping =
      cbbGroupBy->currentIndex() == 1 ? THousekeepingGrouping::RoomType : THousekeepingGrouping::Floor;
  QFileDialog dialog(this);
  dialog.setObjectName(QStringLiteral("SaveDocumentDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QStringLiteral("PDF Files (*.pdf)"));
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  const QString last = ReadDocumentFolder();
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // Starts in the last folder used if it still exists, else in the user's documents folder, else
  // where QFileDialog starts by default.
  if (!last.isEmpty() && QDir(last).exists()) dialog.setDirectory(last);
  else if (!documents.isEmpty() && QDir(documents).exists()) dialog.setDirectory(documents);
  // Proposes "Housekeeping" followed by today as yyyyMMdd; setDefaultSuffix adds ".pdf" when the
  // name is typed without it.
  dialog.selectFile(QStringLiteral("Housekeeping") + QDate::currentDate().toString(QStringLiteral("yyyyMMdd")));
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString fileName = dialog.selectedFiles().constFirst();
  // The day is taken once, so the file and a later printout carry the same date even across
  // midnight.
  const QDate day = QDate::currentDate();
  QString reason;
  if (!WriteHousekeepingList(fileName, FRows, day, grouping, &reason)) {
    ShowInfo(WithCause(GetCaption(QStringLiteral("ListFailed"), QStringLiteral("The housekeeping list could not be written to %1."))
                           .arg(QDir::toNativeSeparators(fileName)),
                       reason),
             this);
    return;
  }
  // The folder is remembered only after a successful write.
  WriteDocumentFolder(QFileInfo(fileName).absolutePath());
  // The lambda captures a copy of the rows, so a later Search that refills FRows cannot change
  // what the printout uses.
  const std::vector<TRoomStateRow> rows = FRows;
  TPDFConfirmForm::Execute(GetCaption(QStringLiteral("ListName"), QStringLiteral("housekeeping list")), fileName, this,
                           [rows, day, grouping](QPrinter* printer) {
                             // Calls the same writer again with no file name and a page writer
                             // made for the chosen printer.
                             return WriteHousekeepingList(QString(), rows, day, grouping, nullptr,
                                                          CreatePageWriter(printer));
                           });
}
