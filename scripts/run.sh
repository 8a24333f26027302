#!/usr/bin/env bash
# Installs what is missing, builds, and starts one program: gridsleuth, ladlewise or twplayer.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
program="${1:-gridsleuth}"
shift || true
case "$program" in
  gridsleuth|ladlewise|twplayer) ;;
  *) echo "usage: $0 gridsleuth|ladlewise|twplayer [arguments]" >&2; exit 2 ;;
esac
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$here/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTS=OFF -DBUILD_BENCHMARKS=OFF >/dev/null
if ! cmake --build "$here/build" --target help | grep -qE "^(\.\.\. )?$program(:|$)"; then
  echo "$program is not part of this build yet." >&2
  exit 1
fi
cmake --build "$here/build" --target "$program"
binary="$(find "$here/build" -type f -name "$program" -perm -u+x | head -n 1)"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  # No desktop session: start the program in a virtual screen.
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$binary" "$@"
fi
exec "$binary" "$@"
