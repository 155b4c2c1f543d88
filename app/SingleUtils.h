#pragma once
#include <QString>
#include <functional>

// Keeps one running copy per machine and user account (per key): staff accounts
// sharing a machine and a data folder each run their own. The first caller takes the lock and
// listens; raiseWindow runs there whenever a later copy starts. A later copy asks the
// running one to come forward and gets false: it should end at once, silently.
// Needs the application object; the lock is held until the process ends.
bool EnsureSingleInstance(std::function<void()> raiseWindow, const QString& key = QStringLiteral("Velmora"));

// Lets go of the lock taken above (before the program starts a new copy of itself).
void ReleaseSingleInstance();
