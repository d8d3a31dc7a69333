# The Windows program and its COM layer (mingw-w64 cross build).

enable_language(RC)

# GCC 12 at -O3 reports std::string concatenation such as "[" + std::to_string(n) as an overlapping
# copy (GCC bug 105651, fixed in 13); the Release cross build would otherwise fail under -Werror.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(quorvil_warnings INTERFACE -Wno-restrict)
endif()

# src/win: the Windows owners and helpers (headers), the text between the program and Windows, the
# density and the fonts, shared by the program, the stand-in and the test driver.
target_sources(quorvil_win PRIVATE src/win/text_win.cpp src/win/dpi_win.cpp src/win/font_win.cpp)
target_link_libraries(quorvil_win PUBLIC user32 gdi32)
# The W functions and W resource names throughout.
target_compile_definitions(quorvil_win PUBLIC UNICODE _UNICODE)

# src/host's Windows part: COM behind host::Dispatch, and the VARIANT conversions a COM server of ours
# shares.
add_library(quorvil_host_win STATIC src/host/dispatch_win.cpp src/host/variant_win.cpp)
target_link_libraries(quorvil_host_win PUBLIC quorvil_host quorvil_win ole32 oleaut32 uuid PRIVATE quorvil_warnings)

# Version and manifest come from the project's version.
set(QUORVIL_RES_OUT ${CMAKE_CURRENT_BINARY_DIR}/res)
configure_file(res/quorvil_version.h.in ${QUORVIL_RES_OUT}/quorvil_version.h @ONLY)
configure_file(res/quorvil.manifest.in ${QUORVIL_RES_OUT}/quorvil.manifest @ONLY)
set_source_files_properties(res/quorvil.rc PROPERTIES OBJECT_DEPENDS
  "${CMAKE_CURRENT_SOURCE_DIR}/res/quorvil.ico;${CMAKE_CURRENT_SOURCE_DIR}/res/logo.bmp;${QUORVIL_RES_OUT}/quorvil.manifest;${QUORVIL_RES_OUT}/quorvil_version.h;${CMAKE_BINARY_DIR}/generated/quorvil/version.h")

# res/: the icon, the logo, the manifest and the version resource, and the IDs the code names them by;
# the version resource's text is the program's version (quorvil_version).
add_library(quorvil_res INTERFACE)
target_include_directories(quorvil_res INTERFACE res ${QUORVIL_RES_OUT})
target_link_libraries(quorvil_res INTERFACE quorvil_version)

# src/journal's Windows part: the journals' folder (%LOCALAPPDATA%\Quorvil, files held unshared).
target_sources(quorvil_journal PRIVATE src/journal/journal_files_win.cpp)
target_link_libraries(quorvil_journal PUBLIC quorvil_win shell32 ole32)

# src/ui's Windows part: the platform on Win32 (message boxes, the shell, COM object creation, the end
# of the loop); the folder's seams are headers.
add_library(quorvil_ui STATIC src/ui/platform_win.cpp)
target_link_libraries(quorvil_ui PUBLIC quorvil_host_win quorvil_journal quorvil_win ole32 shell32 user32
                                 PRIVATE quorvil_warnings)

# src/menu's Windows part: the system menu's items and what each remembers, their dialogs and the
# adjoin key with the system.
target_sources(quorvil_menu PRIVATE
  src/menu/system_menu_win.cpp
  src/menu/adjoin_key_win.cpp
  src/menu/report_dialog_win.cpp
  src/menu/settings_win.cpp
  src/menu/dialog_win.cpp
  src/menu/adjoin_key_dialog_win.cpp)
target_link_libraries(quorvil_menu PUBLIC comctl32 gdi32 user32 advapi32 shell32)

# The Windows part of quorvil_window: the real window.
target_sources(quorvil_window PRIVATE
  src/window/logo_win.cpp
  src/window/panel_win.cpp
  src/window/search_feedback_win.cpp
  src/window/form_win.cpp
  src/window/form_controls_win.cpp
  src/window/form_tooltips_win.cpp
  src/window/form_layout_win.cpp
  src/window/form_adjoin_button_win.cpp
  src/window/form_keyboard_win.cpp
  src/window/accessible_names_win.cpp)
target_link_libraries(quorvil_window PUBLIC quorvil_ui quorvil_host_win quorvil_res ole32 oleaut32 uuid comctl32 gdi32 shell32
                                            user32 advapi32)

# src/app: the program's body and its resources, everything of quorvil.exe but the entry point, so the
# window test's host (tests/e2e) is built from the same objects.
add_library(quorvil_app OBJECT
  src/app/run_win.cpp
  res/quorvil.rc)
target_link_libraries(quorvil_app PUBLIC quorvil_window quorvil_res PRIVATE quorvil_warnings)
set(QUORVIL_GUI_LINK -static -static-libgcc -static-libstdc++ -municode -mwindows)

# The session's Win32 side: quorvil.exe alone runs once a session, the window test's host does not.
target_sources(quorvil_session PRIVATE src/session/session_win.cpp)
target_link_libraries(quorvil_session PUBLIC quorvil_win user32)

add_executable(quorvil src/app/main_win.cpp)
target_link_libraries(quorvil PRIVATE quorvil_app quorvil_session quorvil_warnings)
target_link_options(quorvil PRIVATE ${QUORVIL_GUI_LINK})
