// Conversions, quoting, splitting, digests, rights, the caption hash table, money
// formatting and the INI files.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/ConfigUtils.h"
#include "app/InstallFolderUtils.h"
#include "data/GUIDUtils.h"
#include "data/HashClasses.h"
#include "data/HashStrDSClasses.h"
#include "data/IniFile.h"
#include "data/MainDM.h"
#include "data/MD5Utils.h"
#include "data/MoneyUtils.h"
#include "data/PasswordUtils.h"
#include "data/RightUtils.h"
#include "data/SQLUtils.h"
#include "model/ListClasses.h"

TEST(SQLValues, QuotingDoublesInnerQuotes) {
  EXPECT_EQ(QuotedStr("O'Hara"), "'O''Hara'");
  EXPECT_EQ(QuotedStr(""), "''");
  EXPECT_EQ(QuotedStr("''"), "''''''");
}

TEST(SQLValues, FloatToSQLAlwaysTwoDecimalsWithPoint) {
  const struct { double value; const char* text; } cases[] = {
      {85.5, "85.50"}, {1234.5, "1234.50"}, {0, "0.00"}, {-12, "-12.00"},
      {0.005, "0.01"}, {-0.001, "0.00"}, {1e6, "1000000.00"},
      // An exact half goes away from zero; a double just below the half goes down.
      {0.125, "0.13"}, {-0.125, "-0.13"}, {2.675, "2.67"}, {7.425, "7.42"}};
  for (const auto& c : cases) EXPECT_EQ(FloatToSQL(c.value), c.text) << c.value;
}

TEST(SQLValues, SafeConversionsGiveZeroOnBadInput) {
  EXPECT_EQ(StrToIntSafe("42"), 42);
  EXPECT_EQ(StrToIntSafe(" 7 "), 7);
  for (const char* bad : {"", "x", "1.5", "2x", "99999999999"}) EXPECT_EQ(StrToIntSafe(bad), 0) << bad;
  EXPECT_DOUBLE_EQ(StrToFloatSafe("85.5"), 85.5);
  EXPECT_DOUBLE_EQ(StrToFloatSafe("85,5"), 0.0);
  EXPECT_DOUBLE_EQ(StrToFloatSafe("nan"), 0.0);
  EXPECT_EQ(StrToDateTimeSafe("2009-05-31"), QDateTime(QDate(2009, 5, 31), QTime(0, 0)));
  EXPECT_EQ(StrToDateTimeSafe("2009-05-31 18:00:00"), QDateTime(QDate(2009, 5, 31), QTime(18, 0)));
  for (const char* bad : {"", "2009-02-30", "31/05/2009", "2009-05-31 25:00:00"})
    EXPECT_TRUE(IsZeroDateTime(StrToDateTimeSafe(bad))) << bad;
  EXPECT_EQ(DateToStr(ZeroDateTime().date()), "1899-12-30");
}

TEST(SQLValues, DateTimeTextDropsMidnight) {
  EXPECT_EQ(DateTimeToStr(QDateTime(QDate(2009, 5, 1), QTime(0, 0))), "2009-05-01");
  EXPECT_EQ(DateTimeToStr(QDateTime(QDate(2009, 5, 1), QTime(14, 30, 5))), "2009-05-01 14:30:05");
  EXPECT_EQ(DateRangeEnd(QDate(2009, 5, 31)), "2009-05-31 23.59.59");
  // Padding and the edges of the written form; outside four-digit years (and for an
  // invalid date) the text is what the date's own formatting gives.
  const struct { QDateTime value; const char* text; } cases[] = {
      {QDateTime(QDate(2024, 2, 29), QTime(9, 5, 7)), "2024-02-29 09:05:07"},
      {QDateTime(QDate(1, 1, 1), QTime(23, 59, 59)), "0001-01-01 23:59:59"},
      {QDateTime(QDate(9999, 12, 31), QTime(0, 0, 1)), "9999-12-31 00:00:01"},
      {QDateTime(QDate(987, 6, 5), QTime(0, 0)), "0987-06-05"},
  };
  for (const auto& c : cases) EXPECT_EQ(DateTimeToStr(c.value), c.text);
  for (const QDate& d : {QDate(10000, 1, 2), QDate(-44, 3, 15), QDate()})
    EXPECT_EQ(DateToStr(d), d.toString("yyyy-MM-dd")) << d.toJulianDay();
  EXPECT_EQ(DateToStr(QDate()), "");
}

