#!/usr/bin/env bash
# Starts a station executable in a real terminal (tmux) with settings it cannot sign on with:
# a drive that does not exist, a drive that is a device, a sign-on directory that leaves its
# drive. Each must say which setting and value is wrong, exit with status 2 and leave the
# terminal as it found it (in canonical mode).
set -euo pipefail
binary=$1
source "$(dirname "$0")/session.sh"

write_test_settings "BAD SETTINGS"
grep -v '^drive.C' "$work/so.settings" > "$work/base.settings"
{ cat "$work/base.settings"; echo "drive.C = /nonexistent/x"; } > "$work/1.settings"
{ cat "$work/base.settings"; echo "drive.C = /dev/null"; } > "$work/2.settings"
{ cat "$work/base.settings"; echo "drive.C = C"; echo 'signon.directory = \KESTROVA\..\..\..'; } \
  > "$work/3.settings"

run="true"
for n in 1 2 3; do
  run+="; $binary --settings $work/$n.settings; echo \"case $n rc=\$?\""
  run+="; stty -a | grep -qE '(^| )icanon' && echo \"case $n terminal cooked\""
done
start_station "$run"

wait_for "STATION-ENDED"
wait_for "so: drive.C = /nonexistent/x: there is no such directory"
wait_for "so: drive.C = /dev/null: not a directory"
wait_for 'so: signon.directory = \\KESTROVA\\..\\..\\..: Path not found'
for n in 1 2 3; do
  wait_for "case $n rc=2"
  wait_for "case $n terminal cooked"
done
echo "bad settings test passed"
