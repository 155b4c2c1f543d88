#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <memory>
#include <vector>

#include "model/Captions.h"
#include "model/DepartmentClasses.h"
#include "model/RoleDSClasses.h"
#include "model/OperationResult.h"
#include "model/StaffDSClasses.h"
#include "data/SQLUtils.h"
#include "data/SysConfigDSClasses.h"

class TMainDataModule;
class TQuery;
class THashTable;
class QDate;
class TReservation;
class TReservationList;
class TRoomOccupationList;
class TReservationServiceList;
class TReservationPaymentList;
class TLookup;
class TLookupList;
class TGuest;
class TGuestList;
class TService;
class TServiceList;
class TRoomType;
class TRoomTypeList;
class TRoom;
class TRoomList;
class TTaxRatio;
class TTaxRatioList;
class TRoomRate;
class TRoomRateList;
class TRatePlanRecordList;
class TRoomSelectList;
class TRightList;
class TRoomSearchList;
class TSectionList;
class TReportList;
struct TTodayLists;
struct TRoomStateRow;
enum class TRoomState;
struct TDayClose;

inline constexpr int kLookupTypeCount = 9;

// Why a reservation operation stored nothing, for the message the desk shows.
struct TStoreRefusal {
  enum TKind {
    None,
    RoomTaken,      // a live reservation holds Room on Night
    Changed,        // the reservation was changed (or deleted) since it was read
    StatusChanged,  // its stored status is no longer the one shown
    WrongStatus,    // its status does not allow the step
    NotFound,       // no live reservation has that ID
    Failed          // the database could not be read or written
  };
  TKind Kind = None;
  QString Room;   // RoomTaken: the room's name
  QString Night;  // RoomTaken: "yyyy-mm-dd"
  int Status = 0; // StatusChanged, WrongStatus: the stored status
};
// The answer of a "is this name taken" check: Failed when the check itself could not
// be read, so that it is told neither as taken nor as free (the save must stop, and
// say why: ReadFailureCause).
enum class TNameCheck { Free, Taken, Failed };

// The stay as it really happens (FrameManagerStayChanges.cpp): what a change to a
// stored stay is asked to do, and what it did (or would do).
struct TStayChange {
  enum TKind {
    Dates,       // the check-out moves to CheckOut: extends or shortens the stay
    Move,        // the nights from From to the end go to RoomID
    CheckOut,    // the guest leaves today: early (ReleaseUnused), on time or late (extended first)
    NoShow,      // the guest never came (WithFee: a no-show fee line)
    UndoCheckIn  // a check-in made today by mistake: back to Confirmed
  };
  TKind Kind = Dates;
  QString ReservationID;
  int ShownVersion = -1;   // the row version the desk read; -1 takes the stored one
  QDate NewCheckOut;       // Dates: the new check-out date
  QString RoomID;          // Move: the room the nights go to
  QDate From;              // Move: the first night moved (invalid: today for a stay in house, else arrival)
  bool Reprice = false;    // Move: the nights take the new room's rate instead of keeping theirs
  bool ReleaseUnused = false;  // CheckOut: the nights booked after today may be released
  bool WithFee = false;    // NoShow
  QDate Today;             // invalid: the current date
};
struct TStayChangeOutcome {
  QString Code, GuestName;
  QString CheckInBefore, CheckOutBefore, CheckOutAfter;  // "yyyy-mm-dd"
  double TotalBefore = 0, TotalAfter = 0;
  double RoomTotalBefore = 0, RoomTotalAfter = 0;
  int NightsAdded = 0, NightsReleased = 0, NightsMoved = 0;
  int UnusedNights = 0;    // CheckOut: nights booked after today
  double Fee = 0;          // NoShow with fee
  QString Action, Detail;  // the history row written
  int RowVersion = 0;      // after the change (before it, when not stored)
};
// One row of a reservation's history.
struct TReservationHistoryRow {
  QString ChangeTime, Staff, Desk, Action, Detail;
};


inline constexpr int kLangEnglish = 1;
inline constexpr int kLangSpanish = 2;

// What was stored at one moment, taken before a list is read, so that showing the list
// again can skip a search that would read the same rows. Unknown (never equal to a
// later mark) when the engine keeps no such counts.
struct TDataMark {
  qint64 Commits = -1;     // other connections' commits, as the engine counts them
  qint64 OwnChanges = -1;  // rows this connection changed
  [[nodiscard]] bool Known() const { return Commits >= 0 && OwnChanges >= 0; }
};

// The one object through which every statement runs, and the holder of the caches:
// the logged-in staff member and rights, departments, staff, roles, settings and
// captions. Reached program-wide through FrameManager.
//
// Reads. Every operation that fills a list or a record answers with a TResult: done,
// or failed with the engine's cause (never refused). A list a read fails on holds at
// most the rows read before the failure, none when its statement could not run: it
// is never to be taken for the answer, and a caller that got Failed says so (the
// screens with the cause and "search again", velmora-cli with the cause and a
// non-zero exit). A record a read fails on is left as it was.
class TFrameManager {
 public:
  // Connects dataModule to the configured database (the result is not examined here:
  // the first load then fails). The data module must outlive the frame manager.
  explicit TFrameManager(TMainDataModule* dataModule);
  // As above, on the given database file.
  TFrameManager(TMainDataModule* dataModule, const QString& databaseFile);
  ~TFrameManager();
  TFrameManager(const TFrameManager&) = delete;
  TFrameManager& operator=(const TFrameManager&) = delete;

