#include "ui/reports/ReportSectionFrm.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include "data/FrameManagerClasses.h"
#include "ui/framework/DateTimeUtils.h"
#include "ui/framework/DialogBaseFrm.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/GridUtils.h"
#include "ui/reports/ExportFrm.h"
#include "model/ListDataSource.h"
#include "model/SortUtils.h"
#include <QSortFilterProxyModel>

namespace {

// Sorts the report grid by its cells' typed values (numbers as numbers, texts in
// natural order).
class TReportSortModel : public QSortFilterProxyModel {
 public:
  using QSortFilterProxyModel::QSortFilterProxyModel;

 protected:
  bool lessThan(const QModelIndex& left, const QModelIndex& right) const override {
    auto value = [](const QModelIndex& index) {
      const QVariant raw = index.data(kRawValueRole);
      return raw.isValid() ? raw : index.data(Qt::DisplayRole);
    };
    return CompareCellValues(value(left), value(right)) < 0;
  }
};

}  // namespace

namespace {

// Keeps a grid's columns filling its width, in the proportions of their contents.
class TColumnFitter : public QObject {
 public:
  explicit TColumnFitter(QTableView* grid) : QObject(grid), FGrid(grid), FViewport(grid->viewport()) {
    grid->viewport()->installEventFilter(this);
    // The proportions come from the first rows: measuring the text of a thousand rows
    // of every column made a year's guest report wait for its widths. A column's width
    // is measured over as many rows as the horizontal header's precision says, a row's
    // height over as many columns as the vertical one's.
    grid->horizontalHeader()->setResizeContentsPrecision(kMeasuredRows);
    grid->verticalHeader()->setResizeContentsPrecision(kMeasuredRows);
  }
  void Fit() {
    QHeaderView* header = FGrid->horizontalHeader();
    const int count = header->count();
    const int available = FGrid->viewport()->width();
    if (count == 0 || available <= 0) return;
    std::vector<int> natural(size_t(count), 0);
    int total = 0;
    for (int column = 0; column < count; ++column) {
      if (header->isSectionHidden(column)) continue;
      // The footer's text counts too ("3 Room(s)" under a column of short names).
      const TGridFooter* footer = GridFooter(FGrid);
      const int footerWidth = footer ? FGrid->fontMetrics().horizontalAdvance(footer->ItemText(column)) + 12 : 0;
      natural[size_t(column)] =
          std::max({header->sectionSizeHint(column), static_cast<const QAbstractItemView*>(FGrid)->sizeHintForColumn(column),
                    header->minimumSectionSize(), footerWidth}) +
          8;
      total += natural[size_t(column)];
    }
    if (total <= 0) return;
    int used = 0, last = -1;
    for (int column = 0; column < count; ++column) {
      if (header->isSectionHidden(column)) continue;
      const int width = std::max(header->minimumSectionSize(), natural[size_t(column)] * available / total);
      header->resizeSection(column, width);
      used += width;
      last = column;
    }
    if (last >= 0 && used != available)
      header->resizeSection(last, std::max(header->minimumSectionSize(), header->sectionSize(last) + available - used));
  }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The viewport still sends events while the grid is being destroyed, when the grid
    // is no longer a whole object: only the kept pointer is compared, never the grid asked.
    if (event->type() == QEvent::Resize && watched == FViewport) Fit();
    return QObject::eventFilter(watched, event);
  }

 private:
  static constexpr int kMeasuredRows = 100;
  QTableView* FGrid;
  const QObject* FViewport;
};

}  // namespace

