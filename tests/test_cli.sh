#!/usr/bin/env bash
# Drives velmora-cli and CompressDB as an administrator's script would.
set -u
bin=${VELMORA_BIN:?}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
# A session's runtime folder, as a desktop has it: without one Qt says so on stderr.
export XDG_RUNTIME_DIR="$dir/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
. "$(dirname "$0")/shell_checks.sh"
# Under the sanitizers every report goes to a file of its own, looked for at the end: a
# command expected to fail must not hide one behind its exit status.
if [ -n "${VELMORA_SANITIZER_PRELOAD:-}" ]; then
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}log_path=$dir/sanitizer"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}log_path=$dir/sanitizer"
fi

"$bin/velmora-cli" initdb --data "$dir/data" >/dev/null; check "initdb creates" 0 $?
[ -f "$dir/data/BDB.mdb" ]; check "database file exists" 0 $?
# Password digests and card details: the owner's eyes only.
check "data folder is the owner's only" 700 "$(stat -c %a "$dir/data")"
check "database is the owner's only" 600 "$(stat -c %a "$dir/data/BDB.mdb")"
"$bin/velmora-cli" initdb --data "$dir/deep/er/data" >/dev/null; check "initdb creates missing parents" 0 $?
check "a created parent is the owner's only" 700 "$(stat -c %a "$dir/deep")"
"$bin/velmora-cli" initdb --data "$dir/data" 2>/dev/null; check "initdb refuses to overwrite" 1 $?
"$bin/velmora-cli" initdb --data "$dir/data" --force >/dev/null; check "initdb --force" 0 $?
"$bin/velmora-cli" initdb --data "$dir/data" --if-missing; check "initdb --if-missing keeps the file" 0 $?
"$bin/velmora-cli" initdb --data "$dir/other" --if-missing >/dev/null; check "initdb --if-missing creates" 0 $?
[ -f "$dir/other/BDB.mdb" ]; check "initdb --if-missing made the file" 0 $?

out=$("$bin/velmora-cli" sql --data "$dir/data/" "Select Name, Status From Staff Where Name = 'ADMIN'")
check "sql prints header and rows" "$(printf 'Name\tStatus\nAdmin\t1')" "$out"
"$bin/velmora-cli" sql --data "$dir/data" "Insert Into Department(ID, Name, IsDelete) Values('{X}', 'O''Hara', 0)"
check "sql runs a statement without rows" 0 $?
out=$("$bin/velmora-cli" sql --data "$dir/data" "Select Name From Department Where Name Like '%o''h%'")
check "quoted names round-trip" "$(printf "Name\nO'Hara")" "$out"
# One statement at a time: a second one is refused and nothing runs. Semicolons inside
# quotes, bracketed names and comments, and a trailing semicolon or comment, are fine.
while IFS='|' read -r text expected; do
  "$bin/velmora-cli" sql --data "$dir/data" "$text" >/dev/null 2>"$dir/err"
  check "sql: $text" "$expected" $?
done <<'CASES'
Select Name From Department Where Name = 'a;b'|0
Select Name As [x;y] From Department|0
Select Name From Department -- one; two|0
Select Name From Department /* ; Delete From Staff */ Where 1 = 1|0
Select Name From Department ;  |0
Select Name From Department;;|0
Update Staff Set Code = 'X'; Delete From Staff|1
Update Staff Set Code = 'X';Select * From Nowhere|1
Update Staff Set Code = 'X'; garbage|1
CASES
"$bin/velmora-cli" sql --data "$dir/data" "$(printf 'Update Staff Set Code = %s; -- and\nDelete From Staff' "'X'")" 2>/dev/null
check "sql: a second statement on the next line" 1 $?
out=$("$bin/velmora-cli" sql --data "$dir/data" "Select Code From Staff Where Name = 'Admin'")
check "refused texts ran nothing" "$(printf 'Code\nADMIN')" "$out"
"$bin/velmora-cli" sql --data "$dir/data" "Delete From Department Where ID = '{X}'; Delete From Staff" 2>"$dir/err"
grep -q "more than one statement" "$dir/err"; check "the refusal says why" 0 $?
"$bin/velmora-cli" sql --data "$dir/data" "Update Department Set Name = 'X'; Delete From Department" 2>/dev/null
check "sql refuses two statements" 1 $?
out=$("$bin/velmora-cli" sql --data "$dir/data" "Select Count(*) As N From Department Where Name = 'X'" | tail -1)
check "and runs neither" 0 "$out"
# Cells keep to one line; numbers are written as the shortest text that reads back the same.
out=$("$bin/velmora-cli" sql --data "$dir/data" "Select 'a' || char(9) || 'b' || char(10) || 'c' || char(13) As [T], 0.1 + 0.2 As F, 85.5 As G, 2.0 As H, Null As N, -42 As I, 'Muñoz' As U")
check "sql cells and numbers" "$(printf 'T\tF\tG\tH\tN\tI\tU\na b\\nc\t0.30000000000000004\t85.5\t2\t\t-42\tMuñoz')" "$out"
"$bin/velmora-cli" sql --data "$dir/data" "Select * From Staff" >/dev/full 2>"$dir/err"
check "sql output that cannot be written exits 1" 1 $?
grep -q "Cannot write" "$dir/err"; check "and says so" 0 $?
"$bin/velmora-cli" sql --data "$dir/data" "Select * From Nowhere" 2>"$dir/err"
check "engine errors exit 1" 1 $?
[ -s "$dir/err" ]; check "engine errors go to stderr" 0 $?

