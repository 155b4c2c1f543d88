/*
 * Runs the service list section. The base form gets the service texts and one name filter.
 * Searches pass the filter's text to FrameManager, and records are added and changed in the
 * service dialog. Deleting and the description pane go to FrameManager by the record's ID.
 */
#include "ui/guests/ServiceSectionFrm.h"

#include <QLabel>
#include <QLineEdit>

#include "data/FrameManagerClasses.h"
#include "ui/guests/ServiceEditFrm.h"

namespace {
// Captions and caption keys for the base section, ending with the delete question and the grid's
// four column headings.
TListSectionTexts ServiceTexts() {
  return {QStringLiteral("Services"),
          QStringLiteral("Services"),
          QStringLiteral("&Delete"),
          QStringLiteral("ServiceTotal"),
          QStringLiteral("ServiceDelete"),
          QStringLiteral("Are you sure you want to delete this service?"),
          {QStringLiteral("Service Name"), QStringLiteral("Code"), QStringLiteral("Type"), QStringLiteral("Rate")}};
}
}  // namespace

TServiceSectionForm::TServiceSectionForm(QWidget* parent)
    : TRecordSectionForm(QStringLiteral("ServiceSectionForm"), ServiceTexts(), parent) {
  edtName = AddFilterField(QStringLiteral("lblName"), QStringLiteral("edtName"));
  Initialize();
}

void TServiceSectionForm::ApplyCaptions() {
  TListSectionForm::ApplyCaptions();
  // Unless a caption is stored for it, the name filter's label reads "&Services".
  FilterLabel(QStringLiteral("lblName"))->setText(GetCaption(QStringLiteral("lblName"), QStringLiteral("&Services")));
}

// The filter text goes as typed, empty included; FrameManager fills the section's list.
TResult TServiceSectionForm::SearchRecords() { return FrameManager->SearchServices(List(), edtName->text()); }

bool TServiceSectionForm::ExecuteEditor(TService& service) { return TServiceEditForm::Execute(service, this); }

TResult TServiceSectionForm::DeleteRecord(const QString& id) { return FrameManager->DeleteService(id); }

QString TServiceSectionForm::LoadDescription(const QString& id) { return FrameManager->GetServiceDescription(id); }

TResult TServiceSectionForm::SaveDescription(const QString& id, const QString& text) {
  return FrameManager->SaveServiceDescription(id, text);
}
