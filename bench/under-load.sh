#!/usr/bin/env bash
# The figures of the threads under load and of the garment's growth, from
# an optimised build in build/bench (./benchmark makes it): the sheet, the
# drape and the garment at one thread and at the default count (every
# processor) with no background load, with busy processes on half the
# cores and on all of them; the garment at about 1,000, 5,000, 20,000 and
# 80,000 vertices on 1, 2, 4 and 8 threads; and, with a display, the main
# window's ticks and clicks (WindowBench). CSV on the standard output, the
# load averages before and after each run on the error stream. The sheet,
# the drape and the garment run `repeats` times (one thread and the
# default in turn each time), so that medians can be taken. With a busy
# process per core, the sheet's and the drape's two runs step in turn, a
# frame each (--interleave), so that the machine's changes between runs
# weigh on both alike.
# Usage: bench/under-load.sh [frames] [repeats]
set -euo pipefail
cd "$(dirname "$0")/.."
bin=build/bench/bin
frames=${1:-60}
repeats=${2:-3}
cores=$(nproc)
half=$((cores / 2))

header=
for background in 0 "$half" "$cores"; do
  for repeat in $(seq "$repeats"); do
    # Every other repeat runs the default first: a run's process keeps what
    # it measured of the load for the next run.
    threads=1,0
    [ $((repeat % 2)) -eq 0 ] && threads=0,1
    # With a busy process per core the default runs every region on one
    # thread: its run and the one-thread run step in turn. Otherwise the
    # one-thread run's long frames would leave the default's threads idle
    # and slow to wake between its frames.
    interleave=
    [ "$background" -eq "$cores" ] && interleave=--interleave
    "$bin/cloth-bench" --scene sheet --n 51,101,201 --threads "$threads" --frames "$frames" --background "$background" \
      $interleave $header
    header=--no-header
    "$bin/cloth-bench" --scene drape --n 101,201 --threads "$threads" --frames "$frames" --background "$background" \
      $interleave --no-header
    "$bin/cloth-bench" --scene garment --vertices 20000 --threads "$threads" --frames "$frames" \
      --background "$background" --no-header
  done
done
"$bin/cloth-bench" --scene garment --vertices 1000,5000,20000,80000 --threads 1,2,4,8 --frames "$frames" --no-header
if [ -x "$bin/WindowBench" ] && [ -n "${DISPLAY:-}" ]; then
  "$bin/WindowBench" --threads 1,4,0 --background "0,$half,$cores"
fi
