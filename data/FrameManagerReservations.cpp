// Frame manager operations of the reservations.
#include <QStringList>

#include "data/FrameManagerClasses.h"
#include "model/ReservationDSClasses.h"

// ---- Reservation status ----

QString TFrameManager::GetStatusName(int code) { return ReservationStatusName(code); }

int TFrameManager::GetStatusCode(const QString& name) { return ReservationStatusCode(name); }

void TFrameManager::GetStatusList(int code, QStringList* list) {
  ReservationStatusList(code, list);
}
