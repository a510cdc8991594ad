#!/usr/bin/env bash
# Runs a station executable in a real terminal (tmux), starts it at the first test program,
# chains to the second with Enter, reads the screen back and leaves with Esc.
set -euo pipefail
binary=$1
source "$(dirname "$0")/session.sh"

write_test_settings "SMOKE TEST"
start_station "$binary --settings $work/so.settings SOTEST1"

wait_for "TEST ONE: opens TESTFILE"
wait_for "First record: 0001 ALPHA"
keys Enter
wait_for "TEST TWO: inherited value from TEST ONE"
wait_for "Next record: 0002 BRAVO"
screen | grep -q "═" || { echo "box characters are missing" >&2; screen >&2; exit 1; }
keys F2
wait_for "TEST RECORDS"
wait_for "0003 │ CHARLIE"
keys Down Down Enter
wait_for "Picked: 0003"
keys Escape
wait_for "STATION-ENDED"
echo "station smoke test passed"
