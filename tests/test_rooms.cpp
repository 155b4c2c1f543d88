// Room types and rooms: records and grid models, their store operations, the two list
// sections driven through their actions, the two dialogs, and their Spanish captions.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <functional>
#include <memory>

#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "model/LookupDSClasses.h"
#include "model/RoomDSClasses.h"
#include "model/RoomTypeDSClasses.h"
#include "tests/TestDatabase.h"
#include "tests/WidgetTestUtils.h"
#include "ui/framework/GridUtils.h"
#include "ui/framework/InfoDialogFrm.h"
#include "ui/rooms/RoomEditFrm.h"
#include "ui/rooms/RoomSectionFrm.h"
#include "ui/rooms/RoomTypeEditFrm.h"
#include "ui/rooms/RoomTypeSectionFrm.h"

using namespace Qt::StringLiterals;

// Lets googletest print a QString in a failed assertion as quoted text rather than as raw bytes.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

// Lookup type passed to AddLookup for the bed-type entries in these tests.
constexpr int kBedType = 4;

// Record names in list order; unlike a sorted copy, comparing it also checks the order a search
// returns.
template <class TList>
QStringList Names(const TList& list) {
  QStringList names;
  for (const auto& record : list) names << record->Name();
  return names;
}


// The Room row of id as "RoomType|Adult|Child|Infant|BedTypeID|BedType|CanSmoking".
QString RoomCopies(const QString& id) {
  // All values a room copies from its type, joined by "|" in one query, so one comparison covers
  // them all; a type with no bed type reads, for example, "Double|2|0|0|||0".
  return Scalar(QStringLiteral("Select RoomType || '|' || AdultNum || '|' || ChildNum || '|' || InfantNum || '|' || "
                               "BedTypeID || '|' || BedType || '|' || CanSmoking From Room Where ID = '%1'")
                    .arg(id));
}

// A fresh database with a logged-in clerk; messages are collected and questions
// answered with ConfirmAnswer.
class RoomTest : public ::testing::Test {
 protected:
  // Every test runs logged in with all rights, and messages and questions go through the hook as
  // in the role tests.
  void SetUp() override {
    Db.AddStaff(u"Clerk"_s, u"pw"_s, AllRights());
    ASSERT_FALSE(FrameManager->Login(u"Clerk"_s, u"pw"_s).isEmpty());
    SetMessageHook([this](bool confirm, const QString& message) {
      Messages << message;
      return confirm ? ConfirmAnswer : true;
    });
  }
  // Besides the message hook, the rate plan editor hook is reset, since a test's lambda captures
  // its own locals.
  void TearDown() override {
    SetMessageHook({});
    TRoomTypeSectionForm::SetRatePlanEditor({});
    DropUnusedAnswers();
  }

  // Saves a new type with the given values and returns its ID; the optional rackRateID receives
  // the rack rate ID the save reports.
  QString AddType(const QString& name, int adults = 2, int children = 0, int infants = 0,
                  const QString& bedTypeID = {}, const QString& bedType = {}, int smoking = 0,
                  QString* rackRateID = nullptr) {
    TRoomType type;
    type.SetName(name);
    type.SetAdultNum(adults);
    type.SetChildNum(children);
    type.SetInfantNum(infants);
    type.SetBedTypeID(bedTypeID);
    type.SetBedType(bedType);
    type.SetCanSmoking(smoking);
    EXPECT_TRUE(FrameManager->SaveRoomType(&type, rackRateID));
    return type.ID();
  }
  // Saves a new room of the given type and returns its ID.
  QString AddRoom(const QString& name, const QString& typeID, const QString& roomNo = {}) {
    TRoom room;
    room.SetName(name);
    room.SetRoomNo(roomNo);
    room.SetRoomTypeID(typeID);
    EXPECT_TRUE(FrameManager->SaveRoom(&room));
    return room.ID();
  }
  // Saves a lookup entry of the given type and returns its ID.
  QString AddLookup(int type, const QString& name) {
    TLookup entry;
    entry.SetLookupTypeID(type);
    entry.SetLookupName(name);
    EXPECT_TRUE(FrameManager->SaveLookup(&entry));
    return entry.ID();
  }

  TTestDatabase Db;
  QStringList Messages;
  bool ConfirmAnswer = true;
};

// ---------------------------------------------------------------- store

TEST_F(RoomTest, ANewTypeGetsOneRackRateWithoutPlanAndAChangedTypeNone) {
  QString rackRateID;
  // A new type reports the rack rate made for it through rackRateID.
  const QString id = AddType(u"Double"_s, 2, 1, 0, {}, {}, 0, &rackRateID);
  ASSERT_EQ(id.size(), 38);
  ASSERT_EQ(rackRateID.size(), 38);
  // Exactly one rate row exists: "Rack Rate" for the new type, its type name copied, empty rate
  // type fields, Status 1 and not deleted.
  EXPECT_EQ(Scalar(u"Select Count(*) From RoomRate"_s), u"1"_s);
  EXPECT_EQ(Scalar(QStringLiteral("Select Name || '|' || RoomTypeID || '|' || RoomType || '|' || RateTypeID || '|' "
                                  "|| RateType || '|' || Status || '|' || IsDelete From RoomRate Where ID = '%1'")
                       .arg(rackRateID)),
            u"Rack Rate|"_s + id + u"|Double|||1|0"_s);
  // No rate plan is made along with it.
  EXPECT_EQ(Scalar(u"Select Count(*) From RatePlan"_s), u"0"_s);

  TRoomType type;
  // Setting the ID makes the save an update of the same type.
  type.SetID(id);
  type.SetName(u"Double Deluxe"_s);
  ASSERT_TRUE(FrameManager->SaveRoomType(&type, &rackRateID));
  // An update clears rackRateID and makes no second rate or type row.
  EXPECT_EQ(rackRateID, u""_s);
  EXPECT_EQ(Scalar(u"Select Count(*) From RoomRate"_s), u"1"_s);
  EXPECT_EQ(Scalar(u"Select Count(*) From RoomType"_s), u"1"_s);
}

