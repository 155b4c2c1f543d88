/*
 * The dialog that adds a reservation or edits a stored one. It builds every field, fills them from
 * a new record (code, today to tomorrow, one adult) or from the stored record and its lines, then
 * recalculates the totals. Room nights, service lines and payment lines live in three lists shown
 * through data sources. Every change of stay, party, line, discount or ratio runs the totals
 * again. The change rules check FOpening, which is cleared only after the fields are filled, so
 * filling them neither clears the room nor recomputes halfway. On OK the fields are written into
 * the record, which is stored with all its lines in one save and put back as it was when the store
 * refuses.
 */
#include "ui/reservations/ReservationEditFrm.h"

#include <QAction>
#include <QComboBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPalette>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <iterator>

#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "data/StayUtils.h"
#include "model/MoneyUtils.h"
#include "data/SQLUtils.h"
#include "model/GuestDSClasses.h"
#include "model/LookupDSClasses.h"
#include "model/ReservationDSClasses.h"
#include "model/ReservationPaymentDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/RoomOccupationDSClasses.h"
#include "model/TaxRatioDSClasses.h"
#include "ui/framework/ActionRightUtils.h"
#include "ui/framework/ConfirmDialogFrm.h"
#include "ui/framework/DateTimeUtils.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/settings/LookupUtils.h"
#include "ui/settings/TaxRatioFrm.h"

#include "model/RoomSelectDSClasses.h"
#include "ui/reservations/GuestSelectFrm.h"
#include "ui/reservations/ReservationPaymentEditFrm.h"
#include "ui/reservations/ReservationServiceEditFrm.h"
#include "ui/reservations/RoomSelectFrm.h"

namespace {

// Lookup type whose entries fill cbbSource and which btnSource edits; kGuaranteeType plays the
// same part for cbbGuarantee and btnGuarantee.
constexpr int kSourceType = 6;
constexpr int kGuaranteeType = 7;
// Upper bound of each party spin box (adults, children, infants); the lower bound is 0.
constexpr int kMaxParty = 999;
// Largest amount a money field accepts. TotalsInRange compares rounded figures with it, and
// OKExecute compares absolute values with it, so every stored total stays within plus or minus
// this.
constexpr double kMaxMoney = 999999999.99;

// Latin-1 conversion for the ASCII object names, caption keys and default captions used throughout
// this file.
QString Str(const char* text) { return QString::fromLatin1(text); }

// A read-only grid of one kind of line: whole rows, no editing, columns fitted to the
// width, alternating rows.
QTableView* LineGrid(const char* name, QWidget* parent) {
  auto* grid = new QTableView(parent);
  grid->setObjectName(Str(name));
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  grid->setAlternatingRowColors(true);
  grid->setWordWrap(false);
  grid->verticalHeader()->hide();
  // Row height follows the font (its height plus 6 pixels), so rows keep their text whole at any
  // font size.
  grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
  // Columns share the grid's width, so a grid never scrolls sideways.
  grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  grid->horizontalHeader()->setHighlightSections(false);
  return grid;
}

// A line button: bold caption for the add buttons, an icon alone for edit and delete.
QPushButton* LineButton(QAction* action, const char* name, QWidget* parent) {
  QPushButton* button = ActionButton(action, Str(name), parent);
  // The button never becomes the dialog's default when it has focus, so Enter keeps going to the
  // default button rather than adding or editing a line.
  button->setAutoDefault(false);
  return button;
}

}  // namespace

TReservationEditForm::TReservationEditForm(TReservation& reservation, QWidget* parent)
    : TDialogBaseForm(QStringLiteral("ReservationEditForm"), parent),
      FReservation(reservation),
      FSources(std::make_unique<TLookupList>()),
      FGuarantees(std::make_unique<TLookupList>()),
      FTaxRatios(std::make_unique<TTaxRatioList>()) {
  // Must come first: every later step, captions and models included, uses the widgets it creates.
  CreateControls();
  // Resizable and maximisable, unlike the other dialogs: its fields need more height
  // than a small screen has.
  setWindowFlag(Qt::MSWindowsFixedSizeDialogHint, false);
  setWindowFlag(Qt::WindowMaximizeButtonHint, true);
  setSizeGripEnabled(true);
  // First caption pass, before the group loops, so the labels already carry their text (required
  // ones end in '*') when they are bolded and measured.
  ApplyCaptions();
  // Only these three groups get bold required labels and text limits; the billing address, the
  // line groups and the totals panel are left as they are.
  for (QWidget* group : {static_cast<QWidget*>(grpCommonInfo), static_cast<QWidget*>(grpRoomInfo),
                         static_cast<QWidget*>(grpGuestInfo)}) {
    BoldRequiredLabels(group);
    LimitTextLength(group);
  }
  // A caption with a mnemonic gets a size hint a few pixels short of its last letter.
  for (QLabel* label : findChildren<QLabel*>())
    if (label->text().contains(QLatin1Char('&'))) label->setMinimumWidth(label->sizeHint().width() + 4);
  // Fields the program fills itself (code, book time, user, the totals) or that only a picker
  // fills (room, guest name); the clerk cannot type into them.
  for (QWidget* field : std::initializer_list<QWidget*>{edtCode, edtBuildTime, edtBuilder, edtRoom, edtGuestName,
                                                        edtRoomTotal, edtServiceTotal, edtNetTotal, edtTotal,
                                                        edtPaid, edtBalance})
    SetFieldReadOnly(field, true);

  // Loads the source, guarantee and tax ratio lists before the record is shown: NewFields picks
  // its default ratio from FTaxRatios, and LoadFields finds the stored source and guarantee in
  // these lists by ID.
  FillChoices();
  // The lists are made after CreateControls and the first ApplyCaptions; both ApplyCaptions and
  // RecalculateTotals check for them, so those calls are harmless before this point.
  FRoomNights = std::make_unique<TRoomOccupationList>();
  FServices = std::make_unique<TReservationServiceList>();
  FPayments = std::make_unique<TReservationPaymentList>();
  // Parented to this form but also deleted explicitly in the destructor, after the grids have let
  // go of them.
  FRoomNightSource = new TRoomOccupationDataSource(FRoomNights.get(), this);
  FServiceSource = new TReservationServiceDataSource(FServices.get(), this);
  FPaymentSource = new TReservationPaymentDataSource(FPayments.get(), this);
  // This screen's own column names: captions are looked up by them.
  FServiceSource->SetColumnNames({Str("colServiceTime"), Str("colName"), Str("colUnitPrice"), Str("colQuantity"),
                                  Str("colSubtotal")});
  // Column 3 is colQuantity in the names just set; it gets its own number format, unlike the money
  // columns.
  FServiceSource->SetColumnFormat(3, QStringLiteral(",0"));
  RateTable->setModel(FRoomNightSource);
  ServiceTable->setModel(FServiceSource);
  PaymentTable->setModel(FPaymentSource);
  ApplyCaptions();  // again, now that the grids have their columns

  QStringList statuses;
  // The offered statuses are asked for with the record's own status, so the list may depend on it;
  // LoadFields then selects the first entry.
  FrameManager->GetStatusList(FReservation.Status(), &statuses);
  cbbStatus->addItems(statuses);

  // Connected before the fields are filled: NewFields and LoadFields set values that emit these
  // signals, and the handlers return while FOpening is still set.
  ConnectChangeRules();
  // An empty ID marks a reservation not yet stored.
  if (FReservation.ID().isEmpty()) {
    NewFields();
    // After NewFields, because it replaces the default dates with those the caller gave, together
    // with a room.
    StartWithGivenRoom();
  } else
    LoadFields();
  // From here on each field change runs its rule.
  FOpening = false;
  // One full pass with every field set: totals, then line buttons, then whether OK may be pressed.
  RecalculateTotals();
  UpdateLineActions();
  UpdateOKAction();
  // The hotel-wide lists behind the "..." buttons change only with the settings right.
  for (QPushButton* button : {btnSource, btnGuarantee, btnTaxRatio}) button->setEnabled(MayEditSettings());
  // Each field paired with the button that fills or edits it.
  const std::pair<QWidget*, QPushButton*> opened[] = {{cbbSource, btnSource},     {cbbGuarantee, btnGuarantee},
                                                      {edtRoom, btnRoom},         {edtGuestName, btnGuest},
                                                      {cbbTaxRatio, btnTaxRatio}};
  for (const auto& [field, button] : opened) OpenFromField(field, button);
  cbbStatus->setFocus();
  FixSizeAndCentre();
}

TReservationEditForm::~TReservationEditForm() {
  // Hiding the dialog finishes the entry being typed; its change rules must not run now.
  DetachFieldSlots(this);
  // The models detach from their lists when they go, so they go first.
  RateTable->setModel(nullptr);
  ServiceTable->setModel(nullptr);
  PaymentTable->setModel(nullptr);
  // Deleting a QObject child removes it from this form's children, so the base destructor does not
  // delete these again.
  delete FRoomNightSource;
  delete FServiceSource;
  delete FPaymentSource;
}

// Builds the form and refuses to show it when a new reservation got no code or a stored one could
// not be read in full. True only when the dialog was accepted, which OKExecute does only after a
// successful save.
bool TReservationEditForm::Execute(TReservation& reservation, QWidget* parent) {
  TReservationEditForm form(reservation, parent);
  // Set by NewFields when StartReservation failed; the cause was taken there, before later reads
  // could replace it.
  if (form.NumberingFailed()) {
    // With a cause (a full disk, a lock, a lost server) the cause says what to do;
    // trying again at once would only fail again.
    const QString& cause = form.NumberingFailureCause();
    // Without a cause the message asks the clerk to try again; with one it adds the cause and does
    // not.
    ShowInfo(cause.isEmpty()
                 ? form.GetCaption(QStringLiteral("ReservationNoCode"),
                                   QStringLiteral("No reservation code could be given, so the reservation cannot be "
                                                  "added now. Nothing was saved; please try again."))
                 : WithCause(form.GetCaption(QStringLiteral("ReservationNoCodeBecause"),
                                             QStringLiteral("No reservation code could be given, so the reservation "
                                                            "cannot be added now. Nothing was saved.")),
                             cause),
             parent);
    return false;
  }
  // Set by LoadFields when any of the night, service or payment lines failed to load; the dialog
  // is never shown over a partial set.
  if (form.LinesUnread()) {
    ShowInfo(WithCause(form.GetCaption(QStringLiteral("ReservationNotRead"),
                                       QStringLiteral("The reservation could not be read, so it is not opened for "
                                                      "editing. Nothing was changed; please try again.")),
                       FrameManager->ReadFailureCause()),
             parent);
    return false;
  }
  // Accepted only through accept() in OKExecute, after the save succeeded; Cancel, Esc and the
  // close box give false.
  return form.exec() == QDialog::Accepted;
}

