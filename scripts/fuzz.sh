#!/usr/bin/env bash
# Builds the libFuzzer harnesses of the template's filling and of the graph tag with clang,
# and runs each for a bounded time on a display of its own.
#
#   scripts/fuzz.sh [SECONDS]    seconds per harness, 60 unless given
#
# Each harness keeps its corpus in build-fuzz/corpus/NAME; a crash leaves its input in
# build-fuzz/ (crash-*, leak-*, timeout-*, oom-*) and ends the script with a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}

scripts/install-deps.sh clang libclang-rt-14-dev </dev/null

build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_FUZZ=ON \
  >/dev/null </dev/null
harnesses=(fuzz_template_filling fuzz_graph_tag)
cmake --build "$build" -j 8 --target "${harnesses[@]}" </dev/null

source scripts/lib/xvfb.sh
scratch=$(mktemp -d "${TMPDIR:-/tmp}/qv-fuzz.XXXXXX")
start_xvfb "$scratch"
trap 'kill "$xvfb_pid" 2>/dev/null; rm -rf "$scratch"' EXIT

# Leaks inside GTK, fontconfig and the toolkit are theirs, as in the test suite.
export LSAN_OPTIONS="suppressions=$PWD/tests/support/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for harness in "${harnesses[@]}"; do
  corpus="$build/corpus/$harness"
  mkdir -p "$corpus"
  # The sample template's page is the graph tag's first real page.
  if [ "$harness" = fuzz_graph_tag ]; then
    cp host/sample_template/template.html "$corpus/sample.html"
  fi
  echo "== $harness for $seconds s"
  (cd "$build" && "tests/fuzz/$harness" -max_total_time="$seconds" -timeout=20 \
     -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
     -dict="../tests/fuzz/$harness.dict" "corpus/$harness" "../tests/fuzz/seeds/$harness")
done
