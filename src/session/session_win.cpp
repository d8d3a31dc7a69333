#include "session/session_win.h"

#include <vector>

namespace quorvil::session {
namespace {

// Names of Quorvil's own in the session's namespace, which no other program would pick. The mutex
// says that a Quorvil runs; the mapping beside it holds the process id of the one that holds it.
constexpr wchar_t kMutexName[] = L"Local\\Quorvil-one-a-session-{c29c6fc3-fdfc-4229-a00d-8923012d3830}";
constexpr wchar_t kAnnouncementName[] =
    L"Local\\Quorvil-first-process-{c29c6fc3-fdfc-4229-a00d-8923012d3830}";

// The process id written in the mapping, read or written whole.
struct Announcement {
  volatile LONG process_id;
};

// Runs `use` on the mapping's view, mapped for `access`.
template <typename Use>
void WithView(HANDLE mapping, DWORD access, Use use) {
  void* view = MapViewOfFile(mapping, access, 0, 0, sizeof(Announcement));
  if (view == nullptr) return;
  use(*static_cast<Announcement*>(view));
  UnmapViewOfFile(view);
}

// The process id the first Quorvil announced; 0 while it has announced none (it is still starting,
// or ending).
DWORD FirstProcessId() {
  const win::UniqueKernelHandle mapping(OpenFileMappingW(FILE_MAP_READ, FALSE, kAnnouncementName));
  DWORD process_id = 0;
  if (mapping) {
    WithView(mapping.get(), FILE_MAP_READ, [&](const Announcement& announcement) {
      process_id = static_cast<DWORD>(announcement.process_id);
    });
  }
  return process_id;
}

bool Shown(HWND window) {
  return window != nullptr && IsWindowVisible(window) &&
         (GetWindowLongW(window, GWL_EXSTYLE) & WS_EX_TOOLWINDOW) == 0;
}

struct WindowsOf {
  DWORD process_id;
  std::vector<HWND> top_level;  // in z-order, the topmost first
};

BOOL CALLBACK Collect(HWND window, LPARAM data) {
  auto& windows = *reinterpret_cast<WindowsOf*>(data);
  DWORD process_id = 0;
  GetWindowThreadProcessId(window, &process_id);
  if (process_id == windows.process_id) windows.top_level.push_back(window);
  return TRUE;
}

WindowId Id(HWND window) { return reinterpret_cast<WindowId>(window); }
HWND Handle(WindowId window) { return reinterpret_cast<HWND>(window); }

}  // namespace

Claim Win32OneQuorvil::ClaimSession() {
  mutex_.Reset(CreateMutexW(nullptr, FALSE, kMutexName));
  if (!mutex_) return GetLastError() == ERROR_ACCESS_DENIED ? Claim::kDenied : Claim::kUnavailable;
  switch (WaitForSingleObject(mutex_.get(), 0)) {
    case WAIT_OBJECT_0:
      owned_ = true;
      return Claim::kOwned;
    case WAIT_ABANDONED:
      owned_ = true;
      return Claim::kOwnedAbandoned;
    case WAIT_TIMEOUT:
      return Claim::kHeld;
    default:
      return Claim::kUnavailable;
  }
}

bool Win32OneQuorvil::WaitForSession(int ms) {
  if (!mutex_) return false;
  const DWORD waited = WaitForSingleObject(mutex_.get(), static_cast<DWORD>(ms));
  owned_ = waited == WAIT_OBJECT_0 || waited == WAIT_ABANDONED;
  return owned_;
}

void Win32OneQuorvil::AnnounceFirst() {
  announcement_.Reset(CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                         sizeof(Announcement), kAnnouncementName));
  if (!announcement_) return;
  WithView(announcement_.get(), FILE_MAP_WRITE, [](Announcement& announcement) {
    InterlockedExchange(&announcement.process_id, static_cast<LONG>(GetCurrentProcessId()));
  });
}

void Win32OneQuorvil::LeaveSession() {
  if (announcement_) {
    // A second start that holds the mapping open meanwhile reads no process that has gone.
    WithView(announcement_.get(), FILE_MAP_WRITE,
             [](Announcement& announcement) { InterlockedExchange(&announcement.process_id, 0); });
    announcement_.Reset();
  }
  if (owned_) ReleaseMutex(mutex_.get());
  owned_ = false;
  mutex_.Reset();
}

std::optional<FirstWindow> Win32OneQuorvil::FindFirstWindow() {
  WindowsOf windows{FirstProcessId(), {}};
  if (windows.process_id == 0 || windows.process_id == GetCurrentProcessId()) return std::nullopt;
  EnumWindows(&Collect, reinterpret_cast<LPARAM>(&windows));
  // Its main window, shown or hidden behind a box it owns (the START JED box comes while it is still
  // hidden): the window with no owner whose last active popup is shown.
  for (const HWND window : windows.top_level) {
    if (GetWindow(window, GW_OWNER) != nullptr) continue;
    const HWND popup = GetLastActivePopup(window);
    if (Shown(popup)) return FirstWindow{Id(window), Id(popup), IsIconic(window) != FALSE};
    if (Shown(window)) return FirstWindow{Id(window), Id(window), IsIconic(window) != FALSE};
  }
  // Else whatever top-level window of it is shown: a box that was never the active window.
  for (const HWND window : windows.top_level) {
    if (Shown(window)) return FirstWindow{Id(window), Id(window), IsIconic(window) != FALSE};
  }
  return std::nullopt;
}

void Win32OneQuorvil::Restore(WindowId window) { ShowWindowAsync(Handle(window), SW_RESTORE); }

void Win32OneQuorvil::BringToFront(WindowId window) { SetForegroundWindow(Handle(window)); }

void Win32OneQuorvil::Pause(int ms) { Sleep(static_cast<DWORD>(ms)); }

std::int64_t Win32OneQuorvil::NowMs() { return static_cast<std::int64_t>(GetTickCount64()); }

}  // namespace quorvil::session
