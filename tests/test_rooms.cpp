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

inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace {

constexpr int kBedType = 4;

template <class TList>
QStringList Names(const TList& list) {
  QStringList names;
  for (const auto& record : list) names << record->Name();
  return names;
}


// The Room row of id as "RoomType|Adult|Child|Infant|BedTypeID|BedType|CanSmoking".
QString RoomCopies(const QString& id) {
  return Scalar(QStringLiteral("Select RoomType || '|' || AdultNum || '|' || ChildNum || '|' || InfantNum || '|' || "
                               "BedTypeID || '|' || BedType || '|' || CanSmoking From Room Where ID = '%1'")
                    .arg(id));
}

// A fresh database with a logged-in clerk; messages are collected and questions
// answered with ConfirmAnswer.
class RoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Db.AddStaff("Clerk", "pw", AllRights());
    ASSERT_FALSE(FrameManager->Login("Clerk", "pw").isEmpty());
    SetMessageHook([this](bool confirm, const QString& message) {
      Messages << message;
      return confirm ? ConfirmAnswer : true;
    });
  }
  void TearDown() override {
    SetMessageHook({});
    TRoomTypeSectionForm::SetRatePlanEditor({});
    DropUnusedAnswers();
  }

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
  QString AddRoom(const QString& name, const QString& typeID, const QString& roomNo = {}) {
    TRoom room;
    room.SetName(name);
    room.SetRoomNo(roomNo);
    room.SetRoomTypeID(typeID);
    EXPECT_TRUE(FrameManager->SaveRoom(&room));
    return room.ID();
  }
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
  const QString id = AddType("Double", 2, 1, 0, {}, {}, 0, &rackRateID);
  ASSERT_EQ(id.size(), 38);
  ASSERT_EQ(rackRateID.size(), 38);
  EXPECT_EQ(Scalar("Select Count(*) From RoomRate"), "1");
  EXPECT_EQ(Scalar(QStringLiteral("Select Name || '|' || RoomTypeID || '|' || RoomType || '|' || RateTypeID || '|' "
                                  "|| RateType || '|' || Status || '|' || IsDelete From RoomRate Where ID = '%1'")
                       .arg(rackRateID)),
            "Rack Rate|" + id + "|Double|||1|0");
  EXPECT_EQ(Scalar("Select Count(*) From RatePlan"), "0");

  TRoomType type;
  type.SetID(id);
  type.SetName("Double Deluxe");
  ASSERT_TRUE(FrameManager->SaveRoomType(&type, &rackRateID));
  EXPECT_EQ(rackRateID, "");
  EXPECT_EQ(Scalar("Select Count(*) From RoomRate"), "1");
  EXPECT_EQ(Scalar("Select Count(*) From RoomType"), "1");
}

TEST_F(RoomTest, ChangingATypeRewritesItsRoomsButNotItsRatesNames) {
  const QString bed = AddLookup(kBedType, "King");
  const QString type = AddType("Suite", 2);
  const QString other = AddType("Single", 1);
  const QString live = AddRoom("S1", type);
  const QString deleted = AddRoom("S2", type);
  const QString untouched = AddRoom("X1", other);
  ASSERT_TRUE(FrameManager->DeleteRoom(deleted));

  TRoomType changed;
  changed.SetID(type);
  changed.SetName("Royal Suite");
  changed.SetAdultNum(4);
  changed.SetChildNum(2);
  changed.SetInfantNum(1);
  changed.SetBedTypeID(bed);
  changed.SetBedType("King");
  changed.SetCanSmoking(1);
  ASSERT_TRUE(FrameManager->SaveRoomType(&changed));
  const QString expected = "Royal Suite|4|2|1|" + bed + "|King|1";
  EXPECT_EQ(RoomCopies(live), expected);
  EXPECT_EQ(RoomCopies(deleted), expected);
  EXPECT_EQ(RoomCopies(untouched), "Single|1|0|0|||0");
  EXPECT_EQ(Scalar(QStringLiteral("Select RoomType From RoomRate Where RoomTypeID = '%1'").arg(type)), "Suite");
}

