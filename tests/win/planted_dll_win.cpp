// quorvil-planted.dll: what the system DLL tests (run by tests/e2e/test_dispatch.sh) find beside their
// program, under a name no system folder holds, as Windows 7's lacks shcore.dll. Whatever loads it has
// looked there.

#include <windows.h>

extern "C" __declspec(dllexport) int QuorvilPlanted() { return 1; }
