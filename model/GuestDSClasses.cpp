#include "model/GuestDSClasses.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>

#include "model/Captions.h"
#include "model/SortUtils.h"
#include "model/Tables.h"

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

void TGuest::SetParts(const QByteArrayView* texts, int gender, int expireMonth, int expireYear, int isDelete) {
  // The texts are measured, then copied into a block of exactly their size.
  qsizetype total = 0;
  for (int f = 0; f < kTextFieldCount; ++f) total += texts[f].size();
  QByteArray block(total, Qt::Uninitialized);
  char* out = block.data();
  quint32 end = 0;
  for (int f = 0; f < kTextFieldCount; ++f) {
    if (!texts[f].isEmpty()) std::memcpy(out + end, texts[f].data(), static_cast<size_t>(texts[f].size()));
    end += static_cast<quint32>(texts[f].size());
    FEnds[f] = end;
  }
  FTexts = std::move(block);
  SetGender(gender);
  SetExpireMonth(expireMonth);
  SetExpireYear(expireYear);
  SetIsDelete(isDelete);
}

// ---- list ----
//
// A row's bytes: whether it keeps every field, then Gender, and for a row keeping
// every field ExpireMonth, ExpireYear and IsDelete, all as variable-length numbers;
// then the text fields it keeps, in
// TTextField order, each as its byte length (a variable-length number) and its UTF-8
// bytes. The ID's length is doubled, plus one when it is kept as the 16 bytes of a
// GUID in its usual "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" form. The guest type's
// length is doubled too; an odd number instead says which of the list's few type
// names it is (its place, doubled, plus one), with no bytes in the row.

namespace {

constexpr qsizetype kBlockSize = 64 * 1024;
// How many records Items() keeps made at one time.
constexpr size_t kKeptRecords = 256;
constexpr int kNumberCount = 4;
constexpr qsizetype kGUIDTextSize = 38;
constexpr qsizetype kGUIDSize = 16;
// A search keeps at most this many distinct guest type names apart; more are kept in
// their rows.
constexpr size_t kMostTypeNames = 64;

// The guest grid's columns, as the Guest table's description lists them: each one's
// component name and the text field it shows, or kGenderField for the gender, shown
// by its caption.
constexpr int kGenderField = -1;
struct TGuestGrid {
  std::vector<QString> Names;
  std::vector<int> Fields;
  std::array<bool, TGuest::kTextFieldCount> Shown{};  // the text fields some column shows
};

const TGuestGrid& GuestGrid() {
  static const TGuestGrid grid = [] {
    TGuestGrid made;
    for (const auto& shown : GuestTable().Grid) {
      int field = kGenderField;
      for (int f = 0; f < TGuest::kTextFieldCount; ++f)
        if (shown.Column && qstrcmp(TGuest::kColumnNames[static_cast<size_t>(f)], shown.Column) == 0) field = f;
      if (field == kGenderField && qstrcmp(shown.Column, "Gender") != 0)
        qFatal("guest grid column %s shows neither a text nor the gender", shown.Name);
      made.Names.push_back(QLatin1String(shown.Name));
      made.Fields.push_back(field);
      if (field != kGenderField) made.Shown[static_cast<size_t>(field)] = true;
    }
    return made;
  }();
  return grid;
}

// Whether a row that keeps only the shown fields keeps field: the ID, and what the
// grid shows.
bool Shown(int field) { return field == TGuest::kID || GuestGrid().Shown[static_cast<size_t>(field)]; }

quint32 ZigZag(int value) { return (static_cast<quint32>(value) << 1) ^ static_cast<quint32>(value >> 31); }
int UnZigZag(quint32 value) { return static_cast<int>((value >> 1) ^ (~(value & 1) + 1)); }

int VarSize(quint32 value) {
  int size = 1;
  while (value >= 0x80) {
    value >>= 7;
    ++size;
  }
  return size;
}

char* PutVar(char* out, quint32 value) {
  while (value >= 0x80) {
    *out++ = static_cast<char>((value & 0x7F) | 0x80);
    value >>= 7;
  }
  *out++ = static_cast<char>(value);
  return out;
}

const char* GetVar(const char* in, quint32* value) {
  quint32 result = 0;
  int shift = 0;
  for (;;) {
    const auto byte = static_cast<quint8>(*in++);
    result |= static_cast<quint32>(byte & 0x7F) << shift;
    if (byte < 0x80) break;
    shift += 7;
  }
  *value = result;
  return in;
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;  // lower case too: only the usual form is packed, so it reads back the same
}

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr bool IsDash(qsizetype at) { return at == 9 || at == 14 || at == 19 || at == 24; }

// The 16 bytes of a GUID text in the usual form; false for any other text.
bool PackGUID(QByteArrayView text, quint8* out) {
  if (text.size() != kGUIDTextSize || text[0] != '{' || text[kGUIDTextSize - 1] != '}') return false;
  int half = 0;
  for (qsizetype at = 1; at < kGUIDTextSize - 1; ++at) {
    if (IsDash(at)) {
      if (text[at] != '-') return false;
      continue;
    }
    const int value = HexValue(text[at]);
    if (value < 0) return false;
    if (half % 2 == 0)
      out[half / 2] = static_cast<quint8>(value << 4);
    else
      out[half / 2] |= static_cast<quint8>(value);
    ++half;
  }
  return true;
}

void UnpackGUID(const char* packed, char* out) {
  out[0] = '{';
  int half = 0;
  for (qsizetype at = 1; at < kGUIDTextSize - 1; ++at) {
    if (IsDash(at)) {
      out[at] = '-';
      continue;
    }
    const auto byte = static_cast<quint8>(packed[half / 2]);
    out[at] = kHexDigits[half % 2 == 0 ? byte >> 4 : byte & 0x0F];
    ++half;
  }
  out[kGUIDTextSize - 1] = '}';
}

// The texts and numbers of one record (or query row), written as one row.
struct TRowParts {
  QByteArrayView Texts[TGuest::kTextFieldCount];
  int Numbers[kNumberCount] = {};
  bool Whole = true;
  bool IDPacked = false;
  quint8 ID[kGUIDSize] = {};
  int TypeName = -1;  // the guest type as the list's name at this place, or -1

