#!/usr/bin/env bash
# The stand-in server's GoogleTest suite (standin-server-tests.exe): its IDispatch objects called in
# process as the marshaller calls them (argument order and types, by-reference targets, puts,
# refusals with their HRESULTs and EXCEPINFO, objects and reference counts), its call log, its state
# file and its registration.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_boot
tests="$E2E_BUILD/standin-server-tests.exe"
[ -f "$tests" ] || { e2e_log "missing $tests (GoogleTest sources not found at configure time?)"; exit 2; }
status=0
e2e_wine "$tests" >"$E2E_ARTIFACTS/standin_server_tests.txt" || status=$?
cat "$E2E_ARTIFACTS/standin_server_tests.txt" >&2
e2e_expect "status of the stand-in server's tests" 0 "$status"
e2e_finish
