-- Velmora database on a PostgreSQL server: every table the program reads and writes,
-- the same tables and columns as schema.sql (a test compares them). Names and texts
-- use the collation vm_text (letter case ignored, accents kept, as the embedded
-- engine compares them); identifiers, dates and date-times are upper-case GUIDs and
-- yyyy-mm-dd[ hh:nn:ss] texts, compared byte by byte ("C"), which keeps joins fast.
-- Money stays double precision so that both engines give the same sums to the cent;
-- flags stay integers because the statements compare them with 0 and 1.

-- Administration ------------------------------------------------------------

CREATE TABLE Department (
  ID text COLLATE "C" PRIMARY KEY,
  Name text COLLATE vm_text,
  IsDelete integer NOT NULL DEFAULT 0
);

CREATE TABLE Staff (
  ID text COLLATE "C" PRIMARY KEY,
  Name text COLLATE vm_text,
  Code text COLLATE vm_text,
  Password text COLLATE vm_text,
  Department text COLLATE vm_text,
  DepartmentID text COLLATE "C",
  Occupation text COLLATE vm_text,
  OccupationID text COLLATE "C",
  Phone1 text COLLATE vm_text,
  Phone2 text COLLATE vm_text,
  Email text COLLATE vm_text,
  Role text COLLATE vm_text,
  RoleID text COLLATE "C",
  Status integer,
  IsDelete integer NOT NULL DEFAULT 0
);

CREATE TABLE StaffDescription (
  StaffID text COLLATE "C" PRIMARY KEY,
  Description text COLLATE vm_text
);

CREATE TABLE Role (
  ID text COLLATE "C" PRIMARY KEY,
  Name text COLLATE vm_text,
  RightStr text COLLATE vm_text,
  Description text COLLATE vm_text,
  IsDelete integer NOT NULL DEFAULT 0
);

-- Right and Section are read-only: their rows come with the database.
CREATE TABLE "right" (
  ID integer PRIMARY KEY,
  Name text COLLATE vm_text,
  SectionID integer,
  ListOrder integer,
  Description text COLLATE vm_text
);

CREATE TABLE "section" (
  ID integer PRIMARY KEY,
  Name text COLLATE vm_text,
  Description text COLLATE vm_text
);

-- Settings, captions, counters and lookups --------------------------------

CREATE TABLE SysConfig (
  ID text COLLATE "C" PRIMARY KEY,
  "section" text COLLATE vm_text,
  Ident text COLLATE vm_text,
  "value" text COLLATE vm_text
);

-- No key: a caption may be delivered twice, and the row read later wins.
CREATE TABLE SysCaption (
  LangIndex integer,
  SectionName text COLLATE vm_text,
  CaptionName text COLLATE vm_text,
  "value" text COLLATE vm_text
);

CREATE TABLE BillNo (
  ID text COLLATE "C" PRIMARY KEY,
  BillSN integer,
  BillName text COLLATE vm_text
);

CREATE TABLE Lookup (
  ID text COLLATE "C" PRIMARY KEY,
  LookupName text COLLATE vm_text,
  LookupCode text COLLATE vm_text,
  Description text COLLATE vm_text,
  LookupTypeID integer,
  IsDelete integer NOT NULL DEFAULT 0
);

-- Guests --------------------------------------------------------------------

CREATE TABLE Guest (
  ID text COLLATE "C" PRIMARY KEY,
  Name text COLLATE vm_text,
  Gender integer,
  Code text COLLATE vm_text,
  Email text COLLATE vm_text,
  Dear text COLLATE vm_text,
  Phone1 text COLLATE vm_text,
  Phone2 text COLLATE vm_text,
  Identifier text COLLATE vm_text,
  GuestTypeID text COLLATE "C",
  GuestType text COLLATE vm_text,
  CreditCardTypeID text COLLATE "C",
  CreditCardType text COLLATE vm_text,
  CreditCardNo text COLLATE vm_text,
  ExpireMonth integer,
  ExpireYear integer,
  NameOnCard text COLLATE vm_text,
  Address text COLLATE vm_text,
  City text COLLATE vm_text,
  State text COLLATE vm_text,
  Country text COLLATE vm_text,
  PostCode text COLLATE vm_text,
  IsDelete integer NOT NULL DEFAULT 0,
  InsertTime text COLLATE "C",
  InsertorID text COLLATE "C",
  Insertor text COLLATE vm_text,
  UpdateTime text COLLATE "C",
  UpdatorID text COLLATE "C",
  Updator text COLLATE vm_text
);

CREATE TABLE GuestDescription (
  GuestID text COLLATE "C" PRIMARY KEY,
  Description text COLLATE vm_text
);

-- Rooms and rates -----------------------------------------------------------

CREATE TABLE RoomType (
  ID text COLLATE "C" PRIMARY KEY,
  Name text COLLATE vm_text,
  Code text COLLATE vm_text,
  AdultNum integer,
  ChildNum integer,
  InfantNum integer,
  BedTypeID text COLLATE "C",
  BedType text COLLATE vm_text,
  CanSmoking integer,
  IsDelete integer NOT NULL DEFAULT 0
);

CREATE TABLE RoomTypeDescription (
  RoomTypeID text COLLATE "C" PRIMARY KEY,
  Description text COLLATE vm_text
);

CREATE TABLE Room (
  ID text COLLATE "C" PRIMARY KEY,
  Name text COLLATE vm_text,
  Code text COLLATE vm_text,
  RoomNo text COLLATE vm_text,
  RoomTypeID text COLLATE "C",
  RoomType text COLLATE vm_text,
  AdultNum integer,
  ChildNum integer,
  InfantNum integer,
  BedTypeID text COLLATE "C",
  BedType text COLLATE vm_text,
  CanSmoking integer,
  IsDelete integer NOT NULL DEFAULT 0
);

