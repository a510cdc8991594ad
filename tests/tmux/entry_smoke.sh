#!/usr/bin/env bash
# Runs the field-entry test program of a station executable in a real terminal (tmux): types
# a code that is looked up, a name, a quantity and a date that is refused and then corrected,
# browses the codes with F8, processes with F1, reads the screen back and leaves with Esc.
set -euo pipefail
binary=$1
work=$(mktemp -d)
session="so-entry-$$"
cleanup() { tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

mkdir -p "$work/C/KESTROVA/CO1" "$work/C/KESTROVA/MGR"
cat > "$work/so.settings" <<SETTINGS
company.code = CO1
company.name = ENTRY TEST
signon.directory = \\KESTROVA
drive.C = C
user.MANAGER.directory = MGR
user = MANAGER
security = off
SETTINGS

tmux new-session -d -s "$session" -x 80 -y 25 "$binary --settings $work/so.settings SOTESTENTRY; echo STATION-ENDED; sleep 5"
screen() { tmux capture-pane -p -t "$session"; }
wait_for() {
  for _ in $(seq 1 50); do
    if screen | grep -q -- "$1"; then return 0; fi
    sleep 0.1
  done
  echo "timed out waiting for: $1" >&2
  screen >&2
  return 1
}
keys() { tmux send-keys -t "$session" "$@"; sleep 0.2; }

wait_for "ENTRY TEST"
wait_for "<F1>=Process"
keys BBB
wait_for "BBB  Bravo"
keys JOHN Enter 12.5 Enter
keys 02 30 24
# The 30th of February is refused: the cursor is back on the month, and typing goes there.
keys 02 29 24 F1
wait_for "PROCESSED: A BBB JOHN 12.5 02/29/24"
# A new pass: browse the codes from the empty field.
keys F2 F8
wait_for "CCC  Charlie"
keys Escape
wait_for "STATION-ENDED"
echo "entry smoke test passed"
