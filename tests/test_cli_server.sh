#!/usr/bin/env bash
# velmora-cli on a PostgreSQL server, as an administrator points desks at one: initdb
# on an empty database, statements, login, bookings, check; and the same demo hotel on
# both engines gives the same reports and offers.
set -u
bin=${VELMORA_BIN:?}
server=${VELMORA_TEST_PG_DIR:?}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_RUNTIME_DIR="$dir/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
. "$(dirname "$0")/shell_checks.sh"
if [ ! -S "$server/.s.PGSQL.5432" ]; then
  echo "FAIL: the test run's PostgreSQL server is not running in $server (see postgres_start)"
  exit 1
fi
base="host=$server port=5432 user=velmora"
db="cli_$$"
admin() { psql -X -q -v ON_ERROR_STOP=1 "$base dbname=postgres" -c "$1" >/dev/null; }
admin "CREATE DATABASE ${db}_a" || exit 1
admin "CREATE DATABASE ${db}_b" || exit 1
cleanup() {
  admin "DROP DATABASE IF EXISTS ${db}_a WITH (FORCE)"
  admin "DROP DATABASE IF EXISTS ${db}_b WITH (FORCE)"
  admin "DROP DATABASE IF EXISTS ${db}_c WITH (FORCE)"
  admin "DROP ROLE IF EXISTS ${db}_desk"
  rm -rf "$dir"
}
trap cleanup EXIT
desk() { # folder, Config.ini [Database] lines
  mkdir -p "$1"
  printf '[Database]\n%s\n' "$2" > "$1/Config.ini"
}

desk "$dir/none" "Engine=postgres"
"$bin/velmora-cli" initdb --data "$dir/none" 2>"$dir/err"; check "initdb without Connection" 1 $?
grep -q "Connection" "$dir/err"; check "the missing Connection is named" 0 $?
desk "$dir/odd" "Engine=mysql"
"$bin/velmora-cli" sql --data "$dir/odd" "Select 1" 2>"$dir/err"; check "an unknown engine is refused" 1 $?
grep -q "Engine=mysql" "$dir/err"; check "the unknown engine is named" 0 $?
desk "$dir/gone" "Engine=postgres
Connection=$base dbname=${db}_missing"
"$bin/velmora-cli" initdb --data "$dir/gone" 2>"$dir/err"; check "initdb on a missing database" 1 $?
grep -q "velmora-cli initdb" "$dir/err" && grep -q "does not exist" "$dir/err"
check "a missing database is said" 0 $?

desk "$dir/pg" "Engine=postgres
Connection=$base dbname=${db}_a"
"$bin/velmora-cli" initdb --data "$dir/pg" >/dev/null; check "initdb fills an empty database" 0 $?
"$bin/velmora-cli" initdb --data "$dir/pg" 2>"$dir/err"; check "initdb refuses a filled one" 1 $?
grep -q "already holds a hotel" "$dir/err"; check "the refusal says why" 0 $?
"$bin/velmora-cli" initdb --data "$dir/pg" --if-missing; check "initdb --if-missing keeps it" 0 $?
"$bin/velmora-cli" initdb --data "$dir/pg" --force 2>/dev/null; check "initdb --force never drops a server's hotel" 1 $?

