// Frame manager operations of the reservations.
#include <QDate>
#include <QStringList>
#include <memory>

#include "data/ConfigUtils.h"
#include "data/RecordLoaders.h"
#include "data/AuditUtils.h"
#include "data/FrameManagerClasses.h"
#include "data/FrontDeskDay.h"
#include "data/CardUtils.h"
#include "data/FrameManagerRows.h"
#include "data/FrameManagerUtils.h"
#include "data/GUIDUtils.h"
#include "data/engine/MainDM.h"
#include "data/SQLUtils.h"
#include "data/TableBinder.h"
#include "model/ReservationDSClasses.h"
#include "model/ReservationPaymentDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/RoomOccupationDSClasses.h"
#include "model/Tables.h"

// ---- Reservation status ----

QString TFrameManager::GetStatusName(int code) { return ReservationStatusName(code); }

int TFrameManager::GetStatusCode(const QString& name) { return ReservationStatusCode(name); }

void TFrameManager::GetStatusList(int code, QStringList* list) {
  ReservationStatusList(code, list);
}

// ---- Reservation store ----

namespace {

using FrameManagerUtils::LikePattern;
using FrameManagerUtils::TrimFilterText;

// The number with leading zeros up to width digits, never cut.
QString PadNumber(int number, int width) {
  const qint64 value = number;
  const QString digits = QStringLiteral("%1").arg(value < 0 ? -value : value, width, 10, QLatin1Char('0'));
  return value < 0 ? QLatin1Char('-') + digits : digits;
}

}  // namespace

namespace {

// The Where of a reservation search: live reservations of the period by the date kind
// chosen, matching the guest and room texts.
QString ReservationFilter(int periodType, const QString& guestText, const QString& roomText, const QDate& fromDate,
                          const QDate& toDate) {
  QString statement = QStringLiteral("Where IsDelete = 0 ");
  const QString from = DateRangeStart(fromDate);
  const QString to = DateRangeEnd(toDate);
  switch (periodType) {
    case 1:
      statement += FormatSQL("And (CheckInDate Between #%s# And #%s#) ", {from, to});
      break;
    case 2:
      statement += FormatSQL("And (CheckOutDate Between #%s# And #%s#) ", {from, to});
      break;
    default:
      statement += FormatSQL("And (BuildTime Between #%s# And #%s#) ", {from, to});
      break;
  }
  const QString guest = TrimFilterText(guestText);
  const QString room = TrimFilterText(roomText);
  if (!guest.isEmpty()) {
    const QString pattern = LikePattern(guest);
    // A name is found as the guest book finds it: "pena" finds "Peña".
    statement += FormatSQL("And (Unaccent(GuestName) Like Unaccent(%s) Or GuestEmail Like %s Or GuestPhone Like %s) ",
                           {pattern, pattern, pattern});
  }
  if (!room.isEmpty()) statement += FormatSQL("And (Room Like %s) ", {LikePattern(room)});
  return statement;
}

}  // namespace

TResult TFrameManager::SearchReservations(TReservationList* list, const QString& guestText,
                                          const QString& roomText, const QDate& fromDate,
                                          const QDate& toDate) {
  return ReadReservationRows(list, QStringLiteral("Select * From Reservation ") +
                                ReservationFilter(ReadPeriodType(), guestText, roomText, fromDate, toDate),
                      false);
}

TResult TFrameManager::SearchReservationList(TReservationList* list, const QString& guestText,
                                             const QString& roomText, const QDate& fromDate, const QDate& toDate) {
  QStringList columns;
  for (const char* name : TReservationRows::kListColumnNames) columns << QLatin1String(name);
  return ReadReservationRows(list, QStringLiteral("Select ") + columns.join(QStringLiteral(", ")) +
                                QStringLiteral(" From Reservation ") +
                                ReservationFilter(ReadPeriodType(), guestText, roomText, fromDate, toDate),
                      true);
}

