// Frame manager operations of the seven reports.
#include <QDate>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <string_view>

#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "data/SQLUtils.h"
#include "model/ReportDSClasses.h"

namespace {

constexpr int kCancelStatus = 5;
// Dates before this day number (days from 1899-12-30) are what an empty date field
// gives; the daily occupancy report ignores them.
constexpr qint64 kFirstReportDay = 10000;

// The calendar day a report uses; an invalid date is the zero date, as an empty date
// field gives.
QDate ReportDay(const QDate& date) { return date.isValid() ? date : ZeroDateTime().date(); }

QString DayText(const QDate& date) { return DateRangeStart(ReportDay(date)); }
QString DayEndText(const QDate& date) { return DateRangeEnd(ReportDay(date)); }

QString Amount(const TQuery* query, const char* column) { return FloatToSQL(query->FieldByName(column).AsFloat()); }

// Replaces the list's rows with rows, reported to the grid once.
void FillList(TReportList* list, std::vector<QStringList>& rows) {
  TListUpdate<TReport> update(list);
  list->Clear();
  for (QStringList& row : rows) list->AddRow(std::move(row));
}

// Reads every row of the query into cell lists when it opened; nothing when it did
// not. A read that fails part-way gives no rows either (never a short report) and
// calls failed, so that the report answers with the failure.
template <typename TRead, typename TFailed>
std::vector<QStringList> ReadRows(bool opened, TQuery* query, TRead read, TFailed failed) {
  std::vector<QStringList> rows;
  if (!opened) return rows;
  try {
    // Streamed: counting first would copy the whole result before reading it.
    for (query->First(); !query->Eof(); query->Next()) rows.push_back(read(query));
  } catch (const EDatabaseError&) {
    rows.clear();
    failed();
  }
  return rows;
}

// Texts compared with their digit runs as numbers and letters without case: "9" <
// "102" < "110", "A2" < "a10".
bool NaturalLess(const QString& a, const QString& b) {
  int i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (a[i].isDigit() && b[j].isDigit()) {
      int endA = i, endB = j;
      while (endA < a.size() && a[endA].isDigit()) ++endA;
      while (endB < b.size() && b[endB].isDigit()) ++endB;
      // Without leading zeros a longer run is a larger number.
      QStringView runA = QStringView(a).mid(i, endA - i), runB = QStringView(b).mid(j, endB - j);
      while (runA.size() > 1 && runA.front() == QLatin1Char('0')) runA = runA.mid(1);
      while (runB.size() > 1 && runB.front() == QLatin1Char('0')) runB = runB.mid(1);
      if (runA.size() != runB.size()) return runA.size() < runB.size();
      if (const int order = runA.compare(runB); order != 0) return order < 0;
      i = endA;
      j = endB;
      continue;
    }
    const QChar ca = a[i].toCaseFolded(), cb = b[j].toCaseFolded();
    if (ca != cb) return ca < cb;
    ++i;
    ++j;
  }
  return a.size() - i < b.size() - j;
}

// The period reports' statements take the start of the first day and the end of the
// last one.
QString PeriodStatement(const char* statement, const QDate& fromDate, const QDate& toDate) {
  return FormatSQL(statement, {DayText(fromDate), DayEndText(toDate)});
}

}  // namespace

TResult TFrameManager::GetOccupancyRatioReport(TReportList* list, const QDate& date) {
  int occupied = 0;
  int vacant = 0;
  bool read = false;
  // One statement for all rooms: a live room is occupied when a live room-night holds
  // it on the day.
  if (OpenQuery("Select Count(*) As Rooms, Sum(Case When Exists (Select ID From RoomOccupation Where IsDelete = 0 "
                "And RoomID = Room.ID And OccupationDate = ?1) Then 1 Else 0 End) As Occupied From Room "
                "Where IsDelete = 0 ",
                {ReportDay(date)})) {
    read = true;
    try {
      if (!FMainQuery->Eof()) {
        occupied = FMainQuery->FieldByName("Occupied").AsInteger();
        vacant = FMainQuery->FieldByName("Rooms").AsInteger() - occupied;
      }
      FMainQuery->Close();
    } catch (const EDatabaseError&) {
      read = false;
      occupied = vacant = 0;
    }
  }
  const int rooms = occupied + vacant;
  auto ratio = [rooms](int count) {
    return rooms == 0 ? QStringLiteral("0") : FloatToSQL(double(count) / double(rooms) * 100.0);
  };
  // The states in the caption language, as the report's grid and chart show them.
  const QString section = QStringLiteral("OccupancyRatioReportSectionForm");
  std::vector<QStringList> rows = {
      {GetCaption(section, QStringLiteral("Occupancy"), QStringLiteral("Occupancy")), QString::number(occupied),
       ratio(occupied)},
      {GetCaption(section, QStringLiteral("Vacancy"), QStringLiteral("Vacancy")), QString::number(vacant),
       ratio(vacant)},
  };
  // Unread figures are no answer: no rows rather than two rows of nought.
  if (!read) rows.clear();
  FillList(list, rows);
  return ReadOutcome(read);
}

