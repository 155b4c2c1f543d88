#include "data/CaptionTrace.h"
#include "data/RecordLoaders.h"
#include "data/FrameManagerClasses.h"

#include "data/AuditUtils.h"
#include "data/engine/FailureUtils.h"
#include "data/FrameManagerRows.h"
#include "data/GUIDUtils.h"
#include "data/HashClasses.h"
#include "data/HashStrDSClasses.h"
#include "data/LogUtils.h"
#include "data/engine/MainDM.h"
#include "model/MoneyUtils.h"
#include "data/PasswordUtils.h"
#include "data/RightUtils.h"
#include "data/SQLUtils.h"
#include "data/TableBinder.h"

#include <QAbstractEventDispatcher>
#include <QDateTime>
#include <QPointer>
#include <QThread>
#include <vector>

TFrameManager* FrameManager = nullptr;

namespace {
const char* const kLookupTypeNames[kLookupTypeCount] = {
    "Occupation", "Credit Card Type", "Guest Type",   "Bed Type",      "Pay Type",
    "Source",     "Guarantee",        "Service Type", "Room Rate Type"};

// Captions come from the global frame manager's caption table, whichever frame manager
// is open at the time; the default when there is none.
QString FrameManagerCaption(const QString& section, const QString& ident, const QString& def) {
  return FrameManager ? FrameManager->GetCaption(section, ident, def) : def;
}

[[maybe_unused]] const bool kCaptionsFromFrameManager = (SetCaptionLookup(&FrameManagerCaption), true);

}  // namespace

// ---- construction ----

TFrameManager::TFrameManager(TMainDataModule* dataModule) : FDataModule(dataModule) {
  Construct();
  FDataModule->ConnectDatabase();
}

TFrameManager::TFrameManager(TMainDataModule* dataModule, const QString& databaseFile)
    : FDataModule(dataModule) {
  Construct();
  FDataModule->ConnectDatabase(databaseFile);
}

void TFrameManager::Construct() {
  FCurrentStaff = std::make_unique<TStaff>();
  FDepartments = std::make_unique<TDepartmentList>();
  FStaffList = std::make_unique<TStaffList>();
  FRoles = std::make_unique<TRoleList>();
  FSysConfig = std::make_unique<TSysConfigList>();
  FCaptions = std::make_unique<THashTable>();
  FMainQuery = FDataModule->MainQuery();
  FControlQuery = FDataModule->ControlQuery();
  FMoneyFormat = BuildMoneyFormat(FCurrencySymbol);
}

TFrameManager::~TFrameManager() {
  FCounterQuery.reset();
  FCaptions.reset();
  FSysConfig.reset();
  FRoles.reset();
  FStaffList.reset();
  FDepartments.reset();
  FCurrentStaff.reset();
  FDataModule->DisconnectDatabase();
  if (FrameManager == this) FrameManager = nullptr;
}

void TFrameManager::InitCaches() {
  // Read first: a change made while the caches load is then seen at the next look.
  FCachesCounter = ReadChangeCounter();
  LoadDepartments();
  for (TResult (TFrameManager::*load)() : {&TFrameManager::LoadStaffList, &TFrameManager::LoadRoles,
                                           &TFrameManager::LoadSysConfig})
    if (!(this->*load)()) throw EDatabaseError("the staff, roles or settings could not be read");
  // Without their captions the screens show their English defaults: the desk can still
  // work, and the next change of language reads them again.
  if (const TResult read = LoadCaptions(); !read) qCWarning(lcStartup) << "captions not read:" << read.Why();
  FCurrencySymbol = GetConfigStr(QStringLiteral("Config"), QStringLiteral("Currency"), QStringLiteral("$"));
  FMoneyFormat = BuildMoneyFormat(FCurrencySymbol);
  SetMoneyFormat(FMoneyFormat);
}

// ---- query operations ----

namespace {

// Sets the statement on query (closed first) and runs it: true when it ran.
template <typename... TStatement>
bool RunOn(TQuery* query, bool rows, const TStatement&... statement) {
  try {
    query->Close();
    query->SetSQL(statement...);
    if (rows)
      query->Open();
    else
      query->ExecSQL();
    return true;
  } catch (const EDatabaseError&) {
    // The query has logged the engine's error and the connection keeps its cause
    // (FailureCause, ReadFailureCause), which the operation's result then carries.
    return false;
  }
}

}  // namespace

