// velmora-cli book, pay, checkin, checkout and cancel: the front desk from a script
// (cron, imports from booking channels, several desks at once). Each goes through
// the frame manager's own operations and rules, as the screens do, and says why
// when it is refused.
#include <QDate>
#include <QDateTime>
#include <memory>

#include "data/EntryRules.h"
#include "data/FrameManagerClasses.h"
#include "data/MainDM.h"
#include "data/MoneyUtils.h"
#include "data/SQLUtils.h"
#include "data/StayUtils.h"
#include "model/LookupDSClasses.h"
#include "model/ReservationDSClasses.h"
#include "model/ReservationPaymentDSClasses.h"
#include "model/ReservationServiceDSClasses.h"
#include "model/RoomOccupationDSClasses.h"
#include "model/RoomSelectDSClasses.h"
#include "tools/CliCommon.h"

namespace {

constexpr char kFormName[] = "ReservationSectionForm";

// The database opened and a staff member logged in with the right the step needs.
// The member is VELMORA_USER (default Admin) with password VELMORA_PASSWORD (default
// empty), so that a script books under a name of its own.
struct TDeskSession {
  TMainDataModule DataModule;
  std::unique_ptr<TFrameManager> Manager;

  bool Open(const char* actionName) {
    Manager = std::make_unique<TFrameManager>(&DataModule);
    if (!DataModule.MainConnection.Connected()) {
      CliErr(DataModule.LastError());
      return false;
    }
    FrameManager = Manager.get();
    try {
      Manager->InitCaches();
    } catch (const EDatabaseError& e) {
      CliErr(QStringLiteral("The database cannot be read: ") + QString::fromStdString(e.what()));
      return false;
    }
    const QString user = qEnvironmentVariableIsSet("VELMORA_USER") ? qEnvironmentVariable("VELMORA_USER")
                                                                   : QStringLiteral("Admin");
    if (Manager->Login(user, qEnvironmentVariable("VELMORA_PASSWORD")).isEmpty()) {
      CliErr(QStringLiteral("Login refused for ") + user + QStringLiteral(" (set VELMORA_USER and VELMORA_PASSWORD)"));
      return false;
    }
    if (!Manager->HasRight(QLatin1String(kFormName), QLatin1String(actionName))) {
      CliErr(user + QStringLiteral(" has no right to ") + QLatin1String(actionName) +
             QStringLiteral(" in the reservation list"));
      return false;
    }
    return true;
  }
  ~TDeskSession() {
    if (FrameManager == Manager.get()) FrameManager = nullptr;
  }
};

QString Refusal(const TStoreRefusal& refusal) {
  switch (refusal.Kind) {
    case TStoreRefusal::RoomTaken:
      return QStringLiteral("Room %1 is taken on the night of %2 by another reservation").arg(refusal.Room, refusal.Night);
    case TStoreRefusal::Changed:
      return QStringLiteral("The reservation was changed at another desk meanwhile; nothing was stored");
    case TStoreRefusal::StatusChanged:
      return QStringLiteral("The reservation was changed at another desk meanwhile: it is now %1")
          .arg(TFrameManager::GetStatusName(refusal.Status));
    case TStoreRefusal::WrongStatus:
      return QStringLiteral("Not allowed for a reservation in status %1").arg(TFrameManager::GetStatusName(refusal.Status));
    case TStoreRefusal::NotFound:
      return QStringLiteral("The reservation is gone (deleted at another desk)");
    default:
      return QStringLiteral("The database could not be written; nothing was stored");
  }
}


void SetTotals(TReservation* r, const TRoomOccupationList& nights, const TReservationServiceList& services,
               const TReservationPaymentList& payments) {
  r->SetTotals(RecalculateTotals(nights, services, payments, r->Discount(), r->TaxRatio() != 0, r->TaxRatio()));
}

// The live reservation with the code, with its lines, as the editor opens it.
struct TOpenReservation {
  TReservation Reservation;
  TRoomOccupationList Nights;
  TReservationServiceList Services;
  TReservationPaymentList Payments;

  bool Load(TFrameManager* fm, const QString& code) {
    if (!fm->LoadReservationByCode(&Reservation, code)) {
      CliErr(QStringLiteral("No live reservation has the code ") + code);
      return false;
    }
    // Stored back whole: a line list that could not be read would replace the lines.
    if (!fm->LoadRoomOccupations(&Nights, Reservation.ID()) ||
        !fm->LoadReservationServices(&Services, Reservation.ID()) ||
        !fm->LoadReservationPayments(&Payments, Reservation.ID())) {
      CliErr(QStringLiteral("The reservation ") + code + QStringLiteral(" could not be read (") +
             fm->ReadFailureCause() + QStringLiteral("); nothing was stored"));
      return false;
    }
    return true;
  }
};

int ChangeStatus(QStringList args, const char* actionName,
                 bool (TFrameManager::*change)(const QString&, int, TStoreRefusal*)) {
  if (args.size() != 1) return CliUsageError(QStringLiteral("takes one reservation code"));
  TDeskSession session;
  if (!session.Open(actionName)) return 1;
  TReservation reservation;
  if (!session.Manager->LoadReservationByCode(&reservation, args[0])) {
    CliErr(QStringLiteral("No live reservation has the code ") + args[0]);
    return 1;
  }
  TStoreRefusal refusal;
  // The status just read is the one shown: a change made since is not overridden.
  if (!(session.Manager.get()->*change)(reservation.ID(), reservation.Status(), &refusal)) {
    CliErr(Refusal(refusal));
    return 1;
  }
  return 0;
}

}  // namespace

