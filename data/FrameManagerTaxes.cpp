// Frame manager operations of the tax ratios.
#include "data/FrameManagerClasses.h"
#include "data/TableBinder.h"
#include "model/Tables.h"
#include "data/FrameManagerRows.h"
#include "data/GUIDUtils.h"
#include "data/engine/MainDM.h"
#include "model/MoneyUtils.h"
#include "data/SQLUtils.h"
#include "model/TaxRatioDSClasses.h"

TResult TFrameManager::GetTaxRatios(TTaxRatioList* list) {
  list->Clear();
  if (!OpenQuery(QStringLiteral("Select * From TaxRatio Where IsDelete = 0 "))) return ReadFailed();
  try {
    AppendRows(FMainQuery, list);
  } catch (const EDatabaseError&) {
    return ReadFailed();
  }
  return {};
}

TResult TFrameManager::SaveTaxRatio(TTaxRatio* ratio) {
  if (ratio->ID().isEmpty()) ratio->SetID(NewGUID());
  // The record holds what the table holds, so a list showing it shows the stored value.
  ratio->SetTaxRatio(RoundMoney(ratio->TaxRatio()));
  const QString id = QuotedStr(ratio->ID());
  try {
    if (!OpenQuery(FormatSQL("Select ID From TaxRatio Where ID = %s ", {id}))) return WriteFailed();
    static const TTableBinder<TTaxRatio> binder(TaxRatioTable());
    if (FMainQuery->RecordCount() < 1) return WriteOutcome(ExecQuery(binder.InsertSQL(), binder.InsertValues(*ratio)));
    return WriteOutcome(ExecQuery(binder.UpdateSQL(), binder.UpdateValues(*ratio)));
  } catch (const EDatabaseError&) {
    // The statement that raised has logged the engine error; its cause is the result.
    return WriteFailed();
  }
}

TResult TFrameManager::DeleteTaxRatio(const QString& id) {
  return WriteOutcome(ExecQuery(FormatSQL("Update TaxRatio Set IsDelete = 1 Where ID = %s ", {QuotedStr(id)})));
}
