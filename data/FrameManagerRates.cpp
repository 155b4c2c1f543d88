// Frame manager operations of room rates and their rate plans.
#include <QDate>
#include <memory>

#include "data/FrameManagerClasses.h"
#include "data/TableBinder.h"
#include "model/Tables.h"
#include "data/FrameManagerRows.h"
#include "data/GUIDUtils.h"
#include "data/engine/MainDM.h"
#include "data/SQLUtils.h"
#include "model/RatePlanDSClasses.h"
#include "model/RoomRateDSClasses.h"

namespace {
// The plan shown runs from today through this many days later.
constexpr int kPlanDays = 1000;
}  // namespace

TResult TFrameManager::GetRoomRates(TRoomRateList* list) {
  list->Clear();
  if (!OpenQuery(QStringLiteral("Select * From RoomRate Where IsDelete = 0 "))) return ReadFailed();
  try {
    AppendRows(FMainQuery, list);
  } catch (const EDatabaseError&) {
    return ReadFailed();
  }
  return {};
}

TResult TFrameManager::SaveRoomRate(TRoomRate* roomRate) {
  const bool wasNew = roomRate->ID().isEmpty();
  if (wasNew) roomRate->SetID(NewGUID());
  const TRoomRate& r = *roomRate;
  const QString id = QuotedStr(r.ID());
  try {
    // The rate and the name copies in its plan change together.
    TTransaction transaction(&FDataModule->MainConnection);
    const auto exec = [this](const QString& statement) {
      if (!ExecQuery(statement)) throw EDatabaseError("room rate save: statement failed");
    };
    if (!OpenQuery(FormatSQL("Select ID From RoomRate Where ID = %s ", {id})))
      throw EDatabaseError("room rate save: check failed");
    static const TTableBinder<TRoomRate> binder(RoomRateTable());
    const auto execBound = [this](const char* statement, const std::vector<TSQLParam>& values) {
      if (!ExecQuery(statement, values)) throw EDatabaseError("room rate save: statement failed");
    };
    if (FMainQuery->RecordCount() <= 0) {
      execBound(binder.InsertSQL(), binder.InsertValues(r));
    } else {
      execBound(binder.UpdateSQL(), binder.UpdateValues(r));
      exec(FormatSQL("Update RatePlan Set RoomRate = %s Where RoomRateID = %s ", {QuotedStr(r.Name()), id}));
    }
    transaction.Commit();
  } catch (const EDatabaseError&) {
    // Not stored: a new rate must not look stored to its caller.
    if (wasNew) roomRate->SetID(QString());
    return WriteFailed();
  }
  return TResult();
}

TResult TFrameManager::DeleteRoomRate(const QString& id) {
  try {
    TTransaction transaction(&FDataModule->MainConnection);
    if (!ExecQuery(FormatSQL("Update RoomRate Set IsDelete = 1 Where ID = %s ", {QuotedStr(id)})) ||
        !ExecQuery(FormatSQL("Delete From RatePlan Where RoomRateID = %s ", {QuotedStr(id)})))
      throw EDatabaseError("room rate delete: statement failed");
    transaction.Commit();
  } catch (const EDatabaseError&) {
    // The statement that raised has logged the engine error; its cause is the result.
    return WriteFailed();
  }
  return TResult();
}