out=$("$bin/velmora-cli" login --data "$dir/data" Admin "")
check "admin logs in" 0 $?
check "login prints the name first" "Admin" "$(echo "$out" | head -1)"
echo "$out" | grep -q 'MainForm.MonthlySaleReportAction;'; check "admin holds every right" 0 $?
"$bin/velmora-cli" login --data "$dir/data" Admin wrong >/dev/null 2>&1; check "wrong password exits 1" 1 $?
# Without the password argument it is one line of standard input (kept out of ps and
# the shell's history); a line end of either kind ends it.
while IFS='|' read -r input expected; do
  printf "$input" | "$bin/velmora-cli" login --data "$dir/data" Admin >"$dir/out" 2>"$dir/err"
  check "login reads the password from stdin: '$input'" "$expected" $?
done <<'CASES'
\n|0
|1
\r\n|0
wrong\n|1
\nwrong\n|0
CASES
printf '\n' | "$bin/velmora-cli" login --data "$dir/data" Admin >"$dir/out"
check "a login from stdin prints the name" "Admin" "$(head -1 "$dir/out")"
"$bin/velmora-cli" login --data "$dir/data" Admin </dev/null 2>"$dir/err"
grep -q "standard input" "$dir/err"; check "no password at all is said" 0 $?

# Wrong usage: exit 2 and one line on stderr that says what and points to --help.
while IFS='|' read -r args; do
  eval "set -- $args"
  "$bin/velmora-cli" "$@" >"$dir/out" 2>"$dir/err"
  check "usage error exits 2: $args" 2 $?
  check "usage error is one line: $args" 1 "$(wc -l <"$dir/err")"
  grep -q -- "--help" "$dir/err"; check "usage error points to --help: $args" 0 $?
  check "usage error prints nothing on stdout: $args" "" "$(cat "$dir/out")"
done <<CASES
--data "$dir/data"
frobnicate
--data
sql --data "$dir/data"
sql --data "$dir/data" "Select 1" "Select 2"
login --data "$dir/data"
login --data "$dir/data" Admin x y
initdb --data "$dir/data" --force --if-missing
demo --data "$dir/bad" --rooms
demo --data "$dir/bad" --rooms 0
availability --data "$dir/data" --in 2030-03-10
report --data "$dir/data" guest
invoice --data "$dir/data" 1
CASES
grep -q "needs a value" <("$bin/velmora-cli" demo --data "$dir/bad" --rooms 2>&1); check "the line says what is wrong" 0 $?

