#!/usr/bin/env bash
# Purges the demo company's old orders through `make run`'s binary and menu in a real
# terminal (tmux): MAINTENANCE, PURGE ORDERS, an invalid date, 12/31/99 as both dates, the
# recap to disk and through the viewer, and back to the menu.
set -euo pipefail
so=$1
demo=$2
source "$(dirname "$0")/session.sh"

"$demo" build "$work/demo" > "$work/build.log"
start_station "$so --settings $work/demo/so.settings --user MANAGER"

wait_for "ORDER ENTRY"
keys M Enter
wait_for "PURGE ORDERS"
keys P Enter
wait_for "WARNING - THIS PROGRAM PURGES THE ORDER FILE"
wait_for "PURGE THRU DATE:"
keys 02/30/99 Enter
wait_for "INVALID DATE"
wait_gone "INVALID DATE"
keys 12/31/99 Enter
wait_for "CANCELLATION DATE:"
keys 12/31/99 Enter
wait_for "OUTPUT SELECTION"
keys Down Down Enter
wait_for "Specify Disk Output File Name:"
keys RECAP Enter
# The viewer shows the recap: the orders of 1999 and before, one kept by last name.
wait_for "VIEW: RECAP.OUT"
wait_for "00907 MARGARET TALBOT                 06/30/90    FULLY SHIPPED"
wait_for "Orders Purged:      4"
if screen | grep -q "00906"; then
  echo "an order of 01/05/00 was purged under 12/31/99" >&2; screen >&2; exit 1
fi
keys Escape
wait_for "OPTIONS MAINTENANCE"
keys Escape Escape
wait_for "SYSTEM MANAGER"
keys Escape
wait_for "STATION-ENDED"
echo "purge smoke test passed"
