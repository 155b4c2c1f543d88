/*
 * Builds the desk's day view: a day field with a Today button above three tabs (arrivals, in
 * house, departures), each a grid on its own TDayGridModel with the same ten columns. Search reads
 * all three lists for the chosen day from FrameManager into FLists. ShowLists then turns each row
 * into texts, gives the money cells raw values for the balance footer, and writes each tab caption
 * with its row count. The selected row always comes from the current tab, and UpdateActions
 * enables Check In, Check Out and Open from that row's status and the reservation list's edit
 * right. Each action re-checks the right, reloads the reservation by code, acts through the
 * reservation helpers and then searches again, so the lists follow the stored change.
 */
#include "ui/today/TodaySectionFrm.h"

#include <QAction>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "model/MoneyUtils.h"
#include "data/SQLUtils.h"
#include "model/ReservationDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "ui/framework/ActionRightUtils.h"
#include "ui/framework/DateTimeUtils.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/GridUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/reservations/ReservationActions.h"
#include "ui/today/DayGridModel.h"

namespace {

QString Str(const char* text) { return QString::fromUtf8(text); }

// Check-in, check-out and opening a reservation are the reservation list's steps,
// under its rights.
const QString kReservationForm = QStringLiteral("ReservationSectionForm");

// These three tables are indexed by TList: 0 arrivals, 1 in house, 2 departures.
const char* const kGridNames[3] = {"grdArrivals", "grdInHouse", "grdDepartures"};
const char* const kPageNames[3] = {"ArrivalsPage", "InHousePage", "DeparturesPage"};
// %1 is filled in ShowLists with the number of rows on that tab.
const char* const kPageCaptions[3] = {"&Arrivals (%1)", "In &house (%1)", "D&epartures (%1)"};

struct TTodayColumn {
  const char* Name;
  const char* Caption;
  bool Number;
};
// The order here fixes the model's column numbers. Room is 0, Nights Left 5 and Balance 8, the
// indexes used by the footer count, the hidden column and the footer sum.
const TTodayColumn kColumns[] = {
    {"colRoom", "Room", false},         {"colGuestName", "Guest", false},  {"colCode", "Code", false},
    {"colCheckInDate", "Check In", false}, {"colCheckOutDate", "Check Out", false},
    {"colNightsLeft", "Nights Left", true}, {"colPersons", "Persons", true}, {"colTotal", "Total", true},
    {"colBalance", "Balance", true},    {"colStatus", "Status", false},
};
constexpr int kColumnCount = static_cast<int>(std::size(kColumns));
constexpr int kBalanceColumn = 8;

}  // namespace