TResult TFrameManager::GetDailyOccupancyReport(TReportList* list, const QDate& date) {
  const QDate day = ReportDay(date);
  if (ZeroDateTime().date().daysTo(day) < kFirstReportDay) return {};
  const QString dayText = DayText(day);
  // Within a room the one leaving comes before the one arriving; the ID settles the
  // rest, so that both engines list equal rows alike.
  const bool opened = OpenQuery(FormatSQL(
      "Select R.*, T.RoomType From Reservation R, Room T Where R.CheckInDate <= #%s# And R.CheckOutDate >= #%s# "
      "And R.IsDelete = 0 And T.ID = R.RoomID And T.IsDelete = 0 And R.Status <> %d Order By R.CheckInDate, R.ID ",
      {dayText, dayText, kCancelStatus}));
  // The day's arrivals and departures marked in the caption language.
  const QString section = QStringLiteral("DailyOccupancyReportSectionForm");
  const QString arriving = GetCaption(section, QStringLiteral("CheckInMark"), QStringLiteral("Check In"));
  const QString leaving = GetCaption(section, QStringLiteral("CheckOutMark"), QStringLiteral("Check Out"));
  bool failed = !opened;
  std::vector<QStringList> rows = ReadRows(opened, FMainQuery, [day, arriving, leaving](const TQuery* q) {
    QString mark;
    if (q->FieldByName("CheckInDate").AsDateTime().date() == day)
      mark = arriving;
    else if (q->FieldByName("CheckOutDate").AsDateTime().date() == day)
      mark = leaving;
    return QStringList{q->FieldByName("Room").AsString(), q->FieldByName("RoomType").AsString(),
                       q->FieldByName("GuestName").AsString(), Amount(q, "Total"), Amount(q, "Paid"),
                       Amount(q, "Balance"), mark};
  }, [&failed] { failed = true; });
  // Rooms read best in their natural order (101, 102, 110 rather than 101, 110, 102);
  // names equal but for letter case go by their letters, whatever the engine's
  // collation, and a room's stays keep the statement's order.
  std::stable_sort(rows.begin(), rows.end(), [](const QStringList& a, const QStringList& b) {
    if (NaturalLess(a[0], b[0])) return true;
    if (NaturalLess(b[0], a[0])) return false;
    return a[0] < b[0];
  });
  FillList(list, rows);
  return ReadOutcome(!failed);
}

TResult TFrameManager::GetServiceReport(TReportList* list, const QDate& fromDate, const QDate& toDate) {
  // Equal totals go by the service's ID, which both engines order alike.
  const bool opened = OpenQuery(PeriodStatement(
      "Select S.Name, S.ServiceType, RS.SumQty, RS.SumTotal From (Select ServiceID, Sum(Quantity) As SumQty, "
      "Sum(Subtotal) As SumTotal From ReservationService Where IsDelete = 0 And ServiceTime Between #%s# And #%s# "
      "Group By ServiceID) As RS, Service As S Where RS.ServiceID = S.ID Order By SumTotal Desc, S.ID ",
      fromDate, toDate));
  bool failed = !opened;
  std::vector<QStringList> rows = ReadRows(opened, FMainQuery, [](const TQuery* q) {
    return QStringList{q->FieldByName("Name").AsString(), q->FieldByName("ServiceType").AsString(),
                       q->FieldByName("SumQty").AsString(), Amount(q, "SumTotal")};
  }, [&failed] { failed = true; });
  FillList(list, rows);
  return ReadOutcome(!failed);
}

namespace {

// Appends a text column's cell as the field's AsString would give it.
void AddText(TReport* row, const TField& field) {
  const QByteArrayView bytes = field.TextBytes();
  if (bytes.isEmpty() && !field.IsNull())
    row->Add(field.AsString());  // a number kept in a text column
  else
    row->AddUtf8(bytes);
}

// Whether value lies exactly halfway between two cents (its shortest form ends in a
// 5 at the third decimal): there the two ways of rounding differ.
bool HalfCent(double value) {
  char text[64];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  if (error != std::errc()) return true;
  const std::string_view shortest(text, static_cast<size_t>(end - text));
  const size_t point = shortest.find('.');
  return shortest.find('e') != std::string_view::npos ||
         (point != std::string_view::npos && shortest.size() - point == 4 && shortest.back() == '5');
}

// Appends an amount as FloatToSQL writes it (two decimals, a point, never "-0.00"),
// without a string made on the way. FloatToSQL rounds a half cent away from zero
// where this rounds it to even, and huge numbers print their digits differently, so
// those go to FloatToSQL itself.
void AddAmount(TReport* row, double value) {
  constexpr double kPlainLimit = 1e12;
  char text[64];
  if (!std::isfinite(value) || std::fabs(value) >= kPlainLimit || HalfCent(value)) {
    row->Add(FloatToSQL(value));
    return;
  }
  const auto [end, error] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 2);
  if (error != std::errc()) {
    row->Add(FloatToSQL(value));
    return;
  }
  const QLatin1StringView written(text, end - text);
  row->Add(written == QLatin1StringView("-0.00") ? QLatin1StringView("0.00") : written);
}

}  // namespace

