#include "window/search_feedback_win.h"

namespace quorvil {

namespace {

// A key message's context code: Alt was down when the key was pressed.
constexpr LPARAM kAltHeld = LPARAM{1} << 29;

// Input that could change a control, which every trial of a search reads anew: a click in a client
// area (the title bar's and the close button's are other messages) or a key typed there (Space ticks
// a check box). System keys, Alt+F4 among them, are not in it.
bool ChangesAControl(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONUP:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONUP:
    case WM_MBUTTONDBLCLK:
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
    case WM_XBUTTONDBLCLK:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_CHAR:
    case WM_DEADCHAR:
      return true;
    default:
      return false;
  }
}

}  // namespace

void SearchFeedback::ShowMessage(const std::string& text) { platform_.ShowMessage(text); }

void SearchFeedback::SetBusy(bool busy) {
  busy_ = busy;
  if (busy) {
    SetCursor(LoadCursorW(nullptr, IDC_WAIT));
    return;
  }
  // Let the window under the pointer choose its own cursor again at once, not at the next move.
  POINT at{};
  GetCursorPos(&at);
  const HWND under = WindowFromPoint(at);
  if (under != nullptr && GetWindowThreadProcessId(under, nullptr) == GetCurrentThreadId()) {
    const LRESULT hit = SendMessageW(under, WM_NCHITTEST, 0, MAKELPARAM(at.x, at.y));
    SendMessageW(under, WM_SETCURSOR, reinterpret_cast<WPARAM>(under), MAKELPARAM(hit, WM_MOUSEMOVE));
  } else {
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  }
}

void SearchFeedback::SearchStarted(int trials) {
  menu_.SetSearchRunning(true);
  trials_ = trials;
  taskbar_.Reset();
  if (trials <= 0 || window_ == nullptr) return;
  // Held for this search only: the object must be gone before COM is, whatever else outlives it.
  if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                              reinterpret_cast<void**>(taskbar_.GetAddressOf()))) ||
      taskbar_ == nullptr || FAILED(taskbar_->HrInit())) {
    taskbar_.Reset();
    return;
  }
  taskbar_->SetProgressState(window_, TBPF_NORMAL);
  taskbar_->SetProgressValue(window_, 0, static_cast<ULONGLONG>(trials_));
}

void SearchFeedback::SearchProgress(int done) {
  if (taskbar_ != nullptr && window_ != nullptr) {
    taskbar_->SetProgressValue(window_, static_cast<ULONGLONG>(done), static_cast<ULONGLONG>(trials_));
  }
}

StopRequest SearchFeedback::PollStop() {
  bool cancel = false;
  bool quit = false;
  MSG message{};
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    if (message.message == WM_QUIT) {
      // The program is to end: the message loop ends once the handler is done, so the search ends now,
      // as for a close.
      PostQuitMessage(static_cast<int>(message.wParam));
      quit = true;
      break;
    }
    const bool ours = window_ != nullptr && (message.hwnd == window_ || IsChild(window_, message.hwnd));
    // Esc comes as WM_SYSKEYDOWN, Alt not held, when the window is active and no control has the
    // focus; Alt+Esc is the system's, to switch windows.
    const bool escape = message.wParam == VK_ESCAPE &&
                        (message.message == WM_KEYDOWN ||
                         (message.message == WM_SYSKEYDOWN && (message.lParam & kAltHeld) == 0));
    if (escape && ours) {
      cancel = true;
      continue;
    }
    // Dropped, so that every trial judges with the boxes as they were when the search began.
    if (ours && ChangesAControl(message.message)) continue;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
  // A close wins over a cancel.
  if (close_asked_ || quit) return StopRequest::kClose;
  return cancel ? StopRequest::kCancel : StopRequest::kNone;
}

void SearchFeedback::SearchEnded() {
  menu_.SetSearchRunning(false);
  if (taskbar_ != nullptr && window_ != nullptr) taskbar_->SetProgressState(window_, TBPF_NOPROGRESS);
  taskbar_.Reset();
  trials_ = 0;
}

}  // namespace quorvil