TResult TFrameManager::ReadReservationRows(TReservationList* list, const QString& statement, bool listColumns) {
  TListUpdate<TReservation> update(list);
  // A failed search shows nothing rather than rows the filters no longer match.
  // The rows are kept packed; the list builds a record only when one is asked for,
  // so a year of reservations costs what is read and painted. The memory of the rows
  // shown until now takes the new ones.
  std::unique_ptr<TPackedRows<TReservation>> previous = list->TakePackedRows();
  std::unique_ptr<TReservationRows> rows(dynamic_cast<TReservationRows*>(previous.get()));
  if (rows) previous.release();
  else rows = std::make_unique<TReservationRows>();
  rows->Clear();
  if (!OpenQuery(statement)) {
    list->SetPackedRows(std::move(rows));
    return ReadFailed();
  }
  bool failed = false;
  try {
    FMainQuery->First();
    while (!FMainQuery->Eof()) {
      if (listColumns) AppendListRowFromDataSet(*rows, *FMainQuery);
      else AppendFromDataSet(*rows, *FMainQuery);
      FMainQuery->Next();
    }
  } catch (const EDatabaseError&) {
    failed = true;
    // The rows read until then are shown, as a list filled row by row would show them,
    // and the screen says the list may be incomplete.
  }
  list->SetPackedRows(std::move(rows));
  return ReadOutcome(!failed);
}

TResult TFrameManager::LoadReservation(TReservation* reservation, const QString& id) {
  try {
    if (!OpenQuery("Select * From Reservation Where ID = ?1 ", {id})) return ReadFailed();
    FMainQuery->First();
    if (FMainQuery->Eof()) return TResult();
    // Read into a scratch record so that a bad row cannot leave the caller's half filled.
    TReservation loaded;
    LoadFromDataSet(loaded, *FMainQuery);
    reservation->Assign(loaded);
    return TResult();
  } catch (const EDatabaseError&) {
    return ReadFailed();
  }
}

namespace {

// Fills list with every row of the open query; on a failure part-way the list is
// emptied, so that no caller takes a part of the lines for all of them.
template <typename TRecord>
bool ReadAllLines(bool opened, TQuery* query, TOwningList<TRecord>* list) {
  if (!opened) return false;
  try {
    AppendRows(query, list);
    return true;
  } catch (const EDatabaseError&) {
    list->Clear();
    return false;
  }
}

}  // namespace

TResult TFrameManager::LoadRoomOccupations(TRoomOccupationList* list, const QString& id) {
  list->Clear();
  const bool read = ReadAllLines(OpenQuery("Select * From RoomOccupation Where ReservationID = ?1 ", {id}),
                                 FMainQuery, list);
  return ReadOutcome(read);
}

TResult TFrameManager::LoadReservationServices(TReservationServiceList* list, const QString& id) {
  list->Clear();
  const bool read = ReadAllLines(
      OpenQuery("Select * From ReservationService Where IsDelete = 0 And ReservationID = ?1 ", {id}), FMainQuery,
      list);
  return ReadOutcome(read);
}

TResult TFrameManager::LoadReservationPayments(TReservationPaymentList* list, const QString& id) {
  list->Clear();
  const bool read = ReadAllLines(
      OpenQuery("Select * From ReservationPayment Where IsDelete = 0 And ReservationID = ?1 Order By ListOrder ", {id}),
      FMainQuery, list);
  return ReadOutcome(read);
}

namespace {
void Refuse(TStoreRefusal* refusal, TStoreRefusal::TKind kind, int status = 0) {
  if (!refusal) return;
  *refusal = TStoreRefusal();
  refusal->Kind = kind;
  refusal->Status = status;
}
}  // namespace

