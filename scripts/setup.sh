#!/bin/sh
# Installs every Debian package the game and its tests need. Idempotent:
# packages already present are skipped, so a second run costs a dpkg query.
set -eu
PKGS="cmake ninja-build g++ make pkg-config libgtest-dev libbenchmark-dev \
libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev \
libsqlite3-dev libpng-dev zlib1g-dev nlohmann-json3-dev \
fonts-noto-cjk fonts-dejavu-core xvfb xauth xdotool iso-flags-png-320x240 \
clang-14 libclang-rt-14-dev"
missing=""
for p in $PKGS; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing="$missing $p"
  fi
done
[ -z "$missing" ] && exit 0
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then SUDO="sudo"; else
    echo "setup: missing packages:$missing (run as root to install them)" >&2; exit 1
  fi
fi
echo "setup: installing$missing"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
# shellcheck disable=SC2086
$SUDO apt-get install -y -qq --no-install-recommends $missing
