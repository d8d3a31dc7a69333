#pragma once
// The one policy for an exception that reaches code the system calls: it goes no further. `escaped`
// runs once, inside the catch block (where it may rethrow to read the exception), and the answer is
// then `fallback()`, the message's default answer; the next call is handled as if nothing had happened.
// The window classes' and the dialogs' procedures have it through window_instance.h; of the subclass
// procedures, the ADJOIN button's and the panels' outline call it themselves, and the report dialog's
// text box's does not. Portable, without windows.h.

#include <exception>
#include <utility>

namespace quorvil::win {

template <typename Handle, typename Escaped, typename Fallback>
auto GuardedCall(Handle&& handle, Escaped&& escaped, Fallback&& fallback) noexcept
    -> decltype(std::forward<Handle>(handle)()) {
  try {
    return std::forward<Handle>(handle)();
  } catch (...) {
    try {
      std::forward<Escaped>(escaped)();
    } catch (...) {  // NOLINT(bugprone-empty-catch): a report that fails itself has nowhere left to go
    }
  }
  return std::forward<Fallback>(fallback)();
}

// An exception kept where it cannot go on, inside the system's modal loop of a dialog, and thrown
// again once the dialog is gone and the caller's code runs, to meet the caller's guard.
class HeldException {
 public:
  // Only inside a catch block.
  void Hold() noexcept { held_ = std::current_exception(); }
  void RethrowIfHeld() {
    if (held_) std::rethrow_exception(std::exchange(held_, nullptr));
  }

 private:
  std::exception_ptr held_;
};

}  // namespace quorvil::win