namespace {

QString RefusalText(const TStoreRefusal& refusal) {
  switch (refusal.Kind) {
    case TStoreRefusal::RoomTaken:
      return QStringLiteral("room %1 is taken on %2").arg(refusal.Room, refusal.Night);
    case TStoreRefusal::Changed: return QStringLiteral("it was changed at another desk meanwhile");
    case TStoreRefusal::StatusChanged:
      return QStringLiteral("its status is %1 now").arg(ReservationStatusName(refusal.Status));
    case TStoreRefusal::WrongStatus:
      return QStringLiteral("its status %1 does not allow it").arg(ReservationStatusName(refusal.Status));
    case TStoreRefusal::NotFound: return QStringLiteral("no live reservation has that ID");
    case TStoreRefusal::Failed: return QStringLiteral("the database could not be read or written");
    case TStoreRefusal::None: break;
  }
  return QString();
}

// Audits a refused change when it leaves the operation refused.
class TRefusalAudit {
 public:
  TRefusalAudit(TStoreRefusal** refusal, QString what) : FWhat(std::move(what)) {
    if (!*refusal) *refusal = &FOwn;
    FRefusal = *refusal;
  }
  ~TRefusalAudit() {
    if (FRefusal->Kind != TStoreRefusal::None) Audit(FWhat + QStringLiteral(" refused: ") + RefusalText(*FRefusal));
  }
  TRefusalAudit(const TRefusalAudit&) = delete;
  TRefusalAudit& operator=(const TRefusalAudit&) = delete;

 private:
  QString FWhat;
  TStoreRefusal FOwn;
  TStoreRefusal* FRefusal = nullptr;
};

}  // namespace

