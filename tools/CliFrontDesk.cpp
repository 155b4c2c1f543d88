// velmora-cli book, pay, checkin, checkout and cancel: the front desk from a script
// (cron, imports from booking channels, several desks at once). Each goes through
// the frame manager's own operations and rules, as the screens do, and says why
// when it is refused.
#include <QDate>
#include <QDateTime>
#include <QProcess>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "data/EntryRules.h"
#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "data/engine/MainDM.h"
#include "model/MoneyUtils.h"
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

// A read that failed: said as a read that failed, with its cause, never as an answer
// the database did not give (no right, no such name).
bool SayIfNotRead(const TResult& read, const QString& what) {
  if (!read.IsFailed()) return false;
  CliErr(WithCause(QStringLiteral("%1 could not be read from the database; nothing was stored.").arg(what), read.Why()));
  return true;
}

// The database opened and a staff member logged in with the right the step needs.
// The member is VELMORA_USER (default Admin) with password VELMORA_PASSWORD (default
// empty), so that a script books under a name of its own.
struct TDeskSession {
  TMainDataModule DataModule;
  std::unique_ptr<TFrameManager> Manager;
  QString User;

  // Opens the database and logs in; false, said, when either fails.
  bool Connect() {
    Manager = CliStartManager(&DataModule);
    if (!Manager) return false;
    // (Settings, staff or roles that could not be read have stopped the start already.)
    User = CliUserName();
    bool notRead = false;
    const bool accepted = !Manager->Login(User, qEnvironmentVariable("VELMORA_PASSWORD"), &notRead).isEmpty();
    // A login whose rows could not be read is no refusal: the same password works
    // once the database answers again.
    if (notRead && SayIfNotRead(TResult::Failure(Manager->ReadFailureCause()),
                                QStringLiteral("The staff record and rights of ") + User))
      return false;
    if (!accepted) {
      CliErr(Manager->LoginWaitSeconds() > 0
                 ? QStringLiteral("Login refused for %1: too many failed attempts; try again in %2 s")
                       .arg(User)
                       .arg(Manager->LoginWaitSeconds())
                 : QStringLiteral("Login refused for ") + User + QStringLiteral(" (set VELMORA_USER and VELMORA_PASSWORD)"));
      return false;
    }
    if (Manager->MustSetPassword()) {
      CliErr(QStringLiteral("Login refused for %1: a password must first be chosen, at a login to the program").arg(User));
      return false;
    }
    return true;
  }
  // The logged-in member may take the step; said when not.
  bool Allows(const char* actionName) const {
    if (Manager->HasRight(QLatin1String(kFormName), QLatin1String(actionName))) return true;
    CliErr(User + QStringLiteral(" has no right to ") + QLatin1String(actionName) +
           QStringLiteral(" in the reservation list"));
    return false;
  }
  ~TDeskSession() {
    if (FrameManager == Manager.get()) FrameManager = nullptr;
  }
};

// The session of a running batch, which every command of it shares; null otherwise.
TDeskSession* BatchSession = nullptr;

// The frame manager of the desk a command works at: the batch's, or one opened and
// logged in for this command alone (kept in own). Null, said, when the step is refused.
TFrameManager* OpenDesk(std::unique_ptr<TDeskSession>& own, const char* actionName) {
  TDeskSession* session = BatchSession;
  if (!session) {
    own = std::make_unique<TDeskSession>();
    if (!own->Connect()) return nullptr;
    session = own.get();
  }
  return session->Allows(actionName) ? session->Manager.get() : nullptr;
}

}  // namespace

TFrameManager* CliOpenDesk(std::shared_ptr<void>& own, const char* actionName) {
  std::unique_ptr<TDeskSession> session;
  TFrameManager* fm = OpenDesk(session, actionName);
  own = std::shared_ptr<TDeskSession>(std::move(session));
  return fm;
}

