#!/usr/bin/env bash
# Closing the day from cron: the end-of-day figures of a small hotel worked out by
# hand, the stored close that a second run prints again, a staff member without the
# right, bad arguments; and the registration card written as a PDF.
set -u
bin=${VELMORA_BIN:?}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_STATE_HOME=$dir/state XDG_CONFIG_HOME=$dir/config
. "$(dirname "$0")/shell_checks.sh"
cli() { "$bin/velmora-cli" "$@"; }
sql() { cli sql --data "$hotel" "$1" >/dev/null || { echo "FAIL: $1"; fail=1; }; }
value() { cli sql --data "$hotel" "$1" | tail -n +2; }

hotel=$dir/hotel
cli initdb --data "$hotel" >/dev/null 2>&1 || { echo "FAIL: initdb"; exit 1; }
sql "Insert Into Room (ID, Name, IsDelete) Values ('{R1}', '101', 0), ('{R2}', '102', 0)"
# Two stays of 2026-03-10 (one night each at 90 and 60), a cancelled one, and the
# day's payments: cash 40 + 20, card 90.
sql "Insert Into Guest (ID, Name, IsDelete, Nationality, IDNumber) Values ('{G1}', 'Ann', 0, 'Ireland', 'P1')"
sql "Insert Into Reservation (ID, Code, Status, GuestID, GuestName, RoomID, Room, CheckInDate, CheckOutDate, IsDelete)
     Values ('{A}', 'A1', 3, '{G1}', 'Ann', '{R1}', '101', '2026-03-10', '2026-03-11', 0),
            ('{B}', 'B1', 1, '', 'Bob', '{R2}', '102', '2026-03-10', '2026-03-11', 0),
            ('{C}', 'C1', 5, '', 'Cy', '{R2}', '102', '2026-03-10', '2026-03-11', 0)"
sql "Insert Into RoomOccupation (ID, RoomID, ReservationID, ReservationStatus, OccupationDate, Rate, IsDelete)
     Values ('{N1}', '{R1}', '{A}', 3, '2026-03-10', 90, 0), ('{N2}', '{R2}', '{B}', 1, '2026-03-10', 60, 0),
            ('{N3}', '{R2}', '{C}', 5, '2026-03-10', 70, 1)"
sql "Insert Into ReservationPayment (ID, ReservationID, PayType, Total, PayTime, IsDelete)
     Values ('{P1}', '{A}', 'Cash', 40, '2026-03-10 09:00:00', 0), ('{P2}', '{B}', 'Cash', 20, '2026-03-10 10:00:00', 0),
            ('{P3}', '{A}', 'Card', 90, '2026-03-10 11:00:00', 0), ('{P4}', '{A}', 'Card', 5, '2026-03-09 11:00:00', 0)"

cli close-day --data "$hotel" 2026-03-10 --format csv >"$dir/out" 2>"$dir/err"
check "close-day exits 0" 0 $?
while IFS='|' read -r name line; do
  contains "$name" "$(cat "$dir/out")" "$line"
done <<'CASES'
cash by hand|Payments,Cash,2,60
card by hand|Payments,Card,1,90
all payments|Payments,Total,3,150
revenue by stay|Room revenue,A1 · 101 · Ann,1,90
revenue in all|Room revenue,Total,2,150
ADR|Figures,Average daily rate (ADR),,75.00,
RevPAR|Figures,Revenue per available room (RevPAR),,75.00,
occupancy|Figures,Occupancy,2,,100.00
CASES
check "the close is stored once" 1 "$(value "Select Count(*) From DayClose")"
check "by the member who ran it" "Admin" "$(value "Select ClosedBy From DayClose")"

# A run of cron once more after the data changed prints the stored report again.
sql "Update RoomOccupation Set Rate = 500"
cli close-day --data "$hotel" 2026-03-10 --format csv --pdf "$dir/eod.pdf" >"$dir/again" 2>"$dir/err"
check "a closed day exits 0" 0 $?
contains "and says who closed it" "$(cat "$dir/err")" "was closed by Admin"
check "its report reads as when it was closed" "$(cat "$dir/out" | grep -v '^Section')" "$(cat "$dir/again" | grep -v '^Section')"
[ -s "$dir/eod.pdf" ]; check "the report is written as a PDF too" 0 $?
check "still one close" 1 "$(value "Select Count(*) From DayClose")"

# The report command reads the stored close as well.
cli report --data "$hotel" end-of-day --date 2026-03-10 --format csv >"$dir/report"
contains "report end-of-day reads the close" "$(cat "$dir/report")" "Room revenue,Total,2,150"

# A member without the right to close the day.
sql "Insert Into Role (ID, Name, RightStr, IsDelete) Values ('{RL}', 'Porter', '1|2|3', 0)"
password=$(value "Select Password From Staff Where Name = 'Admin'")
sql "Insert Into Staff (ID, Name, Code, Password, RoleID, Status, IsDelete) Values ('{S1}', 'Porter', 'PORTER', '$password', '{RL}', 1, 0)"
VELMORA_USER=Porter cli close-day --data "$hotel" 2026-03-11 >/dev/null 2>"$dir/err"
check "a member without the right is refused" 1 $?
contains "and told why" "$(cat "$dir/err")" "no right to close the day"
check "nothing is stored for him" 1 "$(value "Select Count(*) From DayClose")"

while IFS='|' read -r name args; do
  # shellcheck disable=SC2086
  cli close-day --data "$hotel" $args >/dev/null 2>&1; check "$name" 2 $?
done <<'CASES'
no date|
a date that is none|2026-02-30
two dates|2026-03-10 2026-03-11
CASES

# ---- the registration card ----
cli registration-card --data "$hotel" A1 "$dir/card.pdf" >/dev/null 2>"$dir/err"
check "registration-card exits 0" 0 $?
contains "the missing identity is named" "$(cat "$dir/err")" "Date of birth"
if command -v pdftotext >/dev/null; then
  text=$(pdftotext "$dir/card.pdf" -)
  for word in "Registration Card" Ann P1 Ireland 101 2026-03-10 "Guest's signature"; do
    contains "the card shows $word" "$text" "$word"
  done
fi
cli registration-card --data "$hotel" NOPE "$dir/none.pdf" >/dev/null 2>&1; check "an unknown code exits 1" 1 $?
[ ! -e "$dir/none.pdf" ]; check "and writes nothing" 0 $?

if [ "$fail" -eq 0 ]; then echo "all day close command checks passed"; fi
exit "$fail"