// Builds one string of what the clerk can change, so reject can tell whether anything differs from
// the first show. findChildren searches recursively, so the line edit inside each spin box, and
// the money fields, are included; line contents show through the totals.
QString TReservationEditForm::FieldsSnapshot() const {
  // What the clerk can see and change: every field's text and choice, and the lines
  // (through their totals and counts).
  QStringList parts;
  for (const QLineEdit* field : findChildren<QLineEdit*>()) parts << field->objectName() + QLatin1Char('=') + field->text();
  for (const QComboBox* field : findChildren<QComboBox*>())
    parts << field->objectName() + QLatin1Char('=') + field->currentText();
  for (const QPlainTextEdit* field : findChildren<QPlainTextEdit*>())
    parts << field->objectName() + QLatin1Char('=') + field->toPlainText();
  // The line counts catch an added or deleted line even when the totals come out the same.
  parts << QString::number(FRoomNights ? FRoomNights->Count() : 0) << QString::number(FServices ? FServices->Count() : 0)
        << QString::number(FPayments ? FPayments->Count() : 0);
  // A NUL separator keeps parts from running into each other.
  return parts.join(QChar(0));
}

void TReservationEditForm::showEvent(QShowEvent* event) {
  // Resizing and the snapshot happen on the first show only; later shows (after minimising, say)
  // leave the size the clerk chose.
  const bool first = !FShown;
  FShown = true;
  TDialogBaseForm::showEvent(event);
  if (!first) return;
  // Taken after the constructor filled every field, so what the program wrote does not count as a
  // change in reject.
  FFieldsAtOpen = FieldsSnapshot();
  // The base fixed the size to the scroll area's small hint: give the fields the room
  // they ask for, within the screen, and let the clerk resize or maximise.
  QWidget* body = scrFields->widget();
  // Chrome is everything the dialog shows outside the scroll area: margins, totals panel and
  // OK/Cancel.
  const QSize chrome = layout()->totalSizeHint() - scrFields->sizeHint();
  // Worked example: body hint 900x800, chrome 20x260, scroll bar 17 wide gives 937x1060. A screen
  // with 1366x728 available bounds it to 1350x680 below.
  QSize wanted = body->sizeHint() + chrome + QSize(scrFields->verticalScrollBar()->sizeHint().width(), 0);
  // Replaces the fixed size the base set: the clerk may shrink the dialog to 480x360 and the
  // fields then scroll.
  setMinimumSize(QSize(480, 360));
  setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
  // The parent's screen, so the dialog opens on the monitor of the window it was opened from.
  const QScreen* screen = parentWidget() ? parentWidget()->screen() : this->screen();
  if (screen) {
    // Room for the window frame and title bar around the dialog.
    const QRect area = screen->availableGeometry().adjusted(0, 0, -16, -48);
    wanted = wanted.boundedTo(area.size());
    resize(wanted);
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    // When the dialog is as tall as the area, centring could push the title bar above the screen's
    // top; it is moved down to the top edge.
    frame.moveTop(qMax(screen->availableGeometry().top(), frame.top()));
    move(frame.topLeft());
  } else {
    // Without a screen nothing bounds the wanted size.
    resize(wanted);
  }
}

void TReservationEditForm::reject() {
  // Esc, Cancel and the close box: typed work is dropped only when the clerk says so.
  if (FShown && FieldsSnapshot() != FFieldsAtOpen &&
      !ConfirmDiscard(GetCaption(QStringLiteral("DiscardChanges"),
                                QStringLiteral("This reservation has changes that are not saved. "
                                               "Close it and lose them?")),
                     this))
    return;
  TDialogBaseForm::reject();
}

