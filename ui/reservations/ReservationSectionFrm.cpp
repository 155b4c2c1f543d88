/*
 * Runs the reservation list section: a filtered grid of reservations, two detail tabs (services
 * and payments) for the chosen row, and the actions that act on the chosen reservation. The filter
 * controls (date kind menu, past-period list, From and To dates, guest, room and status) feed
 * SearchRecords, which reads through FrameManager and then drops rows of other statuses. Choosing
 * a row runs ShowRecordDetails, which loads the whole reservation and its lines into FServices and
 * FPayments, the lists behind the two detail grids. Each action reloads the reservation with
 * WholeSelected, asks RightStillHeld again, then makes the change and searches again when stored
 * data may have moved. When the section is hidden, FRelease's callback remembers the selected ID
 * and clears the list; on the next show SectionShown searches and selects that ID again.
 */
#include "ui/reservations/ReservationSectionFrm.h"

#include <QDate>
#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <functional>

#include "data/ConfigUtils.h"
#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "model/MoneyUtils.h"
#include "model/ReservationPaymentDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/RoomSelectDSClasses.h"
#include "ui/framework/ActionRightUtils.h"
#include "ui/framework/DateTimeUtils.h"
#include "ui/framework/GridUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/reservations/ReservationEditFrm.h"


namespace {

// Wraps a Latin-1 literal as a QString; most object names, caption identifiers and default
// captions in this file pass through it.
QString Str(const char* text) { return QString::fromLatin1(text); }

// Handed to the base and read back as FormName() for stored grid layouts, column widths and the
// right checks done before each action.
constexpr const char* kFormName = "ReservationSectionForm";

// Texts handed to the list section base; the twenty column captions come in the same order as the
// column names given to DefaultColumnWidths in the constructor.
TListSectionTexts ReservationTexts() {
  return {Str("Reservations"),
          Str("Data"),
          Str("&Delete"),
          Str("ReservationTotal"),
          Str("ReservationDelete"),
          Str("Are you sure you want to delete this reservation?"),
          {Str("Code"), Str("Status"), Str("Guest Name"), Str("Room"), Str("Guest Email"), Str("Guest Phone"), Str("Check In"),
           Str("Check Out"), Str("Adult No."), Str("Child No."), Str("Infant No."), Str("Net Total"),
           Str("Discount"), Str("Tax"), Str("Total"), Str("Paid"), Str("Balance"), Str("Special Requirement"),
           Str("Book Time"), Str("User")}};
}

// The period types of the period button: menu item, default caption, hint.
struct TPeriodTypeDef {
  // Object name of the menu action, also its caption identifier in ApplyPeriodCaption.
  const char* Item;
  const char* Caption;
  // Caption identifier of the tooltip the period button gets while this type is chosen.
  const char* HintIdent;
  // Default tooltip, passed through GetCaption unchanged when no caption is stored.
  const char* Hint;
};
// The array index is the period type: 0 book time, 1 check-in, 2 check-out. ChoosePeriodType keeps
// FPeriodType within 0 to 2, so ApplyPeriodCaption indexes this array directly.
const TPeriodTypeDef kPeriodTypes[] = {
    {"barBookTime", "&Book Time", "BookTimeHint",
     "Book Time`Please click the right arrow to change the period type"},
    {"barCheckIn", "Chec&k In", "CheckInHint",
     "Check In Date`Please click the right arrow to change the period type"},
    {"barCheckOut", "Check &Out", "CheckOutHint",
     "Check Out Date`Please click the right arrow to change the period type"},
};

// Cancelled and no-show stays are shown in grey.
const QColor kInactiveText(128, 128, 128);

// Builds a read-only detail grid that selects one whole row at a time; the row height is the font
// height plus 6, so a 16-pixel font gives 22-pixel rows.
QTableView* DetailGrid(const char* name, QWidget* parent) {
  auto* grid = new QTableView(parent);
  grid->setObjectName(Str(name));
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setAlternatingRowColors(true);
  grid->setWordWrap(false);
  grid->verticalHeader()->hide();
  grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
  grid->horizontalHeader()->setHighlightSections(false);
  grid->horizontalHeader()->setStretchLastSection(true);
  return grid;
}

// The footer format of a line sum: "Total = " before the amount, in both sections.
QString LineSumFormat() {
  // The prefix is added to every ';'-separated section of the money format, so a format "A;B" with
  // the caption "Total" becomes "Total = A;Total = B".
  const QString prefix = Caption(QStringLiteral("Common"), QStringLiteral("Total"), QStringLiteral("Total")) +
                         QStringLiteral(" = ");
  QStringList sections = MoneyFormat().split(QLatin1Char(';'));
  for (QString& section : sections) section.prepend(prefix);
  return sections.join(QLatin1Char(';'));
}

// Runs an action when Enter is pressed in the watched control (a choice list has no
// returnPressed of its own).
class TEnterFilter : public QObject {
 public:
  // The filter is parented to the watched control, so it is deleted together with that control.
  TEnterFilter(QObject* parent, std::function<void()> action) : QObject(parent), FAction(std::move(action)) {}

 protected:
  // Return and keypad Enter both run the action and are consumed, so the control never sees them;
  // every other event goes on unchanged.
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::KeyPress) {
      const int key = static_cast<QKeyEvent*>(event)->key();
      if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        FAction();
        return true;
      }
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  std::function<void()> FAction;
};

