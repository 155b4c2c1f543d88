-- Velmora database on a PostgreSQL server: what the program's statements call that
-- the server lacks or names otherwise. The statements are rewritten to these names
-- (Now, Format, Unaccent and Instr keep their meaning; the server has a format() of
-- its own). Made first, before the tables that use the collation.

-- Letter case ignored for every alphabet, accents kept: the embedded engine's rule for
-- "=" and ordering of names and texts.
CREATE COLLATION IF NOT EXISTS vm_text (provider = icu, locale = 'und-u-ks-level2', deterministic = false);

-- The layout version of the database (the embedded file keeps it in user_version).
CREATE TABLE IF NOT EXISTS vm_meta (
  Name text COLLATE "C" PRIMARY KEY,
  Value integer NOT NULL
);

-- Now: the desk's local time as yyyy-mm-dd hh:nn:ss text (the date alone at
-- midnight); each connection sets the desk's time zone.
CREATE OR REPLACE FUNCTION vm_now() RETURNS text LANGUAGE sql STABLE AS $$
  SELECT CASE WHEN localtimestamp(0)::time = time '00:00:00'
              THEN to_char(localtimestamp(0), 'YYYY-MM-DD')
              ELSE to_char(localtimestamp(0), 'YYYY-MM-DD HH24:MI:SS') END
$$;

-- Format(value, pattern) for the stored date-times with the letters the statements
-- use: yyyy, yy, mm (minutes after hh), dd, hh, nn, ss. A value that is not a stored
-- date-time comes back as it is, as a report over odd rows must not fail.
CREATE OR REPLACE FUNCTION vm_format_any(v text, pattern text) RETURNS text LANGUAGE plpgsql IMMUTABLE AS $$
DECLARE
  s text := btrim(v, E' \t');
  p text := lower(pattern);
  y int; m int; d int; h int := 0; n int := 0; sec int := 0;
  out text := '';
  i int := 1;
  after_hour boolean := false;
BEGIN
  IF v IS NULL THEN RETURN NULL; END IF;
  -- Compared as plain characters: a name column's case-blind rule allows no pattern.
  IF s COLLATE "C" !~ '^[0-9]{4}-[0-9]{2}-[0-9]{2}( [0-9]{2}:[0-9]{2}:[0-9]{2})?$' THEN RETURN v; END IF;
  y := substr(s, 1, 4)::int; m := substr(s, 6, 2)::int; d := substr(s, 9, 2)::int;
  IF m < 1 OR m > 12 OR d < 1 OR y < 1
     OR d > extract(day FROM make_date(y, m, 1) + interval '1 month - 1 day') THEN RETURN v; END IF;
  IF length(s) = 19 THEN
    h := substr(s, 12, 2)::int; n := substr(s, 15, 2)::int; sec := substr(s, 18, 2)::int;
    IF h > 23 OR n > 59 OR sec > 59 THEN RETURN v; END IF;
  END IF;
  -- The reports group by day and by month: the start of the stored text itself.
  IF p = 'yyyy-mm-dd' THEN RETURN substr(s, 1, 10); END IF;
  IF p = 'yyyy-mm' THEN RETURN substr(s, 1, 7); END IF;
  WHILE i <= length(p) LOOP
    IF substr(p, i, 4) = 'yyyy' THEN out := out || lpad(y::text, 4, '0'); i := i + 4;
    ELSIF substr(p, i, 2) = 'yy' THEN out := out || lpad((y % 100)::text, 2, '0'); i := i + 2;
    ELSIF substr(p, i, 2) = 'mm' THEN
      out := out || lpad((CASE WHEN after_hour THEN n ELSE m END)::text, 2, '0'); i := i + 2;
    ELSIF substr(p, i, 2) = 'dd' THEN out := out || lpad(d::text, 2, '0'); i := i + 2;
    ELSIF substr(p, i, 2) = 'hh' THEN out := out || lpad(h::text, 2, '0'); i := i + 2; after_hour := true;
    ELSIF substr(p, i, 2) = 'nn' THEN out := out || lpad(n::text, 2, '0'); i := i + 2;
    ELSIF substr(p, i, 2) = 'ss' THEN out := out || lpad(sec::text, 2, '0'); i := i + 2;
    ELSE out := out || substr(p, i, 1); i := i + 1;
    END IF;
  END LOOP;
  RETURN out;
END
$$;

-- Format as the statements call it. The reports group a year's rows by day and by
-- month: for a well-formed stored date that is the start of the text itself, told
-- by comparing slices of it (a pattern per row costs several times more). Plain SQL,
-- so that the server writes it into the statement rather than calling a function per
-- row; anything else (blanks around, the 29th of February, odd text) goes to the
-- whole check above.
CREATE OR REPLACE FUNCTION vm_format(v text, pattern text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT CASE
    WHEN lower(pattern) IN ('yyyy-mm-dd', 'yyyy-mm')
         AND translate(v COLLATE "C", '0123456789', '0000000000') IN ('0000-00-00', '0000-00-00 00:00:00')
         AND substr(v COLLATE "C", 1, 4) <> '0000'
         AND substr(v COLLATE "C", 6, 2) BETWEEN '01' AND '12'
         AND (substr(v COLLATE "C", 9, 2) BETWEEN '01' AND '28'
              OR (substr(v COLLATE "C", 9, 2) IN ('29', '30') AND substr(v COLLATE "C", 6, 2) <> '02')
              OR (substr(v COLLATE "C", 9, 2) = '31' AND substr(v COLLATE "C", 6, 2) IN ('01', '03', '05', '07', '08', '10', '12')))
         AND (length(v) = 10 OR (substr(v COLLATE "C", 12, 2) <= '23' AND substr(v COLLATE "C", 15, 2) <= '59'
                                 AND substr(v COLLATE "C", 18, 2) <= '59'))
    THEN substr(v, 1, length(pattern))
    ELSE vm_format_any(v, pattern) END
$$;

-- Unaccent(x): x with letter case folded and accents dropped ("Núñez" gives "nunez"),
-- for searches typed without accents.
-- The letters that hold their mark inside them are read as the plain letters a clerk
-- types; a final sigma folds as the other sigma does.
CREATE OR REPLACE FUNCTION vm_unaccent(v text) RETURNS text LANGUAGE sql IMMUTABLE AS $$
  SELECT replace(replace(replace(replace(translate(
           regexp_replace(normalize(lower(v COLLATE "und-x-icu"), NFD),
                          '[\u0300-\u036f\u1ab0-\u1aff\u1dc0-\u1dff\u20d0-\u20ff\ufe20-\ufe2f]', '', 'g'),
           'øłđðıς', 'olddiσ'), 'ß', 'ss'), 'æ', 'ae'), 'œ', 'oe'), 'þ', 'th')
$$;

-- Instr(x, y): where y first stands in x, exactly as written (1-based; 0 when absent).
CREATE OR REPLACE FUNCTION vm_instr(v text, part text) RETURNS integer LANGUAGE sql IMMUTABLE AS $$
  SELECT strpos(v COLLATE "C", part COLLATE "C")
$$;
