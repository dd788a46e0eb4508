#!/usr/bin/env bash
# tools/run-tests.sh BUILD JOBS [ctest options]: runs every test of the
# build once. A failed test is run again (at most twice) only when the one
# thing wrong with it was the leak checker's known crash at the exit of the
# program ("Tracer caught signal", see ./test): no failed assertion, no
# sanitizer report, no fatal check, no timeout. Any other failure fails the
# run as it is, however often it would pass when repeated. Every rerun is
# printed with its reason; the exit status is 0 only when every test passed,
# at first or in its reruns.
set -uo pipefail

if [ $# -lt 2 ]; then
  echo "usage: tools/run-tests.sh BUILD JOBS [ctest options]" >&2
  exit 2
fi
build=$1
jobs=$2
shift 2
retries=2
run=(ctest --test-dir "$build" --output-on-failure --timeout 600 "$@")

temporary="$build/Testing/Temporary"
first="$temporary/FirstRun.log"
rm -f "$temporary/LastTestsFailed.log"
"${run[@]}" -j "$jobs"
status=$?
[ "$status" -eq 0 ] && exit 0
if [ ! -f "$temporary/LastTestsFailed.log" ]; then
  # ctest itself failed (no test programs, a discovery error).
  exit "$status"
fi
cp "$temporary/LastTest.log" "$first"
mapfile -t failed < <(sed 's/^[0-9]*://' "$temporary/LastTestsFailed.log")

# The output the log holds for one test.
output_of() {
  awk -v name="$1" '
    /^[0-9]+\/[0-9]+ Test: / { current = substr($0, index($0, " Test: ") + 7); inside = 0; next }
    current == name && /^Output:$/ { inside = 1; next }
    inside && /^<end of output>$/ { inside = 0; current = ""; next }
    inside { print }' "$2"
}

# Whether the output shows the leak checker's exit crash and nothing else
# wrong.
is_tracer_crash_only() {
  local output=$1
  grep -q 'Tracer caught signal' <<<"$output" || return 1
  ! grep -qE '\[  FAILED  \]|ERROR: AddressSanitizer|detected memory leaks|runtime error:|Unexpected Error in|Timeout|\*\*\*Exception' \
    <<<"$output"
}

# A test name as an anchored ctest regular expression.
exact() {
  printf '^%s$' "$(sed 's/[][\.*^$+?(){}|]/\\&/g' <<<"$1")"
}

retried=()
unresolved=()
for name in "${failed[@]}"; do
  if ! is_tracer_crash_only "$(output_of "$name" "$first")"; then
    unresolved+=("$name")
    continue
  fi
  passed=0
  for attempt in $(seq "$retries"); do
    echo "== rerun $attempt of $name: the leak checker's tracer crashed at the program's exit (Tracer caught signal)"
    rm -f "$temporary/LastTestsFailed.log"
    if "${run[@]}" -R "$(exact "$name")"; then
      passed=1
      break
    fi
    if ! is_tracer_crash_only "$(output_of "$name" "$temporary/LastTest.log")"; then
      break
    fi
  done
  retried+=("$name (after $attempt rerun(s): $([ "$passed" -eq 1 ] && echo passed || echo failed))")
  [ "$passed" -eq 1 ] || unresolved+=("$name")
done

if [ "${#retried[@]}" -gt 0 ]; then
  echo "Tests run again because the leak checker's tracer crashed at their exit (Tracer caught signal):"
  printf '  %s\n' "${retried[@]}"
fi
if [ "${#unresolved[@]}" -gt 0 ]; then
  echo "Failed tests:"
  printf '  %s\n' "${unresolved[@]}"
  exit 1
fi
exit 0
