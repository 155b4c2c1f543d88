#pragma once
#include <vector>

#include "ui/settings/OptionBaseFrm.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

// The company page of the settings dialog (component name "CompanyOptionForm"): the
// hotel's name, address lines, phone, e-mail and slogan printed on invoices and
// receipts, and its logo. A logo chosen with Browse replaces Logo.jpg at once, so
// Cancel does not take it back.
class TCompanyOptionForm : public TOptionBaseFrame {
  Q_OBJECT
  Q_DISABLE_COPY(TCompanyOptionForm)

 public:
  explicit TCompanyOptionForm(QWidget* parent = nullptr);

  void LoadOptions() override;
  void FocusFirstField() override;
  bool SaveOptions() override;
  bool HasChanges() const override;
  QString PageCaption() const override;

  // Replaces the logo with fileName and shows the result; tells the user when the
  // file could not be taken (the old logo then stays). Browse calls it with the file
  // the user chose.
  void ChooseLogo(const QString& fileName);

 private:
  QString GetCaption(const QString& ident, const QString& def) const;
  void ApplyCaptions();
  void LoadLogo();
  void BrowseClick();
  // The six text settings with their fields, in page order.
  struct TField {
    const char* Ident;
    QLineEdit* Edit;
  };
  std::vector<TField> Fields() const;

  QGroupBox* grpCompany;
  QLabel* lblName;
  QLineEdit* edtName;
  QLabel* lblAddress;
  QLineEdit* edtAddress;
  QLabel* lblCity;
  QLineEdit* edtCity;
  QLabel* lblPhone;
  QLineEdit* edtPhone;
  QLabel* lblEmail;
  QLineEdit* edtEmail;
  QLabel* lblWelcomeSlogan;
  QLineEdit* edtWelcomeSlogan;
  QLabel* lblLOGO;
  QLabel* LOGOImage;
  QPushButton* btnBrowse;
};
