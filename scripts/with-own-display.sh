#!/usr/bin/env bash
# Runs a command on an X display of its own (Xvfb) with a small window manager (openbox),
# and stops both afterwards. Tests that maximise windows, move the pointer or type keys use
# it, so that they neither need nor disturb the display that the other tests share.
#
#   scripts/with-own-display.sh COMMAND [ARG...]
set -euo pipefail
source "$(dirname "$0")/lib/xvfb.sh"
source "$(dirname "$0")/lib/processes.sh"

if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARG...]" >&2
  exit 2
fi

run_dir=$(mktemp -d "${TMPDIR:-/tmp}/qv-display.XXXXXX")
xvfb_pid=""
wm_pid=""

cleanup() {
  local status=$?
  local pid
  # Whatever the command left running (a tool still waiting to press keys, say) must not
  # outlive this display: a later run may get the same display number and its keys.
  stop_processes_with_entry "QV_OWN_DISPLAY=$run_dir"
  for pid in $wm_pid $xvfb_pid; do
    stop_process "$pid"
  done
  rm -rf "$run_dir"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

start_xvfb "$run_dir"
export QV_OWN_DISPLAY="$run_dir"
openbox --sm-disable >"$run_dir/openbox.log" 2>&1 </dev/null &
wm_pid=$!
# The window manager is ready once it has claimed the screen.
for _ in $(seq 1 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && break
  sleep 0.1
done

set +e
"$@"
status=$?
set -e
exit "$status"