TEST_F(RoomTest, ChangingATypeRewritesItsRoomsButNotItsRatesNames) {
  const QString bed = AddLookup(kBedType, u"King"_s);
  const QString type = AddType(u"Suite"_s, 2);
  const QString other = AddType(u"Single"_s, 1);
  const QString live = AddRoom(u"S1"_s, type);
  const QString deleted = AddRoom(u"S2"_s, type);
  const QString untouched = AddRoom(u"X1"_s, other);
  // A deleted room of the same type, to see whether the rewrite reaches it.
  ASSERT_TRUE(FrameManager->DeleteRoom(deleted));

  TRoomType changed;
  changed.SetID(type);
  changed.SetName(u"Royal Suite"_s);
  changed.SetAdultNum(4);
  changed.SetChildNum(2);
  changed.SetInfantNum(1);
  changed.SetBedTypeID(bed);
  changed.SetBedType(u"King"_s);
  changed.SetCanSmoking(1);
  // Saving the changed type rewrites the copies held by its rooms.
  ASSERT_TRUE(FrameManager->SaveRoomType(&changed));
  const QString expected = u"Royal Suite|4|2|1|"_s + bed + u"|King|1"_s;
  EXPECT_EQ(RoomCopies(live), expected);
  // The deleted room is rewritten as well, while a room of another type keeps its own values.
  EXPECT_EQ(RoomCopies(deleted), expected);
  EXPECT_EQ(RoomCopies(untouched), u"Single|1|0|0|||0"_s);
  // The rack rate keeps the type name it got when it was made.
  EXPECT_EQ(Scalar(QStringLiteral("Select RoomType From RoomRate Where RoomTypeID = '%1'").arg(type)), u"Suite"_s);
}

TEST_F(RoomTest, ARoomTakesItsTypesStoredValuesAndNeedsALiveType) {
  const QString type = AddType(u"Twin"_s, 2, 1, 1, u"{B}"_s, u"Twin beds"_s, 1);
  TRoom room;
  room.SetName(u"T1"_s);
  room.SetRoomTypeID(type);
  // The type name, capacity and smoking values set on the record are not what gets stored.
  room.SetRoomType(u"Whatever the dialog showed"_s);
  room.SetAdultNum(9);
  room.SetCanSmoking(0);
  ASSERT_TRUE(FrameManager->SaveRoom(&room));
  // The stored room carries the type's values instead, and the record in memory keeps what was
  // set.
  EXPECT_EQ(RoomCopies(room.ID()), u"Twin|2|1|1|{B}|Twin beds|1"_s);
  EXPECT_EQ(room.AdultNum(), 9);  // the record in memory is not refreshed

  // A second save with the ID set updates the same row rather than adding one.
  room.SetRoomNo(u"7"_s);
  ASSERT_TRUE(FrameManager->SaveRoom(&room));
  EXPECT_EQ(Scalar(u"Select Count(*) From Room"_s), u"1"_s);

  // Once its type is deleted, the room stays live but can no longer be stored.
  ASSERT_TRUE(FrameManager->DeleteRoomType(type));
  room.SetRoomNo(u"8"_s);
  EXPECT_FALSE(FrameManager->SaveRoom(&room));
  // RoomNo and IsDelete joined: "70" is room number 7 and IsDelete 0, so the refused save left the
  // room unchanged and live.
  EXPECT_EQ(Scalar(u"Select RoomNo || IsDelete From Room"_s), u"70"_s);
  TRoom orphan;
  orphan.SetName(u"T2"_s);
  orphan.SetRoomTypeID(type);
  // A new room pointing at the deleted type is refused and nothing is added.
  EXPECT_FALSE(FrameManager->SaveRoom(&orphan));
  EXPECT_EQ(Scalar(u"Select Count(*) From Room"_s), u"1"_s);
}

