#!/usr/bin/env bash
# Builds the libFuzzer harnesses (the template's filling, the graph tag and the whole report
# run) with clang, and runs each in turn for a bounded time on a display of its own; a
# harness's finding does not keep the next one from running.
#
#   scripts/fuzz.sh [SECONDS]    seconds per harness, 60 unless given
#   QV_BUILD_JOBS=N              parallel build jobs, the machine's core count unless given
#
# Each harness keeps its corpus in build-fuzz/corpus/NAME and its log in
# build-fuzz/logs/NAME.log; the input of a finding (crash-*, leak-*, timeout-*, oom-*) is
# kept in build-fuzz/findings/NAME/. One summary line per harness closes the run, and the
# script fails when any harness found something or could not run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
jobs=${QV_BUILD_JOBS:-$(nproc)}

scripts/install-deps.sh clang libclang-rt-14-dev </dev/null

build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_FUZZ=ON \
  >/dev/null </dev/null
harnesses=(fuzz_template_filling fuzz_graph_tag fuzz_report_template)
cmake --build "$build" -j "$jobs" --target "${harnesses[@]}" </dev/null

source scripts/lib/xvfb.sh
source scripts/lib/processes.sh
scratch=$(mktemp -d "${TMPDIR:-/tmp}/qv-fuzz.XXXXXX")
xvfb_pid=""
# Set before the server starts, so that one that is slow or fails is stopped too.
cleanup() {
  local status=$?
  [ -z "$xvfb_pid" ] || stop_process "$xvfb_pid"
  rm -rf "$scratch"
  exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
start_xvfb "$scratch"

# The report run's harness opens its database through the embedded engine, whose locks
# must lie in a folder of ours; the harnesses' own files go to the scratch folder too.
export FIREBIRD_LOCK="$scratch/firebird-lock"
export TMPDIR="$scratch/tmp"
mkdir -p "$FIREBIRD_LOCK" "$TMPDIR"
# Leaks inside GTK, fontconfig, the toolkit and Firebird are theirs, as in the test suite,
# and so is the leak checker's crash on the embedded engine's thread-local storage (see
# scripts/test.sh).
export ASAN_OPTIONS="intercept_tls_get_addr=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# The figures of a finished run, from libFuzzer's log: "runs N, coverage C, peak RSS M MB".
figures() {
  local log=$1 runs cov rss
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  rss=$(sed -n 's/^stat::peak_rss_mb: *//p' "$log" | tail -n 1)
  cov=$(sed -n 's/^#[0-9]*.* cov: \([0-9]*\) .*/\1/p' "$log" | tail -n 1)
  echo "runs ${runs:-?}, coverage ${cov:-?}, peak RSS ${rss:-?} MB"
}

mkdir -p "$build/logs"
summary=()
failed=0
for harness in "${harnesses[@]}"; do
  corpus="$build/corpus/$harness"
  findings="$build/findings/$harness"
  log="$build/logs/$harness.log"
  mkdir -p "$corpus" "$findings"
  # The sample template's page is the graph tag's first real page.
  if [ "$harness" = fuzz_graph_tag ]; then
    cp host/sample_template/template.html "$corpus/sample.html"
  fi
  echo "== $harness for $seconds s (log: $log)"
  status=0
  # A memory or time blow-up of one input is a finding, as a crash is.
  "$build/tests/fuzz/$harness" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$findings/" \
    -dict="tests/fuzz/$harness.dict" "$corpus" "tests/fuzz/seeds/$harness" \
    >"$log" 2>&1 </dev/null || status=$?
  input=$(sed -n 's/.*Test unit written to \(.*\)$/\1/p' "$log" | tail -n 1)
  if [ "$status" -eq 0 ]; then
    summary+=("$harness: no finding; $(figures "$log")")
  elif [ -n "$input" ]; then
    failed=1
    # The sanitizer's or the fuzzer's own account of what happened, up to the input.
    grep -E "^the toolkit's assertion failed|ERROR: |^SUMMARY: " "$log" | head -n 3 >&2 || true
    summary+=("$harness: FINDING, input kept in $input; $(figures "$log")")
  else
    failed=1
    tail -n 20 "$log" >&2
    summary+=("$harness: FAILED to run (exit status $status), see $log")
  fi
done

echo "== summary"
printf '%s\n' "${summary[@]}"
exit "$failed"
