-- Velmora database: the indexes, shaped after the statements the program runs. An
-- older database gets exactly this set when it is opened (its IX_ indexes are
-- dropped and these made), so every index here is named IX_.
--
-- IsDelete is never indexed alone: most rows are live, so an index on it only
-- leads the engine away from the selective condition. Where a statement tests a
-- column and IsDelete = 0, IsDelete comes second so the test is answered from the
-- index.

-- Administration: login and the name checks look staff up by name.
CREATE INDEX IF NOT EXISTS IX_Staff_Name ON Staff (Name, IsDelete);
CREATE INDEX IF NOT EXISTS IX_Right_Section ON [Right] (SectionID, ListOrder);

-- Captions of one language, counters by name, lookup entries of one type.
CREATE INDEX IF NOT EXISTS IX_SysCaption_LangIndex ON SysCaption (LangIndex);
CREATE INDEX IF NOT EXISTS IX_BillNo_BillName ON BillNo (BillName);
CREATE INDEX IF NOT EXISTS IX_Lookup_Type ON Lookup (LookupTypeID, IsDelete);

-- Rooms of a type; the room and service name checks.
CREATE INDEX IF NOT EXISTS IX_Room_RoomType ON Room (RoomTypeID, IsDelete);
CREATE INDEX IF NOT EXISTS IX_Room_Name ON Room (Name, IsDelete);
CREATE INDEX IF NOT EXISTS IX_RoomRate_RoomType ON RoomRate (RoomTypeID, IsDelete);
CREATE INDEX IF NOT EXISTS IX_Service_Name ON Service (Name, IsDelete);

-- Rate plans: by rate and date through the key (RoomRateID, RateDate); by date for
-- the rates that cover a stay.
CREATE INDEX IF NOT EXISTS IX_RatePlan_RateDate ON RatePlan (RateDate, RoomTypeID);

-- Reservations: the code check on every save, the list's period search on each of
-- its three dates, the reports' booking-time periods, and a guest's bookings.
CREATE INDEX IF NOT EXISTS IX_Reservation_Code ON Reservation (Code, IsDelete);
CREATE INDEX IF NOT EXISTS IX_Reservation_BuildTime ON Reservation (BuildTime, IsDelete);
-- The same period with what the reports sum, so a year's reports read this index
-- alone. The list keeps the narrow one above (the engine takes the smaller index for
-- whole rows), and with it the order of bookings made at the same time.
CREATE INDEX IF NOT EXISTS IX_Reservation_BuildTimeSums ON Reservation (BuildTime, IsDelete, GuestID, ID, Total, Paid, Balance);
CREATE INDEX IF NOT EXISTS IX_Reservation_CheckInDate ON Reservation (CheckInDate, IsDelete);
CREATE INDEX IF NOT EXISTS IX_Reservation_CheckOutDate ON Reservation (CheckOutDate, IsDelete);
CREATE INDEX IF NOT EXISTS IX_Reservation_GuestID ON Reservation (GuestID);
-- The guests checked in, read by the day's board on every showing (a handful of rows
-- among years of stays).
CREATE INDEX IF NOT EXISTS IX_Reservation_Status ON Reservation (Status, IsDelete);
-- A booking site's stays in a room, read by every sync of its feed.
CREATE INDEX IF NOT EXISTS IX_Reservation_RoomSource ON Reservation (RoomID, Source, IsDelete);

-- Guests: what the guest report shows of each, by ID. The report reads this index
-- whole, in ID order, beside a year's sums, instead of fetching some 15,000 guests
-- scattered over the table.
CREATE INDEX IF NOT EXISTS IX_Guest_Report ON Guest (ID, Name, GuestType, Email, Phone1, Phone2);

-- Room-nights: of a reservation; of a room on a night; of a period (availability,
-- the room chart, the occupancy reports). The period index carries every column the
-- room chart reads, so a year's chart is read from the index alone, in date order,
-- instead of fetching some 50,000 rows scattered over the table.
CREATE INDEX IF NOT EXISTS IX_RoomOccupation_Reservation ON RoomOccupation (ReservationID);
CREATE INDEX IF NOT EXISTS IX_RoomOccupation_RoomDate ON RoomOccupation (RoomID, OccupationDate, IsDelete);
CREATE INDEX IF NOT EXISTS IX_RoomOccupation_Period ON RoomOccupation (OccupationDate, IsDelete, RoomID, ReservationID, ReservationStatus, GuestName);

-- Service and payment lines of a reservation; service lines of a period.
CREATE INDEX IF NOT EXISTS IX_ReservationService_Reservation ON ReservationService (ReservationID);
CREATE INDEX IF NOT EXISTS IX_ReservationService_ServiceTime ON ReservationService (ServiceTime, IsDelete);
-- The same period with what the service report sums, so a year's report reads this
-- index alone.
CREATE INDEX IF NOT EXISTS IX_ReservationService_Sums ON ReservationService (ServiceTime, IsDelete, ServiceID, Quantity, Subtotal);
CREATE INDEX IF NOT EXISTS IX_ReservationPayment_Reservation ON ReservationPayment (ReservationID);