bool TFrameManager::OpenOn(TQuery* query, const QString& statement) { return RunOn(query, true, statement); }
bool TFrameManager::ExecOn(TQuery* query, const QString& statement) { return RunOn(query, false, statement); }
bool TFrameManager::OpenOn(TQuery* query, const char* statement, std::initializer_list<TSQLParam> params) {
  return RunOn(query, true, statement, params);
}
bool TFrameManager::ExecOn(TQuery* query, const char* statement, std::initializer_list<TSQLParam> params) {
  return RunOn(query, false, statement, params);
}

TNameCheck TFrameManager::CheckNameTaken(const char* table, const char* column, const QString& id,
                                         const QString& name, const QString& extra) {
  const QString statement = QStringLiteral("Select ID From %1 Where IsDelete = 0 And ID <> %2 And %3 = %4 %5")
                                .arg(QLatin1String(table), QuotedStr(id), QLatin1String(column), QuotedStr(name), extra);
  if (!OpenQuery(statement)) return TNameCheck::Failed;
  try {
    const bool taken = !FMainQuery->Eof();
    FMainQuery->Close();
    return taken ? TNameCheck::Taken : TNameCheck::Free;
  } catch (const EDatabaseError&) {
    return TNameCheck::Failed;  // the caller says why (ReadFailureCause)
  }
}

bool TFrameManager::OpenQuery(const QString& statement) { return OpenOn(FMainQuery, statement); }
bool TFrameManager::ExecQuery(const QString& statement) { return ExecOn(FMainQuery, statement); }
bool TFrameManager::OpenControlQuery(const QString& statement) { return OpenOn(FControlQuery, statement); }
bool TFrameManager::ExecControlQuery(const QString& statement) { return ExecOn(FControlQuery, statement); }
bool TFrameManager::OpenQuery(const char* statement, std::initializer_list<TSQLParam> params) {
  return OpenOn(FMainQuery, statement, params);
}
bool TFrameManager::ExecQuery(const char* statement, std::initializer_list<TSQLParam> params) {
  return ExecOn(FMainQuery, statement, params);
}
bool TFrameManager::OpenControlQuery(const char* statement, std::initializer_list<TSQLParam> params) {
  return OpenOn(FControlQuery, statement, params);
}
bool TFrameManager::ExecControlQuery(const char* statement, std::initializer_list<TSQLParam> params) {
  return ExecOn(FControlQuery, statement, params);
}
bool TFrameManager::ExecQuery(const char* statement, const std::vector<TSQLParam>& params) {
  return RunOn(FMainQuery, false, statement, params);
}

// ---- captions ----

TResult TFrameManager::LoadCaptions() {
  FCaptions->Clear();
  const int langIndex = GetConfigInt(QStringLiteral("Config"), QStringLiteral("LangIndex"), kLangEnglish);
  if (!OpenQuery(FormatSQL("Select SectionName, CaptionName, Value From SysCaption Where LangIndex = %d ",
                           {langIndex}))) {
    LoadLookupTypeNames();
    return ReadFailed();
  }
  TResult result;
  try {
    FMainQuery->First();
    while (!FMainQuery->Eof()) {
      try {
        const QString key = FMainQuery->FieldByName(QStringLiteral("SectionName")).AsString() +
                            QLatin1Char('_') +
                            FMainQuery->FieldByName(QStringLiteral("CaptionName")).AsString();
        FCaptions->Add(key, new THashStr(FMainQuery->FieldByName(QStringLiteral("Value")).AsString()));
      } catch (const EDatabaseError&) {
        // A bad row is skipped; the others still load.
      }
      FMainQuery->Next();
    }
  } catch (const EDatabaseError&) {
    // The query logged why; the screens then show their English defaults.
    result = ReadFailed();
  }
  LoadLookupTypeNames();
  return result;
}

TResult TFrameManager::ReloadCaptions() { return LoadCaptions(); }

namespace {
TCaptionTrace& CaptionTrace() {
  static TCaptionTrace trace;
  return trace;
}
}  // namespace

void SetCaptionTrace(TCaptionTrace trace) { CaptionTrace() = std::move(trace); }

QString TFrameManager::GetCaption(const QString& section, const QString& ident,
                                  const QString& def) const {
  const THashStr* value = FCaptions->Find(section + QLatin1Char('_') + ident);
  if (!value && CaptionTrace()) CaptionTrace()(section, ident, def);
  return value ? value->Value() : def;
}

