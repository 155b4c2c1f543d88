#pragma once
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <string>

class TMainDataModule;
class TFrameManager;

// Password digests made while a test database lives use this many iterations instead
// of the program's count, so that test logins stay cheap.
inline constexpr int kTestPasswordIterations = 1000;

// The engines a database test runs on. The PostgreSQL cases use the tests' private
// server (PgTestServer) and fail, saying why, when it cannot be had.
enum class TTestEngine { SQLite, Postgres };

// The case-name suffix of a test parameterised by engine ("SQLite", "Postgres").
struct TTestEngineName {
  template <typename TParamInfo>
  std::string operator()(const TParamInfo& info) const {
    return info.param == TTestEngine::SQLite ? "SQLite" : "Postgres";
  }
};

// Instantiates a value-parameterised suite (its fixture takes TTestEngine) on both engines.
#define VELMORA_ON_BOTH_ENGINES(Suite)                                                                      \
  INSTANTIATE_TEST_SUITE_P(Engines, Suite, ::testing::Values(TTestEngine::SQLite, TTestEngine::Postgres), \
                           TTestEngineName())

// A fresh delivered database in a temporary data folder, with a data module and the
// global frame manager on it (caches loaded), and the test password count set.
// Undoes everything on destruction.
class TTestDatabase {
 public:
  // On the server, the data folder's Config.ini names a fresh database of it. With
  // VELMORA_TEST_ENGINE=postgres in the environment, SQLite means the server too, so
  // that any suite can be run on the server by hand.
  explicit TTestDatabase(TTestEngine engine = TTestEngine::SQLite);
  ~TTestDatabase();

  TTestEngine Engine() const { return FEngine; }
  bool IsServer() const { return FEngine == TTestEngine::Postgres; }
  // The database as TConnection::Open takes it: the file, or the server's connection text.
  QString Location() const;

  QString Folder() const;  // with trailing separator
  QString FileName() const;
  TFrameManager* Manager() const { return FManager; }
  TMainDataModule* DataModule() const { return FDataModule.get(); }

  // Makes every write of one kind (event "Insert" or "Update") to table fail, as a
  // full disk would, while when (a condition on New, e.g. "New.Ident = 'Phone'") holds,
  // on either engine; false when the rule could not be made. StopFailingWrites ends it.
  bool FailWrites(const QString& name, const QString& event, const QString& table, const QString& when = QString());
  bool StopFailingWrites(const QString& name, const QString& table);

  // Adds a live staff member with the given role rights; returns its ID.
  QString AddStaff(const QString& name, const QString& password, const QString& rightStr,
                   int status = 1, int isDelete = 0);

 private:
  TTestEngine FEngine;
  QString FServerInfo;
  QTemporaryDir FDir;
  std::unique_ptr<TMainDataModule> FDataModule;
  TFrameManager* FManager = nullptr;
};
