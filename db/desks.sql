-- Velmora database: what lets several desks share one file. Run when a database is
-- made and when an older one is brought up; every statement may run again.

-- Staff, roles, departments, settings and captions are cached by every running
-- program. Any write to them moves this counter, so a desk sees that another one
-- changed them and reads them again, whichever statement wrote.
CREATE TABLE IF NOT EXISTS ChangeCount (
  Area TEXT PRIMARY KEY,
  Counter INTEGER NOT NULL DEFAULT 0
);
INSERT OR IGNORE INTO ChangeCount (Area, Counter) VALUES ('Caches', 0);

CREATE TRIGGER IF NOT EXISTS TR_Staff_Insert AFTER INSERT ON Staff
  BEGIN UPDATE ChangeCount SET Counter = Counter + 1 WHERE Area = 'Caches'; END;
CREATE TRIGGER IF NOT EXISTS TR_Staff_Update AFTER UPDATE ON Staff
  BEGIN UPDATE ChangeCount SET Counter = Counter + 1 WHERE Area = 'Caches'; END;
CREATE TRIGGER IF NOT EXISTS TR_Staff_Delete AFTER DELETE ON Staff
  BEGIN UPDATE ChangeCount SET Counter = Counter + 1 WHERE Area = 'Caches'; END;
CREATE TRIGGER IF NOT EXISTS TR_Role_Insert AFTER INSERT ON Role
  BEGIN UPDATE ChangeCount SET Counter = Counter + 1 WHERE Area = 'Caches'; END;
CREATE TRIGGER IF NOT EXISTS TR_Role_Update AFTER UPDATE ON Role
  BEGIN UPDATE ChangeCount SET Counter = Counter + 1 WHERE Area = 'Caches'; END;
CREATE TRIGGER IF NOT EXISTS TR_Role_Delete AFTER DELETE ON Role
  BEGIN UPDATE ChangeCount SET Counter = Counter + 1 WHERE Area = 'Caches'; END;
CREATE TRIGGER IF NOT EXISTS TR_Department_Insert AFTER INSERT ON Department
  BEGIN UPDATE ChangeCount SET Counter = Counter + 1 WHERE Area = 'Caches'; END;
CREATE TRIGGER IF NOT EXISTS TR_Department_Update AFTER UPDATE ON Department
  BEGIN UPDATE ChangeCount SET Counter = Counter + 1 WHERE Area = 'Caches'; END;
CREATE TRIGGER IF NOT EXISTS TR_Department_Delete AFTER DELETE ON Department
  BEGIN UPDATE ChangeCount SET Counter = Counter + 1 WHERE Area = 'Caches'; END;
CREATE TRIGGER IF NOT EXISTS TR_SysConfig_Insert AFTER INSERT ON SysConfig
  BEGIN UPDATE ChangeCount SET Counter = Counter + 1 WHERE Area = 'Caches'; END;
CREATE TRIGGER IF NOT EXISTS TR_SysConfig_Update AFTER UPDATE ON SysConfig
  BEGIN UPDATE ChangeCount SET Counter = Counter + 1 WHERE Area = 'Caches'; END;
CREATE TRIGGER IF NOT EXISTS TR_SysConfig_Delete AFTER DELETE ON SysConfig
  BEGIN UPDATE ChangeCount SET Counter = Counter + 1 WHERE Area = 'Caches'; END;
CREATE TRIGGER IF NOT EXISTS TR_SysCaption_Insert AFTER INSERT ON SysCaption
  BEGIN UPDATE ChangeCount SET Counter = Counter + 1 WHERE Area = 'Caches'; END;
CREATE TRIGGER IF NOT EXISTS TR_SysCaption_Update AFTER UPDATE ON SysCaption
  BEGIN UPDATE ChangeCount SET Counter = Counter + 1 WHERE Area = 'Caches'; END;
CREATE TRIGGER IF NOT EXISTS TR_SysCaption_Delete AFTER DELETE ON SysCaption
  BEGIN UPDATE ChangeCount SET Counter = Counter + 1 WHERE Area = 'Caches'; END;

-- Failed logins in a row per login name (lower case, whether a member has it or not)
-- and the moment, in seconds since 1970, before which that name may not try again:
-- kept here so that the wait holds for every desk and every process.
CREATE TABLE IF NOT EXISTS LoginFailure (
  Name TEXT PRIMARY KEY,
  Failures INTEGER NOT NULL DEFAULT 0,
  NextTry INTEGER NOT NULL DEFAULT 0
);
