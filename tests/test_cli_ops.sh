#!/usr/bin/env bash
# The operations an administrator runs from cron or by hand: backup, check, --version,
# data files that fit their folder, the data folder advice, and the log.
set -u
bin=${VELMORA_BIN:?}
lib=${VELMORA_LIB:?}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_STATE_HOME=$dir/state XDG_CONFIG_HOME=$dir/config
log=$XDG_STATE_HOME/velmora/velmora.log
. "$(dirname "$0")/shell_checks.sh"
# Writes rows directly, as a damaged or hand-edited file would hold them: the engine's
# own shell with the program's collation, without the program's unique indexes.
# A sanitized extension loads only into a shell whose sanitizer runtimes came first; the
# shell itself is not ours, so its own leaks are not looked for.
raw() {
  if [ -n "${VELMORA_SANITIZER_PRELOAD:-}" ]; then
    LD_PRELOAD="$VELMORA_SANITIZER_PRELOAD" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
      sqlite3 -cmd ".load $lib/velmora_sqlite" "$@"
  else
    sqlite3 -cmd ".load $lib/velmora_sqlite" "$@"
  fi
}
cli() { "$bin/velmora-cli" "$@"; }

for program in velmora-cli CompressDB; do
  out=$("$bin/$program" --version); check "$program --version exits 0" 0 $?
  [[ "$out" =~ ^$program\ [0-9]+(\.[0-9]+)+$ ]]; check "$program --version says '$out'" 0 $?
done

# ---- backup ----
cli initdb --data "$dir/data" >/dev/null || exit 1
mkdir -m 700 "$dir/private"
cli backup --data "$dir/data" --to "$dir/private/one.mdb" 2>"$dir/err"; check "backup" 0 $?
check "a successful backup is silent, for cron" "" "$(cat "$dir/err")"
check "a backup is logged in one audit line" 1 "$(grep -c "AUDIT account $(id -un): backup of $dir/data/BDB.mdb to $dir/private/one.mdb: done" "$log")"
check "the copy is a sound database" ok "$(raw "$dir/private/one.mdb" 'PRAGMA integrity_check')"
check "the copy holds the data" Admin "$(raw "$dir/private/one.mdb" "Select Name From Staff Where Name = 'Admin'")"
check "a backup in a private folder is the owner's" 600 "$(stat -c %a "$dir/private/one.mdb")"
ls -A "$dir/private" | grep -v '^one.mdb$' >/dev/null; check "no temporary file is left" 1 $?

cli sql --data "$dir/data" "Update Staff Set Code = 'NEW' Where Name = 'Admin'" || exit 1
before=$(md5sum <"$dir/private/one.mdb")
cli backup --data "$dir/data" --to "$dir/private/one.mdb" 2>"$dir/err"; check "backup refuses an existing file" 1 $?
contains "and says how to replace it" "$(cat "$dir/err")" "--force"
check "the existing file is unchanged" "$before" "$(md5sum <"$dir/private/one.mdb")"
cli backup --data "$dir/data" --to "$dir/private/one.mdb" --force; check "backup --force" 0 $?
check "--force replaced it with the current data" NEW "$(raw "$dir/private/one.mdb" "Select Code From Staff Where Name = 'Admin'")"

# A backup that meets a long write (here one holding the file from readers too, past
# the 5 s a statement waits) waits for it, saying so once, and then backs up.
(echo "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; Update Staff Set Code = 'LONG';"; sleep 7; echo "COMMIT;") |
  raw "$dir/data/BDB.mdb" >/dev/null &
sleep 0.5
cli backup --data "$dir/data" --to "$dir/private/late.mdb" 2>"$dir/err"; check "a backup that meets a long write waits" 0 $?
wait
check "and says so once" 1 "$(grep -c "the backup waits for it (up to 60 s)" "$dir/err")"
check "the late backup holds the write" LONG "$(raw "$dir/private/late.mdb" "Select Code From Staff Where Name = 'Admin'")"
check "a backup is one file of its own" delete "$(raw "$dir/private/late.mdb" 'PRAGMA journal_mode')"
cli sql --data "$dir/data" "Update Staff Set Code = 'ADMIN' Where Name = 'Admin'" || exit 1

