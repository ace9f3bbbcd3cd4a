#!/usr/bin/env bash
# Fuzzes every loader of outside input for SECONDS each (default 60), and
# prints the executions per second of every target:
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]
#
# Inputs are bounded (fuzz-max-len.txt of the build, from fuzz/CMakeLists.txt).
# With clang the targets are built in build-fuzz/ with libFuzzer,
# AddressSanitizer and UndefinedBehaviorSanitizer; new inputs go to
# build-fuzz/corpus/<target>, a crash to build-fuzz/crash-<target>-*. Without
# clang the standalone driver of build/ runs instead. Fails on the first
# target that crashes. The seeds of each target are listed in fuzz/CMakeLists.txt.
# Targets: settings, archive_listing, language, station, import_list,
# dictionary (dictionaries and templates), update_manifest (a signed update's
# manifest).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
export CCACHE_BASEDIR="$(pwd)" CCACHE_NOHASHDIR=1
launcher=()
command -v ccache >/dev/null && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
all=(settings archive_listing language station import_list dictionary update_manifest)
targets=("${@:-${all[@]}}")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")
export VANDREL_INSTALLATION="$(pwd)/installation"
rates=()

if command -v clang++ >/dev/null; then
  build=build-fuzz
  sanitizers="-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-sanitize=vptr"
  [ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ "${launcher[@]}" \
    -DVANDREL_FUZZ=ON -DVANDREL_BUILD_TESTS=OFF -DVANDREL_BUILD_BENCH=OFF \
    -DCMAKE_C_FLAGS="$sanitizers -fsanitize=fuzzer-no-link" -DCMAKE_CXX_FLAGS="$sanitizers -fsanitize=fuzzer-no-link" \
    -DCMAKE_EXE_LINKER_FLAGS="$sanitizers" >/dev/null
  cmake --build "$build" -j2 --target $(printf 'fuzz_%s ' "${targets[@]}")
  for t in "${targets[@]}"; do
    seeds=$(grep "^$t " "$build/fuzz-seeds.txt" | cut -d' ' -f2-)
    mkdir -p "$build/corpus/$t"
    # libFuzzer reads folders only: the seeds join the corpus it grows.
    for s in $seeds; do
      if [ -d "$s" ]; then cp -n "$s"/* "$build/corpus/$t/" 2>/dev/null || true; else cp -n "$s" "$build/corpus/$t/"; fi
    done
    echo "== $t: ${seconds}s"
    # Qt and libxml2 keep a few allocations for the process's life.
    rc=0
    ASAN_OPTIONS=detect_leaks=0 "$build/bin/fuzz_$t" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=4096 \
      -max_len="$(cat "$build/fuzz-max-len.txt")" -print_final_stats=1 -artifact_prefix="$build/crash-$t-" "$build/corpus/$t" \
      > "$build/fuzz-$t.log" 2>&1 || rc=$?
    grep -E "^(#[0-9]+ +DONE|==[0-9]+==ERROR|SUMMARY|fuzz target failed|stat::number_of_executed_units|Done )" "$build/fuzz-$t.log" || true
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$build/fuzz-$t.log" | tail -1)
    echo "$t: ${rate:-?} exec/s"
    rates+=("$t: ${rate:-?} exec/s")
    if [ "$rc" -ne 0 ]; then
      tail -40 "$build/fuzz-$t.log"
      echo "fuzz_$t crashed; the input is in $build/crash-$t-*"
      exit 1
    fi
  done
else
  cmake -S . -B build -G Ninja "${launcher[@]}" >/dev/null
  cmake --build build -j2 --target $(printf 'fuzz_%s ' "${targets[@]}")
  for t in "${targets[@]}"; do
    seeds=$(grep "^$t " build/fuzz-seeds.txt | cut -d' ' -f2-)
    echo "== $t: ${seconds}s (without clang: the standalone driver)"
    out=$(cd build && "./bin/fuzz_$t" -seconds="$seconds" -max_len="$(cat fuzz-max-len.txt)" $seeds)
    echo "$out"
    rates+=("$t: $(echo "$out" | sed -n 's/.*, \([0-9]*\) exec\/s$/\1/p') exec/s")
  done
fi
echo "== executions per second"
printf '%s\n' "${rates[@]}"
