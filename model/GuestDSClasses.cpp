#include "model/GuestDSClasses.h"

#include <algorithm>
#include <iterator>

#include "data/MainDM.h"

// ---- record ----

void TGuest::Assign(const TGuest& source) { *this = source; }

QByteArrayView TGuest::Bytes(TTextField field) const {
  const quint32 begin = field == 0 ? 0 : FEnds[field - 1];
  return QByteArrayView(FTexts.constData() + begin, FEnds[field] - begin);
}

QString TGuest::Text(TTextField field) const {
  const QByteArrayView bytes = Bytes(field);
  return bytes.isEmpty() ? QString() : QString::fromUtf8(bytes);
}

void TGuest::SetText(TTextField field, const QString& value) {
  const QByteArray bytes = value.toUtf8();
  const QByteArrayView old = Bytes(field);
  if (old == QByteArrayView(bytes)) return;
  const quint32 begin = field == 0 ? 0 : FEnds[field - 1];
  FTexts.replace(begin, old.size(), bytes);
  const qint64 shift = bytes.size() - old.size();
  for (int f = field; f < kTextFieldCount; ++f) FEnds[f] = static_cast<quint32>(FEnds[f] + shift);
}

void TGuest::LoadFromDataSet(const TQuery& query) {
  // Columns in the order of the text fields; the integers by name.
  static const char* const kColumns[kTextFieldCount] = {
      "ID",        "Name",     "Code",       "Email",    "Dear",       "Phone1",     "Phone2",
      "Identifier", "GuestTypeID", "GuestType", "CreditCardTypeID", "CreditCardType", "CreditCardNo",
      "NameOnCard", "Address",  "City",       "State",    "Country",    "PostCode",   "InsertTime",
      "InsertorID", "Insertor", "UpdateTime", "UpdatorID", "Updator"};
  auto integer = [&](const char* name) { return query.FieldByName(name).AsInteger(); };
  // Read every value first: a missing column raises before the record changes.
  QByteArray texts;
  quint32 ends[kTextFieldCount];
  texts.reserve(FTexts.size() > 0 ? FTexts.size() : 256);
  for (int f = 0; f < kTextFieldCount; ++f) {
    const TField field = query.FieldByName(kColumns[f]);
    const QByteArrayView bytes = field.TextBytes();
    if (!bytes.isEmpty() || field.IsNull())
      texts.append(bytes);
    else
      texts.append(field.AsString().toUtf8());  // a number stored in a text column
    ends[f] = static_cast<quint32>(texts.size());
  }
  const int gender = integer("Gender");
  const int expireMonth = integer("ExpireMonth");
  const int expireYear = integer("ExpireYear");
  const int isDelete = integer("IsDelete");
  texts.squeeze();
  FTexts = std::move(texts);
  std::copy(std::begin(ends), std::end(ends), std::begin(FEnds));
  SetGender(gender);
  SetExpireMonth(expireMonth);
  SetExpireYear(expireYear);
  SetIsDelete(isDelete);
}

// ---- list model ----

namespace {
using TCol = TColumnDef<TGuest>;

std::vector<TCol> GuestColumns() {
  return {
      FieldColumn("colName", &TGuest::Name),
      TCol{QStringLiteral("colGender"),
           [](const TGuest& g) { return QVariant(g.Gender() != 0 ? QStringLiteral("Female") : QStringLiteral("Male")); }},
      FieldColumn("colCode", &TGuest::Code),
      FieldColumn("colEmail", &TGuest::Email),
      FieldColumn("colDear", &TGuest::Dear),
      FieldColumn("colPhone1", &TGuest::Phone1),
      FieldColumn("colPhone2", &TGuest::Phone2),
      FieldColumn("colIdentifier", &TGuest::Identifier),
      FieldColumn("colGuestType", &TGuest::GuestType),
  };
}
}  // namespace

TGuestDataSource::TGuestDataSource(TGuestList* list, QObject* parent)
    : TListDataSource<TGuest>(list, GuestColumns(), parent) {}