TTodaySectionForm::TTodaySectionForm(QWidget* parent) : TSectionBaseForm(QStringLiteral("TodaySectionForm"), parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(6, 6, 6, 6);

  auto* group = new QGroupBox(this);
  group->setObjectName(QStringLiteral("grpGroups"));
  auto* filters = new QHBoxLayout(group);
  lblDay = new QLabel(group);
  lblDay->setObjectName(QStringLiteral("lblDay"));
  edtDay = new TDateField(group);
  edtDay->setObjectName(QStringLiteral("edtDay"));
  edtDay->SetInvalidBecomesToday(true);
  edtDay->SetClearButtonVisible(false);
  edtDay->SetDate(QDate::currentDate());
  lblDay->setBuddy(edtDay);
  btnToday = new QPushButton(group);
  btnToday->setObjectName(QStringLiteral("btnToday"));
  filters->addWidget(lblDay);
  filters->addWidget(edtDay);
  filters->addWidget(btnToday);
  filters->addStretch(1);
  layout->addWidget(group);

  pgcLists = new QTabWidget(this);
  pgcLists->setObjectName(QStringLiteral("pgcLists"));
  std::vector<TDayGridModel::TColumn> columns;
  // The same column list is copied into each of the three models.
  for (const TTodayColumn& c : kColumns) columns.push_back({Str(c.Name), c.Number});
  for (int list = 0; list < 3; ++list) {
    auto* page = new QWidget(pgcLists);
    page->setObjectName(Str(kPageNames[list]));
    auto* pageLayout = new QVBoxLayout(page);
    pageLayout->setContentsMargins(6, 6, 6, 6);
    FGrids[list] = MakeDataGrid(page, Str(kGridNames[list]));
    FModels[list] = new TDayGridModel(columns, this);
    FGrids[list]->setModel(FModels[list]);
    pageLayout->addWidget(FGrids[list]);
    pgcLists->addTab(page, QString());
    // A double click goes straight to OpenExecute, which returns unless Open is enabled.
    connect(FGrids[list], &QTableView::doubleClicked, this, &TTodaySectionForm::OpenExecute);
    // Moving the current row changes which reservation the actions apply to.
    connect(FGrids[list]->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            &TTodaySectionForm::UpdateActions);
  }
  // Nights left mean nothing before the guest is in: the arrivals do without them.
  FGrids[Arrivals]->setColumnHidden(5, true);
  layout->addWidget(pgcLists, 1);

  CheckInAction = NewFormAction("CheckInAction", this);
  CheckOutAction = NewFormAction("CheckOutAction", this);
  OpenAction = NewFormAction("OpenAction", this);
  layout->addLayout(ActionButtonRow(this, {{CheckInAction, "btnCheckIn"},
                                           {CheckOutAction, "btnCheckOut"},
                                           {OpenAction, "btnOpen"}}));

  connect(CheckInAction, &QAction::triggered, this, &TTodaySectionForm::CheckInExecute);
  connect(CheckOutAction, &QAction::triggered, this, &TTodaySectionForm::CheckOutExecute);
  connect(OpenAction, &QAction::triggered, this, &TTodaySectionForm::OpenExecute);
  // The selected row is read from the current tab, so switching tabs can change what is enabled.
  connect(pgcLists, &QTabWidget::currentChanged, this, &TTodaySectionForm::UpdateActions);
  // Leaving the field finishes its entry: only another day is read anew (a search
  // between the two clicks of a double click would lose the row clicked).
  connect(edtDay, &TDateField::DateEdited, this, [this](const QDate& day) {
    if (day != FSearchDay) Search();
  });
  connect(btnToday, &QPushButton::clicked, this, [this] {
    // The Today button always searches, even when the field already showed today.
    edtDay->SetDate(QDate::currentDate());
    Search();
  });
  Initialize();
}

TTodaySectionForm::~TTodaySectionForm() {
  // Each grid's layout is saved under this form's name; Initialize loads it back.
  for (QTableView* grid : FGrids) SaveGridLayout(FormName(), grid);
}

void TTodaySectionForm::Initialize() {
  ApplyCaptions();
  UpdateActions();
  // Loaded after ApplyCaptions has fitted the columns, so saved widths win over the fitted ones.
  for (QTableView* grid : FGrids) LoadGridLayout(FormName(), grid);
}

void TTodaySectionForm::ApplyCaptions() {
  findChild<QGroupBox*>(QStringLiteral("grpGroups"))->setTitle(GetCaption(QStringLiteral("grpGroups"), QStringLiteral("Day")));
  lblDay->setText(GetControlCaption(lblDay, QStringLiteral("&Day")));
  btnToday->setText(GetControlCaption(btnToday, QStringLiteral("&Today")));
  CheckInAction->setText(GetActionCaption(CheckInAction, QStringLiteral("Check &In")));
  CheckOutAction->setText(GetActionCaption(CheckOutAction, QStringLiteral("Check &Out")));
  OpenAction->setText(GetActionCaption(OpenAction, QStringLiteral("O&pen...")));
  QStringList captions;
  for (const TTodayColumn& c : kColumns) captions << GetCaption(Str(c.Name), Str(c.Caption));
  for (int list = 0; list < 3; ++list) {
    FModels[list]->SetCaptions(captions);
    // Column 0 carries the row count, and column 8 the sum of the raw Balance values.
    AddFooterCount(FGrids[list], QStringLiteral(",0 ") + GetCaption(QStringLiteral("TodayTotal"), QStringLiteral("Reservation(s)")), 0);
    AddFooterSum(FGrids[list], MoneyFormat(), kBalanceColumn);
    FitColumnsToTexts(FGrids[list]);
  }
  // Refills the rows so the tab captions pick up the new caption texts.
  ShowLists();
}

// A missing FrameManager also leads to Search, which then returns at once. Otherwise, an unchanged
// day, date and data keep the lists and their selection as they were.
void TTodaySectionForm::SectionShown() {
  // Another desk (or another section here) may have stored something since: read again
  // only then, or when the day turned.
  if (!FSearched || FSearchToday != QDate::currentDate() || !FrameManager ||
      FrameManager->DataChangedSince(FSearchMark) || edtDay->Date() != FSearchDay)
    Search();
  // Focus goes to the grid of the tab shown, whether or not it was read again.
  FGrids[CurrentList()]->setFocus(Qt::OtherFocusReason);
}

