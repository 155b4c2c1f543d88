/*
 * Runs the modal dialog that names, describes and grants rights to a new or existing role, holding
 * the role by reference. The constructor loads all rights and sections into owned lists and builds
 * a tree of checkable rights under their sections. For a role with an ID it also fills in the
 * fields and ticks the role's rights from its bar-separated right numbers. OKClick checks the
 * acting right and the name, writes the name, description and ticked rights into the role, and
 * saves it. A refused or failed save restores the role and keeps the dialog open.
 */
#include "ui/admin/RoleEditFrm.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "data/engine/FailureUtils.h"
#include "data/FrameManagerClasses.h"
#include "data/SQLUtils.h"
#include "model/RightDSClasses.h"
#include "model/RoleDSClasses.h"
#include "model/SectionDSClasses.h"
#include "ui/framework/ActionRightUtils.h"
#include "ui/framework/EditUtils.h"
#include "ui/framework/InfoDialogFrm.h"

TRoleEditForm::TRoleEditForm(TRole& role, QWidget* parent)
    : TDialogBaseForm(QStringLiteral("RoleEditForm"), parent),
      FRole(role),
      FRights(std::make_unique<TRightList>()),
      FSections(std::make_unique<TSectionList>()) {
  QVBoxLayout* layout = nullptr;
  QGridLayout* grid = CreateFieldPanel(&layout, &pnlFields);
  edtName = new QLineEdit(pnlFields);
  edtName->setObjectName(QStringLiteral("edtName"));
  edtName->setMinimumWidth(320);
  memDescription = new QPlainTextEdit(pnlFields);
  memDescription->setObjectName(QStringLiteral("memDescription"));
  // Tab leaves the description for the rights tree instead of inserting a tab character.
  memDescription->setTabChangesFocus(true);
  // About three text lines high, plus room for the frame.
  memDescription->setFixedHeight(memDescription->fontMetrics().height() * 3 + 12);
  tvRights = new QTreeWidget(pnlFields);
  tvRights->setObjectName(QStringLiteral("tvRights"));
  tvRights->setHeaderHidden(true);
  tvRights->setColumnCount(1);
  tvRights->setSelectionMode(QAbstractItemView::SingleSelection);
  tvRights->setMinimumHeight(340);
  lblName = AddFieldLabel(grid, "lblName", edtName, 0);
  lblDescription = AddFieldLabel(grid, "lblDescription", memDescription, 1);
  lblDescription->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  grid->addWidget(edtName, 0, 1);
  grid->addWidget(memDescription, 1, 1);
  grid->addWidget(tvRights, 2, 0, 1, 2);
  layout->addWidget(pnlFields);
  AddOKCancelButtons(layout, &btnOK, &btnCancel);
  setTabOrder(edtName, memDescription);
  setTabOrder(memDescription, tvRights);
  setTabOrder(tvRights, btnOK);
  setTabOrder(btnOK, btnCancel);

  ApplyCaptions();
  BoldRequiredLabels(pnlFields);
  LimitTextLength(pnlFields);
  // The tree must exist before ShowRights, which only ticks nodes already built.
  BuildTree();
  if (!FRole.ID().isEmpty()) {
    edtName->setText(FRole.Name());
    memDescription->setPlainText(FRole.Description());
    ShowRights(FRole.RightStr());
  }
  UpdateOKButton();

  connect(edtName, &QLineEdit::textChanged, this, &TRoleEditForm::UpdateOKButton);
  connect(btnOK, &QPushButton::clicked, this, &TRoleEditForm::OKClick);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
  FixSizeAndCentre();
}

TRoleEditForm::~TRoleEditForm() = default;

bool TRoleEditForm::Execute(TRole& role, QWidget* parent) {
  TRoleEditForm form(role, parent);
  return form.exec() == QDialog::Accepted;
}

void TRoleEditForm::ApplyCaptions() {
  setWindowTitle(FRole.ID().isEmpty() ? GetCaption(QStringLiteral("RoleAdd"), QStringLiteral("Add Role"))
                                      : GetCaption(QStringLiteral("RoleEdit"), QStringLiteral("Edit Role")));
  lblName->setText(GetControlCaption(lblName, QStringLiteral("&Name *")));
  lblDescription->setText(GetControlCaption(lblDescription, QStringLiteral("&Description")));
  btnOK->setText(GetControlCaption(btnOK, QStringLiteral("&OK")));
  btnCancel->setText(GetControlCaption(btnCancel, QStringLiteral("&Cancel")));
}

