#pragma once
// The one policy for an exception that reaches code the system calls: it goes no further. `escaped`
// runs once, inside the catch block (where it may rethrow to read the exception), and the answer is
// then `fallback()`, the message's default answer; the next call is handled as if nothing had happened.
// Every window class's, dialog's and subclass's procedure of ours has it through window_instance.h
// (GuardedSubclassCall below for the subclasses). Portable, without windows.h.

#include <exception>
#include <optional>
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

// A subclass's way to the procedure below it (DefSubclassProc): the message is passed on at most
// once, and asked again it gives the same answer, so a handler that passes the message on and then
// throws gets the answer below for its message, not a second pass.
template <typename Answer>
class PassOn {
 public:
  template <typename Below>
  explicit PassOn(Below& below) noexcept
      : below_(&below), call_([](void* b) { return (*static_cast<Below*>(b))(); }) {}

  Answer operator()() {
    if (!answer_) answer_ = call_(below_);
    return *answer_;
  }

 private:
  void* below_;
  Answer (*call_)(void*);
  std::optional<Answer> answer_;
};

// The policy of a subclass's message (guarded_call.h's, with the answer below as the default):
// `handle(pass_on)` answers, or gives std::nullopt and the message is passed on to `below`. At the
// window's last message (`last_message`) `remove` runs first, so the subclass goes whatever its
// handler does; `below` still answers that message.
template <typename Answer, typename Remove, typename Handle, typename Escaped, typename Below>
Answer GuardedSubclassCall(bool last_message, Remove&& remove, Handle&& handle, Escaped&& escaped,
                           Below&& below) noexcept {
  if (last_message) std::forward<Remove>(remove)();
  PassOn<Answer> pass_on(below);
  return GuardedCall(
      [&]() -> Answer {
        const std::optional<Answer> answer = std::forward<Handle>(handle)(pass_on);
        return answer ? *answer : pass_on();
      },
      std::forward<Escaped>(escaped), [&] { return pass_on(); });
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
