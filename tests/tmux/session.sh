# Shared by the tmux tests: a scratch directory, a terminal session of 80 x 25 running a
# station, and ways to read its screen and send it keys. Source it, then call
# start_station COMMAND...; the session and the scratch directory go when the script ends.
work=$(mktemp -d)
session="so-test-$$"
cleanup() { tmux kill-session -t "$session" 2>/dev/null || true; rm -rf "$work"; }
trap cleanup EXIT

# Settings for a bare sign-on in $work (drive C = $work/C) with the given company name.
write_test_settings() {
  mkdir -p "$work/C/KESTROVA/CO1" "$work/C/KESTROVA/MGR" "$work/C/KESTROVA/RESOURCE"
  cat > "$work/so.settings" <<SETTINGS
company.code = CO1
company.name = $1
signon.directory = \\KESTROVA
drive.C = C
user.MANAGER.directory = MGR
user = MANAGER
security = off
SETTINGS
}

# Runs the command in the session; "STATION-ENDED" shows when it has ended.
start_station() {
  tmux new-session -d -s "$session" -x 80 -y 25 "$*; echo STATION-ENDED; sleep 5"
}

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

wait_gone() {
  for _ in $(seq 1 100); do
    if ! screen | grep -q -- "$1"; then return 0; fi
    sleep 0.1
  done
  echo "timed out waiting for this to go: $1" >&2
  screen >&2
  return 1
}

keys() { tmux send-keys -t "$session" "$@"; sleep 0.15; }
