#!/usr/bin/env bash
# The stay as it really happens, from a script: a walk-in who stays longer, changes
# rooms and leaves early; a no-show with its fee; the history of it all.
set -u
bin=${VELMORA_BIN:?}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_RUNTIME_DIR="$dir/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
. "$(dirname "$0")/shell_checks.sh"

day() { date -d "$1 days" +%F; }
cli() { "$bin/velmora-cli" "$@"; }
sql() { cli sql --data "$dir/h" "$1" | tail -n +2; }
setup() { cli sql --data "$dir/h" "$1" >/dev/null || echo "setup failed: $1"; }

cli initdb --data "$dir/h" >/dev/null; check "initdb" 0 $?
setup "Insert Into RoomType(ID, Name, AdultNum, ChildNum, InfantNum, IsDelete) Values('{TD}', 'Double', 2, 0, 0, 0)"
for room in 101 102 103; do
  setup "Insert Into Room(ID, Name, RoomTypeID, AdultNum, ChildNum, InfantNum, IsDelete) Values('{R$room}', '$room', '{TD}', 2, 0, 0, 0)"
done
setup "Insert Into RoomRate(ID, RoomTypeID, Name, Status, IsDelete) Values('{RACK}', '{TD}', 'Rack', 1, 0)"
plan=""
for n in $(seq -5 10); do plan="$plan${plan:+, }('{RACK}', '$(day "$n")', 100, '{TD}', 'Rack')"; done
setup "Insert Into RatePlan(RoomRateID, RateDate, Rate, RoomTypeID, RoomRate) Values $plan"

code=$(cli book --data "$dir/h" --room 101 --in "$(day -2)" --out "$(day 1)" --guest Walk)
check "the walk-in is booked" 0 $?
cli checkin --data "$dir/h" "$code"; check "and checked in" 0 $?
other=$(cli book --data "$dir/h" --room 101 --in "$(day 3)" --out "$(day 4)" --guest Other)

# Each step as a table: command, exit status, what it says (stdout or stderr).
while IFS='|' read -r args expected said; do
  # shellcheck disable=SC2086
  cli $args --data "$dir/h" >"$dir/out" 2>&1
  check "$args" "$expected" $?
  [ -z "$said" ] || contains "$args says" "$(cat "$dir/out")" "$said"
done <<CASES
extend $code --out $(day 2)|0|Extended: check-out $(day 1) → $(day 2); total 300.00 → 400.00
extend $code --out $(day 4)|1|Room 101 is taken on the night of $(day 3)
extend $code --out $(day 1)|1|needs an --out later
shorten $code --out $(day -1)|1|Nights before today
move $code --room 102|0|Moved: room 101 → 102 from the night of $(day 0) (2 nights, price kept)
move $code --room 999|1|No room is named 999
move $code --room 103 --from $(day -1)|1|Nights before today
checkout $code|1|2 nights booked after today: release them?
checkout $code --early|0|Checked out early: check-out $(day 2) → $(day 0), 2 nights released
noshow $other|1|from the arrival day ($(day 3)) on
extend NOSUCH --out $(day 2)|1|No live reservation has the code NOSUCH
extend $code|2|
CASES
check "nights stayed in 101, none left after today" \
  "$(printf '%s\t{R101}\t100\t0\n%s\t{R101}\t100\t0' "$(day -2)" "$(day -1)")" \
  "$(sql "Select OccupationDate, RoomID, Rate, IsDelete From RoomOccupation Where ReservationID = (Select ID From Reservation Where Code = '$code') Order By OccupationDate")"
# The nights left are in 101: the stay is 101's again.
check "the stay ends today, checked out, at two nights" "$(printf '%s\t4\t101\t200\t200' "$(day 0)")" \
  "$(sql "Select CheckOutDate, Status, Room, RoomTotal, Total From Reservation Where Code = '$code'")"
cli checkout --data "$dir/h" "$code" 2>/dev/null; check "a stay checked out is not checked out again" 1 $?

ns=$(cli book --data "$dir/h" --room 103 --in "$(day 0)" --out "$(day 2)" --guest Never)
cli noshow --data "$dir/h" "$ns" --fee >/dev/null; check "noshow with its fee" 0 $?
check "the fee is the first night's rate" "$(printf 'No-show fee\t100')" \
  "$(sql "Select ServiceName, Subtotal From ReservationService Where ReservationID = (Select ID From Reservation Where Code = '$ns')")"
check "the no-show frees its room" 0 \
  "$(sql "Select Count(*) From RoomOccupation Where IsDelete = 0 And RoomID = '{R103}'")"

cli history --data "$dir/h" "$code" >"$dir/history"; check "history" 0 $?
check "history lists every change in order" "$(printf 'Booked\nChecked in\nExtended\nMoved\nChecked out early')" \
  "$(cut -f4 "$dir/history")"
check "each row names the staff member" "Admin" "$(cut -f2 "$dir/history" | sort -u)"
cli history --data "$dir/h" NOSUCH 2>/dev/null; check "history of an unknown code" 1 $?

exit $fail
