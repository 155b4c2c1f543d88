#pragma once
#include <QString>
#include <utility>

// What became of one operation: done, refused (the rules said no: a name taken, a
// room taken, a record changed at another desk) with the reason, or failed (the
// database could not be read or written) with the cause, in the user's words. It
// converts to bool only explicitly, so that `if (!manager->SaveGuest(...))` reads as
// before while nobody can drop it unnoticed.
class [[nodiscard]] TResult {
 public:
  enum TKind { Ok, Refused, Failed };

  TResult() = default;  // done
  static TResult Done() { return TResult(); }
  static TResult Refusal(QString reason) { return TResult(Refused, std::move(reason)); }
  // The cause may be empty when the engine gave none; the result is a failure still.
  static TResult Failure(QString cause) { return TResult(Failed, std::move(cause)); }

  explicit operator bool() const { return FKind == Ok; }
  TKind Kind() const { return FKind; }
  bool IsOk() const { return FKind == Ok; }
  bool IsRefused() const { return FKind == Refused; }
  bool IsFailed() const { return FKind == Failed; }
  // The reason of a refusal or the cause of a failure; empty when done.
  const QString& Why() const { return FWhy; }
  // Keeps the first result that is not done: one outcome for several reads in a row.
  TResult& operator&=(const TResult& next) {
    if (IsOk()) *this = next;
    return *this;
  }

 private:
  TResult(TKind kind, QString why) : FKind(kind), FWhy(std::move(why)) {}
  TKind FKind = Ok;
  QString FWhy;
};
