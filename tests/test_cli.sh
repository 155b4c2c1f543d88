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

"$bin/CompressDB" --data "$dir/data"; check "CompressDB succeeds" 0 $?
"$bin/CompressDB" --data "$dir/none"; check "CompressDB ignores a missing file" 0 $?
"$bin/velmora-cli" --help | grep -q "initdb"; check "help explains the commands" 0 $?
exit $fail