void TTodaySectionForm::Search() {
  if (!FrameManager) return;
  // A new day at the desk starts on the new today, unless another day was chosen.
  if (FSearched && FSearchToday != QDate::currentDate() && FSearchDay == FSearchToday)
    edtDay->SetDate(QDate::currentDate());
  // An empty or invalid field falls back to today. Example of the step above: last searched day D
  // with the field at D, and now it is D+1, so the field moves to D+1; a day the clerk chose
  // stays.
  if (!edtDay->Date().isValid()) edtDay->SetDate(QDate::currentDate());
  // The ID is copied now because selected points into FLists, which the read below replaces.
  const TTodayRow* selected = SelectedRow();
  const QString keep = selected ? selected->ReservationID : QString();
  // The mark is taken before reading, so anything stored during the read counts as a change at the
  // next SectionShown.
  FSearchMark = FrameManager->DataMark();
  const TResult read = FrameManager->GetTodayLists(edtDay->Date(), &FLists);
  FSearched = true;
  FSearchDay = edtDay->Date();
  FSearchToday = QDate::currentDate();
  ShowLists();
  // The kept reservation's row is restored first; the failure message comes last, so the lists are
  // already shown behind it.
  FocusReservation(keep);
  SayIfReadFailed(read);
}

const std::vector<TTodayRow>& TTodaySectionForm::Rows(TList list) const {
  return list == Arrivals ? FLists.Arrivals : list == InHouse ? FLists.InHouse : FLists.Departures;
}

TTodaySectionForm::TList TTodaySectionForm::CurrentList() const {
  // qBound turns -1 (no current tab) or any stray index into 0..2, a valid index for FGrids.
  return static_cast<TList>(qBound(0, pgcLists->currentIndex(), 2));
}

void TTodaySectionForm::ShowLists() {
  for (int list = 0; list < 3; ++list) {
    std::vector<std::vector<TDayGridModel::TCell>> cells;
    for (const TTodayRow& row : Rows(static_cast<TList>(list))) {
      // For example, 2 adults and 1 child show as "2+1"; with no children, just "2".
      const QString persons = row.Children > 0 ? QStringLiteral("%1+%2").arg(row.Adults).arg(row.Children)
                                               : QString::number(row.Adults);
      // Only Total and Balance carry a raw value, returned under kRawValueRole, which the footer
      // sums; the other cells give none.
      cells.push_back({{row.Room, {}},
                       {row.GuestName, {}},
                       {row.Code, {}},
                       {DateToStr(row.CheckIn), {}},
                       {DateToStr(row.CheckOut), {}},
                       {QString::number(row.NightsLeft), {}},
                       {persons, {}},
                       {FormatMoneyValue(row.Total), row.Total},
                       {FormatMoneyValue(row.Balance), row.Balance},
                       {ReservationStatusName(row.Status), {}}});
    }
    FModels[list]->SetRows(std::move(cells));
    // Columns are only widened, so widths the clerk set survive each refresh.
    WidenColumnsToTexts(FGrids[list]);
    pgcLists->setTabText(list, GetCaption(Str(kPageNames[list]), Str(kPageCaptions[list]))
                                   .arg(Rows(static_cast<TList>(list)).size()));
  }
  UpdateActions();
}

const TTodayRow* TTodaySectionForm::SelectedRow() const {
  const TList list = CurrentList();
  const QModelIndex current = FGrids[list]->currentIndex();
  const auto& rows = Rows(list);
  // After a refresh shortened the list, the current index can point past the rows; that counts as
  // no selection.
  if (!current.isValid() || current.row() < 0 || current.row() >= static_cast<int>(rows.size())) return nullptr;
  return &rows[static_cast<size_t>(current.row())];
}

void TTodaySectionForm::FocusReservation(const QString& reservationID) {
  for (int list = 0; list < 3; ++list) {
    const auto& rows = Rows(static_cast<TList>(list));
    // Other tabs just go to their first row; the reservation is looked for only on the current
    // tab. An ID found in no row leaves the first row current, and empty tabs get no current row.
    int row = rows.empty() ? -1 : 0;
    if (list == CurrentList())
      for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].ReservationID == reservationID) row = static_cast<int>(i);
    if (row >= 0) FGrids[list]->setCurrentIndex(FModels[list]->index(row, 0));
  }
  UpdateActions();
}

