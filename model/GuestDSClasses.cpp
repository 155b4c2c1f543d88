#include "model/GuestDSClasses.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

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
  // Columns in the order of the text fields, then the integers.
  thread_local TFieldPositions<kTextFieldCount + 4> positions({
      "ID",        "Name",     "Code",       "Email",    "Dear",       "Phone1",     "Phone2",
      "Identifier", "GuestTypeID", "GuestType", "CreditCardTypeID", "CreditCardType", "CreditCardNo",
      "NameOnCard", "Address",  "City",       "State",    "Country",    "PostCode",   "InsertTime",
      "InsertorID", "Insertor", "UpdateTime", "UpdatorID", "Updator",
      "Gender",    "ExpireMonth", "ExpireYear", "IsDelete"});
  const auto& at = positions.For(query);
  // Read every value first: a bad row raises before the record changes. The texts are
  // measured, then copied into a block of exactly their size.
  QByteArrayView bytes[kTextFieldCount];
  std::unique_ptr<QByteArray[]> numbers;  // numbers stored in text columns, as text (rare)
  qsizetype total = 0;
  for (int f = 0; f < kTextFieldCount; ++f) {
    const TField field = query.Fields(at[static_cast<size_t>(f)]);
    bytes[f] = field.TextBytes();
    if (bytes[f].isEmpty() && !field.IsNull()) {
      if (!numbers) numbers = std::make_unique<QByteArray[]>(kTextFieldCount);
      numbers[f] = field.AsString().toUtf8();
      bytes[f] = numbers[f];
    }
    total += bytes[f].size();
  }
  const int gender = query.Fields(at[kTextFieldCount]).AsInteger();
  const int expireMonth = query.Fields(at[kTextFieldCount + 1]).AsInteger();
  const int expireYear = query.Fields(at[kTextFieldCount + 2]).AsInteger();
  const int isDelete = query.Fields(at[kTextFieldCount + 3]).AsInteger();
  QByteArray texts(total, Qt::Uninitialized);
  char* out = texts.data();
  quint32 end = 0;
  for (int f = 0; f < kTextFieldCount; ++f) {
    if (!bytes[f].isEmpty()) std::memcpy(out + end, bytes[f].data(), static_cast<size_t>(bytes[f].size()));
    end += static_cast<quint32>(bytes[f].size());
    FEnds[f] = end;
  }
  FTexts = std::move(texts);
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