TEST_F(RoomTest, NameChecksIgnoreTheRecordItselfAndDeletedOnes) {
  const QString liveType = AddType(u"Double"_s);
  EXPECT_TRUE(FrameManager->DeleteRoomType(AddType(u"Old"_s)));
  const QString liveRoom = AddRoom(u"101"_s, liveType);
  EXPECT_TRUE(FrameManager->DeleteRoom(AddRoom(u"Gone"_s, liveType)));
  const struct {
    const char* What;
    bool Room;
    QString ID;
    const char* Name;
    bool Exists;
  } cases[] = {
      {"new type, live name", false, u""_s, "Double", true},
      {"new type, deleted name", false, u""_s, "Old", false},
      {"same type unchanged", false, liveType, "Double", false},
      {"case differs", false, u""_s, "double", true},  // the engine compares text without case
      {"new room, live name", true, u""_s, "101", true},
      {"new room, deleted name", true, u""_s, "Gone", false},
      {"same room unchanged", true, liveRoom, "101", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    // Rooms and types go through their own name checks, each answering Taken or Free.
    EXPECT_EQ(c.Room ? FrameManager->RoomNameExists(c.ID, QString::fromUtf8(c.Name)) : FrameManager->RoomTypeNameExists(c.ID, QString::fromUtf8(c.Name)),
              c.Exists ? TNameCheck::Taken : TNameCheck::Free);
  }
}

TEST_F(RoomTest, SearchesMatchPartsOfNamesOrRoomNumbersOfLiveRecordsOnly) {
  const QString type = AddType(u"Double Room"_s);
  AddType(u"Single"_s);
  EXPECT_TRUE(FrameManager->DeleteRoomType(AddType(u"Double Old"_s)));
  AddRoom(u"Room 101"_s, type, u"1"_s);
  AddRoom(u"Garden"_s, type, u"210"_s);
  AddRoom(u"Attic"_s, type, u"3"_s);
  EXPECT_TRUE(FrameManager->DeleteRoom(AddRoom(u"Room 100"_s, type, u"100"_s)));
  const struct {
    const char* Filter;
    QStringList Rooms;
    QStringList Types;
  } cases[] = {
      {"", {u"Room 101"_s, u"Garden"_s, u"Attic"_s}, {u"Double Room"_s, u"Single"_s}},
      {" \t10\n", {u"Room 101"_s, u"Garden"_s}, {}},  // trimmed; name or number
      {"Doub", {}, {u"Double Room"_s}},            // rooms do not match by type name
      {"it's", {}, {}},                          // a quote is just a character
  };
  // The names are compared in order, so each search must also return its records in the expected
  // order.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Filter);
    TRoomList rooms;
    EXPECT_TRUE(FrameManager->SearchRooms(&rooms, QString::fromUtf8(c.Filter)));
    EXPECT_EQ(Names(rooms), c.Rooms);
    TRoomTypeList types;
    EXPECT_TRUE(FrameManager->SearchRoomTypes(&types, QString::fromUtf8(c.Filter)));
    EXPECT_EQ(Names(types), c.Types);
  }
}

TEST_F(RoomTest, LoadRoomReadsDeletedRoomsAndLeavesTheTargetForUnknownOnes) {
  const QString id = AddRoom(u"Loft"_s, AddType(u"Studio"_s, 3));
  // The room is marked deleted, yet LoadRoom still reads all its values.
  EXPECT_TRUE(FrameManager->DeleteRoom(id));
  TRoom room;
  EXPECT_TRUE(FrameManager->LoadRoom(&room, id));
  EXPECT_EQ(room.Name(), u"Loft"_s);
  EXPECT_EQ(room.RoomType(), u"Studio"_s);
  EXPECT_EQ(room.AdultNum(), 3);
  EXPECT_EQ(room.IsDelete(), 1);
  // An unknown ID still reports success and leaves the record as it was.
  EXPECT_TRUE(FrameManager->LoadRoom(&room, u"{nope}"_s));
  EXPECT_EQ(room.Name(), u"Loft"_s);
}

TEST_F(RoomTest, ATypeSaveThatFailsHalfWayLeavesNothingBehind) {
  const QString type = AddType(u"Double"_s, 2);
  const QString room = AddRoom(u"D1"_s, type);

  // The rack rate cannot be written: the new type must not exist without it.
  ASSERT_TRUE(FrameManager->ExecQuery(u"Alter Table RoomRate Rename To RoomRateAway"_s));
  TRoomType added;
  added.SetName(u"Triple"_s);
  // Set to a stale value beforehand, to show that a failed save clears it.
  QString rackRateID = u"stale"_s;
  EXPECT_FALSE(FrameManager->SaveRoomType(&added, &rackRateID));
  EXPECT_EQ(rackRateID, u""_s);
  // Only the first type remains, so the type row written before the failure was undone.
  EXPECT_EQ(Scalar(u"Select Count(*) From RoomType"_s), u"1"_s);
  ASSERT_TRUE(FrameManager->ExecQuery(u"Alter Table RoomRateAway Rename To RoomRate"_s));

  // The rooms cannot be rewritten: the type keeps its old values as well.
  ASSERT_TRUE(FrameManager->ExecQuery(u"Alter Table Room Rename To RoomAway"_s));
  TRoomType changed;
  changed.SetID(type);
  changed.SetName(u"Double"_s);
  changed.SetAdultNum(5);
  EXPECT_FALSE(FrameManager->SaveRoomType(&changed));
  ASSERT_TRUE(FrameManager->ExecQuery(u"Alter Table RoomAway Rename To Room"_s));
  // The type keeps 2 adults and its room keeps its old copies.
  EXPECT_EQ(Scalar(u"Select AdultNum From RoomType"_s), u"2"_s);
  EXPECT_EQ(RoomCopies(room), u"Double|2|0|0|||0"_s);

  // A check that cannot run refuses the name rather than letting a duplicate in.
  ASSERT_TRUE(FrameManager->ExecQuery(u"Drop Table Room"_s));
  EXPECT_EQ(FrameManager->RoomNameExists(u""_s, u"Anything"_s), TNameCheck::Failed);
}

TEST_F(RoomTest, NotesInsertOnceThenUpdateAndKeepQuotes) {
  // Each entry pairs a note table with its save and get calls, so both owners run the same steps.
  const struct {
    const char* Table;
    std::function<TResult(const QString&, const QString&)> Save;
    std::function<QString(const QString&)> Get;
  } owners[] = {
      {"RoomTypeDescription", [](auto& id, auto& t) { return FrameManager->SaveRoomTypeDescription(id, t); },
       [](auto& id) { return FrameManager->GetRoomTypeDescription(id); }},
      {"RoomDescription", [](auto& id, auto& t) { return FrameManager->SaveRoomDescription(id, t); },
       [](auto& id) { return FrameManager->GetRoomDescription(id); }},
  };
  for (const auto& o : owners) {
    SCOPED_TRACE(o.Table);
    // An owner without a note reads as empty.
    EXPECT_EQ(o.Get(u"{X}"_s), u""_s);
    // The first save inserts and the second overwrites; quote and newline survive, and one row
    // remains.
    ASSERT_TRUE(o.Save(u"{X}"_s, u"first"_s));
    ASSERT_TRUE(o.Save(u"{X}"_s, u"sea view, it's\nquiet"_s));
    EXPECT_EQ(o.Get(u"{X}"_s), u"sea view, it's\nquiet"_s);
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From %1").arg(QString::fromUtf8(o.Table))), u"1"_s);
  }
}

