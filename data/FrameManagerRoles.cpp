// Frame manager operations of the roles and the rights tree.
#include "data/FrameManagerClasses.h"
#include "data/FrameManagerRows.h"
#include "data/FrameManagerUtils.h"
#include "data/GUIDUtils.h"
#include "data/engine/MainDM.h"
#include "data/RightUtils.h"
#include "data/SQLUtils.h"
#include "data/TableBinder.h"
#include "model/RightDSClasses.h"
#include "model/RoleDSClasses.h"
#include "model/SectionDSClasses.h"
#include "model/Tables.h"

TResult TFrameManager::SearchRoles(TRoleList* list, const QString& name) {
  const QString filter = FrameManagerUtils::TrimFilterText(name);
  QString statement = QStringLiteral("Select * From Role Where IsDelete = 0 ");
  if (!filter.isEmpty()) statement += FormatSQL("And Name Like %s ", {FrameManagerUtils::LikePattern(filter)});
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

TNameCheck TFrameManager::IsRoleNameTaken(const QString& id, const QString& name) {
  return CheckNameTaken("Role", "Name", id, name);
}

TResult TFrameManager::SaveRole(TRole* role, bool* rightsNotHeld) {
  if (rightsNotHeld) *rightsNotHeld = false;
  // Its rights must stay complete whatever a screen hands in.
  if (role->ID() == QLatin1String(kAdministratorRoleID))
    return TResult::Refusal(QStringLiteral("the administrator role is never changed"));
  if (role->ID().isEmpty()) role->SetID(NewGUID());
  const QString id = QuotedStr(role->ID());
  bool stored = false;
  try {
    // Deleted rows count too: a GUID is never handed out twice.
    if (OpenQuery(FormatSQL("Select ID, RightStr From Role Where ID = %s ", {id}))) {
      QList<int> before;
      if (FMainQuery->RecordCount() > 0) {
        FMainQuery->First();
        before = RightNumbers(FMainQuery->FieldByName("RightStr").AsString());
      }
      QStringList added;
      for (int right : RightNumbers(role->RightStr()))
        if (!before.contains(right)) added << QString::number(right);
      if (!HoldsRights(added.join(QLatin1Char('|')))) {
        if (rightsNotHeld) *rightsNotHeld = true;
        return TResult::Refusal(QStringLiteral("it would grant a right the logged-in member does not hold"));
      }
      if (!OpenQuery(FormatSQL("Select ID From Role Where ID = %s ", {id}))) return WriteFailed();
      static const TTableBinder<TRole> binder(RoleTable());
      if (FMainQuery->RecordCount() <= 0)
        stored = ExecQuery(binder.InsertSQL(), binder.InsertValues(*role));
      else
        stored = ExecQuery(binder.UpdateSQL(), binder.UpdateValues(*role));
    }
  } catch (const EDatabaseError&) {
    stored = false;
  }
  return ReloadAfterWrite(stored, LoadRoles());
}

TResult TFrameManager::DeleteRole(const QString& id, bool* inUse) {
  if (inUse) *inUse = true;
  if (id == QLatin1String(kAdministratorRoleID))
    return TResult::Refusal(QStringLiteral("the administrator role is never deleted"));
  try {
    // A role still held by a live staff member stays: its holders would otherwise keep
    // rights no screen shows any more.
    if (!OpenQuery(FormatSQL("Select ID From Staff Where IsDelete = 0 And RoleID = %s ", {QuotedStr(id)}))) {
      if (inUse) *inUse = false;
      return WriteFailed();
    }
    if (FMainQuery->RecordCount() > 0) return TResult::Refusal(QStringLiteral("a staff member holds the role"));
    if (inUse) *inUse = false;
  } catch (const EDatabaseError&) {
    // The statement that raised has logged the engine error; its cause is the result.
    return WriteFailed();
  }
  const bool deleted = ExecQuery(FormatSQL("Update Role Set IsDelete = 1 Where ID = %s ", {QuotedStr(id)}));
  return ReloadAfterWrite(deleted, LoadRoles());
}

TResult TFrameManager::LoadRights(TRightList* list) {
  list->Clear();
  if (!OpenQuery(QStringLiteral("Select * From [Right] Order By SectionID, ListOrder, ID "))) return ReadFailed();
  try {
    AppendRows(FMainQuery, list);
  } catch (const EDatabaseError&) {
    return ReadFailed();
  }
  for (const auto& right : *list) right->SetName(GetCaption(QStringLiteral("Right"), right->Name(), right->Name()));
  return {};
}

TResult TFrameManager::LoadSections(TSectionList* list) {
  list->Clear();
  // No ordering clause: the tree keeps the table's own order.
  if (!OpenQuery(QStringLiteral("Select * From [Section] "))) return ReadFailed();
  try {
    AppendRows(FMainQuery, list);
  } catch (const EDatabaseError&) {
    return ReadFailed();
  }
  for (const auto& section : *list)
    section->SetName(GetCaption(QStringLiteral("Section"), section->Name(), section->Name()));
  return {};
}