  // Loads departments, staff, roles, settings, captions and the money format.
  // Raises EDatabaseError, with the cause, when departments, staff, roles or settings
  // cannot be read (captions that cannot be read leave the English defaults).
  void InitCaches();

  // Query operations: set the statement and open/execute. Every engine error is
  // swallowed (a failed open leaves the query closed); the result tells whether the
  // statement ran, for callers that must not report a failed write as done.
  [[nodiscard]] bool OpenQuery(const QString& statement);
  [[nodiscard]] bool ExecQuery(const QString& statement);
  [[nodiscard]] bool OpenControlQuery(const QString& statement);
  [[nodiscard]] bool ExecControlQuery(const QString& statement);
  // The same for a statement with numbered parameters ?1, ?2, ... and their values
  // (see TQuery::SetSQL): for the many small statements an operation repeats, whose
  // text then stays the same and is found prepared, with only the values bound.
  [[nodiscard]] bool OpenQuery(const char* statement, std::initializer_list<TSQLParam> params);
  [[nodiscard]] bool ExecQuery(const char* statement, std::initializer_list<TSQLParam> params);
  [[nodiscard]] bool OpenControlQuery(const char* statement, std::initializer_list<TSQLParam> params);
  [[nodiscard]] bool ExecControlQuery(const char* statement, std::initializer_list<TSQLParam> params);
  // The same with the values in a list: the statements a table binder makes.
  [[nodiscard]] bool ExecQuery(const char* statement, const std::vector<TSQLParam>& params);
  TQuery* MainQuery() const { return FMainQuery; }
  TQuery* ControlQuery() const { return FControlQuery; }

  // Captions.
  TResult LoadCaptions();
  TResult ReloadCaptions();
  [[nodiscard]] QString GetCaption(const QString& section, const QString& ident, const QString& def) const;
  void LoadLookupTypeNames();
  // Display name of lookup type 1..9 (empty outside).
  [[nodiscard]] QString LookupTypeName(int lookupType) const;
  static QString LookupTypeEnglishName(int lookupType);

  // Hotel-wide settings.
  TResult LoadSysConfig();
  [[nodiscard]] int GetConfigInt(const QString& section, const QString& ident, int def) const;
  [[nodiscard]] QString GetConfigStr(const QString& section, const QString& ident, const QString& def) const;
  void SetConfigInt(const QString& section, const QString& ident, int value);
  void SetConfigStr(const QString& section, const QString& ident, const QString& value);
  // Writes the entries of the section changed since they were read or last saved, as
  // one change (a key another desk stored meanwhile is updated, not doubled); false,
  // with nothing written, when a write failed.
  TResult SaveSysConfigSection(const QString& section);

  // Another desk's changes. Every write to staff, roles, departments, settings or
  // captions moves a counter in the database; -1 when it cannot be read.
  [[nodiscard]] qint64 ReadChangeCounter() const;
  // Reads staff, departments, roles, settings, captions and the current member's
  // rights again when the counter moved since they were read; true when it did.
  [[nodiscard]] bool RefreshChangedCaches();
  // The mark of what is stored now (FrameManagerChanges.cpp), and whether anything
  // was stored since mark, here or at another desk; "changed" whenever it cannot tell.
  [[nodiscard]] TDataMark DataMark() const;
  [[nodiscard]] bool DataChangedSince(const TDataMark& mark) const;
  // Why the last change to the database failed, in the user's words (disk full, a lock
  // held by another program, a read-only file, ...), to follow a screen's own "could
  // not be saved" message; empty when no statement failed since the change began.
  [[nodiscard]] QString FailureCause() const;
  // Why the last read failed, in the user's words (what a read's Failed result carries).
  [[nodiscard]] QString ReadFailureCause() const;
  [[nodiscard]] QString GetCompanyName() const;
  const QString& CurrencySymbol() const { return FCurrencySymbol; }
  const QString& MoneyFormat() const { return FMoneyFormat; }