QString TFrameManager::LookupTypeEnglishName(int lookupType) {
  if (lookupType < 1 || lookupType > kLookupTypeCount) return QString();
  return QString::fromLatin1(kLookupTypeNames[lookupType - 1]);
}

void TFrameManager::LoadLookupTypeNames() {
  for (int type = 1; type <= kLookupTypeCount; ++type) {
    const QString name = LookupTypeEnglishName(type);
    FLookupTypeNames[type - 1] = GetCaption(QStringLiteral("Lookup"), name, name);
  }
}

QString TFrameManager::LookupTypeName(int lookupType) const {
  if (lookupType < 1 || lookupType > kLookupTypeCount) return QString();
  return FLookupTypeNames[lookupType - 1];
}

// ---- settings ----

TResult TFrameManager::LoadSysConfig() {
  FSysConfig->Clear();
  if (!OpenQuery(QStringLiteral("Select * From SysConfig "))) return ReadFailed();
  try {
    AppendRows(FMainQuery, FSysConfig.get());
  } catch (const EDatabaseError&) {
    return ReadFailed();
  }
  return {};
}

int TFrameManager::GetConfigInt(const QString& section, const QString& ident, int def) const {
  const TSysConfig* entry = FSysConfig->Find(section, ident);
  return entry ? StrToIntSafe(entry->Value()) : def;
}

QString TFrameManager::GetConfigStr(const QString& section, const QString& ident,
                                    const QString& def) const {
  const TSysConfig* entry = FSysConfig->Find(section, ident);
  return entry ? entry->Value() : def;
}

void TFrameManager::SetConfigInt(const QString& section, const QString& ident, int value) {
  SetConfigStr(section, ident, QString::number(value));
}

void TFrameManager::SetConfigStr(const QString& section, const QString& ident, const QString& value) {
  TSysConfig* entry = FSysConfig->Find(section, ident);
  if (!entry) {
    entry = new TSysConfig;
    entry->SetSection(section);
    entry->SetIdent(ident);
    FSysConfig->Add(entry);
    entry->SetChanged(true);
  }
  if (entry->Value() != value) entry->SetChanged(true);
  entry->SetValue(value);
}

QString TFrameManager::FailureCause() const {
  const TConnection& connection = FDataModule->MainConnection;
  return DatabaseFailureCause(connection.LastFailureCode(), connection.LastFailureSystemError());
}

TResult TFrameManager::ReloadAfterWrite(bool written, const TResult& reloaded) const {
  // The write moved the change counter, so the next look at it reads the cache again.
  if (!reloaded) qCWarning(lcEngine) << "cache not read again after a write:" << reloaded.Why();
  return WriteOutcome(written);
}

QString TFrameManager::ReadFailureCause() const {
  const TConnection& connection = FDataModule->MainConnection;
  return DatabaseReadFailureCause(connection.LastFailureCode(), connection.LastFailureSystemError());
}

TResult TFrameManager::SaveSysConfigSection(const QString& section) {
  std::vector<TSysConfig*> changed;
  for (int i = 0; i < FSysConfig->Count(); ++i) {
    TSysConfig* entry = FSysConfig->Items(i);
    if (entry->Section() == section && entry->Changed()) changed.push_back(entry);
  }
  if (changed.empty()) return TResult();
  std::vector<QString> newIDs(changed.size());
  try {
    TTransaction transaction(&FDataModule->MainConnection);
    for (size_t i = 0; i < changed.size(); ++i) {
      TSysConfig* entry = changed[i];
      // By key, not by the cached ID: another desk may have stored the key since this
      // one read the settings, and a second row of one key must not appear.
      if (!OpenQuery(FormatSQL("Select ID From SysConfig Where [Section] = %s And Ident = %s ",
                               {QuotedStr(entry->Section()), QuotedStr(entry->Ident())})))
        return WriteFailed();
      static const TTableBinder<TSysConfig> binder(SysConfigTable());
      TSysConfig written = *entry;
      if (FMainQuery->RecordCount() < 1) {
        newIDs[i] = NewGUID();
        written.SetID(newIDs[i]);
        if (!ExecQuery(binder.InsertSQL(), binder.InsertValues(written))) return WriteFailed();
      } else {
        FMainQuery->First();
        newIDs[i] = FMainQuery->FieldByName("ID").AsString();
        written.SetID(newIDs[i]);
        if (!ExecQuery(binder.UpdateSQL(), binder.UpdateValues(written))) return WriteFailed();
      }
    }
    transaction.Commit();
  } catch (const EDatabaseError&) {
    // The statement that raised has logged the engine error; its cause is the result.
    return WriteFailed();
  }
  for (size_t i = 0; i < changed.size(); ++i) {
    changed[i]->SetID(newIDs[i]);
    changed[i]->SetChanged(false);
  }
  return TResult();
}

