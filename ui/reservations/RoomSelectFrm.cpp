/*
 * Implements the room picker, which searches free rooms for a stay and party and returns the offer
 * chosen. Every change to the dates or party restarts a search timer. Search reads all offers into
 * FAll, and ShowOffers copies them into FList, the list the grid shows: either one row per offer,
 * or one row per room whose rate the + and - keys step through, using FRowOffers and FRowRate.
 * FSearched records the stay last searched, and OK searches again instead of accepting when the
 * typed stay differs from it. Execute copies the selected row into the caller's answer.
 */
#include "ui/reservations/RoomSelectFrm.h"

#include <QAction>
#include <QCheckBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "data/FrameManagerClasses.h"
#include "data/StayUtils.h"
#include "model/RoomSelectDSClasses.h"
#include "ui/framework/DateTimeUtils.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/GridUtils.h"
#include "ui/framework/PickerUtils.h"

namespace {

// The upper bound for each party-size field.
constexpr int kMaxPersons = 1000;

// The minimum is 1 for adults and 0 for children and infants.
QSpinBox* PersonField(const char* name, int minimum, QWidget* parent) {
  auto* field = new QSpinBox(parent);
  field->setObjectName(QLatin1String(name));
  field->setRange(minimum, kMaxPersons);
  field->setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
  field->setAlignment(Qt::AlignRight);
  // Wide enough for four digits plus the spin arrows.
  field->setMinimumWidth(field->fontMetrics().horizontalAdvance(QStringLiteral("0000")) + 40);
  return field;
}

TDateField* StayDateField(const char* name, QWidget* parent) {
  auto* field = new TDateField(parent);
  field->setObjectName(QLatin1String(name));
  field->SetTodayButtonVisible(true);
  field->SetClearButtonVisible(false);
  field->SetInvalidBecomesToday(true);
  return field;
}

}  // namespace

