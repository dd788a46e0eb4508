#!/usr/bin/env bash
# ./fuzz.sh [target] [seconds]: builds the fuzz targets (fuzz/, README.md
# there) with clang, libFuzzer, AddressSanitizer and UndefinedBehavior-
# Sanitizer in build/fuzz and fuzzes one target, or every target one after
# the other, for the given seconds each (default 60). The script is not
# called ./fuzz because the folder of the targets has that name.
#
# The corpus grows in build/fuzz/corpus/<target>; an input that crashes,
# hangs (over 10 s), leaks or trips a sanitizer lands in
# build/fuzz/findings/<target>/ and the run ends non-zero. Each target's
# log (build/fuzz/logs/<target>.log) ends with libFuzzer's statistics; the
# summary line gives executions, coverage, features and findings.
set -euo pipefail
cd "$(dirname "$0")"
root=$(pwd)

target=${1:-all}
seconds=${2:-60}
if ! [[ "$seconds" =~ ^[0-9]+$ ]]; then
  echo "usage: ./fuzz.sh [target|all] [seconds]" >&2
  exit 2
fi

tools/install-deps.sh fuzz

build=build/fuzz
export CCACHE_BASEDIR="$root"
export CCACHE_NOHASHDIR=1
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DTANDREL_FUZZ=ON \
    -DTANDREL_BUILD_TESTS=OFF -DTANDREL_BUILD_BENCH=OFF
fi
cmake --build "$build" --target tandrel-fuzz TandrelRuntimeData

program="$build/bin/tandrel-fuzz"
if [ "$target" = all ]; then
  mapfile -t targets < <("$program" --list)
else
  targets=("$target")
fi

export ASAN_OPTIONS="detect_leaks=1"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
mkdir -p "$build/tmp" "$build/logs"
export TMPDIR="$root/$build/tmp"

failed=0
for t in "${targets[@]}"; do
  rm -rf "$build/seeds/$t"
  "$program" --write-seeds "$build/seeds" "$t" >/dev/null
  corpus="$build/corpus/$t"
  findings="$build/findings/$t"
  mkdir -p "$corpus" "$findings"
  inputs=("$corpus")
  for extra in "$build/seeds/$t" "fuzz/seeds/$t" "fuzz/crashes/$t"; do
    if [ -d "$extra" ]; then inputs+=("$extra"); fi
  done
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2560 -print_final_stats=1
    -artifact_prefix="$findings/")
  # libFuzzer cuts every input to 1 MiB unless told otherwise: a target
  # whose seeds are larger (the shipped size files, about 1.9 MB) reads
  # them whole.
  largest=0
  for extra in "${inputs[@]:1}"; do
    size=$(find "$extra" -type f -printf '%s\n' | sort -n | tail -n 1)
    if [ -n "$size" ] && [ "$size" -gt "$largest" ]; then largest=$size; fi
  done
  if [ "$largest" -gt 1048576 ]; then options+=(-max_len="$largest"); fi
  if [ -f "fuzz/dictionaries/$t.dict" ]; then options+=(-dict="fuzz/dictionaries/$t.dict"); fi
  log="$build/logs/$t.log"
  echo "== $t: $seconds s, log in $log"
  status=0
  "$program" "$t" "${options[@]}" "${inputs[@]}" >"$log" 2>&1 || status=$?
  executions=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)
  coverage=$(grep -oE ' cov: [0-9]+' "$log" | tail -n 1 | tr -dc '0-9' || true)
  features=$(grep -oE ' ft: [0-9]+' "$log" | tail -n 1 | tr -dc '0-9' || true)
  found=$(find "$findings" -type f | wc -l)
  echo "   executions ${executions:-?}, coverage ${coverage:-?}, features ${features:-?}, findings $found"
  if [ "$status" -ne 0 ] || [ "$found" -gt 0 ]; then
    failed=1
    grep -E '^(==[0-9]+==ERROR|SUMMARY|==FATAL CHECK==)|runtime error' "$log" | head -n 5 || true
  fi
done
exit "$failed"