// ---------------------------------------------------------------- records

TEST(RoomModel, TypeLookupsTakeTheFirstExactMatch) {
  TRoomTypeList list;
  // Two types share the name "Double"; the first, {1}, is the one every lookup by name must find.
  for (const auto& [id, name] : {std::pair{"{1}", "Double"}, {"{2}", "Twin"}, {"{3}", "Double"}}) {
    auto type = std::make_unique<TRoomType>();
    type->SetID(QString::fromUtf8(id));
    type->SetName(QString::fromUtf8(name));
    list.Add(std::move(type));
  }
  EXPECT_EQ(list.GetIDByName(u"Double"_s), u"{1}"_s);
  // Names match exactly: "double" finds nothing.
  EXPECT_EQ(list.GetIDByName(u"double"_s), u""_s);
  EXPECT_EQ(list.GetNameByID(u"{2}"_s), u"Twin"_s);
  // An empty ID finds no name.
  EXPECT_EQ(list.GetNameByID(u""_s), u""_s);
  // FindByName returns the first item itself, not a copy.
  EXPECT_EQ(list.FindByName(u"Double"_s), list.Items(0));
  EXPECT_EQ(list.FindByName(u"Suite"_s), nullptr);
}

TEST(RoomModel, SmokingIsATickBoxAndCapacitiesAreNumbers) {
  TRoomTypeList types;
  TRoomTypeDataSource typeModel(&types);
  TRoomList rooms;
  TRoomDataSource roomModel(&rooms);
  // Row 0 gets smoking 1 and row 1 smoking 0, so both tick states appear.
  for (int smoking : {1, 0}) {
    auto type = std::make_unique<TRoomType>();
    type->SetAdultNum(3);
    type->SetCanSmoking(smoking);
    types.Add(std::move(type));
    auto room = std::make_unique<TRoom>();
    room->SetChildNum(2);
    room->SetCanSmoking(smoking);
    rooms.Add(std::move(room));
  }
  // Types show 7 columns and rooms 9; the capacity columns hold numbers, for example 3 adults in
  // column 2 of types.
  EXPECT_EQ(typeModel.columnCount(), 7);
  EXPECT_EQ(roomModel.columnCount(), 9);
  EXPECT_EQ(typeModel.index(0, 2).data().toInt(), 3);
  EXPECT_EQ(roomModel.index(0, 5).data().toInt(), 2);
  const struct {
    QAbstractItemModel* Model;
    int Column;
  } ticks[] = {{&typeModel, 6}, {&roomModel, 8}};
  for (const auto& t : ticks) {
    // Smoking is shown as a tick state, with no text beside the box and no user-checkable flag, so
    // it cannot be ticked in the grid.
    EXPECT_EQ(t.Model->index(0, t.Column).data(Qt::CheckStateRole), QVariant(Qt::Checked));
    EXPECT_EQ(t.Model->index(1, t.Column).data(Qt::CheckStateRole), QVariant(Qt::Unchecked));
    EXPECT_EQ(t.Model->index(0, t.Column).data().toString(), u""_s);  // no "1" beside the box
    EXPECT_FALSE(t.Model->flags(t.Model->index(0, t.Column)) & Qt::ItemIsUserCheckable);
  }
}

// ---------------------------------------------------------------- sections

class RoomSectionTest : public RoomTest, public IRoomTypeListener {
 protected:
  // One notice is counted each time a section reports that room types changed.
  void RoomTypesChanged() override { ++Notices; }

  // Each section is opened sized and shown, so mouse clicks in its grid and dialogs land on real
  // widgets.
  template <class TForm>
  std::unique_ptr<TForm> Open() {
    auto form = std::make_unique<TForm>();
    form->resize(900, 600);
    form->show();
    return form;
  }
  static QAction* Action(QWidget* form, const char* name) { return Child<QAction>(form, name); }
  // The first column's text of every grid row, in view order.
  static QStringList Rows(QWidget* form) {
    QStringList names;
    QAbstractItemModel* model = Child<QTableView>(form, "grdData")->model();
    for (int row = 0; row < model->rowCount(); ++row) names << model->index(row, 0).data().toString();
    return names;
  }
  template <class TForm>
  static QString Focused(TForm* form) {
    return form->SelectedRecord() ? form->SelectedRecord()->Name() : QString();
  }

  int Notices = 0;
};

