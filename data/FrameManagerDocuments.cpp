// Frame manager operations behind the printed documents.
#include "data/FrameManagerClasses.h"
#include "data/RecordLoaders.h"
#include "data/engine/MainDM.h"
#include "data/SQLUtils.h"
#include "model/ReservationDSClasses.h"

TResult TFrameManager::LoadReservationByCode(TReservation* reservation, const QString& code) {
  try {
    if (!OpenQuery(FormatSQL("Select * From Reservation Where IsDelete = 0 And Code = %s ", {QuotedStr(code)})))
      return ReadFailed();
    if (FMainQuery->RecordCount() != 1)
      return TResult::Refusal(QStringLiteral("no one live reservation has the code %1").arg(code));
    FMainQuery->First();
    // Read into a scratch record so that a bad row cannot leave the caller's half filled.
    TReservation loaded;
    LoadFromDataSet(loaded, *FMainQuery);
    reservation->Assign(loaded);
    return {};
  } catch (const EDatabaseError&) {
    return ReadFailed();
  }
}