TEST_F(RoomTest, ARoomTakesItsTypesStoredValuesAndNeedsALiveType) {
  const QString type = AddType("Twin", 2, 1, 1, "{B}", "Twin beds", 1);
  TRoom room;
  room.SetName("T1");
  room.SetRoomTypeID(type);
  room.SetRoomType("Whatever the dialog showed");
  room.SetAdultNum(9);
  room.SetCanSmoking(0);
  ASSERT_TRUE(FrameManager->SaveRoom(&room));
  EXPECT_EQ(RoomCopies(room.ID()), "Twin|2|1|1|{B}|Twin beds|1");
  EXPECT_EQ(room.AdultNum(), 9);  // the record in memory is not refreshed

  room.SetRoomNo("7");
  ASSERT_TRUE(FrameManager->SaveRoom(&room));
  EXPECT_EQ(Scalar("Select Count(*) From Room"), "1");

  // Once its type is deleted, the room stays live but can no longer be stored.
  ASSERT_TRUE(FrameManager->DeleteRoomType(type));
  room.SetRoomNo("8");
  EXPECT_FALSE(FrameManager->SaveRoom(&room));
  EXPECT_EQ(Scalar("Select RoomNo || IsDelete From Room"), "70");
  TRoom orphan;
  orphan.SetName("T2");
  orphan.SetRoomTypeID(type);
  EXPECT_FALSE(FrameManager->SaveRoom(&orphan));
  EXPECT_EQ(Scalar("Select Count(*) From Room"), "1");
}

TEST_F(RoomTest, NameChecksIgnoreTheRecordItselfAndDeletedOnes) {
  const QString liveType = AddType("Double");
  EXPECT_TRUE(FrameManager->DeleteRoomType(AddType("Old")));
  const QString liveRoom = AddRoom("101", liveType);
  EXPECT_TRUE(FrameManager->DeleteRoom(AddRoom("Gone", liveType)));
  const struct {
    const char* What;
    bool Room;
    QString ID;
    const char* Name;
    bool Exists;
  } cases[] = {
      {"new type, live name", false, "", "Double", true},
      {"new type, deleted name", false, "", "Old", false},
      {"same type unchanged", false, liveType, "Double", false},
      {"case differs", false, "", "double", true},  // the engine compares text without case
      {"new room, live name", true, "", "101", true},
      {"new room, deleted name", true, "", "Gone", false},
      {"same room unchanged", true, liveRoom, "101", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    EXPECT_EQ(c.Room ? FrameManager->RoomNameExists(c.ID, c.Name) : FrameManager->RoomTypeNameExists(c.ID, c.Name),
              c.Exists ? TNameCheck::Taken : TNameCheck::Free);
  }
}

TEST_F(RoomTest, SearchesMatchPartsOfNamesOrRoomNumbersOfLiveRecordsOnly) {
  const QString type = AddType("Double Room");
  AddType("Single");
  EXPECT_TRUE(FrameManager->DeleteRoomType(AddType("Double Old")));
  AddRoom("Room 101", type, "1");
  AddRoom("Garden", type, "210");
  AddRoom("Attic", type, "3");
  EXPECT_TRUE(FrameManager->DeleteRoom(AddRoom("Room 100", type, "100")));
  const struct {
    const char* Filter;
    QStringList Rooms;
    QStringList Types;
  } cases[] = {
      {"", {"Room 101", "Garden", "Attic"}, {"Double Room", "Single"}},
      {" \t10\n", {"Room 101", "Garden"}, {}},  // trimmed; name or number
      {"Doub", {}, {"Double Room"}},            // rooms do not match by type name
      {"it's", {}, {}},                          // a quote is just a character
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Filter);
    TRoomList rooms;
    EXPECT_TRUE(FrameManager->SearchRooms(&rooms, c.Filter));
    EXPECT_EQ(Names(rooms), c.Rooms);
    TRoomTypeList types;
    EXPECT_TRUE(FrameManager->SearchRoomTypes(&types, c.Filter));
    EXPECT_EQ(Names(types), c.Types);
  }
}