# The demo hotel: made where there is none, refused over a hotel, replaced with --force.
demo=(--rooms 4 --years 1 --guests 30 --today 2024-03-15)
out=$("$bin/velmora-cli" demo --data "$dir/demo" "${demo[@]}" --seed 5 2>"$dir/err"); check "demo makes a hotel in a new folder" 0 $?
check "demo makes its folder the owner's only" 700 "$(stat -c %a "$dir/demo")"
check "demo counts the rooms" "Room	4" "$(echo "$out" | grep '^Room	')"
check "demo counts the guests" "Guest	30" "$(echo "$out" | grep '^Guest	')"
booked=$(echo "$out" | sed -n 's/^Reservation\t//p')
[ "${booked:-0}" -gt 20 ]; check "demo books stays (got ${booked:-none})" 0 $?
grep -q "Reservations" "$dir/err"; check "demo shows its progress on stderr" 0 $?
listing="Select Code, GuestName, Room, CheckInDate, CheckOutDate, Status, Total From Reservation Order By Code"
first=$("$bin/velmora-cli" sql --data "$dir/demo" "$listing")
"$bin/velmora-cli" demo --data "$dir/demo" "${demo[@]}" --seed 5 >/dev/null 2>"$dir/err"; check "demo refuses a hotel" 1 $?
grep -q -- "--force" "$dir/err"; check "the refusal tells about --force" 0 $?
check "a refused demo changes nothing" "$first" "$("$bin/velmora-cli" sql --data "$dir/demo" "$listing")"
out=$("$bin/velmora-cli" demo --data "$dir/demo" "${demo[@]}" --seed 6 --force 2>/dev/null); check "demo --force" 0 $?
check "--force replaces the hotel, it does not add one" "Room	4" "$(echo "$out" | grep '^Room	')"
[ "$first" != "$("$bin/velmora-cli" sql --data "$dir/demo" "$listing")" ]; check "another seed, another hotel" 0 $?
"$bin/velmora-cli" demo --data "$dir/again" "${demo[@]}" --seed 5 >/dev/null 2>&1; check "demo in a second folder" 0 $?
check "the same seed makes the same hotel" "$first" "$("$bin/velmora-cli" sql --data "$dir/again" "$listing")"
"$bin/velmora-cli" demo --data "$dir/data" "${demo[@]}" >/dev/null 2>&1; check "demo fills a delivered database" 0 $?
for bad in "--rooms 0" "--years x" "--guests" "--today 2024-13-01" "extra"; do
  "$bin/velmora-cli" demo --data "$dir/bad" $bad >/dev/null 2>&1; check "demo rejects $bad" 2 $?
done
[ ! -e "$dir/bad" ]; check "rejected arguments create nothing" 0 $?
# Invoice and receipt of a stored reservation.
"$bin/velmora-cli" sql --data "$dir/data" "Insert Into Reservation(ID, Code, Status, BuildTime, CheckInDate, CheckOutDate, Room, GuestName, Address, City, State, Country, RoomTotal, ServiceTotal, Tax, Discount, Total, Paid, Balance, IsDelete) Values('{R1}', '260314007', 7, '2026-03-14 10:22:05', '2026-03-20', '2026-03-23', 'Sea 101', 'Ana Lopez', '12 Quay Road', 'Lisbon', '', 'Portugal', 300, 25, 31.5, 10, 346.5, 100, 246.5, 0)"
"$bin/velmora-cli" sql --data "$dir/data" "Insert Into ReservationService(ID, ReservationID, ServiceTime, ServiceName, Rate, Quantity, Subtotal, IsDelete) Values('{S1}', '{R1}', '2026-03-21 08:00:00', 'Breakfast', 12.5, 2, 25, 0)"
"$bin/velmora-cli" sql --data "$dir/data" "Insert Into Reservation(ID, Code, Status, IsDelete) Values('{R2}', '260314008', 1, 1)"
"$bin/velmora-cli" invoice --data "$dir/data" 260314007 "$dir/INV260314007.pdf" >/dev/null
check "invoice is written" 0 $?
qpdf --check "$dir/INV260314007.pdf" >/dev/null; check "invoice passes qpdf --check" 0 $?
text=$(pdftotext -layout "$dir/INV260314007.pdf" - | tr -s ' ')
for want in "INVOICE NO. 260314007" "Ana Lopez" "Room: Sea 101 3 Nights \$100.00 \$300.00" "Breakfast 2 \$12.50 \$25.00" "Balance Due \$246.50"; do
  echo "$text" | grep -q "$want"; check "invoice shows: $want" 0 $?
