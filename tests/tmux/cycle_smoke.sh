#!/usr/bin/env bash
# One order's whole road through `make run`'s binary and menu on a freshly built demo company
# in a real terminal (tmux): entered, selected for invoicing with part of a line shipped, its
# invoice printed to a disk file and posted (the order goes round again as a back order), a
# change to the back-ordered line recorded and applied, the order report and the commitment
# report printed to disk, the purge; then back at the menu. The screens are read back at each
# program, the records with the recman tool, and the printed files in the station's work
# directory, where they stay after the sign-off.
set -euo pipefail
so=$1
demo=$2
recman=$3
source "$(dirname "$0")/session.sh"

"$demo" build "$work/demo" > "$work/build.log"
data="$work/demo/C/KESTROVA/CO1"
start_station "$so --settings $work/demo/so.settings --user MANAGER"

fail() { echo "$1" >&2; screen >&2; exit 1; }
# The dump is read whole before it is searched: grep -q leaves at the first match, and the dump
# still writing would end on a broken pipe, which pipefail counts as a failure.
on_file() {
  local file=$1 pattern=$2 why=$3 dump
  dump=$("$recman" dump "$data/$file")
  grep -q -- "$pattern" <<< "$dump" || { echo "$why" >&2; echo "$dump" >&2; exit 1; }
}
# A file the station printed into its work directory holds the text.
printed() {
  local name=$1 text=$2 file
  file=$(ls "$work"/demo/C/KESTROVA/STN*/"$name")
  grep -qF -- "$text" "$file" || { echo "$name does not hold: $text" >&2; cat "$file" >&2; exit 1; }
}
# The output selection's third choice, a disk file of the name given; the viewer shows it.
to_disk() {
  wait_for "OUTPUT SELECTION"
  keys Down Down Enter
  wait_for "Specify Disk Output File Name:"
  keys "$1" Enter
  wait_for "VIEW: $1.OUT"
}

# Order entry: customer 00100, 150 bolts (the break at 100 prices them at .41) and 4 fenders.
wait_for "PROCESSING COMPANY: CO1 - KESTROVA DEMO COMPANY"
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
keys 150 Enter Enter Enter Enter Enter
wait_for "SUB TOTAL:        61.50"
keys FENDER-M Enter
wait_for "BOAT FENDER MEDIUM"
keys 4 Enter Enter Enter Enter Enter
wait_for "SUB TOTAL:       135.50"
keys M-1
wait_for "Screen 1 of 2"
keys F1
wait_for "STATUS     NN"
keys Escape
wait_for "ORDER SELECTION"

# Order selection: 100 of the 150 bolts ship, the fenders whole; selected with today's dates.
keys Down Enter
wait_for "Select  Unselect  Inquire"
keys M-i 00101 F1
wait_for "FULL ORDER TOTAL:        143.70"
keys M-2
wait_for "ORDER SELECTION - SHIPPED QUANTITIES"
keys 100 Enter
keys M-1
wait_for "Select  Unselect  Inquire"
keys M-s Enter Enter Enter F1
wait_for "│          SELECTED"
# 100 x .41 + 4 x 18.50 = 115.00, and the tax of NH on it.
wait_for "FULL ORDER TOTAL:        121.96"
keys Escape
wait_for "PRINT & POST INVOICES"

# Invoice printing: the next number and the long form as offered, to a disk file; then posting.
keys p Enter
wait_for "Enter next INVOICE NO.  01001"
keys Enter
wait_for "Short or Long forms? (S/L) L"
keys Enter
to_disk INVOICE
wait_for "HARBOUR MARINE - DOCK 3"
printed INVOICE.OUT "KESTROVA DEMO COMPANY"
printed INVOICE.OUT "  01001  "
# The bolts shipped, at the price of the break.
printed INVOICE.OUT "BOLT-SS-025  STAINLESS BOLT 1/4 INCH                 100      .41        41"
keys Escape
wait_for "PRINT & POST OPTIONS"
keys Down Enter
# Posting returns to the menu by itself when every invoice went in.
wait_for "PROCESSING COMPANY"
wait_for "ORDER LINE CHANGES"
on_file SOHDR "^data 00100HARBOUR.*00101 BN" "order 00101 did not go round as a back order"
on_file ARTRAN "0100101001EAST JD   00100RETL 00101" "invoice 01001 is no open item"