// ---- another desk's changes ----

namespace {

// Counts the times the event loop waited for the user: one action ends at each.
quint64 EventLoopPasses = 0;

// The pass of the running event loop; 0 when none runs (no held value then, as with
// a command line or a test that drives the program without the loop).
quint64 EventLoopPass() {
  QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
  if (!dispatcher || QThread::currentThread()->loopLevel() == 0) return 0;
  static QPointer<QAbstractEventDispatcher> followed;
  if (followed != dispatcher) {
    followed = dispatcher;
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, dispatcher, [] { ++EventLoopPasses; });
  }
  return EventLoopPasses + 1;
}

}  // namespace

TChangeCounterHold::TChangeCounterHold(TFrameManager* manager) : FManager(manager) {
  // The first look of the hold reads afresh.
  if (FManager && FManager->FCounterHolds++ == 0) FManager->FCounterHeld = false;
}

TChangeCounterHold::~TChangeCounterHold() {
  if (FManager && --FManager->FCounterHolds == 0) FManager->FCounterHeld = false;
}

bool TFrameManager::CounterStillHeld() const {
  if (!FCounterHeld || FHeldWrites != FDataModule->MainConnection.Writes()) return false;
  if (FCounterHolds > 0) return true;
  const quint64 pass = EventLoopPass();
  return pass != 0 && pass == FHeldPass;
}

qint64 TFrameManager::ReadChangeCounter() const {
  if (!FDataModule->MainConnection.Connected()) return -1;
  if (CounterStillHeld()) return FHeldCounter;
  try {
    if (!FCounterQuery) {
      auto* self = const_cast<TFrameManager*>(this);
      self->FCounterQuery = std::make_unique<TQuery>(&FDataModule->MainConnection);
    }
    FCounterQuery->Close();
    FCounterQuery->SetSQL(QStringLiteral("Select Counter From ChangeCount Where Area = 'Caches'"));
    FCounterQuery->Open();
    const qint64 counter = FCounterQuery->RecordCount() == 1 ? FCounterQuery->Fields(0).AsInteger() : -1;
    FCounterQuery->Close();
    FHeldPass = EventLoopPass();
    FCounterHeld = counter >= 0 && (FCounterHolds > 0 || FHeldPass != 0);
    FHeldCounter = counter;
    FHeldWrites = FDataModule->MainConnection.Writes();
    return counter;
  } catch (const EDatabaseError&) {
    FCounterQuery->Close();
    return -1;
  }
}

bool TFrameManager::RefreshChangedCaches() {
  const qint64 counter = ReadChangeCounter();
  if (counter < 0 || counter == FCachesCounter) return false;
  try {
    LoadDepartments();
  } catch (const EDatabaseError&) {
    return false;  // unreadable now: the caches stay and the next look tries again
  }
  // What cannot be read now is read at the next look: the counter is kept as it was.
  if (!LoadStaffList() || !LoadRoles()) return false;
  // Settings changed here and not yet stored are kept over the stored ones.
  std::vector<std::unique_ptr<TSysConfig>> pending;
  for (int i = 0; i < FSysConfig->Count(); ++i)
    if (FSysConfig->Items(i)->Changed()) {
      auto copy = std::make_unique<TSysConfig>(*FSysConfig->Items(i));
      pending.push_back(std::move(copy));
    }
  const TResult settingsRead = LoadSysConfig();
  for (const auto& entry : pending) {
    SetConfigStr(entry->Section(), entry->Ident(), entry->Value());
    if (TSysConfig* kept = FSysConfig->Find(entry->Section(), entry->Ident())) kept->SetChanged(true);
  }
  if (!settingsRead || !LoadCaptions()) return false;
  FCachesCounter = counter;
  RefreshRights();
  return true;
}

