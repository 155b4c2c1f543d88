#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <functional>

class TFrameManager;
class TMainDataModule;

// What the demo hotel is made of. Same options (seed and today included), same hotel.
struct TDemoHotelOptions {
  int Rooms = 60;
  int Years = 2;      // the stays span this many years, the last six months after Today
  int Guests = 3000;
  quint64 Seed = 1;
  // The day that splits history (stays behind it, checked out) from bookings ahead.
  QDate Today = QDate::currentDate();
  // Told the phase being built and how far it has got (done of total); may be empty.
  std::function<void(const QString& phase, int done, int total)> Progress;
};

// Rows of one table, for the closing summary.
struct TDemoTableCount {
  QString Table;
  int Rows = 0;
};

// Fills the database behind manager with a believable hotel through the frame
// manager's own operations: lookup entries of every type, room types with their
// rates and rate plans over the whole period, rooms, tax ratios, services, guests and
// reservations with room-nights, service and payment lines. The logged-in staff
// member is recorded as the one who made every booking. The database must hold none of
// what it makes (DemoHotelConflict). The whole hotel goes in as one change (its
// batches are savepoints inside it), with relaxed durability while it runs: a fill
// that fails or is interrupted (killed) leaves the database as it was. False with the
// reason in error when a save failed; nothing of the hotel is then stored. Booking times lie before each
// stay and never after the moment it is made (today's bookings and payments fall in
// the part of today that has passed; a Today other than the current date counts as
// its end), so the same options give the same hotel but for those times of today.
bool BuildDemoHotel(TFrameManager* manager, TMainDataModule* dataModule, const TDemoHotelOptions& options,
                    QString* error);

// Why the database cannot take a demo hotel ("3 reservations, 2 rooms"), or empty when
// it holds no live reservations, rooms, room types, room rates, guests, services or tax
// ratios. Lookup entries do not count: the demo uses those already there by name.
QString DemoHotelConflict(TFrameManager* manager);

// Row counts of the tables the demo fills, in the order they are filled.
QList<TDemoTableCount> DemoHotelTableCounts(TFrameManager* manager);
