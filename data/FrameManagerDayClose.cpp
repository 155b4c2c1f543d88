// Frame manager operations of closing the day: the stays still to deal with, the
// end-of-day report and the stored close.
#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <algorithm>
#include <set>

#include "data/DayCloseUtils.h"
#include "data/FrameManagerClasses.h"
#include "data/GUIDUtils.h"
#include "data/SQLUtils.h"
#include "data/engine/MainDM.h"
#include "model/ReportDSClasses.h"
#include "model/ReservationDSClasses.h"

namespace {

// The section name used both for caption lookups and for the close-day right check in CloseDay; it
// is built once and then shared.
const QString& Section() {
  static const QString name = QStringLiteral("DayCloseSectionForm");
  return name;
}

// Looks up a caption of this section by ident and passes def as the third argument. Both ident and
// def are read as Latin-1, so callers pass plain ASCII literals.
QString Caption(TFrameManager* manager, const char* ident, const char* def) {
  return manager->GetCaption(Section(), QLatin1String(ident), QLatin1String(def));
}

// These give the bounds used in the "Between #start# And #end#" and "<= #end#" conditions below,
// so a whole calendar day is covered by one range.
QString StartOf(const QDate& day) { return DateRangeStart(day); }
QString EndOf(const QDate& day) { return DateRangeEnd(day); }

// Clears the list and refills it inside one TListUpdate scope. An empty vector leaves the list
// empty, which is how the callers blank the list after a failed read.
void FillList(TReportList* list, const std::vector<QStringList>& rows) {
  TListUpdate<TReport> update(list);
  list->Clear();
  for (const QStringList& row : rows) list->AddRow(row);
}

// Rooms by their names read as people read them ("9" before "10"), then the code.
void SortByRoom(std::vector<QStringList>& rows) {
  // Cell 1 is the room and cell 0 is the code, as StayRow lays them out. For example, "9" and "10"
  // both read as positive numbers, so 9 < 10 puts "9" first. "A1" reads as 0, so it falls back to
  // the locale-aware text compare. Rows with the same room keep code order.
  std::stable_sort(rows.begin(), rows.end(), [](const QStringList& a, const QStringList& b) {
    const int byRoom = QString::localeAwareCompare(a[1], b[1]);
    const bool numeric = !a[1].isEmpty() && !b[1].isEmpty() && a[1].toInt() > 0 && b[1].toInt() > 0;
    if (numeric && a[1].toInt() != b[1].toInt()) return a[1].toInt() < b[1].toInt();
    if (byRoom != 0) return byRoom < 0;
    return a[0] < b[0];
  });
}

// Every report row has five cells: section, item, quantity, amount and ratio. Only the occupancy
// row fills the ratio.
QStringList ReportRow(const QString& section, const QString& item, const QString& quantity,
                      const QString& amount, const QString& ratio = QString()) {
  return {section, item, quantity, amount, ratio};
}

}  // namespace

// Stores rows as a compact JSON array of string arrays. For example, the rows {"a","1"} and {"b"}
// become [["a","1"],["b"]]. DayCloseRowsFromText reads this form back.
QString DayCloseRowsText(const std::vector<QStringList>& rows) {
  QJsonArray array;
  for (const QStringList& row : rows) array.append(QJsonArray::fromStringList(row));
  return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Rows are cleared first. Text that is not a JSON array, or that has any element which is not an
// array, returns false with no rows. Cells that are not strings come back as empty strings.
bool DayCloseRowsFromText(const QString& text, std::vector<QStringList>* rows) {
  rows->clear();
  const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8());
  if (!document.isArray()) return false;
  for (const QJsonValue& value : document.array()) {
    if (!value.isArray()) {
      rows->clear();
      return false;
    }
    QStringList cells;
    for (const QJsonValue& cell : value.toArray()) cells << cell.toString();
    rows->push_back(cells);
  }
  return true;
}

// ---- the day's stays ----

