#!/usr/bin/env bash
# Fuzzes the save-file reader with libFuzzer for the given number of seconds (default 60), starting
# from the real saves in tests/fuzz/corpus. Builds with clang, apart from the CMake presets, into
# build-fuzz/. New inputs the fuzzer finds go to build-fuzz/corpus, crashes to build-fuzz/crashes;
# tests/fuzz/corpus is only read. A crash file replays with: build-fuzz/fuzz-save FILE
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
out=build-fuzz
mkdir -p "$out/corpus" "$out/crashes"
flags=(-std=c++20 -O1 -g -fPIC -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined
       -Isrc $(pkg-config --cflags Qt6Core))
if [[ ! -x $out/fuzz-save || -n $(find src/core tests/fuzz -newer "$out/fuzz-save" -name '*.[ch]*' -print -quit) ]]; then
  clang++ "${flags[@]}" tests/fuzz/fuzz_main.cpp tests/fuzz/save_target.cpp src/core/fields.cpp src/core/savefile.cpp \
    $(pkg-config --libs Qt6Core) -o "$out/fuzz-save"
fi
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
"$out/fuzz-save" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$out/crashes/" \
  "$out/corpus" tests/fuzz/corpus
