/*
 * Draws a report's model as a chart in a QChartView, either a pie of room counts per state (Ratio
 * style) or one bar per row of totals with money-marked axes. Rebuild clears the chart and refills
 * it from the model when the model resets or its data changes, and when SetTexts changes the
 * title, value title or state names. It also refills FLabels and FValues with each row's label and
 * value. Ground, text and line colours come from the widget palette through ApplyPalette, which
 * runs after each rebuild and on every palette change; slice and bar colours are fixed.
 */
#include "ui/reports/ReportChartFrm.h"

#include <QAbstractAxis>
#include <QPalette>
#include <QPen>
#include <QEvent>
#include <QAbstractItemModel>
#include <QBarCategoryAxis>
#include <cmath>
#include <QBarSeries>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QPieSeries>
#include <QPieSlice>
#include <QValueAxis>

#include "model/MoneyUtils.h"
#include "data/FrameManagerClasses.h"
#include "model/ListDataSource.h"

namespace {

const QColor kOccupiedColour(0x2f, 0x6f, 0xb3);
const QColor kVacantColour(0x9c, 0xc9, 0x8a);
const QColor kBarColour(0x3a, 0x7c, 0xc4);
// Up to this many bars every one is labelled; beyond it the axis marks fewer places.
constexpr int kLabelledBars = 31;

// Prefers the unformatted value under kRawValueRole and falls back to the shown text when a model
// does not supply one.
QVariant Raw(const QAbstractItemModel* model, int row, int column) {
  QVariant value = model->index(row, column).data(kRawValueRole);
  return value.isValid() ? value : model->index(row, column).data(Qt::DisplayRole);
}

}  // namespace

TReportChartView::TReportChartView(TStyle style, QAbstractItemModel* model, QWidget* parent)
    : QChartView(parent), FStyle(style), FModel(model) {
  setObjectName(QStringLiteral("chtReport"));
  setRenderHint(QPainter::Antialiasing);
  setMinimumSize(260, 200);
  chart()->setAnimationOptions(QChart::NoAnimation);
  chart()->legend()->setAlignment(Qt::AlignBottom);
  chart()->setMargins(QMargins(6, 6, 6, 6));
  // Without a model the chart stays empty apart from its title.
  if (model) {
    connect(model, &QAbstractItemModel::modelReset, this, &TReportChartView::Rebuild);
    connect(model, &QAbstractItemModel::dataChanged, this, &TReportChartView::Rebuild);
  }
  Rebuild();
}

void TReportChartView::SetTexts(const QString& title, const QString& valueTitle, const QStringList& stateNames) {
  FTitle = title;
  FValueTitle = valueTitle;
  FStateNames = stateNames;
  Rebuild();
}

void TReportChartView::Rebuild() {
  QChart* c = chart();
  // Series and axes are removed and freed on each rebuild; removeAxis only detaches, so each axis
  // is deleted here.
  c->removeAllSeries();
  for (QAbstractAxis* axis : c->axes()) {
    c->removeAxis(axis);
    delete axis;
  }
  FLabels.clear();
  FValues.clear();
  QFont titleFont = c->titleFont();
  titleFont.setBold(true);
  c->setTitleFont(titleFont);
  c->setTitle(FTitle);
  // With no model the title is still set, but no series is built and ApplyPalette is not run.
  if (!FModel) return;
  if (FStyle == TStyle::Ratio)
    BuildRatio();
  else
    BuildSales();
  ApplyPalette();
}

void TReportChartView::changeEvent(QEvent* event) {
  QChartView::changeEvent(event);
  if (event->type() == QEvent::PaletteChange) ApplyPalette();
}