namespace {

// Live stays of a condition (in SQL, over Reservation R), as the list rows.
const char* const kStayColumns =
    "Select R.ID, R.Code, R.Room, R.GuestName, R.CheckInDate, R.CheckOutDate, R.Balance, R.Status "
    "From Reservation R Where R.IsDelete = 0 And ";

// Cell order is code, room, guest, check-in, check-out, balance, ID, status. SortByRoom depends on
// code being at 0 and room at 1.
QStringList StayRow(const TQuery* q) {
  return {q->FieldByName("Code").AsString(),
          q->FieldByName("Room").AsString(),
          q->FieldByName("GuestName").AsString(),
          DateToStr(q->FieldByName("CheckInDate").AsDateTime().date()),
          DateToStr(q->FieldByName("CheckOutDate").AsDateTime().date()),
          FloatToSQL(q->FieldByName("Balance").AsFloat()),
          q->FieldByName("ID").AsString(),
          q->FieldByName("Status").AsString()};
}

// The live stays of the condition (SQL over Reservation R) as rows sorted by room;
// false, with no rows, when a read failed part-way (never a part of the stays).
bool ReadDayStays(TFrameManager* manager, const QString& condition, std::vector<QStringList>* rows) {
  // The condition is appended straight after "And ", so it must be a complete SQL boolean
  // expression ending in a space.
  if (!manager->OpenQuery(QLatin1String(kStayColumns) + condition)) return false;
  TQuery* query = manager->MainQuery();
  // A database error in the middle of reading drops the rows already read, so a caller never shows
  // part of the stays.
  try {
    for (query->First(); !query->Eof(); query->Next()) rows->push_back(StayRow(query));
  } catch (const EDatabaseError&) {
    rows->clear();
    return false;
  }
  // Sorting happens only after a complete read, so the database's own order does not matter.
  SortByRoom(*rows);
  return true;
}

}  // namespace

// Arrivals are reservations that are new, modified or confirmed and whose check-in falls inside
// the day. The list is refilled even when the read fails, in which case it ends up empty.
TResult TFrameManager::GetDayArrivals(TReportList* list, const QDate& day) {
  std::vector<QStringList> rows;
  const bool read = ReadDayStays(this, FormatSQL("R.Status In (%d, %d, %d) And R.CheckInDate Between #%s# And #%s# ",
                                    {int(rsNew), int(rsModify), int(rsConfirmed), StartOf(day), EndOf(day)}),
                    &rows);
  FillList(list, rows);
  return ReadOutcome(read);
}

// Only stays that are checked in count here. Any check-out up to the end of the day qualifies, so
// earlier dates are included too.
TResult TFrameManager::GetDayDepartures(TReportList* list, const QDate& day) {
  // Due out that day or earlier: a departure missed yesterday is still one to make.
  std::vector<QStringList> rows;
  const bool read = ReadDayStays(this, FormatSQL("R.Status = %d And R.CheckOutDate <= #%s# ", {int(rsCheckIn), EndOf(day)}), &rows);
  FillList(list, rows);
  return ReadOutcome(read);
}

// A stay is in house when it is checked in by the end of the day and leaves after it. A stay due
// out that day fails the strict ">" test, so it appears under departures instead.
TResult TFrameManager::GetDayInHouse(TReportList* list, const QDate& day) {
  std::vector<QStringList> rows;
  const bool read = ReadDayStays(this,
                    FormatSQL("R.Status = %d And R.CheckInDate <= #%s# And R.CheckOutDate > #%s# ",
                              {int(rsCheckIn), EndOf(day), EndOf(day)}),
                    &rows);
  FillList(list, rows);
  return ReadOutcome(read);
}

// ---- the end-of-day report ----