void TFrameManager::RefreshRights() const {
  if (FCurrentStaff->ID().isEmpty()) return;  // nobody logged in: nothing to follow
  const qint64 counter = ReadChangeCounter();
  if (counter < 0 || counter == FRightsCounter) return;
  try {
    TQuery query(&FDataModule->MainConnection);
    // A member deleted, switched off or moved to another role at another desk keeps
    // only what the stored rows still grant.
    query.SetSQL(FormatSQL("Select Role.RightStr From Staff, Role Where Staff.ID = %s And Staff.IsDelete = 0 "
                           "And Staff.Status = 1 And Role.ID = Staff.RoleID ",
                           {QuotedStr(FCurrentStaff->ID())}));
    query.Open();
    FRightsText = DecodeRights(query.RecordCount() == 1 ? query.Fields(0).AsString() : QString());
    FRightsCounter = counter;
  } catch (const EDatabaseError&) {
    // Unreadable for now (another desk writing past the time-out): the rights stay.
  }
}

QString TFrameManager::GetCompanyName() const {
  const QString name = GetConfigStr(QStringLiteral("Company"), QStringLiteral("Name"), QStringLiteral("My Hotel"));
  return name.isEmpty() ? QStringLiteral("My Hotel") : name;
}

// ---- login and rights ----

QString TFrameManager::PasswordDigest(const QString& password) { return LegacyPasswordDigest(password); }

int TFrameManager::LoginDelaySeconds(int failures) {
  // Two slips in a row cost nothing; from the third on the wait doubles, up to a
  // quarter of an hour.
  if (failures < 3) return 0;
  return qMin(900, 1 << qMin(failures - 2, 10));
}

bool TFrameManager::ReadLoginFailures(const QString& key, int* failures, qint64* nextTry) {
  *failures = 0;
  *nextTry = 0;
  try {
    TQuery query(&FDataModule->MainConnection);
    query.SetSQL(FormatSQL("Select Failures, NextTry From LoginFailure Where Name = %s ", {QuotedStr(key)}));
    query.Open();
    if (query.RecordCount() < 1) return true;
    query.First();
    *failures = query.Fields(0).AsInteger();
    *nextTry = qint64(query.Fields(1).AsFloat());
    return true;
  } catch (const EDatabaseError&) {
    return false;
  }
}

void TFrameManager::NoteLoginFailure(const QString& key) {
  try {
    TTransaction transaction(&FDataModule->MainConnection);
    int failures = 0;
    qint64 nextTry = 0;
    if (!ReadLoginFailures(key, &failures, &nextTry)) return;
    const bool known = failures > 0 || nextTry > 0;
    ++failures;
    nextTry = QDateTime::currentSecsSinceEpoch() + LoginDelaySeconds(failures);
    TQuery query(&FDataModule->MainConnection);
    query.SetSQL(known ? FormatSQL("Update LoginFailure Set Failures = %d, NextTry = %s Where Name = %s ",
                                   {failures, QString::number(nextTry), QuotedStr(key)})
                       : FormatSQL("Insert Into LoginFailure(Name, Failures, NextTry) Values(%s, %d, %s) ",
                                   {QuotedStr(key), failures, QString::number(nextTry)}));
    query.ExecSQL();
    transaction.Commit();
  } catch (const EDatabaseError&) {
    // A read-only database keeps no count; the password check itself still holds.
  }
}

void TFrameManager::ClearLoginFailures(const QString& key) {
  try {
    TQuery query(&FDataModule->MainConnection);
    query.SetSQL(FormatSQL("Delete From LoginFailure Where Name = %s ", {QuotedStr(key)}));
    query.ExecSQL();
  } catch (const EDatabaseError&) {
    // Logged by the query. Harmless: the login stands, and the count left behind only
    // makes the next failed attempt of the name wait longer.
  }
}

