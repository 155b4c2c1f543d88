#include "model/RoomOccupationDSClasses.h"

#include "data/engine/MainDM.h"
#include "data/SQLUtils.h"

void TRoomOccupation::LoadFromDataSet(const TQuery& query) {
  SetID(query.FieldByName(QStringLiteral("ID")).AsString());
  SetRoomID(query.FieldByName(QStringLiteral("RoomID")).AsString());
  SetRoomTypeID(query.FieldByName(QStringLiteral("RoomTypeID")).AsString());
  SetReservationID(query.FieldByName(QStringLiteral("ReservationID")).AsString());
  SetReservationStatus(query.FieldByName(QStringLiteral("ReservationStatus")).AsInteger());
  SetGuestID(query.FieldByName(QStringLiteral("GuestID")).AsString());
  SetGuestName(query.FieldByName(QStringLiteral("GuestName")).AsString());
  SetOccupationDate(query.FieldByName(QStringLiteral("OccupationDate")).AsString());
  SetRate(query.FieldByName(QStringLiteral("Rate")).AsFloat());
  SetIsDelete(query.FieldByName(QStringLiteral("IsDelete")).AsInteger());
}

TRoomOccupationDataSource::TRoomOccupationDataSource(TRoomOccupationList* list,
                                                     QObject* parent)
    : TListDataSource<TRoomOccupation>(
          list,
          {
              {QStringLiteral("colDate"),
               [](const TRoomOccupation& r) { return QVariant(r.OccupationDate()); }},
              {QStringLiteral("colRate"), [](const TRoomOccupation& r) { return QVariant(r.Rate()); },
               true},
          },
          parent) {}

void BuildRoomNights(const QDate& checkIn, const QDate& checkOut, const QString& roomID,
                     const QString& roomTypeID, const std::vector<double>& nightlyRates,
                     TRoomOccupationList* list) {
  list->Clear();
  const qint64 nights = checkIn.daysTo(checkOut);
  for (qint64 i = 0; i < nights; ++i) {
    auto night = std::make_unique<TRoomOccupation>();
    night->SetRoomID(roomID);
    night->SetRoomTypeID(roomTypeID);
    night->SetOccupationDate(DateToStr(checkIn.addDays(i)));
    if (static_cast<size_t>(i) < nightlyRates.size()) night->SetRate(nightlyRates[i]);
    list->Add(std::move(night));
  }
}