TResult TFrameManager::SaveReservation(TReservation* reservation, TRoomOccupationList* roomNights,
                                    TReservationPaymentList* payments,
                                    TReservationServiceList* services, TStoreRefusal* refusal) {
  const TRefusalAudit audit(&refusal, QStringLiteral("%1 of reservation %2 at %3")
                                          .arg(reservation->ID().isEmpty() ? QStringLiteral("booking")
                                                                           : QStringLiteral("change"),
                                               reservation->Code(), AuditPlace(FDataModule->MainConnection)));
  const QString previousID = reservation->ID();
  Refuse(refusal, TStoreRefusal::Failed);
  try {
    // One change: a failure part-way must not leave the reservation without the lines
    // it had before, nor half of the new ones.
    TTransaction transaction(&FDataModule->MainConnection);
    const auto exec = [this](const QString& statement) {
      if (!ExecQuery(statement)) throw EDatabaseError("reservation store: statement failed");
    };

    if (reservation->ID().isEmpty()) reservation->SetID(NewGUID());
    const TReservation& r = *reservation;
    const QString id = QuotedStr(r.ID());

    // The write lock is held from here on: what is read now cannot move before the
    // commit, so the version and the nights checked are the ones written over.
    if (!OpenQuery(FormatSQL("Select IsDelete, RowVersion, Status From Reservation Where ID = %s ", {id})))
      throw EDatabaseError("reservation store: cannot read the reservation");
    const bool exists = FMainQuery->RecordCount() >= 1;
    int storedStatus = 0;
    if (exists) {
      FMainQuery->First();
      storedStatus = FMainQuery->FieldByName("Status").AsInteger();
      // Deleted or changed at another desk since this record was read: storing it
      // would undo that change (a payment, a check-in).
      if (FMainQuery->FieldByName("IsDelete").AsInteger() != 0 ||
          FMainQuery->FieldByName("RowVersion").AsInteger() != r.RowVersion()) {
        Refuse(refusal, TStoreRefusal::Changed);
        reservation->SetID(previousID);
        return TResult::Refusal(RefusalText(*refusal));
      }
    } else if (!previousID.isEmpty() && r.RowVersion() != 0) {
      // Stored once and gone since: not inserted again behind the other desk's back.
      Refuse(refusal, TStoreRefusal::Changed);
      return TResult::Refusal(RefusalText(*refusal));
    }
    const int newVersion = r.RowVersion() + 1;
    // What the history says of this save, read before the row is written over.
    if (!FStayHistoryWritten && !WriteSaveHistory(r, exists))
      throw EDatabaseError("reservation store: history not written");
    const auto execBound = [this](const char* statement, const std::vector<TSQLParam>& values) {
      if (!ExecQuery(statement, values)) throw EDatabaseError("reservation store: statement failed");
    };
    static const TTableBinder<TReservation> reservationBinder(ReservationTable());
    if (!exists)
      execBound(reservationBinder.InsertSQL(),
                reservationBinder.InsertValues(r, {FCurrentStaff->ID(), FCurrentStaff->Name()}));
    else
      execBound(reservationBinder.UpdateSQL(),
                reservationBinder.UpdateValues(r, {FCurrentStaff->ID(), FCurrentStaff->Name()}));
    exec(FormatSQL("Update Reservation Set RowVersion = %d Where ID = %s ", {newVersion, id}));

    // The lines are replaced, not updated: nothing refers to their identifiers.
    exec(FormatSQL("Delete From RoomOccupation Where ReservationID = %s ", {id}));
    exec(FormatSQL("Delete From ReservationService Where ReservationID = %s ", {id}));
    exec(FormatSQL("Delete From ReservationPayment Where ReservationID = %s ", {id}));

    // Cancelled and no-show stays keep their nights on record but free the room.
    const int nightIsDelete = (r.Status() == rsCancel || r.Status() == rsNoShow) ? 1 : 0;
    for (const auto& night : *roomNights) {
      if (nightIsDelete == 0) {
        // A night another live reservation holds: named, so that the desk can say
        // which room and night went to another desk. The unique index refuses the
        // insert anyway; this finds out why.
        if (!OpenQuery(FormatSQL("Select ID From RoomOccupation Where IsDelete = 0 And RoomID = %s And "
                                 "OccupationDate = %s ",
                                 {QuotedStr(night->RoomID()), QuotedStr(night->OccupationDate())})))
          throw EDatabaseError("reservation store: cannot read the room-nights");
        if (FMainQuery->RecordCount() > 0) {
          QString room = night->RoomID() == r.RoomID() ? r.Room() : QString();
          if (room.isEmpty() &&
              OpenQuery(FormatSQL("Select Name From Room Where ID = %s ", {QuotedStr(night->RoomID())})) &&
              FMainQuery->RecordCount() > 0) {
            FMainQuery->First();
            room = FMainQuery->FieldByName("Name").AsString();
          }
          Refuse(refusal, TStoreRefusal::RoomTaken);
          if (refusal) {
            refusal->Room = room.isEmpty() ? night->RoomID() : room;
            refusal->Night = night->OccupationDate().left(10);
          }
          reservation->SetID(previousID);
          return TResult::Refusal(RefusalText(*refusal));
        }
      }
      night->SetID(NewGUID());
      night->SetReservationID(r.ID());
      night->SetReservationStatus(r.Status());
      night->SetGuestID(r.GuestID());
      night->SetGuestName(r.GuestName());
      night->SetIsDelete(nightIsDelete);
      static const TTableBinder<TRoomOccupation> nightBinder(RoomOccupationTable());
      if (!ExecQuery(nightBinder.InsertSQL(), nightBinder.InsertValues(*night))) {
        // The rule of one live claim a night refused it: another writer took the night
        // after the check above (one that bypassed the desks' write lock). Its name
        // tells this from other failures, on either engine.
        if (FDataModule->MainConnection.LastConstraintName().compare(QLatin1String("UX_RoomOccupation_LiveNight"),
                                                                     Qt::CaseInsensitive) == 0) {
          Refuse(refusal, TStoreRefusal::RoomTaken);
          if (refusal) {
            refusal->Room = night->RoomID() == r.RoomID() && !r.Room().isEmpty() ? r.Room() : night->RoomID();
            refusal->Night = night->OccupationDate().left(10);
          }
          reservation->SetID(previousID);
          return TResult::Refusal(RefusalText(*refusal));
        }
        throw EDatabaseError("reservation store: statement failed");
      }
    }

    for (const auto& line : *services) {
      line->SetID(NewGUID());
      line->SetReservationID(r.ID());
      static const TTableBinder<TReservationService> serviceBinder(ReservationServiceTable());
      execBound(serviceBinder.InsertSQL(), serviceBinder.InsertValues(*line));
    }

    for (int position = 0; position < payments->Count(); ++position) {
      TReservationPayment* line = payments->Items(position);
      line->SetID(NewGUID());
      line->SetReservationID(r.ID());
      // Only the last four digits of a card are stored; the caller's line keeps what it holds.
      TReservationPayment written = *line;
      written.SetCreditCardNo(MaskCardNumber(line->CreditCardNo()));
      static const TTableBinder<TReservationPayment> paymentBinder(ReservationPaymentTable());
      execBound(paymentBinder.InsertSQL(), paymentBinder.InsertValues(written, {position}));
    }

    // Checked out in the editor: the room is to be cleaned, as after the list's Check Out.
    if (r.Status() == rsCheckOut && storedStatus != rsCheckOut && !MarkReservationRoomsDirty(this, r.ID()))
      throw EDatabaseError("reservation store: the room's state could not be written");
    transaction.Commit();
    reservation->SetRowVersion(newVersion);
    Refuse(refusal, TStoreRefusal::None);
    return TResult();
  } catch (const EDatabaseError&) {
    // The statement that raised has logged the engine error; the cause is the result.
  }
  // Rolled back: a new reservation must be inserted again by a retry, not updated.
  reservation->SetID(previousID);
  return WriteFailed();
}

