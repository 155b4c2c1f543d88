-- Velmora database: what lets several desks share one file. Run when a database is
-- made and when an older one is brought up; every statement may run again.

-- Staff, roles, departments, settings and captions are cached by every running
-- program. Any write to them moves this counter, so a desk sees that another one
-- changed them and reads them again, whichever statement wrote.
CREATE TABLE IF NOT EXISTS ChangeCount (
  Area TEXT PRIMARY KEY,
  Counter INTEGER NOT NULL DEFAULT 0
);
INSERT OR IGNORE INTO ChangeCount (Area, Counter) VALUES ('Caches', 0);

CREATE TRIGGER IF NOT EXISTS TR_Staff_Insert AFTER INSERT ON Staff
  BEGIN UPDATE ChangeCount SET Counter = Counter + 1 WHERE Area = 'Caches'; END;
CREATE TRIGGER IF NOT EXISTS TR_Staff_Update AFTER UPDATE ON Staff
  BEGIN UPDATE ChangeCount SET Counter = Counter + 1 WHERE Area = 'Caches'; END;
CREATE TRIGGER IF NOT EXISTS TR_Staff_Delete AFTER DELETE ON Staff
  BEGIN UPDATE ChangeCount SET Counter = Counter + 1 WHERE Area = 'Caches'; END;
CREATE TRIGGER IF NOT EXISTS TR_Role_Insert AFTER INSERT ON Role
  BEGIN UPDATE ChangeCount SET Counter = Counter + 1 WHERE Area = 'Caches'; END;
CREATE TRIGGER IF NOT EXISTS TR_Role_Update AFTER UPDATE ON Role
  BEGIN UPDATE ChangeCount SET Counter = Counter + 1 WHERE Area = 'Caches'; END;
CREATE TRIGGER IF NOT EXISTS TR_Role_Delete AFTER DELETE ON Role
  BEGIN UPDATE ChangeCount SET Counter = Counter + 1 WHERE Area = 'Caches'; END;
CREATE TRIGGER IF NOT EXISTS TR_Department_Insert AFTER INSERT ON Department
  BEGIN UPDATE ChangeCount SET Counter = Counter + 1 WHERE Area = 'Caches'; END;
CREATE TRIGGER IF NOT EXISTS TR_Department_Update AFTER UPDATE ON Department
  BEGIN UPDATE ChangeCount SET Counter = Counter + 1 WHERE Area = 'Caches'; END;
CREATE TRIGGER IF NOT EXISTS TR_Department_Delete AFTER DELETE ON Department
  BEGIN UPDATE ChangeCount SET Counter = Counter + 1 WHERE Area = 'Caches'; END;
CREATE TRIGGER IF NOT EXISTS TR_SysConfig_Insert AFTER INSERT ON SysConfig
  BEGIN UPDATE ChangeCount SET Counter = Counter + 1 WHERE Area = 'Caches'; END;
CREATE TRIGGER IF NOT EXISTS TR_SysConfig_Update AFTER UPDATE ON SysConfig
  BEGIN UPDATE ChangeCount SET Counter = Counter + 1 WHERE Area = 'Caches'; END;
CREATE TRIGGER IF NOT EXISTS TR_SysConfig_Delete AFTER DELETE ON SysConfig
  BEGIN UPDATE ChangeCount SET Counter = Counter + 1 WHERE Area = 'Caches'; END;
CREATE TRIGGER IF NOT EXISTS TR_SysCaption_Insert AFTER INSERT ON SysCaption
  BEGIN UPDATE ChangeCount SET Counter = Counter + 1 WHERE Area = 'Caches'; END;
CREATE TRIGGER IF NOT EXISTS TR_SysCaption_Update AFTER UPDATE ON SysCaption
  BEGIN UPDATE ChangeCount SET Counter = Counter + 1 WHERE Area = 'Caches'; END;
CREATE TRIGGER IF NOT EXISTS TR_SysCaption_Delete AFTER DELETE ON SysCaption
  BEGIN UPDATE ChangeCount SET Counter = Counter + 1 WHERE Area = 'Caches'; END;

-- Failed logins in a row per login name (lower case, whether a member has it or not)
-- and the moment, in seconds since 1970, before which that name may not try again:
-- kept here so that the wait holds for every desk and every process.
CREATE TABLE IF NOT EXISTS LoginFailure (
  Name TEXT PRIMARY KEY,
  Failures INTEGER NOT NULL DEFAULT 0,
  NextTry INTEGER NOT NULL DEFAULT 0
);

