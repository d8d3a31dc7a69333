# The Windows program, its COM layer and the Wine test driver (mingw-w64 cross build).

enable_language(RC)

# GCC 12 at -O3 reports std::string concatenation such as "[" + std::to_string(n) as an overlapping
# copy (GCC bug 105651, fixed in 13); the Release cross build would otherwise fail under -Werror.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(quorvil_warnings INTERFACE -Wno-restrict)
endif()

# COM behind host::Dispatch, and the VARIANT conversions a COM server of ours can share.
add_library(quorvil_com STATIC src/host/dispatch_win.cpp)
target_link_libraries(quorvil_com PUBLIC quorvil_host ole32 oleaut32 uuid PRIVATE quorvil_warnings)
# The W functions and W resource names throughout.
target_compile_definitions(quorvil_com PUBLIC UNICODE _UNICODE)

# Version and manifest come from the project's version.
set(QUORVIL_RES_OUT ${CMAKE_CURRENT_BINARY_DIR}/res)
configure_file(res/quorvil_version.h.in ${QUORVIL_RES_OUT}/quorvil_version.h @ONLY)
configure_file(res/quorvil.manifest.in ${QUORVIL_RES_OUT}/quorvil.manifest @ONLY)

# The window and its platform, also built into the window test's host.
set(QUORVIL_WINDOW_SOURCES src/window/platform_win.cpp src/window/form_win.cpp)
set(QUORVIL_GUI_LIBS quorvil_core quorvil_com ole32 oleaut32 uuid comctl32 gdi32 shell32 user32)
set(QUORVIL_GUI_LINK -static -static-libgcc -static-libstdc++ -municode -mwindows)
set_source_files_properties(res/quorvil.rc PROPERTIES OBJECT_DEPENDS
  "${CMAKE_CURRENT_SOURCE_DIR}/res/quorvil.ico;${CMAKE_CURRENT_SOURCE_DIR}/res/logo.bmp;${QUORVIL_RES_OUT}/quorvil.manifest;${QUORVIL_RES_OUT}/quorvil_version.h")

add_executable(quorvil src/app/main_win.cpp ${QUORVIL_WINDOW_SOURCES} res/quorvil.rc)
target_include_directories(quorvil PRIVATE res ${QUORVIL_RES_OUT})
target_link_libraries(quorvil PRIVATE ${QUORVIL_GUI_LIBS} quorvil_warnings)
target_link_options(quorvil PRIVATE ${QUORVIL_GUI_LINK})

# Wine end-to-end tests: a driver that reads and presses windows from outside, and a host that shows
# the real window with start-up refusals held back, so its layout can be checked without an editor.
add_executable(quorvil-driver tests/e2e/driver_win.cpp)
target_include_directories(quorvil-driver PRIVATE src res ${QUORVIL_RES_OUT})
target_link_libraries(quorvil-driver PRIVATE user32 gdi32 comctl32 version quorvil_warnings)
target_compile_definitions(quorvil-driver PRIVATE UNICODE _UNICODE)
target_link_options(quorvil-driver PRIVATE -static -static-libgcc -static-libstdc++ -municode)

add_executable(quorvil-window-host tests/e2e/window_host_win.cpp ${QUORVIL_WINDOW_SOURCES} res/quorvil.rc)
target_include_directories(quorvil-window-host PRIVATE src res ${QUORVIL_RES_OUT})
target_link_libraries(quorvil-window-host PRIVATE ${QUORVIL_GUI_LIBS} quorvil_warnings)
target_link_options(quorvil-window-host PRIVATE ${QUORVIL_GUI_LINK})

# The COM layer's own tests, run under Wine by tests/e2e/test_dispatch.sh, with GoogleTest built from
# the sources Debian installs.
set(QUORVIL_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources for the tests run under Wine")
if(EXISTS ${QUORVIL_GTEST_SOURCE}/CMakeLists.txt)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(${QUORVIL_GTEST_SOURCE} ${CMAKE_CURRENT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  add_executable(quorvil-dispatch-tests tests/e2e/dispatch_test_win.cpp)
  target_link_libraries(quorvil-dispatch-tests PRIVATE quorvil_com gtest gtest_main quorvil_warnings)
  target_link_options(quorvil-dispatch-tests PRIVATE -static -static-libgcc -static-libstdc++)
endif()

# The Wine benchmark's client (tests/bench/wine_bench.sh): an ADJOIN press's editor calls made with raw
# IDispatch, without a window or behind a bare one, to set beside quorvil.exe's.
add_executable(quorvil-press-client tests/bench/press_client_win.cpp)
target_include_directories(quorvil-press-client PRIVATE src)
target_link_libraries(quorvil-press-client PRIVATE ole32 oleaut32 uuid user32 quorvil_warnings)
target_compile_definitions(quorvil-press-client PRIVATE UNICODE _UNICODE)
target_link_options(quorvil-press-client PRIVATE -static -static-libgcc -static-libstdc++ -municode)
