#!/usr/bin/env bash
# The desk commands from a script as things go wrong: a batch under one login, output
# that cannot be written, a Config.ini that cannot be read, a file of another program,
# a file another program holds, a full disk, and a demo stopped part-way.
set -u
bin=${VELMORA_BIN:?}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_STATE_HOME=$dir/state XDG_CONFIG_HOME=$dir/config
. "$(dirname "$0")/shell_checks.sh"
cli() { "$bin/velmora-cli" "$@"; }
value() { cli sql --data "$1" "$2" | tail -n +2; }

hotel=$dir/hotel
cli demo --data "$hotel" --rooms 4 --years 1 --guests 20 --seed 2 --today 2026-06-15 >/dev/null 2>&1 ||
  { echo "FAIL: demo"; exit 1; }
room=$(cli availability --data "$hotel" --in 2026-12-20 --out 2026-12-22 | head -1 | cut -f1)
[ -n "$room" ] || { echo "FAIL: no room offered"; exit 1; }

# ---- batch: one login, a result line per command ----
cat >"$dir/lines" <<LINES
book --room $room --in 2026-12-20 --out 2026-12-22 --guest "Ann O'Neill"

# a room sold once: the second booking of its night is refused
book --room $room --in 2026-12-21 --out 2026-12-23 --guest Bea
launder 1
book --room $room
LINES
cli batch --data "$hotel" <"$dir/lines" >"$dir/out" 2>"$dir/err"; check "a batch with refused lines exits 1" 1 $?
check "one result per command" 4 "$(wc -l <"$dir/out")"
code=$(awk -F'\t' '$1 == 1 { print $3 }' "$dir/out")
check "line 1 is done and prints its code" "1	0" "$(head -1 "$dir/out" | cut -f1,2)"
[[ "$code" =~ ^[0-9]+$ ]]; check "book's code ($code)" 0 $?
check "the quoted guest is one word" "Ann O'Neill" "$(value "$hotel" "Select GuestName From Reservation Where Code = '$code'")"
while IFS='|' read -r line status reason; do
  got=$(awk -F'\t' -v n="$line" '$1 == n' "$dir/out")
  check "line $line's status" "$status" "$(cut -f2 <<<"$got")"
  contains "line $line says why" "$got" "$reason"
done <<'CASES'
4|1|is not offered for the stay
5|2|unknown desk command launder
6|2|book: --in YYYY-MM-DD is required
CASES
contains "the batch counts what failed" "$(cat "$dir/err")" "3 of 4 commands failed"
printf 'pay %s 25\ncheckin %s\n' "$code" "$code" | cli batch --data "$hotel" >"$dir/out"
check "a batch whose lines are all done exits 0" 0 $?
check "each line done" "$(printf '1\t0\t\n2\t0\t')" "$(cat "$dir/out")"
check "the payment is stored" "25" "$(value "$hotel" "Select Paid From Reservation Where Code = '$code'")"
echo "checkin $code" | VELMORA_PASSWORD=wrong cli batch --data "$hotel" >"$dir/out" 2>"$dir/err"
check "a batch whose login is refused exits 1" 1 $?
check "and runs no line" "" "$(cat "$dir/out")"
contains "and says so" "$(cat "$dir/err")" "Login refused for Admin"
echo "checkin $code" | cli batch --data "$hotel" extra >/dev/null 2>&1; check "batch takes no argument" 2 $?

# ---- output that cannot be written is a failure ----
while IFS='|' read -r name args; do
  # shellcheck disable=SC2086
  eval cli $args --data "$hotel" >/dev/full 2>"$dir/err"; check "$name to a full disk exits 1" 1 $?
  contains "$name says its output was lost" "$(cat "$dir/err")" "could not be written"
done <<'CASES'
report|report daily-occupancy --date 2026-06-10
availability|availability --in 2027-01-05 --out 2027-01-06
check|check --verbose
login|login Admin ''
help|--help
batch|batch <<<"cancel 1"
CASES
cli book --data "$hotel" --room "$room" --in 2027-01-10 --out 2027-01-11 --guest Lost >/dev/full 2>"$dir/err"
check "book to a full disk exits 1" 1 $?
stored=$(value "$hotel" "Select Code From Reservation Where GuestName = 'Lost'")
[ -n "$stored" ]; check "the booking itself is stored" 0 $?
contains "its code is named on standard error" "$(cat "$dir/err")" "Reservation $stored was stored"

# ---- an unreadable Config.ini is never passed over for BDB.mdb ----
unread=$dir/unread
mkdir "$unread" && cp "$hotel/BDB.mdb" "$unread/" && mkdir "$unread/Config.ini"
while IFS='|' read -r args status; do
  # shellcheck disable=SC2086
  eval cli $args --data "$unread" >/dev/null 2>"$dir/err"; check "$args with Config.ini unreadable" "$status" $?
  contains "$args names Config.ini" "$(cat "$dir/err")" "Config.ini cannot be read"
done <<CASES
check|2
login Admin ''|1
book --room 101 --in 2027-02-01 --out 2027-02-02 --guest X|1
sql 'Select 1'|1
backup --to $dir/unread-copy.mdb|1
CASES
"$bin/CompressDB" --data "$unread"; check "CompressDB with Config.ini unreadable exits 1" 1 $?
rm "$unread/BDB.mdb"
cli initdb --data "$unread" 2>/dev/null; check "initdb with Config.ini unreadable" 1 $?
[ ! -e "$unread/BDB.mdb" ]; check "and makes no BDB.mdb" 0 $?

