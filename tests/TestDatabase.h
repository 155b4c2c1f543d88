#pragma once
#include <QString>
#include <QTemporaryDir>
#include <memory>

class TMainDataModule;
class TFrameManager;

// A fresh delivered database in a temporary data folder, with a data module and the
// global frame manager on it (caches loaded). Undoes everything on destruction.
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
