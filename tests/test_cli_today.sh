#!/usr/bin/env bash
# velmora-cli today, rooms and room-state: the day's board and housekeeping from a
# script, on a small hotel built with the desk commands.
set -u
bin=${VELMORA_BIN:?}
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
export XDG_STATE_HOME=$dir/state XDG_CONFIG_HOME=$dir/config
. "$(dirname "$0")/shell_checks.sh"
cli() { "$bin/velmora-cli" "$@"; }
sql() { cli sql --data "$hotel" "$1" >/dev/null || { echo "FAIL: $1"; fail=1; }; }

hotel=$dir/hotel
cli initdb --data "$hotel" >/dev/null 2>&1 || { echo "FAIL: initdb"; exit 1; }
today=$(date +%F)
day() { date -d "$today $1 day" +%F; }
sql "Insert Into RoomType(ID, Name, Code, AdultNum, ChildNum, InfantNum, BedTypeID, BedType, CanSmoking, IsDelete) Values('{T}', 'Double', '', 2, 0, 0, '', '', 0, 0)"
for room in 101 102 201; do
  sql "Insert Into Room(ID, Name, Code, RoomNo, RoomTypeID, RoomType, AdultNum, ChildNum, InfantNum, BedTypeID, BedType, CanSmoking, IsDelete) Values('{R$room}', '$room', '', '$room', '{T}', 'Double', 2, 0, 0, '', '', 0, 0)"
done
sql "Insert Into RoomRate(ID, RoomTypeID, RoomType, Name, RateTypeID, RateType, Status, IsDelete) Values('{RATE}', '{T}', 'Double', 'Rack', '', '', 1, 0)"
for n in $(seq -3 10); do
  sql "Insert Into RatePlan(RoomRateID, RateDate, Rate, RoomTypeID, RoomRate) Values('{RATE}', '$(day "$n")', 100, '{T}', 'Rack')"
done
arrive=$(cli book --data "$hotel" --room 101 --in "$today" --out "$(day 2)" --guest "Ann Arrive" 2>&1)
leave=$(cli book --data "$hotel" --room 102 --in "$today" --out "$(day 1)" --guest "Lee Leave" 2>&1)
cli checkin --data "$hotel" "$leave" || { echo "FAIL: checkin"; fail=1; }
cli pay --data "$hotel" "$leave" 40 || { echo "FAIL: pay"; fail=1; }

# ---- today: three lists, each a title line with count and balances ----
cli today --data "$hotel" >"$dir/out" 2>"$dir/err"; check "today exits 0" 0 $?
check "the title lines" "$(printf 'Arrivals\t1\t$200.00\nIn house\t1\t$60.00\nDepartures\t0\t$0.00')" \
  "$(grep -v '^[0-9]' "$dir/out")"
check "the arrival's line" "$(printf '%s\t101\tAnn Arrive\t%s\t%s\t2' "$arrive" "$today" "$(day 2)")" \
  "$(awk -F'\t' -v c="$arrive" '$1 == c' "$dir/out" | cut -f1-6)"
cli today --data "$hotel" --date "$(day 1)" >"$dir/out"
check "tomorrow Lee is due out" "$(printf 'Departures\t1\t$60.00')" "$(grep '^Departures' "$dir/out")"
cli today --data "$hotel" --date 2026-02-30 >/dev/null 2>"$dir/err"; check "a date that is none is a usage error" 2 $?
contains "and says so" "$(cat "$dir/err")" "YYYY-MM-DD"

# ---- rooms and room-state ----
check "every room clean at first" "101 clean|102 clean|201 clean" \
  "$(cli rooms --data "$hotel" | awk -F'\t' '{ printf "%s%s %s", sep, $1, $4; sep = "|" }')"
cli checkout --data "$hotel" "$leave" || { echo "FAIL: checkout"; fail=1; }
check "check-out leaves the room dirty" "dirty" "$(cli rooms --data "$hotel" | awk -F'\t' '$1 == 102 { print $4 }')"
cli room-state --data "$hotel" 102 inspected; check "room-state exits 0" 0 $?
check "the state is stored" "inspected" "$(cli rooms --data "$hotel" | awk -F'\t' '$1 == 102 { print $4 }')"
cli room-state --data "$hotel" 201 out-of-order --from "$today" --to "$(day 3)" --reason "Broken window"
check "out of order with its period" "$(printf '201\tDouble\t2\tout-of-order\t\t%s to %s Broken window' "$today" "$(day 3)")" \
  "$(cli rooms --data "$hotel" | grep '^201')"
check "and never offered for those nights" "" "$(cli availability --data "$hotel" --in "$(day 1)" --out "$(day 2)" | cut -f1 | grep 201)"
cli room-state --data "$hotel" 101 out-of-order >/dev/null 2>"$dir/err"; check "a booked room is refused" 1 $?
contains "and says why" "$(cat "$dir/err")" "room 101 is booked on $today"
while IFS='|' read -r name args status reason; do
  # shellcheck disable=SC2086
  eval cli room-state --data "$hotel" $args >/dev/null 2>"$dir/err"; check "$name exits $status" "$status" $?
  contains "$name says why" "$(cat "$dir/err")" "$reason"
done <<'CASES'
an unknown state|101 sparkling|2|clean, dirty, inspected or out-of-order
an unknown room|909 clean|1|No room is named 909
dates on another state|101 clean --to 2030-01-01|2|go with out-of-order only
an empty period|102 out-of-order --from 2030-01-05 --to 2030-01-05|2|--to must come after --from
no state|101|2|a room and a state
CASES
VELMORA_PASSWORD=wrong cli rooms --data "$hotel" >/dev/null 2>"$dir/err"; check "a refused login exits 1" 1 $?

# ---- the housekeeping list as a PDF, written whole ----
cli rooms --data "$hotel" --pdf "$dir/list.pdf" --by type; check "the list is written" 0 $?
check "as a PDF" "%PDF" "$(head -c 4 "$dir/list.pdf")"
cli rooms --data "$hotel" --pdf "$dir/none/list.pdf" 2>"$dir/err"; check "an unwritable place exits 1" 1 $?
[ ! -e "$dir/none/list.pdf" ]; check "and leaves no file" 0 $?
cli rooms --data "$hotel" --by wing >/dev/null 2>&1; check "--by takes floor or type" 2 $?
exit $fail
