-- Velmora database: the rules the file itself keeps, whatever program or statement
-- writes, so that two desks racing cannot both win. The "IS NOT NULL" conditions
-- change nothing (NULLs never clash) but keep the engine from taking these indexes for
-- a plain "IsDelete = 0" listing, whose order would then change. One statement per rule, each
-- made on its own: where an older database already breaks a rule, that index is
-- left out (the plain index of indexes.sql still serves the reads) and the
-- conflict is logged when the database is opened.

-- A room is sold once a night. Cancelled and no-show nights carry IsDelete = 1 and
-- do not count, as in the availability search.
CREATE UNIQUE INDEX IF NOT EXISTS UX_RoomOccupation_LiveNight ON RoomOccupation (RoomID, OccupationDate) WHERE IsDelete = 0 AND RoomID IS NOT NULL;

-- Live reservation codes; a deleted reservation's code may be used again.
CREATE UNIQUE INDEX IF NOT EXISTS UX_Reservation_LiveCode ON Reservation (Code) WHERE IsDelete = 0 AND Code <> '';

-- One running number per counter name.
CREATE UNIQUE INDEX IF NOT EXISTS UX_BillNo_BillName ON BillNo (BillName);

-- Two live staff members of one name would lock each other out of login.
CREATE UNIQUE INDEX IF NOT EXISTS UX_Staff_LiveName ON Staff (Name) WHERE IsDelete = 0 AND Name IS NOT NULL;

-- One setting per key.
CREATE UNIQUE INDEX IF NOT EXISTS UX_SysConfig_Key ON SysConfig ([Section], Ident);