void TReservationEditForm::CreateControls() {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 12, 12, 10);
  layout->setSpacing(8);
  auto* columns = new QHBoxLayout;
  columns->setSpacing(10);
  auto* left = new QVBoxLayout;
  left->setSpacing(8);
  auto* right = new QVBoxLayout;
  right->setSpacing(8);
  // The left column (common, room and guest information) takes 5 parts of the width, the right
  // (address, lines, history) 6.
  columns->addLayout(left, 5);
  columns->addLayout(right, 6);
  // The fields scroll when the screen is too low for them (1366x768); the totals and
  // OK/Cancel stay below the scrolled part, always in view.
  scrFields = new QScrollArea(this);
  scrFields->setObjectName(QStringLiteral("scrFields"));
  scrFields->setFrameShape(QFrame::NoFrame);
  // The body stretches to the viewport's width, so scroll bars appear only when the viewport is
  // smaller than the body's hint.
  scrFields->setWidgetResizable(true);
  scrFields->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // Made without a parent: setWidget takes it over.
  auto* body = new QWidget;
  body->setObjectName(QStringLiteral("pnlBody"));
  columns->setContentsMargins(0, 0, 0, 0);
  body->setLayout(columns);
  scrFields->setWidget(body);
  layout->addWidget(scrFields, 1);

  // Each group box gets its own grid, which gridOf later fetches back.
  auto group = [this](const char* name) {
    auto* box = new QGroupBox(this);
    box->setObjectName(Str(name));
    auto* grid = new QGridLayout(box);
    grid->setContentsMargins(10, 8, 10, 10);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    return box;
  };
  // The cast holds only for boxes made by group, whose layout is always a QGridLayout.
  auto gridOf = [](QGroupBox* box) { return static_cast<QGridLayout*>(box->layout()); };
  // The buddy receives the focus when the label's '&' letter is pressed.
  auto label = [](QGroupBox* box, const char* name, QWidget* buddy) {
    auto* result = new QLabel(box);
    result->setObjectName(Str(name));
    result->setBuddy(buddy);
    return result;
  };
  auto edit = [](QWidget* parent, const char* name) {
    auto* result = new QLineEdit(parent);
    result->setObjectName(Str(name));
    return result;
  };
  auto combo = [](QWidget* parent, const char* name) {
    auto* result = new QComboBox(parent);
    result->setObjectName(Str(name));
    // At least 8 characters wide, without growing to the longest entry, so a long source or ratio
    // name does not widen the whole column.
    result->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    result->setMinimumContentsLength(8);
    return result;
  };
  auto dotsButton = [](QWidget* parent, const char* name) {
    auto* result = new QPushButton(QStringLiteral("..."), parent);
    result->setObjectName(Str(name));
    // Just wide enough for the three dots plus 18 pixels of padding.
    result->setFixedWidth(result->fontMetrics().horizontalAdvance(QStringLiteral("...")) + 18);
    result->setAutoDefault(false);
    return result;
  };
  auto pair = [](QWidget* field, QWidget* button) {
    auto* box = new QHBoxLayout;
    box->setSpacing(4);
    box->addWidget(field, 1);
    box->addWidget(button);
    return box;
  };
  auto spin = [](QWidget* parent, const char* name) {
    auto* result = new QSpinBox(parent);
    result->setObjectName(Str(name));
    result->setRange(0, kMaxParty);
    return result;
  };
  // Money fields take amounts up to kMaxMoney either way, show the currency symbol in front, and
  // are wide enough for a sample amount such as "$999,999.99".
  auto money = [this](QWidget* parent, const char* name) {
    auto* result = new TAmountEdit(parent);
    result->setObjectName(Str(name));
    result->setRange(-kMaxMoney, kMaxMoney);
    result->setPrefix(FrameManager->CurrencySymbol());
    result->setMinimumWidth(result->fontMetrics().horizontalAdvance(QStringLiteral("$999,999.99")) + 16);
    return result;
  };

  // Common information.
  grpCommonInfo = group("grpCommonInfo");
  edtCode = edit(grpCommonInfo, "edtCode");
  cbbStatus = combo(grpCommonInfo, "cbbStatus");
  // A plain date-time field, not TDateField; it is set read-only in the constructor.
  edtBuildTime = new QDateTimeEdit(grpCommonInfo);
  edtBuildTime->setObjectName(QStringLiteral("edtBuildTime"));
  edtBuildTime->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  // No spin arrows: the book time is shown, never stepped.
  edtBuildTime->setButtonSymbols(QAbstractSpinBox::NoButtons);
  edtBuilder = edit(grpCommonInfo, "edtBuilder");
  cbbSource = combo(grpCommonInfo, "cbbSource");
  btnSource = dotsButton(grpCommonInfo, "btnSource");
  cbbGuarantee = combo(grpCommonInfo, "cbbGuarantee");
  btnGuarantee = dotsButton(grpCommonInfo, "btnGuarantee");
  {
    QGridLayout* grid = gridOf(grpCommonInfo);
    lblCode = label(grpCommonInfo, "lblCode", edtCode);
    lblStatus = label(grpCommonInfo, "lblStatus", cbbStatus);
    lblBuildTime = label(grpCommonInfo, "lblBuildTime", edtBuildTime);
    lblBuilder = label(grpCommonInfo, "lblBuilder", edtBuilder);
    lblSource = label(grpCommonInfo, "lblSource", cbbSource);
    lblGuarantee = label(grpCommonInfo, "lblGuarantee", cbbGuarantee);
    grid->addWidget(lblCode, 0, 0);
    grid->addWidget(edtCode, 0, 1);
    grid->addWidget(lblStatus, 0, 2);
    grid->addWidget(cbbStatus, 0, 3);
    grid->addWidget(lblBuildTime, 1, 0);
    grid->addWidget(edtBuildTime, 1, 1);
    grid->addWidget(lblBuilder, 1, 2);
    grid->addWidget(edtBuilder, 1, 3);
    grid->addWidget(lblSource, 2, 0);
    grid->addLayout(pair(cbbSource, btnSource), 2, 1);
    grid->addWidget(lblGuarantee, 2, 2);
    grid->addLayout(pair(cbbGuarantee, btnGuarantee), 2, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
  }
  left->addWidget(grpCommonInfo);

  // Room information.
  grpRoomInfo = group("grpRoomInfo");
  edtCheckIn = new TDateField(grpRoomInfo);
  edtCheckIn->setObjectName(QStringLiteral("edtCheckIn"));
  edtCheckOut = new TDateField(grpRoomInfo);
  edtCheckOut->setObjectName(QStringLiteral("edtCheckOut"));
  for (TDateField* field : {edtCheckIn, edtCheckOut}) {
    field->SetClearButtonVisible(false);
    field->SetInvalidBecomesToday(true);
  }
  edtAdultNo = spin(grpRoomInfo, "edtAdultNo");
  edtChildNo = spin(grpRoomInfo, "edtChildNo");
  edtInfantNo = spin(grpRoomInfo, "edtInfantNo");
  edtRoom = edit(grpRoomInfo, "edtRoom");
  btnRoom = dotsButton(grpRoomInfo, "btnRoom");
  RateTable = LineGrid("RateTable", grpRoomInfo);
  RateTable->setMinimumHeight(96);
  {
    QGridLayout* grid = gridOf(grpRoomInfo);
    lblCheckIn = label(grpRoomInfo, "lblCheckIn", edtCheckIn);
    lblCheckOut = label(grpRoomInfo, "lblCheckOut", edtCheckOut);
    lblAdultNo = label(grpRoomInfo, "lblAdultNo", edtAdultNo);
    lblChildNo = label(grpRoomInfo, "lblChildNo", edtChildNo);
    lblInfantNo = label(grpRoomInfo, "lblInfantNo", edtInfantNo);
    // Filled from the room picker only: the label's letter opens it.
    lblRoom = label(grpRoomInfo, "lblRoom", btnRoom);
    grid->addWidget(lblCheckIn, 0, 0);
    grid->addWidget(edtCheckIn, 0, 1);
    grid->addWidget(lblCheckOut, 0, 2);
    grid->addWidget(edtCheckOut, 0, 3);
    auto* party = new QHBoxLayout;
    party->setSpacing(6);
    // The three party counts share one row, each spin box taking the spare width equally.
    for (auto [lbl, field] : {std::pair<QLabel*, QSpinBox*>{lblAdultNo, edtAdultNo}, {lblChildNo, edtChildNo},
                              {lblInfantNo, edtInfantNo}}) {
      party->addWidget(lbl);
      party->addWidget(field, 1);
    }
    grid->addLayout(party, 1, 0, 1, 4);
    grid->addWidget(lblRoom, 2, 0);
    grid->addLayout(pair(edtRoom, btnRoom), 2, 1, 1, 3);
    grid->addWidget(RateTable, 3, 0, 1, 4);
    // Shown by ShowStayFault only while check-out is not after check-in.
    lblStayFault = new QLabel(grpRoomInfo);
    lblStayFault->setObjectName(QStringLiteral("lblStayFault"));
    lblStayFault->setWordWrap(true);
    QFont bold = lblStayFault->font();
    bold.setBold(true);
    lblStayFault->setFont(bold);
    lblStayFault->hide();
    grid->addWidget(lblStayFault, 4, 0, 1, 4);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
  }
  left->addWidget(grpRoomInfo, 1);

  // Guest information.
  grpGuestInfo = group("grpGuestInfo");
  edtGuestName = edit(grpGuestInfo, "edtGuestName");
  btnGuest = dotsButton(grpGuestInfo, "btnGuest");
  edtGuestEmail = edit(grpGuestInfo, "edtGuestEmail");
  edtGuestPhone = edit(grpGuestInfo, "edtGuestPhone");
  memSpecialRequirement = new QPlainTextEdit(grpGuestInfo);
  memSpecialRequirement->setObjectName(QStringLiteral("memSpecialRequirement"));
  // The memo keeps its scroll bar so its width does not change as lines are added.
  memSpecialRequirement->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // Tab moves on to the next field instead of typing a tab into the request.
  memSpecialRequirement->setTabChangesFocus(true);
  // Three text lines plus 12 pixels of frame, whatever the font.
  memSpecialRequirement->setFixedHeight(memSpecialRequirement->fontMetrics().lineSpacing() * 3 + 12);
  {
    QGridLayout* grid = gridOf(grpGuestInfo);
    // Filled from the guest book only: the label's letter opens it.
    lblGuestName = label(grpGuestInfo, "lblGuestName", btnGuest);
    lblGuestEmail = label(grpGuestInfo, "lblGuestEmail", edtGuestEmail);
    lblGuestPhone = label(grpGuestInfo, "lblGuestPhone", edtGuestPhone);
    lblSpecialDemand = label(grpGuestInfo, "lblSpecialDemand", memSpecialRequirement);
    grid->addWidget(lblGuestName, 0, 0);
    grid->addLayout(pair(edtGuestName, btnGuest), 0, 1, 1, 3);
    grid->addWidget(lblGuestEmail, 1, 0);
    grid->addWidget(edtGuestEmail, 1, 1);
    grid->addWidget(lblGuestPhone, 1, 2);
    grid->addWidget(edtGuestPhone, 1, 3);
    grid->addWidget(lblSpecialDemand, 2, 0, Qt::AlignTop);
    grid->addWidget(memSpecialRequirement, 2, 1, 1, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
  }
  left->addWidget(grpGuestInfo);

  // Billing address.
  grpBillingAddress = group("grpBillingAddress");
  edtAddress = edit(grpBillingAddress, "edtAddress");
  edtCity = edit(grpBillingAddress, "edtCity");
  edtState = edit(grpBillingAddress, "edtState");
  edtCountry = edit(grpBillingAddress, "edtCountry");
  edtPostCode = edit(grpBillingAddress, "edtPostCode");
  {
    QGridLayout* grid = gridOf(grpBillingAddress);
    lblAddress = label(grpBillingAddress, "lblAddress", edtAddress);
    lblCity = label(grpBillingAddress, "lblCity", edtCity);
    lblState = label(grpBillingAddress, "lblState", edtState);
    lblCountry = label(grpBillingAddress, "lblCountry", edtCountry);
    lblPostCode = label(grpBillingAddress, "lblPostCode", edtPostCode);
    grid->addWidget(lblAddress, 0, 0);
    grid->addWidget(edtAddress, 0, 1, 1, 3);
    grid->addWidget(lblCity, 1, 0);
    grid->addWidget(edtCity, 1, 1);
    grid->addWidget(lblState, 1, 2);
    grid->addWidget(edtState, 1, 3);
    grid->addWidget(lblCountry, 2, 0);
    grid->addWidget(edtCountry, 2, 1);
    grid->addWidget(lblPostCode, 2, 2);
    grid->addWidget(edtPostCode, 2, 3);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);
  }
  right->addWidget(grpBillingAddress);

  // Line actions, shown as buttons and in each grid's pop-up menu.
  auto action = [this](const char* name) {
    auto* result = new QAction(this);
    result->setObjectName(Str(name));
    return result;
  };
  AddServiceAction = action("AddServiceAction");
  EditServiceAction = action("EditServiceAction");
  DeleteServiceAction = action("DeleteServiceAction");
  AddPaymentAction = action("AddPaymentAction");
  EditPaymentAction = action("EditPaymentAction");
  DeletePaymentAction = action("DeletePaymentAction");
  // Icons come from the current style, so they match the platform.
  const QIcon editIcon = style()->standardIcon(QStyle::SP_FileDialogDetailedView);
  const QIcon deleteIcon = style()->standardIcon(QStyle::SP_TrashIcon);
  // Builds one line group: its grid, whose right-click menu lists the three actions, a bold add
  // button bound to the add action, and icon-only edit and delete buttons whose clicks trigger
  // their actions. Enabling an action therefore enables the menu entry, while the edit and delete
  // buttons are enabled separately in UpdateLineActions.
  auto lineGroup = [&](const char* groupName, const char* gridName, QAction* add, QAction* change,
                       QAction* remove, const char* addName, const char* editName, const char* deleteName,
                       QTableView** grid, QPushButton** addButton, QPushButton** editButton,
                       QPushButton** deleteButton) {
    QGroupBox* box = group(groupName);
    *grid = LineGrid(gridName, box);
    (*grid)->setMinimumHeight(90);
    (*grid)->setContextMenuPolicy(Qt::ActionsContextMenu);
    (*grid)->addActions({add, change, remove});
    *addButton = LineButton(add, addName, box);
    QFont bold = (*addButton)->font();
    bold.setBold(true);
    (*addButton)->setFont(bold);
    *editButton = new QPushButton(box);
    *deleteButton = new QPushButton(box);
    for (auto [button, name, act, icon] :
         {std::tuple{*editButton, editName, change, editIcon}, std::tuple{*deleteButton, deleteName, remove, deleteIcon}}) {
      button->setObjectName(Str(name));
      button->setIcon(icon);
      button->setAutoDefault(false);
      // Nearly square: its width follows the button's height plus 6 pixels.
      button->setFixedWidth(button->sizeHint().height() + 6);
      QAction* target = act;
      connect(button, &QPushButton::clicked, target, &QAction::trigger);
    }
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(4);
    buttons->addWidget(*addButton);
    buttons->addWidget(*editButton);
    buttons->addWidget(*deleteButton);
    buttons->addStretch(1);
    QGridLayout* layoutOf = gridOf(box);
    layoutOf->addWidget(*grid, 0, 0);
    layoutOf->addLayout(buttons, 1, 0);
    return box;
  };
  // Payments come above services in the right column.
  grpPaymentInfo = lineGroup("grpPaymentInfo", "PaymentTable", AddPaymentAction, EditPaymentAction,
                             DeletePaymentAction, "btnAddPayment", "btnEditPayment", "btnDeletePayment",
                             &PaymentTable, &btnAddPayment, &btnEditPayment, &btnDeletePayment);
  right->addWidget(grpPaymentInfo, 1);
  grpServiceInfo = lineGroup("grpServiceInfo", "ServiceTable", AddServiceAction, EditServiceAction,
                             DeleteServiceAction, "btnAddService", "btnEditService", "btnDeleteService",
                             &ServiceTable, &btnAddService, &btnEditService, &btnDeleteService);
  right->addWidget(grpServiceInfo, 1);
  grpHistory = group("grpHistory");
  // Five columns, matching the five headers ApplyCaptions sets and the five cells LoadHistory
  // writes per row.
  HistoryTable = new QTableWidget(0, 5, grpHistory);
  HistoryTable->setObjectName(QStringLiteral("HistoryTable"));
  HistoryTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
  HistoryTable->setSelectionBehavior(QAbstractItemView::SelectRows);
  HistoryTable->verticalHeader()->hide();
  HistoryTable->horizontalHeader()->setStretchLastSection(true);
  HistoryTable->setMinimumHeight(90);
  gridOf(grpHistory)->addWidget(HistoryTable, 0, 0);
  right->addWidget(grpHistory, 1);
  grpHistory->hide();  // shown with a stored reservation's history

  // Totals, three rows of three.
  pnlTotals = new QWidget(this);
  pnlTotals->setObjectName(QStringLiteral("pnlTotals"));
  edtRoomTotal = money(pnlTotals, "edtRoomTotal");
  edtServiceTotal = money(pnlTotals, "edtServiceTotal");
  edtNetTotal = money(pnlTotals, "edtNetTotal");
  edtDiscount = money(pnlTotals, "edtDiscount");
  cbbTaxRatio = combo(pnlTotals, "cbbTaxRatio");
  cbbTaxRatio->setMinimumContentsLength(12);
  btnTaxRatio = dotsButton(pnlTotals, "btnTaxRatio");
  edtTax = money(pnlTotals, "edtTax");
  edtTotal = money(pnlTotals, "edtTotal");
  edtPaid = money(pnlTotals, "edtPaid");
  edtBalance = money(pnlTotals, "edtBalance");
  // The computed figures show what they are, even past the range; OK refuses those.
  for (TAmountEdit* field : {edtRoomTotal, edtServiceTotal, edtNetTotal, edtTotal, edtPaid, edtBalance})
    field->setRange(-1e15, 1e15);
  {
    auto* grid = new QGridLayout(pnlTotals);
    grid->setContentsMargins(4, 2, 4, 2);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(6);
    auto totalLabel = [this](const char* name, QWidget* buddy) {
      auto* result = new QLabel(pnlTotals);
      result->setObjectName(Str(name));
      result->setBuddy(buddy);
      result->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
      return result;
    };
    lblRoomTotal = totalLabel("lblRoomTotal", edtRoomTotal);
    lblServiceTotal = totalLabel("lblServiceTotal", edtServiceTotal);
    lblNetTotal = totalLabel("lblNetTotal", edtNetTotal);
    lblDiscount = totalLabel("lblDiscount", edtDiscount);
    lblTaxRatio = totalLabel("lblTaxRatio", cbbTaxRatio);
    lblTax = totalLabel("lblTax", edtTax);
    lblTotal = totalLabel("lblTotal", edtTotal);
    lblPaid = totalLabel("lblPaid", edtPaid);
    lblBalance = totalLabel("lblBalance", edtBalance);
    // Three rows of three label/field pairs; the tax ratio cell has no single field and gets the
    // combo with its "..." button instead.
    const std::pair<QLabel*, QWidget*> cells[3][3] = {
        {{lblRoomTotal, edtRoomTotal}, {lblServiceTotal, edtServiceTotal}, {lblNetTotal, edtNetTotal}},
        {{lblDiscount, edtDiscount}, {lblTaxRatio, nullptr}, {lblTax, edtTax}},
        {{lblTotal, edtTotal}, {lblPaid, edtPaid}, {lblBalance, edtBalance}}};
    for (int row = 0; row < 3; ++row) {
      for (int column = 0; column < 3; ++column) {
        const auto& [lbl, field] = cells[row][column];
        // Labels go in the even columns, fields in the odd ones, and only the field columns (1, 3,
        // 5) stretch.
        grid->addWidget(lbl, row, column * 2);
        if (field)
          grid->addWidget(field, row, column * 2 + 1);
        else
          grid->addLayout(pair(cbbTaxRatio, btnTaxRatio), row, column * 2 + 1);
      }
    }
    for (int column : {1, 3, 5}) grid->setColumnStretch(column, 1);
  }
  layout->addWidget(pnlTotals);

  OKAction = new QAction(this);
  OKAction->setObjectName(QStringLiteral("OKAction"));
  CancelAction = new QAction(this);
  CancelAction->setObjectName(QStringLiteral("CancelAction"));
  addActions({OKAction, CancelAction});  // Esc reaches QDialog::reject on its own
  AddOKCancelButtons(layout, &btnOK, &btnCancel, OKAction, CancelAction);
  // Cancel never becomes the default on focus, so Enter keeps going to OK.
  btnCancel->setAutoDefault(false);

  // The read-only fields (code, book time, user, room, guest name and the computed totals) are
  // left out; the room and guest buttons stand where their fields would be.
  QWidget* const tabOrder[] = {cbbStatus, cbbSource, btnSource, cbbGuarantee, btnGuarantee, edtCheckIn,
                               edtCheckOut, edtAdultNo, edtChildNo, edtInfantNo, btnRoom, RateTable, btnGuest,
                               edtGuestEmail, edtGuestPhone, memSpecialRequirement, edtAddress, edtCity, edtState,
                               edtCountry, edtPostCode, PaymentTable, btnAddPayment, btnEditPayment,
                               btnDeletePayment, ServiceTable, btnAddService, btnEditService, btnDeleteService,
                               edtDiscount, cbbTaxRatio, btnTaxRatio, edtTax, btnOK, btnCancel};
  // Each widget's Tab leads to the next one in the list, from the status down to Cancel.
  for (size_t i = 1; i < std::size(tabOrder); ++i) setTabOrder(tabOrder[i - 1], tabOrder[i]);
}

