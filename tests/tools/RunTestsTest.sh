#!/usr/bin/env bash
# tests/tools/RunTestsTest.sh RUN_TESTS: runs tools/run-tests.sh on a
# handwritten CTest folder of small scripts and checks its retry policy:
# only a failure whose one fault is the leak checker's tracer crash at the
# exit is run again, every rerun is printed, and any other failure fails the
# run even when the test would pass on a second try.
set -uo pipefail
runner=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# A test script: fails with OUTPUT on its first FAILS runs, then passes.
make_test() {
  local name=$1 fails=$2 output=$3
  cat >"$work/$name.sh" <<SCRIPT
#!/bin/sh
count=\$(cat "$work/$name.count" 2>/dev/null || echo 0)
echo \$((count + 1)) >"$work/$name.count"
if [ "\$count" -lt $fails ]; then
  printf '%s\n' "$output"
  exit 1
fi
echo ok
SCRIPT
}

# Runs the runner on the listed tests; checks its status and that its
# output holds (or, with !, lacks) each pattern.
check() {
  local title=$1 want=$2
  shift 2
  rm -rf "$work/build" "$work"/*.count
  mkdir -p "$work/build"
  for name in "${tests[@]}"; do
    printf 'add_test(%s "/bin/sh" "%s/%s.sh")\n' "$name" "$work" "$name" >>"$work/build/CTestTestfile.cmake"
  done
  local output status
  output=$("$runner" "$work/build" 2 2>&1)
  status=$?
  if [ "$status" -ne "$want" ]; then
    echo "FAILED: $title: status $status, expected $want"
    echo "$output"
    failures=$((failures + 1))
  fi
  for pattern in "$@"; do
    if [[ "$pattern" == !* ]]; then
      if grep -qF -- "${pattern:1}" <<<"$output"; then
        echo "FAILED: $title: output holds \"${pattern:1}\""
        failures=$((failures + 1))
      fi
    elif ! grep -qF -- "$pattern" <<<"$output"; then
      echo "FAILED: $title: output lacks \"$pattern\""
      echo "$output"
      failures=$((failures + 1))
    fi
  done
}

make_test passes 0 ""
make_test tracer_once 1 "Tracer caught signal 11"
make_test tracer_always 9 "Tracer caught signal 11"
make_test assertion_once 1 "[  FAILED  ] Suite.Case"
make_test sanitizer_and_tracer_once 1 "runtime error: load of misaligned address
Tracer caught signal 11"

tests=(passes)
check "every test passes" 0 "!== rerun"
tests=(passes tracer_once)
check "a tracer crash at the exit is run again and printed" 0 \
  "== rerun 1 of tracer_once: the leak checker's tracer crashed" "tracer_once (after 1 rerun(s): passed)"
tests=(tracer_always)
check "a tracer crash every time fails after two reruns" 1 \
  "== rerun 2 of tracer_always" "!== rerun 3" "Failed tests:" "  tracer_always"
tests=(passes assertion_once)
check "a failed assertion fails the run without a rerun" 1 "!== rerun" "  assertion_once"
tests=(sanitizer_and_tracer_once)
check "a sanitizer report beside a tracer crash fails without a rerun" 1 "!== rerun" "  sanitizer_and_tracer_once"

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"
  exit 1
fi
echo "all checks passed"