TEST_F(RoomTest, LoadRoomReadsDeletedRoomsAndLeavesTheTargetForUnknownOnes) {
  const QString id = AddRoom("Loft", AddType("Studio", 3));
  EXPECT_TRUE(FrameManager->DeleteRoom(id));
  TRoom room;
  EXPECT_TRUE(FrameManager->LoadRoom(&room, id));
  EXPECT_EQ(room.Name(), "Loft");
  EXPECT_EQ(room.RoomType(), "Studio");
  EXPECT_EQ(room.AdultNum(), 3);
  EXPECT_EQ(room.IsDelete(), 1);
  EXPECT_TRUE(FrameManager->LoadRoom(&room, "{nope}"));
  EXPECT_EQ(room.Name(), "Loft");
}

TEST_F(RoomTest, ATypeSaveThatFailsHalfWayLeavesNothingBehind) {
  const QString type = AddType("Double", 2);
  const QString room = AddRoom("D1", type);

  // The rack rate cannot be written: the new type must not exist without it.
  ASSERT_TRUE(FrameManager->ExecQuery("Alter Table RoomRate Rename To RoomRateAway"));
  TRoomType added;
  added.SetName("Triple");
  QString rackRateID = "stale";
  EXPECT_FALSE(FrameManager->SaveRoomType(&added, &rackRateID));
  EXPECT_EQ(rackRateID, "");
  EXPECT_EQ(Scalar("Select Count(*) From RoomType"), "1");
  ASSERT_TRUE(FrameManager->ExecQuery("Alter Table RoomRateAway Rename To RoomRate"));

  // The rooms cannot be rewritten: the type keeps its old values as well.
  ASSERT_TRUE(FrameManager->ExecQuery("Alter Table Room Rename To RoomAway"));
  TRoomType changed;
  changed.SetID(type);
  changed.SetName("Double");
  changed.SetAdultNum(5);
  EXPECT_FALSE(FrameManager->SaveRoomType(&changed));
  ASSERT_TRUE(FrameManager->ExecQuery("Alter Table RoomAway Rename To Room"));
  EXPECT_EQ(Scalar("Select AdultNum From RoomType"), "2");
  EXPECT_EQ(RoomCopies(room), "Double|2|0|0|||0");

  // A check that cannot run refuses the name rather than letting a duplicate in.
  ASSERT_TRUE(FrameManager->ExecQuery("Drop Table Room"));
  EXPECT_EQ(FrameManager->RoomNameExists("", "Anything"), TNameCheck::Failed);
}

TEST_F(RoomTest, NotesInsertOnceThenUpdateAndKeepQuotes) {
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
    EXPECT_EQ(o.Get("{X}"), "");
    ASSERT_TRUE(o.Save("{X}", "first"));
    ASSERT_TRUE(o.Save("{X}", "sea view, it's\nquiet"));
    EXPECT_EQ(o.Get("{X}"), "sea view, it's\nquiet");
    EXPECT_EQ(Scalar(QStringLiteral("Select Count(*) From %1").arg(o.Table)), "1");
  }
}

// ---------------------------------------------------------------- records