void TTodaySectionForm::UpdateActions() {
  const TTodayRow* row = SelectedRow();
  // The right checked is the reservation list's edit action, not one of this form.
  const bool canEdit = FrameManager && FrameManager->HasRight(kReservationForm, QStringLiteral("EditAction"));
  const int status = row ? row->Status : 0;
  // Check In needs status new, modified or confirmed; Check Out needs checked in; Open takes any
  // selected row. Without the right or a row, all three are off.
  CheckInAction->setEnabled(row && canEdit && (status == rsNew || status == rsModify || status == rsConfirmed));
  CheckOutAction->setEnabled(row && canEdit && status == rsCheckIn);
  OpenAction->setEnabled(row && canEdit);
}

bool TTodaySectionForm::LoadSelected(TReservation* reservation) {
  const TTodayRow* row = SelectedRow();
  if (!row) return false;
  // Loaded by code, then compared by ID: a code that now belongs to another reservation, or to
  // none, counts as gone.
  const TResult loaded = FrameManager->LoadReservationByCode(reservation, row->Code);
  if (loaded && reservation->ID() == row->ReservationID) return true;
  // A failed read is reported as such; a read that found another reservation, or none, gets the
  // gone message. Either way the lists are read again and false is returned.
  if (loaded.IsFailed())
    SayIfReadFailed(loaded);
  else
    ShowInfo(GetCaption(QStringLiteral("ReservationGone"),
                        QStringLiteral("This reservation was changed or deleted at another desk; the lists are read again.")),
             this);
  Search();
  return false;
}

void TTodaySectionForm::CheckInExecute() {
  // The enabled state already encodes the status and right rules, so it is checked again before
  // anything runs.
  if (!CheckInAction->isEnabled()) return;
  // The right is checked again at the moment of acting; when it was lost, the actions are
  // refreshed to show that.
  if (!RightStillHeld(kReservationForm, QStringLiteral("EditAction"), this)) {
    UpdateActions();
    return;
  }
  TReservation reservation;
  if (!LoadSelected(&reservation)) return;
  if (!ConfirmCheckIn(reservation, this)) return;
  bool changedElsewhere = false;
  const bool checkedIn = CheckInGuest(reservation.ID(), reservation.Status(), this, &changedElsewhere);
  // The lists are read again whatever the outcome, so they show the status now stored.
  Search();
  // The guest now stands in house: the list the clerk works on next.
  pgcLists->setCurrentIndex(InHouse);
  // After the tab switch, FocusReservation looks on the in-house tab, where the checked-in
  // reservation is selected if listed.
  FocusReservation(reservation.ID());
  // The guest standing at the desk signs the registration card now, as at the list.
  if (checkedIn)
    OfferRegistrationCard(reservation,
                          FrameManager->HasRight(kReservationForm, QStringLiteral("RegistrationCardAction")), this);
}

void TTodaySectionForm::CheckOutExecute() {
  if (!CheckOutAction->isEnabled()) return;
  if (!RightStillHeld(kReservationForm, QStringLiteral("EditAction"), this)) {
    UpdateActions();
    return;
  }
  TReservation reservation;
  if (!LoadSelected(&reservation)) return;
  if (!ConfirmCheckOut(reservation, this)) return;
  bool changedElsewhere = false;
  const bool done = CheckOutGuest(reservation.ID(), reservation.Status(), this, &changedElsewhere);
  // The lists are read again before the invoice is offered, whether or not the check-out
  // succeeded.
  Search();
  if (done && FrameManager->HasRight(kReservationForm, QStringLiteral("InvoiceAction"))) {
    TReservationServiceList services;
    if (FrameManager->LoadReservationServices(&services, reservation.ID())) {
      // The loaded copy still holds its status from before the check-out, so it is set to checked
      // out first. The invoice needs the InvoiceAction right and a successful read of the
      // reservation's services.
      reservation.SetStatus(rsCheckOut);
      OfferInvoice(reservation, services, this);
    }
  }
}

void TTodaySectionForm::OpenExecute() {
  if (!OpenAction->isEnabled()) return;
  if (!RightStillHeld(kReservationForm, QStringLiteral("EditAction"), this)) {
    UpdateActions();
    return;
  }
  // The object lives until the method returns, so it spans the loading and the whole edit.
  TActingRight acting(kReservationForm, QStringLiteral("EditAction"));
  TReservation reservation;
  if (!LoadSelected(&reservation)) return;
  // Nothing is read again when the edit reports false.
  if (!EditReservation(reservation, this)) return;
  Search();
  FocusReservation(reservation.ID());
}