CREATE TABLE RoomDescription (
  RoomID text COLLATE "C" PRIMARY KEY,
  Description text COLLATE vm_text
);

CREATE TABLE RoomRate (
  ID text COLLATE "C" PRIMARY KEY,
  RoomTypeID text COLLATE "C",
  RoomType text COLLATE vm_text,
  Name text COLLATE vm_text,
  RateTypeID text COLLATE "C",
  RateType text COLLATE vm_text,
  Status integer,
  IsDelete integer NOT NULL DEFAULT 0
);

CREATE TABLE RatePlan (
  RoomRateID text COLLATE "C",
  RateDate text COLLATE "C",
  Rate double precision,
  RoomTypeID text COLLATE "C",
  RoomRate text COLLATE vm_text,
  PRIMARY KEY (RoomRateID, RateDate)
);

CREATE TABLE TaxRatio (
  ID text COLLATE "C" PRIMARY KEY,
  TaxName text COLLATE vm_text,
  TaxRatio double precision,
  IsDelete integer NOT NULL DEFAULT 0
);

-- Services ------------------------------------------------------------------

CREATE TABLE Service (
  ID text COLLATE "C" PRIMARY KEY,
  Name text COLLATE vm_text,
  Code text COLLATE vm_text,
  ServiceTypeID text COLLATE "C",
  ServiceType text COLLATE vm_text,
  Rate double precision,
  Status integer,
  IsDelete integer NOT NULL DEFAULT 0
);

CREATE TABLE ServiceDescription (
  ServiceID text COLLATE "C" PRIMARY KEY,
  Description text COLLATE vm_text
);

-- Reservations --------------------------------------------------------------

-- RowVersion is raised by every change to a reservation or its lines, so that a
-- desk saving what it read earlier notices that another desk changed it meanwhile.
CREATE TABLE Reservation (
  ID text COLLATE "C" PRIMARY KEY,
  Code text COLLATE vm_text,
  Status integer,
  BuildTime text COLLATE "C",
  BuilderID text COLLATE "C",
  Builder text COLLATE vm_text,
  SourceID text COLLATE "C",
  Source text COLLATE vm_text,
  GuaranteeID text COLLATE "C",
  Guarantee text COLLATE vm_text,
  CheckInDate text COLLATE "C",
  CheckOutDate text COLLATE "C",
  AdultNum integer,
  ChildNum integer,
  InfantNum integer,
  RoomID text COLLATE "C",
  Room text COLLATE vm_text,
  GuestID text COLLATE "C",
  GuestName text COLLATE vm_text,
  GuestEmail text COLLATE vm_text,
  GuestPhone text COLLATE vm_text,
  SpecialRequest text COLLATE vm_text,
  Address text COLLATE vm_text,
  City text COLLATE vm_text,
  State text COLLATE vm_text,
  Country text COLLATE vm_text,
  PostCode text COLLATE vm_text,
  RoomTotal double precision,
  ServiceTotal double precision,
  TaxRatio double precision,
  Tax double precision,
  TaxTotal double precision,
  Discount double precision,
  Total double precision,
  Paid double precision,
  Balance double precision,
  IsDelete integer NOT NULL DEFAULT 0,
  InsertTime text COLLATE "C",
  InsertorID text COLLATE "C",
  Insertor text COLLATE vm_text,
  UpdateTime text COLLATE "C",
  UpdatorID text COLLATE "C",
  Updator text COLLATE vm_text,
  RowVersion integer NOT NULL DEFAULT 0
);

CREATE TABLE ReservationDescription (
  ReservationID text COLLATE "C" PRIMARY KEY,
  Description text COLLATE vm_text
);

-- One row per night of a stay.
CREATE TABLE RoomOccupation (
  ID text COLLATE "C" PRIMARY KEY,
  RoomID text COLLATE "C",
  RoomTypeID text COLLATE "C",
  ReservationID text COLLATE "C",
  ReservationStatus integer,
  GuestID text COLLATE "C",
  GuestName text COLLATE vm_text,
  OccupationDate text COLLATE "C",
  Rate double precision,
  IsDelete integer NOT NULL DEFAULT 0
);

CREATE TABLE ReservationService (
  ID text COLLATE "C" PRIMARY KEY,
  ReservationID text COLLATE "C",
  ServiceTime text COLLATE "C",
  ServiceID text COLLATE "C",
  ServiceName text COLLATE vm_text,
  ServiceCode text COLLATE vm_text,
  ServiceTypeID text COLLATE "C",
  ServiceType text COLLATE vm_text,
  Rate double precision,
  Quantity integer,
  Subtotal double precision,
  IsDelete integer NOT NULL DEFAULT 0
);

CREATE TABLE ReservationPayment (
  ID text COLLATE "C" PRIMARY KEY,
  ReservationID text COLLATE "C",
  PayTypeID text COLLATE "C",
  PayType text COLLATE vm_text,
  CreditCardTypeID text COLLATE "C",
  CreditCardType text COLLATE vm_text,
  CreditCardNo text COLLATE vm_text,
  ExpireMonth integer,
  ExpireYear integer,
  NameOnCard text COLLATE vm_text,
  RefNo text COLLATE vm_text,
  Total double precision,
  PayTime text COLLATE "C",
  ListOrder integer,
  IsDelete integer NOT NULL DEFAULT 0
);