void TReportChartView::ApplyPalette() {
  QChart* c = chart();
  const QPalette colours = palette();
  const QColor ground = colours.color(QPalette::Base);
  const QColor text = colours.color(QPalette::Text);
  const QColor lines = colours.color(QPalette::Mid);
  setBackgroundBrush(colours.color(QPalette::Window));
  c->setBackgroundBrush(ground);
  c->setBackgroundPen(QPen(lines));
  c->setPlotAreaBackgroundVisible(false);
  c->setTitleBrush(text);
  c->legend()->setLabelColor(text);
  for (QAbstractAxis* axis : c->axes()) {
    axis->setLabelsColor(text);
    axis->setTitleBrush(text);
    axis->setLinePenColor(lines);
    axis->setGridLineColor(lines);
  }
  for (QAbstractSeries* series : c->series())
    if (auto* pie = qobject_cast<QPieSeries*>(series))
      for (QPieSlice* slice : pie->slices()) {
        slice->setBorderColor(ground);
        slice->setLabelColor(text);
      }
}

void TReportChartView::BuildRatio() {
  auto* series = new QPieSeries;
  int rooms = 0;
  for (int row = 0; row < FModel->rowCount(); ++row) {
    // Column 0 is the state word, column 1 the room count and column 2 the ratio.
    const QString state = Raw(FModel, row, 0).toString();
    const int count = Raw(FModel, row, 1).toInt();
    const double ratio = Raw(FModel, row, 2).toDouble();
    // The rows carry the fixed English words; the chart speaks the user's language.
    QString name = state;
    // Only these two words are translated, from state names 0 and 1; other states, or a shorter
    // list, keep the row's text.
    if (state == QLatin1String("Occupancy") && FStateNames.size() > 0) name = FStateNames[0];
    if (state == QLatin1String("Vacancy") && FStateNames.size() > 1) name = FStateNames[1];
    const QString label = QStringLiteral("%1: %2 (%3)").arg(name).arg(count).arg(FormatFloat(QStringLiteral(",0.00%"), ratio));
    FLabels << label;
    FValues << count;
    rooms += count;
    QPieSlice* slice = series->append(label, count);
    // Colour goes by row position, not state: the first row gets the occupied colour and every
    // later row the vacant one.
    slice->setColor(row == 0 ? kOccupiedColour : kVacantColour);
    slice->setBorderColor(palette().color(QPalette::Base));
  }
  // The legend names each slice with its figures; labels at the slices would repeat
  // them and need more room than the chart beside a grid has.
  Q_UNUSED(rooms);
  series->setLabelsVisible(false);
  // The pie takes 80% of the plot area, leaving a margin round it.
  series->setPieSize(0.8);
  chart()->addSeries(series);
  chart()->legend()->setVisible(true);
  chart()->legend()->setAlignment(Qt::AlignBottom);
}

namespace {

// Bar names as short as the period allows: the day alone within one month, month and
// day within one year.
struct TMoneyAxisTicks {
  // Distance between neighbouring value marks.
  double Step;
  // Number of steps from 0 to the top mark, at least 1.
  int Count;
};

// Marks from 0 past top at a round step (1, 2, 2.5 or 5 times a power of ten, at
// least 1), about five of them.
TMoneyAxisTicks MoneyAxisTicks(double top) {
  // Worked example: top 1000 gives wanted 210 and power 100; 100 and 200 are too small, so the
  // step is 250 and the count ceil(4.2) = 5, giving marks from 0 to 1250.
  const double wanted = std::max(top * 1.05, 1.0) / 5.0;
  const double power = std::pow(10.0, std::floor(std::log10(wanted)));
  double step = power * 10;
  for (double factor : {1.0, 2.0, 2.5, 5.0})
    if (power * factor >= wanted) {
      step = power * factor;
      break;
    }
  // With top 0 the loop picks 0.2, raised here to 1, and the count is 1: marks 0 and 1.
  step = std::max(step, 1.0);
  // The 1e-9 keeps a quotient that is exactly whole from being rounded up one extra step.
  return {step, std::max(1, static_cast<int>(std::ceil(std::max(top, 0.0) * 1.05 / step - 1e-9)))};
}

// An axis mark in the money format without the cents ("$1,500,000").
QString AxisMoneyText(double value) {
  QString format = MoneyFormat();
  // A format without ".00" stays unchanged; the value is rounded to whole units either way.
  format.replace(QStringLiteral(".00"), QString());
  return FormatFloat(format, std::round(value));
}

// Shortens only ten-character labels of the form YYYY-MM-DD; other labels, or days from more than
// one year, are returned unchanged.
QStringList ShortCategories(const QStringList& categories) {
  if (categories.isEmpty() || categories.first().size() != 10) return categories;
  bool sameMonth = true, sameYear = true;
  for (const QString& c : categories) {
    sameMonth = sameMonth && c.left(7) == categories.first().left(7);
    sameYear = sameYear && c.left(4) == categories.first().left(4);
  }
  if (!sameYear) return categories;
  QStringList out;
  // Within one month only the day (mid 8) stays; within one year month and day (mid 5).
  for (const QString& c : categories) out << (sameMonth ? c.mid(8) : c.mid(5));
  return out;
}

}  // namespace