  // Login and rights.
  // The user name when exactly one live, active staff member of that name has that
  // password (either kind of stored digest); the current staff member and the rights
  // are then replaced, and a digest of the delivered kind is rewritten in the current
  // kind. Empty otherwise, with the current staff member and rights as they were.
  // After failed attempts the name (known or not) must wait before the next one, longer
  // with every failure, as the database keeps it for every desk and process: an attempt
  // made sooner is refused without looking at the password, and LoginWaitSeconds then
  // tells how long is left. A name no member has costs the same work as a wrong password.
  // notRead, when given, is set when the empty answer came from a database that could
  // not be read (ReadFailureCause says why), not from the name or password.
  [[nodiscard]] QString Login(const QString& userName, const QString& password, bool* notRead = nullptr);
  // The seconds the last refused Login left to wait; 0 when it was refused for its password.
  int LoginWaitSeconds() const { return FLoginWait; }
  // The wait that follows the given number of failures in a row.
  static int LoginDelaySeconds(int failures);
  // True when the logged-in member's password is the empty one a new member or a reset
  // starts with, to be replaced (ChangePassword) before anything else.
  bool MustSetPassword() const;
  // True while the administrator "Admin" logs in with the empty password (what the
  // login screen may then tell).
  bool DefaultLoginOpen();
  // Nobody is logged in any more (a first login whose password was not chosen).
  void Logout();
  bool HasRight(const QString& formName, const QString& actionName) const;
  // True when the logged-in member, as stored now, holds every right rightStr grants.
  bool HoldsRights(const QString& rightStr);
  // The display name of the right that grants formName.actionName (the key itself
  // when no right grants it).
  QString RightName(const QString& formName, const QString& actionName);
  // The staff name when oldPassword was right and the new password is stored; empty
  // otherwise. notSaved, when given, is set when the empty result came from a database
  // that could not be read or written, not from a wrong old password.
  [[nodiscard]] QString ChangePassword(const QString& oldPassword, const QString& newPassword, bool* notSaved = nullptr);
  // Sets the staff member's password to the empty one (a new digest) and reloads the
  // cached staff list; false when it was not stored.
  TResult ResetPassword(const QString& staffID);
  TStaff* GetCurrentStaff() const { return FCurrentStaff.get(); }
  const QString& RightsText() const { return FRightsText; }
  // The delivered kind of digest (MD5 of the password and the fixed salt), still
  // accepted by Login; new passwords are stored through NewPasswordDigest.
  static QString PasswordDigest(const QString& password);

  // Staff, department and role caches.
  void LoadDepartments();  // raises on error
  TDepartmentList* GetDepartments() const { return FDepartments.get(); }
  // Reads the departments again; failed (the list then empty) when they could not be read.
  TResult ReloadDepartments();
  TResult LoadStaffList();
  TStaffList* GetStaffList() const { return FStaffList.get(); }
  TResult LoadRoles();
  TRoleList* GetRoles() const { return FRoles.get(); }

  // Reservation status
  // Fixed names and the allowed transitions; they need no database (ReservationDSClasses
  // offers the same as free functions).
  static QString GetStatusName(int code);
  static int GetStatusCode(const QString& name);
  // Clears list, then fills it with the names offered for a reservation of status code.
  static void GetStatusList(int code, QStringList* list);

  // Reservation store
  // Fills list with the live reservations of the period [fromDate, toDate] (which date
  // counts is the period type of Config.ini) whose guest name, e-mail or phone contains
  // guestText and whose room contains roomText; blank texts do not filter.
  TResult SearchReservations(TReservationList* list, const QString& guestText,
                          const QString& roomText, const QDate& fromDate, const QDate& toDate);
  // The same search reading only the columns the reservation list shows
  // (TReservationRows::kListColumnNames): its records lack the rest until LoadReservation
  // and TReservation::TakeUnlisted make one whole.
  TResult SearchReservationList(TReservationList* list, const QString& guestText, const QString& roomText,
                                const QDate& fromDate, const QDate& toDate);
  // Fills reservation with the stored row of id (deleted or not); with no such row it
  // is left untouched. Failed when the row cannot be read.
  TResult LoadReservation(TReservation* reservation, const QString& id);
  // The line loaders clear list first and answer whether every line was read. On
  // false the list is empty (never a part of the lines) and must not be saved back
  // with SaveReservation, which would replace the stored lines with it: whoever loads
  // to save stops there (ReadFailureCause says why). Room-nights are loaded deleted or
  // not; services and payments only live ones, payments in list order.
  TResult LoadRoomOccupations(TRoomOccupationList* list, const QString& id);
  TResult LoadReservationServices(TReservationServiceList* list, const QString& id);
  TResult LoadReservationPayments(TReservationPaymentList* list, const QString& id);
  // Stores the reservation and replaces all its lines with the given ones (new line IDs,
  // the reservation's ID, status and guest copied into them) as one change. A new
  // reservation gets its ID here. An existing one is stored only when its row version
  // is still the one in the record (then raised in both). False when anything failed
  // or was refused (why in refusal: room taken, changed meanwhile): then the database
  // is as before and the reservation's ID and version are as before the call (the
  // lines' fields may have been set).
  TResult SaveReservation(TReservation* reservation, TRoomOccupationList* roomNights,
                       TReservationPaymentList* payments, TReservationServiceList* services,
                       TStoreRefusal* refusal = nullptr);
  // The status changes of the list, the chart and the command line, each one change
  // that raises the row version. With shownStatus (not 0) they act only while the
  // stored status is still that one; the step must be one the stored status allows.
  // False, with nothing changed and why in refusal, otherwise.
  // Marks the reservation and all its lines deleted.
  TResult DeleteReservation(const QString& id, int shownStatus = 0, TStoreRefusal* refusal = nullptr);
  // Status 3 (4) on the reservation and its room-nights; no audit columns touched.
  TResult CheckInReservation(const QString& id, int shownStatus = 0, TStoreRefusal* refusal = nullptr);
  TResult CheckOutReservation(const QString& id, int shownStatus = 0, TStoreRefusal* refusal = nullptr);
  // Status 5 on the reservation and its room-nights, which then free the room.
  TResult CancelReservation(const QString& id, int shownStatus = 0, TStoreRefusal* refusal = nullptr);
  // Whether a live reservation other than id has code (Failed when that cannot be read).
  [[nodiscard]] TNameCheck ReservationCodeExists(const QString& id, const QString& code);
  // Hands out the next number of the named counter (1 for a new counter) and stores it;
  // 0 on failure.
  [[nodiscard]] int GetBillNo(const QString& name);
  // The reservation code of number for mask 0 "yymmdd000", 1 "yyyymmdd000" or
  // 2 "yyyy-0000" with today's date (or the given date); empty for other masks.
  static QString FormatReservationCode(int mask, int number);
  static QString FormatReservationCode(int mask, int number, const QDate& today);
  // The reservation's note; empty when there is none or on failure.
  [[nodiscard]] QString GetReservationDescription(const QString& id);
  // Inserts or updates the reservation's note and raises the reservation's row
  // version, as one change; false when the write failed.
  TResult SaveReservationDescription(const QString& id, const QString& text);
  // Fills reservation with the one reservation whose live room-night holds roomID on
  // date; with none or several reservation is left untouched (done all the same).
  TResult LoadReservationAt(TReservation* reservation, const QString& roomID, const QDate& date);
  // Fills reservation with the one live reservation that has code; with none or
  // several it is left untouched and the answer is refused, with a failure failed.
  TResult LoadReservationByCode(TReservation* reservation, const QString& code);

