// Frame manager operations of room types and rooms.
#include "data/FrameManagerClasses.h"
#include "data/RecordLoaders.h"
#include "data/TableBinder.h"
#include "model/Tables.h"
#include "data/FrameManagerRows.h"
#include "data/FrameManagerUtils.h"
#include "data/GUIDUtils.h"
#include "data/engine/MainDM.h"
#include "data/SQLUtils.h"
#include "model/RoomDSClasses.h"
#include "model/RoomTypeDSClasses.h"

namespace {
// Name given to the rate row that SaveRoomType creates alongside each newly inserted room type.
const char* const kRackRateName = "Rack Rate";
}  // namespace

// ---- room types ----

TResult TFrameManager::SearchRoomTypes(TRoomTypeList* list, const QString& name) {
  // Trimmed filter text; when it is empty no Name condition is added, so every type not marked
  // deleted is listed.
  const QString filter = FrameManagerUtils::TrimFilterText(name);
  QString statement = QStringLiteral("Select * From RoomType Where IsDelete = 0 ");
  if (!filter.isEmpty()) statement += FormatSQL("And Name Like %s ", {FrameManagerUtils::LikePattern(filter)});
  // A failed search shows nothing rather than rows the filters no longer match.
  list->Clear();
  // The list was cleared above, so a failed open returns the read failure with an empty list.
  if (!OpenQuery(statement)) return ReadFailed();
  try {
    // AppendRows raises EDatabaseError on a missing column; the catch turns that into the same
    // read failure.
    AppendRows(FMainQuery, list);
  } catch (const EDatabaseError&) {
    return ReadFailed();
  }
  return {};
}

TNameCheck TFrameManager::RoomTypeNameExists(const QString& id, const QString& name) {
  // Delegates to CheckNameTaken on the Name column of RoomType, passing the type's own id with the
  // name.
  return CheckNameTaken("RoomType", "Name", id, name);
}

TResult TFrameManager::SaveRoomType(TRoomType* roomType, QString* rackRateID) {
  QString newRateID;
  // The ID is assigned before anything is written, so the caller's record keeps the new GUID even
  // when the save then fails.
  if (roomType->ID().isEmpty()) roomType->SetID(NewGUID());
  const TRoomType& t = *roomType;
  const QString id = QuotedStr(t.ID());
  try {
    // One change: a type without its rack rate, or a type whose rooms keep the old
    // capacities, must not be left behind by a failure half-way.
    TTransaction transaction(&FDataModule->MainConnection);
    // Turns a false ExecQuery into EDatabaseError, so any failed statement jumps to the catch
    // without reaching Commit.
    const auto exec = [this](const QString& statement) {
      if (!ExecQuery(statement)) throw EDatabaseError("room type save: statement failed");
    };
    // The lookup has no IsDelete filter: a soft-deleted type with this ID is updated, not inserted
    // again.
    if (!OpenQuery(FormatSQL("Select ID From RoomType Where ID = %s ", {id})))
      throw EDatabaseError("room type save: check failed");
    static const TTableBinder<TRoomType> binder(RoomTypeTable());
    const auto execBound = [this](const char* statement, const std::vector<TSQLParam>& values) {
      if (!ExecQuery(statement, values)) throw EDatabaseError("room type save: statement failed");
    };
    if (FMainQuery->RecordCount() <= 0) {
      execBound(binder.InsertSQL(), binder.InsertValues(t));
      newRateID = NewGUID();
      // A new type gets one rate row with a fresh GUID, named by kRackRateName, Status 1, empty
      // rate type fields and the type's name copied in.
      exec(FormatSQL(
          "Insert Into RoomRate(ID, RoomTypeID, RoomType, Name, RateTypeID, RateType, Status, IsDelete) "
          "Values(%s, %s, %s, %s, %s, %s, %d, 0) ",
          {QuotedStr(newRateID), id, QuotedStr(t.Name()), QuotedStr(QLatin1String(kRackRateName)),
           QuotedStr(QString()), QuotedStr(QString()), 1}));
    } else {
      execBound(binder.UpdateSQL(), binder.UpdateValues(t));
      // Copies the name, party capacities, bed type and smoking flag onto every Room row of this
      // type, deleted rooms included.
      exec(FormatSQL(
          "Update Room Set RoomType = %s, AdultNum = %d, ChildNum = %d, InfantNum = %d, BedTypeID = %s, "
          "BedType = %s, CanSmoking = %d Where RoomTypeID = %s ",
          {QuotedStr(t.Name()), t.AdultNum(), t.ChildNum(), t.InfantNum(), QuotedStr(t.BedTypeID()),
           QuotedStr(t.BedType()), t.CanSmoking(), id}));
    }
    // Reached only when every statement above succeeded.
    transaction.Commit();
  } catch (const EDatabaseError&) {
    if (rackRateID) rackRateID->clear();
    return WriteFailed();
  }
  // After an update newRateID is still empty, so the caller receives an empty string; only an
  // insert yields the new rate's ID.
  if (rackRateID) *rackRateID = newRateID;
  return TResult();
}

TResult TFrameManager::DeleteRoomType(const QString& id) {
  // Soft delete: the row stays with IsDelete = 1, and its rooms and rates are not touched.
  return WriteOutcome(ExecQuery(FormatSQL("Update RoomType Set IsDelete = 1 Where ID = %s ", {QuotedStr(id)})));
}

