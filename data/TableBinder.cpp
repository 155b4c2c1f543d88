#include "data/TableBinder.h"

#include <QRegularExpression>

namespace TableBinderDetail {

QByteArray ParameterForm(const QString& written) {
  QString out;
  out.reserve(written.size() + 16);
  int number = 0;
  for (qsizetype i = 0; i < written.size(); ++i) {
    if (written[i] == QLatin1Char('%') && i + 1 < written.size() &&
        (written[i + 1] == QLatin1Char('s') || written[i + 1] == QLatin1Char('d'))) {
      out += QLatin1Char('?') + QString::number(++number);
      ++i;
    } else {
      out += written[i];
    }
  }
  // A statement with parameters is taken as the engine reads it: Now is a call.
  static const QRegularExpression now(QStringLiteral("\\bNow\\b(?!\\()"));
  out.replace(now, QStringLiteral("Now()"));
  return out.toUtf8();
}

TSQLParam Bound(TColumnType type, const QVariant& value) {
  switch (type) {
    case TColumnType::Integer: return TSQLParam(value.toInt());
    // Cents, as the written-out statements always stored them.
    case TColumnType::Amount: return TSQLParam(FloatToSQL(value.toDouble()).toDouble());
    case TColumnType::Text:
    case TColumnType::Time: break;
  }
  return TSQLParam(value.toString());
}

QVariant Read(TColumnType type, const TField& field) {
  switch (type) {
    case TColumnType::Integer: return field.AsInteger();
    case TColumnType::Amount: return field.AsFloat();
    // The text form of a date-time drops a midnight time; the time of day is kept.
    case TColumnType::Time: return field.AsDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    case TColumnType::Text: break;
  }
  return field.AsString();
}

}  // namespace TableBinderDetail