TEST(RoomModel, TypeLookupsTakeTheFirstExactMatch) {
  TRoomTypeList list;
  for (const auto& [id, name] : {std::pair{"{1}", "Double"}, {"{2}", "Twin"}, {"{3}", "Double"}}) {
    auto type = std::make_unique<TRoomType>();
    type->SetID(id);
    type->SetName(name);
    list.Add(std::move(type));
  }
  EXPECT_EQ(list.GetIDByName("Double"), "{1}");
  EXPECT_EQ(list.GetIDByName("double"), "");
  EXPECT_EQ(list.GetNameByID("{2}"), "Twin");
  EXPECT_EQ(list.GetNameByID(""), "");
  EXPECT_EQ(list.FindByName("Double"), list.Items(0));
  EXPECT_EQ(list.FindByName("Suite"), nullptr);
}

TEST(RoomModel, SmokingIsATickBoxAndCapacitiesAreNumbers) {
  TRoomTypeList types;
  TRoomTypeDataSource typeModel(&types);
  TRoomList rooms;
  TRoomDataSource roomModel(&rooms);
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
  EXPECT_EQ(typeModel.columnCount(), 7);
  EXPECT_EQ(roomModel.columnCount(), 9);
  EXPECT_EQ(typeModel.index(0, 2).data().toInt(), 3);
  EXPECT_EQ(roomModel.index(0, 5).data().toInt(), 2);
  const struct {
    QAbstractItemModel* Model;
    int Column;
  } ticks[] = {{&typeModel, 6}, {&roomModel, 8}};
  for (const auto& t : ticks) {
    EXPECT_EQ(t.Model->index(0, t.Column).data(Qt::CheckStateRole), QVariant(Qt::Checked));
    EXPECT_EQ(t.Model->index(1, t.Column).data(Qt::CheckStateRole), QVariant(Qt::Unchecked));
    EXPECT_EQ(t.Model->index(0, t.Column).data().toString(), "");  // no "1" beside the box
    EXPECT_FALSE(t.Model->flags(t.Model->index(0, t.Column)) & Qt::ItemIsUserCheckable);
  }
}

// ---------------------------------------------------------------- sections

class RoomSectionTest : public RoomTest, public IRoomTypeListener {
 protected:
  void RoomTypesChanged() override { ++Notices; }

  template <class TForm>
  std::unique_ptr<TForm> Open() {
    auto form = std::make_unique<TForm>();
    form->resize(900, 600);
    form->show();
    return form;
  }
  static QAction* Action(QWidget* form, const char* name) { return Child<QAction>(form, name); }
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
  AddType("Single", 1);
  auto form = Open<TRoomTypeSectionForm>();
  form->SetRoomTypeListener(this);
  QString editedRate;
  QDate begin, end;
  TRoomTypeSectionForm::SetRatePlanEditor([&](const QString& id, const QDate& from, const QDate& to, QWidget*) {
    editedRate = id;
    begin = from;
    end = to;
  });

  for (bool answer : {false, true}) {
    SCOPED_TRACE(answer);
    ConfirmAnswer = answer;
    Messages.clear();
    const QString name = answer ? "Suite" : "Double";
    WhenModalOpens("RoomTypeEditForm", [name](QWidget* dialog) {
      EXPECT_EQ(dialog->windowTitle(), "Add RoomType");
      Child<QLineEdit>(dialog, "edtName")->setText(name);
      Child<QSpinBox>(dialog, "edtAdultNum")->setValue(3);
      QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
    });
    Action(form.get(), "AddAction")->trigger();
    EXPECT_EQ(Messages, QStringList({"Do you want to setup the RACK rate of this room type now?"}));
    EXPECT_EQ(Focused(form.get()), name);
    const QString rackRate =
        Scalar(QStringLiteral("Select ID From RoomRate Where RoomTypeID = '%1'").arg(form->SelectedRecord()->ID()));
    EXPECT_FALSE(rackRate.isEmpty());
    // Cancel leaves the type and its rate, with no plan; OK opens the plan for it.
    EXPECT_EQ(editedRate, answer ? rackRate : QString());
  }
  EXPECT_EQ(begin, QDate::currentDate());
  EXPECT_EQ(end, QDate::currentDate().addMonths(12));
  EXPECT_EQ(Notices, 2);
  EXPECT_EQ(Rows(form.get()), QStringList({"Single", "Double", "Suite"}));
}