// The status changes: one change each, acting only on the status the desk showed and
// only for a step that status allows. Each raises the row version, so that an editor
// opened before it cannot store its older copy over it.
TResult TFrameManager::MarkNoShow(const QString& id, int shownStatus, TStoreRefusal* refusal, bool withFee) {
  Refuse(refusal, TStoreRefusal::Failed);
  try {
    TTransaction transaction(&FDataModule->MainConnection);
    if (!OpenQuery(FormatSQL("Select Status From Reservation Where IsDelete = 0 And ID = %s ", {QuotedStr(id)})))
      return WriteFailed();
    if (FMainQuery->RecordCount() < 1) {
      Refuse(refusal, TStoreRefusal::NotFound);
      return TResult::Refusal(RefusalText(*refusal));
    }
    FMainQuery->First();
    const int stored = FMainQuery->FieldByName("Status").AsInteger();
    FMainQuery->Close();
    if (shownStatus != 0 && stored != shownStatus) {
      Refuse(refusal, TStoreRefusal::StatusChanged, stored);
      return TResult::Refusal(RefusalText(*refusal));
    }
    // One rule for a no-show wherever it is recorded: the stay change's (from the
    // arrival day on, the fee when asked, its history row).
    TStayChange change;
    change.Kind = TStayChange::NoShow;
    change.ReservationID = id;
    change.WithFee = withFee;
    const TResult done = ChangeStay(change, nullptr, true, refusal);
    if (!done) return done;
    transaction.Commit();
    return done;
  } catch (const EDatabaseError&) {
    return WriteFailed();
  }
}

