// The program: single-instance check, database, caches, login, then the main window.
#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QProcess>
#include <QWidget>
#include <QFileInfo>
#include <cstdio>
#include <cstring>
#include <memory>

#include "data/ConfigUtils.h"
#include "data/InstallFolderUtils.h"
#include "app/LanguageUtils.h"
#include "app/LoginFrm.h"
#include "app/MainFrm.h"
#include "app/SingleUtils.h"
#include "data/FrameManagerClasses.h"
#include "data/LogUtils.h"
#include "data/engine/MainDM.h"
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

// What to do when the database cannot be opened: the folder is missing or closed to
// this account, or holds no database yet.
QString StartAdvice(const QString& folder) {
  // On a server the reason already says what to do (its cause is part of it).
  if (ReadDatabaseEngine() != QLatin1String("sqlite")) return QString();
  const QFileInfo info(folder);
  if (!info.isDir() || !info.isReadable() || !info.isExecutable()) return QStringLiteral("\n\n") + DataFolderAdvice(folder);
  if (!QFileInfo::exists(DatabaseFileName()))
    return QStringLiteral("\n\nCreate the database with: velmora-cli initdb --data ") + folder;
  if (!QFileInfo(DatabaseFileName()).isWritable()) return QStringLiteral("\n\n") + DataFolderAdvice(folder);
  return QString();
}

}  // namespace

int main(int argc, char* argv[]) {
  InstallLog();
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--version") == 0) {  // answered without a display
      std::printf("Velmora %s\n", VELMORA_VERSION);
      return 0;
    }
  if (!HasDisplay()) {
    qCCritical(lcStartup, "Velmora needs a graphical display; run it under a desktop session or with xvfb-run");
    return 1;
  }
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Velmora"));
  QApplication::setApplicationVersion(QStringLiteral(VELMORA_VERSION));
  // Lets the desktop match the window to its entry (icon, name) in the menu and dock.
  QGuiApplication::setDesktopFileName(QStringLiteral("com.corvane.velmora"));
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
    const QFileInfo folder(GetDataFolder());
    // Behind a folder this account may not enter, "does not exist" would mislead.
    const QString message = folder.isDir() && !folder.isExecutable()
                                ? DataFolderAdvice(GetDataFolder())
                                : QStringLiteral("The database could not be opened: %1\n%2%3")
                                      .arg(DatabaseLocation(), reason, StartAdvice(GetDataFolder()));
    qCCritical(lcStartup).noquote() << message;
    // A password written into the connection is refused, and never shown.
    QMessageBox::critical(nullptr, QString::fromUtf8(kApplicationTitle), HideSecrets(message));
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
  const bool restart = mainForm->RestartRequested();
  mainForm.reset();
  delete FrameManager;  // null when the main window's closing freed it already
  FrameManager = nullptr;
  if (restart) {
    // After a restore: a new copy opens the restored hotel (and asks for the login).
    ReleaseSingleInstance();
    if (!QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1)))
      qCCritical(lcStartup) << "Cannot start the program again after the restore; start it by hand";
  }
  return result;
}
