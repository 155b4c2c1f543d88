#pragma once
#include <QByteArray>
#include <QFileDevice>
#include <QString>

// Writes bytes to fileName whole or not at all: into a temporary file beside it, every
// write and the flush checked, then moved into place. On failure the file that was
// there is untouched, no new file is left, and *reason (when given) says why in the
// user's words. permissions, when not empty, are given to the new file.
bool WriteFileWhole(const QString& fileName, const QByteArray& bytes, QString* reason = nullptr,
                    QFileDevice::Permissions permissions = {});

// Copies source to target the same way (target is replaced only by a whole copy).
bool CopyFileWhole(const QString& source, const QString& target, QString* reason = nullptr,
                   QFileDevice::Permissions permissions = {});

// WriteFileWhole for a file that holds guests' data (an export, an invoice): made like
// the program's other files, the owner's only in a private folder (0600), readable and
// writable by the folder's group in a shared one (0660, the folder's group), never by
// other accounts, from the first byte on.
bool WriteDataFileWhole(const QString& fileName, const QByteArray& bytes, QString* reason = nullptr);