// The opening stay is kept in the FOpen fields for Reset. FAll holds every offer found, and FList
// holds the rows shown.
TRoomSelectForm::TRoomSelectForm(int adults, int children, const QString& reservationID, int infants,
                                 const QDate& checkOut, const QDate& checkIn, QWidget* parent)
    : TDialogBaseForm(QStringLiteral("RoomSelectForm"), parent),
      FReservationID(reservationID),
      FOpenCheckIn(checkIn),
      FOpenCheckOut(checkOut),
      FOpenAdults(adults),
      FOpenChildren(children),
      FOpenInfants(infants),
      FList(std::make_unique<TRoomSelectList>()),
      FAll(std::make_unique<TRoomSelectList>()) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 10);
  layout->setSpacing(10);

  grpOption = new QGroupBox(this);
  grpOption->setObjectName(QStringLiteral("grpOption"));
  QHBoxLayout* options = PickerOptionRow(grpOption);
  edtCheckIn = StayDateField("edtCheckIn", grpOption);
  edtCheckOut = StayDateField("edtCheckOut", grpOption);
  edtAdultNum = PersonField("edtAdultNum", 1, grpOption);
  edtChildNum = PersonField("edtChildNum", 0, grpOption);
  edtInfantNum = PersonField("edtInfantNum", 0, grpOption);
  lblCheckIn = AddPickerField(options, "lblCheckIn", edtCheckIn);
  lblCheckOut = AddPickerField(options, "lblCheckOut", edtCheckOut);
  lblAdultNum = AddPickerField(options, "lblAdultNum", edtAdultNum);
  lblChildNum = AddPickerField(options, "lblChildNum", edtChildNum);
  lblInfantNum = AddPickerField(options, "lblInfantNum", edtInfantNum);
  options->addStretch(1);
  chkOneRow = new QCheckBox(grpOption);
  chkOneRow->setObjectName(QStringLiteral("chkOneRow"));
  options->addWidget(chkOneRow);
  layout->addWidget(grpOption);

  grdRoom = new QTableView(this);
  grdRoom->setObjectName(QStringLiteral("grdRoom"));
  SetupPickerGrid(grdRoom);
  // Rows, selection and grid lines in the palette's colours, readable in any palette.
  // Typing a room's name jumps to it.
  EnableTypeToFind(grdRoom, 0);
  grdRoom->setMinimumSize(720, 300);
  // The model shows FList, so what the grid shows can differ from FAll.
  FDataSource = new TRoomSelectDataSource(FList.get(), this);
  grdRoom->setModel(FDataSource);
  grdRoom->horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
  // The room column may be widened further in ApplyCaptions to fit the footer count.
  grdRoom->setColumnWidth(0, 90);
  grdRoom->setColumnWidth(1, 160);
  layout->addWidget(grdRoom, 1);
  AttachFooter(grdRoom);

  // F5 searches at once without waiting for the timer, and F6 resets.
  SearchAction = AddShortcutAction(this, "SearchAction", Qt::Key_F5);
  ResetAction = AddShortcutAction(this, "ResetAction", Qt::Key_F6);

  auto* buttons = new QHBoxLayout;
  btnReset = new QPushButton(this);
  btnReset->setObjectName(QStringLiteral("btnReset"));
  // Auto-default is off so that Reset never takes Enter; OK is made the default button below.
  btnReset->setAutoDefault(false);
  btnReset->setMinimumWidth(88);
  buttons->addWidget(btnReset);
  buttons->addStretch(1);
  btnOK = new QPushButton(this);
  btnOK->setObjectName(QStringLiteral("btnOK"));
  btnOK->setDefault(true);
  btnCancel = new QPushButton(this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  for (QPushButton* button : {btnOK, btnCancel}) {
    button->setMinimumWidth(88);
    buttons->addWidget(button);
  }
  layout->addLayout(buttons);

  // ApplyCaptions needs the data source and the footer made above.
  ApplyCaptions();
  // The values are set before any signal is connected, so they start neither the check-out rule
  // nor a search; the timer started at the end runs the first search.
  edtCheckIn->SetDate(checkIn);
  edtCheckOut->SetDate(checkOut);
  edtAdultNum->setValue(adults);
  edtChildNum->setValue(children);
  edtInfantNum->setValue(infants);
  // The grid is still empty here, so OK starts disabled.
  UpdateOKButton();

  // Each restart of this timer delays the search, and its timeout runs Search.
  FSearchTimer = NewSearchTimer(this);
  connect(FSearchTimer, &QTimer::timeout, this, &TRoomSelectForm::Search);

  for (QWidget* field : std::initializer_list<QWidget*>{edtCheckIn, edtCheckOut, edtAdultNum, edtChildNum, edtInfantNum})
    ForwardArrowKeys(field, grdRoom);
  for (QSpinBox* field : {edtAdultNum, edtChildNum, edtInfantNum}) {
    // The filter turns a party size left as no number into the field's minimum when focus leaves
    // it.
    field->installEventFilter(this);
    connect(field, &QSpinBox::valueChanged, this, &TRoomSelectForm::RestartSearchTimer);
  }
  // The check-out rule waits for a finished check-in; the wait restarts on every key.
  connect(edtCheckIn, &TDateField::DateChanged, this, &TRoomSelectForm::CheckInChanged);
  // Changing check-out only restarts the wait; unlike check-in, it runs no date rule.
  connect(edtCheckOut, &TDateField::DateChanged, this, &TRoomSelectForm::RestartSearchTimer);
  for (TDateField* field : {edtCheckIn, edtCheckOut})
    connect(field, &QLineEdit::textEdited, this, &TRoomSelectForm::RestartSearchTimer);
  connect(grdRoom->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TRoomSelectForm::UpdateOKButton);
  connect(FDataSource, &QAbstractItemModel::modelReset, this, &TRoomSelectForm::UpdateOKButton);
  // A double-click goes through OKClick, so it is held to the same stay check as the OK button.
  connect(grdRoom, &QTableView::doubleClicked, this, &TRoomSelectForm::OKClick);
  connect(SearchAction, &QAction::triggered, this, &TRoomSelectForm::Search);
  // Toggling rebuilds the rows from FAll without a new search, then selects the first row.
  connect(chkOneRow, &QCheckBox::toggled, this, [this] {
    ShowOffers();
    FocusGridRow(grdRoom, 0);
    UpdateOKButton();
  });
  // The grid's filter catches + and - for StepRate.
  grdRoom->installEventFilter(this);
  connect(ResetAction, &QAction::triggered, this, &TRoomSelectForm::ResetExecute);
  connect(btnReset, &QPushButton::clicked, this, &TRoomSelectForm::ResetExecute);
  connect(btnOK, &QPushButton::clicked, this, &TRoomSelectForm::OKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  FSearchTimer->start();
  SetResizable();  // it holds a list: the clerk may want it larger
  FixSizeAndCentre();
}

TRoomSelectForm::~TRoomSelectForm() {
  // Hiding the dialog finishes a date being typed; its rules must not run now.
  DetachFieldSlots(this);
  // The model detaches from the list when it goes, so it goes first.
  grdRoom->setModel(nullptr);
  delete FDataSource;
}

bool TRoomSelectForm::Execute(int adults, int children, const QString& reservationID, int infants,
                              const QDate& checkOut, const QDate& checkIn, TRoomSelect& answer, QWidget* parent) {
  TRoomSelectForm form(adults, children, reservationID, infants, checkOut, checkIn, parent);
  // Accepting is not enough: a room row must also be selected.
  if (form.exec() != QDialog::Accepted || !form.SelectedRoom()) return false;
  answer.Assign(*form.SelectedRoom());
  return true;
}

void TRoomSelectForm::ApplyCaptions() {
  setWindowTitle(GetCaption(QStringLiteral("Caption"), QStringLiteral("Select a room")));
  grpOption->setTitle(GetControlCaption(grpOption, QStringLiteral("Search")));
  const std::pair<QLabel*, const char*> labels[] = {{lblCheckIn, "Check &In"},
                                                    {lblCheckOut, "Check O&ut"},
                                                    {lblAdultNum, "&Adult No."},
                                                    {lblChildNum, "C&hild No."},
                                                    {lblInfantNum, "In&fant No."}};
  for (const auto& [label, def] : labels) label->setText(GetControlCaption(label, QLatin1String(def)));
  btnOK->setText(GetControlCaption(btnOK, QStringLiteral("&OK")));
  btnCancel->setText(GetControlCaption(btnCancel, QStringLiteral("&Cancel")));
  btnReset->setText(GetControlCaption(btnReset, QStringLiteral("&Reset")));
  chkOneRow->setText(GetControlCaption(chkOneRow, QStringLiteral("One ro&w per room")));
  chkOneRow->setToolTip(GetCaption(QStringLiteral("chkOneRowHint"),
                                   QStringLiteral("Each room at its cheapest rate; + and - show its other rates")));
  FDataSource->SetColumnCaptions(GetCaption(QStringLiteral("colRoomName"), QStringLiteral("Room")),
                                 GetCaption(QStringLiteral("colRoomType"), QStringLiteral("Room Type")),
                                 GetCaption(QStringLiteral("colBedType"), QStringLiteral("Beds")),
                                 GetCaption(QStringLiteral("colRoomRate"), QStringLiteral("Rate")));
  const QString total = GetCaption(QStringLiteral("RoomSelectTotal"), QStringLiteral("Record(s)"));
  AddFooterCount(grdRoom, QStringLiteral(",0 ") + total, 0);
  // The count under the room column is read whole.
  const int footerWidth = grdRoom->fontMetrics().horizontalAdvance(QStringLiteral("0,000 ") + total) + 16;
  grdRoom->setColumnWidth(0, qMax(grdRoom->columnWidth(0), footerWidth));
  FitLabelWidths(this);
}

const TRoomSelect* TRoomSelectForm::SelectedRoom() const {
  const int row = SelectedGridRow(grdRoom);
  // The row is checked against the list because the selection can outlast a rebuild of the list.
  return row < 0 || row >= FList->Count() ? nullptr : FList->Items(row);
}

void TRoomSelectForm::Search() {
  FSearchTimer->stop();
  const QDate checkIn = edtCheckIn->Date();
  const QDate checkOut = edtCheckOut->Date();
  // Nights is 0 when either date is invalid; a Monday check-in with a Wednesday check-out gives 2.
  const int nights = checkIn.isValid() && checkOut.isValid() ? static_cast<int>(checkIn.daysTo(checkOut)) : 0;
  // SetNights can change the column count, so every column from kFixedColumns on is given at least
  // 86 pixels.
  FDataSource->SetNights(checkIn, nights);
  for (int column = TRoomSelectDataSource::kFixedColumns; column < FDataSource->columnCount(); ++column)
    grdRoom->setColumnWidth(column, qMax(grdRoom->columnWidth(column), 86));
  // Repainting is off while the list is refilled and turned back on once it is whole.
  grdRoom->setUpdatesEnabled(false);
  const TResult read = FrameManager->SearchAvailableRooms(*FAll, edtAdultNum->value(), edtChildNum->value(),
                                                         edtInfantNum->value(), checkIn, checkOut, FReservationID);
  ShowOffers();
  // Records the stay these rows answer; OKClick compares the typed stay against it.
  FSearched = StayTyped();
  grdRoom->setUpdatesEnabled(true);
  FocusGridRow(grdRoom, 0);
  UpdateOKButton();
  // A failed read is reported only after the grid shows whatever was read.
  SayIfNotRead(read, this);
}

void TRoomSelectForm::ShowOffers() {
  TListUpdate<TRoomSelect> update(FList.get());
  FList->Clear();
  FRowOffers.clear();
  FRowRate.clear();
  // Rooms in the search's order, each room's rates from the cheapest stay up: the first
  // row, the one Enter takes, is the first free room at its cheapest rate, as New
  // Reservation from the chart books it.
  OrderOffersCheapestFirst(FAll.get());
  // Groups rely on one room's offers lying next to each other after the ordering: offers for R1,
  // R1, R2 give the groups [R1, R1] and [R2].
  std::vector<std::vector<const TRoomSelect*>> byRoom;
  for (const auto& offer : *FAll) {
    if (byRoom.empty() || byRoom.back().front()->RoomID() != offer->RoomID())
      byRoom.push_back({offer.get()});
    else
      byRoom.back().push_back(offer.get());
  }
  // Without one-row mode every offer is a row, and FRowOffers and FRowRate stay empty, so StepRate
  // does nothing.
  if (!chkOneRow->isChecked()) {
    for (const auto& offers : byRoom)
      for (const TRoomSelect* offer : offers) FList->Add(std::make_unique<TRoomSelect>(*offer));
    return;
  }
  // Each row starts at its group's first, cheapest, offer; FRowRate holds the index of the offer
  // each row shows.
  FRowOffers = std::move(byRoom);
  for (const auto& offers : FRowOffers) {
    FList->Add(std::make_unique<TRoomSelect>(*offers.front()));
    FRowRate.push_back(0);
  }
}

void TRoomSelectForm::StepRate(int step) {
  const int row = SelectedGridRow(grdRoom);
  // Stepping works only in one-row mode, on a selected row that has a group.
  if (!chkOneRow->isChecked() || row < 0 || row >= static_cast<int>(FRowOffers.size())) return;
  const auto& offers = FRowOffers[static_cast<size_t>(row)];
  const int count = static_cast<int>(offers.size());
  int& shown = FRowRate[static_cast<size_t>(row)];
  // The index wraps both ways: with 3 offers, index 0 stepped by -1 gives ((-1 % 3) + 3) % 3 = 2,
  // and index 2 stepped by +1 gives 0.
  shown = ((shown + step) % count + count) % count;
  // Only the row's copy is overwritten; the offers in FAll stay as they were, and Changed
  // refreshes the grid.
  FList->Items(row)->Assign(*offers[static_cast<size_t>(shown)]);
  FList->Changed();
  FocusGridRow(grdRoom, row);
  UpdateOKButton();
}

void TRoomSelectForm::RestartSearchTimer() { FSearchTimer->start(); }

// Gathers the five values that decide whether the rows shown still match what is typed.
TRoomSelectForm::TStay TRoomSelectForm::StayTyped() const {
  return {edtCheckIn->Date(), edtCheckOut->Date(), edtAdultNum->value(), edtChildNum->value(),
          edtInfantNum->value()};
}

void TRoomSelectForm::CheckInChanged() {
  const QDate checkIn = edtCheckIn->Date();
  const QDate checkOut = edtCheckOut->Date();
  // A stay has at least one night.
  if (checkIn.isValid() && checkOut.isValid() && checkIn >= checkOut) edtCheckOut->SetDate(checkIn.addDays(1));
  RestartSearchTimer();
}

void TRoomSelectForm::UpdateOKButton() { btnOK->setEnabled(SelectedRoom() != nullptr); }

void TRoomSelectForm::ResetExecute() {
  // Back to the stay the dialog was opened with, searched at once.
  edtCheckIn->SetDate(FOpenCheckIn);
  edtCheckOut->SetDate(FOpenCheckOut);
  edtAdultNum->setValue(FOpenAdults);
  edtChildNum->setValue(FOpenChildren);
  edtInfantNum->setValue(FOpenInfants);
  // Searches at once instead of waiting for the timer the value changes restarted.
  Search();
}

void TRoomSelectForm::OKClick() {
  // A date or a party size still being typed counts as typed (and so restarts the wait).
  edtCheckIn->FinishEntry();
  edtCheckOut->FinishEntry();
  for (QSpinBox* field : {edtAdultNum, edtChildNum, edtInfantNum}) field->interpretText();
  // TStay is compared with ==, so any difference in dates or party size causes a new search.
  if (!(StayTyped() == FSearched)) {
    // The rows shown are those of the stay or party before the last change: taking one
    // would hand the editor a stay the clerk did not ask for. Search, and let the
    // clerk choose among the rows of the stay typed.
    Search();
    return;
  }
  // Once the search matches, a row must also be selected.
  if (!SelectedRoom()) return;
  accept();
}

bool TRoomSelectForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched == grdRoom && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_Plus || key == Qt::Key_Minus) {
      StepRate(key == Qt::Key_Plus ? 1 : -1);
      // Returning true keeps + and - from reaching the grid.
      return true;
    }
  }
  // A party size left as no number becomes the field's least value (1 adult, 0
  // children or infants) rather than silently going back to what it was.
  if (event->type() == QEvent::FocusOut) {
    if (auto* field = qobject_cast<QSpinBox*>(watched)) {
      bool ok = false;
      // cleanText is the text without prefix or suffix; empty or non-numeric text leaves ok false.
      field->cleanText().toInt(&ok);
      if (!ok) field->setValue(field->minimum());
    }
  }
  // Every other event goes on to the base class.
  return TDialogBaseForm::eventFilter(watched, event);
}
