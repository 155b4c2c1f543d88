#pragma once
#include <QChartView>
#include <QPointer>
#include <QStringList>

class QAbstractItemModel;

// The figures of a report grid drawn as a chart that follows the grid's model: a pie
// of occupancy against vacancy (rows: state, rooms, ratio), or bars of the total per
// day or month (rows: period, quantity, total). It is rebuilt whenever the model is
// reset and whenever its texts are set (language switch).
class TReportChartView : public QChartView {
  Q_OBJECT
  Q_DISABLE_COPY(TReportChartView)

 public:
  enum class TStyle { Ratio, Sales };

  TReportChartView(TStyle style, QAbstractItemModel* model, QWidget* parent = nullptr);

  // title: the chart's heading; valueTitle: the bars' axis title (the total's caption);
  // stateNames: the shown names of the states "Occupancy" and "Vacancy", in that order.
  void SetTexts(const QString& title, const QString& valueTitle, const QStringList& stateNames = {});
  void Rebuild();

  // What is drawn, for tests: slice or bar labels and values in order.
  QStringList Labels() const { return FLabels; }
  QList<double> Values() const { return FValues; }

 protected:
  // A change of palette (a dark look chosen while the program runs) redraws the chart.
  void changeEvent(QEvent* event) override;

 private:
  // The chart's ground, texts and lines in the colours of the widget's palette.
  void ApplyPalette();
  void BuildRatio();
  void BuildSales();

  TStyle FStyle;
  QPointer<QAbstractItemModel> FModel;
  QString FTitle;
  QString FValueTitle;
  QStringList FStateNames;
  QStringList FLabels;
  QList<double> FValues;
};
