#pragma once
// The real main window: the window of kWindow and its child controls of kControls, mirroring TForm1's
// controls and turning window messages into TForm1's Deliver* calls. It owns TForm1, the adjoin key's
// registration, the system menu's own items and what a running search shows (SearchFeedback). Its
// creation and its window procedure are in form_win.cpp; the controls' making, colours, commands and
// cursor in form_controls_win.cpp; the hints in form_tooltips_win.cpp; the fonts and the layout, with
// the labels' fitting, in form_layout_win.cpp; the ADJOIN button's subclass, its second procedure, in
// form_adjoin_button_win.cpp; the keyboard's moves between the controls in form_keyboard_win.cpp.

#include <windows.h>

#include <array>
#include <optional>

#include "menu/adjoin_key_win.h"
#include "menu/system_menu_win.h"
#include "ui/platform_win.h"
#include "win/guarded_call.h"
#include "win/unique_handle.h"
#include "window/accessible_names_win.h"
#include "window/colour_win.h"
#include "window/form.h"
#include "window/search_feedback_win.h"

namespace quorvil {

class FormWindow final {
 public:
  // The window's TForm1 works on `link` and asks the system through `platform`.
  FormWindow(Win32Platform& platform, LinkState& link, HINSTANCE instance);
  FormWindow(const FormWindow&) = delete;
  FormWindow& operator=(const FormWindow&) = delete;
  ~FormWindow();

  // Creates the window, hidden, with all its controls; the create event runs inside. False when
  // Windows could not create it.
  bool Create();
  void Show(int show_command);
  void Destroy();
  HWND hwnd() const { return hwnd_; }
  TForm1& form() { return form_; }

  // Keyboard moves between the controls (Tab, Shift+Tab) and Enter on a focused push button.
  // Dialog navigation is done here rather than by IsDialogMessage, whose default-button and
  // mnemonic handling could press ADJOIN. True when the message is handled and must not be dispatched.
  bool PreTranslateMessage(const MSG& message);

 private:
  // The window's messages, through win::GuardedWindowProc: no exception leaves them into the system;
  // one that escapes a message's handling goes to the error report (AfterEscape), and the message
  // gets the default answer. The same holds for the ADJOIN button's subclass.
  LRESULT OnWindowMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  std::optional<LRESULT> OnAdjoinMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                         win::PassOn<LRESULT>& pass_on);
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  // Called while an exception that escaped a message's handling is being caught.
  void AfterEscape() noexcept;

  void OnCreate();
  void CreateControls();
  void CreateTooltips();
  // Places every control and sets fonts and the logo for the current DPI.
  void Layout();
  void MakeFonts();
  // A label is as wide as the table says, or as its text when that is wider (fonts differ between
  // systems and do not grow exactly with the DPI).
  void FitLabel(const ControlSpec& spec);
  void OnCommand(int id, int code, HWND control);
  LRESULT OnControlColour(HDC dc, HWND control);
  bool OnSetCursor(HWND over, int hit);
  // Makes the ADJOIN button's mouse-ups come to OnAdjoinMouseUp (OnAdjoinMessage).
  void SubclassAdjoinButton();
  void OnAdjoinMouseUp(UINT message, LPARAM lparam);
  // A close asked while a handler ran waits for the handler to end.
  void AfterEvent();

  int Scale(int pixels_at_96) const;
  // The child window of control `id` (1 to kControlCount); null before the controls are made and
  // after the window is gone.
  HWND Child(int id) const;
  // The table entry of the control whose child window `control` is; null for any other window.
  const ControlSpec* SpecOf(HWND control) const;

  Win32Platform& platform_;
  HINSTANCE instance_;
  AdjoinKeyRegistration adjoin_key_;  // registered while the window is shown
  SystemMenu system_menu_{adjoin_key_};
  SearchFeedback feedback_;
  TForm1 form_;
  HWND hwnd_ = nullptr;
  HWND tooltip_ = nullptr;
  HWND last_focus_ = nullptr;
  std::array<HWND, kControlCount> children_{};
  UINT dpi_ = 96;
  // What the child windows draw with; the destructor destroys the window before these go.
  win::UniqueFont font_;       // DEFAULT_CHARSET
  win::UniqueFont font_ansi_;  // ANSI_CHARSET
  win::UniqueBrush ground_;
  win::UniqueBrush panel_ground_;
  win::UniqueBitmap logo_source_;
  win::UniqueBitmap logo_;  // the one the picture control was given last
  ScreenReaderNames screen_reader_names_;
};

}  // namespace quorvil