TResult TFrameManager::ChangeReservationStatus(const QString& id, int status, int shownStatus,
                                            TStoreRefusal* refusal) {
  const TRefusalAudit audit(&refusal, QStringLiteral("%1 of reservation %2 at %3")
                                          .arg(status == 0 ? QStringLiteral("delete")
                                                           : QStringLiteral("status change to ") +
                                                                 ReservationStatusName(status),
                                               id, AuditPlace(FDataModule->MainConnection)));
  Refuse(refusal, TStoreRefusal::Failed);
  try {
    TTransaction transaction(&FDataModule->MainConnection);
    const QString quotedID = QuotedStr(id);
    if (!OpenQuery(FormatSQL("Select Status From Reservation Where IsDelete = 0 And ID = %s ", {quotedID})))
      return WriteFailed();
    if (FMainQuery->RecordCount() < 1) {
      Refuse(refusal, TStoreRefusal::NotFound);
      return TResult::Refusal(RefusalText(*refusal));
    }
    FMainQuery->First();
    const int stored = FMainQuery->FieldByName("Status").AsInteger();
    if (shownStatus != 0 && stored != shownStatus) {
      Refuse(refusal, TStoreRefusal::StatusChanged, stored);
      return TResult::Refusal(RefusalText(*refusal));
    }
    if (status != 0) {
      QStringList allowed;
      ReservationStatusList(stored, &allowed);
      if (stored == status || !allowed.contains(ReservationStatusName(status))) {
        Refuse(refusal, TStoreRefusal::WrongStatus, stored);
        return TResult::Refusal(RefusalText(*refusal));
      }
    }
    bool done;
    if (status == 0) {
      done = ExecQuery(FormatSQL("Update Reservation Set IsDelete = 1, UpdateTime = Now(), "
                                 "UpdatorID = %s, Updator = %s, RowVersion = RowVersion + 1 Where ID = %s ",
                                 {QuotedStr(FCurrentStaff->ID()), QuotedStr(FCurrentStaff->Name()), quotedID})) &&
             ExecQuery(FormatSQL("Update RoomOccupation Set IsDelete = 1 Where ReservationID = %s ", {quotedID})) &&
             ExecQuery(FormatSQL("Update ReservationService Set IsDelete = 1 Where ReservationID = %s ",
                                 {quotedID})) &&
             ExecQuery(FormatSQL("Update ReservationPayment Set IsDelete = 1 Where ReservationID = %s ",
                                 {quotedID}));
    } else if (status == rsCancel || status == rsNoShow) {
      // As a save with status Cancel would store it: the nights stay on record and
      // free the room.
      done = ExecQuery(FormatSQL("Update Reservation Set Status = %d, UpdateTime = Now(), UpdatorID = %s, "
                                 "Updator = %s, RowVersion = RowVersion + 1 Where ID = %s ",
                                 {status, QuotedStr(FCurrentStaff->ID()), QuotedStr(FCurrentStaff->Name()),
                                  quotedID})) &&
             ExecQuery(FormatSQL("Update RoomOccupation Set ReservationStatus = %d, IsDelete = 1 "
                                 "Where ReservationID = %s ",
                                 {status, quotedID}));
    } else {
      // Check-in and check-out leave the audit columns as they are.
      done = ExecQuery(FormatSQL("Update Reservation Set Status = %d, RowVersion = RowVersion + 1 Where ID = %s ",
                                 {status, quotedID})) &&
             ExecQuery(FormatSQL("Update RoomOccupation Set ReservationStatus = %d Where ReservationID = %s ",
                                 {status, quotedID}));
    }
    if (done) {
      static const char* const kActions[] = {"", "", "", "Checked in", "Checked out", "Cancelled"};
      done = WriteReservationHistory(
          id, status == 0 ? QStringLiteral("Deleted") : QString::fromLatin1(kActions[status]),
          QStringLiteral("status %1 \u2192 %2")
              .arg(ReservationStatusName(stored), status == 0 ? QStringLiteral("deleted") : ReservationStatusName(status)));
    }
    // The room a guest leaves is to be cleaned.
    if (done && status == rsCheckOut) done = MarkReservationRoomsDirty(this, id);
    if (!done) return WriteFailed();
    transaction.Commit();
    Refuse(refusal, TStoreRefusal::None);
    return TResult();
  } catch (const EDatabaseError&) {
    // The statement that raised has logged the engine error; its cause is the result.
    return WriteFailed();
  }
}

TResult TFrameManager::DeleteReservation(const QString& id, int shownStatus, TStoreRefusal* refusal) {
  return ChangeReservationStatus(id, 0, shownStatus, refusal);
}

TResult TFrameManager::CheckInReservation(const QString& id, int shownStatus, TStoreRefusal* refusal) {
  return ChangeReservationStatus(id, rsCheckIn, shownStatus, refusal);
}

TResult TFrameManager::CheckOutReservation(const QString& id, int shownStatus, TStoreRefusal* refusal) {
  return ChangeReservationStatus(id, rsCheckOut, shownStatus, refusal);
}

TResult TFrameManager::CancelReservation(const QString& id, int shownStatus, TStoreRefusal* refusal) {
  return ChangeReservationStatus(id, rsCancel, shownStatus, refusal);
}

TNameCheck TFrameManager::ReservationCodeExists(const QString& id, const QString& code) {
  // Checked at every reservation save and for every reservation the demo makes:
  // one prepared statement, and only the first row is read.
  if (!OpenQuery("Select ID From Reservation Where IsDelete = 0 And ID <> ?1 And Code = ?2 ", {id, code}))
    return TNameCheck::Failed;
  try {
    const bool found = !FMainQuery->Eof();
    FMainQuery->Close();  // holds no read of the file open
    return found ? TNameCheck::Taken : TNameCheck::Free;
  } catch (const EDatabaseError&) {
    return TNameCheck::Failed;  // the caller says why (ReadFailureCause)
  }
}