TReportSectionForm::TReportSectionForm(TReportKind kind, QWidget* parent)
    : TSectionBaseForm(QLatin1String(ReportDef(kind).FormName), parent),
      FDef(ReportDef(kind)),
      FList(std::make_unique<TReportList>()) {
  SetDefaultFont(this);
  SearchAction = NewFormAction("SearchAction", this);
  ExportExcelAction = NewFormAction("ExportExcelAction", this);

  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(8, 8, 8, 8);
  layout->setSpacing(8);

  pnlLeft = new QWidget(this);
  pnlLeft->setObjectName(QStringLiteral("pnlLeft"));
  pnlLeft->setFixedWidth(220);
  auto* leftLayout = new QVBoxLayout(pnlLeft);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  grpGroups = new QGroupBox(pnlLeft);
  grpGroups->setObjectName(QStringLiteral("grpGroups"));
  auto* inputs = new QVBoxLayout(grpGroups);
  inputs->setContentsMargins(10, 10, 10, 10);
  inputs->setSpacing(4);
  if (FDef.ByPeriod)
    BuildPeriodInput();
  else
    BuildDateInput();
  inputs->addSpacing(10);
  QPushButton* btnSearch = ActionButton(SearchAction, QStringLiteral("btnSearch"), grpGroups);
  btnSearch->setMinimumHeight(28);
  inputs->addWidget(btnSearch);
  leftLayout->addWidget(grpGroups);
  leftLayout->addStretch(1);
  layout->addWidget(pnlLeft);

  const TDataPages pages = MakeDataPages(this);
  pgcData = pages.Tabs;
  DataPage = pages.Page;
  QSplitter* splitter = MakeDataSplitter(DataPage);
  // The grid sits in a panel of its own, under which its footer is put.
  auto* gridPanel = new QWidget(splitter);
  gridPanel->setObjectName(QStringLiteral("pnlGrid"));
  auto* gridLayout = new QVBoxLayout(gridPanel);
  gridLayout->setContentsMargins(0, 0, 0, 0);
  grdData = MakeDataGrid(gridPanel);
  grdData->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  // The grid's context menu: its actions.
  grdData->setContextMenuPolicy(Qt::ActionsContextMenu);
  // From the keyboard: the Menu key or Shift+F10 on the grid opens this menu; the
  // section keeps no shortcuts of its own (F5 is the main window's).
  grdData->addAction(ExportExcelAction);
  gridLayout->addWidget(grdData);
  splitter->addWidget(gridPanel);
  pages.Layout->addWidget(splitter, 1);
  layout->addWidget(pgcData, 1);
  FColumnFitter = new TColumnFitter(grdData);

  connect(SearchAction, &QAction::triggered, this, &TReportSectionForm::Search);
  connect(ExportExcelAction, &QAction::triggered, this, &TReportSectionForm::Export);
}

TReportSectionForm::~TReportSectionForm() {
  // The model detaches from the list when it goes, so it goes first.
  grdData->setModel(nullptr);
  delete FChart;
  FChart = nullptr;
  delete FModel;
}

void TReportSectionForm::BuildDateInput() {
  lblOccupancyDate = new QLabel(grpGroups);
  lblOccupancyDate->setObjectName(QStringLiteral("lblOccupancyDate"));
  edtOccupancyDate = new TDateField(grpGroups);
  edtOccupancyDate->setObjectName(QStringLiteral("edtOccupancyDate"));
  lblOccupancyDate->setBuddy(edtOccupancyDate);
  grpGroups->layout()->addWidget(lblOccupancyDate);
  grpGroups->layout()->addWidget(edtOccupancyDate);
  connect(edtOccupancyDate, &QLineEdit::returnPressed, SearchAction, &QAction::trigger);
}

