/*
 * Implements rate copying, lookup by ID, and copying one room type's rates into another list.
 */
#include "model/RoomRateDSClasses.h"

#include <memory>


void TRoomRate::Assign(const TRoomRate& source) { *this = source; }


TRoomRate* TRoomRateList::FindByID(const QString& id) const {
  return FindFirst([&id](const TRoomRate& rate) { return rate.ID() == id; });
}

void TRoomRateList::CopyByRoomType(TRoomRateList* target, const QString& roomTypeID) const {
  TListUpdate<TRoomRate> update(target);
  target->Clear();
  for (int i = 0; i < Count(); ++i) {
    const TRoomRate* rate = Items(i);
    // Rates of other room types are skipped; an empty roomTypeID matches only rates whose
    // RoomTypeID is empty.
    if (rate->RoomTypeID() != roomTypeID) continue;
    auto copy = std::make_unique<TRoomRate>();
    copy->Assign(*rate);
    target->Add(std::move(copy));
  }
}