done
"$bin/velmora-cli" receipt --data "$dir/data" 260314007 "$dir/REC260314007.pdf" >/dev/null
check "receipt is written" 0 $?
qpdf --check "$dir/REC260314007.pdf" >/dev/null; check "receipt passes qpdf --check" 0 $?
text=$(pdftotext "$dir/REC260314007.pdf" -)
echo "$text" | grep -q "RECEIPT NO."; check "receipt is titled" 0 $?
echo "$text" | grep -q "Total amount"; check "receipt shows the total" 0 $?
echo "$text" | grep -q -e "Deposit" -e "Balance Due"; check "receipt leaves out deposit and balance" 1 $?
# A logo that cannot be read: the document is written without it, and that is said.
echo "not a picture" >"$dir/data/Logo.jpg"
"$bin/velmora-cli" invoice --data "$dir/data" 260314007 "$dir/nologo.pdf" >/dev/null 2>"$dir/err"
check "an unreadable logo still gives the invoice" 0 $?
grep -q "Warning: The logo .*Logo.jpg could not be read" "$dir/err"; check "the unreadable logo is said" 0 $?
rm -f "$dir/data/Logo.jpg"
"$bin/velmora-cli" invoice --data "$dir/data" 999 "$dir/none.pdf" 2>"$dir/err"
check "unknown code exits 1" 1 $?
grep -q "No reservation with code 999" "$dir/err"; check "unknown code is said" 0 $?
"$bin/velmora-cli" receipt --data "$dir/data" 260314008 "$dir/none.pdf" 2>/dev/null
check "deleted reservation is unknown" 1 $?
[ ! -e "$dir/none.pdf" ]; check "no file for an unknown code" 0 $?
"$bin/velmora-cli" invoice --data "$dir/data" 260314007 "$dir/missing/INV.pdf" 2>"$dir/err"
check "unwritable file exits 1" 1 $?
grep -q "Cannot write the invoice" "$dir/err"; check "unwritable file is said" 0 $?
[ ! -e "$dir/missing" ]; check "nothing made for an unwritable file" 0 $?
"$bin/velmora-cli" invoice --data "$dir/data" 260314007 2>/dev/null
check "invoice without a file is wrong usage" 2 $?
# Reports: a reservation and its room-night put in as the program stores them.
"$bin/velmora-cli" initdb --data "$dir/rep" >/dev/null
"$bin/velmora-cli" sql --data "$dir/rep" "Insert Into Guest(ID, Name, Country, IsDelete) Values('{G}', '<b>O''Hara & Co</b>', 'Ireland', 0)"
"$bin/velmora-cli" sql --data "$dir/rep" "Insert Into Room(ID, Name, RoomType, IsDelete) Values('{R}', '101', 'Double', 0)"
"$bin/velmora-cli" sql --data "$dir/rep" "Insert Into Reservation(ID, Status, BuildTime, GuestID, GuestName, RoomID, Room, CheckInDate, CheckOutDate, Total, Paid, Balance, IsDelete) Values('{V}', 1, '2009-05-31 18:00:00', '{G}', 'Ann', '{R}', '101', '2009-05-30', '2009-06-01', 1234.5, 100, 1134.5, 0)"
"$bin/velmora-cli" sql --data "$dir/rep" "Insert Into RoomOccupation(ID, RoomID, ReservationID, OccupationDate, Rate, IsDelete) Values('{N}', '{R}', '{V}', '2009-05-30', 100, 0)"
out=$("$bin/velmora-cli" report --data "$dir/rep" monthly-sale --from 2009-05-01 --to 2009-05-31 --format csv)
check "report writes CSV to stdout" "$(printf 'Month,Quantity,Total\r\n2009-05,1,1234.50\r')" "$out"
out=$("$bin/velmora-cli" report --data "$dir/rep" occupancy-ratio --date 2009-05-30)
echo "$out" | grep -q '^Occupancy *1 *100.00%$'; check "report writes aligned text by default" 0 $?
out=$("$bin/velmora-cli" report --data "$dir/rep" guest --date 2009-05-31 --format html)
echo "$out" | grep -q '&lt;b&gt;O&#39;Hara &amp; Co&lt;/b&gt;'; check "report escapes HTML" 0 $?
"$bin/velmora-cli" report --data "$dir/rep" daily-sale --from 2009-05-01 --to 2009-05-31 --format xls --out "$dir/sale.xls"
check "report writes XLS to a file" 0 $?
if [ -x /usr/bin/python3 ] && /usr/bin/python3 -c 'import xlrd' 2>/dev/null; then
  out=$(/usr/bin/python3 -c 'import sys, xlrd; s = xlrd.open_workbook(sys.argv[1]).sheet_by_index(0); print(s.cell_value(0, 0), "|", s.cell_value(4, 0), s.cell_value(4, 2))' "$dir/sale.xls")
  # The report's name and period head the sheet, above the table.
  check "the XLS reads back" "Daily Sale Report | 2009-05-31 1234.5" "$out"
