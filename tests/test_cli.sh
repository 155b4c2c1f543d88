#!/usr/bin/env bash
# Drives velmora-cli and CompressDB as an administrator's script would.
set -u
bin=${VELMORA_BIN:?}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail=0
check() { # description, expected, actual
  if [ "$2" != "$3" ]; then echo "FAIL: $1"; echo "  expected: $2"; echo "  actual:   $3"; fail=1; fi
}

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
"$bin/velmora-cli" sql --data "$dir/data" "Select * From Nowhere" 2>"$dir/err"
check "engine errors exit 1" 1 $?
[ -s "$dir/err" ]; check "engine errors go to stderr" 0 $?

out=$("$bin/velmora-cli" login --data "$dir/data" Admin "")
check "admin logs in" 0 $?
check "login prints the name first" "Admin" "$(echo "$out" | head -1)"
echo "$out" | grep -q 'MainForm.MonthlySaleReportAction;'; check "admin holds every right" 0 $?
"$bin/velmora-cli" login --data "$dir/data" Admin wrong >/dev/null 2>&1; check "wrong password exits 1" 1 $?

# The demo hotel: made where there is none, refused over a hotel, replaced with --force.
demo=(--rooms 4 --years 1 --guests 30 --today 2024-03-15)
out=$("$bin/velmora-cli" demo --data "$dir/demo" "${demo[@]}" --seed 5 2>"$dir/err"); check "demo makes a hotel in a new folder" 0 $?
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
sqlite3 "$db" "PRAGMA integrity_check" >/dev/null 2>&1; check "without the extension the collation is unknown" 1 $?
out=$(sqlite3 -cmd ".load $lib/velmora_sqlite" "$db" "PRAGMA integrity_check")
check "integrity check with the extension" "ok" "$out"
"$bin/velmora-cli" sql --data "$dir/data" "Insert Into Department(ID, Name, IsDelete) Values('{Y}', 'Muñoz', 0)"
out=$(sqlite3 -cmd ".load $lib/velmora_sqlite" "$db" \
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

"$bin/CompressDB" --data "$dir/data"; check "CompressDB succeeds" 0 $?
"$bin/CompressDB" --data "$dir/none"; check "CompressDB ignores a missing file" 0 $?
"$bin/velmora-cli" --help | grep -q "initdb"; check "help explains the commands" 0 $?
exit $fail