// Section nodes take their state from their rights (all, none or some ticked), and
// ticking a section ticks all of its rights; the check boxes do both by themselves.
void TRoleEditForm::BuildTree() {
  TResult read = FrameManager->LoadRights(FRights.get());
  // The two results are combined, so a failure of either load is reported once below and the tree
  // is built from whatever was read.
  read &= FrameManager->LoadSections(FSections.get());
  SayIfNotRead(read, this);
  for (const auto& section : *FSections) {
    auto* sectionNode = new QTreeWidgetItem(tvRights, {section->Name()});
    sectionNode->setData(0, kKeyRole, section->ID());
    sectionNode->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
    QFont bold = sectionNode->font(0);
    bold.setBold(true);
    sectionNode->setFont(0, bold);
    for (const auto& right : *FRights) {
      if (right->SectionID() != section->ID()) continue;
      auto* rightNode = new QTreeWidgetItem(sectionNode, {right->Name()});
      // The right's number as text is the key that ShowRights matches and CheckedRightStr
      // collects.
      rightNode->setData(0, kKeyRole, QString::number(right->ID()));
      rightNode->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
      rightNode->setToolTip(0, right->Description());
      rightNode->setCheckState(0, Qt::Unchecked);
    }
    // A section without rights has no children to derive its state from, so it is given its own
    // unchecked box.
    if (sectionNode->childCount() == 0) sectionNode->setCheckState(0, Qt::Unchecked);
    sectionNode->setToolTip(0, section->Description());
  }
  // Expanded, so that every right a role grants can be seen at once.
  tvRights->expandAll();
  // The first section is made current so the tree has a focus point when tabbed into.
  if (tvRights->topLevelItemCount() > 0) tvRights->setCurrentItem(tvRights->topLevelItem(0));
}

void TRoleEditForm::ShowRights(const QString& rightStr) {
  for (const QString& piece : SplitString(rightStr, QStringLiteral("|"))) {
    // Pieces that convert to 0 tick nothing; the loop skips them.
    if (StrToIntSafe(piece) == 0) continue;
    bool found = false;
    for (int s = 0; s < tvRights->topLevelItemCount() && !found; ++s) {
      QTreeWidgetItem* sectionNode = tvRights->topLevelItem(s);
      for (int r = 0; r < sectionNode->childCount() && !found; ++r)
        if (sectionNode->child(r)->data(0, kKeyRole).toString() == piece) {
          sectionNode->child(r)->setCheckState(0, Qt::Checked);
          found = true;
        }
    }
  }
}

QString TRoleEditForm::CheckedRightStr() const {
  QStringList numbers;
  for (int s = 0; s < tvRights->topLevelItemCount(); ++s) {
    const QTreeWidgetItem* sectionNode = tvRights->topLevelItem(s);
    for (int r = 0; r < sectionNode->childCount(); ++r)
      if (sectionNode->child(r)->checkState(0) == Qt::Checked)
        numbers << sectionNode->child(r)->data(0, kKeyRole).toString();
  }
  // Worked: with rights 3 and 7 ticked, in tree order, the result is "3|7"; with none ticked it is
  // empty. Section states are not stored.
  return numbers.join(QLatin1Char('|'));
}

// Only the enabling ignores blanks; OKClick uses the name as typed.
void TRoleEditForm::UpdateOKButton() { btnOK->setEnabled(!edtName->text().trimmed().isEmpty()); }

// A name needs more than blanks, but it is checked and stored as typed: "Manager "
// is another role than "Manager".
void TRoleEditForm::OKClick() {
  // The right the dialog was opened with may have been taken away meanwhile.
  if (!ActingRightHeld(this)) return;
  const QString name = edtName->text();
  if (name.trimmed().isEmpty()) return;
  // The role's own ID (empty for a new one) goes with the name to the check. When the name is
  // refused, RefuseName reports it, and the dialog stays open.
  if (RefuseName(FrameManager->IsRoleNameTaken(FRole.ID(), name),
                 GetCaption(QStringLiteral("RoleExist"), QStringLiteral("This role exists")), edtName, this))
    return;
  // Snapshot taken before name, rights and description are overwritten, so that any failed save
  // below can undo all three.
  TRole before;
  before.Assign(FRole);
  FRole.SetName(name);
  // Rights are written from the tree's ticks as ordered by CheckedRightStr.
  FRole.SetRightStr(CheckedRightStr());
  FRole.SetDescription(memDescription->toPlainText());
  bool notHeld = false;
  if (const TResult saved = FrameManager->SaveRole(&FRole, &notHeld); !saved) {
    // Not stored: the caller must not take the role for saved.
    FRole.Assign(before);
    // notHeld separates a role granting rights the user lacks from other save failures, and each
    // gets its own message.
    if (notHeld)
      ShowInfo(GetCaption(QStringLiteral("RightsNotHeld"),
                          QStringLiteral("A role can be given only rights that you hold yourself.")),
               this);
    else
      (void)SayIfNotStored(
          saved,
          GetCaption(QStringLiteral("SaveFailed"), QStringLiteral("The role could not be saved, please try again.")),
          this);
    return;
  }
  // Reached only after SaveRole succeeded, so Execute returns true only for a stored role.
  accept();
}
