#!/usr/bin/env bash
# Enters one order through `make run`'s binary and menu on a freshly built demo company in a
# real terminal (tmux): the header, a line priced by the break table, Process; then reads the
# order back with Inquire and leaves to the menu.
set -euo pipefail
so=$1
demo=$2
source "$(dirname "$0")/session.sh"

"$demo" build "$work/demo" > "$work/build.log"
start_station "$so --settings $work/demo/so.settings --user MANAGER"

wait_for "ORDER ENTRY"
keys Enter
wait_for "ORDER ENTRY/MAINTENANCE - Screen 1 of 2"
# Customer 00100 brings its address, ship-to and codes; then the proposed number and dates.
keys 100 Enter
wait_for "HARBOUR MARINE SUPPLY"
keys Enter Enter Enter Enter Enter Enter
wait_for "ORD NO.◄ 00101"
keys M-2
wait_for "ORDER ENTRY/MAINTENANCE - Screen 2 of 2"
# 150 bolts: the retail break at 100 takes 10% off 0.45.
keys BOLT-SS-025 Enter
wait_for "STAINLESS BOLT"
keys 150 Enter Enter Enter Enter Enter
wait_for "SUB TOTAL:        61.50"
keys M-1
wait_for "Screen 1 of 2"
keys F1
wait_for "STATUS     NN"
# Cleared, then read back by an inquiry on the empty header.
keys F2 M-i F1
wait_for "ORDER TOTAL:         65.22"
screen | grep -q "HARBOUR MARINE SUPPLY" || { echo "the order was not read back" >&2; screen >&2; exit 1; }
keys Escape
wait_for "ORDER SELECTION"
keys Escape
wait_for "SYSTEM MANAGER"
keys Escape
wait_for "STATION-ENDED"
echo "order entry smoke test passed"