mkdir "$dir/shared" && chmod 2770 "$dir/shared"
cli backup --data "$dir/data" --to "$dir/shared/two.mdb"; check "backup into a shared folder" 0 $?
check "a backup in a group's folder is the group's too" 660 "$(stat -c %a "$dir/shared/two.mdb")"

while IFS='|' read -r args status; do
  # shellcheck disable=SC2086
  cli backup $args >/dev/null 2>&1; check "backup $args" "$status" $?
done <<CASES
--data $dir/data|2
--data $dir/data --to|2
--data $dir/data --to $dir/nowhere/x.mdb|1
--data $dir/data --to $dir/private|1
--data $dir/none --to $dir/private/three.mdb|1
CASES
[ ! -e "$dir/private/three.mdb" ]; check "a failed backup leaves no file" 0 $?

# ---- restore ----
# A writer killed in the middle of a change, as a desk that dies while saving: its
# journal (or log) stays beside the file it was writing.
killed_writer() {
  rm -f "$dir/fifo" "$dir/ready" && mkfifo "$dir/fifo"
  sqlite3 -cmd ".load $lib/velmora_sqlite" "$1" <"$dir/fifo" >"$dir/ready" 2>&1 &
  local writer=$!
  exec 3>"$dir/fifo"
  echo "PRAGMA journal_mode = $2; PRAGMA cache_size = 1; BEGIN; Insert Into Guest (ID, Name, IsDelete) Select 'K' || value, 'Killed', 0 From generate_series(1, 20000); Select 'ready';" >&3
  for _ in $(seq 100); do grep -q ready "$dir/ready" && break; sleep 0.1; done
  kill -9 $writer; wait $writer 2>/dev/null
  exec 3>&-
}
guests() { cli sql --data "$1" "Select Count(*) As N From Guest" | tail -1; }
cli initdb --data "$dir/hotel" >/dev/null || exit 1
cli sql --data "$dir/hotel" "Insert Into Guest (ID, Name, IsDelete) Values ('{G1}', 'Kept', 0)" || exit 1
cli backup --data "$dir/hotel" --to "$dir/private/hotel.mdb" || exit 1
cli sql --data "$dir/hotel" "Insert Into Guest (ID, Name, IsDelete) Values ('{G2}', 'Later', 0)" || exit 1

while IFS='|' read -r args; do
  eval "set -- $args"
  cli restore "$@" >/dev/null 2>"$dir/err"; check "restore $args: wrong usage" 2 $?
done <<CASES
--data "$dir/hotel"
--data "$dir/hotel" "$dir/private/hotel.mdb" extra
--data "$dir/hotel" --force "$dir/private/hotel.mdb"
CASES

# Backups that are not restored, each leaving the hotel as it was: the name, why.
echo "shopping list" >"$dir/private/notes.mdb"
cp "$dir/private/hotel.mdb" "$dir/private/newer.mdb" && raw "$dir/private/newer.mdb" "PRAGMA user_version = 99"
cp "$dir/private/hotel.mdb" "$dir/private/damaged.mdb"
dd if=/dev/zero of="$dir/private/damaged.mdb" bs=4096 seek=5 count=2 conv=notrunc status=none
raw "$dir/private/other.mdb" "Create Table Notes (Line Text)"
while IFS='|' read -r backup why; do
  cli restore --data "$dir/hotel" "$dir/private/$backup" 2>"$dir/err"; check "restore of $backup is refused" 1 $?
  contains "restore of $backup says why" "$(cat "$dir/err")" "$why"
  check "restore of $backup leaves the hotel" 2 "$(guests "$dir/hotel")"
