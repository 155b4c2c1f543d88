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
grep -q "No problems found" "$dir/out"; check "check says so" 0 $?

if [ "$fail" -eq 0 ]; then echo "all server command checks passed"; fi
exit "$fail"
