#pragma once
#include <QString>

// Stored password digests. Staff.Password holds one of two kinds:
// - the delivered kind, MD5Hex(password + "Zarnu"): 32 upper-case hexadecimal digits,
//   one salt for every user (the Admin row of a new database, older data);
// - the current kind, self-describing:
//   "PBKDF2-SHA256$<iterations>$<salt, base64>$<key, base64>", with a random salt per
//   digest, made from the UTF-8 bytes of the password.
// Every password written (new, changed, reset) is of the current kind; the delivered
// kind is still accepted and is replaced at the next successful login.
// A digest may carry the mark "SET:" before it: the password it holds (the empty one a
// new member or a reset starts with) only opens the way to choosing a password.

// Today's advice for PBKDF2 with SHA-256.
inline constexpr int kPasswordIterations = 600000;

// The iteration count new digests are made with: kPasswordIterations, unless a test
// lowered it.
int PasswordIterations();

// For the tests only: the full count costs about 150 ms per digest, paid at every test
// login. 0 restores kPasswordIterations. The program never calls this.
void SetPasswordIterationsForTests(int iterations);

// The delivered kind of digest of password.
QString LegacyPasswordDigest(const QString& password);

// A new digest of the current kind, with a fresh random salt: two calls for the same
// password give different texts.
QString NewPasswordDigest(const QString& password);

// True when password is the one digest was made from, whichever kind digest is. A
// text of neither kind, or of the current kind with a malformed part, matches nothing.
bool PasswordMatchesDigest(const QString& password, const QString& digest);

// True when digest is of the current kind with at least PasswordIterations(), so a
// login need not replace it.
bool IsCurrentPasswordDigest(const QString& digest);

// The same work PasswordMatchesDigest does for a current digest, for a user name that
// has none: the answer must not come sooner for a name that does not exist.
void SpendPasswordCheckWork(const QString& password);

// The mark of a password that must be replaced at the next login.
QString MarkPasswordToBeSet(const QString& digest);
bool IsPasswordToBeSet(const QString& digest);
