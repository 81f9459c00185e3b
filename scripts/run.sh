#!/usr/bin/env bash
# The main job: installs what is missing, builds the plug-in and the stand-in host, builds
# the sample measurement database with the embedded engine in a work folder, and runs the
# stand-in host against it: the describing calls (the toolbar icon is saved as a PNG) and
# the configuration call with the sample's credentials.
#
#   scripts/run.sh                 work folder ./out, build folder ./build
#   QV_WORK_DIR=... QV_BUILD_DIR=... scripts/run.sh
#
# Without a display, an X server of its own (Xvfb) is started for the run and stopped
# afterwards. The configuration call saves the plug-in's settings in $HOME/.vuvuvuvizo.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/xvfb.sh

scripts/install-deps.sh

build=${QV_BUILD_DIR:-$PWD/build}
work=${QV_WORK_DIR:-$PWD/out}
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" --target qvhost vuvuvuvizo

mkdir -p "$work/firebird-lock"
work=$(cd "$work" && pwd)
host=("$build/host/qvhost" --stderr-log)
export QV_PLUGIN="$build/plugin/vuvuvuvizo.so"
# The embedded engine's lock files go to a folder of ours rather than /tmp/firebird, which
# only members of the firebird group may use.
export FIREBIRD_LOCK="$work/firebird-lock"
# The embedded engine does not check passwords; a fresh one keeps any fixed one out of
# this script.
export QV_PASSWORD=${QV_PASSWORD:-$(head -c 18 /dev/urandom | base64 | tr -dc 'A-Za-z0-9')}

xvfb_pid=""
cleanup() {
  local status=$?
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

if [ -z "${DISPLAY:-}" ]; then
  start_xvfb "$work"
fi

sample="$work/sample.fdb"
rm -f "$sample"
echo "== building the sample database"
"${host[@]}" sample "" "$sample" SYSDBA

echo "== the database object connects to it"
"${host[@]}" check "" "$sample" SYSDBA

echo "== the plug-in describes itself"
"${host[@]}" describe "$work/vuvuvuvizo-icon.png"

echo "== the configuration call with the sample's credentials"
"${host[@]}" configure "" "$sample" SYSDBA
echo "configuration call returned; settings in $HOME/.vuvuvuvizo"
