#!/usr/bin/env bash
# Installs the Debian packages Quernwick builds, runs and tests with. Safe to run again:
# it only calls apt-get when something is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang-format clang libclang-rt-dev
  libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
  libtoml11-dev liblodepng-dev libzip-dev
  libresid-builder-dev libsidplay2-dev
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  xvfb xauth xdotool x11-utils xfonts-base imagemagick ffmpeg sox
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
# Another install (an unattended upgrade, a second shell) may hold apt's locks: wait for it, up to
# ten minutes, instead of failing.
apt_get() { $sudo apt-get -o DPkg::Lock::Timeout=600 "$@"; }
for try in $(seq 1 60); do
  if out=$(apt_get update -qq 2>&1); then break; fi
  if [ "$try" -eq 60 ] || ! grep -qi 'lock' <<<"$out"; then
    echo "$out" >&2
    exit 1
  fi
  echo "Waiting for another package install to finish..." >&2
  sleep 10
done
apt_get install -y -qq --no-install-recommends "${missing[@]}"
