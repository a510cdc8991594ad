#!/usr/bin/env bash
# A later change to an order line through `make run`'s binary and menu on a freshly built demo
# company in a real terminal (tmux): an order of ten bolts, a change of -4 entered and
# recorded, the adjustment listing on the screen, the posting; then the order line and the
# committed quantity read back with the recman tool.
set -euo pipefail
so=$1
demo=$2
recman=$3
source "$(dirname "$0")/session.sh"

"$demo" build "$work/demo" > "$work/build.log"
company="$work/demo/C/KESTROVA/CO1"
start_station "$so --settings $work/demo/so.settings --user MANAGER"

wait_for "ORDER ENTRY"
keys Enter
wait_for "ORDER ENTRY/MAINTENANCE - Screen 1 of 2"
keys 100 Enter
wait_for "HARBOUR MARINE SUPPLY"
keys Enter Enter Enter Enter Enter Enter
wait_for "ORD NO.◄ 00101"
keys M-2
wait_for "ORDER ENTRY/MAINTENANCE - Screen 2 of 2"
keys BOLT-SS-025 Enter
wait_for "STAINLESS BOLT"
keys 10 Enter Enter Enter Enter Enter
keys M-1
wait_for "Screen 1 of 2"
keys F1
wait_for "STATUS     NN"
keys Escape
wait_for "ORDER LINE CHANGES"

# The change: order 101, the bolts at their price, -4; the tax code and account by default.
keys Down Down Down Enter
wait_for "ENTER LINE CHANGES"
keys Enter
wait_for "ENTER LINE ITEM CHANGES"
keys 101 Enter
wait_for "CUST: HARBOUR MARINE SUPPLY"
keys BOLT-SS-025 Enter
wait_for "STAINLESS BOLT 1/4 I│.45"
keys -l -- -4
keys Enter Enter Enter
wait_for "4000-0000"
keys F1
wait_for "LINE ADJUSTMENT UPDATE"
"$recman" dump "$company/SOTRAN" | grep -q "00101BOLT-SS-025.*-4 *NH  40000000S" ||
  { echo "the change was not recorded" >&2; "$recman" dump "$company/SOTRAN" >&2; exit 1; }

# The listing on the screen, then the posting.
keys Down Enter
wait_for "PRINT & POST OPTIONS"
keys Enter
wait_for "OUTPUT SELECTION"
keys Down Enter
wait_for "ORDER LINE ADJUSTMENT LISTING"
screen | grep -q "00101    HARBOUR MARINE SUPPLY" || { echo "no listing" >&2; screen >&2; exit 1; }
keys Escape
wait_for "PRINT & POST OPTIONS"
keys Down Enter
wait_for "LINE ADJUSTMENT UPDATE"
keys Escape
wait_for "ORDER ENTRY"
keys Escape
wait_for "SYSTEM MANAGER"
keys Escape
wait_for "STATION-ENDED"

# The dump is read whole before it is searched: grep -q leaves at the first match, and the dump
# still writing the later orders' lines would end on a broken pipe, which pipefail counts.
lines=$("$recman" dump "$company/SOLIN")
echo "$lines" | grep -q "00101BOLT-SS-025.*\.45      6      6 " ||
  { echo "the order line was not changed" >&2; echo "$lines" >&2; exit 1; }
# The bolts committed at the main warehouse: 400 - 4 = 396, an 8-byte real (40 78 C0 00 ...).
"$recman" dump "$company/IVLOC" | grep "^data BOLT-SS-025       MAIN " |
  grep -qF '\x00\x00\x00\x00\x00\xC0x@' ||
  { echo "the commitment did not move" >&2; "$recman" dump "$company/IVLOC" >&2; exit 1; }
[ "$("$recman" dump "$company/SOTRAN" | grep -c '^data')" = 0 ] ||
  { echo "the change was not deleted" >&2; exit 1; }
echo "line changes smoke test passed"
