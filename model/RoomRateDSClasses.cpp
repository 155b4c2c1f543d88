#include "model/RoomRateDSClasses.h"

#include <memory>

#include "data/engine/MainDM.h"

void TRoomRate::Assign(const TRoomRate& source) { *this = source; }

void TRoomRate::LoadFromDataSet(const TQuery& query) {
  SetID(query.FieldByName("ID").AsString());
  SetRoomTypeID(query.FieldByName("RoomTypeID").AsString());
  SetRoomType(query.FieldByName("RoomType").AsString());
  SetName(query.FieldByName("Name").AsString());
  SetRateTypeID(query.FieldByName("RateTypeID").AsString());
  SetRateType(query.FieldByName("RateType").AsString());
  SetStatus(query.FieldByName("Status").AsInteger());
  SetIsDelete(query.FieldByName("IsDelete").AsInteger());
}

TRoomRate* TRoomRateList::FindByID(const QString& id) const {
  return FindFirst([&id](const TRoomRate& rate) { return rate.ID() == id; });
}

void TRoomRateList::CopyByRoomType(TRoomRateList* target, const QString& roomTypeID) const {
  TListUpdate<TRoomRate> update(target);
  target->Clear();
  for (int i = 0; i < Count(); ++i) {
    const TRoomRate* rate = Items(i);
    if (rate->RoomTypeID() != roomTypeID) continue;
    auto copy = std::make_unique<TRoomRate>();
    copy->Assign(*rate);
    target->Add(std::move(copy));
  }
}
