#pragma once
#include "ui/framework/DialogBaseFrm.h"

class QTimer;

// The about box: banner, title, version, company and support lines. It fades in
// from fully transparent over ten steps of 100 ms.
class TAboutForm : public TDialogBaseForm {
  Q_OBJECT
  Q_DISABLE_COPY(TAboutForm)

 public:
  explicit TAboutForm(QWidget* parent = nullptr);

  static void Execute(QWidget* parent);

  // Fade steps taken so far (0 to 10).
  int FadeStep() const { return FFadeStep; }

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void FadeTick();

  QTimer* FFadeTimer;
  int FFadeStep = 0;
};