TEST_F(RoomSectionTest, AddingATypeOffersTheRackRatePlanForTwelveMonths) {
  AddType(u"Single"_s, 1);
  auto form = Open<TRoomTypeSectionForm>();
  // The section reports type changes to this fixture.
  form->SetRoomTypeListener(this);
  QString editedRate;
  QDate begin, end;
  // In place of the plan editor, the hook records which rate it was asked to open and for which
  // dates.
  TRoomTypeSectionForm::SetRatePlanEditor([&](const QString& id, const QDate& from, const QDate& to, QWidget*) {
    editedRate = id;
    begin = from;
    end = to;
  });

  // The first round answers No to the rack-rate question while adding Double, the second answers
  // Yes while adding Suite.
  for (bool answer : {false, true}) {
    SCOPED_TRACE(answer);
    ConfirmAnswer = answer;
    Messages.clear();
    const QString name = answer ? u"Suite"_s : u"Double"_s;
    // The add dialog opens in add mode; the handler fills the name and 3 adults and presses OK.
    WhenModalOpens(u"RoomTypeEditForm"_s, [name](QWidget* dialog) {
      EXPECT_EQ(dialog->windowTitle(), u"Add RoomType"_s);
      Child<QLineEdit>(dialog, "edtName")->setText(name);
      Child<QSpinBox>(dialog, "edtAdultNum")->setValue(3);
      QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
    });
    Action(form.get(), "AddAction")->trigger();
    // Each add asks exactly one question about the rack rate.
    EXPECT_EQ(Messages, QStringList({u"Do you want to setup the RACK rate of this room type now?"_s}));
    EXPECT_EQ(Focused(form.get()), name);
    const QString rackRate =
        Scalar(QStringLiteral("Select ID From RoomRate Where RoomTypeID = '%1'").arg(form->SelectedRecord()->ID()));
    EXPECT_FALSE(rackRate.isEmpty());
    // Cancel leaves the type and its rate, with no plan; OK opens the plan for it.
    EXPECT_EQ(editedRate, answer ? rackRate : QString());
  }
  // Only the Yes round opened the plan, and it runs from today to twelve months later.
  EXPECT_EQ(begin, QDate::currentDate());
  EXPECT_EQ(end, QDate::currentDate().addMonths(12));
  // Each of the two adds sent one notice, and the grid shows Single, Double and Suite in that
  // order.
  EXPECT_EQ(Notices, 2);
  EXPECT_EQ(Rows(form.get()), QStringList({u"Single"_s, u"Double"_s, u"Suite"_s}));
}

TEST_F(RoomSectionTest, TypeEditWorksOnACopyAndEveryChangeIsAnnounced) {
  const QString type = AddType(u"Double"_s, 2);
  const QString room = AddRoom(u"D1"_s, type);
  auto form = Open<TRoomTypeSectionForm>();
  form->SetRoomTypeListener(this);

  // The edit dialog changes the name, then Cancel discards it.
  WhenModalOpens(u"RoomTypeEditForm"_s, [](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), u"Edit RoomType"_s);
    Child<QLineEdit>(dialog, "edtName")->setText(u"Changed"_s);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
  });
  Action(form.get(), "EditAction")->trigger();
  // The focused type is still Double and no notice was sent, so the dialog changed only a copy.
  EXPECT_EQ(Focused(form.get()), u"Double"_s);
  EXPECT_EQ(Notices, 0);

  // OK with two children stores the change, notifies once and rewrites the type's room.
  WhenModalOpens(u"RoomTypeEditForm"_s, [](QWidget* dialog) {
    Child<QSpinBox>(dialog, "edtChildNum")->setValue(2);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  Action(form.get(), "EditAction")->trigger();
  EXPECT_EQ(Notices, 1);
  EXPECT_EQ(form->SelectedRecord()->ChildNum(), 2);
  EXPECT_EQ(RoomCopies(room), u"Double|2|2|0|||0"_s);
  // A change asks no rack-rate question.
  EXPECT_TRUE(Messages.isEmpty());  // no rack-rate question on a change

  // A declined delete keeps the row and sends no notice.
  ConfirmAnswer = false;
  Action(form.get(), "DeleteAction")->trigger();
  EXPECT_EQ(Messages, QStringList({u"Are you sure you want to delete this roomtype?"_s}));
  EXPECT_EQ(Rows(form.get()), QStringList({u"Double"_s}));
  EXPECT_EQ(Notices, 1);
  ConfirmAnswer = true;
  // A confirmed delete empties the grid, turns Edit off and notifies.
  Action(form.get(), "DeleteAction")->trigger();
  EXPECT_TRUE(Rows(form.get()).isEmpty());
  EXPECT_FALSE(Action(form.get(), "EditAction")->isEnabled());
  EXPECT_EQ(Notices, 2);
  // Its rooms stay live.
  TRoomList rooms;
  // The rooms of the deleted type stay live.
  EXPECT_TRUE(FrameManager->SearchRooms(&rooms, u""_s));
  EXPECT_EQ(Names(rooms), QStringList({u"D1"_s}));
}

TEST_F(RoomSectionTest, RoomSectionFiltersAddsEditsAndDeletes) {
  const QString type = AddType(u"Twin"_s, 2, 1);
  AddRoom(u"Room 101"_s, type, u"1"_s);
  AddRoom(u"Garden"_s, type, u"210"_s);
  AddRoom(u"Attic"_s, type, u"3"_s);
  auto form = Open<TRoomSectionForm>();
  // The footer counts the three rooms in column 0.
  EXPECT_EQ(GridFooter(Child<QTableView>(form.get(), "grdData"))->ItemText(0), u"3 Record(s)"_s);
  auto* filter = Child<QLineEdit>(form.get(), "edtName");
  // Return in the filter field runs the search: "10" finds "Room 101" by name and Garden by its
  // number 210.
  QTest::keyClicks(filter, u"10"_s);
  QTest::keyClick(filter, Qt::Key_Return);
  EXPECT_EQ(Rows(form.get()), QStringList({u"Room 101"_s, u"Garden"_s}));
  filter->setText(u"att"_s);
  QTest::keyClick(filter, Qt::Key_Return);
  EXPECT_EQ(Rows(form.get()), QStringList({u"Attic"_s}));
  // An empty filter through SearchAction lists every room again.
  filter->clear();
  Action(form.get(), "SearchAction")->trigger();

  // The add dialog needs a type chosen; picking Twin copies its values into the new room.
  WhenModalOpens(u"RoomEditForm"_s, [](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), u"Add Room"_s);
    Child<QLineEdit>(dialog, "edtName")->setText(u"Room 102"_s);
    Child<QLineEdit>(dialog, "edtRoomNo")->setText(u"102"_s);
    Child<QComboBox>(dialog, "cbbRoomType")->setCurrentText(u"Twin"_s);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  Action(form.get(), "AddAction")->trigger();
  EXPECT_EQ(Focused(form.get()), u"Room 102"_s);
  EXPECT_EQ(form->SelectedRecord()->RoomType(), u"Twin"_s);
  // The new room got 1 child from Twin.
  EXPECT_EQ(form->SelectedRecord()->ChildNum(), 1);

  // The edit dialog shows the room's type; renaming it to another live room's name is refused.
  WhenModalOpens(u"RoomEditForm"_s, [](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), u"Edit Room"_s);
    EXPECT_EQ(Child<QComboBox>(dialog, "cbbRoomType")->currentText(), u"Twin"_s);
    Child<QLineEdit>(dialog, "edtName")->setText(u"Garden"_s);  // another live room's name
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
    // The refused OK leaves the dialog open, so it is cancelled here.
    EXPECT_TRUE(dialog->isVisible());
    QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
  });
  Action(form.get(), "EditAction")->trigger();
  // The message explains the refusal, and the focused room keeps its name.
  EXPECT_EQ(Messages, QStringList({u"This room exists"_s}));
  EXPECT_EQ(Focused(form.get()), u"Room 102"_s);

  Messages.clear();
  // ConfirmAnswer is true, so the focused Room 102 is deleted after the question.
  Action(form.get(), "DeleteAction")->trigger();
  EXPECT_EQ(Messages, QStringList({u"Are you sure you want to delete this room?"_s}));
  EXPECT_EQ(Rows(form.get()), QStringList({u"Room 101"_s, u"Garden"_s, u"Attic"_s}));
}

