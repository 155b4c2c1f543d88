-- Velmora database: every table and index the program reads and writes.
-- Text columns use the JETTEXT collation registered by the engine connection, so
-- equality and ordering ignore letter case like the statements expect. Date and
-- date-time columns hold yyyy-mm-dd or yyyy-mm-dd hh:nn:ss texts (DATETEXT has text
-- affinity). Columns are listed in the order of the insert statements of the program.
-- The indexes live in indexes.sql, which an older database is brought up to as well.
PRAGMA foreign_keys = OFF;

-- Administration ------------------------------------------------------------

CREATE TABLE Department (
  ID TEXT COLLATE JETTEXT PRIMARY KEY,
  Name TEXT COLLATE JETTEXT,
  IsDelete INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE Staff (
  ID TEXT COLLATE JETTEXT PRIMARY KEY,
  Name TEXT COLLATE JETTEXT,
  Code TEXT COLLATE JETTEXT,
  Password TEXT COLLATE JETTEXT,
  Department TEXT COLLATE JETTEXT,
  DepartmentID TEXT COLLATE JETTEXT,
  Occupation TEXT COLLATE JETTEXT,
  OccupationID TEXT COLLATE JETTEXT,
  Phone1 TEXT COLLATE JETTEXT,
  Phone2 TEXT COLLATE JETTEXT,
  Email TEXT COLLATE JETTEXT,
  Role TEXT COLLATE JETTEXT,
  RoleID TEXT COLLATE JETTEXT,
  Status INTEGER,
  IsDelete INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE StaffDescription (
  StaffID TEXT COLLATE JETTEXT PRIMARY KEY,
  Description TEXT COLLATE JETTEXT
);

CREATE TABLE Role (
  ID TEXT COLLATE JETTEXT PRIMARY KEY,
  Name TEXT COLLATE JETTEXT,
  RightStr TEXT COLLATE JETTEXT,
  Description TEXT COLLATE JETTEXT,
  IsDelete INTEGER NOT NULL DEFAULT 0
);

-- Right and Section are read-only: their rows come with the database.
CREATE TABLE [Right] (
  ID INTEGER PRIMARY KEY,
  Name TEXT COLLATE JETTEXT,
  SectionID INTEGER,
  ListOrder INTEGER,
  Description TEXT COLLATE JETTEXT
);

CREATE TABLE [Section] (
  ID INTEGER PRIMARY KEY,
  Name TEXT COLLATE JETTEXT,
  Description TEXT COLLATE JETTEXT
);

-- Settings, captions, counters and lookups --------------------------------

CREATE TABLE SysConfig (
  ID TEXT COLLATE JETTEXT PRIMARY KEY,
  [Section] TEXT COLLATE JETTEXT,
  Ident TEXT COLLATE JETTEXT,
  [Value] TEXT COLLATE JETTEXT
);

-- No key: a caption may be delivered twice, and the row read later wins.
CREATE TABLE SysCaption (
  LangIndex INTEGER,
  SectionName TEXT COLLATE JETTEXT,
  CaptionName TEXT COLLATE JETTEXT,
  [Value] TEXT COLLATE JETTEXT
);

CREATE TABLE BillNo (
  ID TEXT COLLATE JETTEXT PRIMARY KEY,
  BillSN INTEGER,
  BillName TEXT COLLATE JETTEXT
);

CREATE TABLE Lookup (
  ID TEXT COLLATE JETTEXT PRIMARY KEY,
  LookupName TEXT COLLATE JETTEXT,
  LookupCode TEXT COLLATE JETTEXT,
  Description TEXT COLLATE JETTEXT,
  LookupTypeID INTEGER,
  IsDelete INTEGER NOT NULL DEFAULT 0
);

-- Guests --------------------------------------------------------------------

CREATE TABLE Guest (
  ID TEXT COLLATE JETTEXT PRIMARY KEY,
  Name TEXT COLLATE JETTEXT,
  Gender INTEGER,
  Code TEXT COLLATE JETTEXT,
  Email TEXT COLLATE JETTEXT,
  Dear TEXT COLLATE JETTEXT,
  Phone1 TEXT COLLATE JETTEXT,
  Phone2 TEXT COLLATE JETTEXT,
  Identifier TEXT COLLATE JETTEXT,
  GuestTypeID TEXT COLLATE JETTEXT,
  GuestType TEXT COLLATE JETTEXT,
  CreditCardTypeID TEXT COLLATE JETTEXT,
  CreditCardType TEXT COLLATE JETTEXT,
  CreditCardNo TEXT COLLATE JETTEXT,
  ExpireMonth INTEGER,
  ExpireYear INTEGER,
  NameOnCard TEXT COLLATE JETTEXT,
  Address TEXT COLLATE JETTEXT,
  City TEXT COLLATE JETTEXT,
  State TEXT COLLATE JETTEXT,
  Country TEXT COLLATE JETTEXT,
  PostCode TEXT COLLATE JETTEXT,
  IsDelete INTEGER NOT NULL DEFAULT 0,
  InsertTime DATETEXT,
  InsertorID TEXT COLLATE JETTEXT,
  Insertor TEXT COLLATE JETTEXT,
  UpdateTime DATETEXT,
  UpdatorID TEXT COLLATE JETTEXT,
  Updator TEXT COLLATE JETTEXT,
  Nationality TEXT COLLATE JETTEXT,
  BirthDate TEXT COLLATE JETTEXT,
  IDType TEXT COLLATE JETTEXT,
  IDNumber TEXT COLLATE JETTEXT,
  IDCountry TEXT COLLATE JETTEXT,
  IDExpiry TEXT COLLATE JETTEXT
);

CREATE TABLE GuestDescription (
  GuestID TEXT COLLATE JETTEXT PRIMARY KEY,
  Description TEXT COLLATE JETTEXT
);

-- Rooms and rates -----------------------------------------------------------

CREATE TABLE RoomType (
  ID TEXT COLLATE JETTEXT PRIMARY KEY,
  Name TEXT COLLATE JETTEXT,
  Code TEXT COLLATE JETTEXT,
  AdultNum INTEGER,
  ChildNum INTEGER,
  InfantNum INTEGER,
  BedTypeID TEXT COLLATE JETTEXT,
  BedType TEXT COLLATE JETTEXT,
  CanSmoking INTEGER,
  IsDelete INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE RoomTypeDescription (
  RoomTypeID TEXT COLLATE JETTEXT PRIMARY KEY,
  Description TEXT COLLATE JETTEXT
);

CREATE TABLE Room (
  ID TEXT COLLATE JETTEXT PRIMARY KEY,
  Name TEXT COLLATE JETTEXT,
  Code TEXT COLLATE JETTEXT,
  RoomNo TEXT COLLATE JETTEXT,
  RoomTypeID TEXT COLLATE JETTEXT,
  RoomType TEXT COLLATE JETTEXT,
  AdultNum INTEGER,
  ChildNum INTEGER,
  InfantNum INTEGER,
  BedTypeID TEXT COLLATE JETTEXT,
  BedType TEXT COLLATE JETTEXT,
  CanSmoking INTEGER,
  IsDelete INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE RoomDescription (
  RoomID TEXT COLLATE JETTEXT PRIMARY KEY,
  Description TEXT COLLATE JETTEXT
);

CREATE TABLE RoomRate (
  ID TEXT COLLATE JETTEXT PRIMARY KEY,
  RoomTypeID TEXT COLLATE JETTEXT,
  RoomType TEXT COLLATE JETTEXT,
  Name TEXT COLLATE JETTEXT,
  RateTypeID TEXT COLLATE JETTEXT,
  RateType TEXT COLLATE JETTEXT,
  Status INTEGER,
  IsDelete INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE RatePlan (
  RoomRateID TEXT COLLATE JETTEXT,
  RateDate DATETEXT,
  Rate DOUBLE,
  RoomTypeID TEXT COLLATE JETTEXT,
  RoomRate TEXT COLLATE JETTEXT,
  PRIMARY KEY (RoomRateID, RateDate)
);

CREATE TABLE TaxRatio (
  ID TEXT COLLATE JETTEXT PRIMARY KEY,
  TaxName TEXT COLLATE JETTEXT,
  TaxRatio DOUBLE,
  IsDelete INTEGER NOT NULL DEFAULT 0
);

-- Services ------------------------------------------------------------------

CREATE TABLE Service (
  ID TEXT COLLATE JETTEXT PRIMARY KEY,
  Name TEXT COLLATE JETTEXT,
  Code TEXT COLLATE JETTEXT,
  ServiceTypeID TEXT COLLATE JETTEXT,
  ServiceType TEXT COLLATE JETTEXT,
  Rate DOUBLE,
  Status INTEGER,
  IsDelete INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE ServiceDescription (
  ServiceID TEXT COLLATE JETTEXT PRIMARY KEY,
  Description TEXT COLLATE JETTEXT
);

-- Reservations --------------------------------------------------------------

-- RowVersion is raised by every change to a reservation or its lines, so that a
-- desk saving what it read earlier notices that another desk changed it meanwhile.
CREATE TABLE Reservation (
  ID TEXT COLLATE JETTEXT PRIMARY KEY,
  Code TEXT COLLATE JETTEXT,
  Status INTEGER,
  BuildTime DATETEXT,
  BuilderID TEXT COLLATE JETTEXT,
  Builder TEXT COLLATE JETTEXT,
  SourceID TEXT COLLATE JETTEXT,
  Source TEXT COLLATE JETTEXT,
  GuaranteeID TEXT COLLATE JETTEXT,
  Guarantee TEXT COLLATE JETTEXT,
  CheckInDate DATETEXT,
  CheckOutDate DATETEXT,
  AdultNum INTEGER,
  ChildNum INTEGER,
  InfantNum INTEGER,
  RoomID TEXT COLLATE JETTEXT,
  Room TEXT COLLATE JETTEXT,
  GuestID TEXT COLLATE JETTEXT,
  GuestName TEXT COLLATE JETTEXT,
  GuestEmail TEXT COLLATE JETTEXT,
  GuestPhone TEXT COLLATE JETTEXT,
  SpecialRequest TEXT COLLATE JETTEXT,
  Address TEXT COLLATE JETTEXT,
  City TEXT COLLATE JETTEXT,
  State TEXT COLLATE JETTEXT,
  Country TEXT COLLATE JETTEXT,
  PostCode TEXT COLLATE JETTEXT,
  RoomTotal DOUBLE,
  ServiceTotal DOUBLE,
  TaxRatio DOUBLE,
  Tax DOUBLE,
  TaxTotal DOUBLE,
  Discount DOUBLE,
  Total DOUBLE,
  Paid DOUBLE,
  Balance DOUBLE,
  IsDelete INTEGER NOT NULL DEFAULT 0,
  InsertTime DATETEXT,
  InsertorID TEXT COLLATE JETTEXT,
  Insertor TEXT COLLATE JETTEXT,
  UpdateTime DATETEXT,
  UpdatorID TEXT COLLATE JETTEXT,
  Updator TEXT COLLATE JETTEXT,
  RowVersion INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE ReservationDescription (
  ReservationID TEXT COLLATE JETTEXT PRIMARY KEY,
  Description TEXT COLLATE JETTEXT
);

-- One row per night of a stay.
CREATE TABLE RoomOccupation (
  ID TEXT COLLATE JETTEXT PRIMARY KEY,
  RoomID TEXT COLLATE JETTEXT,
  RoomTypeID TEXT COLLATE JETTEXT,
  ReservationID TEXT COLLATE JETTEXT,
  ReservationStatus INTEGER,
  GuestID TEXT COLLATE JETTEXT,
  GuestName TEXT COLLATE JETTEXT,
  OccupationDate DATETEXT,
  Rate DOUBLE,
  IsDelete INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE ReservationService (
  ID TEXT COLLATE JETTEXT PRIMARY KEY,
  ReservationID TEXT COLLATE JETTEXT,
  ServiceTime DATETEXT,
  ServiceID TEXT COLLATE JETTEXT,
  ServiceName TEXT COLLATE JETTEXT,
  ServiceCode TEXT COLLATE JETTEXT,
  ServiceTypeID TEXT COLLATE JETTEXT,
  ServiceType TEXT COLLATE JETTEXT,
  Rate DOUBLE,
  Quantity INTEGER,
  Subtotal DOUBLE,
  IsDelete INTEGER NOT NULL DEFAULT 0
);

CREATE TABLE ReservationPayment (
  ID TEXT COLLATE JETTEXT PRIMARY KEY,
  ReservationID TEXT COLLATE JETTEXT,
  PayTypeID TEXT COLLATE JETTEXT,
  PayType TEXT COLLATE JETTEXT,
  CreditCardTypeID TEXT COLLATE JETTEXT,
  CreditCardType TEXT COLLATE JETTEXT,
  CreditCardNo TEXT COLLATE JETTEXT,
  ExpireMonth INTEGER,
  ExpireYear INTEGER,
  NameOnCard TEXT COLLATE JETTEXT,
  RefNo TEXT COLLATE JETTEXT,
  Total DOUBLE,
  PayTime DATETEXT,
  ListOrder INTEGER,
  IsDelete INTEGER NOT NULL DEFAULT 0
);

-- Booking sites: one calendar feed per site and room, read by feeds sync.
CREATE TABLE ChannelFeed (
  ID TEXT COLLATE JETTEXT PRIMARY KEY,
  SiteName TEXT COLLATE JETTEXT,
  RoomID TEXT COLLATE JETTEXT,
  Address TEXT COLLATE JETTEXT,
  LastSync DATETEXT,
  LastResult TEXT COLLATE JETTEXT,
  IsDelete INTEGER NOT NULL DEFAULT 0
);

-- The event of a site's feed a stay was made from (its UID, as the site wrote it).
CREATE TABLE ChannelStay (
  ReservationID TEXT COLLATE JETTEXT PRIMARY KEY,
  SiteName TEXT COLLATE JETTEXT,
  RoomID TEXT COLLATE JETTEXT,
  UID TEXT COLLATE JETTEXT
);

-- Nights a room cannot be sold: closed on a booking site, or out of order. ToDate is
-- the first night free again.
CREATE TABLE RoomOutOfOrder (
  ID TEXT COLLATE JETTEXT PRIMARY KEY,
  RoomID TEXT COLLATE JETTEXT,
  FromDate DATETEXT,
  ToDate DATETEXT,
  Reason TEXT COLLATE JETTEXT,
  Source TEXT COLLATE JETTEXT,
  UID TEXT COLLATE JETTEXT,
  IsDelete INTEGER NOT NULL DEFAULT 0
);

-- What was done to a reservation, when, by whom and at which desk: one row per change,
-- written in the change's own transaction. Detail says what changed from what to what.
CREATE TABLE ReservationHistory (
  ID TEXT COLLATE JETTEXT PRIMARY KEY,
  ReservationID TEXT COLLATE JETTEXT,
  ChangeTime DATETEXT,
  StaffID TEXT COLLATE JETTEXT,
  Staff TEXT COLLATE JETTEXT,
  Desk TEXT COLLATE JETTEXT,
  Action TEXT COLLATE JETTEXT,
  Detail TEXT COLLATE JETTEXT,
  ListOrder INTEGER
);
CREATE INDEX IF NOT EXISTS IX_ReservationHistory_Reservation ON ReservationHistory (ReservationID, ListOrder);
-- Each room's housekeeping state: 1 Clean, 2 Dirty, 3 Inspected (a room without a row
-- is Clean), who set it and when. Out of order is a period of RoomOutOfOrder.
CREATE TABLE RoomHousekeeping (
  RoomID TEXT COLLATE JETTEXT PRIMARY KEY,
  State INTEGER NOT NULL DEFAULT 1,
  ChangeTime DATETEXT,
  Changer TEXT COLLATE JETTEXT
);

-- A closed day: who closed it and when, its main figures, and the end-of-day report's
-- rows as they read then (JSON), so that the report of that day never changes.
CREATE TABLE DayClose (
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
