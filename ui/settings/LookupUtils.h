#pragma once
#include <QString>

class QComboBox;
class QWidget;
class TLookupList;

// Choice lists of lookup entries, shared by every edit dialog. A choice list holds an
// empty first item (no choice) followed by the entries' names in list order, so item
// i + 1 is entry i of the list.

// Replaces the items; the empty item ends up selected.
void FillLookupComboBox(const TLookupList* list, QComboBox* comboBox);
// Replaces the items and selects the entry whose ID is selectedID (the last one with
// it). When no entry has that ID any more (it was deleted, or selectedID is empty),
// the empty item is selected. Matching by ID rather than by name keeps a renamed
// entry selected under its new name.
void FillLookupComboBox(const TLookupList* list, QComboBox* comboBox, const QString& selectedID);

// After the lookup editor has closed: reloads list with the live entries of the type
// and refills comboBox, keeping the entry that was chosen before (see above).
// comboBox must have been filled from list.
void ReloadLookupComboBox(TLookupList* list, int lookupType, QComboBox* comboBox);

// Empty when id is empty (an entry never stored must not match it), else the name of
// the last entry with that ID, or empty when there is none.
QString GetLookupName(const TLookupList* list, const QString& id);
// Empty when name is empty (the empty item), else the ID of the last entry with that
// name, or empty when there is none.
QString GetLookupID(const TLookupList* list, const QString& name);

// Opens the lookup editor for the type modally and frees it. title is the window title
// and the heading, caption the name column's caption; callers pass the type's display
// name (FrameManager->LookupTypeName) as both. The editor may have added, renamed or
// deleted entries: reload afterwards (ReloadLookupComboBox).
void ShowLookupEditor(int lookupType, const QString& title, const QString& caption,
                      QWidget* parent = nullptr);