// First-run widths of a grid's columns, for the columns with no stored width: room for
// the caption and for about chars characters of content.
void DefaultColumnWidths(const QString& formName, QTableView* grid,
                         std::initializer_list<std::pair<const char*, int>> chars) {
  // Each listed name is looked up in every column of the model, so the grid's model must already
  // be set when this runs.
  QAbstractItemModel* model = grid->model();
  const int average = grid->fontMetrics().averageCharWidth();
  for (const auto& [name, count] : chars) {
    const QString column = QString::fromLatin1(name);
    // A stored width of 0 or more is left alone; only columns never saved (the -1 default) get a
    // width here.
    if (ReadLookInt(formName, column, -1) >= 0) continue;
    for (int i = 0; i < model->columnCount(); ++i) {
      // Columns are matched by their name role rather than by position, so a moved column still
      // gets its own width.
      if (model->headerData(i, Qt::Horizontal, kColumnNameRole).toString() != column) continue;
      const QString text = model->headerData(i, Qt::Horizontal).toString();
      const int caption = grid->horizontalHeader()->fontMetrics().horizontalAdvance(text) + 20;
      // For example, an average character width of 7 and a count of 12 give 12 * 7 + 12 = 96; a
      // caption 60 pixels wide needs 60 + 20 = 80, so the column is 96 pixels.
      grid->setColumnWidth(i, qMax(caption, count * average + 12));
    }
  }
}

}  // namespace

// Builds every filter control, detail page and action before Initialize runs, then loads the
// detail layouts and fills in default widths for columns that have none stored.
TReservationSectionForm::TReservationSectionForm(QWidget* parent)
    : TRecordSectionForm(Str(kFormName), ReservationTexts(), parent),
      FServices(std::make_unique<TReservationServiceList>()),
      FPayments(std::make_unique<TReservationPaymentList>()),
      FRelease(this, [this] {
        // The release callback keeps the selected reservation's ID, or an empty string when no row
        // is selected, so SectionShown can select it again.
        const int row = SelectedRow();
        FReleasedID = row >= 0 ? RecordID(row) : QString();
        // Clearing drops every row read; the next show searches again.
        List()->Clear();
      }) {
  Grid()->setObjectName(QStringLiteral("GridTable"));
  // Colours are set only when the grid's model is a TReservationDataSource; any status other than
  // cancelled or no-show gets an invalid QColor.
  if (auto* source = dynamic_cast<TReservationDataSource*>(Grid()->model())) {
    source->SetStatusTextColor(
        [](int status) { return status == rsCancel || status == rsNoShow ? kInactiveText : QColor(); });
  }
  CreatePeriodControls();
  edtGuest = AddFilterField(QStringLiteral("lblGuest"), QStringLiteral("edtGuest"));
  edtRoom = AddFilterField(QStringLiteral("lblRoom"), QStringLiteral("edtRoom"));
  edtGuest->setMinimumWidth(120);
  edtRoom->setMinimumWidth(90);
  CreateStatusFilter();
  CreateDetailPages();
  CreateActions();

  // Period type from the last session; the period itself starts as today.
  const int stored = ReadPeriodType();
  // Any stored value other than 1 or 2 becomes 0 (book time). ChoosePeriodType also writes the
  // value back, so a failed write shows its message while the section is being built.
  ChoosePeriodType(stored == 1 || stored == 2 ? stored : 0);
  Initialize();
  // The detail layouts load before DefaultColumnWidths, which then sets widths only for columns
  // that ReadLookInt finds unsaved.
  LoadGridLayout(FormName(), ServiceTable);
  LoadGridLayout(FormName(), PaymentTable);
  DefaultColumnWidths(FormName(), Grid(),
                      {{"colCode", 17}, {"colStatus", 12}, {"colGuestName", 22}, {"colRoom", 6}, {"colGuestEmail", 24},
                       {"colGuestPhone", 17}, {"colCheckInDate", 12}, {"colCheckOutDate", 12}, {"colAdultNum", 3},
                       {"colChildNum", 3}, {"colInfantNum", 3}, {"colNetTotal", 10}, {"colDiscount", 8},
                       {"colTax", 12}, {"colTotal", 13}, {"colPaid", 13}, {"colBalance", 13},
                       {"colSpecialRequest", 20}, {"colBuildTime", 21}, {"colBuilder", 10}});
  DefaultColumnWidths(FormName(), ServiceTable,
                      {{"colServiceServiceTime", 18}, {"colServiceName", 20}, {"colServiceUnitPrice", 10},
                       {"colServiceQuantity", 8}, {"colServiceSubtotal", 12}});
  DefaultColumnWidths(FormName(), PaymentTable,
                      {{"colPaymentTime", 18}, {"colPaymentType", 14}, {"colPaymentTotal", 12},
                       {"colPaymentDetails", 30}});
}

TReservationSectionForm::~TReservationSectionForm() {
  // Layouts are saved while the detail grids still have their models and columns.
  SaveGridLayout(FormName(), ServiceTable);
  SaveGridLayout(FormName(), PaymentTable);
  // The models detach from their lists when they go, so they go first.
  ServiceTable->setModel(nullptr);
  PaymentTable->setModel(nullptr);
  // Both sources were created without a Qt parent, so they are deleted here. The lists they point
  // at are unique_ptr members, destroyed after this body, so the lists outlive the sources.
  delete FServiceSource;
  delete FPaymentSource;
}

