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
# Debian's Firebird server asks for a SYSDBA password and starts a system service on
# install; our tests run a private instance of their own, so neither is wanted.
echo "firebird3.0-server shared/firebird/enabled boolean false" | "${sudo_cmd[@]}" debconf-set-selections || true
echo "firebird3.0-server shared/firebird/sysdba_password/first_install password" | "${sudo_cmd[@]}" debconf-set-selections || true
# apt's output goes to a log of its own: a service that a package starts in spite of the
# above would otherwise keep the caller's output open after we are done.
log=$(mktemp "${TMPDIR:-/tmp}/qv-install-deps.XXXXXX")
echo "installing ${missing[*]} (apt's log: $log)"
if ! { "${sudo_cmd[@]}" apt-get update -q &&
       "${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"; } \
     </dev/null >"$log" 2>&1; then
  tail -n 40 "$log" >&2
  echo "installing the packages failed; apt's whole log is $log" >&2
  exit 1
fi
rm -f "$log"
