#!/usr/bin/env bash
# Runs `make run`'s binary on a freshly built demo company in a real terminal (tmux): signs
# on, shows the menu, moves through it, opens a sub-menu, and leaves with Esc.
set -euo pipefail
so=$1
demo=$2
source "$(dirname "$0")/session.sh"

"$demo" build "$work/demo" > "$work/build.log"
start_station "$so --settings $work/demo/so.settings"

# The sign-on asks which of the two demo users signs on.
wait_for "SYSTEM SIGN-ON"
keys MANAGER Enter
wait_for "PROCESSING COMPANY: CO1 - KESTROVA DEMO COMPANY"
wait_for "ORDER ENTRY"
wait_for "ACCOUNTS RECEIVABLE"
screen | grep -q "╔" || { echo "box characters are missing" >&2; screen >&2; exit 1; }

# Down four times and Enter: the REPORTS sub-menu.
keys Down Down Down Down Enter
wait_for "SHIPPING LABELS"
wait_for "ORDER REPORT"
# A letter moves to the item that begins with it.
keys o
sleep 0.3
# Esc: back to the top menu; Esc again: the system manager's menu; Esc signs off.
keys Escape
wait_gone "SHIPPING LABELS"
wait_for "ORDER SELECTION"
keys Escape
wait_for "SYSTEM MANAGER"
keys Escape
wait_for "STATION-ENDED"
# The station's work directory went with the sign-off.
if ls -d "$work"/demo/C/KESTROVA/STN* >/dev/null 2>&1; then
  echo "the work directory was not removed" >&2
  ls -la "$work"/demo/C/KESTROVA >&2
  exit 1
fi
echo "menu smoke test passed"