fi
"$bin/velmora-cli" report --data "$dir/rep" nightly --date 2009-05-01 2>/dev/null; check "unknown report exits 1" 1 $?
"$bin/velmora-cli" report --data "$dir/rep" guest --from 2009-02-30 --to 2009-03-01 2>/dev/null; check "bad date exits 1" 1 $?
"$bin/velmora-cli" report --data "$dir/rep" guest --date 2009-05-31 --out /nonexistent/x.txt 2>"$dir/err"; check "unwritable file exits 1" 1 $?
grep -q 'Cannot write /nonexistent/x.txt' "$dir/err"; check "unwritable file is named" 0 $?
"$bin/velmora-cli" report --data "$dir/rep" guest --date 2009-05-31 --format xls >/dev/null 2>&1; check "a workbook needs --out" 2 $?
# A report whose rows cannot be read writes nothing, exits 1 and says why, in the
# engine's words, not as a day without stays. (A column added to the reservations
# fails every read of a reservation's whole row.)
"$bin/velmora-cli" sql --data "$dir/rep" "Alter Table Reservation Add Column Unreadable Integer Generated Always As (abs(-9223372036854775807 - 1)) Virtual" >/dev/null
"$bin/velmora-cli" report --data "$dir/rep" daily-occupancy --date 2009-05-31 >"$dir/out" 2>"$dir/err"
check "a report that cannot be read exits 1" 1 $?
grep -q '^The report could not be read (.\+); nothing was written' "$dir/err"; check "and says why" 0 $?
[ ! -s "$dir/out" ]; check "and writes no rows" 0 $?
"$bin/velmora-cli" sql --data "$dir/rep" "Alter Table Reservation Drop Column Unreadable" >/dev/null
# On a full disk no format claims a file: exit 1 naming the cause, and a file that
# was there keeps its bytes (needs a small tmpfs, so root; skipped otherwise).
mkdir -p "$dir/full"
if mount -t tmpfs -o size=64k tmpfs "$dir/full" 2>/dev/null; then
  for format in csv txt html xls xlsx; do
    printf 'old %s' "$format" > "$dir/full/r.$format"
  done
  dd if=/dev/zero of="$dir/full/fill" bs=1k count=64 2>/dev/null
  for format in csv txt html xls xlsx; do
    "$bin/velmora-cli" report --data "$dir/rep" guest --date 2009-05-31 --format "$format" \
      --out "$dir/full/r.$format" 2>"$dir/err"
    check "report on a full disk exits 1 ($format)" 1 $?
    grep -q 'The disk is full' "$dir/err"; check "report on a full disk says why ($format)" 0 $?
    check "report on a full disk keeps the old file ($format)" "old $format" "$(cat "$dir/full/r.$format")"
  done
  check "report on a full disk leaves no other file" "fill r.csv r.html r.txt r.xls r.xlsx" "$(ls "$dir/full" | tr '\n' ' ' | sed 's/ $//')"
  umount "$dir/full"
fi

# Standard SQLite tools read the file through the loadable extension.
lib=${VELMORA_LIB:-$bin/../lib}
db="$dir/data/BDB.mdb"
# A sanitized extension loads only into a process whose sanitizer runtimes came first;
# the shell itself is not ours, so its own leaks are not looked for.
sqlite3_ext() {
  if [ -n "${VELMORA_SANITIZER_PRELOAD:-}" ]; then
    LD_PRELOAD="$VELMORA_SANITIZER_PRELOAD" ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
      sqlite3 -cmd ".load $lib/velmora_sqlite" "$@"
  else
    sqlite3 -cmd ".load $lib/velmora_sqlite" "$@"
  fi
}
sqlite3 "$db" "PRAGMA integrity_check" >/dev/null 2>&1; check "without the extension the collation is unknown" 1 $?
out=$(sqlite3_ext "$db" "PRAGMA integrity_check")
check "integrity check with the extension" "ok" "$out"
"$bin/velmora-cli" sql --data "$dir/data" "Insert Into Department(ID, Name, IsDelete) Values('{Y}', 'Muñoz', 0)"
out=$(sqlite3_ext "$db" \
  "Select Name From Staff Where Name = 'ADMIN'" \
  "Select Name From Department Where Name Like '%ÑO%'" \
  "Select Count(*) From Department Where Name = 'MUNOZ'" \
  "Select Format('2009-05-31 18:00:00', 'yyyy-mm')")
check "the shell compares texts as the program does" "$(printf 'Admin\nMuñoz\n0\n2009-05')" "$out"

"$bin/velmora-cli" initdb --data "$dir/avail" >/dev/null; check "initdb for availability" 0 $?
# Availability over a small hotel: two doubles, two rates priced over three nights
# (99.999 stored, offered as 100.00), one night of room 101 booked by reservation R1.
cli_sql() { "$bin/velmora-cli" sql --data "$dir/avail" "$1" >/dev/null || echo "setup failed: $1"; }
cli_sql "Insert Into RoomType(ID, Name, AdultNum, ChildNum, InfantNum, IsDelete) Values('{TD}', 'Double', 2, 1, 0, 0)"
for room in 101 102; do
  cli_sql "Insert Into Room(ID, Name, RoomTypeID, IsDelete) Values('{R$room}', '$room', '{TD}', 0)"