TEST(SQLValues, SplitStringKeepsEmptyItems) {
  const struct { const char* text; QStringList items; } cases[] = {
      {"1|2", {"1", "2"}},
      {"1||2", {"1", "", "2"}},
      {"1|", {"1", ""}},
      {"|1", {"", "1"}},
      {"", {""}},
      {"abc", {"abc"}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitString(c.text, "|"), c.items) << c.text;
}

TEST(SQLValues, FormatSQLFillsPlaceholdersInOrder) {
  EXPECT_EQ(FormatSQL("Select * From T Where A = %s And B = %d And C Like '%%x'", {QuotedStr("it's"), 5}),
            "Select * From T Where A = 'it''s' And B = 5 And C Like '%x'");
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
  EXPECT_EQ(FormatSQL("", {}), "");
  EXPECT_EQ(FormatSQL("Select 1 %% 2", {}), "Select 1 % 2");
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
  EXPECT_TRUE(QRegularExpression("^\\{[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}\\}$")
                  .match(id).hasMatch()) << id.toStdString();
  EXPECT_NE(id, NewGUID());
}

TEST(Passwords, MD5HexUsesWesternSingleByteText) {
  EXPECT_EQ(MD5Hex(""), "D41D8CD98F00B204E9800998ECF8427E");
  EXPECT_EQ(MD5Hex("abc"), "900150983CD24FB0D6963F7D28E17F72");
  // é is byte E9 and € is byte 80 in Windows-1252, not their UTF-8 sequences.
  EXPECT_EQ(ToWindows1252(QString::fromUtf8("é€")), QByteArray("\xE9\x80"));
  EXPECT_EQ(ToWindows1252(QString::fromUtf8("日")), QByteArray("?"));
  EXPECT_EQ(MD5Hex(QString::fromUtf8("é")), "3406877694691DDD1DFB0ACA54681407");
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
  EXPECT_EQ(MD5Hex(QString::fromUtf8("Пароль")), "5EBE553E01799A927B1D045924BBD4FD");
  EXPECT_EQ(MD5Hex(QString::fromUtf8("éЖ")), "F392486998B7F900E80DDFAD85DA2E1A");
  const QString typed = LegacyPasswordDigest(QString::fromUtf8("Пароль"));
  for (const char* other : {"??????", "ЖЖЖЖЖЖ", ""})
    EXPECT_FALSE(PasswordMatchesDigest(QString::fromUtf8(other), typed)) << other;
}

TEST(Passwords, NewDigestsAreSaltedPbkdf2) {
  const QString digest = NewPasswordDigest(QString::fromUtf8("Winter 9"));
  const QRegularExpressionMatch m =
      QRegularExpression("^PBKDF2-SHA256\\$(\\d+)\\$([A-Za-z0-9+/=]+)\\$([A-Za-z0-9+/=]{44})$").match(digest);
  ASSERT_TRUE(m.hasMatch()) << digest.toStdString();
  EXPECT_GE(m.captured(1).toInt(), 100000);
  EXPECT_GE(QByteArray::fromBase64(m.captured(2).toLatin1()).size(), 16);
  EXPECT_TRUE(IsCurrentPasswordDigest(digest));
  // A fresh salt every time: equal passwords do not show as equal digests.
  const QString again = NewPasswordDigest(QString::fromUtf8("Winter 9"));
  EXPECT_NE(again, digest);
  EXPECT_NE(again.section('$', 2, 2), digest.section('$', 2, 2));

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
  const QString known = "PBKDF2-SHA256$1000$MDEyMzQ1Njc4OWFiY2RlZg==$aSJ0SnBDpZ021ZIsMiimtyRvkbEth0BidFJeVTQuqJw=";
  const struct {
    const char* Name;
    QString Digest;
    const char* Password;
    bool Matches;
    bool Current;
  } cases[] = {
      {"known vector", known, "Пароль", true, false},  // too few iterations: upgraded at login
      {"known vector, other password", known, "Parol", false, false},
      {"delivered kind", LegacyPasswordDigest(""), "", true, false},
      {"delivered kind, lower case", LegacyPasswordDigest("x").toLower(), "x", true, false},
      {"delivered kind, other password", LegacyPasswordDigest("x"), "y", false, false},
      {"empty text", "", "", false, false},
      {"other scheme", "PBKDF2-SHA1$1000$MDEyMzQ1Njc4OWFiY2RlZg==$aSJ0SnBDpZ021ZIsMiimtyRvkbEth0BidFJeVTQuqJw=",
       "Пароль", false, false},
      {"no iterations", "PBKDF2-SHA256$0$MDEyMzQ1Njc4OWFiY2RlZg==$aSJ0SnBDpZ021ZIsMiimtyRvkbEth0BidFJeVTQuqJw=",
       "Пароль", false, false},
      {"endless work", "PBKDF2-SHA256$2000000000$MDEy$aSJ0", "Пароль", false, false},
      {"bad base64", "PBKDF2-SHA256$1000$!!!$aSJ0SnBDpZ021ZIsMiimtyRvkbEth0BidFJeVTQuqJw=", "Пароль", false, false},
      {"missing part", "PBKDF2-SHA256$1000$MDEyMzQ1Njc4OWFiY2RlZg==", "Пароль", false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PasswordMatchesDigest(QString::fromUtf8(c.Password), c.Digest), c.Matches) << c.Name;
    EXPECT_EQ(IsCurrentPasswordDigest(c.Digest), c.Current) << c.Name;
  }
}

TEST(Rights, DecodeSkipsPiecesThatAreNotRights) {
  EXPECT_EQ(DecodeRights("1|x||58|2"),
            "ReservationSectionForm.SearchAction;RoomSearchCenterSectionForm.SearchAction;");
  EXPECT_EQ(DecodeRights("0|-1|"), "");
  EXPECT_EQ(DecodeRights("16"),
            "ReservationSectionForm.AddAction;RoomSearchCenterSectionForm.ReservationAction;");
  EXPECT_EQ(DecodeRights("3|3"), "GuestSectionForm.SearchAction;GuestSectionForm.SearchAction;");
  EXPECT_EQ(RightKeys(57), QStringList{"MainForm.MonthlySaleReportAction"});
}

TEST(CaptionHash, LaterEntryHidesEarlierAndSurvivesGrowth) {
  THashTable table;
  table.Add("Form_btnOK", new THashStr("first"));
  table.Add("Form_btnOK", new THashStr("second"));
  EXPECT_EQ(table.Find("Form_btnOK")->Value(), "second");
  EXPECT_EQ(table.Find("form_btnok"), nullptr);  // keys are exact
  EXPECT_EQ(table.ChainCount(), 32);
  for (int i = 0; i < 29; ++i) table.Add(QString("Key%1").arg(i), new THashStr(QString::number(i)));
  EXPECT_EQ(table.Count(), 31);
  EXPECT_EQ(table.ChainCount(), 32);
  table.Add("Key29", new THashStr("29"));  // 32 entries reach 32 chains
  EXPECT_EQ(table.ChainCount(), 128);
  EXPECT_EQ(table.Find("Form_btnOK")->Value(), "second");
  ASSERT_EQ(table.FindAll("Form_btnOK").size(), 2u);
  EXPECT_EQ(table.FindAll("Form_btnOK")[1]->Value(), "first");
  for (int i = 0; i < 30; ++i) EXPECT_EQ(table.Find(QString("Key%1").arg(i))->Value(), QString::number(i));
  table.Clear();
  EXPECT_EQ(table.Count(), 0);
  EXPECT_EQ(table.ChainCount(), 128);
  EXPECT_EQ(table.Find("Key1"), nullptr);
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
  EXPECT_EQ(BuildMoneyFormat("$"), "$,0.00;$-,0.00");
}

TEST(Money, CountFormatWithCaption) {
  EXPECT_EQ(FormatFloat(",0 Record(s)", 1234), "1,234 Record(s)");
  EXPECT_EQ(FormatFloat(",0 Record(s)", 0), "0 Record(s)");
  EXPECT_EQ(FormatFloat(",0", 12), "12");
}

class IniFiles : public ::testing::Test {
 protected:
  void SetUp() override { SetDataFolderOverride(dir.path() + "/"); }
  void TearDown() override { SetDataFolderOverride(QString()); }
  QString Read(const QString& name) {
    QFile f(dir.path() + "/" + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
  }
  void Write(const QString& name, const QByteArray& text) {
    QFile f(dir.path() + "/" + name);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(text);
  }
  QTemporaryDir dir;
};

TEST_F(IniFiles, MissingConfigGivesDefaults) {
  EXPECT_EQ(ReadLastUserName(), "Admin");
  EXPECT_EQ(ReadPeriodType(), 0);
  EXPECT_EQ(ReadDBName(), "BDB.mdb");
  EXPECT_EQ(ReadGridColumnWidth("ServiceSectionForm", "colName"), 64);
}

TEST_F(IniFiles, BadOrEmptyValuesFallBack) {
  Write("Config.ini", "[Config]\nDBName=\nPeriodType=two\n[ServiceSectionForm]\ncolName=12x\n");
  EXPECT_EQ(ReadDBName(), "BDB.mdb");
  EXPECT_EQ(ReadPeriodType(), 0);
  EXPECT_EQ(ReadGridColumnWidth("ServiceSectionForm", "colName"), 64);
}

TEST_F(IniFiles, WritesKeepOtherLinesAndReadBack) {
  Write("Config.ini", "; edited by hand\n[config]\nlastusername=Maria\nDBName=Old.mdb\n\n[Other]\nA=1\n");
  WriteLastUserName("Muñoz");
  WritePeriodType(2);
  WriteGridColumnWidth("GuestSectionForm", "colName", 120);
  EXPECT_EQ(ReadLastUserName(), "Muñoz");
  EXPECT_EQ(ReadPeriodType(), 2);
  EXPECT_EQ(ReadDBName(), "Old.mdb");
  EXPECT_EQ(ReadGridColumnWidth("GuestSectionForm", "colName"), 120);
  const QString text = Read("Config.ini");
  EXPECT_TRUE(text.startsWith("; edited by hand\n[config]\nlastusername=Muñoz\n")) << text.toStdString();
  EXPECT_TRUE(text.contains("[Other]\nA=1\n"));
  EXPECT_EQ(text.count("LastUserName", Qt::CaseInsensitive), 1);
}

TEST_F(IniFiles, ConfigIsWrittenForItsOwnerOnly) {
  const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
  const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                          QFileDevice::ReadOther | QFileDevice::WriteOther;
  WriteLastUserName("Maria");  // a new file
  EXPECT_EQ(QFile::permissions(ConfigFileName()) & (ownerOnly | others), ownerOnly);
  // One left readable by an older version is tightened at the next write.
  ASSERT_TRUE(QFile::setPermissions(ConfigFileName(), ownerOnly | QFileDevice::ReadGroup | QFileDevice::ReadOther));
  WritePeriodType(1);
  EXPECT_EQ(QFile::permissions(ConfigFileName()) & (ownerOnly | others), ownerOnly);
  EXPECT_EQ(ReadLastUserName(), "Maria");
}

TEST_F(IniFiles, InstallIniFolderIsAPlainPrefix) {
  SetDataFolderOverride(QString());
  const QString install = ProgramFolder() + "Install.ini";
  ASSERT_FALSE(QFile::exists(install)) << "a real Install.ini sits beside the test program";
  // Removed however the test ends, so a failure cannot leave it for the next run.
  struct TRemove {
    QString File;
    ~TRemove() { QFile::remove(File); }
  } cleanup{install};
  EXPECT_EQ(GetDataFolder(), DefaultDataFolder());
  ASSERT_TRUE(IniWriteString(install, "Install", "DBFolder", "/srv/hotel"));
  EXPECT_EQ(GetDataFolder(), "/srv/hotel");
  EXPECT_EQ(ConfigFileName(), "/srv/hotelConfig.ini");  // no separator is added
  SetDataFolderOverride("/tmp/override/");
  EXPECT_EQ(GetDataFolder(), "/tmp/override/");  // --data wins over Install.ini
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
