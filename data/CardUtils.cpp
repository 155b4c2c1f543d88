/*
 * Masks card numbers down to their last four digits, and finds or rewrites the whole ones stored
 * in the database. Digits reduces a text to its digits, and the number of digits decides whether a
 * text is a whole number and what its mask is. The two database functions walk each table in
 * kCardTables: one reports rows still holding a whole number, the other rewrites them all inside
 * one transaction.
 */
#include "data/CardUtils.h"

#include "data/engine/MainDM.h"
#include "data/SQLUtils.h"

namespace {

// Keeps only what QChar::isDigit accepts, so spaces and dashes drop out: "4111-1111 1111 1234"
// gives 16 digits.
QString Digits(const QString& text) {
  QString digits;
  for (const QChar c : text)
    if (c.isDigit()) digits += c;
  return digits;
}

// The tables that keep a card number, and what names a row in a report.
struct TCardTable {
  const char* Table;
  const char* Label;
  const char* Shown;
};
// Both database functions read every entry here, and Shown must be a column of its Table.
const TCardTable kCardTables[] = {
    {"Guest", "guest", "Name"},
    {"ReservationPayment", "payment of reservation", "ReservationID"},
};

}  // namespace

// A mask shows exactly four digits, so a masked text fails this test and masking it again leaves
// it as it is.
bool IsFullCardNumber(const QString& text) { return Digits(text).size() > 4; }

QString MaskCardNumber(const QString& text) {
  if (!IsFullCardNumber(text)) return text;
  // For example, "4111 1111 1111 1234" becomes "**** **** **** 1234".
  return QStringLiteral("**** **** **** ") + Digits(text).right(4);
}

QStringList FindFullCardNumbers(TConnection* connection) {
  QStringList lines;
  for (const TCardTable& table : kCardTables) {
    TQuery query(connection);
    // Fields(1) is the Shown column that names the row, and Fields(2) is the stored number.
    query.SetSQL(QStringLiteral("Select ID, %1, CreditCardNo From %2 Where CreditCardNo <> '' ")
                     .arg(QLatin1String(table.Shown), QLatin1String(table.Table)));
    query.Open();
    for (query.First(); !query.Eof(); query.Next())
      if (IsFullCardNumber(query.Fields(2).AsString()))
        lines << QStringLiteral("card: %1 %2 keeps a whole card number (velmora-cli mask-cards masks it)")
                     .arg(QLatin1String(table.Label), query.Fields(1).AsString());
  }
  return lines;
}

int MaskStoredCardNumbers(TConnection* connection) {
  int changed = 0;
  TTransaction transaction(connection);
  for (const TCardTable& table : kCardTables) {
    TQuery query(connection);
    query.SetSQL(QStringLiteral("Select ID, CreditCardNo From %1 Where CreditCardNo <> '' ").arg(QLatin1String(table.Table)));
    query.Open();
    // Ids and masks are gathered and the select is closed before any update runs, so no update
    // happens while this table's query is still open.
    QList<QPair<QString, QString>> masks;
    for (query.First(); !query.Eof(); query.Next())
      if (IsFullCardNumber(query.Fields(1).AsString()))
        masks.append({query.Fields(0).AsString(), MaskCardNumber(query.Fields(1).AsString())});
    query.Close();
    for (const auto& [id, mask] : masks) {
      TQuery update(connection);
      update.SetSQL(QStringLiteral("Update %1 Set CreditCardNo = %2 Where ID = %3 ")
                        .arg(QLatin1String(table.Table), QuotedStr(mask), QuotedStr(id)));
      update.ExecSQL();
      ++changed;
    }
  }
  // One commit after every table, so all the masking lands as a single change.
  transaction.Commit();
  return changed;
}
