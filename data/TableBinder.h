#pragma once
// Statements made from a table's description (model/TableDescription.h): the insert
// and the update of a record, their values bound as parameters; and the reading of a
// record back from a row.
#include <QByteArray>
#include <QString>
#include <initializer_list>
#include <vector>

#include "data/SQLUtils.h"
#include "data/engine/MainDM.h"
#include "model/TableDescription.h"

namespace TableBinderDetail {

// The placeholder a column's value takes in the written-out form.
inline const char* Placeholder(TColumnType type) { return type == TColumnType::Integer ? "%d" : "%s"; }

// The written-out form with %s/%d turned into numbered parameters ?1, ?2, ... and the
// fixed "Now" into the engine's call Now(): the text TQuery::SetSQL takes.
QByteArray ParameterForm(const QString& written);

// A value as it is bound: amounts rounded to cents as they were always written.
TSQLParam Bound(TColumnType type, const QVariant& value);

// A column's value in a row, read as its type reads.
QVariant Read(TColumnType type, const TField& field);

}  // namespace TableBinderDetail

// The statements of one table, made once from its description. Values given at bind
// time (the stamps the description marks Given) come in the order of those columns.
template <typename T>
class TTableBinder {
 public:
  explicit TTableBinder(const TTableDescription<T>& table) : FTable(table) {
    using namespace TableBinderDetail;
    QStringList names, values, sets;
    for (const auto& column : table.Columns) {
      if (!column.Inserted()) continue;
      names << QLatin1String(column.Name);
      values << QLatin1String(Placeholder(column.Type));
    }
    for (const auto& stamp : table.InsertStamps) {
      names << QLatin1String(stamp.Name);
      values << QLatin1String(stamp.Source == TStampColumn::Fixed ? stamp.Text : Placeholder(stamp.Type));
    }
    FInsert = QStringLiteral("Insert Into %1(%2) Values(%3)%4")
                  .arg(QLatin1String(table.Table), names.join(QStringLiteral(", ")), values.join(QStringLiteral(", ")),
                       table.InsertEndsWithBlank ? QStringLiteral(" ") : QString());
    for (size_t i = table.UpdateSetsKey ? 0 : 1; i < table.Columns.size(); ++i) {
      const auto& column = table.Columns[i];
      if (column.Updated()) sets << QStringLiteral("%1 = %2").arg(QLatin1String(column.Name), QLatin1String(Placeholder(column.Type)));
    }
    for (const auto& stamp : table.UpdateStamps)
      sets << QStringLiteral("%1 = %2").arg(QLatin1String(stamp.Name),
                                            QLatin1String(stamp.Source == TStampColumn::Fixed ? stamp.Text
                                                                                              : Placeholder(stamp.Type)));
    FUpdate = QStringLiteral("Update %1 Set %2 Where %3 = %s ")
                  .arg(QLatin1String(table.Table), sets.join(QStringLiteral(", ")), QLatin1String(table.UpdateKey));
    FInsertSQL = ParameterForm(FInsert);
    FUpdateSQL = ParameterForm(FUpdate);
  }

  // The statements written out, placeholders and all: the form they are documented in.
  const QString& InsertText() const { return FInsert; }
  const QString& UpdateText() const { return FUpdate; }
  // The same with numbered parameters, for TQuery::SetSQL; valid as long as the binder.
  const char* InsertSQL() const { return FInsertSQL.constData(); }
  const char* UpdateSQL() const { return FUpdateSQL.constData(); }

  // The values of the insert (update) of record, with the given stamps' values.
  std::vector<TSQLParam> InsertValues(const T& record, std::initializer_list<TSQLParam> given = {}) const {
    return InsertValues(record, std::vector<TSQLParam>(given));
  }
  std::vector<TSQLParam> UpdateValues(const T& record, std::initializer_list<TSQLParam> given = {}) const {
    return UpdateValues(record, std::vector<TSQLParam>(given));
  }
  std::vector<TSQLParam> InsertValues(const T& record, const std::vector<TSQLParam>& given) const {
    std::vector<TSQLParam> out;
    out.reserve(FTable.Columns.size() + given.size());
    for (const auto& column : FTable.Columns)
      if (column.Inserted()) out.push_back(TableBinderDetail::Bound(column.Type, column.Get(record)));
    out.insert(out.end(), given.begin(), given.end());
    return out;
  }
  std::vector<TSQLParam> UpdateValues(const T& record, const std::vector<TSQLParam>& given) const {
    std::vector<TSQLParam> out;
    out.reserve(FTable.Columns.size() + given.size() + 1);
    for (size_t i = FTable.UpdateSetsKey ? 0 : 1; i < FTable.Columns.size(); ++i) {
      const auto& column = FTable.Columns[i];
      if (column.Updated()) out.push_back(TableBinderDetail::Bound(column.Type, column.Get(record)));
    }
    out.insert(out.end(), given.begin(), given.end());
    const auto& key = FTable.Columns.front();
    out.push_back(TableBinderDetail::Bound(key.Type, key.Get(record)));
    return out;
  }

 private:
  const TTableDescription<T>& FTable;
  QString FInsert, FUpdate;
  QByteArray FInsertSQL, FUpdateSQL;
};

// Fills record from the current row of an open query, every described column by its
// name. A missing column raises EDatabaseError, as FieldByName does, before the record
// changes. The columns' places are found once per statement, not once per row.
template <typename T>
void LoadFromRow(const TTableDescription<T>& table, T& record, const TQuery& query) {
  thread_local std::vector<int> at;
  thread_local quint64 columnsID = 0;
  const quint64 columns = query.ColumnsID();
  if (columns == 0 || columns != columnsID || at.size() != table.Columns.size()) {
    columnsID = 0;
    at.clear();
    for (const auto& column : table.Columns) {
      // A name the statements bracket ([Password]) is read bare.
      QLatin1StringView name(column.Name);
      if (name.startsWith(QLatin1Char('[')) && name.endsWith(QLatin1Char(']'))) name = name.sliced(1, name.size() - 2);
      const int found = query.FieldIndex(name);
      if (found < 0) query.FieldByName(name);  // raises, naming the column
      at.push_back(found);
    }
    columnsID = columns;
  }
  for (size_t i = 0; i < table.Columns.size(); ++i) {
    const auto& column = table.Columns[i];
    column.Set(record, TableBinderDetail::Read(column.Type, query.Fields(at[i])));
  }
}
