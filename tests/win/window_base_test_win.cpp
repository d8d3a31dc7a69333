// The base of every window procedure (win::GuardedWindowProc) on a real window: the object answers
// from WM_NCCREATE to WM_NCDESTROY, an exception in a handler reaches the report once while the
// message gets the default answer, and the window goes on answering.

#include <windows.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "win/window_instance.h"

namespace quorvil::win {
namespace {

constexpr UINT kAnswer = WM_APP + 1;  // answered 42
constexpr UINT kThrow = WM_APP + 2;   // the handler throws

struct Probe {
  std::vector<UINT> handled;
  std::vector<std::string> reports;
  bool saw_create = false;

  LRESULT OnMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
    handled.push_back(message);
    if (message == WM_NCCREATE) saw_create = true;
    if (message == kAnswer) return 42;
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

class WindowBaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = &GuardedWindowProc<Probe, &Probe::OnMessage, &Probe::Escaped>;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = kClass;
    RegisterClassExW(&window_class);  // a second test finds it registered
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

}  // namespace
}  // namespace quorvil::win