void TReservationEditForm::ApplyCaptions() {
  // The title follows the ID, so a new reservation reads Add and a stored one Edit.
  setWindowTitle(FReservation.ID().isEmpty()
                     ? GetCaption(QStringLiteral("ReservationAdd"), QStringLiteral("Add Reservation"))
                     : GetCaption(QStringLiteral("ReservationEdit"), QStringLiteral("Edit Reservation")));
  const std::pair<QGroupBox*, const char*> groups[] = {
      {grpCommonInfo, "Common Information"},   {grpRoomInfo, "Room Information"},
      {grpGuestInfo, "Guest Information"},     {grpBillingAddress, "Billing Address"},
      {grpPaymentInfo, "Payment Information"}, {grpServiceInfo, "Service Information"},
      {grpHistory, "History"}};
  // Each caption is looked up through its control, with the English text as the default.
  for (const auto& [box, def] : groups) box->setTitle(GetControlCaption(box, Str(def)));
  HistoryTable->setHorizontalHeaderLabels(
      {GetCaption(QStringLiteral("colHistoryTime"), QStringLiteral("Time")),
       GetCaption(QStringLiteral("colHistoryStaff"), QStringLiteral("User")),
       GetCaption(QStringLiteral("colHistoryDesk"), QStringLiteral("Desk")),
       GetCaption(QStringLiteral("colHistoryAction"), QStringLiteral("Action")),
       GetCaption(QStringLiteral("colHistoryDetail"), QStringLiteral("What changed"))});
  // '&' marks the mnemonic letter, '*' a field OK needs.
  const std::pair<QLabel*, const char*> labels[] = {
      {lblCode, "Code *"},          {lblStatus, "Stat&us *"},          {lblBuildTime, "Book Time"},
      {lblBuilder, "User"},          {lblSource, "&Source"},            {lblGuarantee, "Guara&ntee"},
      {lblCheckIn, "Check &In *"},   {lblCheckOut, "Chec&k Out *"},     {lblAdultNo, "Adult No."},
      {lblChildNo, "Child No."},     {lblInfantNo, "Infant No."},       {lblRoom, "&Room *"},
      {lblGuestName, "&Guest Name *"}, {lblGuestEmail, "E&mail"},       {lblGuestPhone, "&Phone"},
      {lblSpecialDemand, "Special Requirement"}, {lblAddress, "Address"}, {lblCity, "City"},
      {lblState, "State"},           {lblCountry, "Country"},           {lblPostCode, "Post Code"},
      {lblRoomTotal, "Room Total"},  {lblServiceTotal, "Service Total"}, {lblNetTotal, "Net Total"},
      {lblDiscount, "Discount"},     {lblTaxRatio, "Tax"},              {lblTax, "Tax Total"},
      {lblTotal, "Total"},           {lblPaid, "Paid"},                 {lblBalance, "Balance"}};
  for (const auto& [lbl, def] : labels) lbl->setText(GetControlCaption(lbl, Str(def)));

  AddServiceAction->setText(GetControlCaption(AddServiceAction, QStringLiteral("&Add Service")));
  EditServiceAction->setText(GetControlCaption(EditServiceAction, QStringLiteral("&Edit Service")));
  DeleteServiceAction->setText(GetControlCaption(DeleteServiceAction, QStringLiteral("&Delete Service")));
  AddPaymentAction->setText(GetControlCaption(AddPaymentAction, QStringLiteral("&Add Payment")));
  EditPaymentAction->setText(GetControlCaption(EditPaymentAction, QStringLiteral("&Edit Payment")));
  DeletePaymentAction->setText(GetControlCaption(DeletePaymentAction, QStringLiteral("&Delete Payment")));
  // The add buttons show their own caption, not the action's.
  const struct {
    QPushButton* Button;
    const char* Caption;
    const char* CaptionDefault;
    const char* Hint;
    const char* HintDefault;
  } buttons[] = {
      {btnAddService, "btnAddService", "Add Ser&vice", "btnAddServiceHint", "Add service..."},
      {btnEditService, nullptr, nullptr, "btnEditService", "Edit service..."},
      {btnDeleteService, nullptr, nullptr, "btnDeleteService", "Delete service"},
      {btnAddPayment, "btnAddPayment", "Add Pa&yment", "btnAddPaymentHint", "Add payment..."},
      {btnEditPayment, nullptr, nullptr, "btnEditPayment", "Edit payment..."},
      {btnDeletePayment, nullptr, nullptr, "btnDeletePayment", "Delete payment"},
  };
  for (const auto& b : buttons) {
    if (b.Caption) b.Button->setText(GetCaption(Str(b.Caption), Str(b.CaptionDefault)));
    b.Button->setToolTip(GetCaption(Str(b.Hint), Str(b.HintDefault)));
  }
  OKAction->setText(GetControlCaption(OKAction, QStringLiteral("&OK")));
  CancelAction->setText(GetControlCaption(CancelAction, QStringLiteral("&Cancel")));

  // Absent on the first call from the constructor; the second call, after the models exist, sets
  // the column headers.
  if (FRoomNightSource)
    FRoomNightSource->SetColumnCaptions(
        {GetCaption(Str("colDate"), Str("Date")), GetCaption(Str("colRate"), Str("Rate"))});
  if (FServiceSource)
    FServiceSource->SetColumnCaptions(
        {GetCaption(Str("colServiceTime"), Str("Date")), GetCaption(Str("colName"), Str("Name")),
         GetCaption(Str("colUnitPrice"), Str("Rate")), GetCaption(Str("colQuantity"), Str("Qty")),
         GetCaption(Str("colSubtotal"), Str("Subtotal"))});
  if (FPaymentSource)
    FPaymentSource->SetColumnCaptions(
        {GetCaption(Str("colPaymentTime"), Str("Time")), GetCaption(Str("colPaymentType"), Str("Pay Type")),
         GetCaption(Str("colPaymentTotal"), Str("Total")), GetCaption(Str("colPaymentDetails"), Str("Details"))});
}

