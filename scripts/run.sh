#!/usr/bin/env bash
# The main job: installs what is missing, builds the plug-in and the stand-in host, builds
# the sample measurement database with the embedded engine and the sample report template
# in a work folder, and runs the stand-in host against them: the describing calls (the
# toolbar icon is saved as a PNG), the configuration call (template and description field)
# and the print call for instrument 12345678 on 11 June 2024, which prints the protocol of
# a measurement of that day.
#
#   scripts/run.sh                 work folder ./out, build folder ./build
#   QV_WORK_DIR=... QV_BUILD_DIR=... scripts/run.sh
#
# With a display, the dialogs are the user's to operate: choose the template
# WORK/template.zip and the description field NOTE, then a measurement, Print, and a
# printer or "Print to File". Without one, the run gets a display of its own with a window
# manager, the dialogs are operated for it with xdotool, the protocol is printed to
# WORK/output.pdf and its page saved as WORK/protocol.png; settings and GTK's own files then
# stay in WORK/home.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/lib/unattended.sh
source scripts/lib/build_lock.sh

scripts/install-deps.sh

# Nobody to operate the dialogs without a display.
if [ -z "${DISPLAY:-}" ]; then
  exec scripts/with-own-display.sh env QV_UNATTENDED=1 "$PWD/scripts/run.sh" "$@"
fi
unattended=${QV_UNATTENDED:-}

build=${QV_BUILD_DIR:-$PWD/build}
work=${QV_WORK_DIR:-$PWD/out}
build_host() {
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$build" -j "$(nproc)" --target qvhost vuvuvuvizo
}
with_build_lock "$build" build_host
build=$(cd "$build" && pwd)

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
if [ -n "$unattended" ]; then
  export HOME="$work/home"
  mkdir -p "$HOME"
fi

host_pid=""
trap '[ -z "$host_pid" ] || kill "$host_pid" 2>/dev/null || true' EXIT
trap 'exit 130' INT TERM

# Runs the host in the background while OPERATE (a function of lib/unattended.sh) works its
# dialogs; the host's exit status is the result.
run_operated() {
  local operate=$1
  shift
  "${host[@]}" "$@" &
  host_pid=$!
  if ! "$operate" "$host_pid"; then
    kill "$host_pid" 2>/dev/null || true
    wait "$host_pid" 2>/dev/null || true
    host_pid=""
    return 1
  fi
  local status=0
  wait "$host_pid" || status=$?
  host_pid=""
  return "$status"
}

sample="$work/sample.fdb"
rm -f "$sample"
echo "== building the sample database"
"${host[@]}" sample "" "$sample" SYSDBA

echo "== the database object connects to it"
"${host[@]}" check "" "$sample" SYSDBA

echo "== the plug-in describes itself"
"${host[@]}" describe "$work/vuvuvuvizo-icon.png"

template="$work/template.zip"
echo "== the sample report template"
"${host[@]}" template "$template"

echo "== the configuration call: template $template, description field NOTE"
if [ -n "$unattended" ]; then
  operate_configuration() { fill_configuration_dialog "$1" "$template" NOTE; }
  run_operated operate_configuration configure "" "$sample" SYSDBA
else
  "${host[@]}" configure "" "$sample" SYSDBA
fi
if [ -f "$HOME/.vuvuvuvizo" ]; then
  echo "settings in $HOME/.vuvuvuvizo:"
  sed 's/^/  /' "$HOME/.vuvuvuvizo"
else
  echo "no settings were saved"
fi

echo "== the print call: instrument 12345678, 11 June 2024"
cd "$work"
rm -f output.pdf
if [ -n "$unattended" ]; then
  run_operated print_from_print_dialog print "" "$sample" SYSDBA 12345678 2024 6 11
  if [ ! -s output.pdf ]; then
    echo "the protocol was not printed" >&2
    exit 1
  fi
  pdftoppm -png -r 100 -singlefile output.pdf protocol
  echo "protocol printed to $work/output.pdf; its page as a picture: $work/protocol.png"
  pdftotext -layout output.pdf - | sed -n '1,24p'
else
  "${host[@]}" print "" "$sample" SYSDBA 12345678 2024 6 11
fi