  // Lookup lists
  // Clears list and fills it with the live entries of the type (nothing for type 0).
  TResult LoadLookupList(TLookupList* list, int lookupType);
  // Whether another live entry of the type has the name.
  [[nodiscard]] TNameCheck LookupNameExists(const QString& id, int lookupType, const QString& name);
  // Inserts or updates; gives a new entry its ID. False when the write failed.
  TResult SaveLookup(TLookup* entry);
  // Marks the entry deleted. False when the write failed (the entry stays live).
  TResult DeleteLookup(const QString& id);

  // Guests
  // Inserts or updates the guest (audit columns from the logged-in staff member); a new
  // guest gets its ID here, kept even when the write fails. False when it failed.
  TResult SaveGuest(TGuest* guest);
  // Fills list with the live guests whose name, e-mail and phone (either number)
  // contain the filters, trimmed; blank filters do not filter. The name ignores accents
  // and case, and names holding it exactly as typed come first. Typed wildcards keep
  // their meaning.
  TResult SearchGuests(TGuestList* list, const QString& name, const QString& email, const QString& phone);
  // Marks the guest deleted; reservations naming it are not touched. False on failure.
  TResult DeleteGuest(const QString& id);
  // Fills guest from the one live guest with that ID; otherwise guest is left as it
  // was (done when there is no such guest).
  TResult LoadGuest(const QString& id, TGuest* guest);
  // The guest's note; empty when there is none or on failure.
  [[nodiscard]] QString GetGuestDescription(const QString& id);
  // Inserts or updates the guest's note; false when the write failed.
  TResult SaveGuestDescription(const QString& id, const QString& text);

  // Services
  // Whether another live service (not id) has exactly this name.
  [[nodiscard]] TNameCheck ServiceNameExists(const QString& id, const QString& name);
  // Inserts or updates the service (rate rounded to cents); a new service gets its ID
  // here. False when the write failed.
  TResult SaveService(TService* service);
  // Fills list with the live services whose name contains the filter, trimmed; a blank
  // filter lists all.
  TResult SearchServices(TServiceList* list, const QString& name);
  // Marks the service deleted; reservation service lines are not touched. False on failure.
  TResult DeleteService(const QString& id);
  // The service's note; empty when there is none or on failure.
  [[nodiscard]] QString GetServiceDescription(const QString& id);
  // Inserts or updates the service's note; false when the write failed.
  TResult SaveServiceDescription(const QString& id, const QString& text);

  // Tax ratios
  // Clears list and fills it with the live tax ratios in the engine's order.
  TResult GetTaxRatios(TTaxRatioList* list);
  // Inserts or updates the ratio with its percentage rounded to two decimals (also in
  // the record); a new ratio gets its ID here, kept even when the write fails. False
  // when the write failed.
  TResult SaveTaxRatio(TTaxRatio* ratio);
  // Marks the ratio deleted; reservations keep the percentage they stored. False on
  // failure (FailureCause says why).
  TResult DeleteTaxRatio(const QString& id);