void TReservationEditForm::FillChoices() {
  // Both lookup results are combined with &=, so one message covers a failure of either list; each
  // combo is filled with whatever was read.
  TResult read = FrameManager->LoadLookupList(FSources.get(), kSourceType);
  FillLookupComboBox(FSources.get(), cbbSource);
  read &= FrameManager->LoadLookupList(FGuarantees.get(), kGuaranteeType);
  SayIfNotRead(read, this);
  FillLookupComboBox(FGuarantees.get(), cbbGuarantee);
  // An empty ID selects no ratio; NewFields and LoadFields choose one afterwards.
  FillTaxRatios(QString());
}

void TReservationEditForm::FillTaxRatios(const QString& selectedID) {
  // Blocked so that refilling does not run RecalculateTotals through currentIndexChanged;
  // TaxRatioExecute recalculates itself afterwards.
  const QSignalBlocker blocker(cbbTaxRatio);
  SayIfNotRead(FrameManager->GetTaxRatios(FTaxRatios.get()), this);
  cbbTaxRatio->clear();
  int selected = -1;
  for (int i = 0; i < FTaxRatios->Count(); ++i) {
    cbbTaxRatio->addItem(FTaxRatios->Items(i)->DisplayText());
    if (!selectedID.isEmpty() && FTaxRatios->Items(i)->ID() == selectedID) selected = i;
  }
  // No empty entry, and none chosen unless asked for.
  cbbTaxRatio->setCurrentIndex(selected);
}

void TReservationEditForm::NewFields() {
  const QDateTime now = QDateTime::currentDateTime();
  // On success StartReservation has put the new code into the record; on failure the build time
  // and user are set here so the fields still show something, and Execute refuses to open the
  // dialog.
  if (StartReservation(FrameManager, &FReservation, now)) {
    edtCode->setText(FReservation.Code());
  } else {
    FNumberingFailed = true;
    // Taken now: the reads that fill the editor next may start a change of their own.
    FNumberingCause = FrameManager->FailureCause();
    FReservation.SetBuildTime(DateTimeToStr(now));
    if (const TStaff* staff = FrameManager->GetCurrentStaff()) {
      FReservation.SetBuilderID(staff->ID());
      FReservation.SetBuilder(staff->Name());
    }
  }
  // Status code 0 is what OKCondition refuses, so OK stays disabled until the clerk picks another
  // status.
  cbbStatus->setCurrentIndex(cbbStatus->findText(TFrameManager::GetStatusName(0)));
  edtBuildTime->setDateTime(now);
  edtBuilder->setText(FReservation.Builder());
  // A new stay runs from today to tomorrow for one adult with no discount.
  const QDate today = QDate::currentDate();
  edtCheckIn->SetDate(today);
  edtCheckOut->SetDate(today.addDays(1));
  edtAdultNo->setValue(1);
  SetMoney(edtDiscount, 0);
  // A payment taken before a ratio is chosen must already see the tax in the balance.
  const QSignalBlocker blocker(cbbTaxRatio);
  cbbTaxRatio->setCurrentIndex(DefaultTaxRatioIndex(FrameManager, *FTaxRatios));
}

void TReservationEditForm::StartWithGivenRoom() {
  // Dates the caller put into the record, read as ISO dates; anything else reads as invalid.
  const QDate checkIn = QDate::fromString(FReservation.CheckInDate(), Qt::ISODate);
  const QDate checkOut = QDate::fromString(FReservation.CheckOutDate(), Qt::ISODate);
  // For example, a room with check-in 2026-12-13 and check-out 2026-12-13 is dropped, since
  // checkOut <= checkIn, and the default dates stay.
  if (FReservation.RoomID().isEmpty() || !checkIn.isValid() || !checkOut.isValid() || checkOut <= checkIn) {
    // Nothing usable was given: the stay starts as any new one.
    FReservation.SetRoomID(QString());
    FReservation.SetRoom(QString());
    return;
  }
  edtCheckIn->SetDate(checkIn);
  edtCheckOut->SetDate(checkOut);
  // The room comes with its cheapest rate for the stay; a room that cannot be had then
  // (taken, or no rate prices those nights) is left for the clerk to choose.
  TRoomSelectList offers;
  // On a failed read the offers are cleared, so no room is found and the clerk picks one.
  if (SayIfNotRead(FrameManager->SearchAvailableRooms(offers, edtAdultNo->value(), edtChildNo->value(),
                                                      edtInfantNo->value(), checkIn, checkOut, QString()),
                   this))
    offers.Clear();  // a part of the offers would not tell the cheapest
  OrderOffersCheapestFirst(&offers);
  // Looked up among offers ordered cheapest first; an empty filter is passed for the other two
  // criteria.
  const TRoomSelect* cheapest = FindOffer(offers, FReservation.RoomID(), QString(), QString());
  // The given room is cleared first, so when it is not on offer the room field stays empty.
  FReservation.SetRoomID(QString());
  FReservation.SetRoom(QString());
  if (!cheapest) return;
  TRoomChoice choice;
  choice.CheckIn = checkIn;
  choice.CheckOut = checkOut;
  // The party counts still hold NewFields' defaults here (one adult).
  choice.AdultNum = edtAdultNo->value();
  choice.ChildNum = edtChildNo->value();
  choice.InfantNum = edtInfantNo->value();
  choice.RoomID = cheapest->RoomID();
  choice.RoomName = cheapest->RoomName();
  choice.RoomTypeID = cheapest->RoomTypeID();
  choice.Rates = cheapest->Rates();
  // Runs before the constructor clears FOpening, so the dates it sets do not run StayChanged and
  // clear the room again.
  ApplyRoomChoice(choice);
}

void TReservationEditForm::LoadFields() {
  // Copies of the room taken before any field is set, and written back after the dates and counts,
  // so nothing run while the fields fill can leave the record without its room.
  const QString room = FReservation.Room();
  const QString roomID = FReservation.RoomID();
  edtCode->setText(FReservation.Code());
  // The first status of the list GetStatusList gave for this record's status.
  cbbStatus->setCurrentIndex(0);
  const QDateTime buildTime = StrToDateTimeSafe(FReservation.BuildTime());
  edtBuildTime->setDateTime(buildTime);
  // The build time is written back in DateTimeToStr's form, so what is stored matches what the
  // field shows.
  FReservation.SetBuildTime(DateTimeToStr(buildTime));
  edtBuilder->setText(FReservation.Builder());
  edtGuestName->setText(FReservation.GuestName());
  edtGuestEmail->setText(FReservation.GuestEmail());
  edtGuestPhone->setText(FReservation.GuestPhone());
  // By ID: a renamed entry shows its current name, a deleted one the empty choice.
  FillLookupComboBox(FSources.get(), cbbSource, FReservation.SourceID());
  FillLookupComboBox(FGuarantees.get(), cbbGuarantee, FReservation.GuaranteeID());
  edtAddress->setText(FReservation.Address());
  edtCity->setText(FReservation.City());
  edtState->setText(FReservation.State());
  edtCountry->setText(FReservation.Country());
  edtPostCode->setText(FReservation.PostCode());
  edtCheckIn->SetDate(StrToDateTimeSafe(FReservation.CheckInDate()).date());
  edtCheckOut->SetDate(StrToDateTimeSafe(FReservation.CheckOutDate()).date());
  edtAdultNo->setValue(FReservation.AdultNum());
  edtChildNo->setValue(FReservation.ChildNum());
  edtInfantNo->setValue(FReservation.InfantNum());
  FReservation.SetRoom(room);
  FReservation.SetRoomID(roomID);
  edtRoom->setText(room);
  // All the lines or none: a copy missing some would replace them when stored.
  const QString id = FReservation.ID();
  // Short-circuit: after the first failure the later lists are not read at all, and all three are
  // emptied, which keeps OK disabled through FLinesUnread.
  if (!FrameManager->LoadRoomOccupations(FRoomNights.get(), id) ||
      !FrameManager->LoadReservationServices(FServices.get(), id) ||
      !FrameManager->LoadReservationPayments(FPayments.get(), id)) {
    FLinesUnread = true;
    FRoomNights->Clear();
    FServices->Clear();
    FPayments->Clear();
  }
  // The stored nights as read (date part, room, room type, rate), kept so that KeepBookedNights
  // can compare a newly chosen room's prices with them.
  FBookedNights.clear();
  for (const auto& night : *FRoomNights)
    FBookedNights.push_back({night->OccupationDate().left(10), night->RoomID(), night->RoomTypeID(), night->Rate()});
  LoadHistory();
  memSpecialRequirement->setPlainText(FReservation.SpecialRequest());
  SetMoney(edtDiscount, FReservation.Discount());
  {
    const QSignalBlocker blocker(cbbTaxRatio);
    // Found by the stored percentage, not by an ID; blocked so no recalculation runs yet.
    cbbTaxRatio->setCurrentIndex(FTaxRatios->IndexOfRatio(FReservation.TaxRatio()));
  }
  // RecalculateTotals at the end of the constructor writes the tax and paid figures again, from
  // the ratio and the payment lines.
  SetMoney(edtTax, FReservation.Tax());
  SetMoney(edtPaid, FReservation.Paid());
}

