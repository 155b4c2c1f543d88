/*
 * Runs the end-of-day section. For the search date it fills three lists, arrivals, departures and
 * in house, on tabs placed before the report tab. It shows whether the day is closed and by whom,
 * marks a selected arrival as no-show, closes the day and writes the day's report to a PDF. Each
 * list has its own TReportList and TReportDataSource, which this form owns and the destructor
 * detaches and deletes. The four action handlers each check a right first. After a no-show or a
 * close the search runs again, so the lists and the state match what is stored.
 */
#include "ui/reports/DayCloseSectionFrm.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGroupBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "data/DayCloseUtils.h"
#include "data/FrameManagerClasses.h"
#include "model/MoneyUtils.h"
#include "data/SQLUtils.h"
#include "data/engine/FailureUtils.h"
#include "documents/DayDocuments.h"
#include "documents/PDFUtils.h"
#include "model/ReportDSClasses.h"
#include "ui/framework/ConfirmDialogFrm.h"
#include "ui/framework/DateTimeUtils.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/GridUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/reservations/PDFConfirmFrm.h"
#include "ui/reservations/ReservationActions.h"

namespace {

// Index i of these four arrays describes one list: its report kind, page name, tab caption and
// grid name; index 0 is the arrivals list that NoShow reads.
constexpr TReportKind kListKinds[3] = {TReportKind::DayArrivals, TReportKind::DayDepartures, TReportKind::DayInHouse};
const char* const kPageNames[3] = {"ArrivalsPage", "DeparturesPage", "InHousePage"};
const char* const kPageCaptions[3] = {"Arrivals", "Departures", "In House"};
const char* const kGridNames[3] = {"grdArrivals", "grdDepartures", "grdInHouse"};
// Cells of a list row holding the stay's ID and the status handed to MarkNoShow.
constexpr int kIDCell = 6;
constexpr int kStatusCell = 7;

// A replaceable file chooser kept for the whole program and shared by every day-close section;
// when set, AskFile calls it instead of showing the dialog.
TDayCloseSectionForm::TFileChooser& ChooserHook() {
  static TDayCloseSectionForm::TFileChooser chooser;
  return chooser;
}

QString AskFile(const QString& suggested, QWidget* parent) {
  // An empty result from the chooser counts as no file, just as a cancelled dialog does.
  if (ChooserHook()) return ChooserHook()(suggested, parent);
  QFileDialog dialog(parent);
  dialog.setObjectName(QStringLiteral("SaveDocumentDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QStringLiteral("PDF Files (*.pdf)"));
  dialog.setDefaultSuffix(QStringLiteral("pdf"));
  const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  // The documents folder is used only when the platform gives one and it exists; otherwise the
  // dialog keeps its default folder.
  if (!documents.isEmpty() && QDir(documents).exists()) dialog.setDirectory(documents);
  // The suggested name has no suffix; setDefaultSuffix adds .pdf when the user does not type one.
  dialog.selectFile(suggested);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return QString();
  return dialog.selectedFiles().constFirst();
}

}  // namespace

// Replaces the chooser for all later AskFile calls; an empty function brings the dialog back.
void TDayCloseSectionForm::SetFileChooser(TFileChooser chooser) { ChooserHook() = std::move(chooser); }

TDayCloseSectionForm::TDayCloseSectionForm(QWidget* parent) : TReportSectionForm(TReportKind::EndOfDay, parent) {
  // The report tab's model over the base's own list, for the end-of-day kind.
  SetModel(new TReportDataSource(List(), TReportKind::EndOfDay));
  CloseDayAction = NewFormAction("CloseDayAction", this);
  NoShowAction = NewFormAction("NoShowAction", this);
  PDFAction = NewFormAction("PDFAction", this);

  // Under the search: the day's state, closing it, and its report as a PDF.
  auto* inputs = static_cast<QVBoxLayout*>(InputBox()->layout());
  lblDayState = new QLabel(InputBox());
  lblDayState->setObjectName(QStringLiteral("lblDayState"));
  lblDayState->setWordWrap(true);
  inputs->addSpacing(10);
  inputs->addWidget(lblDayState);
  for (auto [action, name] : {std::pair{CloseDayAction, "btnCloseDay"}, std::pair{PDFAction, "btnPDF"}}) {
    QPushButton* button = ActionButton(action, QLatin1String(name), InputBox());
    button->setMinimumHeight(28);
    inputs->addWidget(button);
  }

  // The three lists come before the report, in the order the day is worked through.
  for (int i = 0; i < 3; ++i) {
    // The models made here have no parent and are not owned by the grids; the destructor deletes
    // them.
    FLists[i] = std::make_unique<TReportList>();
    auto* page = new QWidget(Pages());
    page->setObjectName(QLatin1String(kPageNames[i]));
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->setSpacing(6);
    FGrids[i] = MakeDataGrid(page, QLatin1String(kGridNames[i]));
    FModels[i] = new TReportDataSource(FLists[i].get(), kListKinds[i]);
    FGrids[i]->setModel(FModels[i]);
    FGrids[i]->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    layout->addWidget(FGrids[i], 1);
    // Only the arrivals tab gets the no-show button, since NoShow acts on the arrivals list.
    if (i == 0) layout->addLayout(ActionButtonRow(page, {{NoShowAction, "btnNoShow"}}));
    // Inserted at position i, so the three lists come before the report tab and keep their order.
    Pages()->insertTab(i, page, QString());
    FPages[i] = page;
  }
  Pages()->setCurrentIndex(0);
  // Double-clicking an arrival runs the no-show action, with its right check and questions.
  connect(FGrids[0], &QTableView::doubleClicked, NoShowAction, &QAction::trigger);

  // Searching also runs SearchDay, which reads the three lists for the same date.
  connect(SearchActionOf(), &QAction::triggered, this, &TDayCloseSectionForm::SearchDay);
  connect(CloseDayAction, &QAction::triggered, this, &TDayCloseSectionForm::CloseDay);
  connect(NoShowAction, &QAction::triggered, this, &TDayCloseSectionForm::NoShow);
  connect(PDFAction, &QAction::triggered, this, &TDayCloseSectionForm::SavePDF);
  Initialize();
}

TDayCloseSectionForm::~TDayCloseSectionForm() {
  // Each grid drops its model before the model is deleted, so no grid is left pointing at a freed
  // model.
  for (int i = 0; i < 3; ++i) {
    FGrids[i]->setModel(nullptr);
    delete FModels[i];
  }
}

void TDayCloseSectionForm::ApplyCaptions() {
  TReportSectionForm::ApplyCaptions();
  if (!CloseDayAction) return;  // the base's constructor, before this one's parts exist
  for (int i = 0; i < 3; ++i) {
    Pages()->setTabText(Pages()->indexOf(FPages[i]),
                        GetControlCaption(FPages[i], QLatin1String(kPageCaptions[i])));
    FModels[i]->ApplyCaptions();
    // A count under the code column and a money total under the balance column, set again whenever
    // the captions are applied.
    AddFooterCount(FGrids[i], QStringLiteral(",0 ") + ReportCountCaption(ReportDef(kListKinds[i])),
                   QStringLiteral("colCode"));
    AddFooterSum(FGrids[i], MoneyFormat(), QStringLiteral("colBalance"));
    FitColumnsToTexts(FGrids[i]);
  }
  Pages()->setTabText(Pages()->indexOf(ReportPage()),
                      GetControlCaption(ReportPage(), QStringLiteral("End-of-Day Report")));
  CloseDayAction->setText(GetActionCaption(CloseDayAction, QStringLiteral("&Close the Day")));
  NoShowAction->setText(GetActionCaption(NoShowAction, QStringLiteral("&No-show")));
  PDFAction->setText(GetActionCaption(PDFAction, QStringLiteral("&PDF...")));
  // The state label and the actions' enabled state are refreshed along with the captions.
  UpdateState();
}

void TDayCloseSectionForm::UpdateState() {
  // Nothing is done until both FrameManager and the state label exist.
  if (!FrameManager || !lblDayState) return;
  const bool mayClose = FrameManager->HasRight(FormName(), QStringLiteral("CloseDayAction"));
  CloseDayAction->setEnabled(mayClose);
  NoShowAction->setEnabled(FrameManager->HasRight(FormName(), QStringLiteral("NoShowAction")));
  TDayClose close;
  // A found close record shows who closed the day, a refused read means not closed yet, and any
  // other failure shows its cause.
  const TResult read = FrameManager->ReadDayClose(FromDate(), &close);
  if (read)
    lblDayState->setText(
        GetCaption(QStringLiteral("ClosedBy"), QStringLiteral("Closed by %1 at %2.")).arg(close.ClosedBy, close.ClosedTime));
  else if (read.IsRefused())
    lblDayState->setText(GetCaption(QStringLiteral("NotClosed"), QStringLiteral("Not closed yet.")));
  else
    lblDayState->setText(WithCause(GetCaption(QStringLiteral("StateUnread"), QStringLiteral("Whether the day is closed could not be read.")),
                                   read.Why()));
}

void TDayCloseSectionForm::SearchDay() {
  // Reading the day needs the main form's day-close right; closing and no-show check this
  // section's own rights.
  if (!FrameManager || !FrameManager->HasRight(QStringLiteral("MainForm"), QStringLiteral("DayCloseAction"))) return;
  TResult read;
  for (int i = 0; i < 3; ++i) {
    // Only the first failing list's result is kept, while the later lists are still read; that
    // failure is reported once at the end.
    if (TResult list = RunReport(kListKinds[i], FLists[i].get(), FromDate(), FromDate()); !list && read) read = list;
    FitColumnsToTexts(FGrids[i]);
    // The first row becomes current, so the no-show action has a row to act on at once.
    if (FModels[i]->rowCount() > 0)
      FGrids[i]->selectionModel()->setCurrentIndex(FModels[i]->index(0, 0),
                                                  QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
  }
  UpdateState();
  SayIfReadFailed(read);
}

void TDayCloseSectionForm::NoShow() {
  if (!FrameManager || !FrameManager->HasRight(FormName(), QStringLiteral("NoShowAction"))) return;
  const QModelIndex current = FGrids[0]->currentIndex();
  // A current index past the list's end is ignored, since the list may have been read again with
  // fewer rows.
  if (!current.isValid() || current.row() >= FLists[0]->Count()) return;
  const TReport* row = FLists[0]->Items(current.row());
  // Cell 0 fills the first slot, cell 2 the second and cell 1 the room.
  const QString question =
      GetCaption(QStringLiteral("NoShowQuestion"),
                 QStringLiteral("Mark %1 (%2, room %3) as no-show? The room is freed for the stay's nights."))
          .arg(row->Cells(0), row->Cells(2), row->Cells(1));
  if (!ConfirmDialog(question, this)) return;
  // The same question and fee as the reservation list's no-show.
  const bool withFee = ConfirmDialog(Caption(QStringLiteral("ReservationSectionForm"), QStringLiteral("NoShowFeeQuestion"),
                                             QStringLiteral("Charge the no-show fee?")),
                                     this);
  TStoreRefusal refusal;
  const TResult result =
      FrameManager->MarkNoShow(row->Cells(kIDCell), row->Cells(kStatusCell).toInt(), &refusal, withFee);
  // When ShowChangedElsewhere shows nothing for the refusal, the general failure with its cause is
  // shown instead.
  if (!result && !ShowChangedElsewhere(refusal, this))
    ShowInfo(WithCause(GetCaption(QStringLiteral("NoShowFailed"),
                                  QStringLiteral("The stay was not marked no-show. Please try again.")),
                       result.Why()),
             this);
  // The lists are read again whether or not the mark succeeded.
  SearchActionOf()->trigger();
}

void TDayCloseSectionForm::CloseDay() {
  if (!FrameManager || !FrameManager->HasRight(FormName(), QStringLiteral("CloseDayAction"))) return;
  const QDate day = FromDate();
  // An invalid date closes nothing.
  if (!day.isValid()) return;
  TDayClose close;
  // Only a found close record stops here, and it tells the user who closed the day and when.
  if (const TResult read = FrameManager->ReadDayClose(day, &close); read) {
    ShowInfo(GetCaption(QStringLiteral("DayClosedAlready"), QStringLiteral("The day %1 was closed by %2 at %3."))
                 .arg(DateToStr(day), close.ClosedBy, close.ClosedTime),
             this);
    return;
  }
  // What is still open that day is said before the figures are fixed.
  SearchActionOf()->trigger();
  // The search just run refreshed the arrivals and departures lists, and their counts fill the
  // question.
  const QString question =
      GetCaption(QStringLiteral("CloseQuestion"),
                 QStringLiteral("Close the day %1? %2 arrival(s) not checked in and %3 departure(s) not checked out "
                                "remain. The day's figures are stored as they are now."))
          .arg(DateToStr(day))
          .arg(FLists[0]->Count())
          .arg(FLists[1]->Count());
  if (!ConfirmDialog(question, this)) return;
  // Whether or not this succeeds, the lists are read again and the report tab is brought forward.
  const TResult result = FrameManager->CloseDay(day, &close);
  if (!result) {
    // A refused close shows only the reason it comes with; other failures wrap their cause in a
    // retry message.
    ShowInfo(result.IsRefused() ? result.Why()
                                : WithCause(GetCaption(QStringLiteral("CloseFailed"),
                                                       QStringLiteral("The day was not closed. Please try again.")),
                                            result.Why()),
             this);
  }
  SearchActionOf()->trigger();
  Pages()->setCurrentWidget(ReportPage());
}

void TDayCloseSectionForm::SavePDF() {
  // Writing the PDF needs only the main form's day-close right.
  if (!FrameManager || !FrameManager->HasRight(QStringLiteral("MainForm"), QStringLiteral("DayCloseAction"))) return;
  const QDate day = FromDate();
  TDayClose close;
  TResult read = FrameManager->ReadDayClose(day, &close);
  // A day not yet closed gives a refused read; its figures are then read with ReadEndOfDay, so an
  // open day can still be written.
  if (read.IsRefused()) read = FrameManager->ReadEndOfDay(day, &close);
  if (!read) {
    ShowInfo(WithCause(GetCaption(QStringLiteral("ReportUnread"), QStringLiteral("The report could not be read.")),
                       read.Why()),
             this);
    return;
  }
  // The suggested name is EOD followed by the date's year, month and day digits; the dialog adds
  // .pdf.
  const QString fileName = AskFile(QStringLiteral("EOD") + day.toString(QStringLiteral("yyyyMMdd")), this);
  if (fileName.isEmpty()) return;
  QString reason;
  // reason receives the writer's cause, shown with the path in the platform's own separators.
  if (!WriteEndOfDayReport(fileName, close, &reason)) {
    ShowInfo(WithCause(GetCaption(QStringLiteral("PDFFailed"), QStringLiteral("The report could not be written to %1."))
                           .arg(QDir::toNativeSeparators(fileName)),
                       reason),
             this);
    return;
  }
  // The confirm dialog gets the written file and a callback that draws the same report onto a
  // printer; close is captured by value, so the callback keeps its own copy of the figures.
  TPDFConfirmForm::Execute(GetCaption(QStringLiteral("ReportDocument"), QStringLiteral("end-of-day report")), fileName,
                           this, [close](QPrinter* printer) {
                             auto writer = CreatePageWriter(printer);
                             return DrawEndOfDayReport(writer.get(), close);
                           });
}
