/*
 * Fills combo boxes from a lookup list behind an empty first item and refills them after the
 * editor has run, keeping the chosen entry by ID. It also maps between IDs and names and runs the
 * lookup editor modally.
 */
#include "ui/settings/LookupUtils.h"

#include <QComboBox>

#include "data/FrameManagerClasses.h"
#include "ui/framework/EditUtils.h"
#include "model/LookupDSClasses.h"
#include "ui/settings/LookupEditFrm.h"

void FillLookupComboBox(const TLookupList* list, QComboBox* comboBox) {
  FillLookupComboBox(list, comboBox, QString());
}

void FillLookupComboBox(const TLookupList* list, QComboBox* comboBox, const QString& selectedID) {
  // Item 0 is the empty choice, so entry i becomes item i + 1.
  QStringList names{QString()};
  for (const auto& entry : *list) names.append(entry->LookupName());
  comboBox->clear();
  comboBox->addItems(names);
  const int index = selectedID.isEmpty() ? -1 : list->IndexOfLastID(selectedID);
  // No ID, or no entry with it (-1), selects item 0; a match at entry 2 selects item 3.
  comboBox->setCurrentIndex(index + 1);
}

void ReloadLookupComboBox(TLookupList* list, int lookupType, QComboBox* comboBox) {
  // By position, not by name: the old list tells which entry the user had chosen.
  const int row = comboBox->currentIndex() - 1;
  // The empty item gives row -1 and therefore an empty ID.
  const QString selectedID = row >= 0 && row < list->Count() ? list->Items(row)->ID() : QString();
  SayIfNotRead(FrameManager->LoadLookupList(list, lookupType), comboBox->window());
  FillLookupComboBox(list, comboBox, selectedID);
}

QString GetLookupName(const TLookupList* list, const QString& id) {
  return id.isEmpty() ? QString() : list->GetNameByID(id);
}

QString GetLookupID(const TLookupList* list, const QString& name) {
  return name.isEmpty() ? QString() : list->GetIDByName(name);
}

void ShowLookupEditor(int lookupType, const QString& title, const QString& caption, QWidget* parent) {
  TLookupEditForm form(lookupType, title, caption, parent);
  form.exec();
}
