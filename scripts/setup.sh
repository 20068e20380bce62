#!/bin/sh
# Installs every Debian package the game and its tests need. Idempotent:
# packages already present are skipped, so a second run costs a dpkg query.
set -eu
PKGS="cmake ninja-build g++ make pkg-config libgtest-dev libbenchmark-dev \
libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev \
libsqlite3-dev libpng-dev zlib1g-dev nlohmann-json3-dev \
fonts-noto-cjk fonts-dejavu-core xvfb xauth xdotool iso-flags-png-320x240 \
clang-14 libclang-rt-14-dev clang-format-14"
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
# Another apt-get (an unattended upgrade, a second terminal) may hold the package locks: wait
# for it, up to LOCK_WAIT seconds, rather than fail at once. apt waits on the dpkg lock by
# itself; some versions give up on the lists lock of `update` at once, so that step retries.
LOCK_WAIT=${VESK_APT_LOCK_WAIT:-600}
APT="$SUDO apt-get -o DPkg::Lock::Timeout=$LOCK_WAIT"
waited=0
while :; do
  if err=$($APT update -qq 2>&1 >/dev/null); then break; fi
  case "$err" in
  *"Could not get lock"* | *"Unable to lock"*)
    if [ "$waited" -ge "$LOCK_WAIT" ]; then
      printf '%s\n' "$err" >&2
      echo "setup: another apt-get still holds the lock after ${LOCK_WAIT}s" >&2
      exit 1
    fi
    [ "$waited" -eq 0 ] && echo "setup: waiting for another apt-get to finish"
    sleep 5
    waited=$((waited + 5))
    ;;
  *)
    printf '%s\n' "$err" >&2
    exit 1
    ;;
  esac
done
# shellcheck disable=SC2086
$APT install -y -qq --no-install-recommends $missing