// ---------------------------------------------------------------- dialogs

TEST_F(RoomTest, TypeDialogRefusesATakenNameAndShowsTheBedTypesCurrentName) {
  const QString bed = AddLookup(kBedType, u"Queen"_s);
  AddType(u"Double"_s);
  TRoomType type;
  // The record is filled to match what AddType stored, since AddType returns only the ID.
  type.SetID(AddType(u"Twin"_s, 2, 1, 0, bed, u"Queen"_s, 1));
  type.SetName(u"Twin"_s);
  type.SetAdultNum(2);
  type.SetChildNum(1);
  type.SetBedTypeID(bed);
  type.SetCanSmoking(1);
  // The bed-type lookup is renamed after the type was stored with the name "Queen".
  TLookup renamed;
  renamed.SetID(bed);
  renamed.SetLookupTypeID(kBedType);
  renamed.SetLookupName(u"Queen size"_s);
  ASSERT_TRUE(FrameManager->SaveLookup(&renamed));

  TRoomTypeEditForm form(type);
  // The dialog shows the lookup's current name, not the copy stored with the type.
  EXPECT_EQ(Child<QComboBox>(&form, "cbbBedType")->currentText(), u"Queen size"_s);
  EXPECT_TRUE(Child<QCheckBox>(&form, "edtCanSmoking")->isChecked());
  auto* adults = Child<QSpinBox>(&form, "edtAdultNum");
  // Adults range from 1 to 1000; infants may be 0.
  EXPECT_EQ(adults->minimum(), 1);
  EXPECT_EQ(adults->maximum(), 1000);
  EXPECT_EQ(Child<QSpinBox>(&form, "edtInfantNum")->minimum(), 0);
  auto* name = Child<QLineEdit>(&form, "edtName");
  auto* ok = Child<QPushButton>(&form, "btnOK");
  name->setText(u"   "_s);
  // A name of blanks enables OK here, unlike in the role dialog.
  EXPECT_TRUE(ok->isEnabled());  // blanks are a name
  name->setText(u"Double"_s);
  QTest::mouseClick(ok, Qt::LeftButton);
  // A taken name is refused with one message and the record keeps its old name.
  EXPECT_EQ(Messages, QStringList({u"This roomtype exists"_s}));
  EXPECT_NE(form.result(), QDialog::Accepted);
  EXPECT_EQ(type.Name(), u"Twin"_s);

  // The type's own name is not counted as taken.
  name->setText(u"Twin"_s);  // its own name passes
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // On OK the record takes the bed type's current name, and a room made from it copies that name
  // too.
  EXPECT_EQ(type.BedType(), u"Queen size"_s);
  EXPECT_EQ(type.BedTypeID(), bed);
  EXPECT_EQ(RoomCopies(AddRoom(u"T1"_s, type.ID())), u"Twin|2|1|0|"_s + bed + u"|Queen size|1"_s);
}