done <<'CASES'
missing.mdb|there is no file
notes.mdb|cannot be read
newer.mdb|was made by a newer Velmora (layout 99
damaged.mdb|is damaged
other.mdb|is not a Velmora backup
CASES
check "nothing was left in the data folder" "BDB.mdb" "$(ls "$dir/hotel" | grep -v -- -desks)"

# Open at desks: refused, naming how many.
flock -s "$dir/hotel/BDB.mdb-desks" sleep 3 &
flock -s "$dir/hotel/BDB.mdb-desks" sleep 3 &
sleep 0.5
cli restore --data "$dir/hotel" "$dir/private/hotel.mdb" 2>"$dir/err"; check "a restore while desks are open" 1 $?
contains "names how many" "$(cat "$dir/err")" "2 desks have the hotel open"
wait
check "and leaves the hotel" 2 "$(guests "$dir/hotel")"

# Over a file a killed desk left a journal beside, in either journal mode: the hotel is
# the backup's, whole, and what it replaced is kept (without the half-made change).
for mode in delete wal; do
  killed_writer "$dir/hotel/BDB.mdb" $mode
  ls "$dir/hotel" | grep -q -- '-journal$\|-wal$'; check "the killed writer ($mode) left its journal" 0 $?
  cli restore --data "$dir/hotel" "$dir/private/hotel.mdb" 2>"$dir/err"; check "restore over it ($mode)" 0 $?
  check "the hotel is the backup's ($mode)" 1 "$(guests "$dir/hotel")"
  check "and is sound ($mode)" "" "$(cli check --data "$dir/hotel")"
  ls "$dir/hotel" | grep -q -- '-journal$\|-wal$\|-shm$'; check "no stale journal is left ($mode)" 1 $?
  kept=$(ls "$dir/hotel" | grep '^BDB-before-restore-.*\.mdb$' | tail -1)
  contains "says where the replaced hotel is kept ($mode)" "$(cat "$dir/err")" "kept as $dir/hotel/$kept"
  check "the replaced hotel is kept without the half change ($mode)" 2 "$(raw "$dir/hotel/$kept" 'Select Count(*) From Guest')"
  rm "$dir/hotel/$kept"
  cli sql --data "$dir/hotel" "Insert Into Guest (ID, Name, IsDelete) Values ('{G2}', 'Later', 0)" || exit 1
done
contains "a restore is audited with the account" "$(grep "restore of" "$log" | tail -1)" \
  "AUDIT account $(id -un): restore of $dir/private/hotel.mdb into $dir/hotel/BDB.mdb: done; the replaced hotel kept as"

# Config.ini naming the copy an older restore made: the hotel goes back to BDB.mdb.
cp "$dir/hotel/BDB.mdb" "$dir/hotel/BDB20250101120000.mdb"
printf '[Config]\nDBName=BDB20250101120000.mdb\n' >"$dir/hotel/Config.ini"
cli restore --data "$dir/hotel" "$dir/private/hotel.mdb" 2>"$dir/err"; check "restore over an older restore's name" 0 $?
contains "says Config.ini names BDB.mdb again" "$(cat "$dir/err")" "it names BDB.mdb again"
contains "Config.ini names BDB.mdb" "$(cat "$dir/hotel/Config.ini")" "DBName=BDB.mdb"
check "the hotel opens from it" 1 "$(guests "$dir/hotel")"

# In a shared folder the restored hotel, and the desks' lock file, are the group's.
mkdir -p "$dir/desks" && chmod 2770 "$dir/desks"
cli initdb --data "$dir/desks/restored" >/dev/null || exit 1
cli restore --data "$dir/desks/restored" "$dir/private/hotel.mdb" 2>/dev/null; check "restore into a shared folder" 0 $?
check "the restored hotel is the group's" 660 "$(stat -c %a "$dir/desks/restored/BDB.mdb")"
check "and so is the desks' lock file" 660 "$(stat -c %a "$dir/desks/restored/BDB.mdb-desks")"

# ---- the desks' lock works for every member of the folder's group ----
# Two accounts of one group (numbers only: no account needs to exist) share a data
# folder. The lock file the first one makes is the group's, so the second one's
# compaction sees a desk of either account, and is not kept out by the file itself.
if [ "$(id -u)" = 0 ] && command -v setpriv >/dev/null; then
  as() { # uid, command...
    local uid=$1; shift
    setpriv --reuid="$uid" --regid=4242 --clear-groups --inh-caps=-all \
      env HOME="$dir/home$uid" XDG_STATE_HOME="$dir/home$uid/state" XDG_CONFIG_HOME="$dir/home$uid/config" "$@"
  }
  mkdir -p "$dir/group" "$dir/home4243" "$dir/home4244"
  chgrp 4242 "$dir/group" && chmod 2770 "$dir/group"
  chown 4243 "$dir/home4243"; chown 4244 "$dir/home4244"
  chmod 755 "$dir"
  as 4243 "$bin/velmora-cli" initdb --data "$dir/group" >/dev/null; check "the first account makes the hotel" 0 $?
  as 4243 "$bin/CompressDB" --data "$dir/group"; check "the first account's compaction" 0 $?
  check "the lock file is the group's" "660 4242" "$(stat -c '%a %g' "$dir/group/BDB.mdb-desks")"
  as 4244 "$bin/CompressDB" --data "$dir/group"
  contains "the other account's compaction is not kept out" "$(tail -1 "$dir/home4244/state/velmora/velmora.log")" "pages free"
  as 4244 flock -s "$dir/group/BDB.mdb-desks" sleep 2 &
  sleep 0.5
  as 4243 "$bin/CompressDB" --data "$dir/group"
  contains "a desk of the other account is seen" "$(tail -1 "$dir/home4243/state/velmora/velmora.log")" "another desk has the file open"
  cp "$dir/private/hotel.mdb" "$dir/group/saved.mdb" && chmod 644 "$dir/group/saved.mdb"
  as 4243 "$bin/velmora-cli" restore --data "$dir/group" "$dir/group/saved.mdb" 2>"$dir/err"
  check "and keeps a restore out" 1 $?
  contains "naming it" "$(cat "$dir/err")" "1 desk has the hotel open"
  wait
  as 4244 "$bin/velmora-cli" restore --data "$dir/group" "$dir/group/saved.mdb" 2>"$dir/err"
  check "the other account restores when no desk is open" 0 $?
  check "the restored hotel is the group's" "660 4242" "$(stat -c '%a %g' "$dir/group/BDB.mdb")"
  as 4243 "$bin/velmora-cli" sql --data "$dir/group" "Insert Into Guest (ID, Name, IsDelete) Values ('{G9}', 'Both', 0)"
  check "which the first account writes" 0 $?
  # While a desk has it open the file keeps a write-ahead log, made like the file.
  (echo "PRAGMA journal_mode = WAL; Update Staff Set Code = 'X' Where 1 = 0;"; sleep 2) |
    as 4243 sqlite3 "$dir/group/BDB.mdb" >/dev/null &
  sleep 0.7
  check "its write-ahead log is the group's" "660 4242" "$(stat -c '%a %g' "$dir/group/BDB.mdb-wal")"
  check "and so is the log's index" "660 4242" "$(stat -c '%a %g' "$dir/group/BDB.mdb-shm")"
  as 4244 "$bin/velmora-cli" sql --data "$dir/group" "Update Guest Set Name = 'Other' Where ID = '{G9}'"
  check "which the other account writes through" 0 $?
  wait
  chmod 700 "$dir"
fi

# ---- data files fit the folder; a folder that cannot be made says what to do ----
cli initdb --data "$dir/desks/hotel" >/dev/null; check "initdb under a shared folder" 0 $?
check "a folder made in a shared one is shared too" 2770 "$(stat -c %a "$dir/desks/hotel")"
check "and so is the database in it" 660 "$(stat -c %a "$dir/desks/hotel/BDB.mdb")"
cli initdb --data "$dir/private/hotel" >/dev/null; check "initdb under a private folder" 0 $?
check "a folder made in a private one is private" 700 "$(stat -c %a "$dir/private/hotel")"
cli initdb --data "$dir/desks" >/dev/null; check "initdb in a shared folder" 0 $?
check "a database in a shared folder is the group's" 660 "$(stat -c %a "$dir/desks/BDB.mdb")"
: >"$dir/plainfile"
cli initdb --data "$dir/plainfile/data" 2>"$dir/err"; check "initdb where no folder can be made" 1 $?
contains "it says how to make the shared folder" "$(cat "$dir/err")" "install -d -m 2770 -g velmora $dir/plainfile/data/"
contains "or to choose another" "$(cat "$dir/err")" "--data DIR"
cli check --data "$dir/missing" 2>"$dir/err"; check "check without a data folder" 2 $?
contains "it says what to do" "$(cat "$dir/err")" "--data DIR"

# ---- the log: engine errors with their statement, never the values ----
cli sql --data "$dir/data" "Select Name From Staff Where Password = 'topsecret' And Nope = 1" 2>"$dir/err"
check "a failure is one line on stderr" "no such column: Nope" "$(cat "$dir/err")"
contains "the log has it with its statement" "$(grep velmora-cli "$log" | tail -1)" "no such column: Nope | statement: Select Name From Staff Where Password = '?' And Nope = 1"
grep -q topsecret "$log" "$dir/err"; check "no quoted value is logged" 1 $?
"$bin/CompressDB" --data "$dir/data"; check "CompressDB" 0 $?
contains "what CompressDB did is logged" "$(cat "$log")" "CompressDB $dir/data/BDB.mdb: "

# ---- check ----
# A small hotel that holds together: one room, one reservation with a night, a
# service line and a payment, and a cancelled one whose night is not live.
base=$dir/base
cli initdb --data "$base" >/dev/null || exit 1
raw "$base/BDB.mdb" "
  Insert Into Room(ID, Name, IsDelete) Values('{R1}', '101', 0);
  Insert Into Reservation(ID, Code, Status, RoomID, RoomTotal, ServiceTotal, Discount, Tax, Total, Paid, Balance, IsDelete)
    Values('{A}', 'A1', 7, '{R1}', 90, 10, 0, 0, 100, 40, 60, 0);
  Insert Into RoomOccupation(ID, RoomID, ReservationID, ReservationStatus, OccupationDate, Rate, IsDelete)
    Values('{N1}', '{R1}', '{A}', 7, '2026-05-01', 90, 0);
  Insert Into ReservationService(ID, ReservationID, Rate, Quantity, Subtotal, IsDelete) Values('{S1}', '{A}', 5, 2, 10, 0);
  Insert Into ReservationPayment(ID, ReservationID, Total, IsDelete) Values('{P1}', '{A}', 40, 0);
  Insert Into Reservation(ID, Code, Status, RoomID, RoomTotal, ServiceTotal, Discount, Tax, Total, Paid, Balance, IsDelete)
    Values('{C}', 'C1', 5, '{R1}', 90, 0, 0, 0, 90, 0, 90, 0);
  Insert Into RoomOccupation(ID, RoomID, ReservationID, ReservationStatus, OccupationDate, Rate, IsDelete)
    Values('{N2}', '{R1}', '{C}', 5, '2026-05-01', 90, 1);" || exit 1
# The program's unique indexes would refuse the broken rows: they go first.
for index in $(raw "$base/BDB.mdb" "Select name From sqlite_master Where type = 'index' And sql Like '%UNIQUE%'"); do
  raw "$base/BDB.mdb" "Drop Index [$index]" || exit 1
done
# case | statements that break it | exit | expected line (empty: none)
while IFS='|' read -r name statements status expected; do
  mkdir "$dir/case" && cp "$base/BDB.mdb" "$dir/case/"
  [ -z "$statements" ] || raw "$dir/case/BDB.mdb" "$statements" || { echo "FAIL: fixture of $name"; fail=1; }
  out=$(cli check --data "$dir/case" 2>&1); check "check: $name exits $status" "$status" $?
  if [ -n "$expected" ]; then contains "check: $name" "$out" "$expected"; fi
  if [ "$status" = 0 ]; then check "check: $name prints nothing, for cron" "" "$out"; fi
  rm -rf "$dir/case"
done <<'CASES'
the clean hotel||0|
a live night claimed twice|Insert Into Reservation(ID, Code, Status, IsDelete, RoomTotal, Total, Balance) Values('{B}', 'B1', 1, 0, 80, 80, 80); Insert Into RoomOccupation(ID, RoomID, ReservationID, OccupationDate, Rate, IsDelete) Values('{N3}', '{R1}', '{B}', '2026-05-01 00:00:00', 80, 0)|1|night claimed twice: room 101 on 2026-05-01 by A1, B1
a night of a reservation that is gone|Insert Into RoomOccupation(ID, RoomID, ReservationID, OccupationDate, Rate, IsDelete) Values('{N3}', '{R1}', '{GONE}', '2026-06-01', 80, 0)|1|room-nights without a live reservation: 1 night(s) from 2026-06-01 of {GONE} (no such reservation)
a live night of a deleted reservation|Update Reservation Set IsDelete = 1 Where ID = '{A}'|1|room-nights without a live reservation: 1 night(s) from 2026-05-01 of {A} (reservation A1 is deleted)
a live night of a cancelled reservation|Update RoomOccupation Set IsDelete = 0 Where ID = '{N2}'|1|room-nights without a live reservation: 1 night(s) from 2026-05-01 of {C} (reservation C1 is cancelled)
a room total that is not its nights|Update RoomOccupation Set Rate = 85 Where ID = '{N1}'|1|totals differ from lines: reservation A1 room total 90.00, its room-nights 85.00
a service total that is not its lines|Insert Into ReservationService(ID, ReservationID, Subtotal, IsDelete) Values('{S2}', '{A}', 7.5, 0)|1|totals differ from lines: reservation A1 service total 10.00, its service lines 17.50
a deleted service line does not count|Insert Into ReservationService(ID, ReservationID, Subtotal, IsDelete) Values('{S2}', '{A}', 7.5, 1)|0|
paid that is not its payments|Update Reservation Set Paid = 50, Balance = 50 Where ID = '{A}'|1|totals differ from lines: reservation A1 paid 50.00, its payment lines 40.00
a balance that is not total less paid|Update Reservation Set Balance = 61 Where ID = '{A}'|1|totals differ from lines: reservation A1 balance 61.00, total less paid 60.00
CASES

# Asked, a clean check says so; the audit keeps each check's count and first lines.
mkdir "$dir/case" && cp "$base/BDB.mdb" "$dir/case/"
check "check --verbose says it is clean" "No problems found in $dir/case/BDB.mdb" "$(cli check --verbose --data "$dir/case" 2>&1)"
contains "a clean check is audited" "$(tail -1 "$log")" "check of $dir/case/BDB.mdb: no problems"
raw "$dir/case/BDB.mdb" "Update Reservation Set Balance = 61 Where ID = '{A}'; Update Reservation Set Paid = 50 Where ID = '{A}'"
cli check --data "$dir/case" >/dev/null
contains "a failed check is audited with its count and first line" "$(tail -1 "$log")" \
  "check of $dir/case/BDB.mdb: 2 problem(s): totals differ from lines: reservation A1 paid 50.00"
rm -rf "$dir/case"

# A file damaged on disk: the engine's check finds it; one whose table of tables is
# damaged cannot be opened at all.
mkdir "$dir/case" && cp "$base/BDB.mdb" "$dir/case/"
dd if=/dev/zero of="$dir/case/BDB.mdb" bs=4096 seek=5 count=2 conv=notrunc status=none
out=$(cli check --data "$dir/case" 2>/dev/null); check "check: a damaged file exits 1" 1 $?
[[ "$out" == integrity:* ]]; check "check: a damaged file is reported ($out)" 0 $?
dd if=/dev/zero of="$dir/case/BDB.mdb" bs=1 seek=100 count=3996 conv=notrunc status=none
out=$(cli check --data "$dir/case" 2>&1); check "check: a file that cannot be opened exits 2" 2 $?
contains "check: and says why" "$out" "malformed"
rm -rf "$dir/case"
mkdir "$dir/case" && echo "not a database" >"$dir/case/BDB.mdb"
cli check --data "$dir/case" >/dev/null 2>&1; check "check: a file that is no database exits 2" 2 $?
cli check --data "$dir/case" extra >/dev/null 2>&1; check "check: wrong arguments exit 2" 2 $?

# A hotel made by the program's own operations holds together.
cli demo --data "$dir/demo" --rooms 8 --years 1 --guests 60 >/dev/null 2>&1 || { echo "FAIL: demo"; fail=1; }
out=$(cli check --data "$dir/demo"); check "check: the demo hotel is clean ($out)" 0 $?

# ---- card numbers are kept as their last four digits ----
cli initdb --data "$dir/cards" >/dev/null || exit 1
cli sql --data "$dir/cards" "Insert Into Guest(ID, Name, CreditCardNo, IsDelete) Values('{G1}', 'Ann Lee', '4111 1111 1111 1111', 0), ('{G2}', 'Bo Ng', '**** **** **** 4242', 0)" || exit 1
cli sql --data "$dir/cards" "Insert Into ReservationPayment(ID, ReservationID, CreditCardNo, IsDelete) Values('{P1}', '{A}', '5500-0000-0000-0004', 0)" || exit 1
out=$(cli check --data "$dir/cards"); check "check: whole card numbers are problems" 1 $?
contains "check: names the guest" "$out" "card: guest Ann Lee keeps a whole card number"
contains "check: names the payment" "$out" "card: payment of reservation {A} keeps a whole card number"
check "check: a masked number is no problem" 2 "$(echo "$out" | grep -c '^card:')"
mkdir -m 700 "$dir/vault"
out=$(cli mask-cards --data "$dir/cards" --backup "$dir/vault/before.bak"); check "mask-cards" 0 $?
contains "mask-cards says how many" "$out" "Masked 2 card number(s)"
check "the backup keeps the whole numbers" "4111 1111 1111 1111" "$(raw "$dir/vault/before.bak" "Select CreditCardNo From Guest Where ID = '{G1}'")"
check "the backup is the owner's" 600 "$(stat -c %a "$dir/vault/before.bak")"
check "the guest keeps the last four" "**** **** **** 1111" "$(raw "$dir/cards/BDB.mdb" "Select CreditCardNo From Guest Where ID = '{G1}'")"
check "the payment keeps the last four" "**** **** **** 0004" "$(raw "$dir/cards/BDB.mdb" "Select CreditCardNo From ReservationPayment Where ID = '{P1}'")"
check "a masked number is left" "**** **** **** 4242" "$(raw "$dir/cards/BDB.mdb" "Select CreditCardNo From Guest Where ID = '{G2}'")"
out=$(cli check --data "$dir/cards"); check "check: clean after mask-cards ($out)" 0 $?
# Nothing is masked without its backup.
cli sql --data "$dir/cards" "Update Guest Set CreditCardNo = '4111111111111111' Where ID = '{G1}'" || exit 1
cli mask-cards --data "$dir/cards" --backup "$dir/nowhere/x.bak" >/dev/null 2>"$dir/err"; check "mask-cards without a backup fails" 1 $?
contains "and says why" "$(cat "$dir/err")" "not masked"
check "and masks nothing" "4111111111111111" "$(raw "$dir/cards/BDB.mdb" "Select CreditCardNo From Guest Where ID = '{G1}'")"
out=$(cli mask-cards --data "$dir/cards"); check "mask-cards with its own backup" 0 $?
ls "$dir/cards"/VelmoraBeforeMaskCards*.bak >/dev/null 2>&1; check "beside the database" 0 $?

# ---- files with guest data are made like the program's other files ----
cli sql --data "$dir/cards" "Insert Into Reservation(ID, Code, Status, BuildTime, GuestName, Total, Balance, IsDelete) Values('{R1}', '260314007', 7, '2026-03-14 10:22:05', 'Ann Lee', 10, 10, 0)" || exit 1
for folder in private shared; do
  want=600; [ "$folder" = shared ] && want=660
  for format in csv html xlsx txt; do
    cli report --data "$dir/cards" guest --date 2026-03-14 --format "$format" --out "$dir/$folder/guests.$format"
    check "a $format report in a $folder folder is made $want" "$want" "$(stat -c %a "$dir/$folder/guests.$format")"
  done
  cli invoice --data "$dir/cards" 260314007 "$dir/$folder/INV.pdf" >/dev/null
  check "an invoice in a $folder folder is made $want" "$want" "$(stat -c %a "$dir/$folder/INV.pdf")"
  check "and keeps the folder's group" "$(stat -c %g "$dir/$folder")" "$(stat -c %g "$dir/$folder/INV.pdf")"
done

# ---- logins that resist guessing ----
for name in Admin Nobody; do
  for guess in 1 2 3; do cli login --data "$dir/cards" "$name" "guess$guess" >/dev/null 2>&1; done
  printf '\n' | cli login --data "$dir/cards" "$name" >/dev/null 2>"$dir/err"; check "$name waits after three failures" 1 $?
  contains "$name is told how long" "$(cat "$dir/err")" "try again in"
done
check "the count is kept in the database" 3 "$(raw "$dir/cards/BDB.mdb" "Select Failures From LoginFailure Where Name = 'admin'")"
raw "$dir/cards/BDB.mdb" "Update LoginFailure Set NextTry = 0"
printf '\n' | cli login --data "$dir/cards" Admin >/dev/null 2>&1; check "after the wait the right password logs in" 0 $?
check "and the count starts again" 0 "$(raw "$dir/cards/BDB.mdb" "Select Count(*) From LoginFailure Where Name = 'admin'")"
cli --help | grep -q "Give the password on standard input"; check "--help asks for the password on standard input" 0 $?

# ---- no password on screen or in the log ----
mkdir -m 700 "$dir/pw"
printf '[Database]\nEngine=postgres\nConnection=host=/nonexistent dbname=hotel user=desk password=hunter2\n' >"$dir/pw/Config.ini"
rm -f "$log"
cli check --data "$dir/pw" >"$dir/out" 2>"$dir/err"
cat "$dir/out" "$dir/err" "$log" 2>/dev/null | grep -q hunter2; check "a password in Connection is shown nowhere" 1 $?
rm -f "$log"
cli copy --from "postgresql://desk:hunter2@/hotel?host=/nonexistent" --to "$dir/copied" >"$dir/out" 2>"$dir/err"
check "a copy from an unreachable server fails" 1 $?
contains "and names the server" "$(cat "$dir/err")" "postgresql://desk:***@/hotel"
cat "$dir/out" "$dir/err" "$log" 2>/dev/null | grep -q hunter2; check "copy shows and logs no password" 1 $?
cli copy --from "host=/nonexistent password='a b' dbname=x" --to "$dir/copied" >"$dir/out" 2>"$dir/err"
cat "$dir/err" "$log" 2>/dev/null | grep -q "a b'"; check "a quoted password is hidden too" 1 $?

exit $fail
