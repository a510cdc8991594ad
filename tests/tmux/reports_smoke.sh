#!/usr/bin/env bash
# Runs `make run`'s binary on a freshly built demo company in a real terminal (tmux): changes
# an option and saves it, then opens the order report's parameter screen from the report
# menu, reads a stored set with Alt+I, and leaves.
set -euo pipefail
so=$1
demo=$2
recman=$3
source "$(dirname "$0")/session.sh"

"$demo" build "$work/demo" > "$work/build.log"
start_station "$so --settings $work/demo/so.settings --user MANAGER"
wait_for "ACCOUNTS RECEIVABLE"

# MAINTENANCE, OPTIONS MAINTENANCE: the bin number on order forms to Y, saved with F1.
keys m Enter
wait_for "OPTIONS MAINTENANCE"
keys Enter
wait_for "Print BIN NUMBER on order form"
keys Y F1
sleep 0.3
keys Escape
wait_for "PURGE ORDERS"
"$recman" dump "$work/demo/C/KESTROVA/CO1/SOONE" | grep -q "^data R0YLLYYYYY" || {
  echo "the options were not saved" >&2
  "$recman" dump "$work/demo/C/KESTROVA/CO1/SOONE" >&2
  exit 1
}

# REPORTS, ORDER REPORT: by ORDER NO., the MAINTENANCE line of its set list.
keys Escape
wait_for "ORDER SELECTION"
keys r Enter
wait_for "SHIPPING LABELS"
keys Down Down Enter
wait_for "SEQUENCE BY:"
keys Enter
wait_for "SELECTION:"
keys Down Down Enter
wait_for "PRINT FOR WHICH LOCATION KEY"
wait_for "ORDER REPORT BY: ORDER NO."
# Alt+I with F1 on the blank screen reads the first set.
keys M-i F1
wait_for "OPEN ORDERS"
# Esc: the sequence list again; Esc: the menu, on its REPORTS items.
keys Escape
wait_for "SEQUENCE BY:"
keys Escape
wait_for "PRINT & POST WORK ORDERS"
wait_gone "SEQUENCE BY:"
echo "reports smoke test passed"