out=$("$bin/velmora-cli" sql --data "$dir/pg" "Select Name, Status From Staff Where Name = 'ADMIN'")
check "sql prints the columns as written" "$(printf 'Name\tStatus\nAdmin\t1')" "$out"
out=$("$bin/velmora-cli" sql --data "$dir/pg" "Select [Value] From SysConfig Where Ident = 'LangIndex'")
check "bracketed names" "$(printf 'Value\n1')" "$out"
"$bin/velmora-cli" sql --data "$dir/pg" "Update Staff Set Code = 'X'; Delete From Staff" 2>/dev/null
check "a second statement is refused" 1 $?
out=$("$bin/velmora-cli" login --data "$dir/pg" Admin "" | head -1)
check "login" "Admin" "$out"
"$bin/velmora-cli" login --data "$dir/pg" Admin "wrong" >/dev/null 2>&1; check "a wrong password" 1 $?
# Failed logins are kept on the server: after the third the name waits, whatever desk.
for guess in 2 3; do "$bin/velmora-cli" login --data "$dir/pg" Admin "wrong$guess" >/dev/null 2>&1; done
printf '\n' | "$bin/velmora-cli" login --data "$dir/pg" Admin >/dev/null 2>"$dir/err"; check "the name waits" 1 $?
grep -q "try again in" "$dir/err"; check "and is told how long" 0 $?
"$bin/velmora-cli" sql --data "$dir/pg" "Update LoginFailure Set NextTry = 0" >/dev/null
printf '\n' | "$bin/velmora-cli" login --data "$dir/pg" Admin >/dev/null 2>&1; check "after the wait it logs in" 0 $?
# Whole card numbers: found by check, masked by mask-cards after a backup to a file.
"$bin/velmora-cli" sql --data "$dir/pg" "Insert Into Guest(ID, Name, CreditCardNo, IsDelete) Values('{G1}', 'Ann Lee', '4111111111111111', 0)" >/dev/null
"$bin/velmora-cli" check --data "$dir/pg" >"$dir/out"; check "check finds a whole card number" 1 $?
grep -q "card: guest Ann Lee" "$dir/out"; check "and names its guest" 0 $?
"$bin/velmora-cli" mask-cards --data "$dir/pg" --backup "$dir/cards.bak" >/dev/null; check "mask-cards" 0 $?
[ -f "$dir/cards.bak" ]; check "after a backup" 0 $?
check "the guest keeps the last four" "$(printf 'CreditCardNo\n**** **** **** 1111')" \
  "$("$bin/velmora-cli" sql --data "$dir/pg" "Select CreditCardNo From Guest Where ID = '{G1}'")"
"$bin/velmora-cli" sql --data "$dir/pg" "Delete From Guest Where ID = '{G1}'" >/dev/null

# The same demo hotel on both engines: the same rows in every report and offer (rows
# of equal sort keys may come in another order, so they are compared sorted).
desk "$dir/pgdemo" "Engine=postgres
Connection=$base dbname=${db}_b"
desk "$dir/file" ""
for d in pgdemo file; do
  "$bin/velmora-cli" demo --data "$dir/$d" --rooms 6 --years 1 --guests 80 --seed 3 --today 2026-06-15 \
    >"$dir/$d.counts" 2>/dev/null
  check "demo on $d" 0 $?
done
check "the demo hotel has the same rows" "$(cat "$dir/file.counts")" "$(cat "$dir/pgdemo.counts")"
while read -r report args; do
  for d in pgdemo file; do
    # shellcheck disable=SC2086
    "$bin/velmora-cli" report --data "$dir/$d" "$report" $args 2>&1 | sort >"$dir/$d.report"
  done
  check "report $report $args" "$(cat "$dir/file.report")" "$(cat "$dir/pgdemo.report")"
  [ "$(wc -l <"$dir/file.report")" -gt 5 ]; check "report $report has rows" 0 $?
done <<'REPORTS'
occupancy-ratio --date 2026-06-10
daily-occupancy --date 2026-06-10
service --from 2025-07-01 --to 2026-06-30
guest --from 2025-07-01 --to 2026-06-30
country --from 2025-07-01 --to 2026-06-30
daily-sale --from 2026-05-01 --to 2026-05-31
monthly-sale --from 2025-07-01 --to 2026-06-30
REPORTS
for d in pgdemo file; do
  "$bin/velmora-cli" availability --data "$dir/$d" --in 2026-12-20 --out 2026-12-23 --adults 1 | sort >"$dir/$d.offers"
