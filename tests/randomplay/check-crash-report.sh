#!/usr/bin/env bash
# A random player's crash leaves the random play's report, and under AddressSanitizer the
# sanitizer's own report with its stack too (the hook chains to the handler installed before it).
#   check-crash-report.sh PROGRAM SANITIZED(ON|OFF)
set -uo pipefail
program=$1
sanitized=$2
failures=0
# has CASE TEXT...: each TEXT (an extended regular expression) is in what CASE printed
has() {
  local case=$1
  shift
  for want in "$@"; do
    grep -Eq -- "$want" "$out" || { echo "$case: no '$want' in:"; cat "$out"; failures=$((failures + 1)); }
  done
}
out=$(mktemp)
trap 'rm -f "$out"' EXIT
report=("random play FAILED" "seed 77, after 3 actions" "  click cselect.Command2" "  click cselect.Create"
        "replay: dusk-randomplay --seed 77 --actions 3")

"$program" fault >"$out" 2>&1
status=$?
has fault "${report[@]}" "random play FAILED: Segmentation fault"
if [[ $sanitized == ON ]]; then
  has fault "ERROR: AddressSanitizer: SEGV" "#[0-9]+ 0x[0-9a-f]+ in (.*::)?faultOnPurpose" "#[0-9]+ 0x[0-9a-f]+ in main"
  [[ $status != 0 ]] || { echo "fault: status 0"; failures=$((failures + 1)); }
  "$program" heap >"$out" 2>&1
  has heap "${report[@]}" "random play FAILED: the sanitizer stopped the program" "ERROR: AddressSanitizer: heap-use-after-free" \
    "#[0-9]+ 0x[0-9a-f]+ in (.*::)?useAfterFreeOnPurpose"
else
  [[ $status == 139 ]] || { echo "fault: status $status (want 139, SIGSEGV)"; failures=$((failures + 1)); }
fi

"$program" abort >"$out" 2>&1
status=$?
has abort "${report[@]}" "random play FAILED: Aborted"
[[ $status == 134 ]] || { echo "abort: status $status (want 134, SIGABRT)"; failures=$((failures + 1)); }

((failures == 0)) && echo "a random player's crash is reported, with the sanitizer's stack when there is one: passed"
exit $failures
