/*
 * Implements the tax ratio record, its list and its grid model. The list finds ratios by
 * percentage within a hundredth, and the grid model formats the percentage column itself while
 * every other cell goes to the generic list model.
 */
#include "model/TaxRatioDSClasses.h"

#include <cmath>

#include "model/MoneyUtils.h"
#include "model/TableGrid.h"
#include "model/Tables.h"

// ---- record ----

void TTaxRatio::Assign(const TTaxRatio& source) { *this = source; }


// With TaxName "VAT" and TaxRatio 8.25 this gives "VAT(8.25%)", with no space before the bracket.
QString TTaxRatio::DisplayText() const {
  return TaxName() + QLatin1Char('(') + FormatTaxRatio(TaxRatio()) + QLatin1Char(')');
}

// The "%" is appended literally: the percentage is already in per cent.
QString FormatTaxRatio(double ratio) { return FormatFloat(QStringLiteral(",0.00"), ratio) + QLatin1Char('%'); }

// ---- list ----

double TTaxRatioList::GetTaxRatio(int index) const {
  return index >= 0 && index < Count() ? Items(index)->TaxRatio() : 0.0;
}

int TTaxRatioList::IndexOfRatio(double value) const {
  // Percentages are held as doubles: 8.26 - 8.25 comes out just below 0.01, yet they
  // differ by a whole hundredth and must not match.
  constexpr double kLessThanAHundredth = 0.01 - 1e-9;
  // Later matches overwrite earlier ones, so with two 8.25 entries at 1 and 3 the result is 3.
  int found = -1;
  for (int i = 0; i < Count(); ++i)
    if (std::fabs(Items(i)->TaxRatio() - value) < kLessThanAHundredth) found = i;
  return found;
}

void TTaxRatioList::GetDisplayText(double value, QString& text) const {
  const int index = IndexOfRatio(value);
  // A value with no matching ratio leaves text as the caller set it.
  if (index >= 0) text = Items(index)->DisplayText();
}

int TTaxRatioList::DefaultIndex(const QString& chosenID) const {
  if (!chosenID.isEmpty())
    for (int i = 0; i < Count(); ++i)
      if (Items(i)->ID() == chosenID) return i;
  // Reached when no ID is chosen or no entry has it.
  return Count() > 0 ? 0 : -1;
}

// ---- list model ----

TTaxRatioDataSource::TTaxRatioDataSource(TTaxRatioList* list, QObject* parent)
    : TListDataSource<TTaxRatio>(list, GridColumns(TaxRatioTable()), parent) {}

QVariant TTaxRatioDataSource::data(const QModelIndex& index, int role) const {
  // Column 1 is the percentage column. The row check keeps a stale index from reading past the
  // list.
  if (index.isValid() && index.column() == 1 && index.row() < List()->Count()) {
    if (role == Qt::DisplayRole) return FormatTaxRatio(List()->Items(index.row())->TaxRatio());
    if (role == Qt::TextAlignmentRole) return QVariant(Qt::AlignRight | Qt::AlignVCenter);
  }
  // Other columns and roles, including the percentage column's other roles, come from the generic
  // list model.
  return TListDataSource<TTaxRatio>::data(index, role);
}