  bool Kept(int field) const { return Whole || Shown(field); }
  quint32 Length(int field) const {
    if (field == TGuest::kGuestType && TypeName >= 0) return static_cast<quint32>(TypeName) * 2 + 1;
    if (field == TGuest::kGuestType) return static_cast<quint32>(Texts[field].size()) * 2;
    if (field != TGuest::kID) return static_cast<quint32>(Texts[field].size());
    return IDPacked ? kGUIDSize * 2 + 1 : static_cast<quint32>(Texts[field].size()) * 2;
  }
  qsizetype StoredBytes(int field) const {
    if (field == TGuest::kID && IDPacked) return kGUIDSize;
    if (field == TGuest::kGuestType && TypeName >= 0) return 0;
    return Texts[field].size();
  }
  qsizetype Size() {
    IDPacked = PackGUID(Texts[TGuest::kID], ID);
    qsizetype size = VarSize(Whole ? 1 : 0);
    for (int n = 0; n < (Whole ? kNumberCount : 1); ++n) size += VarSize(ZigZag(Numbers[n]));
    for (int f = 0; f < TGuest::kTextFieldCount; ++f)
      if (Kept(f)) size += VarSize(Length(f)) + StoredBytes(f);
    return size;
  }
  void Write(char* out) const {
    out = PutVar(out, Whole ? 1 : 0);
    for (int n = 0; n < (Whole ? kNumberCount : 1); ++n) out = PutVar(out, ZigZag(Numbers[n]));
    for (int f = 0; f < TGuest::kTextFieldCount; ++f) {
      if (!Kept(f)) continue;
      out = PutVar(out, Length(f));
      const QByteArrayView bytes = f == TGuest::kID && IDPacked
                                       ? QByteArrayView(reinterpret_cast<const char*>(ID), kGUIDSize)
                                       : Texts[f].first(StoredBytes(f));
      if (!bytes.isEmpty()) std::memcpy(out, bytes.data(), static_cast<size_t>(bytes.size()));
      out += bytes.size();
    }
  }
};

// Walks the parts of a row.
class TRowReader {
 public:
  TRowReader(const char* row, const std::vector<QByteArray>& typeNames) : FAt(row), FTypeNames(typeNames) {
    quint32 value = 0;
    FAt = GetVar(FAt, &value);
    FWhole = value != 0;
    for (int n = 0; n < (FWhole ? kNumberCount : 1); ++n) {
      FAt = GetVar(FAt, &value);
      FNumbers[n] = UnZigZag(value);
    }
  }
  bool Whole() const { return FWhole; }
  int Number(int n) const { return FNumbers[n]; }
  // Moves to field (fields are walked in order); false when the row does not keep it.
  bool Seek(int field) {
    if (!FWhole && !Shown(field)) return false;
    while (FField < field) {
      if (FWhole || Shown(FField)) {
        quint32 length = 0;
        FAt = GetVar(FAt, &length);
        FAt += StoredSize(FField, length);
      }
      ++FField;
    }
    return true;
  }
  // The current field's text size, and its text written to out (which holds as many).
  qsizetype TextSize() const {
    quint32 length = 0;
    GetVar(FAt, &length);
    if (FField == TGuest::kGuestType) return length % 2 != 0 ? TypeName(length).size() : length / 2;
    if (FField != TGuest::kID) return length;
    return length % 2 != 0 ? kGUIDTextSize : length / 2;
  }
  void CopyText(char* out) const {
    quint32 length = 0;
    const char* bytes = GetVar(FAt, &length);
    if (FField == TGuest::kID && length % 2 != 0)
      UnpackGUID(bytes, out);
    else if (const QByteArrayView text = StoredText(); !text.isEmpty())
      std::memcpy(out, text.data(), static_cast<size_t>(text.size()));
  }
  bool PackedID() const {
    quint32 length = 0;
    GetVar(FAt, &length);
    return FField == TGuest::kID && length % 2 != 0;
  }
  // The current field's UTF-8 bytes (not for a packed ID).
  QByteArrayView StoredText() const {
    quint32 length = 0;
    const char* bytes = GetVar(FAt, &length);
    if (FField == TGuest::kGuestType && length % 2 != 0) return TypeName(length);
    return QByteArrayView(bytes, TextSize());
  }

