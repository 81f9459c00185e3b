#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the sample run need, and any
# further packages named as arguments (scripts/fuzz.sh passes its own).
# Safe to run again: packages that are already there are left alone.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libwxgtk3.2-dev
  firebird3.0-server firebird-dev firebird3.0-utils libfbclient2
  libgtest-dev
  libgtk-3-dev
  zlib1g-dev
  xvfb xauth x11-utils xdotool openbox imagemagick poppler-utils
  fonts-liberation
  locales
  zip unzip
  python3
  "$@"
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)

export DEBIAN_FRONTEND=noninteractive
# apt's output goes to a log of its own: a service that a package starts in spite of the
# preseeding below would otherwise keep the caller's output open after we are done.
log=$(mktemp "${TMPDIR:-/tmp}/qv-install-deps.XXXXXX")

# Another package manager may hold the package system's locks: unattended upgrades on a
# freshly booted machine, or the other README command started at the same moment. The
# steps below wait for them, together for at most QV_LOCK_TIMEOUT seconds (20 minutes
# unless set), rather than fail at once. apt-get waits for dpkg's locks itself
# (DPkg::Lock::Timeout), but not for its lock on the package lists (apt-get update), and
# debconf-set-selections does not wait for debconf's database (locked while another
# install configures its packages): a step that failed on a lock is run again, every two
# seconds, until the time is up.
deadline=$((SECONDS + ${QV_LOCK_TIMEOUT:-1200}))

# Runs COMMAND... with its output added to the log, again while it fails with a message
# that matches PATTERN and there is time left.
while_locked() {
  local pattern=$1 attempt status
  shift
  attempt=$(mktemp "${TMPDIR:-/tmp}/qv-install-deps-attempt.XXXXXX")
  while :; do
    status=0
    "$@" </dev/null >"$attempt" 2>&1 || status=$?
    cat "$attempt" >>"$log"
    if [ "$status" -eq 0 ] || [ "$SECONDS" -ge "$deadline" ] ||
       ! grep -q -- "$pattern" "$attempt"; then
      rm -f "$attempt"
      return "$status"
    fi
    sleep 2
  done
}

apt_get() {
  local wait=$((deadline - SECONDS))
  [ "$wait" -gt 0 ] || wait=0
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout="$wait" "$@"
}

preseed() {
  echo "$1" | "${sudo_cmd[@]}" debconf-set-selections
}

# Debian's Firebird server asks for a SYSDBA password and starts a system service on
# install; our tests run a private instance of their own, so neither is wanted.
for selection in "firebird3.0-server shared/firebird/enabled boolean false" \
                 "firebird3.0-server shared/firebird/sysdba_password/first_install password"; do
  while_locked "is locked by another process" preseed "$selection" ||
    echo "could not preseed \"$selection\"; installing without it" >&2
done
echo "installing ${missing[*]} (apt's log: $log)"
if ! { while_locked "^E: Could not get lock" apt_get update -q &&
       while_locked "^E: Could not get lock" apt_get install -y -q --no-install-recommends \
         "${missing[@]}"; }; then
  tail -n 40 "$log" >&2
  echo "installing the packages failed; apt's whole log is $log" >&2
  exit 1
fi
rm -f "$log"
