#!/usr/bin/env bash
# The report output library in a real terminal (tmux), on the demo company with the report
# test on its menu: a short report to the screen, shown by the viewer; a long one to the
# office laser, whose job a stub spooler on the PATH receives; one to the report file that
# Esc aborts; and a disk and a worksheet file, each viewed. Then the station signs off.
set -euo pipefail
station=$1
demo=$2
source "$(dirname "$0")/session.sh"

here=$(dirname "$0")
cp -r "$here/../../demo" "$work/definitions"
cp "$here/../station/report_test_menu.txt" "$work/definitions/menu.txt"
"$demo" build "$work/demo" --source "$work/definitions" > "$work/build.log"
mkdir -p "$work/bin"
cat > "$work/bin/lp" <<SPOOLER
#!/bin/sh
echo "\$1 \$2" >> "$work/bin/jobs"
for f; do :; done
cat "\$f" >> "$work/bin/jobs"
SPOOLER
cat > "$work/bin/lpstat" <<QUERY
#!/bin/sh
echo "\$2 accepting requests"
QUERY
chmod +x "$work/bin/lp" "$work/bin/lpstat"
start_station "PATH=$work/bin:\$PATH $station --settings $work/demo/so.settings --user MANAGER"
output="$work/demo/C/KESTROVA/STN001"

# Starts the report test from the menu: the keys of the length (Enter short, Down Enter
# long), then the output selection shows.
report() {
  wait_for "REPORT TEST"
  keys Enter
  wait_for "REPORT LENGTH"
  keys "$@"
  wait_for "OUTPUT SELECTION (Wide):"
}

# A short report on the screen: the command runner shows it in the viewer.
report Enter
wait_for "<Enter>=Select,   <Esc>=Return to Menu"
keys Down Enter
wait_for "VIEW: SCRN.TMP"
wait_for "LINE 0001 ITEM 0001 ──        1.26"
keys Escape
wait_gone "VIEW: SCRN.TMP"

# A long report on the office laser: the printer list in front of the destination list.
report Down Enter
keys Enter
wait_for "SELECT PRINTER"
wait_for "OFFICE LASER"
keys Down Enter
for _ in $(seq 1 50); do [ -s "$work/bin/jobs" ] && break; sleep 0.1; done
grep -q "^-d office" "$work/bin/jobs" || { echo "no job for the office queue" >&2; exit 1; }
grep -aq "PAGE   4" "$work/bin/jobs" || { echo "the job lacks its pages" >&2; exit 1; }

# The report file, aborted at once: Esc right behind the printer choice.
report Down Enter
keys Enter
wait_for "SELECT PRINTER"
keys Enter Escape
wait_for "Abort Print? (Y/N) Y"
keys Enter
wait_for "REPORT TEST"
[ "$(grep -ac "LINE 0" "$output/PRINTER.OUT")" = 1 ] || { echo "the abort did not stop it" >&2; exit 1; }

# A disk file and a worksheet, named by the user; a name with a dot is refused.
report Enter
keys Down Down Enter
wait_for "Specify Disk Output File Name:"
keys my.rep Enter
keys monthly Enter
wait_for "VIEW: MONTHLY.OUT"
keys Escape
wait_gone "VIEW: MONTHLY.OUT"
[ -f "$output/MONTHLY.OUT" ] && [ ! -e "$output/MY.REP.OUT" ] || { echo "disk file" >&2; exit 1; }
report Enter
keys Down Down Down Enter
wait_for "Specify Disk Output File Name:"
keys budget Enter
wait_for "VIEW: BUDGET.WKS"
keys Escape
wait_gone "VIEW: BUDGET.WKS"

keys Escape
wait_for "SYSTEM MANAGER"
keys Escape
wait_for "STATION-ENDED"
echo "report smoke test passed"
