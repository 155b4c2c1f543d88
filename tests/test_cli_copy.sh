#!/usr/bin/env bash
# velmora-cli copy as an administrator runs it: wrong usage, a refused copy that names
# the rows and writes nothing, a copy that the program's other commands then read, and
# an existing hotel replaced only with --replace.
set -u
bin=${VELMORA_BIN:?}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_STATE_HOME=$dir/state XDG_CONFIG_HOME=$dir/config
. "$(dirname "$0")/shell_checks.sh"
cli() { "$bin/velmora-cli" "$@"; }

cli initdb --data "$dir/from" >/dev/null || exit 1
cli sql --data "$dir/from" "Insert Into Guest (ID, Name, IsDelete) Values ('{G1}', 'O''Hara', 0)" || exit 1

while IFS='|' read -r args; do
  eval "set -- $args"
  cli "$@" >"$dir/out" 2>"$dir/err"
  check "usage error exits 2: $args" 2 $?
  check "usage error is one line: $args" 1 "$(wc -l <"$dir/err")"
done <<CASES
copy --to "$dir/to"
copy --from "$dir/from"
copy --from "$dir/from" --to
copy --from "$dir/from" --to "$dir/to" extra
CASES

cli copy --from "$dir/none" --to "$dir/to" 2>"$dir/err"; check "copy from a folder without a database" 1 $?
contains "says there is none" "$(cat "$dir/err")" "There is no database $dir/none/BDB.mdb"
cli copy --from "$dir/from" --to "$dir/from" 2>"$dir/err"; check "copy onto itself" 1 $?
contains "says so" "$(cat "$dir/err")" "both the source and the target"

cli copy --from "$dir/from" --to "$dir/to" >"$dir/out" 2>"$dir/err"; check "copy into a new folder" 0 $?
contains "prints each table's rows" "$(cat "$dir/out")" "$(printf 'Guest\t1')"
contains "ends with what it did" "$(tail -1 "$dir/err")" "rows and money sums match"
check "the copy is read by the other commands" "O'Hara" "$(cli sql --data "$dir/to" "Select Name From Guest" | tail -1)"
check "and logs in" 0 "$(cli login --data "$dir/to" Admin '' >/dev/null 2>&1; echo $?)"
check "the new data folder is the owner's only" 700 "$(stat -c %a "$dir/to")"

cli sql --data "$dir/from" "Insert Into Guest (ID, Name, IsDelete) Values ('{G2}', 'Second', 0)" || exit 1
cli copy --from "$dir/from" --to "$dir/to" 2>"$dir/err"; check "an existing hotel is kept" 1 $?
contains "and --replace is named" "$(cat "$dir/err")" "--replace"
check "it is unchanged" 1 "$(cli sql --data "$dir/to" "Select Count(*) As N From Guest" | tail -1)"
cli copy --from "$dir/from/BDB.mdb" --to "$dir/to" --replace >/dev/null 2>&1; check "a database file as the source, replacing" 0 $?
check "the hotel was replaced" 2 "$(cli sql --data "$dir/to" "Select Count(*) As N From Guest" | tail -1)"

# A desk killed while writing left its journal beside the hotel --replace overwrites:
# the journal goes with the old file, and the copy opens whole.
lib=${VELMORA_LIB:?}
mkfifo "$dir/fifo"
# A sanitized extension loads only into a shell whose sanitizer runtimes came first; the
# shell itself is not ours, so its own leaks are not looked for.
preload= asan=${ASAN_OPTIONS:-}
if [ -n "${VELMORA_SANITIZER_PRELOAD:-}" ]; then
  preload=$VELMORA_SANITIZER_PRELOAD asan="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
fi
LD_PRELOAD="$preload" ASAN_OPTIONS="$asan" sqlite3 -cmd ".load $lib/velmora_sqlite" "$dir/to/BDB.mdb" \
  <"$dir/fifo" >"$dir/ready" 2>&1 &