TEST_F(RoomTest, NamesAreCheckedAndStoredAsTyped) {
  const QString typeID = AddType(u"Double"_s);
  AddRoom(u"D1"_s, typeID);
  const struct {
    const char* Case;
    const char* Table;
    QString Taken;  // refused as it stands
    std::function<std::unique_ptr<QDialog>(QString* id)> Open;
  } cases[] = {
      {"RoomType", "RoomType", u"Double"_s,
       [](QString* id) {
         // The record lives on the heap because it must outlast this lambda; it is freed when the
         // dialog is destroyed.
         auto* type = new TRoomType;
         auto form = std::make_unique<TRoomTypeEditForm>(*type);
         // On acceptance the saved record's ID is copied out for the database check below.
         QObject::connect(form.get(), &QDialog::accepted, [type, id] { *id = type->ID(); });
         QObject::connect(form.get(), &QObject::destroyed, [type] { delete type; });
         return std::unique_ptr<QDialog>(std::move(form));
       }},
      {"Room", "Room", u"D1"_s,
       [](QString* id) {
         auto* room = new TRoom;
         auto form = std::make_unique<TRoomEditForm>(*room);
         // The room dialog has a type chosen up front, since without one OK stays disabled.
         Child<QComboBox>(form.get(), "cbbRoomType")->setCurrentText(u"Double"_s);
         QObject::connect(form.get(), &QDialog::accepted, [room, id] { *id = room->ID(); });
         QObject::connect(form.get(), &QObject::destroyed, [room] { delete room; });
         return std::unique_ptr<QDialog>(std::move(form));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Case);
    Messages.clear();
    QString id;
    std::unique_ptr<QDialog> form = c.Open(&id);
    auto* name = Child<QLineEdit>(form.get(), "edtName");
    auto* ok = Child<QPushButton>(form.get(), "btnOK");
    // A name of blanks enables OK in both dialogs.
    name->setText(u"   "_s);
    EXPECT_TRUE(ok->isEnabled());  // blanks are a name
    name->setText(c.Taken);
    // The taken name gives exactly one message and the dialog is not accepted.
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(Messages.size(), 1);
    EXPECT_NE(form->result(), QDialog::Accepted);
    // The taken name with a blank after it is another name, stored with its blank.
    name->setText(c.Taken + u" "_s);
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(Scalar(QString(u"Select Name From %1 Where ID = '%2'"_s).arg(QLatin1String(c.Table), id)), c.Taken + u" "_s);
    // Still only the first message: the accepted save added none.
    EXPECT_EQ(Messages.size(), 1);
  }
}

TEST_F(RoomTest, NewTypeDialogStartsAtOneAdultAndStoresTheEmptyBedType) {
  AddLookup(kBedType, u"Queen"_s);
  TRoomType type;
  TRoomTypeEditForm form(type);
  EXPECT_EQ(form.windowTitle(), u"Add RoomType"_s);
  // OK starts disabled while the name is empty, and adults start at 1.
  EXPECT_FALSE(Child<QPushButton>(&form, "btnOK")->isEnabled());
  EXPECT_EQ(Child<QSpinBox>(&form, "edtAdultNum")->value(), 1);
  // Two entries: the empty choice plus the Queen lookup.
  EXPECT_EQ(Child<QComboBox>(&form, "cbbBedType")->count(), 2);  // the empty choice first
  Child<QLineEdit>(&form, "edtName")->setText(u"Single"_s);
  QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
  ASSERT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(type.AdultNum(), 1);
  // Left on the empty choice, the bed type is stored empty; after an add the dialog holds the
  // 38-character rack rate ID.
  EXPECT_EQ(type.BedTypeID(), u""_s);
  EXPECT_EQ(form.RackRateID().size(), 38);
}

TEST_F(RoomTest, RoomDialogFollowsTheChosenTypeAndNeedsANameAndAType) {
  const QString bed = AddLookup(kBedType, u"Bunk"_s);
  AddType(u"Dorm"_s, 6, 2, 0, bed, u"Bunk"_s, 1);
  AddType(u"Single"_s, 1);
  TRoom room;
  TRoomEditForm form(room);
  auto* type = Child<QComboBox>(&form, "cbbRoomType");
  auto* ok = Child<QPushButton>(&form, "btnOK");
  // Both types are offered, and none is chosen at first.
  EXPECT_EQ(type->count(), 2);
  EXPECT_EQ(type->currentText(), u""_s);
  Child<QLineEdit>(&form, "edtName")->setText(u"D1"_s);
  // A name alone does not enable OK; a type must be chosen too.
  EXPECT_FALSE(ok->isEnabled());  // no type yet
  type->setCurrentText(u"Dorm"_s);
  EXPECT_TRUE(ok->isEnabled());
  // Choosing Dorm fills capacity, bed type and smoking from it.
  EXPECT_EQ(Child<QSpinBox>(&form, "edtAdultNum")->value(), 6);
  EXPECT_EQ(Child<QSpinBox>(&form, "edtChildNum")->value(), 2);
  EXPECT_EQ(Child<QComboBox>(&form, "cbbBedType")->currentText(), u"Bunk"_s);
  EXPECT_TRUE(Child<QCheckBox>(&form, "edtCanSmoking")->isChecked());
  // These fields only show the type's values: smoking is disabled and the counts are read-only.
  EXPECT_FALSE(Child<QCheckBox>(&form, "edtCanSmoking")->isEnabled());
  EXPECT_TRUE(Child<QSpinBox>(&form, "edtAdultNum")->isReadOnly());
  // Switching to Single replaces every value with Single's, down to the empty bed type and no
  // smoking.
  type->setCurrentText(u"Single"_s);
  EXPECT_EQ(Child<QSpinBox>(&form, "edtAdultNum")->value(), 1);
  EXPECT_EQ(Child<QComboBox>(&form, "cbbBedType")->currentText(), u""_s);
  EXPECT_FALSE(Child<QCheckBox>(&form, "edtCanSmoking")->isChecked());
  // A single blank counts as a name, but an empty field disables OK again.
  Child<QLineEdit>(&form, "edtName")->setText(u" "_s);
  EXPECT_TRUE(ok->isEnabled());  // blanks are a name
  Child<QLineEdit>(&form, "edtName")->clear();
  EXPECT_FALSE(ok->isEnabled());
}

TEST_F(RoomTest, ARoomWhoseTypeWasDeletedMustBeGivenALiveTypeAgain) {
  const QString gone = AddType(u"Old"_s, 2);
  AddType(u"New"_s, 3);
  TRoom room;
  // LoadRoom fills the record from the store, including its type ID.
  room.SetID(AddRoom(u"R1"_s, gone));
  EXPECT_TRUE(FrameManager->LoadRoom(&room, room.ID()));
  // The room's type is deleted after the room was stored.
  ASSERT_TRUE(FrameManager->DeleteRoomType(gone));
  TRoomEditForm form(room);
  // A deleted type is not offered, so no type is shown and OK stays disabled.
  EXPECT_EQ(Child<QComboBox>(&form, "cbbRoomType")->currentText(), u""_s);
  EXPECT_FALSE(Child<QPushButton>(&form, "btnOK")->isEnabled());
  Child<QComboBox>(&form, "cbbRoomType")->setCurrentText(u"New"_s);
  QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  // After a live type is chosen, the room stores New's values.
  EXPECT_EQ(RoomCopies(room.ID()), u"New|3|0|0|||0"_s);
}

TEST_F(RoomTest, DialogsStayOpenAndLeaveTheRecordWhenItCannotBeStored) {
  const QString type = AddType(u"Double"_s);
  TRoom room;
  TRoomEditForm roomForm(room);
  Child<QLineEdit>(&roomForm, "edtName")->setText(u"D1"_s);
  Child<QComboBox>(&roomForm, "cbbRoomType")->setCurrentText(u"Double"_s);
  // The chosen type is deleted while the dialog is still open.
  ASSERT_TRUE(FrameManager->DeleteRoomType(type));  // deleted while the dialog is open
  QTest::mouseClick(Child<QPushButton>(&roomForm, "btnOK"), Qt::LeftButton);
  // The save is refused: the dialog stays open and the record keeps no ID and no name.
  EXPECT_NE(roomForm.result(), QDialog::Accepted);
  EXPECT_EQ(room.ID(), u""_s);
  EXPECT_EQ(room.Name(), u""_s);
  // This refusal comes without a reason line.
  EXPECT_EQ(Messages, QStringList({u"The room could not be saved, please try again."_s}));
  EXPECT_EQ(Child<QLineEdit>(&roomForm, "edtName")->text(), u"D1"_s);

  // With RoomRate dropped, a new type cannot get its rack rate.
  ASSERT_TRUE(FrameManager->ExecQuery(u"Drop Table RoomRate"_s));
  TRoomType roomType;
  TRoomTypeEditForm typeForm(roomType);
  Child<QLineEdit>(&typeForm, "edtName")->setText(u"Triple"_s);
  QTest::mouseClick(Child<QPushButton>(&typeForm, "btnOK"), Qt::LeftButton);
  EXPECT_NE(typeForm.result(), QDialog::Accepted);
  EXPECT_EQ(roomType.ID(), u""_s);
  // No live type remains, so the type row was not kept either.
  EXPECT_EQ(Scalar(u"Select Count(*) From RoomType Where IsDelete = 0"_s), u"0"_s);
  // Here the message adds the engine's reason on a second line.
  EXPECT_EQ(Messages.last(), u"The room type could not be saved, please try again.\n"
                             "The database refused the change (SQL logic error)."_s);
  // The typed name is still in the field.
  EXPECT_EQ(Child<QLineEdit>(&typeForm, "edtName")->text(), u"Triple"_s);
}

// ---------------------------------------------------------------- Spanish

// Every text a user reads on a screen: title, labels, buttons, group and tab titles,
// column captions and footers.


TEST_F(RoomTest, SpanishTranslatesEveryCaptionAndMessageOfTheFourScreens) {
  TRoomType newType;
  TRoomType storedType;
  storedType.SetName(u"Double"_s);
  // A stored type and a room of it, so both dialogs can be checked in edit mode as well.
  EXPECT_TRUE(FrameManager->SaveRoomType(&storedType));
  TRoom newRoom;
  TRoom storedRoom;
  storedRoom.SetName(u"101"_s);
  storedRoom.SetRoomTypeID(storedType.ID());
  EXPECT_TRUE(FrameManager->SaveRoom(&storedRoom));
  const std::vector<TScreenCase> screens = {
      {"RoomTypeSectionForm", [] { return std::make_unique<TRoomTypeSectionForm>(); }},
      {"RoomSectionForm", [] { return std::make_unique<TRoomSectionForm>(); }},
      {"RoomTypeEditForm (add)", [&] { return std::make_unique<TRoomTypeEditForm>(newType); }},
      {"RoomTypeEditForm (edit)", [&] { return std::make_unique<TRoomTypeEditForm>(storedType); }},
      {"RoomEditForm (add)", [&] { return std::make_unique<TRoomEditForm>(newRoom); }},
      {"RoomEditForm (edit)", [&] { return std::make_unique<TRoomEditForm>(storedRoom); }},
  };
  // Every screen is built in each language and its texts compared.
  ExpectBothLanguages(screens);

  // Messages are looked up when shown.
  ExpectCaptions({{"RoomTypeSectionForm", "RoomTypeDelete"}, {"RoomSectionForm", "RoomDelete"},
                  {"RoomTypeEditForm", "RoomTypeExist"},     {"RoomEditForm", "RoomExist"},
                  {"RoomTypeEditForm", "SaveFailed"},        {"RoomEditForm", "SaveFailed"}});
  // English again, so later tests read English texts.
  SetLanguage(kLangEnglish);
}

}  // namespace