done
check "the same offers" "$(cat "$dir/file.offers")" "$(cat "$dir/pgdemo.offers")"
[ -s "$dir/file.offers" ]; check "there are offers" 0 $?

# Booking: one room-night is sold once; check finds nothing wrong.
room=$(head -1 "$dir/pgdemo.offers" | cut -f1)
"$bin/velmora-cli" book --data "$dir/pgdemo" --room "$room" --in 2026-12-20 --out 2026-12-22 --guest "Ann Example" >"$dir/code"
check "book" 0 $?
grep -qE '^[0-9]+$' "$dir/code"; check "book prints the new code" 0 $?
"$bin/velmora-cli" book --data "$dir/pgdemo" --room "$room" --in 2026-12-21 --out 2026-12-23 --guest "Bea Example" \
  >/dev/null 2>"$dir/err"
check "the room is not sold twice" 1 $?
"$bin/velmora-cli" check --data "$dir/pgdemo" >"$dir/out"; check "check finds nothing" 0 $?
check "and prints nothing, for cron" "" "$(cat "$dir/out")"
"$bin/velmora-cli" check --verbose --data "$dir/pgdemo" >"$dir/out"
grep -q "No problems found" "$dir/out"; check "check --verbose says so" 0 $?

# A backup of the server is a file; a restore on a server is copy --replace's work,
# which the restore names.
"$bin/velmora-cli" backup --data "$dir/pgdemo" --to "$dir/pg.mdb"; check "backup of the server" 0 $?
"$bin/velmora-cli" restore --data "$dir/pgdemo" "$dir/pg.mdb" 2>"$dir/err"; check "restore on a server is refused" 1 $?
contains "naming the command that restores for every desk" "$(cat "$dir/err")" "velmora-cli copy --from BACKUP --to"

# ---- failures told as they are ----
# A connection refused is named by its cause, not all as a server out of reach.
while IFS='|' read -r name connection said; do
  desk "$dir/bad" "Engine=postgres
Connection=$connection"
  "$bin/velmora-cli" checkin --data "$dir/bad" 1 2>"$dir/err"; check "$name: refused" 1 $?
  contains "$name: said as such" "$(cat "$dir/err")" "$said"
  rm -rf "$dir/bad"
done <<CASES
a user the server does not know|host=$server port=5432 user=nobody_$$ dbname=${db}_b|refused the login
a database the server does not have|$base dbname=${db}_missing|does not exist on the server
no server on that port|host=$server port=1 user=velmora dbname=${db}_b|cannot be reached
CASES

# Several hosts: the first that answers and takes writes is used (a standby, or a
# primary that went away, is passed over).
desk "$dir/multi" "Engine=postgres
Connection=host=$server,$server port=1,5432 user=velmora dbname=${db}_b target_session_attrs=read-write"
"$bin/velmora-cli" availability --data "$dir/multi" --in 2026-12-20 --out 2026-12-23 --adults 1 | sort >"$dir/multi.offers"
check "a multi-host Connection reaches the server" 0 "${PIPESTATUS[0]}"
[ -s "$dir/multi.offers" ]; check "and reads the hotel" 0 $?

# A desk account that may not read a table: the read that fails is said as a read
# that failed, never as a wrong password, a missing right or an unknown name.
user="${db}_desk"
admin "CREATE ROLE $user LOGIN" || exit 1
psql -X -q -v ON_ERROR_STOP=1 "$base dbname=${db}_b" -c "GRANT SELECT, INSERT, UPDATE, DELETE ON ALL TABLES IN SCHEMA public
  TO $user; GRANT USAGE ON ALL SEQUENCES IN SCHEMA public TO $user" >/dev/null || exit 1