writer=$!
exec 3>"$dir/fifo"
echo "PRAGMA journal_mode = delete; PRAGMA cache_size = 1; BEGIN; Insert Into Guest (ID, Name, IsDelete) Select 'K' || value, 'Killed', 0 From generate_series(1, 20000); Select 'ready';" >&3
for _ in $(seq 100); do grep -q ready "$dir/ready" && break; sleep 0.1; done
kill -9 $writer; wait $writer 2>/dev/null
exec 3>&-
[ -s "$dir/to/BDB.mdb-journal" ]; check "the killed writer left a journal" 0 $?
cli copy --from "$dir/from" --to "$dir/to" --replace >/dev/null 2>&1; check "copy --replace over it" 0 $?
[ -e "$dir/to/BDB.mdb-journal" ]; check "the stale journal is gone" 1 $?
check "the copy opens whole" 2 "$(cli sql --data "$dir/to" "Select Count(*) As N From Guest" | tail -1)"
check "and is sound" "" "$(cli check --data "$dir/to" 2>&1)"

# Two live claims of one night, as a file from before the rule held them: named, and
# nothing written.
cli sql --data "$dir/from" "Drop Index UX_RoomOccupation_LiveNight" || exit 1
for id in N1 N2; do
  cli sql --data "$dir/from" "Insert Into RoomOccupation (ID, RoomID, OccupationDate, IsDelete) Values ('{$id}', '{R1}', '2030-01-01', 0)" || exit 1
done
cli copy --from "$dir/from" --to "$dir/refused" >"$dir/out" 2>"$dir/err"; check "a copy the rules refuse" 1 $?
contains "names the first row" "$(cat "$dir/err")" "ID {N1}"
contains "and the second" "$(cat "$dir/err")" "ID {N2}"
check "nothing is written" "" "$(ls -A "$dir/refused" 2>/dev/null)"
contains "the refusal is logged" "$(cat "$XDG_STATE_HOME/velmora/velmora.log")" "refused"

# ---- on the run's private PostgreSQL server (the ctest fixture), when it is up ----
pg=${VELMORA_TEST_PG_DIR:-}
if [ -n "$pg" ] && [ -S "$pg/.s.PGSQL.5432" ]; then
  db=copy_cli_$$
  server="host=$pg port=5432 user=velmora dbname=$db"
  createdb -h "$pg" -p 5432 -U velmora "$db" || exit 1
  trap 'dropdb -h "$pg" -p 5432 -U velmora --if-exists "$db"; rm -rf "$dir"' EXIT
  cli copy --from "$dir/to" --to "$server" >"$dir/out" 2>"$dir/err"; check "copy to a server" 0 $?
  contains "ends with what it did" "$(tail -1 "$dir/err")" "to $server in"
  cli copy --from "$dir/to" --to "$server" 2>"$dir/err"; check "a server holding a hotel is kept" 1 $?
  contains "and --replace is named" "$(cat "$dir/err")" "holds a hotel already (use --replace to overwrite it)"

  # A desk whose Config.ini chooses the server: its commands read the server.
  mkdir "$dir/desk"
  printf '[Database]\nEngine=postgres\nConnection=%s\n' "$server" >"$dir/desk/Config.ini"
  check "the desk reads the copy" 2 "$(cli sql --data "$dir/desk" "Select Count(*) As N From Guest" | tail -1)"
  mkdir -m 700 "$dir/backups"
  cli backup --data "$dir/desk" --to "$dir/backups/server.bak"; check "a backup of the server" 0 $?
  printf '[Config]\nDBName=server.bak\n' >"$dir/backups/Config.ini"
  check "is a database file a desk opens" "O'Hara" \
    "$(cli sql --data "$dir/backups" "Select Name From Guest Where ID = '{G1}'" 2>/dev/null | tail -1)"
  cli copy --from "$dir/backups/server.bak" --to "$dir/desk" --replace >/dev/null 2>&1
  check "a backup goes back onto the server with copy --replace" 0 $?
  "$bin/CompressDB" --data "$dir/desk"; check "CompressDB on a server" 0 $?
  contains "says it had nothing to do" "$(tail -1 "$XDG_STATE_HOME/velmora/velmora.log")" "skipped, the database is on a PostgreSQL server"
fi

[ $fail -eq 0 ] && echo "copy: all passed"
exit $fail
