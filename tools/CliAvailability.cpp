// velmora-cli availability: the rooms and rates the room picker would offer for a stay.
#include <QDate>

#include "data/FrameManagerClasses.h"
#include "data/MainDM.h"
#include "model/RoomSelectDSClasses.h"
#include "tools/CliCommon.h"

namespace {

// A whole number of persons from an option, default when the option is absent.
bool TakeCount(QStringList& args, const QString& name, int def, int* value) {
  QString text;
  if (!CliTakeOption(args, name, &text)) return false;
  if (text.isNull()) {
    *value = def;
    return true;
  }
  bool ok = false;
  *value = text.toInt(&ok);
  if (!ok || *value < 0) {
    CliUsageError(name + QStringLiteral(" needs a whole number of 0 or more, not \"") + text + QStringLiteral("\""));
    return false;
  }
  return true;
}

bool TakeDate(QStringList& args, const QString& name, QDate* value) {
  QString text;
  if (!CliTakeOption(args, name, &text)) return false;
  if (text.isNull()) {
    CliUsageError(name + QStringLiteral(" YYYY-MM-DD is required"));
    return false;
  }
  *value = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
  if (!value->isValid()) {
    CliUsageError(name + QStringLiteral(" needs a date written YYYY-MM-DD, not \"") + text + QStringLiteral("\""));
    return false;
  }
  return true;
}

}  // namespace

int CliAvailability(QStringList args) {
  QDate checkIn;
  QDate checkOut;
  int adults = 1;
  int children = 0;
  int infants = 0;
  QString reservationID;
  if (!TakeDate(args, QStringLiteral("--in"), &checkIn) || !TakeDate(args, QStringLiteral("--out"), &checkOut) ||
      !TakeCount(args, QStringLiteral("--adults"), 1, &adults) ||
      !TakeCount(args, QStringLiteral("--children"), 0, &children) ||
      !TakeCount(args, QStringLiteral("--infants"), 0, &infants) ||
      !CliTakeOption(args, QStringLiteral("--reservation"), &reservationID) || !args.isEmpty())
    return 2;
  if (checkOut <= checkIn) {
    return CliUsageError(QStringLiteral("--out must be after --in: a stay needs at least one night"));
  }
  TMainDataModule dataModule;
  TFrameManager manager(&dataModule);
  if (!dataModule.MainConnection.Connected()) {
    CliErr(dataModule.LastError());
    return 1;
  }
  TRoomSelectList offers;
  manager.SearchAvailableRooms(offers, adults, children, infants, checkIn, checkOut, reservationID);
  for (const auto& offer : offers) {
    QStringList cells{CliCell(offer->RoomName()), CliCell(offer->RoomRate())};
    cells << offer->Rates();
    CliOut(cells.join(QLatin1Char('\t')));
  }
  return 0;
}
