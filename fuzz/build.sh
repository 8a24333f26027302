#!/usr/bin/env bash
# Builds every libFuzzer target fuzz/*_fuzzer.cpp with clang, AddressSanitizer and UndefinedBehaviorSanitizer.
# The player's engine is built by the project's own CMake with the same compiler into build-fuzz/; each target is
# linked against it. Run a target with fuzz/run.sh NAME SECONDS.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$here/build-fuzz}"
sanitizers="address,undefined"

"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_C_FLAGS="-fsanitize=fuzzer-no-link,$sanitizers" \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,$sanitizers" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=$sanitizers" \
    -DBUILD_TESTS=OFF -DBUILD_BENCHMARKS=OFF >/dev/null
cmake --build "$build" --target twplayer_engine platform_dialogs ladlewise_lib gridsleuth_lib

read -r -a qt_flags <<<"$(pkg-config --cflags Qt6Core Qt6Gui Qt6Widgets)"
read -r -a qt_libs <<<"$(pkg-config --libs Qt6Core Qt6Gui Qt6Widgets)"
# Ladlewise's targets (ladlewise_*_fuzzer.cpp) link the program's library and the platform libraries it uses.
read -r -a ladlewise_libs <<<"$(pkg-config --libs sqlcipher Qt6PrintSupport Qt6Network)"
for source in "$here"/fuzz/*_fuzzer.cpp; do
    name="$(basename "$source" .cpp)"
    echo "Linking $name"
    # A target may name further sources of the project it needs, one "// fuzz-source: path" line each.
    extra=()
    while read -r path; do extra+=("$here/$path"); done < <(sed -n 's|^// fuzz-source: ||p' "$source")
    # ... and system libraries, one "// fuzz-link: name" line each.
    while read -r lib; do extra+=("-l$lib"); done < <(sed -n 's|^// fuzz-link: ||p' "$source")
    if [[ "$name" == ladlewise_* ]]; then
        extra+=(-I"$here/ladlewise" -Wl,--start-group "$build/ladlewise/libladlewise_lib.a"
            "$build"/platform/*/libplatform_*.a -Wl,--end-group "${ladlewise_libs[@]}")
    fi
    # Gridsleuth's targets (gridsleuth_*_fuzzer.cpp) link the program's library.
    if [[ "$name" == gridsleuth_* ]]; then
        extra+=(-I"$here/gridsleuth" "$build/gridsleuth/libgridsleuth_lib.a")
    fi
    clang++ -std=c++17 -g -O1 -fPIC -fsanitize=fuzzer,$sanitizers -Wall -Wextra \
        -I"$here/twplayer" -I"$here/platform" "${qt_flags[@]}" \
        "$source" "${extra[@]}" "$build/twplayer/libtwplayer_engine.a" "$build/platform/dialogs/libplatform_dialogs.a" \
        "${qt_libs[@]}" -lexpat -o "$build/$name"
done