 private:
  static qsizetype StoredSize(int field, quint32 length) {
    if (field == TGuest::kGuestType) return length % 2 != 0 ? 0 : length / 2;
    if (field != TGuest::kID) return length;
    return length % 2 != 0 ? kGUIDSize : length / 2;
  }
  QByteArrayView TypeName(quint32 length) const { return FTypeNames[length / 2]; }

  const char* FAt;
  const std::vector<QByteArray>& FTypeNames;
  bool FWhole = true;
  int FNumbers[kNumberCount] = {};
  int FField = 0;
};

}  // namespace

TGuestList::~TGuestList() = default;

char* TGuestList::Reserve(qsizetype size) {
  if (FBlocks.empty() || FBlockUsed + size > FBlockSize) {
    FBlockSize = std::max(kBlockSize, size);
    FBlocks.push_back(std::make_unique_for_overwrite<char[]>(static_cast<size_t>(FBlockSize)));
    FBlockUsed = 0;
  }
  char* row = FBlocks.back().get() + FBlockUsed;
  FBlockUsed += size;
  return row;
}

int TGuestList::Add(const TGuest& guest) {
  TRowParts parts;
  for (int f = 0; f < TGuest::kTextFieldCount; ++f) parts.Texts[f] = guest.Bytes(static_cast<TGuest::TTextField>(f));
  parts.Numbers[0] = guest.Gender();
  parts.Numbers[1] = guest.ExpireMonth();
  parts.Numbers[2] = guest.ExpireYear();
  parts.Numbers[3] = guest.IsDelete();
  char* row = Reserve(parts.Size());
  parts.Write(row);
  FRows.push_back(row);
  Changed();
  return Count() - 1;
}

bool TGuestList::KeepsField(int field, bool whole) { return whole || Shown(field); }

