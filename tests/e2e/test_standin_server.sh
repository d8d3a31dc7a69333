#!/usr/bin/env bash
# The stand-in server's GoogleTest suite (standin-server-tests.exe): its IDispatch objects called in
# process as the marshaller calls them (argument order and types, by-reference targets, puts,
# refusals with their HRESULTs and EXCEPINFO, objects and reference counts), its call log, its state
# file and its registration.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"
e2e_run_gtest standin-server-tests.exe "the stand-in server's tests"