void TReservationEditForm::ConnectChangeRules() {
  // Check-in has its own rule, which may move check-out first; check-out and the party counts go
  // straight to StayChanged.
  connect(edtCheckIn, &TDateField::DateChanged, this, &TReservationEditForm::CheckInChanged);
  connect(edtCheckOut, &TDateField::DateChanged, this, &TReservationEditForm::StayChanged);
  for (QSpinBox* field : {edtAdultNo, edtChildNo, edtInfantNo})
    connect(field, &QSpinBox::valueChanged, this, &TReservationEditForm::StayChanged);
  // Typed amounts only: the totals the program writes run no rule.
  connect(edtDiscount, &QLineEdit::textEdited, this, &TReservationEditForm::RecalculateTotals);
  // Any change of the chosen ratio recalculates, unless a QSignalBlocker holds the combo.
  connect(cbbTaxRatio, &QComboBox::currentIndexChanged, this, &TReservationEditForm::RecalculateTotals);
  connect(edtTax, &QLineEdit::textEdited, this, &TReservationEditForm::TaxEdited);
  // Text changes in these fields re-check whether OK may be pressed; the code and guest name are
  // among OKCondition's tests.
  for (QLineEdit* field : {edtCode, edtBuilder, edtGuestName, edtAddress})
    connect(field, &QLineEdit::textChanged, this, &TReservationEditForm::UpdateOKAction);
  connect(cbbStatus, &QComboBox::currentTextChanged, this, &TReservationEditForm::UpdateOKAction);

  connect(btnRoom, &QPushButton::clicked, this, &TReservationEditForm::RoomExecute);
  connect(btnGuest, &QPushButton::clicked, this, &TReservationEditForm::GuestExecute);
  connect(btnSource, &QPushButton::clicked, this,
          [this] { EditLookups(kSourceType, FSources.get(), cbbSource); });
  connect(btnGuarantee, &QPushButton::clicked, this,
          [this] { EditLookups(kGuaranteeType, FGuarantees.get(), cbbGuarantee); });
  connect(btnTaxRatio, &QPushButton::clicked, this, &TReservationEditForm::TaxRatioExecute);
  connect(AddServiceAction, &QAction::triggered, this, &TReservationEditForm::AddServiceExecute);
  connect(EditServiceAction, &QAction::triggered, this, &TReservationEditForm::EditServiceExecute);
  connect(DeleteServiceAction, &QAction::triggered, this, &TReservationEditForm::DeleteServiceExecute);
  connect(AddPaymentAction, &QAction::triggered, this, &TReservationEditForm::AddPaymentExecute);
  connect(EditPaymentAction, &QAction::triggered, this, &TReservationEditForm::EditPaymentExecute);
  connect(DeletePaymentAction, &QAction::triggered, this, &TReservationEditForm::DeletePaymentExecute);
  // A double-click triggers the edit action, which does nothing when no row is selected.
  connect(ServiceTable, &QTableView::doubleClicked, EditServiceAction, &QAction::trigger);
  connect(PaymentTable, &QTableView::doubleClicked, EditPaymentAction, &QAction::trigger);
  // The grids got their models before this, so these are the selection models in use.
  connect(ServiceTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TReservationEditForm::UpdateLineActions);
  connect(PaymentTable->selectionModel(), &QItemSelectionModel::selectionChanged, this,
          &TReservationEditForm::UpdateLineActions);
  // A reset (after Clear, for example) drops the selection, so the line buttons are checked again.
  connect(FServiceSource, &QAbstractItemModel::modelReset, this, &TReservationEditForm::UpdateLineActions);
  connect(FPaymentSource, &QAbstractItemModel::modelReset, this, &TReservationEditForm::UpdateLineActions);
  connect(OKAction, &QAction::triggered, this, &TReservationEditForm::OKExecute);
  // Cancel goes through reject, which asks before dropping typed changes.
  connect(CancelAction, &QAction::triggered, this, &QDialog::reject);
}

// ---- change rules ----

void TReservationEditForm::CheckInChanged() {
  // Ignored while the constructor fills the fields.
  if (FOpening) return;
  const QDate checkIn = edtCheckIn->Date();
  // Moving check-out runs its own rule, which clears the room.
  if (checkIn.isValid() && edtCheckOut->Date().isValid() && checkIn >= edtCheckOut->Date())
    edtCheckOut->SetDate(checkIn.addDays(1));
  // Runs even when check-out did not move, so a check-in change alone also clears the room.
  StayChanged();
}

bool TReservationEditForm::ShowStayFault() {
  const QDate checkIn = edtCheckIn->Date();
  const QDate checkOut = edtCheckOut->Date();
  // Only two valid dates in the wrong order count; an invalid date shows no fault here, though
  // OKCondition still refuses it.
  const bool fault = checkIn.isValid() && checkOut.isValid() && checkOut <= checkIn;
  if (fault) {
    lblStayFault->setText(GetCaption(QStringLiteral("CheckOutBeforeCheckIn"),
                                     QStringLiteral("The check-out date must be after the check-in date.")));
    // Red that reads on the window's own colour, light or dark.
    QPalette warning = lblStayFault->palette();
    // A window lighter than mid-grey gets dark red text, a darker one light red.
    const bool dark = palette().color(QPalette::Window).lightness() < 128;
    warning.setColor(QPalette::WindowText, dark ? QColor(255, 120, 120) : QColor(170, 0, 0));
    lblStayFault->setPalette(warning);
  }
  lblStayFault->setVisible(fault);
  return fault;
}

void TReservationEditForm::StayChanged() {
  // Ignored while the constructor fills the fields.
  if (FOpening) return;
  ShowStayFault();
  // The nights and their rates belong to the old dates and party, so the room goes and must be
  // chosen again through the picker.
  ClearRoom();
  RecalculateTotals();
}

// With no nights left, OKCondition fails until a room is chosen again.
void TReservationEditForm::ClearRoom() {
  edtRoom->clear();
  FReservation.SetRoomID(QString());
  FReservation.SetRoom(QString());
  FRoomNights->Clear();
}

void TReservationEditForm::RecalculateTotals() {
  // Skipped while filling, and before the lists exist.
  if (FOpening || !FRoomNights) return;
  const int ratio = cbbTaxRatio->currentIndex();
  // An index of -1 (no ratio chosen) or one past the list means no ratio, and 0.0 is passed as its
  // value.
  const bool hasRatio = ratio >= 0 && ratio < FTaxRatios->Count();
  const TReservationTotals totals =
      ::RecalculateTotals(*FRoomNights, *FServices, *FPayments, MoneyValue(edtDiscount), hasRatio,
                          hasRatio ? FTaxRatios->GetTaxRatio(ratio) : 0.0);
  // While set, TaxEdited returns, so the totals written below never count as a tax typed by hand.
  FWritingTotals = true;
  SetMoney(edtRoomTotal, totals.RoomTotal);
  SetMoney(edtServiceTotal, totals.ServiceTotal);
  SetMoney(edtNetTotal, totals.NetTotal);
  SetMoney(edtTax, totals.Tax);
  SetMoney(edtTotal, totals.Total);
  SetMoney(edtPaid, totals.Paid);
  SetMoney(edtBalance, totals.Balance);
  FWritingTotals = false;
  // The new totals may now be within range or not, so OK is checked again.
  UpdateOKAction();
}

// A tax typed by hand is what the guest is charged: the total and balance follow it,
// so that the stored total is always net - discount + tax. The next recalculation
// puts the computed tax back.
void TReservationEditForm::TaxEdited() {
  if (FOpening || FWritingTotals) return;
  FWritingTotals = true;
  // Worked example: room 300, services 50, discount 20, typed tax 33 give a total of 363; with 100
  // paid the balance is 263.
  const double total =
      RoundMoney(MoneyValue(edtRoomTotal) + MoneyValue(edtServiceTotal) - MoneyValue(edtDiscount) + MoneyValue(edtTax));
  SetMoney(edtTotal, total);
  SetMoney(edtBalance, RoundMoney(total - MoneyValue(edtPaid)));
  FWritingTotals = false;
}

bool TReservationEditForm::OKCondition() const {
  // A new reservation also fails while its code is empty, which is how a failed numbering shows
  // here.
  if (FLinesUnread) return false;  // never stored over lines it did not read
  // At least one room night is needed, which only a chosen room provides.
  if (edtCode->text().isEmpty() || edtGuestName->text().isEmpty() || FRoomNights->Count() < 1) return false;
  // Code 0 is refused, the status NewFields starts with.
  if (TFrameManager::GetStatusCode(cbbStatus->currentText()) == 0) return false;
  const QDate checkIn = edtCheckIn->Date();
  const QDate checkOut = edtCheckOut->Date();
  // For example, check-in 2026-12-13 with check-out 2026-12-13 fails; one night needs check-out at
  // least a day later.
  return checkIn.isValid() && checkOut.isValid() && checkIn < checkOut;
}

void TReservationEditForm::UpdateOKAction() {
  if (FOpening) return;
  OKAction->setEnabled(OKCondition());
}

// Every money read and write in this form goes through these two.
double TReservationEditForm::MoneyValue(const TAmountEdit* field) const { return field->value(); }

void TReservationEditForm::SetMoney(TAmountEdit* field, double value) { field->setValue(value); }

// ---- room and guest ----

void TReservationEditForm::RoomExecute() {
  // No room is free for a stay that ends before it starts: say why rather than show
  // an empty list.
  if (ShowStayFault()) {
    // Shows the same text as the red label and puts the cursor in check-out.
    ShowInfo(lblStayFault->text(), this);
    edtCheckOut->setFocus();
    return;
  }
  TRoomSelect answer;
  // Mind the order the picker takes: the reservation ID comes before the infants, and check-out
  // before check-in.
  if (!TRoomSelectForm::Execute(edtAdultNo->value(), edtChildNo->value(), FReservation.ID(), edtInfantNo->value(),
                                edtCheckOut->Date(), edtCheckIn->Date(), answer, this))
    return;
  // The picker's answer may carry other dates and party counts than those asked for; the choice
  // takes them all.
  TRoomChoice choice;
  choice.CheckIn = answer.CheckIn();
  choice.CheckOut = answer.CheckOut();
  choice.AdultNum = answer.AdultNum();
  choice.ChildNum = answer.ChildNum();
  choice.InfantNum = answer.InfantNum();
  choice.RoomID = answer.RoomID();
  choice.RoomName = answer.RoomName();
  choice.RoomTypeID = answer.RoomTypeID();
  choice.Rates = answer.Rates();
  ApplyRoomChoice(choice);
}

void TReservationEditForm::ApplyRoomChoice(const TRoomChoice& choice) {
  // The dates and counts are set first: their change rules clear the old room and nights, and only
  // then are the new room and nights put in.
  edtCheckIn->SetDate(choice.CheckIn);
  edtCheckOut->SetDate(choice.CheckOut);
  edtAdultNo->setValue(choice.AdultNum);
  edtChildNo->setValue(choice.ChildNum);
  edtInfantNo->setValue(choice.InfantNum);
  edtRoom->setText(choice.RoomName);
  FReservation.SetRoom(choice.RoomName);
  FReservation.SetRoomID(choice.RoomID);
  std::vector<double> rates;
  // Rates come as text and are read with StrToFloatSafe.
  for (const QString& rate : choice.Rates) rates.push_back(StrToFloatSafe(rate));
  // One night per rate, counted from the check-in the picker searched for.
  BuildRoomNights(choice.CheckIn, choice.CheckIn.addDays(static_cast<qint64>(rates.size())), FReservation.RoomID(),
                  choice.RoomTypeID, rates, FRoomNights.get());
  // A new reservation's ID is empty here.
  for (const auto& night : *FRoomNights) night->SetReservationID(FReservation.ID());
  // After the nights are built, because it compares their prices and may put the booked ones back.
  KeepBookedNights(choice.RoomName);
  RecalculateTotals();
}

