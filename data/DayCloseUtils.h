#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

// One day's close: the end-of-day figures and the report's rows, as read now or as
// they were stored when the day was closed.
//
// The report's rows have five cells: section, item, quantity (a whole number or
// empty), amount (two decimals and a point, or empty) and ratio in percent (or
// empty). The sections come in this order: payments by payment type (the cash-up),
// room revenue by stay, services of the day, then the day's figures (rooms available,
// rooms sold, occupancy, average daily rate, revenue per available room).
struct TDayClose {
  QDate Day;
  bool Closed = false;     // stored: the figures are those of the close
  QString ClosedBy;        // the staff member who closed it
  QString ClosedTime;      // when, as the database wrote it
  int RoomsAvailable = 0;  // live rooms
  int RoomsSold = 0;       // rooms a live, not cancelled, not no-show stay held that night
  double RoomRevenue = 0;  // the rates of those nights
  double ServiceRevenue = 0;
  double Payments = 0;     // every payment taken that day
  std::vector<QStringList> Rows;

  // Rooms sold over rooms available, in percent; 0 without rooms.
  double Occupancy() const { return RoomsAvailable > 0 ? 100.0 * RoomsSold / RoomsAvailable : 0.0; }
  // Average daily rate: room revenue per room sold; 0 when none was sold.
  double AverageDailyRate() const { return RoomsSold > 0 ? RoomRevenue / RoomsSold : 0.0; }
  // Revenue per available room; 0 without rooms.
  double RevPAR() const { return RoomsAvailable > 0 ? RoomRevenue / RoomsAvailable : 0.0; }
};

// The rows as the text a closed day keeps (JSON: an array of arrays of texts), and
// back; false (rows cleared) when the text is not such an array.
QString DayCloseRowsText(const std::vector<QStringList>& rows);
bool DayCloseRowsFromText(const QString& text, std::vector<QStringList>* rows);

