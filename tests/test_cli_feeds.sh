#!/usr/bin/env bash
# velmora-cli feeds as a timer runs it: the export written only when it changed, a
# site's file feed added, synced, listed and removed, a conflict's exit status, a clerk
# without the right refused, wrong usage.
set -u
bin=${VELMORA_BIN:?}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_STATE_HOME=$dir/state XDG_CONFIG_HOME=$dir/config
log=$XDG_STATE_HOME/velmora/velmora.log
. "$(dirname "$0")/shell_checks.sh"
cli() { "$bin/velmora-cli" --data "$dir/data" "$@"; }
day() { date -d "+$1 days" +%Y%m%d; }
iso() { date -d "+$1 days" +%F; }

cli initdb >/dev/null || exit 1
cli sql "Insert Into RoomType(ID, Name, Code, AdultNum, ChildNum, InfantNum, BedTypeID, BedType, CanSmoking, IsDelete) Values('{T}', 'Double', '', 2, 0, 0, '', '', 0, 0)" >/dev/null
cli sql "Insert Into Room(ID, Name, Code, RoomNo, RoomTypeID, RoomType, AdultNum, ChildNum, InfantNum, BedTypeID, BedType, CanSmoking, IsDelete) Values('{R1}', '101', '', '101', '{T}', 'Double', 2, 0, 0, '', '', 0, 0)" >/dev/null
cli sql "Insert Into RoomRate(ID, RoomTypeID, RoomType, Name, RateTypeID, RateType, Status, IsDelete) Values('{RR}', '{T}', 'Double', 'Rack', '', '', 1, 0)" >/dev/null
for n in $(seq 0 30); do cli sql "Insert Into RatePlan(RoomRateID, RateDate, Rate, RoomTypeID, RoomRate) Values('{RR}', '$(iso $n)', 100, '{T}', 'Rack')" >/dev/null; done
code=$(cli book --room 101 --in "$(iso 2)" --out "$(iso 4)" --guest "Desk Guest"); check "a desk booking" 0 $?

# ---- out ----
out=$(cli feeds export --out "$dir/feeds"); check "export" 0 $?
check "export says what it wrote" "2 feeds, 2 written" "$out"
contains "the desk's booking is in the room's feed" "$(cat "$dir/feeds/room-101.ics")" "DTSTART;VALUE=DATE:$(day 2)"
contains "check-out is the exclusive end" "$(cat "$dir/feeds/room-101.ics")" "DTEND;VALUE=DATE:$(day 4)"
grep -q "Desk Guest" "$dir/feeds/room-101.ics"; check "no guest data in the public feed" 1 $?
check "a public feed" 644 "$(stat -c %a "$dir/feeds/room-101.ics")"
before=$(stat -c %Y.%i "$dir/feeds/room-101.ics")
sleep 1
check "nothing changed: nothing written" "2 feeds, 0 written" "$(cli feeds export --out "$dir/feeds")"
check "the file was left alone" "$before" "$(stat -c %Y.%i "$dir/feeds/room-101.ics")"

# ---- in ----
printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:%s\r\nDTEND;VALUE=DATE:%s\r\nUID:a1@airbnb.com\r\nSUMMARY:Reserved\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:%s\r\nDTEND;VALUE=DATE:%s\r\nUID:a2@airbnb.com\r\nSUMMARY:Reserved\r\nEND:VEVENT\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:%s\r\nDTEND;VALUE=DATE:%s\r\nUID:a3@airbnb.com\r\nSUMMARY:Airbnb (Not available)\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
  "$(day 8)" "$(day 10)" "$(day 3)" "$(day 5)" "$(day 20)" "$(day 25)" > "$dir/airbnb.ics"
id=$(cli feeds add --site Airbnb --room 101 --address "$dir/airbnb.ics"); check "feeds add" 0 $?
cli feeds add --site Airbnb --room 101 --address "$dir/airbnb.ics" 2>"$dir/err"; check "the same feed twice is refused" 1 $?
contains "and said" "$(cat "$dir/err")" "has a feed of room 101 already"
cli feeds add --site X --room 999 --address "https://x.example/a.ics" 2>"$dir/err"; check "an unknown room" 1 $?
cli feeds add --site X --room 101 --address "ftp://x.example/a.ics" 2>"$dir/err"; check "not a feed's address" 1 $?
cli feeds sync >"$dir/out" 2>"$dir/err"; check "a sync with a conflict exits 1" 1 $?
contains "the conflict on stderr" "$(cat "$dir/err")" "Conflict: room 101, nights $(iso 3) - $(iso 4): Airbnb \"Reserved\" (a2@airbnb.com) is not stored, the nights are held by $code (Desk Guest)"
contains "the conflict in the log" "$(cat "$log")" "a2@airbnb.com"
check "the site's stay is booked" "7	Airbnb Reserved	$(iso 8)	$(iso 10)	200" \
  "$(cli sql "Select Status, GuestName, CheckInDate, CheckOutDate, Total From Reservation Where Source = 'Airbnb'" | tail -n +2)"