bool TReservationEditForm::KeepBookedNights(const QString& roomName) {
  // A new reservation has no booked nights, so nothing is asked.
  if (FBookedNights.empty()) return true;
  const QString today = DateToStr(QDate::currentDate());
  // Only a guest already checked in has spent nights whose room and price are kept unasked.
  const bool inHouse = FReservation.Status() == rsCheckIn;
  double before = 0, repriced = 0, kept = 0;
  int changed = 0;
  for (const auto& night : *FRoomNights) {
    const QString date = night->OccupationDate().left(10);
    const auto booked = std::find_if(FBookedNights.begin(), FBookedNights.end(),
                                     [&](const TBookedNight& b) { return b.Date == date; });
    repriced += night->Rate();
    // A date that was not booked before is charged at the new rate and is not counted as changed.
    if (booked == FBookedNights.end()) {
      kept += night->Rate();
      continue;
    }
    before += booked->Rate;
    // A night the guest has spent stays as it was: its room and its price.
    if (inHouse && date < today) {
      night->SetRoomID(booked->RoomID);
      night->SetRoomTypeID(booked->RoomTypeID);
      night->SetRate(booked->Rate);
      repriced += booked->Rate - night->Rate();
      kept += booked->Rate;
      continue;
    }
    kept += booked->Rate;
    // A difference under half a cent is not a change.
    if (std::fabs(booked->Rate - night->Rate()) >= 0.005) ++changed;
  }
  // With no booked night priced differently nothing is asked; for example, a new room whose rates
  // equal the stored ones passes silently.
  if (changed == 0) return true;
  // Never silently: the clerk sees both totals and chooses.
  const QString question =
      GetCaption(QStringLiteral("RepriceQuestion"),
                 QStringLiteral("The rates of room %1 change the price of %2 nights already booked.\n"
                                "Room total with the booked prices kept: %3\nRoom total at the new rates: %4\n\n"
                                "Re-price the booked nights?"))
          .arg(roomName)
          .arg(changed)
          .arg(FormatMoneyValue(kept), FormatMoneyValue(repriced));
  // Yes keeps the new rates. Worked example: booked 2 nights at 100, new rates 120 and 120: kept
  // shows 200, new shows 240, and No puts both nights back at 100.
  if (ConfirmDialog(question, this)) return true;
  for (const auto& night : *FRoomNights) {
    const QString date = night->OccupationDate().left(10);
    const auto booked = std::find_if(FBookedNights.begin(), FBookedNights.end(),
                                     [&](const TBookedNight& b) { return b.Date == date; });
    // No restores the booked rate on every booked date, keeping the new room.
    if (booked != FBookedNights.end()) night->SetRate(booked->Rate);
  }
  return true;
}

void TReservationEditForm::LoadHistory() {
  HistoryTable->setRowCount(0);
  // Only a stored reservation has a history, so the group stays hidden for a new one.
  grpHistory->setVisible(!FReservation.ID().isEmpty());
  if (FReservation.ID().isEmpty()) return;
  std::vector<TReservationHistoryRow> rows;
  // A failed read leaves the table empty, without a message.
  if (!FrameManager->LoadReservationHistory(FReservation.ID(), &rows)) return;
  HistoryTable->setRowCount(static_cast<int>(rows.size()));
  for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
    const TReservationHistoryRow& row = rows[static_cast<size_t>(r)];
    // The action's caption key is "History" plus the action without spaces or hyphens, with the
    // action itself as default: "Check-in" looks up "HistoryCheckin".
    const QString cells[] = {row.ChangeTime, row.Staff, row.Desk,
                             GetCaption(QStringLiteral("History") + QString(row.Action).remove(QLatin1Char(' '))
                                            .remove(QLatin1Char('-')),
                                        row.Action),
                             row.Detail};
    for (int c = 0; c < 5; ++c) HistoryTable->setItem(r, c, new QTableWidgetItem(cells[c]));
  }
  // Columns fitted after all rows are in, so every cell's width counts.
  HistoryTable->resizeColumnsToContents();
}

void TReservationEditForm::GuestExecute() {
  TGuest guest;
  // The typed name seeds the guest search; nothing changes when the picker is cancelled.
  if (TGuestSelectForm::Execute(guest, edtGuestName->text(), this)) ApplyGuestChoice(guest);
}

void TReservationEditForm::ApplyGuestChoice(const TGuest& guest) {
  // The record takes the guest's ID and name at once, while the other fields are taken from their
  // edits only on OK.
  FReservation.SetGuestID(guest.ID());
  FReservation.SetGuestName(guest.Name());
  edtGuestName->setText(guest.Name());
  edtGuestEmail->setText(guest.Email());
  // The guest's first phone number is used.
  edtGuestPhone->setText(guest.Phone1());
  edtAddress->setText(guest.Address());
  edtCity->setText(guest.City());
  edtState->setText(guest.State());
  edtCountry->setText(guest.Country());
  edtPostCode->setText(guest.PostCode());
  UpdateOKAction();
}

bool TReservationEditForm::MayEditSettings() {
  return UserHasRight(QLatin1String(kSettingsForm), QLatin1String(kSettingsAction));
}

void TReservationEditForm::EditLookups(int lookupType, TLookupList* list, QComboBox* comboBox) {
  // Repeats the check behind the disabled button, since the click handler can be reached only when
  // enabled, and the right may change.
  if (!MayEditSettings()) return;
  const QString typeName = FrameManager->LookupTypeName(lookupType);
  ShowLookupEditor(lookupType, typeName, typeName, this);
  // The entry chosen before stays chosen, under its new name if it was renamed.
  ReloadLookupComboBox(list, lookupType, comboBox);
}

void TReservationEditForm::TaxRatioExecute() {
  if (!MayEditSettings()) return;
  // The chosen ratio is remembered by ID before the editor runs, because its index may shift when
  // ratios are added or deleted.
  const int index = cbbTaxRatio->currentIndex();
  const QString chosenID =
      index >= 0 && index < FTaxRatios->Count() ? FTaxRatios->Items(index)->ID() : QString();
  TTaxRatioForm::Execute(this);
  // The chosen ratio stays chosen with its new percentage; a deleted one leaves none
  // chosen. Either way the tax follows.
  FillTaxRatios(chosenID);
  // FillTaxRatios blocks the combo's signals, so the recalculation is run here.
  RecalculateTotals();
}

// ---- lines ----

int TReservationEditForm::SelectedRow(QTableView* grid, int count) const {
  if (!grid->selectionModel()) return -1;
  const QModelIndexList rows = grid->selectionModel()->selectedRows();
  if (rows.isEmpty()) return -1;
  const int row = rows.first().row();
  // A selection past the list's count (left over while the model catches up) counts as none.
  return row < count ? row : -1;
}

void TReservationEditForm::FocusRow(QTableView* grid, int row) {
  // Out of range does nothing: for example, -1 after the last line was deleted.
  if (row < 0 || row >= grid->model()->rowCount()) return;
  const QModelIndex index = grid->model()->index(row, 0);
  grid->selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  grid->scrollTo(index);
}

void TReservationEditForm::UpdateLineActions() {
  // Edit and delete need a selected line; the add actions stay enabled throughout.
  const bool service = SelectedRow(ServiceTable, FServices->Count()) >= 0;
  EditServiceAction->setEnabled(service);
  DeleteServiceAction->setEnabled(service);
  btnEditService->setEnabled(service);
  btnDeleteService->setEnabled(service);
  const bool payment = SelectedRow(PaymentTable, FPayments->Count()) >= 0;
  EditPaymentAction->setEnabled(payment);
  DeletePaymentAction->setEnabled(payment);
  btnEditPayment->setEnabled(payment);
  btnDeletePayment->setEnabled(payment);
}

namespace {

// A copy of the lines from, in to, with line row changed by change: a copy of that line,
// or a new line when row is the count.
template <typename TLine, typename TList, typename TChange>
void CopyLinesWithOne(const TList& from, TList* to, int row, TChange change) {
  for (int i = 0; i < from.Count(); ++i) {
    auto copy = std::make_unique<TLine>();
    copy->Assign(*from.Items(i));
    if (i == row) change(copy.get());
    to->Add(std::move(copy));
  }
  if (row == from.Count()) {
    auto added = std::make_unique<TLine>();
    change(added.get());
    to->Add(std::move(added));
  }
}

}  // namespace

// Asked by the line editors before they accept a subtotal or amount. A row of -1 for the other
// kind leaves those lines unchanged, so only one line differs from what the clerk has.
bool TReservationEditForm::TotalsFit(int serviceRow, double subtotal, int paymentRow, double amount) const {
  // The lines as they would be: one service line (or payment line) replaced, or added
  // when its row is the count.
  TReservationServiceList services;
  CopyLinesWithOne<TReservationService>(*FServices, &services, serviceRow,
                                        [subtotal](TReservationService* line) { line->SetSubtotal(subtotal); });
  TReservationPaymentList payments;
  CopyLinesWithOne<TReservationPayment>(*FPayments, &payments, paymentRow,
                                        [amount](TReservationPayment* line) { line->SetTotal(amount); });
  const int ratio = cbbTaxRatio->currentIndex();
  const bool hasRatio = ratio >= 0 && ratio < FTaxRatios->Count();
  // The totals are computed the same way as in RecalculateTotals, with the current discount and
  // ratio.
  return TotalsInRange(::RecalculateTotals(*FRoomNights, services, payments, MoneyValue(edtDiscount), hasRatio,
                                           hasRatio ? FTaxRatios->GetTaxRatio(ratio) : 0.0));
}

bool TReservationEditForm::TotalsInRange(const TReservationTotals& totals) {
  for (double figure : {totals.RoomTotal, totals.ServiceTotal, totals.NetTotal, totals.Tax, totals.Total, totals.Paid,
                        totals.Balance})
    if (RoundMoney(figure) > kMaxMoney || RoundMoney(figure) < -kMaxMoney) return false;
  return true;
}

