// Frame manager operations that tell a screen whether what it read may be stale.
#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"

TDataMark TFrameManager::DataMark() const {
  if (!FDataModule->MainConnection.Connected()) return {};
  if (FDataModule->MainConnection.IsServer()) {
    // The server's statement triggers count every write to the hotel's tables, this
    // desk's and the others', committed (a change under way counts when it commits).
    try {
      TQuery query(&FDataModule->MainConnection);
      query.SetSQL(QStringLiteral("Select Counter From ChangeCount Where Area = 'Data'"));
      query.Open();
      TDataMark mark;
      if (!query.Eof()) {
        mark.Commits = query.Fields(0).AsInteger();
        mark.OwnChanges = 0;
      }
      query.Close();
      return mark;
    } catch (const EDatabaseError&) {
      return {};  // a database without the counter: every question answers "changed"
    }
  }
  try {
    // The engine's count of commits by other connections (other desks), and the rows
    // this connection changed itself, which that count leaves out. A statement of
    // its own, so that a result open on the two query objects is not disturbed.
    TQuery query(&FDataModule->MainConnection);
    query.SetSQL(QStringLiteral("Select data_version, total_changes() From pragma_data_version"));
    query.Open();
    TDataMark mark;
    if (!query.Eof()) {
      mark.Commits = query.Fields(0).AsInteger();
      mark.OwnChanges = query.Fields(1).AsInteger();
    }
    query.Close();
    return mark;
  } catch (const EDatabaseError&) {
    return {};  // an engine without these counters: every question answers "changed"
  }
}

bool TFrameManager::DataChangedSince(const TDataMark& mark) const {
  if (!mark.Known()) return true;
  const TDataMark now = DataMark();
  return !now.Known() || now.Commits != mark.Commits || now.OwnChanges != mark.OwnChanges;
}
