// Conversions, quoting, splitting, digests, rights, the caption hash table, money
// formatting and the INI files.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "data/ConfigUtils.h"
#include "data/InstallFolderUtils.h"
#include "data/GUIDUtils.h"
#include "data/HashClasses.h"
#include "data/HashStrDSClasses.h"
#include "data/CardUtils.h"
#include "data/DatabaseSetup.h"
#include "data/EntryRules.h"
#include "data/IniFile.h"
#include "data/LogUtils.h"
#include "data/engine/MainDM.h"
#include "data/PrivateFileUtils.h"
#include "data/MD5Utils.h"
#include "model/MoneyUtils.h"
#include "data/PasswordUtils.h"
#include "data/RightUtils.h"
#include "data/SafeFileUtils.h"
#include "data/SQLUtils.h"
#include "data/StayUtils.h"
#include "data/TableBinder.h"
#include "model/LookupDSClasses.h"
#include "model/ReservationPaymentDSClasses.h"
#include "data/SysConfigDSClasses.h"
#include "model/DepartmentClasses.h"
#include "model/RoleDSClasses.h"
#include "model/StaffDSClasses.h"
#include "model/Tables.h"
#include "model/RoomSelectDSClasses.h"
#include "model/ListClasses.h"
#include "model/SortUtils.h"

#include <QDate>
#include <QDateTime>
#include <QVariant>

using namespace Qt::StringLiterals;

// Permission bits and group of a file, as the system reports them.
namespace {
int ModeOf(const QString& path) {
  struct stat info {};
  return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}
gid_t GroupOf(const QString& path) {
  struct stat info {};
  return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_gid : gid_t(-1);
}
}  // namespace

TEST(SQLValues, QuotingDoublesInnerQuotes) {
  EXPECT_EQ(QuotedStr(u"O'Hara"_s), u"'O''Hara'"_s);
  EXPECT_EQ(QuotedStr(u""_s), u"''"_s);
  EXPECT_EQ(QuotedStr(u"''"_s), u"''''''"_s);
}

TEST(SQLValues, FloatToSQLAlwaysTwoDecimalsWithPoint) {
  const struct { double value; const char* text; } cases[] = {
      {85.5, "85.50"}, {1234.5, "1234.50"}, {0, "0.00"}, {-12, "-12.00"},
      {0.005, "0.01"}, {-0.001, "0.00"}, {1e6, "1000000.00"},
      // An exact half goes away from zero; a double just below the half goes down.
      {0.125, "0.13"}, {-0.125, "-0.13"}, {2.675, "2.67"}, {7.425, "7.42"}};
  for (const auto& c : cases) EXPECT_EQ(FloatToSQL(c.value), QString::fromUtf8(c.text)) << c.value;
}

TEST(SQLValues, SafeConversionsGiveZeroOnBadInput) {
  EXPECT_EQ(StrToIntSafe(u"42"_s), 42);
  EXPECT_EQ(StrToIntSafe(u" 7 "_s), 7);
  for (const char* bad : {"", "x", "1.5", "2x", "99999999999"}) EXPECT_EQ(StrToIntSafe(QString::fromUtf8(bad)), 0) << bad;
  EXPECT_DOUBLE_EQ(StrToFloatSafe(u"85.5"_s), 85.5);
  EXPECT_DOUBLE_EQ(StrToFloatSafe(u"85,5"_s), 0.0);
  EXPECT_DOUBLE_EQ(StrToFloatSafe(u"nan"_s), 0.0);
  EXPECT_EQ(StrToDateTimeSafe(u"2009-05-31"_s), QDateTime(QDate(2009, 5, 31), QTime(0, 0)));
  EXPECT_EQ(StrToDateTimeSafe(u"2009-05-31 18:00:00"_s), QDateTime(QDate(2009, 5, 31), QTime(18, 0)));
  for (const char* bad : {"", "2009-02-30", "31/05/2009", "2009-05-31 25:00:00"})
    EXPECT_TRUE(IsZeroDateTime(StrToDateTimeSafe(QString::fromUtf8(bad)))) << bad;
  EXPECT_EQ(DateToStr(ZeroDateTime().date()), u"1899-12-30"_s);
}

TEST(SQLValues, DateTimeTextDropsMidnight) {
  EXPECT_EQ(DateTimeToStr(QDateTime(QDate(2009, 5, 1), QTime(0, 0))), u"2009-05-01"_s);
  EXPECT_EQ(DateTimeToStr(QDateTime(QDate(2009, 5, 1), QTime(14, 30, 5))), u"2009-05-01 14:30:05"_s);
  EXPECT_EQ(DateRangeEnd(QDate(2009, 5, 31)), u"2009-05-31 23.59.59"_s);
  // Padding and the edges of the written form; outside four-digit years (and for an
  // invalid date) the text is what the date's own formatting gives.
  const struct { QDateTime value; const char* text; } cases[] = {
      {QDateTime(QDate(2024, 2, 29), QTime(9, 5, 7)), "2024-02-29 09:05:07"},
      {QDateTime(QDate(1, 1, 1), QTime(23, 59, 59)), "0001-01-01 23:59:59"},
      {QDateTime(QDate(9999, 12, 31), QTime(0, 0, 1)), "9999-12-31 00:00:01"},
      {QDateTime(QDate(987, 6, 5), QTime(0, 0)), "0987-06-05"},
  };
  for (const auto& c : cases) EXPECT_EQ(DateTimeToStr(c.value), QString::fromUtf8(c.text));
  for (const QDate& d : {QDate(10000, 1, 2), QDate(-44, 3, 15), QDate()})
    EXPECT_EQ(DateToStr(d), d.toString(u"yyyy-MM-dd"_s)) << d.toJulianDay();
  EXPECT_EQ(DateToStr(QDate()), u""_s);
}