check "the block closes the room" "$(iso 20)	$(iso 25)" "$(cli sql "Select FromDate, ToDate From RoomOutOfOrder" | tail -n +2)"
check "the closed nights are not offered" "" "$(cli availability --in "$(iso 21)" --out "$(iso 22)")"
list=$(cli feeds list); check "feeds list" 0 $?
contains "list shows the feed and its result" "$list" "$id	Airbnb	101	$dir/airbnb.ics	"
contains "list shows the last result" "$list" "1 added, 0 moved, 0 cancelled, 1 closed periods added, 0 removed; conflicts: 1"
check "the next export writes the room's and type's feeds" "2 feeds, 2 written" "$(cli feeds export --out "$dir/feeds")"
check "with the site's stay in them" 1 "$(grep -c "DTSTART;VALUE=DATE:$(day 8)" "$dir/feeds/room-101.ics")"
echo "<html>gone</html>" > "$dir/airbnb.ics"
cli feeds sync >"$dir/out" 2>"$dir/err"; check "an unreadable feed exits 1" 1 $?
contains "and says why" "$(cat "$dir/err")" "Not read, nothing changed: not a calendar"
check "and changes nothing" "7" "$(cli sql "Select Status From Reservation Where Source = 'Airbnb'" | tail -n +2)"

# ---- a sync racing a desk booking of the same nights: one wins, the other is told ----
for n in 12 15 18 21; do
  printf 'BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nDTSTART;VALUE=DATE:%s\r\nDTEND;VALUE=DATE:%s\r\nUID:race%s@airbnb.com\r\nSUMMARY:Reserved\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n' \
    "$(day $n)" "$(day $((n + 2)))" "$n" > "$dir/airbnb.ics"
  cli feeds sync >"$dir/sync.out" 2>"$dir/sync.err" & syncer=$!
  cli book --room 101 --in "$(iso $n)" --out "$(iso $((n + 2)))" --guest "Walk In $n" >"$dir/book.out" 2>"$dir/book.err"; booked=$?
  wait $syncer; synced=$?
  check "night $n is held once" 1 "$(cli sql "Select Count(*) From RoomOccupation Where IsDelete = 0 And OccupationDate = '$(iso $n)'" | tail -n +2)"
  if [ $booked -eq 0 ]; then
    check "the desk won night $n: the sync says so" 1 $synced
    contains "with the conflict" "$(cat "$dir/sync.err")" "race$n@airbnb.com"
  else
    check "the site won night $n: the sync stored it" 0 $synced
    contains "the desk is told" "$(cat "$dir/book.err")" "taken"
  fi
done

# ---- rights and usage ----
cli sql "Insert Into Role(ID, Name, RightStr, Description, IsDelete) Values('{ROLE}', 'Clerk', '1|16|17', '', 0)" >/dev/null
cli sql "Insert Into Staff(ID, Name, Code, [Password], DepartmentID, Department, RoleID, Role, Status, IsDelete) Select '{CLERK}', 'Clerk', '', [Password], DepartmentID, Department, '{ROLE}', 'Clerk', 1, 0 From Staff Where Name = 'Admin'" >/dev/null
VELMORA_USER=Clerk cli feeds sync 2>"$dir/err"; check "a clerk without the right is refused" 1 $?
contains "and told" "$(cat "$dir/err")" "Clerk has no right to keep the booking sites' feeds"
cli sql "Update Role Set RightStr = '1|16|17|58' Where ID = '{ROLE}'" >/dev/null
VELMORA_USER=Clerk cli feeds list >/dev/null; check "the right given to the clerk's role" 0 $?
cli feeds export 2>/dev/null; check "export without --out" 2 $?
cli feeds frobnicate 2>/dev/null; check "an unknown feeds command" 2 $?
stays=$(cli sql "Select Count(*) From Reservation Where Source = 'Airbnb' And Status = 7 And IsDelete = 0" | tail -n +2)
cli feeds remove "$id"; check "feeds remove" 0 $?
check "nothing listed after" "" "$(cli feeds list)"
check "its stays stay" "$stays" "$(cli sql "Select Count(*) From Reservation Where Source = 'Airbnb' And Status = 7 And IsDelete = 0" | tail -n +2)"

exit $fail