TFrameManager::TLoginCheck TFrameManager::CheckLogin(const QString& userName, const QString& password) {
  FLoginWait = 0;
  // Kept by the name as typed, known or not: a name no member has waits as long.
  const QString key = userName.trimmed().toLower();
  int failures = 0;
  qint64 nextTry = 0;
  if (ReadLoginFailures(key, &failures, &nextTry)) {
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    if (nextTry > now) {
      FLoginWait = int(nextTry - now);
      return TLoginCheck::Refused;
    }
  }
  TStaff staff;
  try {
    // Digests carry their own salt, so the password is checked row by row; two live
    // members with the same name and password still refuse the login.
    if (!OpenQuery(FormatSQL("Select * From Staff Where IsDelete = 0 And Status = 1 And Name = %s ",
                             {QuotedStr(userName)})))
      return TLoginCheck::Failed;
    int matches = 0;
    bool worked = false;
    for (FMainQuery->First(); !FMainQuery->Eof(); FMainQuery->Next()) {
      const QString digest = FMainQuery->FieldByName("Password").AsString();
      worked = worked || digest.contains(QLatin1Char('$'));
      if (!PasswordMatchesDigest(password, digest)) continue;
      if (++matches == 1) LoadFromDataSet(staff, *FMainQuery);
    }
    // An unknown name (or one of the old cheap digests) answers after the same work.
    if (!worked) SpendPasswordCheckWork(password);
    if (matches != 1) {
      NoteLoginFailure(key);
      return TLoginCheck::Refused;
    }
  } catch (const EDatabaseError&) {
    return TLoginCheck::Failed;
  }
  if (failures > 0) ClearLoginFailures(key);
  if (!IsCurrentPasswordDigest(staff.Password())) {
    // A delivered-kind digest is replaced now that the password is known; on a
    // read-only database the login still stands and the next one tries again.
    QString digest = NewPasswordDigest(password);
    if (IsPasswordToBeSet(staff.Password())) digest = MarkPasswordToBeSet(digest);
    if (ExecQuery(FormatSQL("Update Staff Set [Password] = %s Where ID = %s And [Password] = %s ",
                            {QuotedStr(digest), QuotedStr(staff.ID()), QuotedStr(staff.Password())})))
      staff.SetPassword(digest);
  }
  FCurrentStaff->Assign(staff);
  try {
    if (!OpenQuery(FormatSQL("Select RightStr From Role Where ID = %s ", {QuotedStr(FCurrentStaff->RoleID())})))
      throw EDatabaseError("the rights cannot be read");
    if (FMainQuery->RecordCount() == 1) {
      FMainQuery->First();
      FRightsText = DecodeRights(FMainQuery->FieldByName(QStringLiteral("RightStr")).AsString());
    } else {
      FRightsText = DecodeRights(QString());
    }
  } catch (const EDatabaseError&) {
    // The login stands; the rights stay as they were.
  }
  FRightsCounter = ReadChangeCounter();
  return TLoginCheck::Accepted;
}

bool TFrameManager::MustSetPassword() const {
  return !FCurrentStaff->ID().isEmpty() && IsPasswordToBeSet(FCurrentStaff->Password());
}

void TFrameManager::Logout() {
  FCurrentStaff = std::make_unique<TStaff>();
  FRightsText = DecodeRights(QString());
}

bool TFrameManager::DefaultLoginOpen() {
  try {
    TQuery query(&FDataModule->MainConnection);
    query.SetSQL(FormatSQL("Select [Password] From Staff Where IsDelete = 0 And Status = 1 And Name = 'Admin' ", {}));
    query.Open();
    if (query.RecordCount() != 1) return false;
    query.First();
    return PasswordMatchesDigest(QString(), query.Fields(0).AsString());
  } catch (const EDatabaseError&) {
    return false;
  }
}

QString TFrameManager::CurrentRightStr() {
  if (FCurrentStaff->ID().isEmpty()) return QString();
  TQuery query(&FDataModule->MainConnection);
  query.SetSQL(FormatSQL("Select Role.RightStr From Staff, Role Where Staff.ID = %s And Staff.IsDelete = 0 "
                         "And Staff.Status = 1 And Role.ID = Staff.RoleID And Role.IsDelete = 0 ",
                         {QuotedStr(FCurrentStaff->ID())}));
  query.Open();
  if (query.RecordCount() != 1) return QString();
  query.First();
  return query.Fields(0).AsString();
}

bool TFrameManager::HoldsRights(const QString& rightStr) {
  try {
    const QList<int> held = RightNumbers(CurrentRightStr());
    for (int right : RightNumbers(rightStr))
      if (!held.contains(right)) return false;
    return true;
  } catch (const EDatabaseError&) {
    return false;  // unanswered: nothing is granted on it
  }
}

QString TFrameManager::RightName(const QString& formName, const QString& actionName) {
  const QString key = formName + QLatin1Char('.') + actionName;
  const int right = RightOfKey(key);
  if (right == 0) return key;
  try {
    TQuery query(&FDataModule->MainConnection);
    query.SetSQL(FormatSQL("Select Name From [Right] Where ID = %d ", {right}));
    query.Open();
    if (query.RecordCount() < 1) return key;
    query.First();
    const QString name = query.Fields(0).AsString();
    return GetCaption(QStringLiteral("Right"), name, name);
  } catch (const EDatabaseError&) {
    return key;
  }
}

