#!/usr/bin/env bash
# Selects an order through `make run`'s binary and menu on a freshly built demo company in a
# real terminal (tmux): finds order 00502, fills its serial and lot numbers on the serial
# screen, selects it with the ship date of the sign-on, checks the records stored, then takes
# the selection back and leaves to the menu.
set -euo pipefail
so=$1
demo=$2
recman=$3
source "$(dirname "$0")/session.sh"

"$demo" build "$work/demo" > "$work/build.log"
start_station "$so --settings $work/demo/so.settings --user MANAGER"
data="$work/demo/C/KESTROVA/CO1"

wait_for "ORDER SELECTION"
keys Down Enter
wait_for "Select  Unselect  Inquire"
keys M-i 00502 F1
wait_for "NORTHWIND OUTFITTERS"
wait_for "FULL ORDER TOTAL:      1,062.85"
# The serial screen: the winches' last number by F8, another typed, the paint's lot typed.
keys M-3
wait_for "ORDER SELECTION - SERIAL / LOT NUMBERS"
keys F8
wait_for "W200-1006"
keys Down W200-1003 Enter Enter LOT-2207 Enter
wait_for "SERIAL/LOT QTY:  24"
keys M-1
wait_for "Select  Unselect  Inquire"
# Select: the ship date defaults to the sign-on's when the cursor reaches its day part.
keys M-s Enter Enter Enter F1
wait_for "│          SELECTED"
dump=$("$recman" dump "$data/SOSER")
for serial in W200-1006 W200-1003 LOT-2207; do
  echo "$dump" | grep -q "00502.*$serial" || { echo "no serial record $serial" >&2; echo "$dump" >&2; exit 1; }
done
# Each dump is read whole before it is searched: grep -q leaves at the first match, and the
# dump still writing would end on a broken pipe, which pipefail counts as a failure.
headers=$("$recman" dump "$data/SOHDR")
echo "$headers" | grep -q "00502SNN" || { echo "the order was not selected" >&2; exit 1; }
# Taken back: no serial record of the order is left.
keys M-u F1
wait_for "UNSELECTED"
serials=$("$recman" dump "$data/SOSER")
if echo "$serials" | grep -q "^data 00502"; then
  echo "the serial records of the order were not deleted" >&2; exit 1
fi
keys Escape
wait_for "ORDER LINE CHANGES"
keys Escape
wait_for "SYSTEM MANAGER"
keys Escape
wait_for "STATION-ENDED"
echo "order selection smoke test passed"
