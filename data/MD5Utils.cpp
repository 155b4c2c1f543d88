#include "data/MD5Utils.h"

#include <QCryptographicHash>
#include <QList>

namespace {
// Unicode code points of Windows-1252 bytes 0x80..0x9F (0 = unassigned).
constexpr char16_t kHighControls[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The Windows-1252 byte of a code point; false when the code page lacks it.
bool ToByte(uint code, char* byte) {
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
    *byte = static_cast<char>(code);
    return true;
  }
  for (int i = 0; i < 32; ++i)
    if (kHighControls[i] != 0 && kHighControls[i] == code) {
      *byte = static_cast<char>(0x80 + i);
      return true;
    }
  return false;
}
}  // namespace

QByteArray ToWindows1252(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (uint code : text.toUcs4()) {
    char byte = '?';
    ToByte(code, &byte);
    out.append(byte);
  }
  return out;
}

QByteArray PasswordBytes(const QString& text) {
  QByteArray out;
  out.reserve(text.size());
  for (uint code : text.toUcs4()) {
    char byte;
    if (ToByte(code, &byte)) {
      out.append(byte);
    } else {
      const char32_t one = code;
      out.append(QString::fromUcs4(&one, 1).toUtf8());
    }
  }
  return out;
}

QString MD5Hex(const QString& text) {
  return QString::fromLatin1(
      QCryptographicHash::hash(PasswordBytes(text), QCryptographicHash::Md5).toHex().toUpper());
}
