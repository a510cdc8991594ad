#!/usr/bin/env bash
# Posts the demo company's printed invoices through `make run`'s binary in a real terminal
# (tmux): printed to the screen from the menu, then POST ALL INVOICES; the orders reach their
# final state and the invoices are open items. `so SOBOOK` started again posts nothing more.
set -euo pipefail
so=$1
demo=$2
recman=$3
source "$(dirname "$0")/session.sh"

"$demo" build "$work/demo" > "$work/build.log"
data="$work/demo/C/KESTROVA/CO1"
start_station "$so --settings $work/demo/so.settings --user MANAGER"

wait_for "PRINT & POST INVOICES"
keys Down Down Enter
wait_for "Enter next INVOICE NO.  01001"
keys Enter
wait_for "Short or Long forms? (S/L) L"
keys Enter
wait_for "OUTPUT SELECTION"
keys Down Enter
wait_for "VIEW: SCRN.TMP"
keys Escape
wait_for "PRINT & POST OPTIONS"
keys Down Enter
# Posting returns to the menu by itself when every invoice went in.
wait_for "ORDER SELECTION"
keys Escape
wait_for "SYSTEM MANAGER"
keys Escape
wait_for "STATION-ENDED"

check() {
  local file=$1 text=$2 why=$3
  local dump
  dump=$("$recman" dump "$data/$file")
  grep -qF -- "$text" <<< "$dump" || { echo "$why" >&2; exit 1; }
}
check SOHDR "00601 BN" "order 00601 is not a back order"
check SOHDR "00602 S " "order 00602 is not shipped"
check ARTRAN "0100101001EAST JD   00100RETL 00601" "invoice 01001 is no open item"
check ARTRAN "0100501005WEST MK   00500WHSL 00605" "invoice 01005 is no open item"
before=$("$recman" dump "$data/ARTRAN")

# Started by itself, posting signs on, finds nothing left to post and goes to the menu.
tmux kill-session -t "$session"
start_station "$so --settings $work/demo/so.settings --user MANAGER SOBOOK"
wait_for "ORDER SELECTION"
keys Escape
wait_for "SYSTEM MANAGER"
keys Escape
wait_for "STATION-ENDED"
[ "$("$recman" dump "$data/ARTRAN")" = "$before" ] || { echo "posted twice" >&2; exit 1; }
echo "posting smoke test passed"
