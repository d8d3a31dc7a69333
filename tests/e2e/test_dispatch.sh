#!/usr/bin/env bash
# The COM layer's GoogleTest suite (quorvil-dispatch-tests.exe): argument order and types, by-reference
# variables, property puts, the conversion of every kind of answer, reference counts and the mapping
# of failures, against an in-process automation object.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_boot
tests="$E2E_BUILD/quorvil-dispatch-tests.exe"
[ -f "$tests" ] || { e2e_log "missing $tests (GoogleTest sources not found at configure time?)"; exit 2; }
status=0
e2e_wine "$tests" >"$E2E_ARTIFACTS/dispatch_tests.txt" || status=$?
cat "$E2E_ARTIFACTS/dispatch_tests.txt" >&2
e2e_expect "status of the COM layer's tests" 0 "$status"
e2e_finish