TEST(SQLValues, SplitStringKeepsEmptyItems) {
  const struct { const char* text; QStringList items; } cases[] = {
      {"1|2", {u"1"_s, u"2"_s}},
      {"1||2", {u"1"_s, u""_s, u"2"_s}},
      {"1|", {u"1"_s, u""_s}},
      {"|1", {u""_s, u"1"_s}},
      {"", {u""_s}},
      {"abc", {u"abc"_s}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitString(QString::fromUtf8(c.text), u"|"_s), c.items) << c.text;
}

TEST(SQLValues, FormatSQLFillsPlaceholdersInOrder) {
  EXPECT_EQ(FormatSQL("Select * From T Where A = %s And B = %d And C Like '%%x'", {QuotedStr(u"it's"_s), 5}),
            u"Select * From T Where A = 'it''s' And B = 5 And C Like '%x'"_s);
  // Placeholders at the ends, a lone or unknown % (left as it stands), "%%".
  const struct { const char* format; const char* text; } cases[] = {
      {"%s %s", "a b"},
      {"%s%s|", "ab|"},
      {"Like 'x%' %s %s", "Like 'x%' a b"},
      {"Like '%x' %s %s %", "Like '%x' a b %"},
      {"%%s = %s, %s", "%s = a, b"},
      {"Año = %s, %s", "Año = a, b"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatSQL(c.format, {"a", "b"}), QString::fromUtf8(c.text)) << c.format;
  EXPECT_EQ(FormatSQL("", {}), u""_s);
  EXPECT_EQ(FormatSQL("Select 1 %% 2", {}), u"Select 1 % 2"_s);
}

// A slip in a long statement must stop it before it runs, and say which statement.
TEST(SQLValues, FormatSQLRefusesAMismatch) {
  const struct {
    const char* format;
    std::initializer_list<TSQLArg> args;
    const char* said;
  } cases[] = {
      {"Values(%s, %s, %s)", {"'x'", "'y'"}, "3 placeholders but 2 arguments"},
      {"Values(%s)", {}, "1 placeholders but 0 arguments"},
      {"Values(%s, %s)", {"'x'", "'y'", "'z'"}, "2 placeholders but 3 arguments"},
      {"Select 1", {"'x'"}, "0 placeholders but 1 arguments"},
      {"Where A = %s And B = %d", {"'x'", "5"}, "placeholder 2 is %d but argument 2 is a text"},
      {"Where A = %d", {QStringLiteral("1; Delete From Staff")}, "placeholder 1 is %d but argument 1 is a text"},
      {"Where A = %s", {7}, "placeholder 1 is %s but argument 1 is an integer"},
      {"Like '%%%s%%' And %d", {"x", 1, 2}, "2 placeholders but 3 arguments"},
  };
  for (const auto& c : cases) {
    try {
      const QString made = FormatSQL(c.format, c.args);
      ADD_FAILURE() << c.format << " gave " << made.toStdString();
    } catch (const EDatabaseError& e) {
      const std::string said = e.what();
      EXPECT_NE(said.find(c.said), std::string::npos) << c.format << ": " << said;
      EXPECT_NE(said.find(c.format), std::string::npos) << "the statement is named: " << said;
    }
  }
}

TEST(Identifiers, NewGUIDHasTheStoredForm) {
  const QString id = NewGUID();
  EXPECT_EQ(id.size(), 38);
  EXPECT_TRUE(QRegularExpression(u"^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$"_s)
                  .match(id).hasMatch()) << id.toStdString();
  EXPECT_NE(id, NewGUID());
}

TEST(Passwords, MD5HexUsesWesternSingleByteText) {
  EXPECT_EQ(MD5Hex(u""_s), u"D41D8CD98F00B204E9800998ECF8427E"_s);
  EXPECT_EQ(MD5Hex(u"abc"_s), u"900150983CD24FB0D6963F7D28E17F72"_s);
  // é is byte E9 and € is byte 80 in Windows-1252, not their UTF-8 sequences.
  EXPECT_EQ(ToWindows1252(QString::fromUtf8("é€")), QByteArray("\xE9\x80"));
  EXPECT_EQ(ToWindows1252(QString::fromUtf8("日")), QByteArray("?"));
  EXPECT_EQ(MD5Hex(QString::fromUtf8("é")), u"3406877694691DDD1DFB0ACA54681407"_s);
}

TEST(Passwords, DigestBytesKeepTheCodePageAndNeverFoldOtherCharacters) {
  const struct {
    const char* Text;  // UTF-8
    QByteArray Bytes;
  } cases[] = {
      {"abc", "abc"},
      {"é€", "\xE9\x80"},                          // the code page's own bytes
      {"Пароль", QByteArray("Пароль")},           // UTF-8, not "??????"
      {"éЖ", "\xE9\xD0\x96"},                      // mixed
      {"?", "?"},
  };
  for (const auto& c : cases) EXPECT_EQ(PasswordBytes(QString::fromUtf8(c.Text)), c.Bytes) << c.Text;
  EXPECT_EQ(MD5Hex(QString::fromUtf8("Пароль")), u"5EBE553E01799A927B1D045924BBD4FD"_s);
  EXPECT_EQ(MD5Hex(QString::fromUtf8("éЖ")), u"F392486998B7F900E80DDFAD85DA2E1A"_s);
  const QString typed = LegacyPasswordDigest(QString::fromUtf8("Пароль"));
  for (const char* other : {"??????", "ЖЖЖЖЖЖ", ""})
    EXPECT_FALSE(PasswordMatchesDigest(QString::fromUtf8(other), typed)) << other;
}

TEST(Passwords, NewDigestsAreSaltedPbkdf2) {
  const QString digest = NewPasswordDigest(QString::fromUtf8("Winter 9"));
  const QRegularExpressionMatch m =
      QRegularExpression(u"^PBKDF2-SHA256\\$(\\d+)\\$([A-Za-z0-9+/=]+)\\$([A-Za-z0-9+/=]{44})$"_s).match(digest);
  ASSERT_TRUE(m.hasMatch()) << digest.toStdString();
  EXPECT_GE(m.captured(1).toInt(), 100000);
  EXPECT_GE(QByteArray::fromBase64(m.captured(2).toLatin1()).size(), 16);
  EXPECT_TRUE(IsCurrentPasswordDigest(digest));
  // A fresh salt every time: equal passwords do not show as equal digests.
  const QString again = NewPasswordDigest(QString::fromUtf8("Winter 9"));
  EXPECT_NE(again, digest);
  EXPECT_NE(again.section(u'$', 2, 2), digest.section(u'$', 2, 2));

  const struct {
    const char* Password;
    bool Matches;
  } cases[] = {{"Winter 9", true}, {"winter 9", false}, {"Winter 9 ", false}, {"", false}};
  for (const auto& c : cases)
    EXPECT_EQ(PasswordMatchesDigest(QString::fromUtf8(c.Password), digest), c.Matches) << c.Password;
  EXPECT_TRUE(PasswordMatchesDigest(QString(), NewPasswordDigest(QString())));
}

TEST(Passwords, DigestsOfBothKindsAreRecognised) {
  // Made with another PBKDF2-HMAC-SHA256 implementation: the UTF-8 bytes of the password.
  const QString known = u"PBKDF2-SHA256$1000$MDEyMzQ1Njc4OWFiY2RlZg==$aSJ0SnBDpZ021ZIsMiimtyRvkbEth0BidFJeVTQuqJw="_s;
  const struct {
    const char* Name;
    QString Digest;
    const char* Password;
    bool Matches;
    bool Current;
  } cases[] = {
      {"known vector", known, "Пароль", true, false},  // too few iterations: upgraded at login
      {"known vector, other password", known, "Parol", false, false},
      {"delivered kind", LegacyPasswordDigest(u""_s), "", true, false},
      {"delivered kind, lower case", LegacyPasswordDigest(u"x"_s).toLower(), "x", true, false},
      {"delivered kind, other password", LegacyPasswordDigest(u"x"_s), "y", false, false},
      {"empty text", u""_s, "", false, false},
      {"other scheme", u"PBKDF2-SHA1$1000$MDEyMzQ1Njc4OWFiY2RlZg==$aSJ0SnBDpZ021ZIsMiimtyRvkbEth0BidFJeVTQuqJw="_s,
       "Пароль", false, false},
      {"no iterations", u"PBKDF2-SHA256$0$MDEyMzQ1Njc4OWFiY2RlZg==$aSJ0SnBDpZ021ZIsMiimtyRvkbEth0BidFJeVTQuqJw="_s,
       "Пароль", false, false},
      {"endless work", u"PBKDF2-SHA256$2000000000$MDEy$aSJ0"_s, "Пароль", false, false},
      {"bad base64", u"PBKDF2-SHA256$1000$!!!$aSJ0SnBDpZ021ZIsMiimtyRvkbEth0BidFJeVTQuqJw="_s, "Пароль", false, false},
      {"missing part", u"PBKDF2-SHA256$1000$MDEyMzQ1Njc4OWFiY2RlZg=="_s, "Пароль", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PasswordMatchesDigest(QString::fromUtf8(c.Password), c.Digest), c.Matches) << c.Name;
    EXPECT_EQ(IsCurrentPasswordDigest(c.Digest), c.Current) << c.Name;
  }
}

TEST(Rights, DecodeSkipsPiecesThatAreNotRights) {
  EXPECT_EQ(DecodeRights(u"1|x||999|2"_s),
            u"ReservationSectionForm.SearchAction;RoomSearchCenterSectionForm.SearchAction;"_s);
  EXPECT_EQ(DecodeRights(u"0|-1|"_s), u""_s);
  EXPECT_EQ(DecodeRights(u"16"_s),
            u"ReservationSectionForm.AddAction;RoomSearchCenterSectionForm.ReservationAction;"_s);
  EXPECT_EQ(DecodeRights(u"3|3"_s), u"GuestSectionForm.SearchAction;GuestSectionForm.SearchAction;"_s);
  EXPECT_EQ(RightKeys(57), QStringList{u"MainForm.MonthlySaleReportAction"_s});
  EXPECT_EQ(RightKeys(58), QStringList{u"OptionForm.ChannelAction"_s});
  EXPECT_EQ(RightKeys(59), QStringList{u"TodaySectionForm.SearchAction"_s});
  EXPECT_EQ(RightOfKey(u"HousekeepingSectionForm.OutOfOrderAction"_s), 60);
}

TEST(CaptionHash, LaterEntryHidesEarlierAndSurvivesGrowth) {
  THashTable table;
  table.Add(u"Form_btnOK"_s, new THashStr(u"first"_s));
  table.Add(u"Form_btnOK"_s, new THashStr(u"second"_s));
  EXPECT_EQ(table.Find(u"Form_btnOK"_s)->Value(), u"second"_s);
  EXPECT_EQ(table.Find(u"form_btnok"_s), nullptr);  // keys are exact
  EXPECT_EQ(table.ChainCount(), 32);
  for (int i = 0; i < 29; ++i) table.Add(QString(u"Key%1"_s).arg(i), new THashStr(QString::number(i)));
  EXPECT_EQ(table.Count(), 31);
  EXPECT_EQ(table.ChainCount(), 32);
  table.Add(u"Key29"_s, new THashStr(u"29"_s));  // 32 entries reach 32 chains
  EXPECT_EQ(table.ChainCount(), 128);
  EXPECT_EQ(table.Find(u"Form_btnOK"_s)->Value(), u"second"_s);
  ASSERT_EQ(table.FindAll(u"Form_btnOK"_s).size(), 2u);
  EXPECT_EQ(table.FindAll(u"Form_btnOK"_s)[1]->Value(), u"first"_s);
  for (int i = 0; i < 30; ++i) EXPECT_EQ(table.Find(QString(u"Key%1"_s).arg(i))->Value(), QString::number(i));
  table.Clear();
  EXPECT_EQ(table.Count(), 0);
  EXPECT_EQ(table.ChainCount(), 128);
  EXPECT_EQ(table.Find(u"Key1"_s), nullptr);
}

TEST(CaptionHash, HashFunction) {
  // hash = hash * 5 + c * 37, wrapping at 32 bits.
  EXPECT_EQ(THashTable::HashOf("A"), 65u * 37u);
  EXPECT_EQ(THashTable::HashOf("AB"), 65u * 37u * 5u + 66u * 37u);
  quint32 h = 0;
  const QByteArray longKey(40, 'z');
  for (char c : longKey) h = h * 5u + static_cast<quint32>(c) * 37u;
  EXPECT_EQ(THashTable::HashOf(longKey), h);
}

TEST(Money, FormatRendersBothSections) {
  const struct { const char* symbol; double value; const char* text; } cases[] = {
      {"$", 1234.5, "$1,234.50"}, {"$", -1234.5, "$-1,234.50"}, {"$", 0, "$0.00"},
      {"€", -12, "€-12.00"},      {"$", 0.4, "$0.40"},          {"$", 1234567.891, "$1,234,567.89"},
      {"$", -0.001, "$0.00"},     {"$", 999.999, "$1,000.00"},  {"USD ", 5, "USD 5.00"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FormatFloat(BuildMoneyFormat(QString::fromUtf8(c.symbol)), c.value), QString::fromUtf8(c.text))
        << c.value;
  EXPECT_EQ(BuildMoneyFormat(u"$"_s), u"$,0.00;$-,0.00"_s);
}

TEST(Money, CountFormatWithCaption) {
  EXPECT_EQ(FormatFloat(u",0 Record(s)"_s, 1234), u"1,234 Record(s)"_s);
  EXPECT_EQ(FormatFloat(u",0 Record(s)"_s, 0), u"0 Record(s)"_s);
  EXPECT_EQ(FormatFloat(u",0"_s, 12), u"12"_s);
}

class IniFiles : public ::testing::Test {
 protected:
  void SetUp() override {
    SetDataFolderOverride(dir.path() + u"/data/"_s);
    SetLookFolderOverride(dir.path() + u"/look/"_s);
    ASSERT_TRUE(QDir(dir.path()).mkdir(u"data"_s));
  }
  void TearDown() override {
    SetDataFolderOverride(QString());
    SetLookFolderOverride(QString());
  }
  QString Read(const QString& name) {
    QFile f(dir.path() + u"/"_s + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  void Write(const QString& name, const QByteArray& text) {
    QFile f(dir.path() + u"/"_s + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  QTemporaryDir dir;
};

TEST_F(IniFiles, MissingConfigGivesDefaults) {
  EXPECT_EQ(ReadLastUserName(), u"Admin"_s);
  EXPECT_EQ(ReadPeriodType(), 0);
  EXPECT_EQ(ReadDBName(), u"BDB.mdb"_s);
  EXPECT_EQ(ReadGridColumnWidth(u"ServiceSectionForm"_s, u"colName"_s), 64);
}

TEST_F(IniFiles, BadOrEmptyValuesFallBack) {
  Write(u"data/Config.ini"_s, "[Config]\nDBName=\nPeriodType=two\n[ServiceSectionForm]\ncolName=12x\n");
  EXPECT_EQ(ReadDBName(), u"BDB.mdb"_s);
  EXPECT_EQ(ReadPeriodType(), 0);
  EXPECT_EQ(ReadGridColumnWidth(u"ServiceSectionForm"_s, u"colName"_s), 64);
  ASSERT_TRUE(QDir(dir.path()).mkdir(u"look"_s));
  Write(u"look/Look.ini"_s, "[Config]\nPeriodType=x\n[ServiceSectionForm]\ncolName=\n");
  EXPECT_EQ(ReadPeriodType(), 0);
  EXPECT_EQ(ReadGridColumnWidth(u"ServiceSectionForm"_s, u"colName"_s), 64);
}

TEST_F(IniFiles, WritesKeepOtherLinesAndReadBack) {
  Write(u"data/Config.ini"_s, "; edited by hand\n[config]\nlastusername=Maria\ndbname=Old.mdb\n\n[Other]\nA=1\n");
  EXPECT_EQ(ReadDBName(), u"Old.mdb"_s);
  ASSERT_TRUE(WriteDBName(u"Neu.mdb"_s));
  EXPECT_EQ(ReadDBName(), u"Neu.mdb"_s);
  const QString text = Read(u"data/Config.ini"_s);
  EXPECT_TRUE(text.startsWith(u"; edited by hand\n[config]\nlastusername=Maria\ndbname=Neu.mdb\n"_s)) << text.toStdString();
  EXPECT_TRUE(text.contains(u"[Other]\nA=1\n"_s));
  EXPECT_EQ(text.count(u"DBName"_s, Qt::CaseInsensitive), 1);
}

// Desks sharing a data folder each keep their own look: it goes to the user's file,
// never into the shared Config.ini, and values an older version left there still
// count until the user changes them.
TEST_F(IniFiles, LookIsKeptPerUserAndLeavesTheSharedFileAlone) {
  const QByteArray shared = "[Config]\nLastUserName=Maria\nPeriodType=1\n[GuestSectionForm]\ncolName=99\n";
  Write(u"data/Config.ini"_s, shared);
  EXPECT_EQ(ReadLastUserName(), u"Maria"_s);
  EXPECT_EQ(ReadPeriodType(), 1);
  EXPECT_EQ(ReadGridColumnWidth(u"GuestSectionForm"_s, u"colName"_s), 99);

  WriteLastUserName(u"Muñoz"_s);
  WritePeriodType(2);
  WriteGridColumnWidth(u"GuestSectionForm"_s, u"colName"_s, 120);
  EXPECT_EQ(ReadLastUserName(), u"Muñoz"_s);
  EXPECT_EQ(ReadPeriodType(), 2);
  EXPECT_EQ(ReadGridColumnWidth(u"GuestSectionForm"_s, u"colName"_s), 120);
  EXPECT_EQ(Read(u"data/Config.ini"_s).toUtf8(), shared);
  const QString look = Read(u"look/Look.ini"_s);
  EXPECT_TRUE(look.contains(u"LastUserName=Muñoz"_s)) << look.toStdString();
  EXPECT_TRUE(look.contains(u"[GuestSectionForm]\ncolName=120"_s)) << look.toStdString();
  // The per-user folder is made on the first write, for the user alone.
  EXPECT_EQ(ModeOf(dir.path() + u"/look"_s), 0700);
  EXPECT_EQ(ModeOf(LookFileName()), 0600);
}

TEST_F(IniFiles, ConfigIsWrittenForItsOwnerOnly) {
  const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                          QFileDevice::ReadOther | QFileDevice::WriteOther;
  WriteDBName(u"BDB.mdb"_s);  // a new file
  EXPECT_EQ(QFile::permissions(ConfigFileName()) & (ownerOnly | others), ownerOnly);
  // One left readable by an older version is tightened at the next write.
  ASSERT_TRUE(QFile::setPermissions(ConfigFileName(), ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
  WriteDBName(u"Other.mdb"_s);
  EXPECT_EQ(QFile::permissions(ConfigFileName()) & (ownerOnly | others), ownerOnly);
  EXPECT_EQ(ReadDBName(), u"Other.mdb"_s);
}

TEST_F(IniFiles, InstallIniFolderIsAPlainPrefix) {
  SetDataFolderOverride(QString());
  const QString install = ProgramFolder() + u"Install.ini"_s;
  ASSERT_FALSE(QFile::exists(install)) << "a real Install.ini sits beside the test program";
  // Removed however the test ends, so a failure cannot leave it for the next run.
  struct TRemove {
    QString File;
    ~TRemove() { QFile::remove(File); }
  } cleanup{install};
  EXPECT_EQ(GetDataFolder(), DefaultDataFolder());
  ASSERT_TRUE(IniWriteString(install, u"Install"_s, u"DBFolder"_s, u"/srv/hotel"_s));
  EXPECT_EQ(GetDataFolder(), u"/srv/hotel"_s);
  EXPECT_EQ(ConfigFileName(), u"/srv/hotelConfig.ini"_s);  // no separator is added
  SetDataFolderOverride(u"/tmp/override/"_s);
  EXPECT_EQ(GetDataFolder(), u"/tmp/override/"_s);  // --data wins over Install.ini
}

// ---- Data files fit their folder ----


// A folder shared by a group gives its files to the group (so a second staff account
// can open the database); a private folder keeps them the owner's. Whichever way a
// file is made: written by the program, made by the engine, or found there.
TEST(DataFileModes, FilesFitTheFolder) {
  struct TCase {
    int FolderMode;
    int FileMode;
  } cases[] = {
      {0700, 0600},   // private
      {0750, 0600},   // the group may look but not write: not shared
      {0770, 0660},   // shared
      {02770, 0660},  // shared, setgid as the package makes it
      {01777, 0600},  // anyone may write, like /tmp: no group's
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(QString::number(c.FolderMode, 8).toStdString());
    QTemporaryDir dir;
    const QString folder = dir.path() + u"/data"_s;
    ASSERT_TRUE(QDir().mkdir(folder));
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), mode_t(c.FolderMode)), 0);
    EXPECT_EQ(IsGroupSharedFolder(folder), c.FileMode == 0660);

    ASSERT_TRUE(IniWriteString(folder + u"/Config.ini"_s, u"Config"_s, u"DBName"_s, u"BDB.mdb"_s));
    EXPECT_EQ(ModeOf(folder + u"/Config.ini"_s), c.FileMode);
    {
      TDataFileCreation creation(folder);
      std::FILE* made = std::fopen(QFile::encodeName(folder + u"/made"_s).constData(), "w");  // 0666 less the mask
      ASSERT_NE(made, nullptr);
      std::fclose(made);
    }
    EXPECT_EQ(ModeOf(folder + u"/made"_s), c.FileMode);
    QString error;
    ASSERT_TRUE(CreateDeliveredDatabase(folder + u"/BDB.mdb"_s, false, &error)) << error.toStdString();
    EXPECT_EQ(ModeOf(folder + u"/BDB.mdb"_s), c.FileMode);
    // One copied in with other permissions is set right.
    ASSERT_EQ(::chmod(QFile::encodeName(folder + u"/made"_s).constData(), 0644), 0);
    EXPECT_TRUE(FitFileToFolder(folder + u"/made"_s));
    EXPECT_EQ(ModeOf(folder + u"/made"_s), c.FileMode);
  }
}

// Without setgid, a new file has the writer's own group: it is handed the folder's.
TEST(DataFileModes, FilesInASharedFolderTakeItsGroup) {
  gid_t other = gid_t(-1);
  if (::geteuid() == 0) {
    other = 4242;
  } else {
    gid_t groups[64];
    const int count = ::getgroups(64, groups);
    for (int i = 0; i < count; ++i)
      if (groups[i] != ::getegid()) other = groups[i];
  }
  if (other == gid_t(-1)) GTEST_SKIP() << "this account belongs to one group only";
  QTemporaryDir dir;
  const QString folder = dir.path() + u"/data"_s;
  ASSERT_TRUE(QDir().mkdir(folder));
  ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), uid_t(-1), other), 0);
  ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0770), 0);
  ASSERT_TRUE(IniWriteString(folder + u"/Config.ini"_s, u"Config"_s, u"DBName"_s, u"BDB.mdb"_s));
  EXPECT_EQ(GroupOf(folder + u"/Config.ini"_s), other);
  QString error;
  ASSERT_TRUE(CreateDeliveredDatabase(folder + u"/BDB.mdb"_s, false, &error)) << error.toStdString();
  EXPECT_EQ(GroupOf(folder + u"/BDB.mdb"_s), other);
  EXPECT_EQ(ModeOf(folder + u"/BDB.mdb"_s), 0660);
}

// ---- The log ----

TEST(Log, StatementsLoseTheirQuotedTexts) {
  struct TCase {
    const char* Statement;
    const char* Logged;
  } cases[] = {
      {"Select * From Staff Where Name = 'Admin' And Password = 'c4ca4238a0b9'",
       "Select * From Staff Where Name = '?' And Password = '?'"},
      // A quote doubled inside a text does not end it early and leak the rest.
      {"Update ReservationPayment Set CreditCardNo = '4111''1111 1111 1111' Where ListOrder = 2",
       "Update ReservationPayment Set CreditCardNo = '?' Where ListOrder = 2"},
      {"Select Count(*) From RoomOccupation Where OccupationDate = #2026-05-01# And Rate > 80.50",
       "Select Count(*) From RoomOccupation Where OccupationDate = #2026-05-01# And Rate > 80.50"},
      {"Insert Into Guest(Name)\nValues('Ana', '", "Insert Into Guest(Name) Values('?', '?'"},
      {"Select '' As Empty", "Select '?' As Empty"},
  };
  for (const TCase& c : cases) EXPECT_EQ(StatementForLog(QString::fromUtf8(c.Statement)), QString::fromUtf8(c.Logged));
  const QString longOne = u"Select "_s + QString(2000, u'x');
  EXPECT_LE(StatementForLog(longOne).size(), 410);
}

class LogFile : public ::testing::Test {
 protected:
  void SetUp() override {
    previous = qgetenv("XDG_STATE_HOME");
    qputenv("XDG_STATE_HOME", QFile::encodeName(dir.path()));
  }
  void TearDown() override {
    UninstallLog();
    qputenv("XDG_STATE_HOME", previous);
  }
  QString Text(const QString& name) {
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  QTemporaryDir dir;
  QByteArray previous;
};

// An engine error that the program's operations swallow still leaves its message and
// statement in the user's log, without the values the statement carried.
TEST_F(LogFile, EngineErrorsAreLoggedWithTheirStatement) {
  EXPECT_EQ(LogFileName(), dir.path() + u"/velmora/velmora.log"_s);
  QString error;
  ASSERT_TRUE(CreateDeliveredDatabase(dir.path() + u"/BDB.mdb"_s, false, &error)) << error.toStdString();
  InstallLog();
  TConnection connection;
  connection.Open(dir.path() + u"/BDB.mdb"_s);
  TQuery query(&connection);
  query.SetSQL(u"Select Name From Staff Where Password = 'secret-digest' And Nowhere = 1"_s);
  EXPECT_THROW(query.Open(), EDatabaseError);
  query.SetSQL(u"Select Name From Staff"_s);
  query.Open();
  EXPECT_THROW(query.FieldByName("CreditCardNo"), EDatabaseError);
  const QString log = Text(LogFileName());
  EXPECT_TRUE(log.contains(u"velmora.engine: no such column: Nowhere | statement: Select Name From Staff Where "
                           "Password = '?' And Nowhere = 1"_s))
      << log.toStdString();
  EXPECT_TRUE(log.contains(u"Field 'CreditCardNo' not found | statement: Select Name From Staff"_s)) << log.toStdString();
  EXPECT_FALSE(log.contains(u"secret-digest"_s));
  EXPECT_EQ(ModeOf(LogFileName()), 0600);
}

TEST_F(LogFile, IsSetAsideAtItsSizeAndThreeAreKept) {
  const QString line(1000, QLatin1Char('x'));
  const QString name = LogFileName();
  // Enough for the current file and more than two set aside.
  for (int i = 0; i < 4 * int(kLogRotateBytes / 1000); ++i) AppendLogLine(QString::number(i) + line);
  for (const QString& kept : {name, name + u".1"_s, name + u".2"_s}) {
    ASSERT_TRUE(QFileInfo::exists(kept)) << kept.toStdString();
    EXPECT_LE(QFileInfo(kept).size(), kLogRotateBytes);
  }
  // Set aside full, not line by line.
  EXPECT_GT(QFileInfo(name + u".1"_s).size(), kLogRotateBytes - 2000);
  EXPECT_FALSE(QFileInfo::exists(name + u".3"_s));
  // The newest lines are in the current file, the older ones before it in order.
  EXPECT_TRUE(Text(name).contains(QString::number(4 * int(kLogRotateBytes / 1000) - 1) + u"xxx"_s));
  const QString first1 = Text(name + u".1"_s).section(u'x', 0, 0);
  const QString first2 = Text(name + u".2"_s).section(u'x', 0, 0);
  EXPECT_LT(first2.toInt(), first1.toInt());
}

namespace {
struct TCountingObserver : IListObserver {
  int Reports = 0;
  void ListChanged() override { ++Reports; }
};
struct TItem {
  int Value = 0;
};
}  // namespace

TEST(OwningList, UpdatesReportOnceAndOnlyWhenSomethingChanged) {
  TOwningList<TItem> list;
  TCountingObserver observer;
  list.Attach(&observer);
  list.Add(new TItem);
  EXPECT_EQ(observer.Reports, 1);
  {
    TListUpdate<TItem> update(&list);
    for (int i = 0; i < 1000; ++i) list.Add(new TItem);
    TListUpdate<TItem> nested(&list);
    list.Delete(0);
    EXPECT_EQ(observer.Reports, 1);
  }
  EXPECT_EQ(observer.Reports, 2);
  EXPECT_EQ(list.Count(), 1000);
  { TListUpdate<TItem> idle(&list); }
  EXPECT_EQ(observer.Reports, 2);
  try {
    TListUpdate<TItem> update(&list);
    list.Clear();
    throw std::runtime_error("load failed");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(observer.Reports, 3);  // a load that failed half-way still refreshes the grid
  list.Detach(&observer);
}

namespace {
// Packed rows whose record is the row's number; counts the records built.
struct TNumberRows : TPackedRows<TItem> {
  explicit TNumberRows(std::vector<int> values) : Values(std::move(values)) {}
  int Count() const override { return static_cast<int>(Values.size()); }
  void Build(int row, TItem* item) const override {
    item->Value = Values[static_cast<size_t>(row)];
    ++Built;
  }
  std::vector<int> Values;
  mutable int Built = 0;
};
}  // namespace

TEST(OwningList, PackedRowsAreBuiltOnceWhenAskedForAndFollowDeletesAndReorders) {
  TOwningList<TItem> list;
  TCountingObserver observer;
  list.Attach(&observer);
  auto rows = std::make_unique<TNumberRows>(std::vector<int>{10, 11, 12, 13, 14});
  const TNumberRows* packed = rows.get();
  list.SetPackedRows(std::move(rows));
  EXPECT_EQ(observer.Reports, 1);
  ASSERT_EQ(list.Count(), 5);
  EXPECT_EQ(packed->Built, 0);
  int row = -1;
  EXPECT_EQ(list.PackedRows(3, &row), packed);
  EXPECT_EQ(row, 3);

  // A record once built is what the list holds for its row.
  list.Items(3)->Value = 99;
  EXPECT_EQ(list.Items(3)->Value, 99);
  EXPECT_EQ(packed->Built, 1);
  EXPECT_EQ(list.PackedRows(3, &row), nullptr);

  list.Add(new TItem{7});
  list.Reorder({5, 3, 0, 1, 2, 4});  // 7, 99, 10, 11, 12, 14
  ASSERT_EQ(list.PackedRows(2, &row), packed);
  EXPECT_EQ(row, 0);
  list.DeleteWhere([](int index) { return index % 2 == 1; });  // 7, 10, 12
  EXPECT_EQ(observer.Reports, 3);
  list.DeleteWhere([](int) { return false; });
  EXPECT_EQ(observer.Reports, 3) << "nothing dropped, nothing reported";
  ASSERT_EQ(list.PackedRows(2, &row), packed);
  EXPECT_EQ(row, 2);
  std::vector<int> values;
  for (const auto& item : list) values.push_back(item->Value);
  EXPECT_EQ(values, (std::vector<int>{7, 10, 12}));
  EXPECT_EQ(packed->Built, 3);

  // Handed over for the next result: the list is empty and says so.
  EXPECT_EQ(list.TakePackedRows().get(), packed);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(observer.Reports, 4);
  list.Detach(&observer);
}

// ---------------------------------------------------------------- sort order

struct TOrderCase {
  QVariant Left;
  QVariant Right;
  int Sign;  // -1 Left first, 0 same place, 1 Right first
};

// Room names and codes in natural order, numbers as numbers, dates as dates, and
// empty cells first.
TEST(SortOrder, ComparesCellsAsTheClerkReadsThem) {
  const TOrderCase cases[] = {
      {QString(u"101"_s), QString(u"705"_s), -1},
      {QString(u"705"_s), QString(u"1009"_s), -1},
      {QString(u"1009"_s), QString(u"1010"_s), -1},
      {QString(u"1010"_s), QString(u"101"_s), 1},
      {QString(u"A2"_s), QString(u"a10"_s), -1},
      {QString(u"Suite 9"_s), QString(u"Suite 10"_s), -1},
      {QString(u"R0000099"_s), QString(u"R0000100"_s), -1},
      {QString(u"007"_s), QString(u"7"_s), -1},  // equal numbers: still a fixed order
      {QString(u"ann"_s), QString(u"Bob"_s), -1},
      {QString(u"2026-12-09 10:00:00"_s), QString(u"2026-12-10 09:00:00"_s), -1},
      {QString(u""_s), QString(u"0"_s), -1},
      {QVariant(), QString(u"A"_s), -1},
      {9.5, 10.0, -1},
      {-836.26, 0.0, -1},
      {1132.0, 1132.0, 0},
      {12, 9.99, 1},
      {QDate(2026, 1, 2), QDate(2025, 12, 31), 1},
      {QDateTime(QDate(2026, 1, 2), QTime(8, 0)), QDate(2026, 1, 2), 1},
  };
  for (const TOrderCase& c : cases) {
    SCOPED_TRACE(c.Left.toString().toStdString() + " | " + c.Right.toString().toStdString());
    const int order = CompareCellValues(c.Left, c.Right);
    EXPECT_EQ((order > 0) - (order < 0), c.Sign);
    const int reverse = CompareCellValues(c.Right, c.Left);
    EXPECT_EQ((reverse > 0) - (reverse < 0), -c.Sign);
  }
}

// A card number is kept as its last four digits only.
TEST(CardNumbers, OnlyTheLastFourDigitsAreKept) {
  const struct {
    const char* Typed;
    const char* Kept;
  } cases[] = {
      {"4111111111111111", "**** **** **** 1111"},
      {"4111 1111 1111 1234", "**** **** **** 1234"},
      {"5500-0000-0000-0004", "**** **** **** 0004"},
      {"378282246310005", "**** **** **** 0005"},  // 15 digits
      {"12345", "**** **** **** 2345"},
      {"**** **** **** 4242", "**** **** **** 4242"},  // already kept so
      {"1234", "1234"},                                  // nothing more than the last four
      {"", ""},
      {"see note", "see note"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(MaskCardNumber(QString::fromUtf8(c.Typed)), QString::fromUtf8(c.Kept)) << c.Typed;
    EXPECT_EQ(IsFullCardNumber(QString::fromUtf8(c.Typed)), QString::fromUtf8(c.Typed) != QString::fromUtf8(c.Kept))
        << c.Typed;
  }
}

// What is shown or logged of a connection never holds its password.
TEST(Secrets, PasswordsInConnectionTextsAreHidden) {
  const struct {
    const char* Text;
    const char* Shown;
  } cases[] = {
      {"host=db dbname=hotel user=desk password=hunter2", "host=db dbname=hotel user=desk password=***"},
      {"password = hunter2 host=db", "password = *** host=db"},
      {"host=db PASSWORD='two words' dbname=x", "host=db PASSWORD=*** dbname=x"},
      {"host=db password='it\\'s' dbname=x", "host=db password=*** dbname=x"},
      {"postgresql://desk:hunter2@db.example/hotel", "postgresql://desk:***@db.example/hotel"},
      {"postgres://desk:hunter2@/hotel?host=/run/pg", "postgres://desk:***@/hotel?host=/run/pg"},
      {"postgresql://db.example/hotel?user=desk&password=hunter2&sslmode=require",
       "postgresql://db.example/hotel?user=desk&password=***&sslmode=require"},
      {"Cannot open postgresql://desk:pw@h/x: refused\nand password=pw", "Cannot open postgresql://desk:***@h/x: refused\nand password=***"},
      // Nothing secret: left as it is.
      {"postgresql://desk@db.example/hotel", "postgresql://desk@db.example/hotel"},
      {"service=hotel", "service=hotel"},
      {"Select Name From Staff Where Password = '?'", "Select Name From Staff Where Password = '?'"},
      {"The password was not correctly confirmed.", "The password was not correctly confirmed."},
  };
  for (const auto& c : cases) EXPECT_EQ(HideSecrets(QString::fromUtf8(c.Text)), QString::fromUtf8(c.Shown)) << c.Text;
}

// Exports and invoices hold guests' data: made like the database, backups and log.
TEST(GuestFiles, AreMadeLikeTheProgramsOtherFiles) {
  QTemporaryDir dir;
  const QString base = dir.path() + QStringLiteral("/");
  const struct {
    const char* Folder;
    mode_t Mode;
    int FileMode;
  } cases[] = {{"private", 0700, 0600}, {"shared", 02770, 0660}, {"open", 0755, 0600}};
  const mode_t previous = umask(022);  // as a desktop session has it
  for (const auto& c : cases) {
    const QString folder = base + QLatin1String(c.Folder);
    ASSERT_EQ(mkdir(QFile::encodeName(folder).constData(), c.Mode), 0);
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), c.Mode), 0);
    const QString file = folder + QStringLiteral("/guests.csv");
    QString reason;
    ASSERT_TRUE(WriteDataFileWhole(file, "Ann Lee,4111\n", &reason)) << reason.toStdString();
    struct stat info {};
    ASSERT_EQ(stat(QFile::encodeName(file).constData(), &info), 0);
    EXPECT_EQ(int(info.st_mode & 07777), c.FileMode) << c.Folder;
    struct stat parent {};
    stat(QFile::encodeName(folder).constData(), &parent);
    EXPECT_EQ(info.st_gid, parent.st_gid) << c.Folder;
    // Replaced whole, keeping the mode.
    ASSERT_TRUE(WriteDataFileWhole(file, "again\n", &reason));
    stat(QFile::encodeName(file).constData(), &info);
    EXPECT_EQ(int(info.st_mode & 07777), c.FileMode) << c.Folder;
  }
  umask(previous);
}

// The key derivation against published vectors (RFC 7914's PBKDF2-HMAC-SHA256 and the
// common ones with "password"/"salt"), and a password longer than a block.
TEST(Passwords, TheKeyDerivationGivesTheStandardKeys) {
  const struct {
    const char* Password;
    const char* Salt;
    int Iterations;
    int Length;
    const char* Key;
  } cases[] = {
      {"password", "salt", 1, 32, "120fb6cffcf8b32c43e7225256c4f837a86548c92ccc35480805987cb70be17b"},
      {"password", "salt", 2, 32, "ae4d0c95af6b46d32d0adff928f06dd02a303f8ef3c251dfd6e2d85a95474c43"},
      {"password", "salt", 4096, 32, "c5e478d59288c841aa530db6845c4c8d962893a001ce4e11a4963873aa98134a"},
      {"passwd", "salt", 1, 64,
       "55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
       "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"},
  };
  for (const auto& c : cases) {
    const QString digest = QStringLiteral("PBKDF2-SHA256$%1$%2$%3")
                               .arg(c.Iterations)
                               .arg(QString::fromLatin1(QByteArray(c.Salt).toBase64()),
                                    QString::fromLatin1(QByteArray::fromHex(c.Key).toBase64()));
    EXPECT_TRUE(PasswordMatchesDigest(QString::fromLatin1(c.Password), digest)) << c.Password << " " << c.Iterations;
    EXPECT_FALSE(PasswordMatchesDigest(QString::fromLatin1(c.Password) + u"x"_s, digest));
  }
  // A password longer than the hash's block is hashed first (the key from Python's hashlib).
  const QString longPassword = QString(100, QChar(0x00F1));  // ñ × 100, 200 bytes of UTF-8
  const QByteArray salt = "0123456789abcdef";
  const QByteArray key = QByteArray::fromHex("9b6cbc4ea4cc009d3ff7b291a0138333cacb421f98a5a097ff497f3ad626c55c");
  EXPECT_TRUE(PasswordMatchesDigest(
      longPassword, QStringLiteral("PBKDF2-SHA256$50$%1$%2").arg(QString::fromLatin1(salt.toBase64()),
                                                                 QString::fromLatin1(key.toBase64()))));
}

// The amount rule the screens' amount fields and the command line share: what a
// script could hand in that the field would never take is refused, not stored as 0
// or as given.
TEST(EntryRules, AmountsAreTakenAsTheAmountFieldTakesThemWithinItsLimit) {
  const struct {
    const char* Text;
    TAmountProblem Problem;
    double Value;
  } cases[] = {
      {"25", TAmountProblem::None, 25},
      {"1.005", TAmountProblem::None, 1.01},  // half a cent up, on the digits written
      {"1,234.50", TAmountProblem::None, 1234.5},
      {"99999999.99", TAmountProblem::None, 99999999.99},
      {"99999999.994", TAmountProblem::None, 99999999.99},
      {"0.001", TAmountProblem::None, 0},     // rounds to nothing: the caller refuses 0
      {"100000000", TAmountProblem::OutOfRange, 0},
      {"99999999.995", TAmountProblem::OutOfRange, 0},
      {"-5", TAmountProblem::OutOfRange, 0},
      {"NaN", TAmountProblem::NoAmount, 0},
      {"inf", TAmountProblem::NoAmount, 0},
      {"-inf", TAmountProblem::NoAmount, 0},
      {"1e300", TAmountProblem::NoAmount, 0},
      {"0x10", TAmountProblem::NoAmount, 0},
      {"", TAmountProblem::NoAmount, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Text);
    double value = -1;
    EXPECT_EQ(CheckAmount(QString::fromLatin1(c.Text), 0, kMaxAmount, &value), c.Problem);
    EXPECT_DOUBLE_EQ(value, c.Problem == TAmountProblem::None ? c.Value : -1);
  }
}

// A text past the limit is cut where a character ends: never inside a surrogate pair
// (an emoji) nor between a letter and its accent.
TEST(EntryRules, TextsAreCutAtTheLimitOnACharacterBoundary) {
  const QString a254 = QString(254, QLatin1Char('a'));
  const QString emoji = QString::fromUtf8("\xF0\x9F\x98\x80");  // two UTF-16 units
  const QString eAcute = QStringLiteral("e") + QChar(0x0301);
  const struct {
    const char* What;
    QString Text;
    QString Kept;
    bool Cut;
  } cases[] = {
      {"short", QStringLiteral("Ann"), QStringLiteral("Ann"), false},
      {"exactly the limit", a254 + QLatin1Char('b'), a254 + QLatin1Char('b'), false},
      {"one past", a254 + QStringLiteral("bc"), a254 + QLatin1Char('b'), true},
      {"an emoji across the limit", a254 + emoji, a254, true},
      {"an emoji just inside", QString(253, QLatin1Char('a')) + emoji + QLatin1Char('x'),
       QString(253, QLatin1Char('a')) + emoji, true},
      {"an accent across the limit", a254 + eAcute, a254, true},
      {"a pasted page", QString(4998, QLatin1Char('n')), QString(255, QLatin1Char('n')), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    bool cut = !c.Cut;
    const QString kept = CutText(c.Text, kMaxTextLength, &cut);
    EXPECT_EQ(kept, c.Kept);
    EXPECT_EQ(cut, c.Cut);
    EXPECT_LE(kept.size(), kMaxTextLength);
    EXPECT_EQ(QString::fromUtf8(kept.toUtf8()), kept) << "whole characters only";
  }
}

// The room picker's order: rooms as the search gave them, each room's rates from the
// cheapest stay up; the first offer of a room is its cheapest.
TEST(StayRules, OffersGoRoomByRoomCheapestStayFirst) {
  TRoomSelectList offers;
  const auto add = [&](const char* roomID, const char* rate, QStringList rates) {
    auto* offer = new TRoomSelect;
    offer->SetRoomID(QLatin1String(roomID));
    offer->SetRoomName(QLatin1String(roomID));
    offer->SetRoomRate(QLatin1String(rate));
    offer->SetRates(rates);
    offers.Add(offer);
  };
  add("102", "Rack", {u"235.00"_s});
  add("101", "Rack", {u"120.00"_s, u"120.00"_s});
  add("102", "Saver", {u"206.00"_s});
  add("101", "Weekend", {u"100.00"_s, u"150.00"_s});
  add("102", "Corporate", {u"206.00"_s});
  OrderOffersCheapestFirst(&offers);
  QStringList order;
  for (const auto& offer : offers) order << offer->RoomID() + QLatin1Char(' ') + offer->RoomRate();
  EXPECT_EQ(order, QStringList({u"102 Saver"_s, u"102 Corporate"_s, u"102 Rack"_s, u"101 Rack"_s, u"101 Weekend"_s}));
  bool offered = false;
  const TRoomSelect* cheapest = FindOffer(offers, QString(), QStringLiteral("102"), QString(), &offered);
  ASSERT_NE(cheapest, nullptr);
  EXPECT_EQ(cheapest->RoomRate(), u"Saver"_s);
  EXPECT_EQ(FindOffer(offers, QString(), QStringLiteral("101"), QStringLiteral("weekend"))->RoomRate(), u"Weekend"_s);
  EXPECT_EQ(FindOffer(offers, QString(), QStringLiteral("101"), QStringLiteral("Saver"), &offered), nullptr);
  EXPECT_TRUE(offered);
  EXPECT_EQ(FindOffer(offers, QString(), QStringLiteral("103"), QString(), &offered), nullptr);
  EXPECT_FALSE(offered);
}

// ---- table statements ----

// Each table's insert and update, as its description makes them, word for word as the
// tables' statements are documented (an update nobody runs, such as a room-night's,
// is not held to a text). The parameter form numbers the same placeholders in order.
template <typename T>
void ExpectStatements(const TTableDescription<T>& table, const char* insert, const char* update) {
  const TTableBinder<T> binder(table);
  EXPECT_EQ(binder.InsertText(), QString::fromUtf8(insert)) << table.Table;
  if (update) {
    EXPECT_EQ(binder.UpdateText(), QString::fromUtf8(update)) << table.Table;
  }
  for (const QString& written : {binder.InsertText(), binder.UpdateText()}) {
    const QByteArray bound = TableBinderDetail::ParameterForm(written);
    EXPECT_FALSE(bound.contains('%')) << bound.constData();
    EXPECT_EQ(bound.count('?'), written.count(QLatin1Char('%'))) << bound.constData();
    EXPECT_FALSE(QString::fromUtf8(bound).contains(QRegularExpression(QStringLiteral("\\bNow\\b(?!\\()"))));
  }
}

TEST(TableStatements, EachTableWritesItsDocumentedInsertAndUpdate) {
  ExpectStatements(ReservationTable(),
       "Insert Into Reservation(ID, Code, Status, BuildTime, BuilderID, Builder, SourceID, Source, "
       "GuaranteeID, Guarantee, CheckInDate, CheckOutDate, AdultNum, ChildNum, InfantNum, RoomID, "
       "Room, GuestID, GuestName, GuestEmail, GuestPhone, SpecialRequest, Address, City, State, "
       "Country, PostCode, RoomTotal, ServiceTotal, TaxRatio, Tax, TaxTotal, Discount, Total, Paid, "
       "Balance, IsDelete, InsertTime, InsertorID, Insertor) Values(%s, %s, %d, %s, %s, %s, %s, %s, "
       "%s, %s, %s, %s, %d, %d, %d, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, "
       "%s, %s, %s, %s, %s, 0, Now, %s, %s) ",
       "Update Reservation Set Code = %s, Status = %d, BuildTime = %s, BuilderID = %s, Builder = %s, "
       "SourceID = %s, Source = %s, GuaranteeID = %s, Guarantee = %s, CheckInDate = %s, CheckOutDate = "
       "%s, AdultNum = %d, ChildNum = %d, InfantNum = %d, RoomID = %s, Room = %s, GuestID = %s, "
       "GuestName = %s, GuestEmail = %s, GuestPhone = %s, SpecialRequest = %s, Address = %s, City = "
       "%s, State = %s, Country = %s, PostCode = %s, RoomTotal = %s, ServiceTotal = %s, TaxRatio = %s, "
       "Tax = %s, TaxTotal = %s, Discount = %s, Total = %s, Paid = %s, Balance = %s, UpdatorID = %s, "
       "Updator = %s, UpdateTime = Now() Where ID = %s ");
  ExpectStatements(RoomOccupationTable(),
       "Insert Into RoomOccupation(ID, RoomID, RoomTypeID, ReservationID, ReservationStatus, GuestID, "
       "GuestName, OccupationDate, Rate, IsDelete) Values(%s, %s, %s, %s, %d, %s, %s, %s, %s, %d) ",
       nullptr);
  ExpectStatements(ReservationServiceTable(),
       "Insert Into ReservationService(ID, ReservationID, ServiceTime, ServiceID, ServiceName, "
       "ServiceCode, ServiceTypeID, ServiceType, Rate, Quantity, Subtotal, IsDelete) Values(%s, %s, "
       "%s, %s, %s, %s, %s, %s, %s, %d, %s, 0) ",
       nullptr);
  ExpectStatements(ReservationPaymentTable(),
       "Insert Into ReservationPayment(ID, ReservationID, PayTypeID, PayType, CreditCardTypeID, "
       "CreditCardType, CreditCardNo, ExpireMonth, ExpireYear, NameOnCard, RefNo, Total, PayTime, "
       "ListOrder, IsDelete) Values(%s, %s, %s, %s, %s, %s, %s, %d, %d, %s, %s, %s, %s, %d, 0) ",
       nullptr);
  ExpectStatements(GuestTable(),
       "Insert Into Guest(ID, Name, Gender, Code, Email, Dear, Phone1, Phone2, Identifier, "
       "GuestTypeID, GuestType, CreditCardTypeID, CreditCardType, CreditCardNo, ExpireMonth, "
       "ExpireYear, NameOnCard, Address, City, State, Country, PostCode, Nationality, BirthDate, "
       "IDType, IDNumber, IDCountry, IDExpiry, IsDelete, InsertTime, "
       "InsertorID, Insertor) Values(%s, %s, %d, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %d, %d, "
       "%s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, %s, 0, Now(), %s, %s)",
       "Update Guest Set Name = %s, Gender = %d, Code = %s, Email = %s, Dear = %s, Phone1 = %s, Phone2 "
       "= %s, Identifier = %s, GuestTypeID = %s, GuestType = %s, CreditCardTypeID = %s, CreditCardType "
       "= %s, CreditCardNo = %s, ExpireMonth = %d, ExpireYear = %d, NameOnCard = %s, Address = %s, "
       "City = %s, State = %s, Country = %s, PostCode = %s, Nationality = %s, BirthDate = %s, "
       "IDType = %s, IDNumber = %s, IDCountry = %s, IDExpiry = %s, UpdateTime = Now, UpdatorID = %s, Updator "
       "= %s Where ID = %s ");
  ExpectStatements(ServiceTable(),
       "Insert Into Service(ID, Name, Code, ServiceTypeID, ServiceType, Rate, Status, IsDelete) "
       "Values(%s, %s, %s, %s, %s, %s, %d, 0) ",
       "Update Service Set ID = %s, Name = %s, Code = %s, ServiceTypeID = %s, ServiceType = %s, Rate = "
       "%s, Status = %d Where ID = %s ");
  ExpectStatements(TaxRatioTable(),
       "Insert Into TaxRatio(ID, TaxName, TaxRatio, IsDelete) Values(%s, %s, %s, 0) ",
       "Update TaxRatio Set ID = %s, TaxName = %s, TaxRatio = %s Where ID = %s ");
  ExpectStatements(RoomTypeTable(),
       "Insert Into RoomType(ID, Name, Code, AdultNum, ChildNum, InfantNum, BedTypeID, BedType, "
       "CanSmoking, IsDelete) Values(%s, %s, %s, %d, %d, %d, %s, %s, %d, 0) ",
       "Update RoomType Set ID = %s, Name = %s, Code = %s, AdultNum = %d, ChildNum = %d, InfantNum = "
       "%d, BedTypeID = %s, BedType = %s, CanSmoking = %d Where ID = %s ");
  ExpectStatements(RoomTable(),
       "Insert Into Room(ID, Name, Code, RoomNo, RoomTypeID, RoomType, AdultNum, ChildNum, InfantNum, "
       "BedTypeID, BedType, CanSmoking, IsDelete) Values(%s, %s, %s, %s, %s, %s, %d, %d, %d, %s, %s, "
       "%d, 0) ",
       "Update Room Set Name = %s, Code = %s, RoomNo = %s, RoomTypeID = %s, RoomType = %s, AdultNum = "
       "%d, ChildNum = %d, InfantNum = %d, BedTypeID = %s, BedType = %s, CanSmoking = %d Where ID = %s ");
  ExpectStatements(RoomRateTable(),
       "Insert Into RoomRate(ID, RoomTypeID, RoomType, Name, RateTypeID, RateType, Status, IsDelete) "
       "Values(%s, %s, %s, %s, %s, %s, %d, 0) ",
       "Update RoomRate Set RoomTypeID = %s, RoomType = %s, Name = %s, RateTypeID = %s, RateType = %s, "
       "Status = %d Where ID = %s ");
  ExpectStatements(LookupTable(),
       "Insert Into Lookup(ID, LookupName, LookupCode, Description, LookupTypeID, IsDelete) Values(%s, "
       "%s, %s, %s, %d, 0) ",
       "Update Lookup Set LookupName = %s, LookupCode = %s, Description = %s Where IsDelete = 0 And ID "
       "= %s ");
  // The staff update leaves the password to the password operations.
  ExpectStatements(StaffTable(),
       "Insert Into Staff(ID, Name, Code, [Password], Department, DepartmentID, Occupation, OccupationID, "
       "Phone1, Phone2, Email, Role, RoleID, Status, IsDelete) Values(%s, %s, %s, %s, %s, %s, %s, %s, %s, "
       "%s, %s, %s, %s, %d, 0) ",
       "Update Staff Set Name = %s, Code = %s, Department = %s, DepartmentID = %s, Occupation = %s, "
       "OccupationID = %s, Phone1 = %s, Phone2 = %s, Email = %s, Role = %s, RoleID = %s, Status = %d "
       "Where ID = %s ");
  ExpectStatements(RoleTable(),
       "Insert Into Role(ID, Name, RightStr, Description, IsDelete) Values(%s, %s, %s, %s, 0) ",
       "Update Role Set Name = %s, RightStr = %s, Description = %s Where ID = %s ");
  ExpectStatements(DepartmentTable(), "Insert Into Department(ID, Name, IsDelete) Values(%s, %s, 0) ",
                   "Update Department Set Name = %s Where ID = %s ");
  ExpectStatements(SysConfigTable(), "Insert Into SysConfig(ID, [Section], Ident, [Value]) Values(%s, %s, %s, %s) ",
                   "Update SysConfig Set [Value] = %s Where ID = %s ");
}

// The values follow the columns: the key last in an update, the given stamps where
// their columns stand, amounts in cents.
TEST(TableStatements, ValuesFollowTheColumns) {
  TLookup entry;
  entry.SetID(u"L1"_s);
  entry.SetLookupName(u"O'Hara"_s);
  entry.SetLookupCode(u"OH"_s);
  entry.SetDescription(u""_s);
  entry.SetLookupTypeID(4);
  const TTableBinder<TLookup> lookups(LookupTable());
  const std::vector<TSQLParam> inserted = lookups.InsertValues(entry);
  ASSERT_EQ(inserted.size(), 5u);
  EXPECT_EQ(inserted[1].Text(), u"O'Hara"_s);
  EXPECT_EQ(inserted[3].Kind(), TSQLParam::kText);  // empty, not NULL
  EXPECT_EQ(inserted[4].Integer(), 4);
  const std::vector<TSQLParam> updated = lookups.UpdateValues(entry);
  ASSERT_EQ(updated.size(), 4u);  // the type is not written again
  EXPECT_EQ(updated[3].Text(), u"L1"_s);

  TReservationPayment payment;
  payment.SetTotal(12.345);
  const TTableBinder<TReservationPayment> payments(ReservationPaymentTable());
  const std::vector<TSQLParam> values = payments.InsertValues(payment, {3});
  ASSERT_EQ(values.size(), 14u);
  EXPECT_DOUBLE_EQ(values[11].Real(), 12.35);
  EXPECT_EQ(values[13].Integer(), 3);
  EXPECT_TRUE(TableBinderDetail::ParameterForm(payments.InsertText()).endsWith("?12, ?13, ?14, 0) "));
}
