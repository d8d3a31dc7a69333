#pragma once
// One Quorvil a Windows session, on Win32: the session's named mutex (Local\), the first's process id
// in a small named file mapping beside it, and the first's top-level windows found by that process.

#include <windows.h>

#include <cstdint>
#include <optional>

#include "session/one_quorvil.h"
#include "win/unique_handle.h"

namespace quorvil::session {

class Win32OneQuorvil : public OneQuorvilSystem {
 public:
  Win32OneQuorvil() = default;
  Win32OneQuorvil(const Win32OneQuorvil&) = delete;
  Win32OneQuorvil& operator=(const Win32OneQuorvil&) = delete;
  // The mutex goes with the process anyway; let go here, a second start finds it free, not abandoned.
  ~Win32OneQuorvil() override { LeaveSession(); }

  Claim ClaimSession() override;
  bool WaitForSession(int ms) override;
  void AnnounceFirst() override;
  void LeaveSession() override;
  std::optional<FirstWindow> FindFirstWindow() override;
  void Restore(WindowId window) override;
  void BringToFront(WindowId window) override;
  void Pause(int ms) override;
  std::int64_t NowMs() override;

 private:
  win::UniqueKernelHandle mutex_;
  bool owned_ = false;
  win::UniqueKernelHandle announcement_;
};

}  // namespace quorvil::session
