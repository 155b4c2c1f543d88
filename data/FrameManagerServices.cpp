// Frame manager operations of the services price list.
#include "data/FrameManagerClasses.h"
#include "data/TableBinder.h"
#include "model/Tables.h"
#include "data/FrameManagerRows.h"
#include "data/FrameManagerUtils.h"
#include "data/GUIDUtils.h"
#include "data/engine/MainDM.h"
#include "data/SQLUtils.h"
#include "model/ServiceDSClasses.h"

TNameCheck TFrameManager::ServiceNameExists(const QString& id, const QString& name) {
  // Delegates to CheckNameTaken on Service.Name, passing the service's own id with the name.
  return CheckNameTaken("Service", "Name", id, name);
}

TResult TFrameManager::SaveService(TService* service) {
  // The new GUID stays on the caller's record even when the save then fails.
  if (service->ID().isEmpty()) service->SetID(NewGUID());
  const QString id = QuotedStr(service->ID());
  try {
    // Any Service row with this ID, deleted or not, makes the save an update; otherwise it
    // inserts.
    if (!OpenQuery(FormatSQL("Select ID From Service Where ID = %s ", {id}))) return WriteFailed();
    static const TTableBinder<TService> binder(ServiceTable());
    if (FMainQuery->RecordCount() <= 0) return WriteOutcome(ExecQuery(binder.InsertSQL(), binder.InsertValues(*service)));
    return WriteOutcome(ExecQuery(binder.UpdateSQL(), binder.UpdateValues(*service)));
  } catch (const EDatabaseError&) {
    // The statement that raised has logged the engine error; its cause is the result.
    return WriteFailed();
  }
}

TResult TFrameManager::SearchServices(TServiceList* list, const QString& name) {
  // An empty filter after trimming lists every service not marked deleted.
  const QString filter = FrameManagerUtils::TrimFilterText(name);
  QString statement = QStringLiteral("Select * From Service Where IsDelete = 0 ");
  if (!filter.isEmpty()) statement += FormatSQL("And Name Like %s ", {FrameManagerUtils::LikePattern(filter)});
  // A failed search shows nothing rather than rows the filters no longer match.
  list->Clear();
  // The list is already cleared, so a failed open leaves it empty.
  if (!OpenQuery(statement)) return ReadFailed();
  try {
    // A missing column raises EDatabaseError, reported as a read failure.
    AppendRows(FMainQuery, list);
  } catch (const EDatabaseError&) {
    return ReadFailed();
  }
  return {};
}

TResult TFrameManager::DeleteService(const QString& id) {
  // Soft delete: the row stays with IsDelete = 1.
  return WriteOutcome(ExecQuery(FormatSQL("Update Service Set IsDelete = 1 Where ID = %s ", {QuotedStr(id)})));
}

QString TFrameManager::GetServiceDescription(const QString& id) {
  // Reads the ServiceDescription row keyed by ServiceID through the shared helper.
  return FrameManagerUtils::ReadDescription(
      this, "Select Description From ServiceDescription Where ServiceID = %s ", id);
}

TResult TFrameManager::SaveServiceDescription(const QString& id, const QString& text) {
  // Lookup, insert and update statements for ServiceDescription, keyed by ServiceID.
  return WriteOutcome(FrameManagerUtils::WriteDescription(
      this, "Select ServiceID From ServiceDescription Where ServiceID = %s ",
      "Insert Into ServiceDescription(ServiceID, Description) Values(%s, %s) ",
      "Update ServiceDescription Set Description = %s Where ServiceID = %s ", id, text));
}