TResult TFrameManager::ReadEndOfDay(const QDate& day, TDayClose* close) {
  *close = TDayClose();
  // The close is reset first, so no figure or row from an earlier use of close survives.
  close->Day = day;
  const QString start = StartOf(day), end = EndOf(day);
  // Cancelled and no-show reservations are excluded from room revenue and services. Payments are
  // not filtered by this, because the payment query does not join Reservation.
  const QString stay = FormatSQL("R.IsDelete = 0 And R.Status <> %d And R.Status <> %d ", {int(rsCancel), int(rsNoShow)});
  std::vector<QStringList> payments, nights, services;
  // Any query that fails to open, or any database error, returns ReadFailed. Sums added before
  // that point stay in close.
  try {
    // The cash-up: every live payment taken that day, by payment type.
    if (!OpenQuery(FormatSQL("Select PayType, Count(ID) As Qty, Sum(Total) As SumTotal From ReservationPayment "
                             "Where IsDelete = 0 And PayTime Between #%s# And #%s# Group By PayType ",
                             {start, end})))
      return ReadFailed();
    // Each payment type adds its total to close->Payments and keeps a row of type, count and total
    // for the report.
    for (FMainQuery->First(); !FMainQuery->Eof(); FMainQuery->Next()) {
      const double total = FMainQuery->FieldByName("SumTotal").AsFloat();
      close->Payments += total;
      payments.push_back({FMainQuery->FieldByName("PayType").AsString(), FMainQuery->FieldByName("Qty").AsString(),
                          FloatToSQL(total)});
    }
    FMainQuery->Close();
    // Room revenue earned that night: each stay's nights on the day at their rates.
    if (!OpenQuery(QStringLiteral("Select R.ID, R.Code, R.Room, R.GuestName, O.RoomID, Count(O.ID) As Nights, "
                                  "Sum(O.Rate) As Revenue From RoomOccupation O, Reservation R "
                                  "Where O.IsDelete = 0 And O.OccupationDate = #%1# And R.ID = O.ReservationID And ")
                       .arg(DateToStr(day)) +
                   stay + QStringLiteral("Group By R.ID, R.Code, R.Room, R.GuestName, O.RoomID ")))
      return ReadFailed();
    // RoomsSold counts distinct RoomIDs. If reservations A and B both hold room 12 that night,
    // they give two revenue rows but only one room sold.
    std::set<QString> rooms;
    for (FMainQuery->First(); !FMainQuery->Eof(); FMainQuery->Next()) {
      const double revenue = FMainQuery->FieldByName("Revenue").AsFloat();
      close->RoomRevenue += revenue;
      rooms.insert(FMainQuery->FieldByName("RoomID").AsString());
      nights.push_back({FMainQuery->FieldByName("Code").AsString(), FMainQuery->FieldByName("Room").AsString(),
                        FMainQuery->FieldByName("GuestName").AsString(), FMainQuery->FieldByName("Nights").AsString(),
                        FloatToSQL(revenue)});
    }
    FMainQuery->Close();
    close->RoomsSold = static_cast<int>(rooms.size());
    // Services of the day, of the stays that count.
    if (!OpenQuery(FormatSQL("Select S.ServiceName, Sum(S.Quantity) As Qty, Sum(S.Subtotal) As SumTotal "
                             "From ReservationService S, Reservation R Where S.IsDelete = 0 "
                             "And S.ServiceTime Between #%s# And #%s# And R.ID = S.ReservationID And ",
                             {start, end}) +
                   stay + QStringLiteral("Group By S.ServiceName ")))
      return ReadFailed();
    for (FMainQuery->First(); !FMainQuery->Eof(); FMainQuery->Next()) {
      const double total = FMainQuery->FieldByName("SumTotal").AsFloat();
      close->ServiceRevenue += total;
      services.push_back({FMainQuery->FieldByName("ServiceName").AsString(), FMainQuery->FieldByName("Qty").AsString(),
                          FloatToSQL(total)});
    }
    FMainQuery->Close();
    if (!OpenQuery(QStringLiteral("Select Count(ID) As Rooms From Room Where IsDelete = 0 "))) return ReadFailed();
    // If no row comes back, RoomsAvailable is zero rather than read from an empty result.
    close->RoomsAvailable = FMainQuery->Eof() ? 0 : FMainQuery->FieldByName("Rooms").AsInteger();
    FMainQuery->Close();
  } catch (const EDatabaseError&) {
    return ReadFailed();
  }

  // Rows in an order both engines give alike, whatever their collations.
  auto byFirst = [](const QStringList& a, const QStringList& b) {
    // The first cells are compared case-insensitively, and ties are broken by the exact text. For
    // example, "cash" and "Cash" fold equal, then "Cash" sorts first by code point, so the order
    // never depends on a collation.
    const int folded = a[0].compare(b[0], Qt::CaseInsensitive);
    return folded != 0 ? folded < 0 : a[0] < b[0];
  };
  std::sort(payments.begin(), payments.end(), byFirst);
  std::sort(services.begin(), services.end(), byFirst);
  // Rows are ordered by room text and then by code. This is a plain string compare, so "10" sorts
  // before "9", unlike SortByRoom.
  std::sort(nights.begin(), nights.end(), [](const QStringList& a, const QStringList& b) {
    return a[1] != b[1] ? a[1] < b[1] : a[0] < b[0];
  });

  const QString paymentsName = Caption(this, "PaymentsSection", "Payments");
  const QString roomsName = Caption(this, "RoomRevenueSection", "Room revenue");
  const QString servicesName = Caption(this, "ServicesSection", "Services");
  const QString figuresName = Caption(this, "FiguresSection", "Figures");
  const QString total = Caption(this, "TotalItem", "Total");
  // Rows were emptied by the reset at the start, so the list holds only this report.
  auto& rows = close->Rows;
  int paymentCount = 0;
  // The count in the Total row is the sum of the group counts. For example, counts 3 and 2 give 5.
  for (const QStringList& p : payments) {
    rows.push_back(ReportRow(paymentsName, p[0], p[1], p[2]));
    paymentCount += p[1].toInt();
  }
  // Each section ends with a Total row even when it has no items. In that case the quantity is 0
  // and the amount is the section's sum.
  rows.push_back(ReportRow(paymentsName, total, QString::number(paymentCount), FloatToSQL(close->Payments)));
  int nightCount = 0;
  for (const QStringList& n : nights) {
    // The item text joins code, room and guest with a middle dot. The quantity is the night count
    // and the amount is the revenue.
    rows.push_back(ReportRow(roomsName, n[0] + QStringLiteral(" \u00b7 ") + n[1] + QStringLiteral(" \u00b7 ") + n[2],
                             n[3], n[4]));
    nightCount += n[3].toInt();
  }
  rows.push_back(ReportRow(roomsName, total, QString::number(nightCount), FloatToSQL(close->RoomRevenue)));
  int serviceCount = 0;
  for (const QStringList& s : services) {
    rows.push_back(ReportRow(servicesName, s[0], s[1], s[2]));
    serviceCount += s[1].toInt();
  }
  rows.push_back(ReportRow(servicesName, total, QString::number(serviceCount), FloatToSQL(close->ServiceRevenue)));
  rows.push_back(ReportRow(figuresName, Caption(this, "RoomsAvailableItem", "Rooms available"),
                           QString::number(close->RoomsAvailable), QString()));
  rows.push_back(ReportRow(figuresName, Caption(this, "RoomsSoldItem", "Rooms sold"),
                           QString::number(close->RoomsSold), QString()));
  // The occupancy row repeats RoomsSold as its quantity and puts close->Occupancy() in the ratio
  // cell. The ADR and RevPAR rows put their value in the amount cell.
  rows.push_back(ReportRow(figuresName, Caption(this, "OccupancyItem", "Occupancy"), QString::number(close->RoomsSold),
                           QString(), FloatToSQL(close->Occupancy())));
  rows.push_back(ReportRow(figuresName, Caption(this, "ADRItem", "Average daily rate (ADR)"), QString(),
                           FloatToSQL(close->AverageDailyRate())));
  rows.push_back(ReportRow(figuresName, Caption(this, "RevPARItem", "Revenue per available room (RevPAR)"), QString(),
                           FloatToSQL(close->RevPAR())));
  return TResult();
}