void TReservationSectionForm::CreatePeriodControls() {
  // A menu-button tool button: its text names the chosen date kind and its menu offers the three
  // kinds.
  btnPeriod = new QToolButton;
  btnPeriod->setObjectName(QStringLiteral("btnPeriod"));
  btnPeriod->setPopupMode(QToolButton::MenuButtonPopup);
  btnPeriod->setToolButtonStyle(Qt::ToolButtonTextOnly);
  auto* menu = new QMenu(btnPeriod);
  menu->setObjectName(QStringLiteral("mnuPeriod"));
  // Addresses of the three action members, so the loop fills barBookTime, barCheckIn and
  // barCheckOut by period type index.
  QAction** items[] = {&barBookTime, &barCheckIn, &barCheckOut};
  for (int type = 0; type < 3; ++type) {
    // Created without text; ApplyPeriodCaption sets each item's caption.
    QAction* item = menu->addAction(QString());
    item->setObjectName(Str(kPeriodTypes[type].Item));
    item->setCheckable(true);
    // The type is captured by value, so each item chooses its own period type.
    connect(item, &QAction::triggered, this, [this, type] { ChoosePeriodType(type); });
    *items[type] = item;
  }
  btnPeriod->setMenu(menu);
  // A click on the button itself opens the menu too.
  connect(btnPeriod, &QToolButton::clicked, btnPeriod, &QToolButton::showMenu);
  AddFilterWidget(btnPeriod);

  cbbBookTime = new QComboBox;
  cbbBookTime->setObjectName(QStringLiteral("cbbBookTime"));
  cbbBookTime->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  // Enter in the past-period list searches, as Enter does in the date fields.
  cbbBookTime->installEventFilter(new TEnterFilter(cbbBookTime, [this] { Search(); }));
  AddFilterWidget(cbbBookTime, 4);

  edtFrom = new TDateField;
  edtFrom->setObjectName(QStringLiteral("edtFrom"));
  edtTo = new TDateField;
  edtTo->setObjectName(QStringLiteral("edtTo"));
  // Both date fields share one fixed width: the width of the text "0000-00-00" plus 44 pixels.
  const int dateWidth = edtFrom->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 44;
  for (auto [field, labelName] : {std::pair{edtFrom, "lblFrom"}, std::pair{edtTo, "lblTo"}}) {
    TDateField* date = field;
    date->SetClearButtonVisible(false);
    date->SetInvalidBecomesToday(true);
    date->setFixedWidth(dateWidth);
    auto* label = new QLabel;
    label->setObjectName(Str(labelName));
    label->setBuddy(date);
    AddFilterWidget(label, 10);
    AddFilterWidget(date);
    // A date typed by hand is passed to SelectCustomPeriod together with the past-period list.
    connect(date, &TDateField::DateEdited, this, [this] { SelectCustomPeriod(cbbBookTime); });
    // EnsureDateFilled also runs at the start of SearchRecords, so an empty field is filled both
    // on leaving it and before a search.
    connect(date, &TDateField::FocusLeft, this, [date] { EnsureDateFilled(date); });
    connect(date, &QLineEdit::returnPressed, this, &TListSectionForm::Search);
  }
  // The list is filled before its first ApplyPastPeriod call, so From and To start out matching
  // the list's current entry.
  FillPastPeriods(cbbBookTime);
  connect(cbbBookTime, &QComboBox::activated, this, [this] { ApplyPastPeriod(edtFrom, edtTo, cbbBookTime); });
  ApplyPastPeriod(edtFrom, edtTo, cbbBookTime);
}

void TReservationSectionForm::CreateStatusFilter() {
  auto* label = new QLabel;
  label->setObjectName(QStringLiteral("lblStatus"));
  cbbStatus = new QComboBox;
  cbbStatus->setObjectName(QStringLiteral("cbbStatus"));
  cbbStatus->setSizeAdjustPolicy(QComboBox::AdjustToContents);
  label->setBuddy(cbbStatus);
  // The first item (code 0) keeps every status; the names are the fixed ones the grid shows.
  cbbStatus->addItem(QString(), 0);
  for (int code : {rsNew, rsConfirmed, rsModify, rsCheckIn, rsCheckOut, rsCancel, rsNoShow})
    cbbStatus->addItem(ReservationStatusName(code), code);
  AddFilterWidget(label, 10);
  AddFilterWidget(cbbStatus);
  // A chosen status shows at once; Enter searches as in the other filters.
  connect(cbbStatus, &QComboBox::activated, this, &TListSectionForm::Search);
  cbbStatus->installEventFilter(new TEnterFilter(cbbStatus, [this] { Search(); }));
}

// With no current item the QVariant is invalid and toInt gives 0, which is read as "all statuses".
int TReservationSectionForm::StatusFilter() const { return cbbStatus->currentData().toInt(); }

// A code not in the list falls back to entry 0, the "all statuses" entry.
void TReservationSectionForm::SetStatusFilter(int status) {
  const int index = cbbStatus->findData(status);
  cbbStatus->setCurrentIndex(index < 0 ? 0 : index);
}

