#!/usr/bin/env bash
# Prints the demo company's selected orders through `make run`'s binary and menu in a real
# terminal (tmux): the next invoice number and the long form as offered, the output to the
# screen; the viewer shows the invoices, then the options lead back to the menu.
set -euo pipefail
so=$1
demo=$2
recman=$3
source "$(dirname "$0")/session.sh"

"$demo" build "$work/demo" > "$work/build.log"
start_station "$so --settings $work/demo/so.settings --user MANAGER"

wait_for "PRINT & POST INVOICES"
keys Down Down Enter
wait_for "Enter next INVOICE NO.  01001"
keys Enter
wait_for "Short or Long forms? (S/L) L"
keys Enter
wait_for "OUTPUT SELECTION"
keys Down Enter
# The viewer on the screen file: the first invoice, its number and its customer.
wait_for "VIEW: SCRN.TMP"
wait_for "1  01001        12/29/26 00100"
wait_for "HARBOUR MARINE SUPPLY"
keys PgDn
wait_for "BOAT FENDER MEDIUM"
keys Escape
wait_for "PRINT & POST OPTIONS"
screen | grep -q "POST ALL INVOICES" || { echo "no posting offered" >&2; screen >&2; exit 1; }
keys Escape
wait_for "Cancel? (Y/N)"
keys Enter
wait_for "ORDER SELECTION"
keys Escape
wait_for "SYSTEM MANAGER"
keys Escape
wait_for "STATION-ENDED"
# The orders are marked printed with their numbers.
dump=$("$recman" dump "$work/demo/C/KESTROVA/CO1/SOHDR")
grep -q "00601SNp" <<< "$dump" || { echo "order 00601 is not marked printed" >&2; exit 1; }
echo "invoice smoke test passed"