void TGuestList::AddParts(const QByteArrayView* texts, const int* numbers, bool whole) {
  TRowParts parts;
  parts.Whole = whole;
  for (int f = 0; f < TGuest::kTextFieldCount; ++f)
    if (parts.Kept(f)) parts.Texts[f] = texts[f];
  for (int n = 0; n < (whole ? kNumberCount : 1); ++n) parts.Numbers[n] = numbers[n];
  if (!whole) {
    // A hotel has a handful of guest types: a search keeps each name once.
    const QByteArrayView type = parts.Texts[TGuest::kGuestType];
    const auto known = std::find_if(FTypeNames.begin(), FTypeNames.end(),
                                    [type](const QByteArray& name) { return QByteArrayView(name) == type; });
    if (known != FTypeNames.end())
      parts.TypeName = static_cast<int>(known - FTypeNames.begin());
    else if (FTypeNames.size() < kMostTypeNames) {
      FTypeNames.emplace_back(type.data(), type.size());
      parts.TypeName = static_cast<int>(FTypeNames.size()) - 1;
    }
  }
  char* row = Reserve(parts.Size());
  parts.Write(row);
  FRows.push_back(row);
  Changed();
}

void TGuestList::Clear() {
  FRows.clear();
  FRows.shrink_to_fit();
  FBlocks.clear();
  FBlockUsed = FBlockSize = 0;
  FTypeNames.clear();
  Changed();
}

QString TGuestList::Text(int index, TGuest::TTextField field) const {
  TRowReader row(FRows.at(static_cast<size_t>(index)), FTypeNames);
  if (!row.Seek(field) || row.TextSize() == 0) return QString();
  if (row.PackedID()) {
    char text[kGUIDTextSize];
    row.CopyText(text);
    return QString::fromLatin1(text, kGUIDTextSize);
  }
  return QString::fromUtf8(row.StoredText());
}

int TGuestList::Gender(int index) const {
  return TRowReader(FRows.at(static_cast<size_t>(index)), FTypeNames).Number(0);
}

std::unique_ptr<TGuest> TGuestList::Decode(const char* bytes) const {
  auto guest = std::make_unique<TGuest>();
  TRowReader sizes(bytes, FTypeNames);
  qsizetype total = 0;
  for (int f = 0; f < TGuest::kTextFieldCount; ++f) {
    sizes.Seek(f);
    total += sizes.TextSize();
  }
  // The texts one after another are the record's own block.
  QByteArray texts(total, Qt::Uninitialized);
  TRowReader row(bytes, FTypeNames);
  quint32 end = 0;
  for (int f = 0; f < TGuest::kTextFieldCount; ++f) {
    row.Seek(f);
    row.CopyText(texts.data() + end);
    end += static_cast<quint32>(row.TextSize());
    guest->FEnds[f] = end;
  }
  guest->FTexts = std::move(texts);
  guest->SetGender(row.Number(0));
  guest->SetExpireMonth(row.Number(1));
  guest->SetExpireYear(row.Number(2));
  guest->SetIsDelete(row.Number(3));
  return guest;
}

TGuest* TGuestList::Items(int index) const {
  const char* bytes = FRows.at(static_cast<size_t>(index));
  for (const auto& [made, record] : FRecords)
    if (made == index) return record.get();
  std::unique_ptr<TGuest> guest;
  if (TRowReader(bytes, FTypeNames).Whole()) {
    guest = Decode(bytes);
  } else {
    auto read = std::make_unique<TGuest>();
    if (FReader && FReader(ID(index), read.get())) guest = std::move(read);
  }
  if (FRecords.size() >= kKeptRecords) FRecords.erase(FRecords.begin());
  FRecords.emplace_back(index, std::move(guest));
  return FRecords.back().second.get();
}

void TGuestList::Reorder(const std::vector<int>& indexes) {
  std::vector<const char*> rows;
  rows.reserve(FRows.size());
  for (int index : indexes) rows.push_back(FRows.at(static_cast<size_t>(index)));
  FRows = std::move(rows);
  FRecords.clear();
}

void TGuestList::Changed() {
  FRecords.clear();
  if (FUpdating > 0)
    FPending = true;
  else if (FObserver)
    FObserver->ListChanged();
}

void TGuestList::EndUpdate() {
  if (FUpdating > 0 && --FUpdating == 0 && FPending) {
    FPending = false;
    Changed();
  }
}


// ---- list model ----

