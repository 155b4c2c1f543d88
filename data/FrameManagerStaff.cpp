// Frame manager operations of the staff and the departments.
#include "data/FrameManagerClasses.h"
#include "data/FrameManagerUtils.h"
#include "data/GUIDUtils.h"
#include "data/engine/MainDM.h"
#include "data/PasswordUtils.h"
#include "data/RightUtils.h"
#include "data/SQLUtils.h"
#include "data/TableBinder.h"
#include "model/Tables.h"

int TFrameManager::CountStaffInDepartment(const QString& departmentID) const {
  int count = 0;
  for (const auto& staff : *FStaffList)
    if (staff->DepartmentID() == departmentID) ++count;
  return count;
}

void TFrameManager::FilterStaff(TStaffList* list, const QString& departmentID) const {
  TListUpdate<TStaff> update(list);  // one grid refresh for the whole fill
  list->Clear();
  for (const auto& staff : *FStaffList) {
    if (!departmentID.isEmpty() && staff->DepartmentID() != departmentID) continue;
    auto copy = std::make_unique<TStaff>();
    copy->Assign(*staff);
    list->Add(std::move(copy));
  }
}

TNameCheck TFrameManager::IsDepartmentNameTaken(const QString& id, const QString& name) {
  return CheckNameTaken("Department", "Name", id, name);
}

TResult TFrameManager::SaveDepartment(TDepartment* department) {
  if (department->ID().isEmpty()) department->SetID(NewGUID());
  const QString id = QuotedStr(department->ID());
  try {
    if (!OpenQuery(FormatSQL("Select ID From Department Where IsDelete = 0 And ID = %s ", {id}))) return WriteFailed();
    static const TTableBinder<TDepartment> binder(DepartmentTable());
    if (FMainQuery->RecordCount() < 1) return WriteOutcome(ExecQuery(binder.InsertSQL(), binder.InsertValues(*department)));
    return WriteOutcome(ExecQuery(binder.UpdateSQL(), binder.UpdateValues(*department)));
  } catch (const EDatabaseError&) {
    // The statement that raised has logged the engine error; its cause is the result.
    return WriteFailed();
  }
}

TResult TFrameManager::DeleteDepartment(const QString& id, bool* inUse) {
  if (inUse) *inUse = id == QLatin1String(kDefaultDepartmentID);
  if (id == QLatin1String(kDefaultDepartmentID))
    return TResult::Refusal(QStringLiteral("the default department is never deleted"));
  const QString quotedID = QuotedStr(id);
  try {
    // The count and the delete are one change: a member saved into the department in
    // between must not end up in a deleted one.
    TTransaction transaction(&FDataModule->MainConnection);
    if (!OpenQuery(FormatSQL("Select Count(ID) As CountID From Staff Where IsDelete = 0 And DepartmentID = %s ",
                             {quotedID})))
      return WriteFailed();
    FMainQuery->First();
    const bool used = FMainQuery->FieldByName("CountID").AsInteger() > 0;
    if (!used && !ExecQuery(FormatSQL("Update Department Set IsDelete = 1 Where ID = %s ", {quotedID})))
      return WriteFailed();
    if (!OpenQuery(FormatSQL("Select ID From Department Where IsDelete = 0 And ID = %s ", {quotedID}))) return WriteFailed();
    const bool gone = FMainQuery->RecordCount() == 0;
    transaction.Commit();
    if (inUse) *inUse = used;
    if (gone) return TResult();
    return used ? TResult::Refusal(QStringLiteral("staff members are in the department")) : WriteFailed();
  } catch (const EDatabaseError&) {
    // The statement that raised has logged the engine error; its cause is the result.
    return WriteFailed();
  }
}

TNameCheck TFrameManager::IsStaffNameTaken(const QString& id, const QString& name) {
  return CheckNameTaken("Staff", "Name", id, name);
}

TResult TFrameManager::SaveStaff(TStaff* staff, TStaffRefusal* refusal) {
  if (refusal) *refusal = TStaffRefusal::Failed;
  if (staff->ID().isEmpty()) staff->SetID(NewGUID());
  const TStaff& s = *staff;
  const QString id = QuotedStr(s.ID());
  bool stored = false;
  try {
    if (OpenQuery(FormatSQL("Select ID, RoleID From Staff Where IsDelete = 0 And ID = %s ", {id}))) {
      const bool isNew = FMainQuery->RecordCount() < 1;
      QString storedRole;
      if (!isNew) {
        FMainQuery->First();
        storedRole = FMainQuery->FieldByName("RoleID").AsString();
      }
      // A role is a set of rights: whoever hands one out must hold them all, so that
      // editing staff (one's own record included) never grants more than one has.
      if (isNew || storedRole != s.RoleID()) {
        QString roleRights;
        if (!s.RoleID().isEmpty()) {
          if (!OpenQuery(FormatSQL("Select RightStr From Role Where IsDelete = 0 And ID = %s ", {QuotedStr(s.RoleID())})))
            return WriteFailed();
          if (FMainQuery->RecordCount() != 1)
            return TResult::Refusal(QStringLiteral("the role is not a live role"));
          FMainQuery->First();
          roleRights = FMainQuery->FieldByName("RightStr").AsString();
        }
        const QString held = CurrentRightStr();
        if (!isNew && !DecodeRights(held).contains(QLatin1String("PermissionSectionForm.EditAction;"))) {
          if (refusal) *refusal = TStaffRefusal::RoleChangeNotAllowed;
          return TResult::Refusal(QStringLiteral("changing a member's role needs the right to edit roles"));
        }
        if (!HoldsRights(roleRights)) {
          if (refusal) *refusal = TStaffRefusal::RoleNotHeld;
          return TResult::Refusal(QStringLiteral("the role grants a right the logged-in member does not hold"));
        }
      }
      static const TTableBinder<TStaff> binder(StaffTable());
      if (isNew) {
        // A new member's first login asks for a password of his own.
        TStaff written = s;
        written.SetPassword(MarkPasswordToBeSet(s.Password().isEmpty() ? NewPasswordDigest(QString()) : s.Password()));
        stored = ExecQuery(binder.InsertSQL(), binder.InsertValues(written));
      } else {
        // The update leaves the password alone: the record may be a copy made before a
        // reset or a change of password, and writing its digest back would undo that.
        stored = ExecQuery(binder.UpdateSQL(), binder.UpdateValues(s));
      }
    }
  } catch (const EDatabaseError&) {
    stored = false;
  }
  if (stored && refusal) *refusal = TStaffRefusal::None;
  return ReloadAfterWrite(stored, LoadStaffList());
}

TResult TFrameManager::DeleteStaff(const QString& id) {
  if (id == QLatin1String(kAdministratorStaffID))
    return TResult::Refusal(QStringLiteral("the administrator is never deleted"));
  const bool deleted = ExecQuery(FormatSQL("Update Staff Set IsDelete = 1 Where ID = %s ", {QuotedStr(id)}));
  return ReloadAfterWrite(deleted, LoadStaffList());
}

QString TFrameManager::GetStaffDescription(const QString& id) {
  return FrameManagerUtils::ReadDescription(this, "Select * From StaffDescription Where StaffID = %s ", id);
}

TResult TFrameManager::SaveStaffDescription(const QString& id, const QString& text) {
  return WriteOutcome(FrameManagerUtils::WriteDescription(
      this, "Select StaffID From StaffDescription Where StaffID = %s ",
      "Insert Into StaffDescription(StaffID, Description) Values(%s, %s) ",
      "Update StaffDescription Set Description = %s Where StaffID = %s ", id, text));
}