void TReservationSectionForm::CreateDetailPages() {
  QTabWidget* pages = DetailPages();
  // Builds one detail tab holding a single grid, writes the grid into *grid and inserts the tab at
  // index, so Services comes before Payments ahead of any pages already present.
  auto page = [pages](const char* name, int index, QTableView** grid, const char* gridName) {
    auto* tab = new QWidget(pages);
    tab->setObjectName(Str(name));
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(6, 6, 6, 6);
    *grid = DetailGrid(gridName, tab);
    layout->addWidget(*grid, 1);
    pages->insertTab(index, tab, QString());
    return tab;
  };
  ServiceTab = page("ServiceTab", 0, &ServiceTable, "ServiceTable");
  PaymentTab = page("PaymentTab", 1, &PaymentTable, "PaymentTable");
  // The Services tab is the one shown first.
  pages->setCurrentIndex(0);

  // Each source is bound to the list object owned by a unique_ptr; later loads refill that same
  // object, so the grid follows it without being rebound.
  FServiceSource = new TReservationServiceDataSource(FServices.get());
  FServiceSource->SetColumnNames({Str("colServiceServiceTime"), Str("colServiceName"), Str("colServiceUnitPrice"),
                                  Str("colServiceQuantity"), Str("colServiceSubtotal")});
  // Column 3 in the names above is the quantity, which gets its own number format.
  FServiceSource->SetColumnFormat(3, QStringLiteral(",0"));
  ServiceTable->setModel(FServiceSource);
  FPaymentSource = new TReservationPaymentDataSource(FPayments.get());
  PaymentTable->setModel(FPaymentSource);
}

void TReservationSectionForm::CreateActions() {
  // Each action is parented to this widget and added to it, so its shortcut belongs to this
  // section.
  auto action = [this](const char* name) {
    auto* result = new QAction(this);
    result->setObjectName(Str(name));
    addAction(result);
    return result;
  };
  InvoiceAction = action("InvoiceAction");
  ReceiptAction = action("ReceiptAction");
  CheckInAction = action("CheckInAction");
  CheckOutAction = action("CheckOutAction");
  RegistrationCardAction = action("RegistrationCardAction");
  // Only Invoice and Receipt get grid buttons; the other actions are reached through the pop-up
  // menu.
  AddGridButton(InvoiceAction, QStringLiteral("btnInvoice"));
  AddGridButton(ReceiptAction, QStringLiteral("btnReceipt"));
  connect(InvoiceAction, &QAction::triggered, this, [this] { Print(TReservationDocument::Invoice); });
  connect(ReceiptAction, &QAction::triggered, this, [this] { Print(TReservationDocument::Receipt); });
  connect(CheckInAction, &QAction::triggered, this, [this] { ChangeStatus(rsCheckIn); });
  connect(CheckOutAction, &QAction::triggered, this, [this] { ChangeStatus(rsCheckOut); });
  NoShowAction = action("NoShowAction");
  UndoCheckInAction = action("UndoCheckInAction");
  // No-show and undo check-in share ChangeStayOfSelected and differ only in the function passed to
  // it.
  connect(NoShowAction, &QAction::triggered, this, [this] { ChangeStayOfSelected(&MarkNoShow); });
  connect(UndoCheckInAction, &QAction::triggered, this, [this] { ChangeStayOfSelected(&UndoCheckIn); });
  ExtendAction = action("ExtendAction");
  ShortenAction = action("ShortenAction");
  // ChangeEnd takes a night count: +1 extends the stay, -1 shortens it.
  connect(ExtendAction, &QAction::triggered, this, [this] { ChangeEnd(1); });
  connect(ShortenAction, &QAction::triggered, this, [this] { ChangeEnd(-1); });
  MoveAction = action("MoveAction");
  connect(MoveAction, &QAction::triggered, this, &TReservationSectionForm::MoveRoom);
  connect(RegistrationCardAction, &QAction::triggered, this, &TReservationSectionForm::PrintCard);

  // The grid's pop-up menu; Edit is bold, it is also the double-click action.
  auto shared = [this](const char* name) { return findChild<QAction*>(Str(name), Qt::FindDirectChildrenOnly); };
  // The menu is parented to this widget and lives as long as the section; the context-menu lambda
  // below captures it.
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("mnuGrid"));
  menu->addAction(InvoiceAction);
  menu->addAction(ReceiptAction);
  menu->addAction(RegistrationCardAction);
  menu->addSeparator();
  // Add, Edit and Delete are looked up by object name among this widget's direct children.
  menu->addAction(shared("AddAction"));
  QAction* edit = shared("EditAction");
  menu->addAction(edit);
  QFont bold = menu->font();
  bold.setBold(true);
  // The font belongs to the action, so Edit shows bold wherever it appears.
  edit->setFont(bold);
  menu->addAction(shared("DeleteAction"));
  menu->addSeparator();
  menu->addAction(CheckInAction);
  menu->addAction(CheckOutAction);
  menu->addAction(NoShowAction);
  menu->addAction(UndoCheckInAction);
  menu->addAction(ExtendAction);
  menu->addAction(ShortenAction);
  menu->addAction(MoveAction);
  Grid()->setContextMenuPolicy(Qt::CustomContextMenu);
  // customContextMenuRequested on a scroll area gives viewport coordinates, hence the mapping
  // through the viewport.
  connect(Grid(), &QWidget::customContextMenuRequested, this,
          [this, menu](const QPoint& at) { menu->popup(Grid()->viewport()->mapToGlobal(at)); });
}

