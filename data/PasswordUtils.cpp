#include "data/PasswordUtils.h"

#include <QCryptographicHash>
#include <QPasswordDigestor>
#include <QRandomGenerator>
#include <QStringList>

#include "data/MD5Utils.h"

namespace {

const char* const kLegacySalt = "Zarnu";
const char* const kScheme = "PBKDF2-SHA256";
const char* const kToBeSet = "SET:";
constexpr int kSaltBytes = 16;
constexpr int kKeyBytes = 32;
// A digest asking for more work than this is taken as damaged, not computed: a
// crafted row must not hang the login.
constexpr int kMaxIterations = 10000000;
constexpr int kMaxPartBytes = 64;

int TestIterations = 0;

struct TParsedDigest {
  int Iterations = 0;
  QByteArray Salt;
  QByteArray Key;
};

QString Unmarked(const QString& digest) {
  return digest.startsWith(QLatin1String(kToBeSet)) ? digest.mid(int(qstrlen(kToBeSet))) : digest;
}

bool ParseDigest(const QString& marked, TParsedDigest* parsed) {
  const QString digest = Unmarked(marked);
  const QStringList parts = digest.split(QLatin1Char('$'));
  if (parts.size() != 4 || parts[0] != QLatin1String(kScheme)) return false;
  bool ok = false;
  parsed->Iterations = parts[1].toInt(&ok);
  if (!ok || parsed->Iterations < 1 || parsed->Iterations > kMaxIterations) return false;
  const auto decode = [](const QString& text, QByteArray* bytes) {
    auto result = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!result || result.decoded.isEmpty() || result.decoded.size() > kMaxPartBytes) return false;
    *bytes = *result;
    return true;
  };
  return decode(parts[2], &parsed->Salt) && decode(parts[3], &parsed->Key);
}

QByteArray DeriveKey(const QString& password, const QByteArray& salt, int iterations, int length) {
  return QPasswordDigestor::deriveKeyPbkdf2(QCryptographicHash::Sha256, password.toUtf8(), salt, iterations,
                                            static_cast<quint64>(length));
}

// Compares without stopping at the first difference.
bool SameBytes(const QByteArray& a, const QByteArray& b) {
  if (a.size() != b.size()) return false;
  unsigned char difference = 0;
  for (qsizetype i = 0; i < a.size(); ++i)
    difference |= static_cast<unsigned char>(a[i]) ^ static_cast<unsigned char>(b[i]);
  return difference == 0;
}

}  // namespace

int PasswordIterations() { return TestIterations > 0 ? TestIterations : kPasswordIterations; }

void SetPasswordIterationsForTests(int iterations) { TestIterations = iterations; }

QString LegacyPasswordDigest(const QString& password) { return MD5Hex(password + QLatin1String(kLegacySalt)); }

QString NewPasswordDigest(const QString& password) {
  QByteArray salt(kSaltBytes, Qt::Uninitialized);
  QRandomGenerator::system()->generate(salt.begin(), salt.end());
  const int iterations = PasswordIterations();
  const QByteArray key = DeriveKey(password, salt, iterations, kKeyBytes);
  return QStringLiteral("%1$%2$%3$%4")
      .arg(QLatin1String(kScheme))
      .arg(iterations)
      .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(key.toBase64()));
}

bool PasswordMatchesDigest(const QString& password, const QString& marked) {
  const QString digest = Unmarked(marked);
  TParsedDigest parsed;
  if (ParseDigest(digest, &parsed))
    return SameBytes(DeriveKey(password, parsed.Salt, parsed.Iterations, static_cast<int>(parsed.Key.size())),
                     parsed.Key);
  // The delivered kind was compared by the engine, which ignores the letter case.
  return digest.size() == 32 && SameBytes(LegacyPasswordDigest(password).toLatin1(), digest.toUpper().toLatin1());
}

bool IsCurrentPasswordDigest(const QString& digest) {
  TParsedDigest parsed;
  return ParseDigest(digest, &parsed) && parsed.Iterations >= PasswordIterations();
}

void SpendPasswordCheckWork(const QString& password) {
  static const QByteArray salt(kSaltBytes, 'v');
  const QByteArray key = DeriveKey(password, salt, PasswordIterations(), kKeyBytes);
  // Compared as a real key is, so that the work cannot be left out.
  volatile bool same = SameBytes(key, QByteArray(kKeyBytes, 0));
  (void)same;
}

QString MarkPasswordToBeSet(const QString& digest) {
  return IsPasswordToBeSet(digest) ? digest : QLatin1String(kToBeSet) + digest;
}

bool IsPasswordToBeSet(const QString& digest) { return digest.startsWith(QLatin1String(kToBeSet)); }