TEST_F(RoomSectionTest, TypeEditWorksOnACopyAndEveryChangeIsAnnounced) {
  const QString type = AddType("Double", 2);
  const QString room = AddRoom("D1", type);
  auto form = Open<TRoomTypeSectionForm>();
  form->SetRoomTypeListener(this);

  WhenModalOpens("RoomTypeEditForm", [](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Edit RoomType");
    Child<QLineEdit>(dialog, "edtName")->setText("Changed");
    QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
  });
  Action(form.get(), "EditAction")->trigger();
  EXPECT_EQ(Focused(form.get()), "Double");
  EXPECT_EQ(Notices, 0);

  WhenModalOpens("RoomTypeEditForm", [](QWidget* dialog) {
    Child<QSpinBox>(dialog, "edtChildNum")->setValue(2);
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  Action(form.get(), "EditAction")->trigger();
  EXPECT_EQ(Notices, 1);
  EXPECT_EQ(form->SelectedRecord()->ChildNum(), 2);
  EXPECT_EQ(RoomCopies(room), "Double|2|2|0|||0");
  EXPECT_TRUE(Messages.isEmpty());  // no rack-rate question on a change

  ConfirmAnswer = false;
  Action(form.get(), "DeleteAction")->trigger();
  EXPECT_EQ(Messages, QStringList({"Are you sure you want to delete this roomtype?"}));
  EXPECT_EQ(Rows(form.get()), QStringList({"Double"}));
  EXPECT_EQ(Notices, 1);
  ConfirmAnswer = true;
  Action(form.get(), "DeleteAction")->trigger();
  EXPECT_TRUE(Rows(form.get()).isEmpty());
  EXPECT_FALSE(Action(form.get(), "EditAction")->isEnabled());
  EXPECT_EQ(Notices, 2);
  // Its rooms stay live.
  TRoomList rooms;
  EXPECT_TRUE(FrameManager->SearchRooms(&rooms, ""));
  EXPECT_EQ(Names(rooms), QStringList({"D1"}));
}

TEST_F(RoomSectionTest, RoomSectionFiltersAddsEditsAndDeletes) {
  const QString type = AddType("Twin", 2, 1);
  AddRoom("Room 101", type, "1");
  AddRoom("Garden", type, "210");
  AddRoom("Attic", type, "3");
  auto form = Open<TRoomSectionForm>();
  EXPECT_EQ(GridFooter(Child<QTableView>(form.get(), "grdData"))->ItemText(0), "3 Record(s)");
  auto* filter = Child<QLineEdit>(form.get(), "edtName");
  QTest::keyClicks(filter, "10");
  QTest::keyClick(filter, Qt::Key_Return);
  EXPECT_EQ(Rows(form.get()), QStringList({"Room 101", "Garden"}));
  filter->setText("att");
  QTest::keyClick(filter, Qt::Key_Return);
  EXPECT_EQ(Rows(form.get()), QStringList({"Attic"}));
  filter->clear();
  Action(form.get(), "SearchAction")->trigger();

  WhenModalOpens("RoomEditForm", [](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Add Room");
    Child<QLineEdit>(dialog, "edtName")->setText("Room 102");
    Child<QLineEdit>(dialog, "edtRoomNo")->setText("102");
    Child<QComboBox>(dialog, "cbbRoomType")->setCurrentText("Twin");
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
  });
  Action(form.get(), "AddAction")->trigger();
  EXPECT_EQ(Focused(form.get()), "Room 102");
  EXPECT_EQ(form->SelectedRecord()->RoomType(), "Twin");
  EXPECT_EQ(form->SelectedRecord()->ChildNum(), 1);

  WhenModalOpens("RoomEditForm", [](QWidget* dialog) {
    EXPECT_EQ(dialog->windowTitle(), "Edit Room");
    EXPECT_EQ(Child<QComboBox>(dialog, "cbbRoomType")->currentText(), "Twin");
    Child<QLineEdit>(dialog, "edtName")->setText("Garden");  // another live room's name
    QTest::mouseClick(Child<QPushButton>(dialog, "btnOK"), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    QTest::mouseClick(Child<QPushButton>(dialog, "btnCancel"), Qt::LeftButton);
  });
  Action(form.get(), "EditAction")->trigger();
  EXPECT_EQ(Messages, QStringList({"This room exists"}));
  EXPECT_EQ(Focused(form.get()), "Room 102");

  Messages.clear();
  Action(form.get(), "DeleteAction")->trigger();
  EXPECT_EQ(Messages, QStringList({"Are you sure you want to delete this room?"}));
  EXPECT_EQ(Rows(form.get()), QStringList({"Room 101", "Garden", "Attic"}));
}

// ---------------------------------------------------------------- dialogs

TEST_F(RoomTest, TypeDialogRefusesATakenNameAndShowsTheBedTypesCurrentName) {
  const QString bed = AddLookup(kBedType, "Queen");
  AddType("Double");
  TRoomType type;
  type.SetID(AddType("Twin", 2, 1, 0, bed, "Queen", 1));
  type.SetName("Twin");
  type.SetAdultNum(2);
  type.SetChildNum(1);
  type.SetBedTypeID(bed);
  type.SetCanSmoking(1);
  TLookup renamed;
  renamed.SetID(bed);
  renamed.SetLookupTypeID(kBedType);
  renamed.SetLookupName("Queen size");
  ASSERT_TRUE(FrameManager->SaveLookup(&renamed));

  TRoomTypeEditForm form(type);
  EXPECT_EQ(Child<QComboBox>(&form, "cbbBedType")->currentText(), "Queen size");
  EXPECT_TRUE(Child<QCheckBox>(&form, "edtCanSmoking")->isChecked());
  auto* adults = Child<QSpinBox>(&form, "edtAdultNum");
  EXPECT_EQ(adults->minimum(), 1);
  EXPECT_EQ(adults->maximum(), 1000);
  EXPECT_EQ(Child<QSpinBox>(&form, "edtInfantNum")->minimum(), 0);
  auto* name = Child<QLineEdit>(&form, "edtName");
  auto* ok = Child<QPushButton>(&form, "btnOK");
  name->setText("   ");
  EXPECT_TRUE(ok->isEnabled());  // blanks are a name
  name->setText("Double");
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(Messages, QStringList({"This roomtype exists"}));
  EXPECT_NE(form.result(), QDialog::Accepted);
  EXPECT_EQ(type.Name(), "Twin");

  name->setText("Twin");  // its own name passes
  QTest::mouseClick(ok, Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(type.BedType(), "Queen size");
  EXPECT_EQ(type.BedTypeID(), bed);
  EXPECT_EQ(RoomCopies(AddRoom("T1", type.ID())), "Twin|2|1|0|" + bed + "|Queen size|1");
}

TEST_F(RoomTest, NamesAreCheckedAndStoredAsTyped) {
  const QString typeID = AddType("Double");
  AddRoom("D1", typeID);
  const struct {
    const char* Case;
    const char* Table;
    QString Taken;  // refused as it stands
    std::function<std::unique_ptr<QDialog>(QString* id)> Open;
  } cases[] = {
      {"RoomType", "RoomType", "Double",
       [](QString* id) {
         auto* type = new TRoomType;
         auto form = std::make_unique<TRoomTypeEditForm>(*type);
         QObject::connect(form.get(), &QDialog::accepted, [type, id] { *id = type->ID(); });
         QObject::connect(form.get(), &QObject::destroyed, [type] { delete type; });
         return std::unique_ptr<QDialog>(std::move(form));
       }},
      {"Room", "Room", "D1",
       [](QString* id) {
         auto* room = new TRoom;
         auto form = std::make_unique<TRoomEditForm>(*room);
         Child<QComboBox>(form.get(), "cbbRoomType")->setCurrentText("Double");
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
    name->setText("   ");
    EXPECT_TRUE(ok->isEnabled());  // blanks are a name
    name->setText(c.Taken);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(Messages.size(), 1);
    EXPECT_NE(form->result(), QDialog::Accepted);
    // The taken name with a blank after it is another name, stored with its blank.
    name->setText(c.Taken + " ");
    QTest::mouseClick(ok, Qt::LeftButton);
    ASSERT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(Scalar(QString("Select Name From %1 Where ID = '%2'").arg(QLatin1String(c.Table), id)), c.Taken + " ");
    EXPECT_EQ(Messages.size(), 1);
  }
}

TEST_F(RoomTest, NewTypeDialogStartsAtOneAdultAndStoresTheEmptyBedType) {
  AddLookup(kBedType, "Queen");
  TRoomType type;
  TRoomTypeEditForm form(type);
  EXPECT_EQ(form.windowTitle(), "Add RoomType");
  EXPECT_FALSE(Child<QPushButton>(&form, "btnOK")->isEnabled());
  EXPECT_EQ(Child<QSpinBox>(&form, "edtAdultNum")->value(), 1);
  EXPECT_EQ(Child<QComboBox>(&form, "cbbBedType")->count(), 2);  // the empty choice first
  Child<QLineEdit>(&form, "edtName")->setText("Single");
  QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
  ASSERT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(type.AdultNum(), 1);
  EXPECT_EQ(type.BedTypeID(), "");
  EXPECT_EQ(form.RackRateID().size(), 38);
}

TEST_F(RoomTest, RoomDialogFollowsTheChosenTypeAndNeedsANameAndAType) {
  const QString bed = AddLookup(kBedType, "Bunk");
  AddType("Dorm", 6, 2, 0, bed, "Bunk", 1);
  AddType("Single", 1);
  TRoom room;
  TRoomEditForm form(room);
  auto* type = Child<QComboBox>(&form, "cbbRoomType");
  auto* ok = Child<QPushButton>(&form, "btnOK");
  EXPECT_EQ(type->count(), 2);
  EXPECT_EQ(type->currentText(), "");
  Child<QLineEdit>(&form, "edtName")->setText("D1");
  EXPECT_FALSE(ok->isEnabled());  // no type yet
  type->setCurrentText("Dorm");
  EXPECT_TRUE(ok->isEnabled());
  EXPECT_EQ(Child<QSpinBox>(&form, "edtAdultNum")->value(), 6);
  EXPECT_EQ(Child<QSpinBox>(&form, "edtChildNum")->value(), 2);
  EXPECT_EQ(Child<QComboBox>(&form, "cbbBedType")->currentText(), "Bunk");
  EXPECT_TRUE(Child<QCheckBox>(&form, "edtCanSmoking")->isChecked());
  EXPECT_FALSE(Child<QCheckBox>(&form, "edtCanSmoking")->isEnabled());
  EXPECT_TRUE(Child<QSpinBox>(&form, "edtAdultNum")->isReadOnly());
  type->setCurrentText("Single");
  EXPECT_EQ(Child<QSpinBox>(&form, "edtAdultNum")->value(), 1);
  EXPECT_EQ(Child<QComboBox>(&form, "cbbBedType")->currentText(), "");
  EXPECT_FALSE(Child<QCheckBox>(&form, "edtCanSmoking")->isChecked());
  Child<QLineEdit>(&form, "edtName")->setText(" ");
  EXPECT_TRUE(ok->isEnabled());  // blanks are a name
  Child<QLineEdit>(&form, "edtName")->clear();
  EXPECT_FALSE(ok->isEnabled());
}

TEST_F(RoomTest, ARoomWhoseTypeWasDeletedMustBeGivenALiveTypeAgain) {
  const QString gone = AddType("Old", 2);
  AddType("New", 3);
  TRoom room;
  room.SetID(AddRoom("R1", gone));
  EXPECT_TRUE(FrameManager->LoadRoom(&room, room.ID()));
  ASSERT_TRUE(FrameManager->DeleteRoomType(gone));
  TRoomEditForm form(room);
  EXPECT_EQ(Child<QComboBox>(&form, "cbbRoomType")->currentText(), "");
  EXPECT_FALSE(Child<QPushButton>(&form, "btnOK")->isEnabled());
  Child<QComboBox>(&form, "cbbRoomType")->setCurrentText("New");
  QTest::mouseClick(Child<QPushButton>(&form, "btnOK"), Qt::LeftButton);
  EXPECT_EQ(form.result(), QDialog::Accepted);
  EXPECT_EQ(RoomCopies(room.ID()), "New|3|0|0|||0");
}

TEST_F(RoomTest, DialogsStayOpenAndLeaveTheRecordWhenItCannotBeStored) {
  const QString type = AddType("Double");
  TRoom room;
  TRoomEditForm roomForm(room);
  Child<QLineEdit>(&roomForm, "edtName")->setText("D1");
  Child<QComboBox>(&roomForm, "cbbRoomType")->setCurrentText("Double");
  ASSERT_TRUE(FrameManager->DeleteRoomType(type));  // deleted while the dialog is open
  QTest::mouseClick(Child<QPushButton>(&roomForm, "btnOK"), Qt::LeftButton);
  EXPECT_NE(roomForm.result(), QDialog::Accepted);
  EXPECT_EQ(room.ID(), "");
  EXPECT_EQ(room.Name(), "");
  EXPECT_EQ(Messages, QStringList({"The room could not be saved, please try again."}));
  EXPECT_EQ(Child<QLineEdit>(&roomForm, "edtName")->text(), "D1");

  ASSERT_TRUE(FrameManager->ExecQuery("Drop Table RoomRate"));
  TRoomType roomType;
  TRoomTypeEditForm typeForm(roomType);
  Child<QLineEdit>(&typeForm, "edtName")->setText("Triple");
  QTest::mouseClick(Child<QPushButton>(&typeForm, "btnOK"), Qt::LeftButton);
  EXPECT_NE(typeForm.result(), QDialog::Accepted);
  EXPECT_EQ(roomType.ID(), "");
  EXPECT_EQ(Scalar("Select Count(*) From RoomType Where IsDelete = 0"), "0");
  EXPECT_EQ(Messages.last(), "The room type could not be saved, please try again.\n"
                             "The database refused the change (SQL logic error).");
  EXPECT_EQ(Child<QLineEdit>(&typeForm, "edtName")->text(), "Triple");
}

// ---------------------------------------------------------------- Spanish

// Every text a user reads on a screen: title, labels, buttons, group and tab titles,
// column captions and footers.


TEST_F(RoomTest, SpanishTranslatesEveryCaptionAndMessageOfTheFourScreens) {
  TRoomType newType;
  TRoomType storedType;
  storedType.SetName("Double");
  EXPECT_TRUE(FrameManager->SaveRoomType(&storedType));
  TRoom newRoom;
  TRoom storedRoom;
  storedRoom.SetName("101");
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
  ExpectBothLanguages(screens);

  // Messages are looked up when shown.
  ExpectCaptions({{"RoomTypeSectionForm", "RoomTypeDelete"}, {"RoomSectionForm", "RoomDelete"},
                  {"RoomTypeEditForm", "RoomTypeExist"},     {"RoomEditForm", "RoomExist"},
                  {"RoomTypeEditForm", "SaveFailed"},        {"RoomEditForm", "SaveFailed"}});
  SetLanguage(kLangEnglish);
}

}  // namespace
