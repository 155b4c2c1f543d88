/*
 * Copies the room rate searches of one room type into another list: CopyByRoomType clears the
 * target inside a TListUpdate and appends copies made with Assign.
 */
#include "model/RatePlanSearchDSClasses.h"

#include <memory>

void TRatePlanSearch::Assign(const TRatePlanSearch& source) { *this = source; }

void TRatePlanSearchList::CopyByRoomType(TRatePlanSearchList* target, const QString& roomTypeID) const {
  TListUpdate<TRatePlanSearch> update(target);
  target->Clear();
  for (const auto& search : *this) {
    if (search->RoomTypeID() != roomTypeID) continue;
    auto copy = std::make_unique<TRatePlanSearch>();
    copy->Assign(*search);
    target->Add(std::move(copy));
  }
}