void TReservationSectionForm::ApplyCaptions() {
  // The base captions go first; this section's labels, actions, tabs and columns follow.
  TListSectionForm::ApplyCaptions();
  const std::pair<const char*, const char*> labels[] = {
      {"lblFrom", "&From"}, {"lblTo", "&To"}, {"lblGuest", "&Guest"}, {"lblRoom", "&Room"}, {"lblStatus", "Stat&us"}};
  for (const auto& [name, def] : labels)
    if (QLabel* label = FilterGroup()->findChild<QLabel*>(Str(name))) {
      label->setText(GetCaption(Str(name), Str(def)));
      label->setMinimumWidth(label->sizeHint().width() + 4);  // a mnemonic caption's hint is short
    }
  auto shared = [this](const char* name) { return findChild<QAction*>(Str(name), Qt::FindDirectChildrenOnly); };
  shared("AddAction")->setText(GetCaption(Str("AddAction"), Str("&Add")));
  shared("EditAction")->setText(GetCaption(Str("EditAction"), Str("&Edit")));
  InvoiceAction->setText(GetCaption(Str("InvoiceAction"), Str("Print &Invoice")));
  ReceiptAction->setText(GetCaption(Str("ReceiptAction"), Str("Print Recei&pt")));
  CheckInAction->setText(GetCaption(Str("CheckInAction"), Str("&Check In")));
  CheckOutAction->setText(GetCaption(Str("CheckOutAction"), Str("Check &Out")));
  NoShowAction->setText(GetCaption(Str("NoShowAction"), Str("No-sho&w")));
  UndoCheckInAction->setText(GetCaption(Str("UndoCheckInAction"), Str("Undo chec&k-in")));
  ExtendAction->setText(GetCaption(Str("ExtendAction"), Str("E&xtend by a Night")));
  ShortenAction->setText(GetCaption(Str("ShortenAction"), Str("Shorte&n by a Night")));
  MoveAction->setText(GetCaption(Str("MoveAction"), Str("&Move to Another Room...")));
  RegistrationCardAction->setText(GetCaption(Str("RegistrationCardAction"), Str("Print Re&gistration Card")));
  // Entry 0 gets the "all" caption; entries 1 and up are rebuilt from their stored status codes.
  cbbStatus->setItemText(0, GetCaption(Str("StatusAll"), Str("(All)")));
  // The status names follow the language too.
  for (int i = 1; i < cbbStatus->count(); ++i) cbbStatus->setItemText(i, ReservationStatusName(cbbStatus->itemData(i).toInt()));
  ApplyPeriodCaption();
  // The period names follow the language at once, keeping the chosen period.
  for (int item = 0; item < cbbBookTime->count(); ++item) {
    // Each entry's data holds its TPeriod. Only the texts change, so the current index, and with
    // it the chosen period, stays.
    const QString name = PeriodName(static_cast<TPeriod>(cbbBookTime->itemData(item).toInt()));
    cbbBookTime->setItemText(item, Caption(QStringLiteral("Period"), name, name));
  }

  QTabWidget* pages = DetailPages();
  pages->setTabText(pages->indexOf(ServiceTab), GetCaption(Str("ServiceTab"), Str("Services")));
  pages->setTabText(pages->indexOf(PaymentTab), GetCaption(Str("PaymentTab"), Str("Payments")));
  FServiceSource->SetColumnCaptions(
      {GetCaption(Str("colServiceServiceTime"), Str("Date")), GetCaption(Str("colServiceName"), Str("Name")),
       GetCaption(Str("colServiceUnitPrice"), Str("Rate")), GetCaption(Str("colServiceQuantity"), Str("Quantity")),
       GetCaption(Str("colServiceSubtotal"), Str("Subtotal"))});
  FPaymentSource->SetColumnCaptions(
      {GetCaption(Str("colPaymentTime"), Str("Time")), GetCaption(Str("colPaymentType"), Str("Pay Type")),
       GetCaption(Str("colPaymentTotal"), Str("Total")), GetCaption(Str("colPaymentDetails"), Str("Details"))});

  // Only the Tax, Total, Paid and Balance columns get a sum in the main grid's footer, in the
  // plain money format; the detail grids put the "Total = " prefix before their sums.
  for (const char* column : {"colTax", "colTotal", "colPaid", "colBalance"})
    AddFooterSum(Grid(), MoneyFormat(), Str(column));
  AddFooterSum(ServiceTable, LineSumFormat(), Str("colServiceSubtotal"));
  AddFooterSum(PaymentTable, LineSumFormat(), Str("colPaymentTotal"));
}

void TReservationSectionForm::ChoosePeriodType(int periodType) {
  // Any out-of-range type becomes 0, so kPeriodTypes and the three menu items can be indexed with
  // FPeriodType.
  if (periodType < 0 || periodType > 2) periodType = 0;
  FPeriodType = periodType;
  // The list follows the choice either way; only keeping it for the next start failed.
  QString reason;
  if (!WritePeriodType(periodType, &reason))
    ShowInfo(WithCause(GetCaption(QStringLiteral("PeriodTypeNotSaved"),
                                  QStringLiteral("The date kind could not be kept for the next start.")),
                       reason),
             this);
  // Exactly one of the three menu items is left checked.
  barBookTime->setChecked(periodType == 0);
  barCheckIn->setChecked(periodType == 1);
  barCheckOut->setChecked(periodType == 2);
  ApplyPeriodCaption();
}

void TReservationSectionForm::ApplyPeriodCaption() {
  QAction* items[] = {barBookTime, barCheckIn, barCheckOut};
  for (int type = 0; type < 3; ++type)
    items[type]->setText(GetCaption(Str(kPeriodTypes[type].Item), Str(kPeriodTypes[type].Caption)));
  const TPeriodTypeDef& chosen = kPeriodTypes[FPeriodType];
  // The button copies the chosen item's text, already set from its caption just above.
  btnPeriod->setText(items[FPeriodType]->text());
  btnPeriod->setToolTip(GetCaption(Str(chosen.HintIdent), Str(chosen.Hint)));
}

