#pragma once
#include <QString>
#include <vector>

#include "ui/framework/InfoDialogFrm.h"

// The question that follows a step at the front desk when the usual next step can be
// taken at once: after a check-out, printing the invoice; after booking a stay that
// starts today, checking the guest in. A message and a row of choices: the first is
// the step offered; the default one (Enter) is chosen by the caller; the last is what
// Esc and the close box answer ("Not now"). Object name "ReservationOfferForm";
// each button is named and captioned as its choice.
class TReservationOfferForm : public TMessageDialogForm {
  Q_OBJECT
  Q_DISABLE_COPY(TReservationOfferForm)

 public:
  struct TChoice {
    QString Name;     // the button's object name, also its caption identifier
    QString Caption;  // English default
  };

  // Shows the question and returns the name of the chosen button (the last choice's
  // when the dialog was closed without one). choices must not be empty; Enter presses
  // choice number defaultChoice.
  static QString Execute(const QString& message, const std::vector<TChoice>& choices, QWidget* parent,
                         std::size_t defaultChoice = 0);

  TReservationOfferForm(const QString& message, const std::vector<TChoice>& choices, QWidget* parent = nullptr,
                        std::size_t defaultChoice = 0);

  QString Choice() const { return FChoice; }

 private:
  QString FChoice;
};
