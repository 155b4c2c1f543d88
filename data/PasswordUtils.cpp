#include "data/PasswordUtils.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QStringList>
#include <algorithm>
#include <cstring>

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

// PBKDF2-HMAC-SHA256 (RFC 8018) over a SHA-256 of its own: the HMAC's inner and outer
// key blocks are hashed once and their states reused, so that each of the 600,000
// rounds costs two compressions and no allocation. (The general-purpose HMAC hashes
// the key blocks again every round: a login took seconds.)
class TSha256 {
 public:
  TSha256() { Reset(); }
  void Reset() {
    static const quint32 initial[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                       0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    std::copy(initial, initial + 8, FState);
    FLength = 0;
    FUsed = 0;
  }
  void Add(const unsigned char* data, size_t size) {
    FLength += size;
    while (size > 0) {
      const size_t take = std::min(size, size_t(64) - FUsed);
      std::memcpy(FBlock + FUsed, data, take);
      FUsed += take;
      data += take;
      size -= take;
      if (FUsed == 64) {
        Compress(FBlock);
        FUsed = 0;
      }
    }
  }
  void Finish(unsigned char digest[32]) {
    const quint64 bits = FLength * 8;
    const unsigned char one = 0x80;
    Add(&one, 1);
    const unsigned char zero = 0;
    while (FUsed != 56) Add(&zero, 1);
    unsigned char length[8];
    for (int i = 0; i < 8; ++i) length[i] = static_cast<unsigned char>(bits >> (56 - 8 * i));
    Add(length, 8);
    for (int i = 0; i < 8; ++i)
      for (int b = 0; b < 4; ++b) digest[4 * i + b] = static_cast<unsigned char>(FState[i] >> (24 - 8 * b));
  }

 private:
  static quint32 Rotate(quint32 x, int n) { return (x >> n) | (x << (32 - n)); }
  void Compress(const unsigned char* block) {
    static const quint32 k[64] = {
        0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
        0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
        0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
        0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
        0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
        0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
        0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
        0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};
    quint32 w[64];
    for (int i = 0; i < 16; ++i)
      w[i] = quint32(block[4 * i]) << 24 | quint32(block[4 * i + 1]) << 16 | quint32(block[4 * i + 2]) << 8 |
             quint32(block[4 * i + 3]);
    for (int i = 16; i < 64; ++i) {
      const quint32 s0 = Rotate(w[i - 15], 7) ^ Rotate(w[i - 15], 18) ^ (w[i - 15] >> 3);
      const quint32 s1 = Rotate(w[i - 2], 17) ^ Rotate(w[i - 2], 19) ^ (w[i - 2] >> 10);
      w[i] = w[i - 16] + s0 + w[i - 7] + s1;
    }
    quint32 a = FState[0], b = FState[1], c = FState[2], d = FState[3];
    quint32 e = FState[4], f = FState[5], g = FState[6], h = FState[7];
    for (int i = 0; i < 64; ++i) {
      const quint32 t1 = h + (Rotate(e, 6) ^ Rotate(e, 11) ^ Rotate(e, 25)) + ((e & f) ^ (~e & g)) + k[i] + w[i];
      const quint32 t2 = (Rotate(a, 2) ^ Rotate(a, 13) ^ Rotate(a, 22)) + ((a & b) ^ (a & c) ^ (b & c));
      h = g;
      g = f;
      f = e;
      e = d + t1;
      d = c;
      c = b;
      b = a;
      a = t1 + t2;
    }
    FState[0] += a;
    FState[1] += b;
    FState[2] += c;
    FState[3] += d;
    FState[4] += e;
    FState[5] += f;
    FState[6] += g;
    FState[7] += h;
  }

  quint32 FState[8];
  unsigned char FBlock[64];
  quint64 FLength = 0;
  size_t FUsed = 0;
};

QByteArray DeriveKey(const QString& password, const QByteArray& salt, int iterations, int length) {
  QByteArray key = password.toUtf8();
  if (key.size() > 64) key = QCryptographicHash::hash(key, QCryptographicHash::Sha256);
  unsigned char inner[64], outer[64];
  for (int i = 0; i < 64; ++i) {
    const unsigned char byte = i < key.size() ? static_cast<unsigned char>(key[i]) : 0;
    inner[i] = byte ^ 0x36;
    outer[i] = byte ^ 0x5c;
  }
  TSha256 innerStart, outerStart;
  innerStart.Add(inner, 64);
  outerStart.Add(outer, 64);
  const auto hmac = [&](const unsigned char* data, size_t size, unsigned char out[32]) {
    TSha256 hash = innerStart;
    hash.Add(data, size);
    unsigned char middle[32];
    hash.Finish(middle);
    hash = outerStart;
    hash.Add(middle, 32);
    hash.Finish(out);
  };
  QByteArray derived;
  for (quint32 blockIndex = 1; derived.size() < length; ++blockIndex) {
    QByteArray first = salt;
    for (int b = 3; b >= 0; --b) first.append(static_cast<char>(blockIndex >> (8 * b)));
    unsigned char u[32], t[32];
    hmac(reinterpret_cast<const unsigned char*>(first.constData()), size_t(first.size()), u);
    std::memcpy(t, u, 32);
    for (int round = 1; round < iterations; ++round) {
      hmac(u, 32, u);
      for (int i = 0; i < 32; ++i) t[i] ^= u[i];
    }
    derived.append(reinterpret_cast<const char*>(t), 32);
  }
  return derived.left(length);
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