void TReportSectionForm::BuildPeriodInput() {
  auto add = [this](QLabel** label, const char* labelName, QWidget* field) {
    *label = new QLabel(grpGroups);
    (*label)->setObjectName(QLatin1String(labelName));
    (*label)->setBuddy(field);
    grpGroups->layout()->addWidget(*label);
    grpGroups->layout()->addWidget(field);
  };
  cbbPeriod = new QComboBox(grpGroups);
  cbbPeriod->setObjectName(QStringLiteral("cbbPeriod"));
  add(&lblPeriod, "lblPeriod", cbbPeriod);
  edtFrom = new TDateField(grpGroups);
  edtFrom->setObjectName(QStringLiteral("edtFrom"));
  add(&lblFrom, "lblFrom", edtFrom);
  edtTo = new TDateField(grpGroups);
  edtTo->setObjectName(QStringLiteral("edtTo"));
  add(&lblTo, "lblTo", edtTo);
  for (TDateField* field : {edtFrom, edtTo}) {
    SetupPeriodDateField(field);
    connect(field, &TDateField::DateEdited, this, [this] { SelectCustomPeriod(cbbPeriod); });
    connect(field, &TDateField::FocusLeft, this, [field] { EnsureDateFilled(field); });
    connect(field, &QLineEdit::returnPressed, SearchAction, &QAction::trigger);
  }
  connect(cbbPeriod, &QComboBox::activated, this, [this] { ApplyPastPeriod(edtFrom, edtTo, cbbPeriod); });
}

void TReportSectionForm::SetModel(TReportDataSource* model) {
  FModel = model;
  // The grid sorts through a proxy, so that the chart and the list keep the report's
  // own order whatever column the grid is sorted by.
  auto* sorted = new TReportSortModel(this);
  sorted->setSourceModel(model);
  grdData->setModel(sorted);
}

void TReportSectionForm::AddChart(TReportChartView::TStyle style) {
  FWantsChart = true;
  FChartStyle = style;
  if (isVisible()) MakeChart();
}

void TReportSectionForm::setVisible(bool visible) {
  if (visible) MakeChart();
  TSectionBaseForm::setVisible(visible);
}

void TReportSectionForm::showEvent(QShowEvent* event) {
  MakeChart();  // shown with its window, without a call of its own
  TSectionBaseForm::showEvent(event);
}

void TReportSectionForm::MakeChart() {
  if (!FWantsChart || FChart) return;
  const TReportChartView::TStyle style = FChartStyle;
  auto* splitter = DataPage->findChild<QSplitter*>(QStringLiteral("splData"));
  FChart = new TReportChartView(style, FModel, splitter);
  if (style == TReportChartView::TStyle::Ratio) {
    // Two rows: the pie sits beside the grid.
    splitter->setOrientation(Qt::Horizontal);
    // Wide enough for the legend's two entries side by side in either language.
    FChart->setMinimumWidth(480);
    splitter->addWidget(FChart);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
  } else {
    splitter->insertWidget(0, FChart);
    splitter->setStretchFactor(0, 3);
    splitter->setStretchFactor(1, 2);
  }
  ApplyChartTexts();
}

void TReportSectionForm::Initialize() {
  ApplyCaptions();
  // Preset inputs; the report itself waits for a search.
  if (edtOccupancyDate) edtOccupancyDate->SetDate(QDate::currentDate());
  if (cbbPeriod) {
    FillPastPeriods(cbbPeriod);
    ApplyPastPeriod(edtFrom, edtTo, cbbPeriod);
  }
}

void TReportSectionForm::ApplyCaptions() {
  grpGroups->setTitle(GetControlCaption(grpGroups, QLatin1String(FDef.Title)));
  SearchAction->setText(GetActionCaption(SearchAction, QStringLiteral("Search(F5)")));
  ExportExcelAction->setText(GetActionCaption(ExportExcelAction, QStringLiteral("&Export...")));
  pgcData->setTabText(0, GetControlCaption(DataPage, QStringLiteral("Data")));
  if (lblOccupancyDate) lblOccupancyDate->setText(GetControlCaption(lblOccupancyDate, QStringLiteral("&Date")));
  if (lblPeriod) {
    lblPeriod->setText(GetControlCaption(lblPeriod, QStringLiteral("&Period")));
    lblFrom->setText(GetControlCaption(lblFrom, QStringLiteral("&From")));
    lblTo->setText(GetControlCaption(lblTo, QStringLiteral("&To")));
    // The period names follow the language; the chosen period and dates stay.
    if (cbbPeriod->count() > 0) {
      const int chosen = cbbPeriod->currentIndex();
      FillPastPeriods(cbbPeriod);
      cbbPeriod->setCurrentIndex(chosen);
    }
  }
  if (FModel) {
    FModel->ApplyCaptions();
    for (const TReportColumnDef& column : FDef.Columns) {
      const QString name = QLatin1String(column.Name);
      if (column.Footer == TReportFooter::Count)
        AddFooterCount(grdData, QStringLiteral(",0 ") + ReportCountCaption(FDef), name);
      else if (column.Footer == TReportFooter::Sum)
        AddFooterSum(grdData, DisplayFormat(column.Display), name);
    }
  }
  ApplyChartTexts();
  static_cast<TColumnFitter*>(FColumnFitter)->Fit();
}

