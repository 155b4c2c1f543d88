#pragma once
#include <QAbstractTableModel>
#include <QDate>
#include <QString>
#include <array>

#include "model/ListClasses.h"

// One date of the plan calendar. An invalid RateDate stands for no loaded date; a Rate
// of 0 means no price.
class TRatePlanCell {
 public:
  const QDate& RateDate() const { return FRateDate; }
  void SetRateDate(const QDate& value) { FRateDate = value; }
  double Rate() const { return FRate; }
  void SetRate(double value) { FRate = value; }
  // "yyyy-mm-dd", two carriage returns, then the rate in the money format when it is
  // not 0; only the two carriage returns for a cell without a date.
  QString DisplayText() const;

 private:
  QDate FRateDate;
  double FRate = 0.0;
};

// One calendar week: cells 0 (Sunday) to 6 (Saturday).
class TRatePlanRecord {
 public:
  static constexpr int kDaysPerWeek = 7;
  TRatePlanCell& Cells(int weekday) { return FCells.at(static_cast<size_t>(weekday)); }
  const TRatePlanCell& Cells(int weekday) const { return FCells.at(static_cast<size_t>(weekday)); }

 private:
  std::array<TRatePlanCell, kDaysPerWeek> FCells;
};

// The weeks of a plan, earliest first.
class TRatePlanRecordList : public TOwningList<TRatePlanRecord> {};

// 0 for Sunday ... 6 for Saturday (QDate counts Monday 1 ... Sunday 7).
int WeekdayIndex(const QDate& date);

// Grid model of a plan: one row per week, columns colSun ... colSat showing the cells'
// display texts.
class TRatePlanRecordDataSource : public QAbstractTableModel, private IListObserver {
 public:
  explicit TRatePlanRecordDataSource(TRatePlanRecordList* list, QObject* parent = nullptr);
  ~TRatePlanRecordDataSource() override;
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  // Column captions, Sunday first (the component names until set).
  void SetCaptions(const QStringList& captions);
  static QString ColumnName(int column);

 private:
  void ListChanged() override;

  TRatePlanRecordList* FList;
  QStringList FCaptions;
};
