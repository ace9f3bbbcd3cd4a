#!/usr/bin/env bash
# Sets up, builds and runs every test of the workstation: once in the C
# locale and once more under uk_UA.UTF-8, as our users run the programs.
# CI (CI=true) builds with warnings as errors. Then every fuzz target runs
# for a few seconds under libFuzzer and the sanitizers (scripts/fuzz.sh); the
# suite itself runs each briefly with the standalone driver (fuzz.*).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVANDREL_WERROR=$werror
cmake --build build
export QT_QPA_PLATFORM=offscreen
echo "== the suite under C.UTF-8"
LC_ALL=C.UTF-8 LANG=C.UTF-8 ctest --test-dir build --output-on-failure --timeout 600
echo "== the suite under uk_UA.UTF-8"
LC_ALL=uk_UA.UTF-8 LANG=uk_UA.UTF-8 ctest --test-dir build --output-on-failure --timeout 600
echo "== every loader fuzzed briefly"
bash scripts/fuzz.sh "${VANDREL_FUZZ_SECONDS:-10}"