namespace {

QString Refusal(const TStoreRefusal& refusal, const TResult& result) {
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
      // Why, in the user's words: a full disk, a lock held past the wait, a lost server.
      return WithCause(QStringLiteral("The database could not be written; nothing was stored."), result.Why());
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
    if (const TResult read = fm->LoadReservationByCode(&Reservation, code); !read) {
      if (!SayIfNotRead(read, QStringLiteral("Reservation ") + code))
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
                 TResult (TFrameManager::*change)(const QString&, int, TStoreRefusal*)) {
  if (args.size() != 1) return CliUsageError(QStringLiteral("takes one reservation code"));
  std::unique_ptr<TDeskSession> own;
  TFrameManager* fm = OpenDesk(own, actionName);
  if (!fm) return 1;
  TReservation reservation;
  if (const TResult read = fm->LoadReservationByCode(&reservation, args[0]); !read) {
    if (!SayIfNotRead(read, QStringLiteral("Reservation ") + args[0]))
      CliErr(QStringLiteral("No live reservation has the code ") + args[0]);
    return 1;
  }
  TStoreRefusal refusal;
  // The status just read is the one shown: a change made since is not overridden.
  const TResult changed = (fm->*change)(reservation.ID(), reservation.Status(), &refusal);
  if (!changed) {
    CliErr(Refusal(refusal, changed));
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
  std::unique_ptr<TDeskSession> own;
  TFrameManager* fm = OpenDesk(own, "AddAction");
  if (!fm) return 1;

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
      CliErr(WithCause(QStringLiteral("No reservation number could be drawn; nothing was stored."), fm->FailureCause()));
      return 1;
  }
  TReservationServiceList services;
  TReservationPaymentList payments;
  TStoreRefusal refusal;
  const TResult stored = fm->SaveReservation(&r, &nights, &payments, &services, &refusal);
  if (!stored) {
    CliErr(Refusal(refusal, stored));
    return 1;
  }
  CliOut(r.Code());
  // The booking is stored: a script that lost its code must still learn it.
  QString why;
  if (!CliOutputWritten(&why)) {
    CliErr(QStringLiteral("Reservation %1 was stored, but its code could not be written to standard output: %2")
               .arg(r.Code(), why));
    CliOutputFailureSaid();
    return 1;
  }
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
  std::unique_ptr<TDeskSession> own;
  TFrameManager* fm = OpenDesk(own, "EditAction");
  if (!fm) return 1;
  TLookupList payTypes;
  if (SayIfNotRead(fm->LoadLookupList(&payTypes, 5), QStringLiteral("The pay types"))) return 1;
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
  const TResult stored = fm->SaveReservation(&open.Reservation, &open.Nights, &open.Payments, &open.Services, &refusal);
  if (!stored) {
    CliErr(Refusal(refusal, stored));
    return 1;
  }
  return 0;
}

int CliCheckIn(QStringList args) {
  return ChangeStatus(std::move(args), "EditAction", &TFrameManager::CheckInReservation);
}

int CliCheckOut(QStringList args) {
  // --early releases the nights booked after today; a guest leaving after the booked
  // date has the stay extended to today first. Otherwise the one-step check-out.
  const bool early = CliTakeFlag(args, QStringLiteral("--early"));
  if (early) {
    if (args.size() != 1) return CliUsageError(QStringLiteral("takes one reservation code"));
    return CliCheckOutStay(args[0], true);
  }
  if (args.size() == 1) {
    std::unique_ptr<TDeskSession> own;
    TFrameManager* fm = OpenDesk(own, "EditAction");
    if (!fm) return 1;
    TReservation reservation;
    const QDate today = QDate::currentDate();
    // After the booked date the stay is extended first; between the arrival and the
    // booked date the unused nights must be released (--early) or kept by the clerk's
    // choice elsewhere: the change says so and stores nothing.
    if (fm->LoadReservationByCode(&reservation, args[0]) && reservation.Status() == rsCheckIn &&
        StrToDateTimeSafe(reservation.CheckInDate()).date() < today &&
        StrToDateTimeSafe(reservation.CheckOutDate()).date() != today) {
      const int status = CliCheckOutStay(args[0], false);
      if (status == 1 && StrToDateTimeSafe(reservation.CheckOutDate()).date() > today)
        CliErr(QStringLiteral("(checkout --early releases them)"));
      return status;
    }
  }
  return ChangeStatus(std::move(args), "EditAction", &TFrameManager::CheckOutReservation);
}

int CliCancel(QStringList args) {
  return ChangeStatus(std::move(args), "EditAction", &TFrameManager::CancelReservation);
}

namespace {

// The commands a batch runs: the front desk's.
struct TDeskCommand {
  const char* Name;
  int (*Run)(QStringList args);
};
const TDeskCommand kDeskCommands[] = {
    {"book", CliBook}, {"pay", CliPay}, {"checkin", CliCheckIn}, {"checkout", CliCheckOut}, {"cancel", CliCancel},
    {"extend", CliExtend}, {"shorten", CliShorten}, {"move", CliMove}, {"noshow", CliNoShow}};

// What a command said, on one line.
QString OneLine(const QStringList& lines) {
  QString text = lines.join(QLatin1Char(' '));
  text.replace(QLatin1Char('\n'), QLatin1Char(' '));
  return CliCell(text);
}

// Runs one line of a batch: its exit status, and what it printed (done) or why not.
int RunDeskLine(TDeskSession* session, const QString& line, QString* said) {
  QStringList words = QProcess::splitCommand(line);
  if (words.isEmpty()) {
    *said = QStringLiteral("no command on the line");
    return 2;
  }
  const QString name = words.takeFirst();
  const TDeskCommand* command = nullptr;
  for (const TDeskCommand& c : kDeskCommands)
    if (name == QLatin1String(c.Name)) command = &c;
  if (!command) {
    *said = QStringLiteral("unknown desk command %1 (book, pay, checkin, checkout, cancel, extend, shorten, move or noshow)").arg(name);
    return 2;
  }
  if (words.contains(QStringLiteral("--data"))) {
    *said = QStringLiteral("--data is given to batch, not to its lines");
    return 2;
  }
  // Settings, staff and roles changed at another desk since the last line (whether
  // anything had moved does not matter here).
  (void)session->Manager->RefreshChangedCaches();
  QStringList out, err;
  CliUsageError(QString());
  CliCapture(&out, &err);
  const int status = command->Run(words);
  CliCapture(nullptr, nullptr);
  if (status == 2) {
    const QString why = CliUsageReason();
    *said = name + QStringLiteral(": ") + (why.isEmpty() ? QStringLiteral("wrong arguments") : why);
  } else {
    *said = OneLine(status == 0 ? out : err);
  }
  return status;
}

}  // namespace

int CliBatch(QStringList args) {
  if (!args.isEmpty())
    return CliUsageError(QStringLiteral("batch takes no argument ") + args[0] +
                         QStringLiteral("; its commands come on standard input"));
  TDeskSession session;
  if (!session.Connect()) return 1;
  BatchSession = &session;
  struct TEnd {
    ~TEnd() {
      BatchSession = nullptr;
      CliCapture(nullptr, nullptr);
    }
  } end;
  int lineNumber = 0, commands = 0, failed = 0;
  char* buffer = nullptr;
  size_t capacity = 0;
  ssize_t length;
  while ((length = ::getline(&buffer, &capacity, stdin)) >= 0) {
    ++lineNumber;
    const QString line = QString::fromLocal8Bit(buffer, static_cast<qsizetype>(length)).trimmed();
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    ++commands;
    QString said;
    const int status = RunDeskLine(&session, line, &said);
    if (status != 0) ++failed;
    const QByteArray result = (QString::number(lineNumber) + QLatin1Char('\t') + QString::number(status) +
                               QLatin1Char('\t') + said + QLatin1Char('\n'))
                                  .toLocal8Bit();
    // Each result as soon as its line is done: the script reading them need not wait
    // for the end, and a result that cannot be written stops the batch there.
    QString why;
    if (std::fwrite(result.constData(), 1, static_cast<size_t>(result.size()), stdout) !=
            static_cast<size_t>(result.size()) ||
        !CliOutputWritten(&why)) {
      if (why.isEmpty()) why = QString::fromLocal8Bit(std::strerror(errno ? errno : EIO));
      CliErr(QStringLiteral("The result of line %1 could not be written to standard output (%2); the batch stopped "
                            "after it. The result was: %3")
                 .arg(lineNumber)
                 .arg(why, QString::fromLocal8Bit(result).trimmed()));
      CliOutputFailureSaid();
      std::free(buffer);
      return 1;
    }
  }
  std::free(buffer);
  if (failed > 0) CliErr(QStringLiteral("%1 of %2 commands failed").arg(failed).arg(commands));
  return failed > 0 ? 1 : 0;
}
