#!/usr/bin/env bash
# Runs `make run`'s binary on a freshly built demo company in a real terminal (tmux) and
# prints each report of the report menu to the screen from a stored set of the demo: the
# order report by order date (the index builder sorts the orders first), the inventory
# commitment report of the main warehouse and the shipping labels; the viewer shows each.
set -euo pipefail
so=$1
demo=$2
source "$(dirname "$0")/session.sh"

"$demo" build "$work/demo" > "$work/build.log"
start_station "$so --settings $work/demo/so.settings --user MANAGER"
wait_for "ACCOUNTS RECEIVABLE"

# REPORTS, ORDER REPORT by ORDER DATE, the set ORDERS UP TO TODAY, to the screen.
keys r Enter
wait_for "SHIPPING LABELS"
keys Down Down Enter
wait_for "SEQUENCE BY:"
keys Down Down Enter
wait_for "ORDERS UP TO TODAY"
keys Enter
wait_for "OUTPUT SELECTION"
keys Down Enter
wait_for "VIEW: SCRN.TMP"
wait_for "ORDERS UP TO TODAY BY: ORDER"
wait_for "ORDER NO: "
keys Escape
wait_for "PRINT & POST WORK ORDERS"

# Back on the REPORTS menu at the item chosen last. INVENTORY COMMITMENT REPORT by ITEM
# KEY/ORDER NO., the set ALL ITEMS AT MAIN.
keys Up Enter
wait_for "SEQUENCE BY:"
keys Enter
wait_for "ALL ITEMS AT MAIN"
keys Enter
wait_for "OUTPUT SELECTION"
keys Down Enter
wait_for "VIEW: SCRN.TMP"
wait_for "LOCATION: MAIN  - MAIN WAREHOUSE"
wait_for "000000000000000123 GALVANIZED SHACKLE 3/8"
keys Escape
wait_for "PRINT & POST WORK ORDERS"

# SHIPPING LABELS by ORDER NO., the set ALL OPEN ORDERS.
keys Up Enter
wait_for "SEQUENCE BY:"
keys Enter
wait_for "ALL OPEN ORDERS"
keys Enter
wait_for "OUTPUT SELECTION"
keys Down Enter
wait_for "VIEW: SCRN.TMP"
wait_for "ORDER : 00"
keys Escape
wait_for "PRINT & POST WORK ORDERS"
wait_gone "VIEW: SCRN.TMP"
echo "report printing smoke test passed"
