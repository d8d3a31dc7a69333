#include "standin/server/state_pacing_win.h"

#include "win/window_instance.h"

namespace quorvil::standin {

namespace {

constexpr wchar_t kPacingClass[] = L"JEDStandinStatePacing";
constexpr UINT_PTR kTimerId = 1;

}  // namespace

StatePacing::~StatePacing() {
  if (window_ != nullptr) DestroyWindow(window_);
}

void StatePacing::Pace(unsigned interval_ms) {
  pace_ms_ = interval_ms;
  if (window_ != nullptr) return;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW window_class{};
  window_class.hInstance = instance;
  window_class.lpszClassName = kPacingClass;
  // A second server of the process finds it registered.
  win::RegisterGuardedClass<StatePacing, &StatePacing::OnMessage, &StatePacing::ReportEscaped>(window_class);
  // No window: every change is written at once, as with no timer to wait for.
  window_ = CreateWindowExW(0, kPacingClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, this);
}

void StatePacing::Changed() {
  if (pace_ms_ == 0 || GetTickCount64() - last_write_ms_ >= pace_ms_) {
    write_();
    return;
  }
  if (held_back_) return;  // the write already waiting takes this change along
  const ULONGLONG due = last_write_ms_ + pace_ms_ - GetTickCount64();
  if (window_ == nullptr || SetTimer(window_, kTimerId, static_cast<UINT>(due), nullptr) == 0) {
    write_();  // no timer to wait for
    return;
  }
  held_back_ = true;
}

void StatePacing::Writing() {
  if (held_back_) {
    KillTimer(window_, kTimerId);  // this write takes the held-back change along
    held_back_ = false;
  }
  last_write_ms_ = GetTickCount64();
}

void StatePacing::OnTimer() {
  KillTimer(window_, kTimerId);
  if (!held_back_) return;
  held_back_ = false;
  write_();
}

LRESULT StatePacing::OnMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_TIMER && wparam == kTimerId) {
    OnTimer();  // a write that fails is reported, and the next change is written again
    return 0;
  }
  if (message == WM_NCDESTROY) window_ = nullptr;
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

}  // namespace quorvil::standin
