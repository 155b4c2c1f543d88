#pragma once
#include <QString>

class QApplication;

// A hint text is "title`body": the title is shown as a bold heading over the body.
// Without a back-quote the whole text is the body; after a second back-quote the
// rest is dropped.
struct THintText {
  QString Title;
  QString Body;
};
THintText SplitHint(const QString& hint);

// The rich text a hint is shown as (texts HTML-escaped, line breaks kept).
QString HintHtml(const QString& hint);

// How long a hint stays up.
inline constexpr int kHintDisplayMs = 20000;

// Makes every widget's tool tip follow the hint convention, appear at once and stay up
// to 20 seconds. Installs an application-wide event filter and a proxy over the
// current style (call it after the application style is chosen). Once per application.
void InstallHintStyle(QApplication* app);
