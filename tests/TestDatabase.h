#pragma once
#include <QString>
#include <QTemporaryDir>
#include <memory>

class TMainDataModule;
class TFrameManager;

// Password digests made while a test database lives use this many iterations instead
// of the program's count, so that test logins stay cheap.
inline constexpr int kTestPasswordIterations = 1000;

// A fresh delivered database in a temporary data folder, with a data module and the
// global frame manager on it (caches loaded), and the test password count set.
// Undoes everything on destruction.
class TTestDatabase {
 public:
  TTestDatabase();
  ~TTestDatabase();

  QString Folder() const;  // with trailing separator
  QString FileName() const;
  TFrameManager* Manager() const { return FManager; }
  TMainDataModule* DataModule() const { return FDataModule.get(); }

  // Adds a live staff member with the given role rights; returns its ID.
  QString AddStaff(const QString& name, const QString& password, const QString& rightStr,
                   int status = 1, int isDelete = 0);

 private:
  QTemporaryDir FDir;
  std::unique_ptr<TMainDataModule> FDataModule;
  TFrameManager* FManager = nullptr;
};
