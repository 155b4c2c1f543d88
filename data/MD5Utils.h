#pragma once
#include <QByteArray>
#include <QString>

// The text as Windows-1252 bytes; characters outside that code page become '?'.
QByteArray ToWindows1252(const QString& text);

// The bytes a password is digested from: the Windows-1252 byte of every character that
// code page has (so digests stored by earlier installations keep matching) and the
// UTF-8 bytes of any other character, so that no two typed texts share bytes by
// being folded to '?'.
QByteArray PasswordBytes(const QString& text);

// MD5 of PasswordBytes(text) as 32 upper-case hexadecimal digits.
QString MD5Hex(const QString& text);