namespace {
int ColumnCount() { return static_cast<int>(GuestGrid().Names.size()); }
}  // namespace

TGuestDataSource::TGuestDataSource(TGuestList* list, QObject* parent) : QAbstractTableModel(parent), FList(list) {
  FList->Attach(this);
}

TGuestDataSource::~TGuestDataSource() { FList->Detach(this); }

int TGuestDataSource::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FList->Count(); }

int TGuestDataSource::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : ColumnCount(); }

QString TGuestDataSource::Cell(int row, int column) const {
  const int field = GuestGrid().Fields[static_cast<size_t>(column)];
  if (field == kGenderField)
    return FList->Gender(row) != 0 ? Caption(QStringLiteral("GuestEditForm"), QStringLiteral("Female"), QStringLiteral("Female"))
                                   : Caption(QStringLiteral("GuestEditForm"), QStringLiteral("Male"), QStringLiteral("Male"));
  return FList->Text(row, static_cast<TGuest::TTextField>(field));
}

QVariant TGuestDataSource::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= FList->Count() || index.column() >= ColumnCount()) return {};
  if (role == Qt::DisplayRole || role == kRawValueRole) return Cell(index.row(), index.column());
  return {};
}

QVariant TGuestDataSource::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal || section < 0 || section >= ColumnCount()) return {};
  const QString& name = GuestGrid().Names[static_cast<size_t>(section)];
  if (role == kColumnNameRole) return name;
  if (role == Qt::InitialSortOrderRole) return int(Qt::AscendingOrder);
  if (role == Qt::DisplayRole)
    return FCaptions.size() > static_cast<size_t>(section) ? FCaptions[static_cast<size_t>(section)] : name;
  return {};
}

void TGuestDataSource::SetColumnCaptions(const std::vector<QString>& captions) {
  FCaptions = captions;
  emit headerDataChanged(Qt::Horizontal, 0, ColumnCount() - 1);
}

void TGuestDataSource::sort(int column, Qt::SortOrder order) {
  if (column >= ColumnCount()) return;
  FSortColumn = column;
  FSortOrder = order;
  if (column < 0) return;
  emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
  const std::vector<int> sorted = SortedOrder();
  // Where each row went, to move the kept indexes (the selection) along.
  std::vector<int> placeOf(sorted.size());
  for (size_t place = 0; place < sorted.size(); ++place) placeOf[static_cast<size_t>(sorted[place])] = static_cast<int>(place);
  FList->Reorder(sorted);
  const QModelIndexList before = persistentIndexList();
  QModelIndexList after;
  for (const QModelIndex& kept : before)
    after << (kept.row() < static_cast<int>(placeOf.size())
                  ? index(placeOf[static_cast<size_t>(kept.row())], kept.column())
                  : QModelIndex());
  changePersistentIndexList(before, after);
  emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

std::vector<int> TGuestDataSource::SortedOrder() const {
  // Each value is made once rather than at every comparison.
  const int count = FList->Count();
  std::vector<QString> values(static_cast<size_t>(count));
  for (int row = 0; row < count; ++row) values[static_cast<size_t>(row)] = Cell(row, FSortColumn);
  std::vector<int> sorted(static_cast<size_t>(count));
  for (int row = 0; row < count; ++row) sorted[static_cast<size_t>(row)] = row;
  const bool descending = FSortOrder == Qt::DescendingOrder;
  // Texts in natural order, an empty one first (as the other lists sort).
  auto compare = [&values](int a, int b) {
    const QString& x = values[static_cast<size_t>(a)];
    const QString& y = values[static_cast<size_t>(b)];
    if (x.isEmpty() || y.isEmpty()) return x.isEmpty() == y.isEmpty() ? 0 : (x.isEmpty() ? -1 : 1);
    return NaturalCompare(x, y);
  };
  std::stable_sort(sorted.begin(), sorted.end(), [&compare, descending](int a, int b) {
    const int order = compare(a, b);
    return descending ? order > 0 : order < 0;
  });
  return sorted;
}

void TGuestDataSource::ListChanged() {
  beginResetModel();
  if (FSortColumn >= 0) FList->Reorder(SortedOrder());
  endResetModel();
}