done
for rate in "A Early 70.5" "B Rack 80"; do
  set -- $rate
  cli_sql "Insert Into RoomRate(ID, RoomTypeID, Name, Status, IsDelete) Values('{$1}', '{TD}', '$2', 1, 0)"
  for day in 10 11 12; do
    amount=$3; [ "$1$day" = B11 ] && amount=99.999
    cli_sql "Insert Into RatePlan(RoomRateID, RateDate, Rate, RoomTypeID, RoomRate) Values('{$1}', '2030-03-$day', $amount, '{TD}', '$2')"
  done
done
out=$("$bin/velmora-cli" availability --data "$dir/avail" --in 2030-03-10 --out 2030-03-12 --adults 2)
check "availability lists room, rate and nightly amounts" \
  "$(printf '101\tEarly\t70.50\t70.50\n101\tRack\t80.00\t100.00\n102\tEarly\t70.50\t70.50\n102\tRack\t80.00\t100.00')" "$out"
cli_sql "Insert Into RoomOccupation(ID, RoomID, RoomTypeID, ReservationID, OccupationDate, Rate, IsDelete) Values('{N1}', '{R101}', '{TD}', '{R1}', '2030-03-11', 80, 0)"
out=$("$bin/velmora-cli" availability --data "$dir/avail" --in 2030-03-11 --out 2030-03-12)
check "a booked night takes its room out" "$(printf '102\tEarly\t70.50\n102\tRack\t100.00')" "$out"
out=$("$bin/velmora-cli" availability --data "$dir/avail" --in 2030-03-11 --out 2030-03-12 --reservation '{R1}')
check "the reservation's own nights do not block" 4 "$(echo "$out" | wc -l)"
out=$("$bin/velmora-cli" availability --data "$dir/avail" --in 2030-03-10 --out 2030-03-12 --adults 3)
check "no offer prints nothing and succeeds" "0:" "$?:$out"
for bad in "--in 2030-02-30 --out 2030-03-02" "--in 2030-03-12 --out 2030-03-12" "--in 2030-03-10" \
           "--in 2030-03-10 --out 2030-03-11 --adults two"; do
  "$bin/velmora-cli" availability --data "$dir/avail" $bad >/dev/null 2>"$dir/err"
  check "availability refuses $bad" 2 $?
  grep -q -- "--" "$dir/err"; check "availability says why for $bad" 0 $?
done

# The front desk from a script, on the availability hotel (room 101 taken on the
# 11th by R1). Four desks race for room 102 over two nights: exactly one books it.
for n in 1 2 3 4; do
  "$bin/velmora-cli" book --data "$dir/avail" --room 102 --in 2030-03-10 --out 2030-03-12 --adults 2 \
    --guest "Racer $n" >"$dir/book$n" 2>"$dir/bookerr$n" &
  pids[$n]=$!
done
won=0
for n in 1 2 3 4; do
  if wait ${pids[$n]}; then won=$((won + 1)); code=$(cat "$dir/book$n"); else
    grep -qE "taken|not offered" "$dir/bookerr$n"; check "a refused racer says the room is taken" 0 $?
  fi
done
check "of four desks racing for one room-night one books it" 1 $won
out=$("$bin/velmora-cli" sql --data "$dir/avail" "Select Count(*) As N From RoomOccupation Where IsDelete = 0 And RoomID = '{R102}'" | tail -1)
check "and its two nights are the only claims" 2 "$out"
out=$("$bin/velmora-cli" sql --data "$dir/avail" "Select Room, Status, RoomTotal, Total From Reservation Where Code = '$code'" | tail -1)
check "book stores the stay as the editor does" "$(printf '102\t1\t141\t141')" "$out"
"$bin/velmora-cli" book --data "$dir/avail" --room 101 --in 2030-03-10 --out 2030-03-12 --guest Late 2>"$dir/err"
check "book refuses a taken room" 1 $?
"$bin/velmora-cli" book --data "$dir/avail" --room 101 --in 2030-03-12 --out 2030-03-13 --rate Rack --guest Rack \
  >/dev/null; check "book with a named rate" 0 $?