QString TFrameManager::Login(const QString& userName, const QString& password, bool* notRead) {
  const TLoginCheck check = CheckLogin(userName, password);
  if (notRead) *notRead = check == TLoginCheck::Failed;
  AuditLogin(userName, FDataModule->MainConnection, check == TLoginCheck::Accepted, check == TLoginCheck::Failed);
  return check == TLoginCheck::Accepted ? userName : QString();
}

bool TFrameManager::HasRight(const QString& formName, const QString& actionName) const {
  if (formName.isEmpty() || actionName.isEmpty()) return false;
  // A right taken away at another desk stops working here without a new login.
  RefreshRights();
  // Whole keys only: "Form.Action;" must not match inside a longer key.
  const QString key = formName + QLatin1Char('.') + actionName + QLatin1Char(';');
  int from = 0;
  while ((from = FRightsText.indexOf(key, from)) >= 0) {
    if (from == 0 || FRightsText[from - 1] == QLatin1Char(';')) return true;
    ++from;
  }
  return false;
}

QString TFrameManager::ChangePassword(const QString& oldPassword, const QString& newPassword, bool* notSaved) {
  if (notSaved) *notSaved = false;
  const TLoginCheck check = CheckLogin(FCurrentStaff->Name(), oldPassword);
  if (check != TLoginCheck::Accepted) {
    if (notSaved) *notSaved = check == TLoginCheck::Failed;
    return QString();
  }
  // The chosen password replaces the one to be set, mark and all.
  const QString digest = NewPasswordDigest(newPassword);
  const QString id = QuotedStr(FCurrentStaff->ID());
  bool stored = false;
  try {
    // Read back: an update that met no row (the password changed meanwhile) is not
    // a stored password either.
    if (ExecControlQuery(FormatSQL("Update Staff Set [Password] = %s Where ID = %s And [Password] = %s ",
                                   {QuotedStr(digest), id, QuotedStr(FCurrentStaff->Password())})) &&
        OpenControlQuery(FormatSQL("Select [Password] From Staff Where ID = %s ", {id})) &&
        FControlQuery->RecordCount() == 1) {
      FControlQuery->First();
      stored = FControlQuery->FieldByName("Password").AsString() == digest;
    }
  } catch (const EDatabaseError&) {
    stored = false;
  }
  if (!stored) {
    if (notSaved) *notSaved = true;
    return QString();
  }
  FCurrentStaff->SetPassword(digest);
  return FCurrentStaff->Name();
}

TResult TFrameManager::ResetPassword(const QString& staffID) {
  const bool stored = ExecQuery(FormatSQL("Update Staff Set [Password] = %s Where ID = %s ",
                                          {QuotedStr(MarkPasswordToBeSet(NewPasswordDigest(QString()))), QuotedStr(staffID)}));
  return ReloadAfterWrite(stored, LoadStaffList());
}

// ---- staff, departments, roles ----

void TFrameManager::LoadDepartments() {
  FDepartments->Clear();
  if (!OpenQuery(QStringLiteral("Select * From Department Where IsDelete = 0 ")))
    throw EDatabaseError(ReadFailureCause().toStdString());
  AppendRows(FMainQuery, FDepartments.get());
}

TResult TFrameManager::ReloadDepartments() {
  try {
    LoadDepartments();
  } catch (const EDatabaseError&) {
    FDepartments->Clear();
    return ReadFailed();
  }
  return {};
}

TResult TFrameManager::LoadStaffList() {
  FStaffList->Clear();
  if (!OpenQuery(QStringLiteral("Select * From Staff Where IsDelete = 0 "))) return ReadFailed();
  try {
    AppendRows(FMainQuery, FStaffList.get());
  } catch (const EDatabaseError&) {
    return ReadFailed();
  }
  return {};
}

TResult TFrameManager::LoadRoles() {
  FRoles->Clear();
  if (!OpenQuery(QStringLiteral("Select * From Role Where IsDelete = 0 "))) return ReadFailed();
  try {
    AppendRows(FMainQuery, FRoles.get());
  } catch (const EDatabaseError&) {
    return ReadFailed();
  }
  return {};
}
