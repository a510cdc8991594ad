#!/usr/bin/env bash
# Runs the field-entry test program of a station executable in a real terminal (tmux): types
# a code that is looked up, a name, a quantity and a date that is refused and then corrected,
# browses the codes with F8, processes with F1, reads the screen back and leaves with Esc.
set -euo pipefail
binary=$1
source "$(dirname "$0")/session.sh"

write_test_settings "ENTRY TEST"
start_station "$binary --settings $work/so.settings SOTESTENTRY"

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