desk "$dir/limited" "Engine=postgres
Connection=host=$server port=5432 user=$user dbname=${db}_b"
code=$(cat "$dir/code")
"$bin/velmora-cli" pay --data "$dir/limited" "$code" 1; check "the desk account pays" 0 $?
while IFS='|' read -r table args wrong; do
  psql -X -q "$base dbname=${db}_b" -c "REVOKE SELECT ON $table FROM $user" >/dev/null
  # shellcheck disable=SC2086
  "$bin/velmora-cli" $args --data "$dir/limited" 2>"$dir/err"; check "$args without $table: exits 1" 1 $?
  said=$(cat "$dir/err")
  contains "$args without $table: a read that failed" "$said" "could not be read"
  case "$said" in *"$wrong"*) echo "FAIL: $args without $table says \"$wrong\": $said"; fail=1 ;; esac
  psql -X -q "$base dbname=${db}_b" -c "GRANT SELECT ON $table TO $user" >/dev/null
done <<CASES
lookup|pay $code 1|No pay type
reservation|checkout $code|No live reservation
staff|checkout $code|Login refused
role|checkout $code|has no right
CASES
psql -X -q "$base dbname=${db}_b" -c "DROP OWNED BY $user" >/dev/null
admin "DROP ROLE $user"

# A server that takes no changes (a standby, here a database set read-only): a write
# says so, and so does a Connection that asks for a server taking writes.
admin "ALTER DATABASE ${db}_b SET default_transaction_read_only = on"
"$bin/velmora-cli" book --data "$dir/pgdemo" --room "$room" --in 2027-01-05 --out 2027-01-06 --guest Standby \
  2>"$dir/err"
check "a booking on a read-only server" 1 $?
contains "says the server takes no changes" "$(cat "$dir/err")" "takes no changes: it is a standby"
"$bin/velmora-cli" checkin --data "$dir/multi" "$code" 2>"$dir/err"
check "read-write asked of a read-only server" 1 $?
contains "says the server takes no changes" "$(cat "$dir/err")" "takes no changes"
admin "ALTER DATABASE ${db}_b RESET default_transaction_read_only"

# A demo stopped part-way leaves no half hotel on the server either.
admin "CREATE DATABASE ${db}_c" || exit 1
desk "$dir/killed" "Engine=postgres
Connection=$base dbname=${db}_c"
: >"$dir/progress"
"$bin/velmora-cli" demo --data "$dir/killed" --rooms 40 --years 2 --guests 400 --today 2026-06-15 \
  >/dev/null 2>"$dir/progress" &
demo=$!
for _ in $(seq 600); do grep -q "^Guests" "$dir/progress" && break; sleep 0.05; done
kill -9 "$demo" 2>/dev/null; wait "$demo" 2>/dev/null
if grep -q "^Demo hotel made" "$dir/progress"; then
  echo "note: the demo finished before it was stopped"
else
  for table in Reservation Room Guest; do
    check "a stopped demo stored no $table" 0 \
      "$("$bin/velmora-cli" sql --data "$dir/killed" "Select Count(*) From $table" | tail -1)"
  done
fi

# A database of another program (here a table with other columns) is no hotel.
psql -X -q "$base dbname=${db}_c" -c "ALTER TABLE guest DROP COLUMN email" >/dev/null
while IFS='|' read -r args status; do
  # shellcheck disable=SC2086
  "$bin/velmora-cli" $args --data "$dir/killed" >/dev/null 2>"$dir/err"; check "$args on another program's database" "$status" $?
  contains "$args says it is no hotel of ours" "$(cat "$dir/err")" "hotel of this program"
done <<CASES
check|2
backup --to $dir/foreign-copy.mdb|1
checkin 1|1
CASES

# A batch on the server: one login, a result per line.
printf 'pay %s 2\ncheckin 999999\n' "$code" | "$bin/velmora-cli" batch --data "$dir/pgdemo" >"$dir/out" 2>/dev/null
check "a batch with a refused line exits 1" 1 $?
check "its results" "$(printf '1\t0\t\n2\t1\tNo live reservation has the code 999999')" "$(cat "$dir/out")"

if [ "$fail" -eq 0 ]; then echo "all server command checks passed"; fi
exit "$fail"
