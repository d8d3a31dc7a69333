#pragma once
// The real main window: the window of kWindow and its 18 child controls of kControls, mirroring
// TForm1's controls and turning window messages into TForm1's Deliver* calls. It owns TForm1 and hosts
// a running ADJOIN search: the wait cursor, the taskbar's progress, and the messages that arrive
// between two trials, among them the user's request to stop.

#include <windows.h>
// The other Windows headers build on the types of windows.h.
#include <shobjidl.h>
#include <wrl/client.h>

#include <array>
#include <optional>
#include <string>
#include <utility>

#include "win/unique_handle.h"
#include "window/accessible_names_win.h"
#include "window/form.h"
#include "window/platform_win.h"

namespace quorvil {

class FormWindow final : public SearchHost {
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

  // What the running search asks of the window.
  void ShowMessage(const std::string& text) override;
  void SetBusy(bool busy) override;
  void SearchStarted(int trials) override;
  void SearchProgress(int done) override;
  // Runs the window's messages that waited while the editor answered: Esc in the main window or one
  // of its controls asks the search to stop; clicks and typed keys there are dropped, so the controls
  // stay as they were when the search began; everything else is dispatched as usual, so a close (its
  // button, Alt+F4, the system menu) reaches the window, which remembers it. A WM_QUIT stops the
  // search as a close does and is posted again for the message loop.
  StopRequest PollStop() override;
  void SearchEnded() override;
  // The "Fast search" item of the system menu, ticked.
  bool FastSearch() override { return fast_search_; }
  void SearchReported(SearchReport report) override { search_report_ = std::move(report); }

 private:
  // No exception leaves these into the system: one that escapes a message's handling goes to the
  // error report (AfterEscape), and the message gets the default answer.
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) noexcept;
  static LRESULT CALLBACK AdjoinProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
                                     UINT_PTR subclass_id, DWORD_PTR data) noexcept;
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  // Called while an exception that escaped a message's handling is being caught.
  void AfterEscape() noexcept;

  void OnCreate();
  void CreateControls();
  void CreateTooltips();
  // Places every control and sets fonts and the logo for the current DPI.
  void Layout();
  void MakeFonts();
  void MakeLogo();
  // A label is as wide as the table says, or as its text when that is wider (fonts differ between
  // systems and do not grow exactly with the DPI).
  void FitLabel(const ControlSpec& spec);
  void OnCommand(int id, int code, HWND control);
  LRESULT OnControlColour(HDC dc, HWND control);
  bool OnSetCursor(HWND over, int hit);
  void OnAdjoinMouseUp(UINT message, LPARAM lparam);
  // A close asked while a handler ran waits for the handler to end.
  void AfterEvent();
  // The "Fast search" item below a separator at the end of the system menu, ticked as remembered.
  void AddFastSearchItem();
  // Ticks or unticks the item and remembers it; ignored while a handler runs.
  void OnFastSearchCommand();
  // The item is greyed for as long as a search runs.
  void EnableFastSearchItem(bool enable);

  int Scale(int pixels_at_96) const;
  // The table entry of the control (1 to 18) whose child window `control` is; null for any other window.
  const ControlSpec* SpecOf(HWND control) const;

  Win32Platform& platform_;
  HINSTANCE instance_;
  TForm1 form_;
  // The wait cursor is on; the window keeps it over all its parts while it is.
  bool busy_ = false;
  // The window was asked to close while a handler ran; it closes once the handler has ended.
  bool close_asked_ = false;
  // The "Fast search" item is ticked: the next press searches the fast way.
  bool fast_search_ = false;
  // What the last press did, for the system menu's search report; none before the first press.
  std::optional<SearchReport> search_report_;
  // The taskbar's progress for the running search; none outside a search or where the system has none.
  Microsoft::WRL::ComPtr<ITaskbarList3> taskbar_;
  int trials_ = 0;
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
