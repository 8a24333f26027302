#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing the three programs need.
# Only missing packages are installed; the package lists are refreshed only when something is missing.
set -euo pipefail

packages=(
  # toolchain
  g++ cmake ninja-build pkg-config
  # Qt 6 widgets, printing and image formats
  qt6-base-dev qt6-base-dev-tools libgl-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  # fonts with metrics of the classic Windows faces, and a general fallback
  fonts-dejavu-core fonts-liberation
  # real windows for screenshots and manual checks
  xvfb xauth
  # Ladlewise: encrypted databases, printed-output checks, mail tests, password protection
  libsqlcipher-dev poppler-utils python3-aiosmtpd libsodium-dev
  # Twangscope Player: XML, MIDI synthesis, sound font, ALSA
  libexpat1-dev libfluidsynth-dev fluid-soundfont-gm libasound2-dev
  # desktop integration: song-file type, desktop entry checks, desktop mail client and default applications
  shared-mime-info desktop-file-utils xdg-utils
  # fuzz targets (fuzz/build.sh): clang with libFuzzer
  clang libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

sudo_cmd=()
if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
echo "Installing: ${missing[*]}"
"${sudo_cmd[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