// Reads the stored close of the day. A missing row is a Refusal rather than a Failure, which lets
// callers tell "not closed yet" apart from a broken read.
TResult TFrameManager::ReadDayClose(const QDate& day, TDayClose* close) {
  *close = TDayClose();
  close->Day = day;
  if (!OpenQuery("Select * From DayClose Where CloseDate = ?1 ", {DateToStr(day)})) return ReadFailed();
  try {
    if (FMainQuery->Eof()) {
      FMainQuery->Close();
      return TResult::Refusal(Caption(this, "DayNotClosed", "The day is not closed."));
    }
    // Closed is set only once a stored row is found. A close filled by ReadEndOfDay keeps the
    // default from the reset.
    close->Closed = true;
    close->ClosedBy = FMainQuery->FieldByName("ClosedBy").AsString();
    close->ClosedTime = DateTimeToStr(FMainQuery->FieldByName("ClosedTime").AsDateTime());
    close->RoomsAvailable = FMainQuery->FieldByName("RoomsAvailable").AsInteger();
    close->RoomsSold = FMainQuery->FieldByName("RoomsSold").AsInteger();
    close->RoomRevenue = FMainQuery->FieldByName("RoomRevenue").AsFloat();
    close->ServiceRevenue = FMainQuery->FieldByName("ServiceRevenue").AsFloat();
    close->Payments = FMainQuery->FieldByName("Payments").AsFloat();
    // The report text is taken before the query is closed, and is parsed only after that.
    const QString text = FMainQuery->FieldByName("ReportRows").AsString();
    FMainQuery->Close();
    // Unreadable stored rows fail the read even though the figures above were filled.
    if (!DayCloseRowsFromText(text, &close->Rows))
      return TResult::Failure(QStringLiteral("The stored report of %1 cannot be read").arg(DateToStr(day)));
  } catch (const EDatabaseError&) {
    return ReadFailed();
  }
  return TResult();
}

