// The base of every window procedure (win::GuardedWindowProc, its class registered by
// win::RegisterGuardedClass) on a real window: the object answers from WM_NCCREATE to WM_NCDESTROY, an
// exception in a handler reaches the report once while the message gets the default answer, and the
// window goes on answering. And the base of every subclass (win::Subclass) on the same window: an
// exception in its handler reaches the report once while the message gets the answer of the window
// below, and the subclass is gone by the time the window's own procedure sees WM_NCDESTROY.

#include <windows.h>
#include <commctrl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "win/window_instance.h"

namespace quorvil::win {
namespace {

constexpr UINT kAnswer = WM_APP + 1;  // answered 42
constexpr UINT kThrow = WM_APP + 2;   // the handler throws
// The subclass's messages, answered 7 by the window below it.
constexpr UINT kSubclassAnswer = WM_APP + 3;   // the subclass answers 9
constexpr UINT kSubclassThrow = WM_APP + 4;    // the subclass throws
constexpr UINT kPassOnThenThrow = WM_APP + 5;  // the subclass passes it on, then throws

struct Probe {
  std::vector<UINT> handled;
  std::vector<std::string> reports;
  bool saw_create = false;
  std::function<void(HWND)> at_last_message;

  LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    handled.push_back(message);
    if (message == WM_NCCREATE) saw_create = true;
    if (message == WM_NCDESTROY && at_last_message) at_last_message(hwnd);
    if (message == kAnswer) return 42;
    if (message == kSubclassAnswer || message == kSubclassThrow || message == kPassOnThenThrow) return 7;
    if (message == kThrow) throw std::runtime_error("the handler failed");
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }

  void Escaped() {
    try {
      throw;
    } catch (const std::exception& e) {
      reports.emplace_back(e.what());
    }
  }
};

struct SubclassProbe {
  std::vector<std::string> reports;

  std::optional<LRESULT> OnMessage(HWND /*hwnd*/, UINT message, WPARAM /*wparam*/, LPARAM /*lparam*/,
                                   PassOn<LRESULT>& pass_on) {
    if (message == kSubclassAnswer) return 9;
    if (message == kSubclassThrow) throw std::runtime_error("the subclass failed");
    if (message == kPassOnThenThrow) {
      pass_on();
      throw std::runtime_error("the subclass failed after passing on");
    }
    return std::nullopt;
  }

  void Escaped() {
    try {
      throw;
    } catch (const std::exception& e) {
      reports.emplace_back(e.what());
    }
  }
};

constexpr auto kSubclassProc =
    &GuardedSubclassProc<SubclassProbe, &SubclassProbe::OnMessage, &SubclassProbe::Escaped>;
constexpr UINT_PTR kSubclassId = 1;

class WindowBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSEXW window_class{};
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = kClass;
    // A second test finds it registered, and that is as good.
    ASSERT_TRUE((RegisterGuardedClass<Probe, &Probe::OnMessage, &Probe::Escaped>(window_class)));
    // An overlapped window, never shown: it gets WM_GETMINMAXINFO before WM_NCCREATE.
    window_ = CreateWindowExW(0, kClass, L"", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT, 200, 100,
                              nullptr, nullptr, GetModuleHandleW(nullptr), &probe_);
    ASSERT_NE(window_, nullptr);
  }
  void TearDown() override {
    if (window_ != nullptr) DestroyWindow(window_);
  }

  static constexpr wchar_t kClass[] = L"QuorvilWindowBaseTest";
  Probe probe_;
  HWND window_ = nullptr;
};

TEST_F(WindowBaseTest, TheObjectAnswersFromCreationOn) {
  EXPECT_TRUE(probe_.saw_create);
  EXPECT_EQ(SendMessageW(window_, kAnswer, 0, 0), 42);
  EXPECT_TRUE(probe_.reports.empty());
}

TEST_F(WindowBaseTest, AnExceptionReachesTheReportOnceAndTheWindowKeepsAnswering) {
  // DefWindowProcW answers 0 to a message of the application's range.
  EXPECT_EQ(SendMessageW(window_, kThrow, 0, 0), 0);
  ASSERT_EQ(probe_.reports.size(), 1U);
  EXPECT_EQ(probe_.reports[0], "the handler failed");
  EXPECT_EQ(SendMessageW(window_, kAnswer, 0, 0), 42);
  EXPECT_EQ(probe_.reports.size(), 1U);
}

