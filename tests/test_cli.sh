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
