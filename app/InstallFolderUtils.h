#pragma once
#include <QString>

// The machine-wide default data folder, with its trailing separator.
QString DefaultDataFolder();

// The folder of the running program file, with its trailing separator.
QString ProgramFolder();

// The data folder: the override when one is set, else Install.ini's Install/DBFolder
// from the program folder, else the default. Used unchanged as a path prefix (no
// separator is added), and resolved anew on every call.
QString GetDataFolder();

// Makes GetDataFolder return folder (command-line --data, tests). An empty text
// removes the override.
void SetDataFolderOverride(const QString& folder);
