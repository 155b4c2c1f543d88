// Frame manager operations of the guest book.
#include "data/FrameManagerClasses.h"
#include "data/RecordLoaders.h"
#include "data/TableBinder.h"
#include "model/Tables.h"
#include "data/CardUtils.h"
#include "data/FrameManagerRows.h"
#include "data/FrameManagerUtils.h"
#include "data/GUIDUtils.h"
#include "data/engine/MainDM.h"
#include "data/SQLUtils.h"
#include "model/GuestDSClasses.h"

using FrameManagerUtils::LikePattern;
using FrameManagerUtils::TrimFilterText;

TResult TFrameManager::SaveGuest(TGuest* guest) {
  if (guest->ID().isEmpty()) guest->SetID(NewGUID());
  // Only the last four digits of a card are kept.
  guest->SetCreditCardNo(MaskCardNumber(guest->CreditCardNo()));
  const TStaff* staff = GetCurrentStaff();
  const QString staffID = staff ? staff->ID() : QString();
  const QString staffName = staff ? staff->Name() : QString();
  static const TTableBinder<TGuest> binder(GuestTable());
  try {
    if (!OpenQuery(FormatSQL("Select ID From Guest Where IsDelete = 0 And ID = %s ", {QuotedStr(guest->ID())})))
      return WriteFailed();
    if (FMainQuery->RecordCount() < 1)
      return WriteOutcome(ExecQuery(binder.InsertSQL(), binder.InsertValues(*guest, {staffID, staffName})));
    return WriteOutcome(ExecQuery(binder.UpdateSQL(), binder.UpdateValues(*guest, {staffID, staffName})));
  } catch (const EDatabaseError&) {
    // The statement that raised has logged the engine error; its cause is the result.
    return WriteFailed();
  }
}

TResult TFrameManager::SearchGuests(TGuestList* list, const QString& name, const QString& email,
                                 const QString& phone) {
  const QString nameText = TrimFilterText(name);
  const QString emailText = TrimFilterText(email);
  const QString phoneText = TrimFilterText(phone);
  QString statement = QStringLiteral("Select * From Guest Where IsDelete = 0 ");
  // Accents and case are both ignored: "nunez" finds "Núñez", as a clerk types it.
  if (!nameText.isEmpty()) statement += FormatSQL("And Unaccent(Name) Like Unaccent(%s) ", {LikePattern(nameText)});
  if (!emailText.isEmpty()) statement += FormatSQL("And Email Like %s ", {LikePattern(emailText)});
  if (!phoneText.isEmpty()) {
    const QString pattern = LikePattern(phoneText);
    statement += FormatSQL("And (Phone1 Like %s Or Phone2 Like %s)", {pattern, pattern});
  }
  // The names holding the text exactly as typed (accents and case alike) come first;
  // otherwise the guests keep the order they were entered in.
  if (!nameText.isEmpty())
    statement += FormatSQL("Order By Instr(Name, %s) = 0, RowID ", {QuotedStr(nameText)});
  // The grid re-reads the list once for the whole search, not once for the clearing
  // and again for the rows.
  const TGuestList::TUpdate update(list);
  // A failed search shows nothing rather than rows the filters no longer match.
  list->Clear();
  // The grid shows a few fields of every guest; the rest is read when a guest is opened.
  list->SetReader([this](const QString& id, TGuest* guest) {
    return LoadGuest(id, guest) && !guest->ID().isEmpty();
  });
  if (!OpenQuery(statement)) return ReadFailed();
  try {
    for (FMainQuery->First(); !FMainQuery->Eof(); FMainQuery->Next()) AddFromDataSet(*list, *FMainQuery, false);
  } catch (const EDatabaseError&) {
    return ReadFailed();
  }
  return {};
}

TResult TFrameManager::DeleteGuest(const QString& id) {
  return WriteOutcome(ExecQuery(FormatSQL("Update Guest Set IsDelete = 1 Where ID = %s ", {QuotedStr(id)})));
}

TResult TFrameManager::LoadGuest(const QString& id, TGuest* guest) {
  try {
    if (!OpenQuery(FormatSQL("Select * From Guest Where IsDelete = 0 And ID = %s ", {QuotedStr(id)}))) return ReadFailed();
    if (FMainQuery->RecordCount() != 1) return {};
    FMainQuery->First();
    // Read into a scratch record so that a bad row cannot leave the caller's half filled.
    TGuest loaded;
    LoadFromDataSet(loaded, *FMainQuery);
    guest->Assign(loaded);
  } catch (const EDatabaseError&) {
    return ReadFailed();
  }
  return {};
}

QString TFrameManager::GetGuestDescription(const QString& id) {
  return FrameManagerUtils::ReadDescription(this, "Select Description From GuestDescription Where GuestID = %s ",
                                            id);
}

TResult TFrameManager::SaveGuestDescription(const QString& id, const QString& text) {
  return WriteOutcome(FrameManagerUtils::WriteDescription(
      this, "Select GuestID From GuestDescription Where GuestID = %s ",
      "Insert Into GuestDescription(GuestID, Description) Values(%s, %s) ",
      "Update GuestDescription Set Description = %s Where GuestID = %s ", id, text));
}