// When FRelease reports no release, only SearchIfStale runs; after a release the list is empty, so
// it is searched and the remembered row is selected again.
void TReservationSectionForm::SectionShown() {
  if (!FRelease.Shown()) {
    SearchIfStale();
    return;
  }
  Search();
  // An empty remembered ID skips the loop; otherwise it stops at the first row with that ID.
  for (int row = 0; !FReleasedID.isEmpty() && row < RecordCount(); ++row)
    if (RecordID(row) == FReleasedID) {
      const QModelIndex index = Grid()->model()->index(row, 0);
      Grid()->selectionModel()->setCurrentIndex(index,
                                                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
      Grid()->scrollTo(index);
      break;
    }
  // Cleared so that a later show does not select this row again.
  FReleasedID.clear();
}

// Passes the current row count to FRelease when the section is hidden.
void TReservationSectionForm::SectionHidden() { FRelease.Hidden(RecordCount()); }

TResult TReservationSectionForm::SearchRecords() {
  // An empty date searches from or to today, as leaving the field would have made it.
  EnsureDateFilled(edtFrom);
  EnsureDateFilled(edtTo);
  // Only the columns the grid shows: the chosen row is made whole when it is chosen.
  TResult read =
      FrameManager->SearchReservationList(List(), edtGuest->text(), edtRoom->text(), edtFrom->Date(), edtTo->Date());
  // The status filter is applied after the read, to the rows the search returned.
  const int status = StatusFilter();
  // The "all statuses" entry returns the search result unchanged.
  if (status == 0) return read;
  // The status is a filter on the rows read; only one reset reaches the grid.
  TListUpdate<TReservation> update(List());
  // Every row whose status differs from the chosen one is deleted, for example every row other
  // than checked-in ones when "checked in" is chosen.
  List()->DeleteWhere([this, status](int row) { return List()->StatusAt(row) != status; });
  return read;
}

// The period type is appended as one digit, so two searches that differ only in date kind get
// different keys.
QString TReservationSectionForm::SearchKey() const {
  // The date kind is kept in the period menu, outside the filter fields.
  return TListSectionForm::SearchKey() + QString::number(FPeriodType);
}

// Returns the list's own record for the selected row, filled in from a fresh database load, or
// null. The pointer refers into List(), so a later Search can replace it.
TReservation* TReservationSectionForm::WholeSelected() {
  TReservation* shown = SelectedRecord();
  if (!shown) return nullptr;
  TReservation whole;
  // A failed read is reported here and yields null.
  if (const TResult read = FrameManager->LoadReservation(&whole, shown->ID()); !read) {
    SayIfReadFailed(read);
    return nullptr;
  }
  if (whole.ID() != shown->ID()) {
    // Gone from the database meanwhile: the list shows what is stored now.
    Search();
    return nullptr;
  }
  // Copies the fields the list search did not read onto the listed record, which keeps its place
  // in the grid.
  shown->TakeUnlisted(whole);
  return shown;
}

QString TReservationSectionForm::EditRecord(int row) {
  // Only the selected row is edited, and only after its whole record loads; otherwise an empty
  // string is returned without calling the base editor.
  if (row != SelectedRow() || !WholeSelected()) return QString();
  return TRecordSectionForm::EditRecord(row);
}

bool TReservationSectionForm::ExecuteEditor(TReservation& reservation) {
  // An empty ID marks a reservation being added, which is the only case that offers a check-in.
  const bool added = reservation.ID().isEmpty();
  if (!EditReservation(reservation, this)) return false;
  // Checking in is editing the reservation: the right is asked where it runs. The list
  // is searched again after this, so it shows the stay as the offer left it.
  if (added && HasRight(Str("EditAction"))) OfferCheckIn(reservation, this);
  return true;
}

QString TReservationSectionForm::DeleteQuestion(int row) const {
  // The reservation's description is placed into the %1 of the question.
  return GetCaption(Str("ReservationDeleteNamed"), Str("Are you sure you want to delete reservation %1?"))
      .arg(ReservationDescription(*List()->Items(row)));
}

TResult TReservationSectionForm::DeleteRecord(const QString& id) {
  const TReservation* reservation = SelectedRecord();
  TStoreRefusal refusal;
  TResult deleted =
      FrameManager->DeleteReservation(id, reservation && reservation->ID() == id ? reservation->Status() : 0, &refusal);
  // A success, or a refusal of any other kind, is returned as it is.
  if (deleted || (refusal.Kind != TStoreRefusal::StatusChanged && refusal.Kind != TStoreRefusal::NotFound))
    return deleted;
  // Changed at another desk since the list was read: said here, and answered as
  // handled so that the list is searched again and shows what is stored now.
  ShowChangedElsewhere(refusal, this);
  return TResult();
}

// Passes the description read straight through to FrameManager.
QString TReservationSectionForm::LoadDescription(const QString& id, TResult* read) {
  return FrameManager->GetReservationDescription(id, read);
}

// Saves the description text straight through FrameManager.
TResult TReservationSectionForm::SaveDescription(const QString& id, const QString& text) {
  return FrameManager->SaveReservationDescription(id, text);
}

void TReservationSectionForm::ShowRecordDetails(int row) {
  // A negative row means no selection: both detail lists are emptied.
  if (row < 0) {
    FServices->Clear();
    FPayments->Clear();
    return;
  }
  TReservation* shown = List()->Items(row);
  const QString id = shown->ID();
  // A detail that cannot be read is said, not shown as a reservation without lines.
  // The list read only what its grid shows; the actions on the chosen reservation
  // (editor, invoice, card, moves) need all of it.
  TReservation whole;
  // Each later read runs only when the earlier one succeeded, and the first failure is reported
  // once.
  TResult read = FrameManager->LoadReservation(&whole, id);
  if (read) read = FrameManager->LoadReservationServices(FServices.get(), id);
  if (read) read = FrameManager->LoadReservationPayments(FPayments.get(), id);
  SayIfReadFailed(read);
  // A record that was found is merged even when a later detail read failed.
  if (whole.ID() == id) shown->TakeUnlisted(whole);
}

void TReservationSectionForm::UpdateSectionActions(bool selected) {
  const TReservation* reservation = selected ? SelectedRecord() : nullptr;
  // Status 0 stands for no selection and matches none of the status tests below.
  const int status = reservation ? reservation->Status() : 0;
  const bool canEdit = HasRight(Str("EditAction"));
  InvoiceAction->setEnabled(reservation && HasRight(InvoiceAction->objectName()));
  ReceiptAction->setEnabled(reservation && HasRight(ReceiptAction->objectName()));
  CheckInAction->setEnabled(reservation && canEdit &&
                            (status == rsNew || status == rsModify || status == rsConfirmed));
  CheckOutAction->setEnabled(reservation && canEdit && status == rsCheckIn);
  // A no-show from the arrival day on; an undo on the day of the check-in (the store
  // says why on another day).
  const bool arrived = reservation && QDate::fromString(reservation->CheckInDate().left(10), Qt::ISODate) <=
                                          QDate::currentDate();
  NoShowAction->setEnabled(reservation && canEdit && arrived &&
                           (status == rsNew || status == rsModify || status == rsConfirmed));
  UndoCheckInAction->setEnabled(reservation && canEdit && status == rsCheckIn);
  // Extend, shorten and move are offered for new, modified, confirmed and checked-in stays, never
  // for checked-out, cancelled or no-show ones.
  const bool changeable = status == rsNew || status == rsModify || status == rsConfirmed || status == rsCheckIn;
  ExtendAction->setEnabled(reservation && canEdit && changeable);
  ShortenAction->setEnabled(reservation && canEdit && changeable);
  MoveAction->setEnabled(reservation && canEdit && changeable);
  RegistrationCardAction->setEnabled(reservation && HasRight(RegistrationCardAction->objectName()));
}

void TReservationSectionForm::ChangeEnd(int nights) {
  const TReservation* reservation = WholeSelected();
  // After the fresh load, the matching action must still be enabled; +1 checks ExtendAction and -1
  // checks ShortenAction.
  if (!reservation || !(nights > 0 ? ExtendAction : ShortenAction)->isEnabled()) return;
  // The right is asked again where the action runs; when it is gone, the actions are re-evaluated
  // so their buttons turn off.
  if (!RightStillHeld(FormName(), Str("EditAction"), this)) {
    EvaluateActions();
    return;
  }
  TStayChange change;
  change.Kind = TStayChange::Dates;
  change.ReservationID = reservation->ID();
  change.ShownVersion = reservation->RowVersion();
  // The new check-out is the booked day moved by nights, so a booked day D with nights -1 becomes
  // D - 1.
  change.NewCheckOut = QDate::fromString(reservation->CheckOutDate().left(10), Qt::ISODate).addDays(nights);
  bool changedElsewhere = false;
  const bool done = ChangeStayAsked(
      change,
      GetCaption(Str("StayChangeQuestion"), QStringLiteral("Change reservation %1?\n\nTotal %2 \u2192 %3.")), this,
      &changedElsewhere);
  // The list is searched again both on success and when another desk changed the stay.
  if (done || changedElsewhere) Search();
}

void TReservationSectionForm::MoveRoom() {
  const TReservation* reservation = WholeSelected();
  if (!reservation || !MoveAction->isEnabled()) return;
  if (!RightStillHeld(FormName(), Str("EditAction"), this)) {
    EvaluateActions();
    return;
  }
  // Both dates are taken from the day part of the stored value, as in UpdateSectionActions.
  const QDate in = QDate::fromString(reservation->CheckInDate().left(10), Qt::ISODate);
  const QDate out = QDate::fromString(reservation->CheckOutDate().left(10), Qt::ISODate);
  // A guest in house moves from tonight on; a stay to come moves whole.
  const QDate from = reservation->Status() == rsCheckIn ? std::max(in, QDate::currentDate()) : in;
  // The rooms free, and sold, for every night moved; the stay's own nights do not count.
  TRoomSelectList offers;
  if (const TResult read = FrameManager->SearchAvailableRooms(offers, reservation->AdultNum(), reservation->ChildNum(),
                                                              reservation->InfantNum(), from, out, reservation->ID());
      !read) {
    SayIfReadFailed(read);
    return;
  }
  QStringList names;
  QStringList ids;
  for (int i = 0; i < offers.Count(); ++i) {
    const TRoomSelect* offer = offers.Items(i);
    // The current room and any room already listed are skipped, so offers A, current, A, B give
    // the choices A and B.
    if (offer->RoomID() == reservation->RoomID() || ids.contains(offer->RoomID())) continue;
    names << offer->RoomName();
    ids << offer->RoomID();
  }
  TStayChange change;
  // Returns without change when AskMoveStay answers false.
  if (!AskMoveStay(*reservation, names, ids, from, FormName(), this, &change)) return;
  bool changedElsewhere = false;
  const bool done = ChangeStayAsked(
      change,
      GetCaption(Str("StayChangeQuestion"), QStringLiteral("Change reservation %1?\n\nTotal %2 \u2192 %3.")), this,
      &changedElsewhere);
  if (done || changedElsewhere) Search();
}

// The change function gets the reservation and a parent widget, sets the flag when another desk
// changed the stay, and answers whether the change was stored.
void TReservationSectionForm::ChangeStayOfSelected(bool (*change)(const TReservation&, QWidget*, bool*)) {
  const TReservation* reservation = WholeSelected();
  if (!reservation) return;
  if (!RightStillHeld(FormName(), Str("EditAction"), this)) {
    EvaluateActions();
    return;
  }
  bool changedElsewhere = false;
  const bool done = change(*reservation, this, &changedElsewhere);
  // The list shows what is stored now: status, dates and totals all may have moved.
  if (done || changedElsewhere) Search();
  else EvaluateActions();
}

// The card's right is checked under its own action name, not under EditAction.
void TReservationSectionForm::PrintCard() {
  const TReservation* reservation = WholeSelected();
  if (!reservation || !RegistrationCardAction->isEnabled()) return;
  if (!RightStillHeld(FormName(), RegistrationCardAction->objectName(), this)) {
    EvaluateActions();
    return;
  }
  PrintRegistrationCard(*reservation, this);
}

void TReservationSectionForm::ChangeStatus(int status) {
  // Any status other than check-in uses the check-out action.
  QAction* action = status == rsCheckIn ? CheckInAction : CheckOutAction;
  TReservation* reservation = WholeSelected();
  // The right is asked where the action runs, not only where its button is shown.
  if (!reservation || !action->isEnabled()) return;
  if (!RightStillHeld(FormName(), Str("EditAction"), this)) {
    EvaluateActions();
    return;
  }
  if (status == rsCheckOut) {
    // A guest leaving before or after the booked check-out: the nights move first.
    bool handled = false, elsewhere = false;
    // When the departure is on the booked day, handled stays false and the normal check-out below
    // runs.
    const bool left = CheckOutEarlyOrLate(*reservation, this, &handled, &elsewhere);
    if (handled) {
      // Handled but neither left nor changed elsewhere means nothing was stored.
      if (!left && !elsewhere) {
        EvaluateActions();
        return;
      }
      // The ID is copied first because Search replaces the list's records, including the one
      // reservation points at.
      const QString id = reservation->ID();
      Search();
      // The invoice is offered only when the same reservation is still selected after the search.
      if (left && HasRight(InvoiceAction->objectName()))
        if (const TReservation* shown = SelectedRecord(); shown && shown->ID() == id)
          OfferInvoice(*shown, *FServices, this);
      return;
    }
  }
  // Each confirmation runs only for its own status; a refusal stops before anything is stored.
  if (status == rsCheckOut && !ConfirmCheckOut(*reservation, this)) return;
  if (status == rsCheckIn && !ConfirmCheckIn(*reservation, this)) return;
  bool changedElsewhere = false;
  const bool done = status == rsCheckIn
                        ? CheckInGuest(reservation->ID(), reservation->Status(), this, &changedElsewhere)
                        : CheckOutGuest(reservation->ID(), reservation->Status(), this, &changedElsewhere);
  if (changedElsewhere) {
    // Another desk got there first: the list shows what is stored now.
    Search();
    return;
  }
  if (!done) {
    EvaluateActions();
    return;
  }
  // The row shows the new status at once, without a search that would move the focus;
  // the stored row version moved with it.
  reservation->SetStatus(status);
  // The row version is raised by one, to match the version stored by the check-in or check-out.
  reservation->SetRowVersion(reservation->RowVersion() + 1);
  const int row = SelectedRow();
  QAbstractItemModel* model = Grid()->model();
  // dataChanged covers every column of the selected row, so the status and anything computed from
  // it repaint.
  emit model->dataChanged(model->index(row, 0), model->index(row, model->columnCount() - 1));
  EvaluateActions();
  // The invoice is what a guest leaving asks for: offered at once, with the row already
  // showing the check-out behind the question.
  if (status == rsCheckOut && HasRight(InvoiceAction->objectName())) OfferInvoice(*reservation, *FServices, this);
  // The guest standing at the desk signs the registration card now.
  if (status == rsCheckIn) OfferRegistrationCard(*reservation, HasRight(RegistrationCardAction->objectName()), this);
}

// Invoice and receipt share this path; the right is checked under the action's own object name.
void TReservationSectionForm::Print(TReservationDocument kind) {
  QAction* action = kind == TReservationDocument::Invoice ? InvoiceAction : ReceiptAction;
  const TReservation* reservation = WholeSelected();
  if (!reservation || !action->isEnabled()) return;
  if (!RightStillHeld(FormName(), action->objectName(), this)) {
    EvaluateActions();
    return;
  }
  // Prints with the service lines that ShowRecordDetails loaded for the selected row.
  PrintReservationDocument(kind, *reservation, *FServices, this);
}