TEST_F(WindowBaseTest, TheObjectSeesCreationFirstAndDestructionLast) {
  ASSERT_TRUE(DestroyWindow(window_));
  window_ = nullptr;
  ASSERT_FALSE(probe_.handled.empty());
  // WM_GETMINMAXINFO comes before WM_NCCREATE, when the window has no object yet.
  EXPECT_EQ(probe_.handled.front(), static_cast<UINT>(WM_NCCREATE));
  EXPECT_EQ(probe_.handled.back(), static_cast<UINT>(WM_NCDESTROY));
}

TEST_F(WindowBaseTest, AClassIsRegisteredWithTheGuardedProcedureAndASecondTimeIsAsGood) {
  WNDCLASSEXW window_class{};
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"QuorvilWindowBaseTestOther";
  window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  ASSERT_TRUE((RegisterGuardedClass<Probe, &Probe::OnMessage, &Probe::Escaped>(window_class)));
  WNDCLASSEXW registered{};
  registered.cbSize = sizeof registered;
  ASSERT_TRUE(GetClassInfoExW(GetModuleHandleW(nullptr), window_class.lpszClassName, &registered));
  EXPECT_EQ(registered.lpfnWndProc, (&GuardedWindowProc<Probe, &Probe::OnMessage, &Probe::Escaped>));
  EXPECT_EQ(registered.hbrBackground, window_class.hbrBackground);
  EXPECT_TRUE((RegisterGuardedClass<Probe, &Probe::OnMessage, &Probe::Escaped>(window_class)));
  EXPECT_TRUE(UnregisterClassW(window_class.lpszClassName, GetModuleHandleW(nullptr)));
}

class SubclassTest : public WindowBaseTest {
 protected:
  void SetUp() override {
    WindowBaseTest::SetUp();
    ASSERT_TRUE((Subclass<SubclassProbe, &SubclassProbe::OnMessage, &SubclassProbe::Escaped>(
        window_, subclass_, kSubclassId)));
  }

  // How many times the window below the subclass saw `message`.
  std::ptrdiff_t SeenBelow(UINT message) const {
    return std::count(probe_.handled.begin(), probe_.handled.end(), message);
  }

  SubclassProbe subclass_;
};

TEST_F(SubclassTest, TheSubclassAnswersAndPassesOnWhatItLeaves) {
  EXPECT_EQ(SendMessageW(window_, kSubclassAnswer, 0, 0), 9);
  EXPECT_EQ(SeenBelow(kSubclassAnswer), 0);
  EXPECT_EQ(SendMessageW(window_, kAnswer, 0, 0), 42);
  EXPECT_TRUE(subclass_.reports.empty());
}

TEST_F(SubclassTest, AnExceptionReachesTheReportOnceAndTheAnswerBelowIsGiven) {
  EXPECT_EQ(SendMessageW(window_, kSubclassThrow, 0, 0), 7);
  EXPECT_EQ(subclass_.reports, std::vector<std::string>{"the subclass failed"});
  EXPECT_EQ(SeenBelow(kSubclassThrow), 1);
  // Passed on before the exception, the message is not passed on a second time.
  EXPECT_EQ(SendMessageW(window_, kPassOnThenThrow, 0, 0), 7);
  EXPECT_EQ(SeenBelow(kPassOnThenThrow), 1);
  EXPECT_EQ(subclass_.reports.size(), 2U);
  EXPECT_EQ(SendMessageW(window_, kSubclassAnswer, 0, 0), 9);  // and it goes on answering
  EXPECT_TRUE(probe_.reports.empty());
}

TEST_F(SubclassTest, TheSubclassIsGoneWhenTheWindowSeesItsLastMessage) {
  std::optional<bool> subclassed_at_last;
  // Removing a subclass that is there succeeds; one already removed is not found.
  probe_.at_last_message = [&](HWND hwnd) {
    subclassed_at_last = RemoveWindowSubclass(hwnd, kSubclassProc, kSubclassId) != FALSE;
  };
  ASSERT_TRUE(DestroyWindow(window_));
  window_ = nullptr;
  ASSERT_TRUE(subclassed_at_last.has_value());  // WM_NCDESTROY was passed on to the window
  EXPECT_FALSE(*subclassed_at_last);
}

}  // namespace
}  // namespace quorvil::win