int TFrameManager::GetBillNo(const QString& name) {
  try {
    // Read and write-back as one change, so that a number is never handed out twice.
    TTransaction transaction(&FDataModule->MainConnection);
    const QString quotedName = QuotedStr(name);
    if (!OpenQuery(FormatSQL("Select BillSN From BillNo Where BillName = %s ", {quotedName})))
      return 0;
    const bool hasRow = FMainQuery->RecordCount() >= 1;
    int last = 0;
    if (hasRow) {
      FMainQuery->First();
      last = FMainQuery->FieldByName("BillSN").AsInteger();
    }
    int number = 1;
    bool written;
    if (hasRow) {
      // A row reading 0 counts as no number yet; it is reused rather than doubled.
      number = last + 1;
      written = ExecQuery(
          FormatSQL("Update BillNo Set BillSN = %d Where BillName = %s ", {number, quotedName}));
    } else {
      written = ExecQuery(FormatSQL("Insert Into BillNo(ID, BillSN, BillName) Values(%s, 1, %s) ",
                                    {QuotedStr(NewGUID()), quotedName}));
    }
    if (!written) return 0;
    transaction.Commit();
    return number;
  } catch (const EDatabaseError&) {
    return 0;
  }
}

QString TFrameManager::FormatReservationCode(int mask, int number) {
  return FormatReservationCode(mask, number, QDate::currentDate());
}

QString TFrameManager::FormatReservationCode(int mask, int number, const QDate& today) {
  switch (mask) {
    case 0:
      return today.toString(QStringLiteral("yyMMdd")) + PadNumber(number, 3);
    case 1:
      return today.toString(QStringLiteral("yyyyMMdd")) + PadNumber(number, 3);
    case 2:
      return today.toString(QStringLiteral("yyyy")) + QLatin1Char('-') + PadNumber(number, 4);
    default:
      return QString();
  }
}

QString TFrameManager::GetReservationDescription(const QString& id) {
  return FrameManagerUtils::ReadDescription(
      this, "Select Description From ReservationDescription Where ReservationID = %s ", id);
}

TResult TFrameManager::SaveReservationDescription(const QString& id, const QString& text) {
  try {
    TTransaction transaction(&FDataModule->MainConnection);
    if (!FrameManagerUtils::WriteDescription(
            this, "Select ReservationID From ReservationDescription Where ReservationID = %s ",
            "Insert Into ReservationDescription(ReservationID, Description) Values(%s, %s) ",
            "Update ReservationDescription Set Description = %s Where ReservationID = %s ", id, text) ||
        !ExecQuery(FormatSQL("Update Reservation Set RowVersion = RowVersion + 1 Where ID = %s ", {QuotedStr(id)})))
      return WriteFailed();
    transaction.Commit();
    return TResult();
  } catch (const EDatabaseError&) {
    // The statement that raised has logged the engine error; its cause is the result.
    return WriteFailed();
  }
}

TResult TFrameManager::LoadReservationAt(TReservation* reservation, const QString& roomID,
                                      const QDate& date) {
  try {
    if (!OpenQuery(FormatSQL(
            "Select ReservationID From RoomOccupation Where IsDelete = 0 And RoomID = %s And OccupationDate = #%s# ",
            {QuotedStr(roomID), DateToStr(date)})))
      return ReadFailed();
    if (FMainQuery->RecordCount() != 1) return {};
    FMainQuery->First();
    const QString reservationID = FMainQuery->FieldByName("ReservationID").AsString();
    if (!OpenQuery(FormatSQL("Select * From Reservation Where ID = %s ", {QuotedStr(reservationID)})))
      return ReadFailed();
    if (FMainQuery->RecordCount() != 1) return {};
    FMainQuery->First();
    // Read into a scratch record so that a bad row cannot leave the caller's half filled.
    TReservation loaded;
    LoadFromDataSet(loaded, *FMainQuery);
    reservation->Assign(loaded);
  } catch (const EDatabaseError&) {
    return ReadFailed();
  }
  return {};
}