# ---- a file of another program: its tables have other columns ----
foreign=$dir/foreign
mkdir "$foreign"
sqlite3 "$foreign/BDB.mdb" "Create Table Staff(Login TEXT, Hash TEXT); Create Table Role(X); Create Table Department(X);
  Create Table SysConfig(K, V); Create Table SysCaption(K, V); Insert Into Staff Values('root', 'x');"
while IFS='|' read -r args status; do
  # shellcheck disable=SC2086
  eval cli $args --data "$foreign" >/dev/null 2>"$dir/err"; check "$args on another program's file" "$status" $?
  contains "$args says it is no hotel of ours" "$(cat "$dir/err")" "not a hotel of this program"
done <<CASES
check|2
backup --to $dir/foreign-copy.mdb|1
book --room 101 --in 2027-02-01 --out 2027-02-02 --guest X|1
pay 1 5|1
login Admin ''|1
report daily-occupancy --date 2026-06-10|1
sql 'Select * From Staff'|1
CASES
[ ! -e "$dir/foreign-copy.mdb" ]; check "backup copies no such file" 0 $?

# ---- a file another program holds: said as busy, never as a refusal ----
busy=$dir/busy
mkdir "$busy" && cp "$hotel/BDB.mdb" "$busy/"
# An exclusive lock that readers wait for in either journal mode.
python3 - "$busy/BDB.mdb" 12 >"$dir/holder" <<'PY' &
import sqlite3, sys, time
c = sqlite3.connect(sys.argv[1], isolation_level=None)
c.execute("PRAGMA locking_mode = EXCLUSIVE")
c.execute("BEGIN EXCLUSIVE")
c.execute("Create Table Holder(X)")
print("held", flush=True)
time.sleep(float(sys.argv[2]))
PY
holder=$!
for _ in $(seq 50); do grep -q held "$dir/holder" && break; sleep 0.1; done
for args in "pay $code 5" "checkout $code"; do
  # shellcheck disable=SC2086
  cli $args --data "$busy" 2>"$dir/err"; check "$args while the file is held" 1 $?
  said=$(cat "$dir/err")
  contains "$args says the file is busy" "$said" "Another program is writing to the database"
  for wrong in "has no right" "Login refused" "No pay type" "No live reservation"; do
    case "$said" in *"$wrong"*) echo "FAIL: $args says \"$wrong\" of a busy file: $said"; fail=1 ;; esac
  done
done
kill "$holder" 2>/dev/null; wait "$holder" 2>/dev/null

# ---- a full disk: every refused write names its cause ----
small=$dir/small
mkdir "$small"
# Room for the file and a little more, which a filler then takes.
size=$(( $(stat -c %s "$hotel/BDB.mdb") / 1024 + 4096 ))
if mount -t tmpfs -o "size=${size}k" tmpfs "$small" 2>/dev/null; then
  cp "$hotel/BDB.mdb" "$small/"
  # Free pages for CompressDB to win: the prices of the past.
  cli sql --data "$small" "Delete From RatePlan Where RateDate < #2026-06-01#" >/dev/null ||
    { echo "FAIL: freeing pages"; fail=1; }
  dd if=/dev/zero of="$small/filler" bs=64k status=none 2>/dev/null
  for args in "book --room $room --in 2027-01-20 --out 2027-01-22 --guest Full" "pay $code 5" "cancel $code"; do
    # shellcheck disable=SC2086
    cli $args --data "$small" >/dev/null 2>"$dir/err"; check "${args%% *} on a full disk exits 1" 1 $?
    said=$(cat "$dir/err")
    contains "${args%% *} says the disk is full" "$said" "The disk is full"
    case "$said" in *"cannot rollback"*) echo "FAIL: ${args%% *} says: $said"; fail=1 ;; esac
  done
  "$bin/CompressDB" --data "$small" 2>"$dir/err"; check "CompressDB that fails on a full disk exits 1" 1 $?
  contains "and says the disk is full" "$(cat "$dir/err")" "The disk is full"
  rm -f "$small/filler"
  check "the hotel is whole" ok "$(value "$small" "PRAGMA integrity_check")"
  umount "$small"
else
  echo "skipped: the full-disk cases need a tmpfs mount (root)"
fi

# ---- a demo stopped part-way leaves no half hotel ----
killed=$dir/killed
: >"$dir/progress"
cli demo --data "$killed" --rooms 40 --years 2 --guests 400 --today 2026-06-15 >/dev/null 2>"$dir/progress" &
demo=$!
for _ in $(seq 300); do grep -q "^Guests" "$dir/progress" && break; sleep 0.05; done
kill -9 "$demo" 2>/dev/null; wait "$demo" 2>/dev/null
reservations=$(value "$killed" "Select Count(*) From Reservation")
rooms=$(value "$killed" "Select Count(*) From Room")
if grep -q "^Demo hotel made" "$dir/progress"; then
  echo "note: the demo finished before it was stopped"
else
  check "a stopped demo stored no reservation" 0 "$reservations"
  check "nor rooms" 0 "$rooms"
fi
cli check --data "$killed" >/dev/null; check "and the database holds together" 0 $?
cli demo --data "$killed" --rooms 2 --years 1 --guests 5 >/dev/null 2>&1; check "a new demo is taken without --force" 0 $?

if [ "$fail" -eq 0 ]; then echo "all desk command checks passed"; fi
exit "$fail"
