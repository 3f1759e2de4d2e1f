#!/usr/bin/env bash
# Installs what is needed, builds the runner and its tests with AddressSanitizer and
# UndefinedBehaviorSanitizer, and runs every test. Any sanitizer report fails the run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cd "$root"
bash scripts/setup.sh
build=${HEARTH_TEST_BUILD:-build-test}
# Compiler caching keyed on paths relative to the checkout, so that clones in other
# folders share what an earlier build compiled.
export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=1
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DHEARTH_SANITIZE=ON -DHEARTH_BENCH=OFF
cmake --build "$build" -j "$(nproc)"
# intercept_tls_get_addr=0: the leak checker's walk of dynamic thread-local storage can read a
# stale range left by the software rasteriser's threads and crash at exit (a known fault of the
# sanitizer runtime that comes and goes with memory layout); leaks are still checked.
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$root/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600
