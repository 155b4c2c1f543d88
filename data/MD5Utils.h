#pragma once
#include <QByteArray>
#include <QString>

// The text as Windows-1252 bytes; characters outside that code page become '?'.
QByteArray ToWindows1252(const QString& text);

// MD5 of the text's Windows-1252 bytes as 32 upper-case hexadecimal digits, so that
// digests stored by earlier installations keep matching.
QString MD5Hex(const QString& text);
