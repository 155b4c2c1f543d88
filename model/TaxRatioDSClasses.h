#pragma once
#include <QString>

#include "model/ListClasses.h"
#include "model/ListDataSource.h"
#include "model/RecordField.h"


// One named tax percentage (table TaxRatio): TaxRatio 8.25 means 8.25 %. ID is empty
// until it is stored.
class TTaxRatio {
  VM_FIELD(QString, ID)
  VM_FIELD(QString, TaxName)
  VM_FIELD(double, TaxRatio)

 public:
  void Assign(const TTaxRatio& source);
  // The text a choice list shows: TaxName + "(" + the percentage as ",0.00" + "%)",
  // e.g. VAT(8.25%). The number is not scaled.
  QString DisplayText() const;
};

// The percentage text of a tax ratio column or field: 8.25 gives "8.25%".
QString FormatTaxRatio(double ratio);

class TTaxRatioList : public TOwningList<TTaxRatio> {
 public:
  // The percentage of the ratio at index; 0 when index is outside the list (no choice).
  double GetTaxRatio(int index) const;
  // Index of the last ratio whose percentage differs from value by less than 0.01,
  // or -1 when none does.
  int IndexOfRatio(double value) const;
  // Sets text to the display text of that ratio; leaves text unchanged when none matches.
  void GetDisplayText(double value, QString& text) const;
  // The ratio a new reservation starts with: the one with chosenID, else the first
  // (none chosen, or the chosen one deleted since); -1 when the list is empty.
  int DefaultIndex(const QString& chosenID) const;
};

// The Config setting that holds the ID of the hotel's default tax ratio.
inline constexpr const char* kDefaultTaxRatioIdent = "DefaultTaxRatio";

// Grid model of the tax ratio list: colName (TaxName), colTaxRatio (the percentage,
// shown as ",0.00%"; kRawValueRole gives the number).
class TTaxRatioDataSource : public TListDataSource<TTaxRatio> {
 public:
  explicit TTaxRatioDataSource(TTaxRatioList* list, QObject* parent = nullptr);
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
};
