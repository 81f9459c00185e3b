#!/usr/bin/env bash
# Runs a command inside a private test environment and tears it down afterwards:
#  - a Firebird 3 server of its own on 127.0.0.1 (Debian's binaries, a private root folder
#    with its own configuration, security database, lock folder and port), whose SYSDBA
#    password is generated for this run and never written anywhere but the private root;
#  - a second private root for the tests' own embedded engine, with a copy of that
#    security database, so that no test reads the machine's;
#  - an X server (Xvfb) for the tests that draw or open windows;
#  - a private HOME, so that settings written by the tests never touch the user's.
# The command sees QV_FB_HOST, QV_FB_PORT, QV_FB_PASSWORD, QV_FB_DATA and DISPLAY, and its
# exit code is this script's. Everything is stopped also when the command fails.
#
#   scripts/with-test-env.sh ctest --test-dir build --output-on-failure
set -euo pipefail
source "$(dirname "$0")/lib/xvfb.sh"
source "$(dirname "$0")/lib/processes.sh"

if [ $# -eq 0 ]; then
  echo "usage: $0 COMMAND [ARG...]" >&2
  exit 2
fi

fb_lib=/usr/lib/x86_64-linux-gnu/firebird/3.0
fb_server=/usr/sbin/firebird
for needed in "$fb_server" "$fb_lib/plugins/libEngine12.so" /usr/bin/isql-fb /usr/bin/Xvfb; do
  if [ ! -e "$needed" ]; then
    echo "$needed is missing: run scripts/install-deps.sh first" >&2
    exit 2
  fi
done

run_dir=$(mktemp -d "${TMPDIR:-/tmp}/qv-test-env.XXXXXX")
fb_root="$run_dir/firebird"
server_pid=""
xvfb_pid=""

cleanup() {
  local status=$?
  local pid
  # Processes the command left behind would hold this script's output open, and whoever
  # reads it would wait for them.
  stop_processes_with_entry --report "QV_FB_DATA=$run_dir/data"
  for pid in $server_pid $xvfb_pid; do
    stop_process "$pid"
  done
  if [ -n "${QV_KEEP_TEST_ENV:-}" ]; then
    echo "test environment kept in $run_dir" >&2
  else
    rm -rf "$run_dir"
  fi
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

free_port() {
  python3 -c 'import socket; s=socket.socket(); s.bind(("127.0.0.1",0)); print(s.getsockname()[1]); s.close()'
}

# A Firebird root folder of our own: Debian's binaries, plugins and messages, and an empty
# alias list; its firebird.conf and security database are written by the caller.
make_fb_root() {
  local root=$1 entry
  mkdir -p "$root"
  for entry in UDF intl lib plugins include firebird.msg plugins.conf fbtrace.conf; do
    if [ -e "$fb_lib/$entry" ]; then ln -s "$fb_lib/$entry" "$root/$entry"; fi
  done
  : > "$root/databases.conf"
}

# ---- the private Firebird root ---------------------------------------------------------
make_fb_root "$fb_root"
mkdir -p "$fb_root/lock" "$fb_root/tmp" "$run_dir/data" "$run_dir/home" "$run_dir/client-lock"

# The security database starts as a copy of Debian's; where it cannot be read (a user
# outside the firebird group), a fresh one is made, which the SRP user manager fills.
if ! cp /var/lib/firebird/3.0/system/security3.fdb "$fb_root/security3.fdb" 2>/dev/null; then
  echo "create database '$fb_root/security3.fdb';" |
    FIREBIRD="$fb_root" FIREBIRD_LOCK="$fb_root/lock" isql-fb -q >/dev/null
fi

port=$(free_port)
cat > "$fb_root/firebird.conf" <<EOF
RemoteServicePort = $port
RemoteBindAddress = 127.0.0.1
SecurityDatabase = $fb_root/security3.fdb
IpcName = qv_test_$port
UdfAccess = None
AuthServer = Srp
UserManager = Srp
EOF

password=$(head -c 24 /dev/urandom | base64 | tr -dc 'A-Za-z0-9' | head -c 20)
printf "create or alter user SYSDBA password '%s';\ncommit;\n" "$password" |
  FIREBIRD="$fb_root" FIREBIRD_LOCK="$fb_root/lock" \
  isql-fb -q -user SYSDBA "$fb_root/security3.fdb" >/dev/null

# ---- the root of the tests' embedded engine --------------------------------------------
# Embedded, the services manager reads the security database of its root, by default the
# machine's, which a user outside the firebird group cannot open. The tests' engine gets a
# root of its own with a copy of the server's security database (the server keeps its own
# file open, so the two cannot share it).
client_root="$run_dir/client"
make_fb_root "$client_root"
cp "$fb_root/security3.fdb" "$client_root/security3.fdb"
cat > "$client_root/firebird.conf" <<EOF
SecurityDatabase = $client_root/security3.fdb
UdfAccess = None
EOF

FIREBIRD="$fb_root" FIREBIRD_LOCK="$fb_root/lock" FIREBIRD_TMP="$fb_root/tmp" \
  "$fb_server" >"$run_dir/firebird.out" 2>&1 &
server_pid=$!

for _ in $(seq 1 100); do
  if (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then break; fi
  if ! kill -0 "$server_pid" 2>/dev/null; then
    echo "the Firebird server did not start:" >&2
    cat "$run_dir/firebird.out" "$fb_root/firebird.log" 2>/dev/null >&2 || true
    exit 1
  fi
  sleep 0.1
done

# ---- the X server ----------------------------------------------------------------------
start_xvfb "$run_dir"
export QV_FB_HOST=127.0.0.1
export QV_FB_PORT="$port"
export QV_FB_PASSWORD="$password"
export QV_FB_DATA="$run_dir/data"
# The embedded engine of the tests has a root of its own and keeps its locks apart from
# the server's.
export FIREBIRD="$client_root"
export FIREBIRD_LOCK="$run_dir/client-lock"
export HOME="$run_dir/home"
export TMPDIR="$run_dir/tmp"
mkdir -p "$TMPDIR"

set +e
"$@" </dev/null
status=$?
set -e
exit "$status"
