#pragma once
// The front desk's dialogs, made on demand, for tests that look at every one of them.
#include <QTableView>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "model/GuestDSClasses.h"
#include "model/ReservationDSClasses.h"
#include "model/ReservationPaymentDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/RoomDSClasses.h"
#include "tests/TestDatabase.h"

#include <gtest/gtest.h>

// A demo hotel of the given size, made once for a whole test program, with a clerk
// holding every right logged in and messages answered without a window.
class TDemoHotelEnvironment : public ::testing::Environment {
 public:
  TDemoHotelEnvironment(int rooms, int guests) : FRooms(rooms), FGuests(guests) {}
  void SetUp() override;
  void TearDown() override;
  static inline std::unique_ptr<TTestDatabase> Db;

 private:
  int FRooms;
  int FGuests;
};

using TDialogMaker = std::pair<const char*, std::function<std::unique_ptr<QWidget>()>>;

// Keeps alive the records the dialogs edit: a new reservation and the last one stored
// in the open hotel (HasStored says whether there was one), a payment, a service
// line, a guest and a room. Makers holds one entry per dialog; a test appends its own.
struct TDeskDialogs {
  TDeskDialogs();
  TDeskDialogs(const TDeskDialogs&) = delete;
  TDeskDialogs& operator=(const TDeskDialogs&) = delete;

  bool HasStored = false;
  TReservation Stored;
  TReservation Fresh;
  TReservationPayment Payment;
  TReservationService Service;
  TGuest Guest;
  TRoom Room;
  QTableView ExportGrid;
  std::vector<TDialogMaker> Makers;
};