QString TFrameManager::GetRoomTypeDescription(const QString& id) {
  return FrameManagerUtils::ReadDescription(
      this, "Select Description From RoomTypeDescription Where RoomTypeID = %s ", id);
}

TResult TFrameManager::SaveRoomTypeDescription(const QString& id, const QString& text) {
  // WriteDescription is given the lookup, insert and update statements for RoomTypeDescription;
  // WriteOutcome turns its success flag into the result.
  return WriteOutcome(FrameManagerUtils::WriteDescription(
      this, "Select RoomTypeID From RoomTypeDescription Where RoomTypeID = %s ",
      "Insert Into RoomTypeDescription(RoomTypeID, Description) Values(%s, %s) ",
      "Update RoomTypeDescription Set Description = %s Where RoomTypeID = %s ", id, text));
}

// ---- rooms ----

TResult TFrameManager::SearchRooms(TRoomList* list, const QString& text) {
  const QString filter = FrameManagerUtils::TrimFilterText(text);
  QString statement = QStringLiteral("Select * From Room Where IsDelete = 0 ");
  if (!filter.isEmpty()) {
    const QString pattern = FrameManagerUtils::LikePattern(filter);
    // The one pattern is tried against both Name and RoomNo, so text found in either column
    // selects the room.
    statement += FormatSQL("And (Name Like %s Or RoomNo Like %s) ", {pattern, pattern});
  }
  // A failed search shows nothing rather than rows the filters no longer match.
  list->Clear();
  if (!OpenQuery(statement)) return ReadFailed();
  try {
    AppendRows(FMainQuery, list);
  } catch (const EDatabaseError&) {
    return ReadFailed();
  }
  return {};
}

TNameCheck TFrameManager::RoomNameExists(const QString& id, const QString& name) {
  return CheckNameTaken("Room", "Name", id, name);
}

TResult TFrameManager::SaveRoom(TRoom* room) {
  // As with room types, the new GUID stays on the caller's record even when the save is refused or
  // fails.
  if (room->ID().isEmpty()) room->SetID(NewGUID());
  const TRoom& r = *room;
  const QString id = QuotedStr(r.ID());
  try {
    if (!OpenControlQuery(
            FormatSQL("Select * From RoomType Where IsDelete = 0 And ID = %s ", {QuotedStr(r.RoomTypeID())})))
      return WriteFailed();
    // No live type to copy from: nothing is stored.
    if (FControlQuery->RecordCount() < 1) return TResult::Refusal(QStringLiteral("its room type is not a live type"));
    FControlQuery->First();
    // The copies come from the stored type, whatever the dialog showed.
    TRoomType type;
    LoadFromDataSet(type, *FControlQuery);
    // Any Room row with this ID, deleted or not, makes the save an update; otherwise it inserts.
    if (!OpenQuery(FormatSQL("Select ID From Room Where ID = %s ", {id}))) return WriteFailed();
    // The copies come from the stored type; the caller's room is not refreshed.
    TRoom written = r;
    written.SetRoomType(type.Name());
    written.SetAdultNum(type.AdultNum());
    written.SetChildNum(type.ChildNum());
    written.SetInfantNum(type.InfantNum());
    written.SetBedTypeID(type.BedTypeID());
    written.SetBedType(type.BedType());
    written.SetCanSmoking(type.CanSmoking());
    static const TTableBinder<TRoom> binder(RoomTable());
    if (FMainQuery->RecordCount() <= 0) return WriteOutcome(ExecQuery(binder.InsertSQL(), binder.InsertValues(written)));
    return WriteOutcome(ExecQuery(binder.UpdateSQL(), binder.UpdateValues(written)));
  } catch (const EDatabaseError&) {
    // The statement that raised has logged the engine error; its cause is the result.
    return WriteFailed();
  }
}

TResult TFrameManager::DeleteRoom(const QString& id) {
  return WriteOutcome(ExecQuery(FormatSQL("Update Room Set IsDelete = 1 Where ID = %s ", {QuotedStr(id)})));
}

TResult TFrameManager::LoadRoom(TRoom* room, const QString& id) {
  try {
    if (!OpenQuery(FormatSQL("Select * From Room Where ID = %s ", {QuotedStr(id)}))) return ReadFailed();
    // Zero rows, or more than one, return an empty result with room unchanged, so a missing ID
    // reads as success to the caller.
    if (FMainQuery->RecordCount() != 1) return {};
    FMainQuery->First();
    TRoom loaded;
    LoadFromDataSet(loaded, *FMainQuery);
    room->Assign(loaded);  // all or nothing: a half-read row must not leak into room
  } catch (const EDatabaseError&) {
    return ReadFailed();
  }
  return {};
}

QString TFrameManager::GetRoomDescription(const QString& id) {
  return FrameManagerUtils::ReadDescription(this, "Select Description From RoomDescription Where RoomID = %s ",
                                            id);
}

TResult TFrameManager::SaveRoomDescription(const QString& id, const QString& text) {
  // Lookup, insert and update statements for RoomDescription, keyed by RoomID.
  return WriteOutcome(FrameManagerUtils::WriteDescription(
      this, "Select RoomID From RoomDescription Where RoomID = %s ",
      "Insert Into RoomDescription(RoomID, Description) Values(%s, %s) ",
      "Update RoomDescription Set Description = %s Where RoomID = %s ", id, text));
}