// A stored close is shown when there is one. Only when the day is not closed are the figures
// computed live.
TResult TFrameManager::GetEndOfDayReport(TReportList* list, const QDate& day) {
  TDayClose close;
  TResult read = ReadDayClose(day, &close);
  if (read.IsRefused()) read = ReadEndOfDay(day, &close);
  // When the read is not OK, the rows are cleared so the list is left empty. Any result that is
  // not OK is returned as a Failure carrying its reason.
  if (!read) close.Rows.clear();
  FillList(list, close.Rows);
  return read.IsOk() ? read : TResult::Failure(read.Why());
}

// The steps run in this order: the right check, the day check, the already-closed check, computing
// the figures, then the insert and the stay-over marking in one transaction, and finally a
// re-read.
TResult TFrameManager::CloseDay(const QDate& day, TDayClose* close) {
  TDayClose figures;
  if (!HasRight(Section(), QStringLiteral("CloseDayAction")))
    return TResult::Refusal(Caption(this, "NoCloseRight", "You have no right to close the day."));
  if (!day.isValid()) return TResult::Refusal(Caption(this, "NoDay", "Choose the day to close."));
  const TResult stored = ReadDayClose(day, &figures);
  // A failed read stops the close. A stored close hands its figures to the caller and refuses,
  // naming who closed the day and when.
  if (stored.IsFailed()) return stored;
  if (stored) {
    if (close) *close = figures;
    return TResult::Refusal(Caption(this, "DayClosedAlready", "The day %1 was closed by %2 at %3.")
                                .arg(DateToStr(day), figures.ClosedBy, figures.ClosedTime));
  }
  // The stored figures are always computed afresh at the moment of closing, never taken from a
  // report shown earlier.
  if (const TResult read = ReadEndOfDay(day, &figures); !read) return read;
  try {
    // Every return between here and Commit leaves the transaction uncommitted.
    TTransaction transaction(&FDataModule->MainConnection);
    const bool written = ExecQuery(
        "Insert Into DayClose (ID, CloseDate, ClosedByID, ClosedBy, ClosedTime, RoomsAvailable, RoomsSold, "
        "RoomRevenue, ServiceRevenue, Payments, ReportRows) Values (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11) ",
        std::vector<TSQLParam>{NewGUID(), DateToStr(day), FCurrentStaff->ID(), FCurrentStaff->Name(),
                               QDateTime::currentDateTime(), figures.RoomsAvailable, figures.RoomsSold,
                               figures.RoomRevenue, figures.ServiceRevenue, figures.Payments,
                               DayCloseRowsText(figures.Rows)});
    if (!written) return WriteFailed();
    // Every room a guest stays on in is made up in the morning: marked inside the
    // close's change, so both are stored or neither.
    if (!MarkStayOversDirty(day)) return WriteFailed();
    transaction.Commit();
  } catch (const EDatabaseError&) {
    return WriteFailed();
  }
  // The close is read back from the table, so the caller gets the stored ClosedBy and ClosedTime.
  // When close is null, figures is used as a scratch target.
  return ReadDayClose(day, close ? close : &figures);
}