TResult TFrameManager::GetRatePlan(TRatePlanRecordList* list, const QString& roomRateID) {
  TListUpdate<TRatePlanRecord> update(list);
  list->Clear();
  const QDate first = QDate::currentDate();
  const bool opened = OpenQuery("Select * From RatePlan Where RoomRateID = ?1 And RateDate >= ?2 Order By RateDate ",
                                {roomRateID, first});
  try {
    if (opened) FMainQuery->First();
    const int dateColumn = opened ? FMainQuery->FieldIndex(QLatin1StringView("RateDate")) : -1;
    const int rateColumn = opened ? FMainQuery->FieldIndex(QLatin1StringView("Rate")) : -1;
    // A missing column raises, named, as reading it by name would.
    if (opened && dateColumn < 0) FMainQuery->FieldByName("RateDate");
    if (opened && rateColumn < 0) FMainQuery->FieldByName("Rate");
    const auto rowDate = [this, dateColumn] { return FMainQuery->Fields(dateColumn).AsDate(); };
    auto* week = new TRatePlanRecord;
    list->Add(week);
    for (QDate d = first; d <= first.addDays(kPlanDays); d = d.addDays(1)) {
      TRatePlanCell& cell = week->Cells(WeekdayIndex(d));
      cell.SetRateDate(d);
      // Rows dated before d (a second row for a day already passed) are skipped, so
      // that one stray row cannot hide every later price.
      while (opened && !FMainQuery->Eof() && rowDate() < d) FMainQuery->Next();
      if (opened && !FMainQuery->Eof() && rowDate() == d) {
        cell.SetRate(FMainQuery->Fields(rateColumn).AsFloat());
        FMainQuery->Next();
      }
      if (WeekdayIndex(d) == TRatePlanRecord::kDaysPerWeek - 1) {
        week = new TRatePlanRecord;
        list->Add(week);
      }
    }
  } catch (const EDatabaseError&) {
    // The plan stays as far as it was filled; the caller is told it is not whole.
    return ReadFailed();
  }
  // Without its rows the plan shows every day without a price: told as not read.
  return ReadOutcome(opened);
}

TResult TFrameManager::UpdateRatePlan(const QString& roomRateID, const QDate& beginDate, const QDate& endDate,
                                   int sunday, int monday, int tuesday, int wednesday, int thursday, int friday,
                                   int saturday, double rate) {
  if (!beginDate.isValid() || !endDate.isValid() || endDate < beginDate) return TResult();
  const int chosen[TRatePlanRecord::kDaysPerWeek] = {sunday, monday, tuesday, wednesday, thursday, friday, saturday};
  // The amount as the plan stores it: rounded to cents.
  const TSQLParam amount = FloatToSQL(rate).toDouble();
  const TSQLParam id = roomRateID;
  try {
    // The whole range or nothing: a failure half-way must not leave a plan that is
    // part old, part new.
    TTransaction transaction(&FDataModule->MainConnection);
    // A year is hundreds of days: the same three statements each time, prepared once.
    bool rateRead = false;
    QString roomTypeID;
    QString rateName;
    for (QDate d = beginDate; d <= endDate; d = d.addDays(1)) {
      if (chosen[WeekdayIndex(d)] != 1) continue;
      const TSQLParam day = d;
      if (!OpenQuery("Select Rate From RatePlan Where RateDate = ?1 And RoomRateID = ?2 ", {day, id}))
        throw EDatabaseError("rate plan write: check failed");
      if (!FMainQuery->Eof()) {
        // Running the update on the same query object ends the check's read first.
        if (!ExecQuery("Update RatePlan Set Rate = ?1 Where RateDate = ?2 And RoomRateID = ?3 ", {amount, day, id}))
          throw EDatabaseError("rate plan write: statement failed");
        continue;
      }
      if (!rateRead) {
        if (!OpenControlQuery("Select RoomTypeID, Name From RoomRate Where ID = ?1", {id}))
          throw EDatabaseError("rate plan write: rate not readable");
        if (!FControlQuery->Eof()) {
          roomTypeID = FControlQuery->FieldByName("RoomTypeID").AsString();
          rateName = FControlQuery->FieldByName("Name").AsString();
        }
        FControlQuery->Close();
        rateRead = true;
      }
      if (!ExecQuery("Insert Into RatePlan(RoomRateID, RateDate, Rate, RoomTypeID, RoomRate) Values(?1, ?2, ?3, ?4, ?5) ",
                     {id, day, amount, roomTypeID, rateName}))
        throw EDatabaseError("rate plan write: statement failed");
    }
    transaction.Commit();
  } catch (const EDatabaseError&) {
    // The statement that raised has logged the engine error; its cause is the result.
    return WriteFailed();
  }
  return TResult();
}
