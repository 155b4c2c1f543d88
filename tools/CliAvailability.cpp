// velmora-cli availability: the rooms and rates the room picker would offer for a stay.
#include <QDate>

#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "data/StayUtils.h"
#include "model/RoomSelectDSClasses.h"
#include "tools/CliCommon.h"

// Parses the options, then prints the offers; it returns 2 for a bad or unclaimed argument, 1 when
// the database fails, and 0 after printing.
int CliAvailability(QStringList args) {
  QDate checkIn;
  QDate checkOut;
  int adults = 1;
  int children = 0;
  int infants = 0;
  QString reservationID;
  // Anything still left in args after the options are taken is refused with exit code 2.
  if (!CliTakeDate(args, QStringLiteral("--in"), &checkIn) || !CliTakeDate(args, QStringLiteral("--out"), &checkOut) ||
      !CliTakeCount(args, QStringLiteral("--adults"), 1, &adults) ||
      !CliTakeCount(args, QStringLiteral("--children"), 0, &children) ||
      !CliTakeCount(args, QStringLiteral("--infants"), 0, &infants) ||
      !CliTakeOption(args, QStringLiteral("--reservation"), &reservationID) || !args.isEmpty())
    return 2;
  // Equal dates would be a stay of zero nights, so they are refused as well.
  if (checkOut <= checkIn) {
    return CliUsageError(QStringLiteral("--out must be after --in: a stay needs at least one night"));
  }
  TMainDataModule dataModule;
  TFrameManager manager(&dataModule);
  // Without a connection there is nothing to search, so the data module's last error is reported
  // instead.
  if (!dataModule.MainConnection.Connected()) {
    CliErr(dataModule.LastError());
    return 1;
  }
  TRoomSelectList offers;
  // reservationID stays empty when --reservation is not given.
  if (const TResult read =
          manager.SearchAvailableRooms(offers, adults, children, infants, checkIn, checkOut, reservationID);
      !read) {
    CliErr(QStringLiteral("The rooms and rates could not be read (") + read.Why() +
           QStringLiteral("); no offer is listed"));
    return 1;
  }
  // As the room picker lists them: each room's rates from the cheapest stay up.
  OrderOffersCheapestFirst(&offers);
  // Each offer becomes one tab-separated line: room name, room rate, then its rates.
  for (const auto& offer : offers) {
    QStringList cells{CliCell(offer->RoomName()), CliCell(offer->RoomRate())};
    cells << offer->Rates();
    CliOut(cells.join(QLatin1Char('\t')));
  }
  return 0;
}