-- Booking sites' feeds and the nights a room cannot be sold (layout 7): made here too,
-- so that an older database gets them when it is brought up.
CREATE TABLE IF NOT EXISTS ChannelFeed (
  ID TEXT COLLATE JETTEXT PRIMARY KEY,
  SiteName TEXT COLLATE JETTEXT,
  RoomID TEXT COLLATE JETTEXT,
  Address TEXT COLLATE JETTEXT,
  LastSync DATETEXT,
  LastResult TEXT COLLATE JETTEXT,
  IsDelete INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS ChannelStay (
  ReservationID TEXT COLLATE JETTEXT PRIMARY KEY,
  SiteName TEXT COLLATE JETTEXT,
  RoomID TEXT COLLATE JETTEXT,
  UID TEXT COLLATE JETTEXT
);
CREATE TABLE IF NOT EXISTS RoomOutOfOrder (
  ID TEXT COLLATE JETTEXT PRIMARY KEY,
  RoomID TEXT COLLATE JETTEXT,
  FromDate DATETEXT,
  ToDate DATETEXT,
  Reason TEXT COLLATE JETTEXT,
  Source TEXT COLLATE JETTEXT,
  UID TEXT COLLATE JETTEXT,
  IsDelete INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX IF NOT EXISTS IX_RoomOutOfOrder_Room ON RoomOutOfOrder (RoomID, FromDate, IsDelete);
CREATE INDEX IF NOT EXISTS IX_ChannelStay_Site ON ChannelStay (SiteName, RoomID);
-- The right to keep the booking sites' feeds; the administrator holds every right.
INSERT OR IGNORE INTO [Right] (ID, Name, SectionID, ListOrder, Description) VALUES
  (58, 'Booking site feeds', 10, 5, 'Register booking sites'' calendar feeds and sync them.');
UPDATE Role SET RightStr = RightStr || '|58'
  WHERE ID = '{8820FF68-10A1-11DF-BC0D-91E1B6EC7A9D}' AND ('|' || RightStr || '|') NOT LIKE '%|58|%';
-- Housekeeping (layout 8): each room's cleaning state; a room without a row is Clean.
-- Out of order is a period of RoomOutOfOrder whose Source is the hotel's.
CREATE TABLE IF NOT EXISTS RoomHousekeeping (
  RoomID TEXT COLLATE JETTEXT PRIMARY KEY,
  State INTEGER NOT NULL DEFAULT 1,
  ChangeTime DATETEXT,
  Changer TEXT COLLATE JETTEXT
);
-- The rights of the day's board and of housekeeping; the administrator holds every right.
INSERT OR IGNORE INTO [Right] (ID, Name, SectionID, ListOrder, Description) VALUES
  (59, 'Today''s board', 1, 8, 'Open the day''s arrivals, guests in house and departures.'),
  (60, 'Housekeeping', 6, 6, 'Open the rooms'' housekeeping states, change them and print the list.');
UPDATE Role SET RightStr = RightStr || '|59'
  WHERE ID = '{8820FF68-10A1-11DF-BC0D-91E1B6EC7A9D}' AND ('|' || RightStr || '|') NOT LIKE '%|59|%';
UPDATE Role SET RightStr = RightStr || '|60'
  WHERE ID = '{8820FF68-10A1-11DF-BC0D-91E1B6EC7A9D}' AND ('|' || RightStr || '|') NOT LIKE '%|60|%';

-- Closing the day and the registration card (layout 8): the closed days' table and
-- the two rights, for an older database too (its guests gain their identity columns
-- in the upgrade, which the engine cannot ask for here).
CREATE TABLE IF NOT EXISTS DayClose (
  ID TEXT COLLATE JETTEXT PRIMARY KEY,
  CloseDate TEXT COLLATE JETTEXT,
  ClosedByID TEXT COLLATE JETTEXT,
  ClosedBy TEXT COLLATE JETTEXT,
  ClosedTime DATETEXT,
  RoomsAvailable INTEGER,
  RoomsSold INTEGER,
  RoomRevenue DOUBLE,
  ServiceRevenue DOUBLE,
  Payments DOUBLE,
  ReportRows TEXT COLLATE JETTEXT
);
CREATE UNIQUE INDEX IF NOT EXISTS IX_DayClose_Date ON DayClose (CloseDate);
INSERT OR IGNORE INTO [Right] (ID, Name, SectionID, ListOrder, Description) VALUES
  (61, 'Close the day', 11, 8, 'Close a day: mark arrivals that did not come, store the end-of-day report.'),
  (62, 'Registration card', 1, 8, 'Print a guest''s registration card.');
UPDATE Role SET RightStr = RightStr || '|61'
  WHERE ID = '{8820FF68-10A1-11DF-BC0D-91E1B6EC7A9D}' AND ('|' || RightStr || '|') NOT LIKE '%|61|%';
UPDATE Role SET RightStr = RightStr || '|62'
  WHERE ID = '{8820FF68-10A1-11DF-BC0D-91E1B6EC7A9D}' AND ('|' || RightStr || '|') NOT LIKE '%|62|%';

