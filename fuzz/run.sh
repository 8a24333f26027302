#!/usr/bin/env bash
# Runs one fuzz target for SECONDS (default 600) on its seed corpus in fuzz/corpus/NAME.
# New inputs go to a scratch corpus under build-fuzz/, so the seeds in the repository stay small;
# findings (crash-*, leak-*, timeout-*) are written to build-fuzz/findings-NAME/.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build-fuzz}"
name="$1"
seconds="${2:-600}"
scratch="$build/corpus-$name"
findings="$build/findings-$name"
mkdir -p "$scratch" "$findings"
cd "$findings"
exec "$build/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
    -artifact_prefix="$findings/" "$scratch" "$here/fuzz/corpus/$name"