void TReservationEditForm::AddServiceExecute() {
  auto line = std::make_unique<TReservationService>();
  // The count is the row the new line would take, so TotalsFit adds it rather than replacing one.
  const int added = FServices->Count();
  if (!TReservationServiceEditForm::Execute(*line, this,
                                            [this, added](double subtotal) { return TotalsFit(added, subtotal, -1, 0); }))
    return;
  const QString id = line->ID();
  FServices->Add(std::move(line));
  int row = 0;
  while (row < FServices->Count() - 1 && FServices->Items(row)->ID() != id) ++row;
  FocusRow(ServiceTable, row);
  UpdateLineActions();
  RecalculateTotals();
}

void TReservationEditForm::EditServiceExecute() {
  const int row = SelectedRow(ServiceTable, FServices->Count());
  if (row < 0) return;
  // The editor works on a copy, so cancelling leaves the line as it was.
  TReservationService copy;
  copy.Assign(*FServices->Items(row));
  if (!TReservationServiceEditForm::Execute(copy, this,
                                            [this, row](double subtotal) { return TotalsFit(row, subtotal, -1, 0); }))
    return;
  // The edited copy is written back in place, and Changed tells the list its line changed.
  FServices->Items(row)->Assign(copy);
  FServices->Changed();
  FocusRow(ServiceTable, row);
  RecalculateTotals();
}

void TReservationEditForm::DeleteServiceExecute() {
  const int row = SelectedRow(ServiceTable, FServices->Count());
  if (row < 0) return;
  if (!ConfirmDialog(GetCaption(QStringLiteral("ServiceDelete"),
                                QStringLiteral("Are you sure you want to delete this service?")),
                     this))
    return;
  FServices->Delete(row);
  // The line that took the deleted one's place is selected, or the new last one; with none left
  // nothing is selected.
  FocusRow(ServiceTable, std::min(row, FServices->Count() - 1));
  UpdateLineActions();
  RecalculateTotals();
}

void TReservationEditForm::AddPaymentExecute() {
  auto line = std::make_unique<TReservationPayment>();
  // Most payments settle what is owed: start at the balance, selected for typing over.
  line->SetTotal(std::max(0.0, MoneyValue(edtBalance)));
  const int added = FPayments->Count();
  if (!TReservationPaymentEditForm::Execute(*line, this,
                                            [this, added](double amount) { return TotalsFit(-1, 0, added, amount); }))
    return;
  const QString id = line->ID();
  FPayments->Add(std::move(line));
  int row = 0;
  while (row < FPayments->Count() - 1 && FPayments->Items(row)->ID() != id) ++row;
  FocusRow(PaymentTable, row);
  UpdateLineActions();
  RecalculateTotals();
}

void TReservationEditForm::EditPaymentExecute() {
  const int row = SelectedRow(PaymentTable, FPayments->Count());
  if (row < 0) return;
  // The editor works on a copy, so cancelling leaves the payment as it was.
  TReservationPayment copy;
  copy.Assign(*FPayments->Items(row));
  if (!TReservationPaymentEditForm::Execute(copy, this,
                                            [this, row](double amount) { return TotalsFit(-1, 0, row, amount); }))
    return;
  // Written back in place, and Changed tells the list the payment changed.
  FPayments->Items(row)->Assign(copy);
  FPayments->Changed();
  FocusRow(PaymentTable, row);
  RecalculateTotals();
}

void TReservationEditForm::DeletePaymentExecute() {
  const int row = SelectedRow(PaymentTable, FPayments->Count());
  if (row < 0) return;
  if (!ConfirmDialog(GetCaption(QStringLiteral("PaymentDelete"),
                                QStringLiteral("Are you sure you want to delete this payment?")),
                     this))
    return;
  FPayments->Delete(row);
  // The payment that took the deleted one's place is selected, or the new last one.
  FocusRow(PaymentTable, std::min(row, FPayments->Count() - 1));
  UpdateLineActions();
  RecalculateTotals();
}

// ---- OK ----

void TReservationEditForm::OKExecute() {
  // The right the dialog was opened with may have been taken away meanwhile.
  if (!ActingRightHeld(this)) return;
  // A disabled action means the fields do not yet meet OKCondition.
  if (!OKAction->isEnabled()) return;
  // A field being edited passes its value on.
  btnOK->setFocus();
  // Checked again after the focus moved, since finishing an edit can run a rule, such as a date
  // change that clears the room.
  if (!OKCondition()) return;
  // A discount or tax the field cannot read is refused, never stored as 0.
  for (TAmountEdit* field : {edtDiscount, edtTax}) {
    double amount = 0;
    // Each of the two must read as an amount, or OK stops there.
    if (!TakeAmount(field, &amount)) return;
  }
  // A figure past what a reservation can hold is refused, never stored capped.
  for (TAmountEdit* field : {edtRoomTotal, edtServiceTotal, edtNetTotal, edtTotal, edtPaid, edtBalance}) {
    // The computed figures can pass the range, since their fields accept up to 1e15, so each is
    // checked here before storing.
    if (std::fabs(MoneyValue(field)) <= kMaxMoney) continue;
    ShowInfo(GetCaption(QStringLiteral("TotalsTooLarge"),
                        QStringLiteral("The reservation's totals pass %1, the most it can hold. Please lower a "
                                       "line, the discount or the tax."))
                 .arg(FormatMoneyValue(kMaxMoney)),
             this);
    return;
  }
  // The code must not belong to another reservation; the record's own ID is passed with it.
  if (RefuseName(FrameManager->ReservationCodeExists(FReservation.ID(), edtCode->text()),
                 GetCaption(QStringLiteral("ReservationExist"), QStringLiteral("This reservation code exists")),
                 nullptr, this))
    return;
  // Cancelling a stay or recording a no-show frees its room: asked first, naming the
  // guest and the dates.
  const int chosenStatus = TFrameManager::GetStatusCode(cbbStatus->currentText());
  // Asked only when the status changes to cancelled or no-show, not when it already was one.
  if ((chosenStatus == rsCancel || chosenStatus == rsNoShow) && chosenStatus != FReservation.Status()) {
    const QString about = QStringLiteral("%1 (%2, %3 to %4)")
                              .arg(edtCode->text(), edtGuestName->text(), DateToStr(edtCheckIn->Date()),
                                   DateToStr(edtCheckOut->Date()));
    const QString question =
        chosenStatus == rsCancel
            ? GetCaption(QStringLiteral("CancelQuestion"),
                         QStringLiteral("Cancel reservation %1? Its nights free the room."))
            : GetCaption(QStringLiteral("NoShowQuestion"),
                         QStringLiteral("Record reservation %1 as a no-show? Its nights free the room."));
    if (!ConfirmDialog(question.arg(about), this)) return;
  }
  // The total always answers to the tax stored with it, typed or computed.
  TaxEdited();

  // A copy of the record before the fields are written into it, so a refused save can put it back.
  TReservation before;
  before.Assign(FReservation);
  FReservation.SetCode(edtCode->text());
  FReservation.SetStatus(TFrameManager::GetStatusCode(cbbStatus->currentText()));
  FReservation.SetSource(cbbSource->currentText());
  // The IDs are looked up by the shown text of each combo.
  FReservation.SetSourceID(GetLookupID(FSources.get(), cbbSource->currentText()));
  FReservation.SetGuarantee(cbbGuarantee->currentText());
  FReservation.SetGuaranteeID(GetLookupID(FGuarantees.get(), cbbGuarantee->currentText()));
  FReservation.SetCheckInDate(DateToStr(edtCheckIn->Date()));
  FReservation.SetCheckOutDate(DateToStr(edtCheckOut->Date()));
  FReservation.SetAdultNum(edtAdultNo->value());
  FReservation.SetChildNum(edtChildNo->value());
  FReservation.SetInfantNum(edtInfantNo->value());
  FReservation.SetGuestEmail(edtGuestEmail->text());
  FReservation.SetGuestPhone(edtGuestPhone->text());
  FReservation.SetSpecialRequest(memSpecialRequirement->toPlainText());
  FReservation.SetAddress(edtAddress->text());
  FReservation.SetCity(edtCity->text());
  FReservation.SetState(edtState->text());
  FReservation.SetCountry(edtCountry->text());
  FReservation.SetPostCode(edtPostCode->text());
  FReservation.SetRoomTotal(MoneyValue(edtRoomTotal));
  FReservation.SetServiceTotal(MoneyValue(edtServiceTotal));
  const int ratio = cbbTaxRatio->currentIndex();
  // The percentage itself is stored, not the ratio's ID; LoadFields finds it back by that value,
  // and with no ratio chosen 0.0 is stored.
  FReservation.SetTaxRatio(ratio >= 0 && ratio < FTaxRatios->Count() ? FTaxRatios->GetTaxRatio(ratio) : 0.0);
  FReservation.SetTax(MoneyValue(edtTax));
  FReservation.SetDiscount(MoneyValue(edtDiscount));
  FReservation.SetTotal(MoneyValue(edtTotal));
  FReservation.SetPaid(MoneyValue(edtPaid));
  FReservation.SetBalance(MoneyValue(edtBalance));

  TStoreRefusal refusal;
  // Everything is stored in one call: the record, its nights, payments and services, with refusal
  // telling why when it refuses.
  if (const TResult saved =
          FrameManager->SaveReservation(&FReservation, FRoomNights.get(), FPayments.get(), FServices.get(), &refusal);
      !saved) {
    // Not stored: the caller must not take the reservation for saved, so the record
    // goes back to what it was and everything typed stays in the dialog.
    FReservation.Assign(before);
    // Three answers: a room taken at another desk (naming the room and night), the record changed
    // at another desk since opening, or any other failure with its cause when one was given.
    if (refusal.Kind == TStoreRefusal::RoomTaken)
      ShowInfo(GetCaption(QStringLiteral("ReservationRoomTaken"),
                          QStringLiteral("Room %1 was booked for the night of %2 at another desk. Nothing was "
                                         "saved: please choose another room or other dates."))
                   .arg(refusal.Room, refusal.Night),
               this);
    else if (refusal.Kind == TStoreRefusal::Changed)
      ShowInfo(GetCaption(QStringLiteral("ReservationChanged"),
                          QStringLiteral("This reservation was changed at another desk since it was opened. "
                                         "Nothing was saved: please close it and open it again.")),
               this);
    else
      ShowInfo(WithCause(GetCaption(QStringLiteral("ReservationNotSaved"),
                                    QStringLiteral("The reservation was not saved. Please check it and try again.")),
                         saved.IsFailed() ? saved.Why() : QString()),
               this);
    // The dialog stays open with the clerk's input, and Execute has not returned yet.
    return;
  }
  // Only a successful save closes the dialog as accepted, which makes Execute return true.
  accept();
}
