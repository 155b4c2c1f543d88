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

// A program that comes with Velmora and is not run by the user (CompressDB): beside
// the program in the build tree, under ../libexec/velmora/ once installed. The first
// that exists; the installed place when neither does.
QString CompanionFile(const QString& name);

// The folder of the Qt translations the program loads: ../share/velmora/translations/
// once installed when it is there, else the folder of the Qt installation.
QString TranslationsFolder();

// What an administrator can do when the data folder cannot be created or opened: the
// commands that make it shared by the staff group, or, when it exists but this account
// may not use it, the command that adds the account to its group; or --data. English.
QString DataFolderAdvice(const QString& folder);