TResult TFrameManager::GetGuestReport(TReportList* list, const QDate& fromDate, const QDate& toDate) {
  // The period's sums come first (Cross Join keeps that order), read from the booking
  // time's covering index, and each guest of them is then found by its ID: the work
  // grows with the period, not with the guest book of every year. Equal totals go by
  // the guest's ID, which both engines order alike.
  const bool opened = OpenQuery(PeriodStatement(
      "Select G.Name, G.GuestType, G.Email, G.Phone1, G.Phone2, RS.SumQty, RS.SumTotal, RS.SumPaid, RS.SumBalance "
      "From (Select GuestID, Count(ID) As SumQty, Sum(Total) As SumTotal, Sum(Paid) As SumPaid, "
      "Sum(Balance) As SumBalance From Reservation Where IsDelete = 0 And BuildTime Between #%s# And #%s# Group By "
      "GuestID) As RS Cross Join Guest As G Where G.ID = RS.GuestID Order By SumTotal Desc, G.ID ",
      fromDate, toDate));
  // Some 15,000 rows for a year: the columns are read by their place in the statement,
  // and each row's cells are written straight into it.
  std::vector<std::unique_ptr<TReport>> rows;
  bool failed = !opened;
  try {
    if (opened) {
      for (FMainQuery->First(); !FMainQuery->Eof(); FMainQuery->Next()) {
        auto row = std::make_unique<TReport>();
        row->Reserve(96);
        for (int column = 0; column < 5; ++column) AddText(row.get(), FMainQuery->Fields(column));
        row->Add(FMainQuery->Fields(5).AsString());
        for (int column = 6; column < 9; ++column) AddAmount(row.get(), FMainQuery->Fields(column).AsFloat());
        rows.push_back(std::move(row));
      }
    }
  } catch (const EDatabaseError&) {
    failed = true;
    rows.clear();
  }
  TListUpdate<TReport> update(list);
  list->Clear();
  for (auto& row : rows) list->Add(std::move(row));
  return ReadOutcome(!failed);
}

