#pragma once
#include <QString>
#include <QStringList>
#include <memory>

#include "model/DepartmentClasses.h"
#include "model/RoleDSClasses.h"
#include "model/StaffDSClasses.h"
#include "data/SysConfigDSClasses.h"

class TMainDataModule;
class TQuery;
class THashTable;

inline constexpr int kLookupTypeCount = 9;
inline constexpr int kLangEnglish = 1;
inline constexpr int kLangSpanish = 2;

// The one object through which every statement runs, and the holder of the caches:
// the logged-in staff member and rights, departments, staff, roles, settings and
// captions. Reached program-wide through FrameManager.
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
  // Raises EDatabaseError when the database cannot be read at all.
  void InitCaches();

  // Query operations: set the statement and open/execute. Every engine error is
  // swallowed (a failed open leaves the query closed); the result tells whether the
  // statement ran, for callers that must not report a failed write as done.
  bool OpenQuery(const QString& statement);
  bool ExecQuery(const QString& statement);
  bool OpenControlQuery(const QString& statement);
  bool ExecControlQuery(const QString& statement);
  TQuery* MainQuery() const { return FMainQuery; }
  TQuery* ControlQuery() const { return FControlQuery; }

  // Captions.
  void LoadCaptions();
  void ReloadCaptions();
  QString GetCaption(const QString& section, const QString& ident, const QString& def) const;
  void LoadLookupTypeNames();
  // Display name of lookup type 1..9 (empty outside).
  QString LookupTypeName(int lookupType) const;
  static QString LookupTypeEnglishName(int lookupType);

  // Hotel-wide settings.
  void LoadSysConfig();
  int GetConfigInt(const QString& section, const QString& ident, int def) const;
  QString GetConfigStr(const QString& section, const QString& ident, const QString& def) const;
  void SetConfigInt(const QString& section, const QString& ident, int value);
  void SetConfigStr(const QString& section, const QString& ident, const QString& value);
  // Writes every entry of the section to the table; false when a write failed.
  bool SaveSysConfigSection(const QString& section);
  QString GetCompanyName() const;
  const QString& CurrencySymbol() const { return FCurrencySymbol; }
  const QString& MoneyFormat() const { return FMoneyFormat; }

  // Login and rights.
  QString Login(const QString& userName, const QString& password);
  bool HasRight(const QString& formName, const QString& actionName) const;
  QString ChangePassword(const QString& oldPassword, const QString& newPassword);
  void ResetPassword(const QString& staffID);
  TStaff* GetCurrentStaff() const { return FCurrentStaff.get(); }
  const QString& RightsText() const { return FRightsText; }
  static QString PasswordDigest(const QString& password);

  // Staff, department and role caches.
  void LoadDepartments();  // raises on error
  TDepartmentList* GetDepartments() const { return FDepartments.get(); }
  TDepartmentList* ReloadDepartments();
  void LoadStaffList();
  TStaffList* GetStaffList() const { return FStaffList.get(); }
  void LoadRoles();
  TRoleList* GetRoles() const { return FRoles.get(); }

  // Reservation status
  // Fixed names and the allowed transitions; they need no database (ReservationDSClasses
  // offers the same as free functions).
  static QString GetStatusName(int code);
  static int GetStatusCode(const QString& name);
  // Clears list, then fills it with the names offered for a reservation of status code.
  static void GetStatusList(int code, QStringList* list);

 private:
  void Construct();
  bool OpenOn(TQuery* query, const QString& statement);
  bool ExecOn(TQuery* query, const QString& statement);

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
  QString FRightsText;
  QString FCurrencySymbol = QStringLiteral("$");
  QString FMoneyFormat;
};

// The program-wide frame manager (null before start-up and after shutdown).
extern TFrameManager* FrameManager;

// GetCaption through the global frame manager; the default when there is none.
QString Caption(const QString& section, const QString& ident, const QString& def);
