#!/usr/bin/env bash
# Installs every Debian package that the build, the tests and the sample run need.
# Safe to run again: packages that are already there are left alone.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libwxgtk3.2-dev
  firebird3.0-server firebird-dev firebird3.0-utils libfbclient2
  libgtest-dev
  libgtk-3-dev
  xvfb xauth xdotool openbox imagemagick poppler-utils
  fonts-liberation
  locales
  zip unzip
  python3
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
"${sudo_cmd[@]}" apt-get update -q
"${sudo_cmd[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