TResult TFrameManager::GetCountryReport(TReportList* list, const QDate& fromDate, const QDate& toDate) {
  const bool opened = OpenQuery(PeriodStatement(
      "Select * From (Select G.Country, Sum(RS.SumQty) As CSQty, Sum(RS.SumTotal) As CSTotal, Sum(RS.SumPaid) As "
      "CSPaid, Sum(RS.SumBalance) As CSBalance From (Select GuestID, Count(ID) As SumQty, Sum(Total) As SumTotal, "
      "Sum(Paid) As SumPaid, Sum(Balance) As SumBalance From Reservation Where IsDelete = 0 And BuildTime Between "
      "#%s# And #%s# Group By GuestID) As RS Cross Join Guest As G Where G.ID = RS.GuestID Group By G.Country) As CR "
      "Order By CSTotal Desc ",
      fromDate, toDate));
  bool failed = !opened;
  std::vector<QStringList> rows = ReadRows(opened, FMainQuery, [](const TQuery* q) {
    return QStringList{q->FieldByName("Country").AsString(), q->FieldByName("CSQty").AsString(),
                       Amount(q, "CSTotal"), Amount(q, "CSPaid"), Amount(q, "CSBalance")};
  }, [&failed] { failed = true; });
  // Equal totals go by the country's name, compared here: the engines' collations
  // order names differently.
  std::stable_sort(rows.begin(), rows.end(), [](const QStringList& a, const QStringList& b) {
    const double totalA = a[2].toDouble(), totalB = b[2].toDouble();
    if (totalA != totalB) return totalA > totalB;
    const int folded = a[0].compare(b[0], Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a[0] < b[0];
  });
  FillList(list, rows);
  return ReadOutcome(!failed);
}

namespace {

// The sale reports' statements have no order; days and months read (and chart) in
// calendar order, which their "yyyy-mm-dd" / "yyyy-mm" texts sort into.
void SortByFirstCell(std::vector<QStringList>& rows) {
  std::stable_sort(rows.begin(), rows.end(), [](const QStringList& a, const QStringList& b) { return a[0] < b[0]; });
}

}  // namespace

TResult TFrameManager::GetDailySaleReport(TReportList* list, const QDate& fromDate, const QDate& toDate) {
  const bool opened = OpenQuery(PeriodStatement(
      "Select Format(BuildTime, 'yyyy-mm-dd') As BuildDate, Count(ID) As SumQty, Sum(Total) As SumTotal From "
      "Reservation Where IsDelete = 0 And BuildTime Between #%s# And #%s# Group By Format(BuildTime, 'yyyy-mm-dd') ",
      fromDate, toDate));
  bool failed = !opened;
  std::vector<QStringList> rows = ReadRows(opened, FMainQuery, [](const TQuery* q) {
    return QStringList{q->FieldByName("BuildDate").AsString(), q->FieldByName("SumQty").AsString(),
                       Amount(q, "SumTotal")};
  }, [&failed] { failed = true; });
  SortByFirstCell(rows);
  FillList(list, rows);
  return ReadOutcome(!failed);
}

TResult TFrameManager::GetMonthlySaleReport(TReportList* list, const QDate& fromDate, const QDate& toDate) {
  const bool opened = OpenQuery(PeriodStatement(
      "Select Format(BuildTime, 'yyyy-mm') As BuildMonth, Count(ID) As SumQty, Sum(Total) As SumTotal From "
      "Reservation Where IsDelete = 0 And BuildTime Between #%s# And #%s# Group By Format(BuildTime, 'yyyy-mm') ",
      fromDate, toDate));
  bool failed = !opened;
  std::vector<QStringList> rows = ReadRows(opened, FMainQuery, [](const TQuery* q) {
    return QStringList{q->FieldByName("BuildMonth").AsString(), q->FieldByName("SumQty").AsString(),
                       Amount(q, "SumTotal")};
  }, [&failed] { failed = true; });
  SortByFirstCell(rows);
  FillList(list, rows);
  return ReadOutcome(!failed);
}

// ---- the reports' operations ----

namespace {

// Which operation reads each report: the one place a new report's reading is added.
struct TReportOperation {
  TReportKind Kind;
  TResult (*Run)(TFrameManager* manager, TReportList* list, const QDate& from, const QDate& to);
};

const TReportOperation kReportOperations[] = {
    {TReportKind::DailyOccupancy,
     [](TFrameManager* m, TReportList* l, const QDate& from, const QDate&) { return m->GetDailyOccupancyReport(l, from); }},
    {TReportKind::OccupancyRatio,
     [](TFrameManager* m, TReportList* l, const QDate& from, const QDate&) { return m->GetOccupancyRatioReport(l, from); }},
    {TReportKind::Service,
     [](TFrameManager* m, TReportList* l, const QDate& from, const QDate& to) { return m->GetServiceReport(l, from, to); }},
    {TReportKind::Guest,
     [](TFrameManager* m, TReportList* l, const QDate& from, const QDate& to) { return m->GetGuestReport(l, from, to); }},
    {TReportKind::Country,
     [](TFrameManager* m, TReportList* l, const QDate& from, const QDate& to) { return m->GetCountryReport(l, from, to); }},
    {TReportKind::DailySale,
     [](TFrameManager* m, TReportList* l, const QDate& from, const QDate& to) { return m->GetDailySaleReport(l, from, to); }},
    {TReportKind::MonthlySale,
     [](TFrameManager* m, TReportList* l, const QDate& from, const QDate& to) { return m->GetMonthlySaleReport(l, from, to); }},
    {TReportKind::EndOfDay,
     [](TFrameManager* m, TReportList* l, const QDate& from, const QDate&) { return m->GetEndOfDayReport(l, from); }},
    {TReportKind::DayArrivals,
     [](TFrameManager* m, TReportList* l, const QDate& from, const QDate&) { return m->GetDayArrivals(l, from); }},
    {TReportKind::DayDepartures,
     [](TFrameManager* m, TReportList* l, const QDate& from, const QDate&) { return m->GetDayDepartures(l, from); }},
    {TReportKind::DayInHouse,
     [](TFrameManager* m, TReportList* l, const QDate& from, const QDate&) { return m->GetDayInHouse(l, from); }},
};

}  // namespace

TResult RunReport(TReportKind kind, TReportList* list, const QDate& from, const QDate& to) {
  if (!FrameManager) return TResult::Failure(QStringLiteral("no database is open"));
  for (const TReportOperation& operation : kReportOperations)
    if (operation.Kind == kind) return operation.Run(FrameManager, list, from, to);
  return TResult::Failure(QStringLiteral("the report has no statement"));
}
