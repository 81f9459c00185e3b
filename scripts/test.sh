#!/usr/bin/env bash
# The whole test suite on a fresh machine: installs what is missing, builds, and runs every
# test inside a private test environment (its own Firebird server and X display), first in
# a plain build and then once more built with AddressSanitizer and UndefinedBehaviorSanitizer.
#
#   scripts/test.sh            both passes
#   scripts/test.sh --quick    the plain pass only
set -euo pipefail
cd "$(dirname "$0")/.."

quick=""
[ "${1:-}" = "--quick" ] && quick=1

# The run writes into a log file that this script follows. A process that outlives the
# run (a daemon the toolkit starts, say) then holds only that file, never the caller's
# output, and whoever reads this script's output sees it end when the run ends.
if [ -z "${QV_TEST_RUN_LOG:-}" ]; then
  log=$(mktemp "${TMPDIR:-/tmp}/qv-test-run.XXXXXX")
  QV_TEST_RUN_LOG="$log" bash "$PWD/scripts/test.sh" "$@" >"$log" 2>&1 </dev/null &
  run_pid=$!
  # Interrupted, the run ends too (it ignores the terminal's interrupt, being in the background).
  trap 'pkill -TERM -P "$run_pid" 2>/dev/null; kill "$run_pid" 2>/dev/null; rm -f "$log"; exit 130' INT TERM
  tail -n +1 -f --pid="$run_pid" "$log"
  status=0
  wait "$run_pid" || status=$?
  rm -f "$log"
  exit "$status"
fi

scripts/install-deps.sh </dev/null
source scripts/lib/build_lock.sh

jobs=$(nproc)

stage() { echo "== $(date -u +%H:%M:%S) $*"; }

# Each pass has a deadline of its own, so that a test that never ends cannot hold up the
# whole run; the per-test limit names the test that hangs. The main job builds in ./build
# too: a pass keeps its folder to itself from configuring to the last test.
run_suite() {
  with_build_lock "$1" build_and_test "$@"
}

build_and_test() {
  local build_dir=$1; shift
  cmake -S . -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null </dev/null
  cmake --build "$build_dir" -j "$jobs" </dev/null
  stage "tests in $build_dir"
  timeout --kill-after=30 1800 \
    scripts/with-test-env.sh ctest --test-dir "$build_dir" -j "$jobs" --output-on-failure \
    --timeout 300
  stage "tests in $build_dir done"
}

stage "plain build"
run_suite build

if [ -z "$quick" ]; then
  stage "AddressSanitizer and UndefinedBehaviorSanitizer build"
  # Leaks inside the GTK, fontconfig and Firebird client libraries are theirs, not ours;
  # everything else a sanitizer finds stops the test that found it.
  #
  # intercept_tls_get_addr=0: GCC 12's runtime sizes a thread's dynamic TLS block (the
  # thread-local variables of a library loaded at run time, such as the embedded Firebird
  # engine's) by reading a glibc 2.19 header in front of the block whenever the block
  # starts 16 bytes into a page. glibc 2.36 takes the block from malloc, so that "header"
  # is the allocator's own chunk header, and the leak checker crashes at exit scanning the
  # range it gives ("DTLS 13 at 0x...494-0x28...", google/sanitizers#1322); where a block
  # lands depends on the allocations before it, so the crash comes and goes with paths,
  # arguments and machines. Leak checking loses nothing: on glibc it counts everything
  # the dynamic linker allocates, dynamic TLS blocks included, as reachable roots anyway.
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1:intercept_tls_get_addr=0"
  export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
  run_suite build-sanitize -DQV_SANITIZE=ON
fi