int CliBook(QStringList args) {
  QString roomName, rateName, guest;
  QDate checkIn, checkOut;
  int adults = 1, children = 0;
  if (!CliTakeOption(args, QStringLiteral("--room"), &roomName) || !CliTakeDate(args, QStringLiteral("--in"), &checkIn) ||
      !CliTakeDate(args, QStringLiteral("--out"), &checkOut) || !CliTakeOption(args, QStringLiteral("--rate"), &rateName) ||
      !CliTakeCount(args, QStringLiteral("--adults"), 1, &adults) ||
      !CliTakeCount(args, QStringLiteral("--children"), 0, &children) ||
      !CliTakeOption(args, QStringLiteral("--guest"), &guest))
    return 2;
  if (!args.isEmpty()) return CliUsageError(QStringLiteral("book takes no argument ") + args[0]);
  if (roomName.isEmpty() || guest.trimmed().isEmpty())
    return CliUsageError(QStringLiteral("book needs --room NAME and --guest NAME"));
  if (checkOut <= checkIn)
    return CliUsageError(QStringLiteral("--out must be after --in: a stay needs at least one night"));
  if (guest.trimmed().size() > kMaxTextLength)
    return CliUsageError(QStringLiteral("--guest holds %1 characters; a name holds at most %2")
                             .arg(guest.trimmed().size())
                             .arg(kMaxTextLength));
  TDeskSession session;
  if (!session.Open("AddAction")) return 1;
  TFrameManager* fm = session.Manager.get();

  TStayRequest request;
  request.RoomName = roomName;
  request.RateName = rateName;
  request.Adults = adults;
  request.Children = children;
  request.GuestName = guest.trimmed();
  TReservation r;
  TRoomOccupationList nights;
  switch (PutStayTogether(fm, request, checkIn, checkOut, &r, &nights)) {
    case TStayProblem::None:
      break;
    case TStayProblem::NotRead:
      CliErr(QStringLiteral("The rooms and rates could not be read (") + fm->ReadFailureCause() +
             QStringLiteral("); nothing was stored"));
      return 1;
    case TStayProblem::RateNotOffered:
      CliErr(QStringLiteral("Room %1 has no rate %2 pricing every night of the stay").arg(roomName, rateName));
      return 1;
    case TStayProblem::RoomNotOffered:
      CliErr(QStringLiteral("Room %1 is not offered for the stay: it is taken, unknown, too small for "
                            "the party, or no rate prices every night")
                 .arg(roomName));
      return 1;
    case TStayProblem::NoNumber:
      CliErr(QStringLiteral("No reservation number could be drawn; nothing was stored"));
      return 1;
  }
  TReservationServiceList services;
  TReservationPaymentList payments;
  TStoreRefusal refusal;
  if (!fm->SaveReservation(&r, &nights, &payments, &services, &refusal)) {
    CliErr(Refusal(refusal));
    return 1;
  }
  CliOut(r.Code());
  return 0;
}

int CliPay(QStringList args) {
  QString payTypeName = QStringLiteral("Cash");
  QString typeOption;
  if (!CliTakeOption(args, QStringLiteral("--type"), &typeOption)) return 2;
  if (args.size() != 2) return CliUsageError(QStringLiteral("pay takes a reservation code and an amount"));
  if (!typeOption.isNull()) payTypeName = typeOption;
  // Read as the payment dialog's amount field reads it, within its limit.
  double amount = 0;
  switch (CheckAmount(args[1], 0, kMaxAmount, &amount)) {
    case TAmountProblem::None:
      if (amount > 0) break;
      return CliUsageError(QStringLiteral("AMOUNT must be at least 0.01 (amounts are rounded to cents), not \"") +
                           args[1] + QLatin1Char('"'));
    case TAmountProblem::OutOfRange:
      return CliUsageError(QStringLiteral("AMOUNT must lie between 0.01 and %1, not \"")
                               .arg(QStringLiteral("99,999,999.99")) +
                           args[1] + QLatin1Char('"'));
    case TAmountProblem::NoAmount:
      return CliUsageError(QStringLiteral("AMOUNT must be an amount such as 25 or 1,234.50, not \"") + args[1] +
                           QLatin1Char('"'));
  }
  TDeskSession session;
  if (!session.Open("EditAction")) return 1;
  TFrameManager* fm = session.Manager.get();
  TLookupList payTypes;
  fm->LoadLookupList(&payTypes, 5);
  const TLookup* payType = payTypes.FindFirst(
      [&](const TLookup& entry) { return entry.LookupName().compare(payTypeName, Qt::CaseInsensitive) == 0; });
  if (!payType) {
    CliErr(QStringLiteral("No pay type is named ") + payTypeName);
    return 1;
  }
  TOpenReservation open;
  if (!open.Load(fm, args[0])) return 1;
  auto* payment = new TReservationPayment;
  payment->SetPayTypeID(payType->ID());
  payment->SetPayType(payType->LookupName());
  payment->SetTotal(amount);
  payment->SetPayTime(DateTimeToStr(QDateTime::currentDateTime()));
  open.Payments.Add(payment);
  SetTotals(&open.Reservation, open.Nights, open.Services, open.Payments);
  TStoreRefusal refusal;
  // Stored only when nobody changed the reservation since it was read above.
  if (!fm->SaveReservation(&open.Reservation, &open.Nights, &open.Payments, &open.Services, &refusal)) {
    CliErr(Refusal(refusal));
    return 1;
  }
  return 0;
}

int CliCheckIn(QStringList args) {
  return ChangeStatus(std::move(args), "EditAction", &TFrameManager::CheckInReservation);
}

int CliCheckOut(QStringList args) {
  return ChangeStatus(std::move(args), "EditAction", &TFrameManager::CheckOutReservation);
}

int CliCancel(QStringList args) {
  return ChangeStatus(std::move(args), "EditAction", &TFrameManager::CancelReservation);
}
