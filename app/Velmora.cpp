// The program: single-instance check, database, caches, login, then the main window.
#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QWidget>
#include <cstdio>
#include <memory>

#include "app/ConfigUtils.h"
#include "app/InstallFolderUtils.h"
#include "app/LanguageUtils.h"
#include "app/LoginFrm.h"
#include "app/MainFrm.h"
#include "app/SingleUtils.h"
#include "data/FrameManagerClasses.h"
#include "data/MainDM.h"
#include "ui/framework/HintUtils.h"

namespace {

// Checked before the application object exists: without a display Qt would abort
// with a message that does not say what to do.
bool HasDisplay() {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
  return qEnvironmentVariableIsSet("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
         !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
  return true;
#endif
}

// Brings the running copy's visible window (the main window, or the login dialog
// before it) to the front when a second copy starts.
void RaiseVisibleWindow() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    const QString name = widget->objectName();
    if (!widget->isVisible() || (name != QLatin1String("MainForm") && name != QLatin1String("LoginForm"))) continue;
    if (widget->isMinimized()) widget->showNormal();
    widget->raise();
    widget->activateWindow();
    if (name == QLatin1String("LoginForm")) return;  // modal: it sits on top
  }
}

}  // namespace

int main(int argc, char* argv[]) {
  if (!HasDisplay()) {
    std::fputs("Velmora needs a graphical display; run it under a desktop session or with xvfb-run\n", stderr);
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Velmora"));
  QApplication::setApplicationVersion(QStringLiteral("5.0.69.150"));
  QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/app.png")));

  QCommandLineParser parser;
  parser.setApplicationDescription(QString::fromUtf8(kApplicationTitle));
  parser.addHelpOption();
  parser.addVersionOption();
  const QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("Use DIR as the data folder."),
                                      QStringLiteral("DIR"));
  parser.addOption(dataOption);
  parser.process(app);
  if (parser.isSet(dataOption)) {
    QString folder = parser.value(dataOption);
    // The data folder is a path prefix: on the command line the separator is optional.
    if (!folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    SetDataFolderOverride(folder);
  }

  if (!EnsureSingleInstance(RaiseVisibleWindow)) return 0;

  // While a statement waits for another program's lock (up to a few seconds) the
  // program looks busy rather than frozen.
  TConnection::SetLockWaitHook([](bool waiting) {
    if (waiting)
      QApplication::setOverrideCursor(Qt::WaitCursor);
    else
      QApplication::restoreOverrideCursor();
  });
  TConnection::RemoveBackupLeftovers(GetDataFolder());

  TMainDataModule dataModule;
  FrameManager = new TFrameManager(&dataModule);
  try {
    FrameManager->InitCaches();
  } catch (const EDatabaseError& error) {
    const QString reason = dataModule.LastError().isEmpty() ? QString::fromLocal8Bit(error.what()) : dataModule.LastError();
    QMessageBox::critical(nullptr, QString::fromUtf8(kApplicationTitle),
                          QStringLiteral("The database could not be opened: %1\n%2").arg(DatabaseFileName(), reason));
    delete FrameManager;
    FrameManager = nullptr;
    return 1;
  }
  InstallHintStyle(&app);
  ApplyQtLanguage(FrameManager->GetConfigInt(QStringLiteral("Config"), QStringLiteral("LangIndex"), 1));

  auto mainForm = std::make_unique<TMainForm>(&dataModule);
  try {
    TLoginForm login;
    login.exec();
  } catch (...) {
    // Whatever went wrong, no one is logged in: the check below ends the program.
  }

  int result = 0;
  if (FrameManager && !FrameManager->GetCurrentStaff()->ID().isEmpty()) {
    mainForm->showMaximized();
    result = QApplication::exec();
  }
  mainForm.reset();
  delete FrameManager;  // null when the main window's closing freed it already
  FrameManager = nullptr;
  return result;
}
