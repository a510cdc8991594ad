#!/usr/bin/env bash
# Runs `make run`'s binary on a freshly built demo company in a real terminal (tmux): signs
# on, shows the menu, moves through it, opens a sub-menu, and leaves with Esc.
set -euo pipefail
so=$1
demo=$2
work=$(mktemp -d)
session="so-menu-$$"
cleanup() { tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

"$demo" build "$work/demo" > "$work/build.log"

tmux new-session -d -s "$session" -x 80 -y 25 \
  "$so --settings $work/demo/so.settings; echo STATION-ENDED; sleep 5"
screen() { tmux capture-pane -p -t "$session"; }
wait_for() {
  for _ in $(seq 1 80); do
    if screen | grep -q -- "$1"; then return 0; fi
    sleep 0.1
  done
  echo "timed out waiting for: $1" >&2
  screen >&2
  return 1
}
wait_gone() {
  for _ in $(seq 1 80); do
    if ! screen | grep -q -- "$1"; then return 0; fi
    sleep 0.1
  done
  echo "still shown: $1" >&2
  screen >&2
  return 1
}

# The sign-on asks which of the two demo users signs on.
wait_for "SYSTEM SIGN-ON"
tmux send-keys -t "$session" MANAGER Enter
wait_for "PROCESSING COMPANY: CO1 - KESTROVA DEMO COMPANY"
wait_for "ORDER ENTRY"
wait_for "ACCOUNTS RECEIVABLE"
screen | grep -q "╔" || { echo "box characters are missing" >&2; screen >&2; exit 1; }

# Down four times and Enter: the REPORTS sub-menu.
tmux send-keys -t "$session" Down Down Down Down Enter
wait_for "SHIPPING LABELS"
wait_for "ORDER REPORT"
# A letter moves to the item that begins with it.
tmux send-keys -t "$session" o
sleep 0.3
# Esc: back to the top menu; Esc again: the system manager's menu; Esc signs off.
tmux send-keys -t "$session" Escape
wait_gone "SHIPPING LABELS"
wait_for "ORDER SELECTION"
tmux send-keys -t "$session" Escape
wait_for "SYSTEM MANAGER"
tmux send-keys -t "$session" Escape
wait_for "STATION-ENDED"
# The station's work directory went with the sign-off.
if ls -d "$work"/demo/C/KESTROVA/STN* >/dev/null 2>&1; then
  echo "the work directory was not removed" >&2
  ls -la "$work"/demo/C/KESTROVA >&2
  exit 1
fi
echo "menu smoke test passed"