void TReportChartView::BuildSales() {
  auto* set = new QBarSet(FValueTitle);
  set->setColor(kBarColour);
  set->setBorderColor(kBarColour.darker(120));
  QStringList categories;
  double top = 0;
  for (int row = 0; row < FModel->rowCount(); ++row) {
    // Column 0 names the bar and column 2 is its total; column 1 is not read.
    const QString label = Raw(FModel, row, 0).toString();
    const double total = Raw(FModel, row, 2).toDouble();
    categories << label;
    *set << total;
    FLabels << label;
    FValues << total;
    top = std::max(top, total);
  }
  auto* series = new QBarSeries;
  series->append(set);
  // Past kLabelledBars the bars are widened to touch, since each is thin.
  series->setBarWidth(categories.size() > kLabelledBars ? 1.0 : 0.7);
  chart()->addSeries(series);
  chart()->legend()->setVisible(false);

  QAbstractAxis* xAxis = nullptr;
  if (categories.size() <= kLabelledBars) {
    auto* axis = new QBarCategoryAxis;
    const QStringList names = ShortCategories(categories);
    axis->append(names);
    int longest = 0;
    for (const QString& name : names) longest = std::max(longest, int(name.size()));
    // Labels turn upright once count times longest length exceeds 60: 31 two-character days (62)
    // turn, 12 five-character labels (60) do not.
    if (names.size() * longest > 60) axis->setLabelsAngle(-90);
    // The dropped part goes in the axis title: year and month when only days remain, otherwise the
    // year.
    if (names != categories) axis->setTitleText(categories.first().left(names.first().size() == 2 ? 7 : 4));
    xAxis = axis;
  } else {
    // Too many bars to name each: mark the first of each month (days) or of each
    // year (months), at the bar's place.
    auto* axis = new QCategoryAxis;
    // Bars sit at whole indices, so a range of half a bar either side lines marks up with bar
    // centres.
    axis->setRange(-0.5, categories.size() - 0.5);
    axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    axis->setLabelsAngle(-90);
    QString last;
    for (int i = 0; i < categories.size(); ++i) {
      // Day labels are keyed by year-month, shorter labels by year, so a mark appears only where
      // that key changes.
      const QString key = categories[i].left(categories[i].size() > 7 ? 7 : 4);
      if (key == last) continue;
      last = key;
      axis->append(categories[i], i);
    }
    xAxis = axis;
  }
  chart()->addAxis(xAxis, Qt::AlignBottom);
  series->attachAxis(xAxis);

  // Amounts as the lists show them ("$1,500,000"), at whole steps, so no two marks
  // read the same even on an empty day.
  const TMoneyAxisTicks ticks = MoneyAxisTicks(top);
  auto* yAxis = new QCategoryAxis;
  yAxis->setTitleText(FValueTitle);
  yAxis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  // Starting just below 0 lets the mark at 0 end a span of its own.
  yAxis->setStartValue(-ticks.Step / 1000.0);
  for (int i = 0; i <= ticks.Count; ++i) yAxis->append(AxisMoneyText(i * ticks.Step), i * ticks.Step);
  // The axis ends exactly at the top mark, so the tallest bar falls inside it.
  yAxis->setRange(0, ticks.Count * ticks.Step);
  chart()->addAxis(yAxis, Qt::AlignLeft);
  series->attachAxis(yAxis);
}
