#pragma once
#include <QList>
#include <QPair>
#include <QString>

// Plain INI text files ("[Section]" lines, "Key=Value" lines), read and written one
// value at a time. Section and key names compare without regard to letter case, as
// the INI files of the original platform did. Files are UTF-8.

// Returns the value, or def when the file, section or key is missing.
QString IniReadString(const QString& fileName, const QString& section, const QString& key,
                      const QString& def);

// Why the file is there but cannot be read (the system's words: no permission, a
// folder); empty when it reads or does not exist. Reading it would otherwise give every
// value its default in silence.
QString IniReadProblem(const QString& fileName);

// Writes the value, creating the file and the section when missing; every other line
// is kept as it was. The file is replaced whole or not at all: false, with *reason
// (when given) saying why, when it cannot be written, and the file is then unchanged.
bool IniWriteString(const QString& fileName, const QString& section, const QString& key,
                    const QString& value, QString* reason = nullptr);

// Writes several keys of one section with one rewrite of the file, as above.
using TIniValues = QList<QPair<QString, QString>>;  // key, value
bool IniWriteValues(const QString& fileName, const QString& section, const TIniValues& values,
                    QString* reason = nullptr);
