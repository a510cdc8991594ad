#!/usr/bin/env bash
# Runs a station executable in a real terminal (tmux), starts it at the first test program,
# chains to the second with Enter, reads the screen back and leaves with Esc.
set -euo pipefail
binary=$1
work=$(mktemp -d)
session="so-smoke-$$"
cleanup() { tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

mkdir -p "$work/C/KESTROVA/CO1" "$work/C/KESTROVA/MGR" "$work/C/KESTROVA/RESOURCE"
cat > "$work/so.settings" <<SETTINGS
company.code = CO1
company.name = SMOKE TEST
signon.directory = \\KESTROVA
drive.C = C
user.MANAGER.directory = MGR
user = MANAGER
security = off
SETTINGS

tmux new-session -d -s "$session" -x 80 -y 25 "$binary --settings $work/so.settings SOTEST1; echo STATION-ENDED; sleep 5"
screen() { tmux capture-pane -p -t "$session"; }
wait_for() {
  for _ in $(seq 1 50); do
    if screen | grep -q "$1"; then return 0; fi
    sleep 0.1
  done
  echo "timed out waiting for: $1" >&2
  screen >&2
  return 1
}

wait_for "TEST ONE: opens TESTFILE"
wait_for "First record: 0001 ALPHA"
tmux send-keys -t "$session" Enter
wait_for "TEST TWO: inherited value from TEST ONE"
wait_for "Next record: 0002 BRAVO"
screen | grep -q "═" || { echo "box characters are missing" >&2; screen >&2; exit 1; }
tmux send-keys -t "$session" F2
wait_for "TEST RECORDS"
wait_for "0003 │ CHARLIE"
tmux send-keys -t "$session" Down Down Enter
wait_for "Picked: 0003"
tmux send-keys -t "$session" Escape
wait_for "STATION-ENDED"
echo "station smoke test passed"