  // Options
  // Default of a "Company" setting: Name, Address, City, Phone, Email, WelcomeSlogan
  // (empty for other keys).
  static QString CompanySettingDefault(const QString& ident);
  // A "Company" setting, its default when it was never stored.
  [[nodiscard]] QString GetCompanySetting(const QString& ident) const;
  // The hotel logo: "Logo.jpg" in the data folder.
  static QString LogoFileName();
  // Replaces the logo with a copy of sourceFile, which must be a readable picture. The
  // old logo is replaced only once the whole copy is written, so on failure (false) it
  // is untouched.
  [[nodiscard]] static bool ReplaceLogo(const QString& sourceFile, QString* reason = nullptr);

  // Room types and rooms
  // Fills list with the live room types whose name contains the filter, trimmed; a
  // blank filter lists all.
  TResult SearchRoomTypes(TRoomTypeList* list, const QString& name);
  // Whether another live room type (not id) has exactly this name.
  [[nodiscard]] TNameCheck RoomTypeNameExists(const QString& id, const QString& name);
  // Inserts or updates the type as one change; a new type gets its ID here. A new type
  // also gets its first rate, "Rack Rate" (no plan yet), whose ID goes to rackRateID;
  // on update rackRateID is emptied, and every room of the type (deleted ones too)
  // takes the type's new name, capacities, bed type and smoking flag. False when
  // nothing was stored.
  TResult SaveRoomType(TRoomType* roomType, QString* rackRateID = nullptr);
  // Marks the type deleted; its rooms and rates stay as they are. False on failure.
  TResult DeleteRoomType(const QString& id);
  // The type's note; empty when there is none or on failure.
  [[nodiscard]] QString GetRoomTypeDescription(const QString& id);
  // Inserts or updates the type's note; false when the write failed.
  TResult SaveRoomTypeDescription(const QString& id, const QString& text);
  // Fills list with the live rooms whose name or room number contains the filter,
  // trimmed; a blank filter lists all.
  TResult SearchRooms(TRoomList* list, const QString& text);
  // Whether another live room (not id) has exactly this name.
  [[nodiscard]] TNameCheck RoomNameExists(const QString& id, const QString& name);
  // Inserts or updates the room with its type's stored capacities, bed type and smoking
  // flag (the in-memory room is not refreshed); a new room gets its ID here. False,
  // with nothing stored, when the room's type is not a live type or a write failed.
  TResult SaveRoom(TRoom* room);
  // Marks the room deleted; room-nights using it are not touched. False on failure.
  TResult DeleteRoom(const QString& id);
  // Fills room from the row with that ID, deleted or not; otherwise room is left as it
  // was (done when there is no such room).
  TResult LoadRoom(TRoom* room, const QString& id);
  // The room's note; empty when there is none or on failure.
  [[nodiscard]] QString GetRoomDescription(const QString& id);
  // Inserts or updates the room's note; false when the write failed.
  TResult SaveRoomDescription(const QString& id, const QString& text);

  // Room rates and rate plans
  // Fills list with the live room rates in the engine's order.
  TResult GetRoomRates(TRoomRateList* list);
  // Inserts or updates the rate (a new rate gets its ID here); on update every plan row
  // of the rate takes its new name, in the same change. False when nothing was stored.
  TResult SaveRoomRate(TRoomRate* roomRate);
  // Marks the rate deleted and removes its plan rows, as one change. False on failure.
  TResult DeleteRoomRate(const QString& id);
  // Fills list with the rate's plan as weeks Sunday..Saturday from the week holding
  // today through today + 1000 days; days without a price show none.
  TResult GetRatePlan(TRatePlanRecordList* list, const QString& roomRateID);
  // Writes rate to every day from beginDate to endDate whose weekday flag (Sunday
  // first, 1 = chosen) is 1, updating a day's row or adding one. All days or none:
  // false, with the old plan untouched, when a statement failed. Nothing is written
  // when endDate is before beginDate (true).
  TResult UpdateRatePlan(const QString& roomRateID, const QDate& beginDate, const QDate& endDate, int sunday,
                      int monday, int tuesday, int wednesday, int thursday, int friday, int saturday,
                      double rate);

  // Room chart
  // Clears list and fills it with the live rooms in name order, each with one cell per
  // day from firstDay to lastDay: the guest, reservation and status of the live
  // room-night holding the room that day, or an empty cell. guestName (trimmed by the
  // caller; empty for none) keeps only the rooms in which a guest whose name contains
  // it stays on some day of the period. Nothing when lastDay is before firstDay. Reads
  // the period's room-nights in one statement.
  TResult GetRoomOccupancy(TRoomSearchList* list, const QString& guestName, const QDate& lastDay,
                        const QDate& firstDay);
  // The same cells read with one statement per day: the plain form of the above, kept
  // as its reference.
  TResult GetRoomOccupancyPerDay(TRoomSearchList* list, const QString& guestName, const QDate& lastDay,
                              const QDate& firstDay);

