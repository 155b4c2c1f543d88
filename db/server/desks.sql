-- Velmora database on a PostgreSQL server: what lets several desks share it, as
-- desks.sql does for the embedded file. Every statement may run again.

-- Staff, roles, departments, settings and captions are cached by every running
-- program. Any write to them moves this counter, so a desk sees that another one
-- changed them and reads them again, whichever statement wrote.
CREATE TABLE IF NOT EXISTS ChangeCount (
  Area text COLLATE "C" PRIMARY KEY,
  Counter integer NOT NULL DEFAULT 0
);
INSERT INTO ChangeCount (Area, Counter) VALUES ('Caches', 0) ON CONFLICT DO NOTHING;

CREATE OR REPLACE FUNCTION vm_count_change() RETURNS trigger LANGUAGE plpgsql AS $$
BEGIN
  UPDATE ChangeCount SET Counter = Counter + 1 WHERE Area = 'Caches';
  RETURN NULL;
END
$$;

DO $$
DECLARE
  t text;
BEGIN
  FOREACH t IN ARRAY ARRAY['staff', 'role', 'department', 'sysconfig', 'syscaption'] LOOP
    EXECUTE format('CREATE OR REPLACE TRIGGER tr_%s_change AFTER INSERT OR UPDATE OR DELETE ON %I '
                   'FOR EACH STATEMENT EXECUTE FUNCTION vm_count_change()', t, t);
  END LOOP;
END
$$;

-- Failed logins in a row per login name (lower case, whether a member has it or not)
-- and the moment, in seconds since 1970, before which that name may not try again:
-- kept here so that the wait holds for every desk and every process.
CREATE TABLE IF NOT EXISTS LoginFailure (
  Name text COLLATE "C" PRIMARY KEY,
  Failures integer NOT NULL DEFAULT 0,
  NextTry bigint NOT NULL DEFAULT 0
);