"$bin/velmora-cli" book --data "$dir/avail" --room 101 --in 2030-03-12 --out 2030-03-13 --rate Nope --guest X 2>/dev/null
check "book refuses an unknown rate" 1 $?
"$bin/velmora-cli" book --data "$dir/avail" --room 102 --in 2030-03-10 --guest X 2>/dev/null
check "book needs --out" 2 $?
"$bin/velmora-cli" pay --data "$dir/avail" "$code" 100; check "pay" 0 $?
"$bin/velmora-cli" pay --data "$dir/avail" "$code" 20.5 --type Cheque; check "pay by another type" 0 $?
out=$("$bin/velmora-cli" sql --data "$dir/avail" "Select Paid, Balance From Reservation Where Code = '$code'" | tail -1)
check "payments add up" "$(printf '120.5\t20.5')" "$out"
"$bin/velmora-cli" pay --data "$dir/avail" "$code" 5 --type Barter 2>/dev/null; check "pay refuses an unknown type" 1 $?
"$bin/velmora-cli" pay --data "$dir/avail" "$code" -5 2>/dev/null; check "pay refuses a negative amount" 2 $?
while IFS='|' read -r step expected reason; do
  "$bin/velmora-cli" $step --data "$dir/avail" "$code" 2>"$dir/err"
  check "$step after the steps before" "$expected" $?
  [ -z "$reason" ] || { grep -q "$reason" "$dir/err"; check "$step says: $reason" 0 $?; }
done <<'CASES'
checkout|1|status New
checkin|0|
checkin|1|status CheckIn
checkout|0|
cancel|0|
cancel|1|status Cancel
CASES
"$bin/velmora-cli" checkin --data "$dir/avail" 999999 2>"$dir/err"; check "checkin of an unknown code" 1 $?
"$bin/velmora-cli" book --data "$dir/avail" --room 102 --in 2030-03-10 --out 2030-03-12 --guest After >/dev/null
check "a cancelled stay frees its room" 0 $?
VELMORA_USER=Nobody "$bin/velmora-cli" pay --data "$dir/avail" "$code" 1 2>"$dir/err"; check "pay needs a login" 1 $?
grep -q "Login refused" "$dir/err"; check "and says so" 0 $?

# A stay is put together as the editor puts it together: the room's cheapest rate
# (not the first in identifier order), the hotel's default tax ratio, and amounts and
# names within the screens' limits.
"$bin/velmora-cli" initdb --data "$dir/stay" >/dev/null; check "initdb for the stay hotel" 0 $?
stay_sql() { "$bin/velmora-cli" sql --data "$dir/stay" "$1" >/dev/null || echo "setup failed: $1"; }
stay_sql "Insert Into RoomType(ID, Name, AdultNum, ChildNum, InfantNum, IsDelete) Values('{TS}', 'Single', 1, 0, 0, 0)"
stay_sql "Insert Into Room(ID, Name, RoomTypeID, IsDelete) Values('{RS}', '201', '{TS}', 0)"
for rate in "0 Rack 235" "9 Saver 206"; do
  set -- $rate
  stay_sql "Insert Into RoomRate(ID, RoomTypeID, Name, Status, IsDelete) Values('{$1}', '{TS}', '$2', 1, 0)"
  stay_sql "Insert Into RatePlan(RoomRateID, RateDate, Rate, RoomTypeID, RoomRate) Values('{$1}', '2030-05-01', $3, '{TS}', '$2')"
done
stay_sql "Insert Into TaxRatio(ID, TaxName, TaxRatio, IsDelete) Values('{X1}', 'None', 0, 0)"
stay_sql "Insert Into TaxRatio(ID, TaxName, TaxRatio, IsDelete) Values('{X2}', 'VAT', 10, 0)"
stay_sql "Insert Into SysConfig(ID, Section, Ident, Value) Values('{C1}', 'Config', 'DefaultTaxRatio', '{X2}')"
out=$("$bin/velmora-cli" availability --data "$dir/stay" --in 2030-05-01 --out 2030-05-02)
check "availability lists a room's rates cheapest first" "$(printf '201\tSaver\t206.00\n201\tRack\t235.00')" "$out"
code=$("$bin/velmora-cli" book --data "$dir/stay" --room 201 --in 2030-05-01 --out 2030-05-02 --guest Tess)
check "book of the stay hotel" 0 $?
out=$("$bin/velmora-cli" sql --data "$dir/stay" "Select RoomTotal, TaxRatio, Tax, Total, Balance From Reservation Where Code = '$code'" | tail -1)
check "book takes the cheapest rate and the default tax ratio" "$(printf '206\t10\t20.6\t226.6\t226.6')" "$out"
"$bin/velmora-cli" book --data "$dir/stay" --room 201 --in 2030-05-01 --out 2030-05-02 \
  --guest "$(printf 'N%.0s' $(seq 256))" 2>"$dir/err"