  // Staff and departments
  // How many members of the cached staff list are in the department (exact ID).
  [[nodiscard]] int CountStaffInDepartment(const QString& departmentID) const;
  // Clears list and fills it with copies of the cached staff of the department, or of
  // every cached member when departmentID is empty, in cache order.
  void FilterStaff(TStaffList* list, const QString& departmentID) const;
  // Whether another live department (not id) has exactly this name.
  [[nodiscard]] TNameCheck IsDepartmentNameTaken(const QString& id, const QString& name);
  // Inserts or updates the department (a new one gets its ID here, kept even when the
  // write fails). The cached list is not reloaded. False when the write failed.
  TResult SaveDepartment(TDepartment* department);
  // Marks the department deleted when no live staff member is in it, as one change;
  // the default department is never deleted. True when it is gone afterwards; when
  // not, *inUse (when given) tells a department that must stay from a failed write.
  TResult DeleteDepartment(const QString& id, bool* inUse = nullptr);
  // Whether another live staff member (not id) has this name.
  [[nodiscard]] TNameCheck IsStaffNameTaken(const QString& id, const QString& name);
  // Inserts or updates the staff member in one statement (a new member gets its ID
  // here, kept even when the write fails), then reloads the cached staff list. An
  // update leaves the stored password alone: passwords change only through
  // ChangePassword and ResetPassword. False when the write failed.
  // Giving a member a role (a new member, or another role) is refused (false, why in
  // refusal) when the role grants a right the logged-in member does not hold, and
  // changing an existing member's role also needs the right to edit roles.
  enum class TStaffRefusal { None, RoleNotHeld, RoleChangeNotAllowed, Failed };
  TResult SaveStaff(TStaff* staff, TStaffRefusal* refusal = nullptr);
  // Marks the member deleted and reloads the cached staff list. The administrator is
  // never deleted. False when nothing was deleted.
  TResult DeleteStaff(const QString& id);
  // The member's note; empty when there is none or on failure.
  [[nodiscard]] QString GetStaffDescription(const QString& id);
  // Inserts or updates the member's note; false when the write failed.
  TResult SaveStaffDescription(const QString& id, const QString& text);
  // Availability
  // Clears list and fills it with every pair of a live room free on each night from
  // checkIn up to, not including, checkOut (room-nights of reservationID do not count)
  // whose type holds the party, and an available rate of that type whose plan prices
  // every one of those nights: rooms in the engine's order, a room's rates in
  // ascending rate ID (OrderOffersCheapestFirst puts them in the picker's order).
  // Empty for a stay without nights.
  TResult SearchAvailableRooms(TRoomSelectList& list, int adults, int children, int infants, const QDate& checkIn,
                            const QDate& checkOut, const QString& reservationID);

  // Roles and permissions
  // Fills list with the live roles whose name contains the filter, trimmed; a blank
  // filter lists all.
  TResult SearchRoles(TRoleList* list, const QString& name);
  // Whether another live role (not id) has exactly this name.
  [[nodiscard]] TNameCheck IsRoleNameTaken(const QString& id, const QString& name);
  // Inserts or updates the role (a new role gets its ID here), then reloads the cached
  // role list. The administrator role is never written. False when nothing was stored.
  // A right added to a role is refused (false, *rightsNotHeld set) unless the logged-in
  // member holds it: whoever holds the role would get it.
  TResult SaveRole(TRole* role, bool* rightsNotHeld = nullptr);
  // Marks the role deleted and reloads the cached role list. False, with nothing
  // changed, for the administrator role, a role a live staff member holds, or when
  // the write failed; *inUse (when given) tells the first two from a failed write.
  TResult DeleteRole(const QString& id, bool* inUse = nullptr);
  // Clears list and fills it with every right in tree order (section, list order,
  // number), names translated.
  TResult LoadRights(TRightList* list);
  // Clears list and fills it with every section of the rights tree, names translated.
  TResult LoadSections(TSectionList* list);

  // Reports
  // Each clears list and fills it with the report's rows (texts; amounts and ratios
  // with two decimals and a point); a statement that fails gives no rows and the
  // failure. Only the calendar day of a date counts; an invalid date counts as the
  // zero date.
  // Occupancy and vacancy of the live rooms on date: two rows (state, rooms, ratio).
  TResult GetOccupancyRatioReport(TReportList* list, const QDate& date);
  // Live, not cancelled reservations staying on date, sorted by room. A date before
  // 1927-05-18 (an empty date field) changes nothing, not even clearing the list.
  TResult GetDailyOccupancyReport(TReportList* list, const QDate& date);
  // Service lines of the period by service, largest total first.
  TResult GetServiceReport(TReportList* list, const QDate& fromDate, const QDate& toDate);
  // Reservations built in the period by guest, largest total first.
  TResult GetGuestReport(TReportList* list, const QDate& fromDate, const QDate& toDate);
  // Reservations built in the period by the guest's country, largest total first.
  TResult GetCountryReport(TReportList* list, const QDate& fromDate, const QDate& toDate);
  // Reservations built in the period by day (by month), in calendar order.
  TResult GetDailySaleReport(TReportList* list, const QDate& fromDate, const QDate& toDate);
  TResult GetMonthlySaleReport(TReportList* list, const QDate& fromDate, const QDate& toDate);