# A change of the back-ordered bolts: -10 at the line's own price, so that it goes into that
# line; the second row that the item's other description filled is blanked with F2.
keys o Enter
wait_for "ENTER LINE CHANGES"
keys Enter
wait_for "ENTER LINE ITEM CHANGES"
keys 101 Enter
wait_for "CUST: HARBOUR MARINE SUPPLY"
keys BOLT-SS-025 Enter
wait_for "STAINLESS BOLT 1/4 I│.45"
keys Left .41 Enter
keys -l -- -10
keys Enter Enter Enter
wait_for "│.41      │-10    │NH  │4000-0000"
keys F2
wait_gone "SOLD IN BOXES OF 100"
keys F1
wait_for "LINE ADJUSTMENT UPDATE"
on_file SOTRAN "^data 00101BOLT-SS-025.*\.41 *-10 *NH  40000000S" "the change was not recorded"
keys Down Enter
wait_for "PRINT & POST OPTIONS"
keys Down Enter
wait_for "ENTER LINE CHANGES"
# Ordered 150 - 10, remaining 50 - 10, and shipped filled with the remaining.
on_file SOLIN "^data 00101BOLT-SS-025.*\.41      140    40     NH  4000000040 " \
  "the order line did not take the change"
[ "$("$recman" dump "$data/SOTRAN" | grep -c '^data')" = 0 ] || fail "the change was not deleted"
keys Escape
wait_gone "ENTER LINE CHANGES"

# The order report of the open orders and the commitment report of the main warehouse.
keys r Enter
wait_for "SHIPPING LABELS"
keys o Enter
wait_for "SEQUENCE BY:"
keys Enter
wait_for "OPEN ORDERS"
keys Enter
to_disk ORDERS
wait_for "ORDER NO: 00101"
printed ORDERS.OUT "OPEN ORDERS BY: ORDER NO."
printed ORDERS.OUT "- B A C K O R D E R -"
keys Escape
wait_for "PRINT & POST WORK ORDERS"
keys i Enter
wait_for "ITEM KEY/ORDER NO."
keys Enter
wait_for "ALL ITEMS AT MAIN"
keys Enter
to_disk COMMIT
wait_for "LOCATION: MAIN  - MAIN WAREHOUSE"
printed COMMIT.OUT "INVENTORY COMMITMENT REPORT BY: ITEM KEY"
printed COMMIT.OUT "00101 HARBOUR MARINE SUPPLY                          "
keys Escape
wait_for "PRINT & POST WORK ORDERS"
keys Escape
wait_gone "PRINT & POST WORK ORDERS"

# The purge with today's date at both prompts: the back order stays.
keys m Enter
wait_for "PURGE ORDERS"
keys p Enter
wait_for "PURGE THRU DATE:"
keys Enter
wait_for "CANCELLATION DATE:"
keys Enter
to_disk PURGED
wait_for "PURGED ORDERS RECAP"
printed PURGED.OUT "Orders Purged:"
printed PURGED.OUT "00506 HARBOUR MARINE SUPPLY"
grep -q "00101" "$work"/demo/C/KESTROVA/STN*/PURGED.OUT && fail "the back order was purged"
on_file SOHDR "00101 BN" "the back order is gone"
keys Escape
wait_for "OPTIONS MAINTENANCE"

# Back at the top menu, then signed off.
keys Escape
wait_gone "OPTIONS MAINTENANCE"
wait_for "ACCOUNTS RECEIVABLE"
keys Escape
wait_for "SYSTEM MANAGER"
keys Escape
wait_for "STATION-ENDED"
# The sign-off takes the temporary files of the work directory; the printed files stay there.
for name in INVOICE ORDERS COMMIT PURGED; do
  ls "$work"/demo/C/KESTROVA/STN*/"$name.OUT" > /dev/null || { echo "$name.OUT is gone" >&2; exit 1; }
done
if ls "$work"/demo/C/KESTROVA/STN*/*.TMP > /dev/null 2>&1; then
  echo "temporary files were left" >&2; exit 1
fi
echo "order cycle smoke test passed"