check "book refuses a guest name past 255 characters" 2 $?
contains "and says the limit" "$(cat "$dir/err")" "at most 255"
# Amounts as the payment dialog takes them: one rule, one limit.
while IFS='|' read -r amount expected; do
  "$bin/velmora-cli" pay --data "$dir/stay" "$code" "$amount" 2>"$dir/err"
  check "pay $amount" "$expected" $?
  [ "$expected" = 0 ] || [ -s "$dir/err" ]; check "pay $amount says why" 0 $?
done <<'CASES'
NaN|2
inf|2
1e300|2
100000000|2
0.001|2
1.005|0
CASES
out=$("$bin/velmora-cli" sql --data "$dir/stay" "Select Paid, Balance From Reservation Where Code = '$code'" | tail -1)
check "1.005 is paid as 1.01, as the screen takes it" "$(printf '1.01\t225.59')" "$out"
# A line table that cannot be read: pay stores nothing (it would replace the lines
# it did not read), says so, and the reservation is as it was. The table stays (a
# file without it is no hotel of ours at all); a column added to it fails every read
# of one of the reservation's rows, and the stay gets a service for that.
for table in RoomOccupation ReservationService ReservationPayment; do
  if [ "$table" = ReservationService ]; then
    stay_sql "Insert Into ReservationService (ID, ReservationID, IsDelete) Select 'unread', ID, 0 From Reservation Where Code = '$code'"
  fi
  stay_sql "Alter Table $table Add Column Unreadable Integer Generated Always As (abs(-9223372036854775807 - 1)) Virtual"
  "$bin/velmora-cli" pay --data "$dir/stay" "$code" 25 2>"$dir/err"
  check "pay with $table unreadable" 1 $?
  contains "pay with $table unreadable says it could not read it" "$(cat "$dir/err")" "could not be read"
  contains "and that nothing was stored" "$(cat "$dir/err")" "nothing was stored"
  stay_sql "Alter Table $table Drop Column Unreadable"
  stay_sql "Delete From ReservationService Where ID = 'unread'"
  out=$("$bin/velmora-cli" sql --data "$dir/stay" "Select R.Paid, R.Total, (Select Count(*) From RoomOccupation N Where N.ReservationID = R.ID And N.IsDelete = 0) As Nights, (Select Count(*) From ReservationPayment P Where P.ReservationID = R.ID And P.IsDelete = 0) As Payments From Reservation R Where R.Code = '$code'" | tail -1)
  check "with $table unreadable the reservation is as it was" "$(printf '1.01\t226.6\t1\t1')" "$out"
done

# What CompressDB did goes to the log file only (a cron run mails nobody): each run's
# lines are read from a log of its own.
export XDG_STATE_HOME="$dir/state"
compress() {
  rm -f "$XDG_STATE_HOME/velmora/velmora.log"
  "$bin/CompressDB" --data "$dir/data"
  local status=$?
  cat "$XDG_STATE_HOME/velmora/velmora.log" >"$dir/err" 2>/dev/null || : >"$dir/err"
  return $status
}
compress; check "CompressDB succeeds" 0 $?
grep -q "skipped, .* pages free" "$dir/err"; check "CompressDB skips a file with little to win" 0 $?
# Some 7 MB written and dropped again: most of the file is then free pages.
sqlite3 "$dir/data/BDB.mdb" "Create Table Filler(X); With Recursive N(I) As (Select 1 Union All Select I + 1 From N
  Where I < 500) Insert Into Filler Select RandomBlob(12000) From N; Drop Table Filler;"
flock -s "$dir/data/BDB.mdb-desks" sleep 3 &
sleep 0.5
compress
grep -q "skipped, another desk has the file open" "$dir/err"; check "CompressDB leaves a file another desk has open" 0 $?
wait
before=$(stat -c %s "$dir/data/BDB.mdb")
compress
grep -q "compacted from" "$dir/err"; check "CompressDB compacts a file with much free" 0 $?
[ "$(stat -c %s "$dir/data/BDB.mdb")" -lt "$before" ]; check "and the file shrinks" 0 $?
check "in one log line" 1 "$(wc -l <"$dir/err")"
"$bin/CompressDB" --data "$dir/none"; check "CompressDB ignores a missing file" 0 $?
"$bin/velmora-cli" --help | grep -q "initdb"; check "help explains the commands" 0 $?
for report in "$dir"/sanitizer.*; do
  [ -e "$report" ] || continue
  echo "FAIL: a sanitizer report ($report)"; cat "$report"; fail=1
done
exit $fail