  // ---- The stay as it really happens (FrameManagerStayChanges.cpp) ----
  // Changes a stored stay as change asks, as one change under the write lock with its
  // history row, or, with store false, only works out what it would do (outcome) and
  // leaves the database as it was. Nights kept keep their room and rate; new nights
  // are priced by the stay's rate for their room (the rate whose plan gives the nights
  // booked in that room their prices, else the cheapest rate pricing the new nights);
  // nights before today of a stay in house never change. Refused, with nothing
  // changed and the reason (a taken night names its room and date) in the result and
  // in refusal, when the rules say no or another desk changed the reservation since
  // ShownVersion.
  TResult ChangeStay(const TStayChange& change, TStayChangeOutcome* outcome = nullptr, bool store = true,
                     TStoreRefusal* refusal = nullptr);
  // Appends a row to the reservation's history inside the caller's change; false when
  // it could not be written (the caller's change must then fail too).
  [[nodiscard]] bool WriteReservationHistory(const QString& reservationID, const QString& action,
                                             const QString& detail);
  // The reservation's history, oldest first; refused when it could not be read.
  TResult LoadReservationHistory(const QString& reservationID, std::vector<TReservationHistoryRow>* rows);
  // The no-show fee for a stay whose first night costs firstNightRate: the amount set
  // in the settings (Config/NoShowFee), else that rate.
  [[nodiscard]] double NoShowFee(double firstNightRate) const;

  // ---- The desk's day (FrameManagerToday.cpp, FrameManagerHousekeeping.cpp)
  // Fills lists with the day's arrivals, guests in house and departures (see
  // TTodayLists). False, with the lists emptied, when they could not be read.
  TResult GetTodayLists(const QDate& day, TTodayLists* lists);
  // Clears rows and fills them with every live room in natural name order and its
  // housekeeping state on day. False (rows emptied) when they could not be read.
  TResult GetRoomStates(const QDate& day, std::vector<TRoomStateRow>* rows);
  // Stores Clean, Dirty or Inspected for the live room, as one change; a room out of
  // order today goes back in service (its hotel period ends today). OutOfOrder is
  // refused: SetRoomOutOfOrder gives the period.
  TResult SetRoomState(const QString& roomID, TRoomState state);
  // Takes the live room out of order for the nights from up to, not including, to,
  // with reason, as the hotel's own period (a period of the hotel's that overlaps it
  // is replaced). Refused when the dates make no night, or when a live stay holds the
  // room on one of those nights (refusal: RoomTaken with the night).
  TResult SetRoomOutOfOrder(const QString& roomID, const QDate& from, const QDate& to, const QString& reason,
                            TStoreRefusal* refusal = nullptr);
  // Marks Dirty every room a checked-in guest holds on the night of date (the stay-overs
  // a day close leaves to be cleaned), as one change; *marked (when given) is set to
  // the number of rooms. False when nothing was stored.
  TResult MarkStayOversDirty(const QDate& date, int* marked = nullptr);

  // ---- Closing the day (FrameManagerDayClose.cpp) ----
  // The day's stays still to be dealt with, one row each: code, room, guest, arrival,
  // departure, balance, then (not shown) the reservation's ID and status code. Arrivals of the day not checked in; checked-in stays due out that day or
  // earlier; checked-in stays that stay the night. Sorted by room.
  TResult GetDayArrivals(TReportList* list, const QDate& day);
  TResult GetDayDepartures(TReportList* list, const QDate& day);
  TResult GetDayInHouse(TReportList* list, const QDate& day);
  // The end-of-day report (TDayClose's rows): as stored when the day is closed, else
  // as read now. A read that fails gives no rows and the failure.
  TResult GetEndOfDayReport(TReportList* list, const QDate& day);
  // The day's figures and rows as the database holds them now (close->Closed false).
  TResult ReadEndOfDay(const QDate& day, TDayClose* close);
  // The stored close of the day: done with close filled when the day is closed,
  // refused when it is not, failed when it cannot be read.
  TResult ReadDayClose(const QDate& day, TDayClose* close);
  // Closes the day: reads its figures and stores them with the member and the time,
  // and makes the rooms stayed in that night Dirty. Refused without the right "Close
  // the day" or when the day is closed already (its close is then in close).
  TResult CloseDay(const QDate& day, TDayClose* close = nullptr);
  // Marks a stay that did not come as no-show, as ChangeStay does (its nights stay on
  // record and free the room; the no-show fee line with withFee); refused as the other
  // status changes when it is no longer stored in shownStatus.
  TResult MarkNoShow(const QString& id, int shownStatus = 0, TStoreRefusal* refusal = nullptr, bool withFee = false);

