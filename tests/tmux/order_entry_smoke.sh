#!/usr/bin/env bash
# Enters one order through `make run`'s binary and menu on a freshly built demo company in a
# real terminal (tmux): the header, a line priced by the break table, Process; then reads the
# order back with Inquire and leaves to the menu.
set -euo pipefail
so=$1
demo=$2
work=$(mktemp -d)
session="so-entry-$$"
cleanup() { tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

"$demo" build "$work/demo" > "$work/build.log"

tmux new-session -d -s "$session" -x 80 -y 25 \
  "$so --settings $work/demo/so.settings --user MANAGER; echo STATION-ENDED; sleep 5"
screen() { tmux capture-pane -p -t "$session"; }
wait_for() {
  for _ in $(seq 1 100); do
    if screen | grep -q -- "$1"; then return 0; fi
    sleep 0.1
  done
  echo "timed out waiting for: $1" >&2
  screen >&2
  return 1
}
keys() { tmux send-keys -t "$session" "$@"; sleep 0.15; }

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
