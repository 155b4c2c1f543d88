/*
 * Builds a question dialog with one button per choice, runs it modally and returns the name of the
 * button pressed. Each button's click records its choice name and accepts the dialog.
 */
#include "ui/reservations/ReservationOfferFrm.h"

#include <QApplication>
#include <QPushButton>
#include <QStyle>

TReservationOfferForm::TReservationOfferForm(const QString& message, const std::vector<TChoice>& choices,
                                             QWidget* parent, std::size_t defaultChoice)
    : TMessageDialogForm(QStringLiteral("ReservationOfferForm"), message, QStyle::SP_MessageBoxQuestion, parent) {
  // Closing without a choice is the last choice, the one that does nothing more.
  if (!choices.empty()) FChoice = choices.back().Name;
  for (std::size_t i = 0; i < choices.size(); ++i) {
    const TChoice& choice = choices[i];
    // The first choice is passed AddButton's first-button flag and the choice at defaultChoice its
    // default flag. A defaultChoice past the end means no button is passed as default.
    QPushButton* button = AddButton(choice.Name, GetCaption(choice.Name, choice.Caption), i == 0, i == defaultChoice);
    const QString name = choice.Name;
    connect(button, &QPushButton::clicked, this, [this, name] {
      FChoice = name;
      accept();
    });
  }
}

QString TReservationOfferForm::Execute(const QString& message, const std::vector<TChoice>& choices,
                                       QWidget* parent, std::size_t defaultChoice) {
  TReservationOfferForm dialog(message, choices, parent ? parent : QApplication::activeWindow(), defaultChoice);
  dialog.exec();
  return dialog.Choice();
}