 private:
  // Set while a stay change stores through SaveReservation: it writes its own history row.
  bool FStayHistoryWritten = false;
  // The history row of a save, from the stored row (exists) to r.
  [[nodiscard]] bool WriteSaveHistory(const TReservation& r, bool exists);
  enum class TLoginCheck { Accepted, Refused, Failed };
  TLoginCheck CheckLogin(const QString& userName, const QString& password);
  // The failures in a row of the login name and the moment (seconds since the epoch)
  // before which it may not try again; false when they cannot be read.
  bool ReadLoginFailures(const QString& key, int* failures, qint64* nextTry);
  void NoteLoginFailure(const QString& key);
  void ClearLoginFailures(const QString& key);
  // The right numbers the stored role of the logged-in member grants.
  QString CurrentRightStr();
  void Construct();
  [[nodiscard]] bool OpenOn(TQuery* query, const QString& statement);
  TResult ChangeReservationStatus(const QString& id, int status, int shownStatus, TStoreRefusal* refusal);
  // Re-reads the current member's rights when the change counter moved.
  void RefreshRights() const;
  [[nodiscard]] bool ExecOn(TQuery* query, const QString& statement);
  [[nodiscard]] bool OpenOn(TQuery* query, const char* statement, std::initializer_list<TSQLParam> params);
  [[nodiscard]] bool ExecOn(TQuery* query, const char* statement, std::initializer_list<TSQLParam> params);
  // The one "name taken" check: a live row of table other than id whose column holds
  // name (and that matches the extra condition, already in SQL, when given).
  TNameCheck CheckNameTaken(const char* table, const char* column, const QString& id, const QString& name,
                            const QString& extra = QString());
  // The result of a write that did not happen (a read that could not be made), with
  // the engine's cause; and the result of one that ran when written (read) is true.
  TResult WriteFailed() const { return TResult::Failure(FailureCause()); }
  TResult ReadFailed() const { return TResult::Failure(ReadFailureCause()); }
  TResult WriteOutcome(bool written) const { return written ? TResult() : WriteFailed(); }
  TResult ReadOutcome(bool read) const { return read ? TResult() : ReadFailed(); }
  // The result of a write after which a cache was read again: the write's. A cache that
  // could not be read again is logged and read at the next look at the change counter.
  TResult ReloadAfterWrite(bool written, const TResult& reloaded) const;
  // Reads the rows of a statement over Reservation into list, packed (listColumns: only
  // the list's columns); failed when not every row was read.
  TResult ReadReservationRows(TReservationList* list, const QString& statement, bool listColumns);

  TMainDataModule* FDataModule;
  TQuery* FMainQuery = nullptr;
  TQuery* FControlQuery = nullptr;
  std::unique_ptr<TStaff> FCurrentStaff;
  std::unique_ptr<TDepartmentList> FDepartments;
  std::unique_ptr<TStaffList> FStaffList;
  std::unique_ptr<TRoleList> FRoles;
  std::unique_ptr<TSysConfigList> FSysConfig;
  std::unique_ptr<THashTable> FCaptions;
  QString FLookupTypeNames[kLookupTypeCount];
  mutable QString FRightsText;
  int FLoginWait = 0;
  // The change counter when the caches (the rights) were read.
  qint64 FCachesCounter = -1;
  mutable qint64 FRightsCounter = -1;
  // Reads the counter without disturbing a result open on the two query objects.
  std::unique_ptr<TQuery> FCounterQuery;
  // The counter as last read, kept for the rest of one action (see
  // TChangeCounterHold): the event loop's pass and the connection's writes it was
  // read at.
  friend class TChangeCounterHold;
  int FCounterHolds = 0;
  mutable bool FCounterHeld = false;
  mutable qint64 FHeldCounter = -1;
  mutable quint64 FHeldPass = 0;
  mutable quint64 FHeldWrites = 0;
  [[nodiscard]] bool CounterStillHeld() const;
  QString FCurrencySymbol = QStringLiteral("$");
  QString FMoneyFormat;
};

// The program-wide frame manager (null before start-up and after shutdown).
extern TFrameManager* FrameManager;

// While one lives, the change counter is read once: an action that asks many rights
// (a window building its ribbon and sections) makes one round trip rather than one
// per right. A write of this desk's drops the value read, so its own changes are
// seen. Inside the running event loop the same holds until the loop waits again
// (the end of the user's action) without any hold. Nothing when manager is null.
class TChangeCounterHold {
 public:
  explicit TChangeCounterHold(TFrameManager* manager);
  ~TChangeCounterHold();
  TChangeCounterHold(const TChangeCounterHold&) = delete;
  TChangeCounterHold& operator=(const TChangeCounterHold&) = delete;

 private:
  TFrameManager* FManager;
};

// Runs the report's frame manager operation into list through the global frame manager
// (one-date reports take from); failed when there is none.
enum class TReportKind;
TResult RunReport(TReportKind kind, TReportList* list, const QDate& from, const QDate& to);