void TReportSectionForm::ApplyChartTexts() {
  if (!FChart) return;
  const TReportColumnDef& value = FDef.Columns.back();
  FChart->SetTexts(GetControlCaption(grpGroups, QLatin1String(FDef.Title)),
                   GetCaption(QLatin1String(value.Name), QLatin1String(value.Caption)),
                   {GetCaption(QStringLiteral("Occupancy"), QStringLiteral("Occupancy")),
                    GetCaption(QStringLiteral("Vacancy"), QStringLiteral("Vacancy"))});
}

void TReportSectionForm::RefreshSection() { SearchAction->trigger(); }

bool TReportSectionForm::Allowed() const {
  QString action = FormName();
  action.replace(QStringLiteral("SectionForm"), QStringLiteral("Action"));
  return FrameManager && FrameManager->HasRight(QStringLiteral("MainForm"), action);
}

QDate TReportSectionForm::FromDate() const { return edtOccupancyDate ? edtOccupancyDate->Date() : edtFrom->Date(); }

QDate TReportSectionForm::ToDate() const { return edtOccupancyDate ? edtOccupancyDate->Date() : edtTo->Date(); }

void TReportSectionForm::Search() {
  if (!Allowed()) return;
  grdData->setUpdatesEnabled(false);
  const QDate from = FromDate();
  const QDate to = ToDate();
  const QString key = QStringLiteral("%1|%2|%3")
                          .arg(from.toString(Qt::ISODate), to.toString(Qt::ISODate))
                          .arg(FrameManager->GetConfigInt(QStringLiteral("Config"), QStringLiteral("LangIndex"), 1));
  if (FResultMark.Known() && key == FResultKey && !FrameManager->DataChangedSince(FResultMark)) {
    // Nothing stored since these rows were read for the same question: they stand.
    grdData->setUpdatesEnabled(true);
    return;
  }
  // Taken before the rows are read: whatever is stored from now on makes them stale.
  const TDataMark mark = FrameManager->DataMark();
  const TResult read = RunReport(FDef.Kind, FList.get(), from, to);
  // Rows that could not be read whole are not kept as an answer.
  FResultMark = read ? mark : TDataMark();
  FResultKey = key;
  // A daily occupancy run without a date leaves the rows (and so their dates) alone.
  if (FDef.Kind != TReportKind::DailyOccupancy || from.isValid()) {
    FShownFrom = from;
    FShownTo = to;
  }
  grdData->setUpdatesEnabled(true);
  grdData->viewport()->update();
  static_cast<TColumnFitter*>(FColumnFitter)->Fit();
  if (FModel && FModel->rowCount() > 0) {
    const QModelIndex first = grdData->model()->index(0, 0);
    grdData->selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    grdData->scrollTo(first);
  }
  SayIfReadFailed(read);
}

void TReportSectionForm::Export() {
  if (!Allowed()) return;
  TExportForm::Execute(grdData, ReportTitle(FDef),
                       FShownFrom.isValid() && FShownTo.isValid() ? ReportSubtitle(FDef, FShownFrom, FShownTo)
                                                                  : QString(),
                       this);
}
