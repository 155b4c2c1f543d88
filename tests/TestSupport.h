#pragma once
// What the test programs share besides the test database (TestDatabase.h): reading one
// value, the clerk's language, and a database of the tests' server that is dropped
// when the test ends.
#include <QString>

class TFrameManager;

// The first column of the statement's first row, through the frame manager (the
// global one unless another is given); "<no row>" when there is none.
QString Scalar(const QString& statement, TFrameManager* manager = nullptr);

// Every right of the program, as a role's rights are written ("1|2|...").
QString AllRights();

// Switches the captions to a language (kLangEnglish, kLangSpanish) as the settings do.
void SetLanguage(int langIndex, TFrameManager* manager = nullptr);

// A fresh database of the tests' PostgreSQL server (a delivered hotel, or nothing
// when empty is set), dropped on destruction. Info() is empty, and Error() says why,
// when none could be made.
class TServerDatabase {
 public:
  explicit TServerDatabase(bool empty = false);
  ~TServerDatabase();
  TServerDatabase(const TServerDatabase&) = delete;
  TServerDatabase& operator=(const TServerDatabase&) = delete;

  const QString& Info() const { return FInfo; }
  const QString& Error() const { return FError; }

 private:
  QString FInfo;
  QString FError;
};
