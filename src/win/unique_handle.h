#pragma once
// Owners for the Windows handles that Quorvil and the stand-in editor free: one template over a traits
// type per kind of handle, in the manner of wil's unique_any and Chromium's ScopedGeneric. This folder
// includes Windows' own headers and the standard library only.

#include <windows.h>

#include <utility>

namespace quorvil::win {

// Owns one handle and frees it with its traits when it goes or is replaced; copying is forbidden,
// moving passes the handle on.
//
// Traits: `using Handle = ...;`, `static Handle Invalid()` and `void Free(Handle) const`. A traits
// object may carry what freeing needs besides the handle (the window a DC came from, the DC an object
// was selected into); it moves with the handle.
template <typename Traits>
class UniqueHandle {
 public:
  using Handle = typename Traits::Handle;

  UniqueHandle() = default;
  explicit UniqueHandle(Handle handle, Traits traits = Traits()) noexcept
      : handle_(handle), traits_(std::move(traits)) {}
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  UniqueHandle(UniqueHandle&& other) noexcept
      : handle_(std::exchange(other.handle_, Traits::Invalid())), traits_(std::move(other.traits_)) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, Traits::Invalid());
      traits_ = std::move(other.traits_);
    }
    return *this;
  }
  ~UniqueHandle() { Reset(); }

  Handle get() const noexcept { return handle_; }
  explicit operator bool() const noexcept { return handle_ != Traits::Invalid(); }
  const Traits& traits() const noexcept { return traits_; }

  // Frees the handle held, if any, and holds `handle` instead.
  void Reset(Handle handle = Traits::Invalid()) noexcept {
    const Handle old = std::exchange(handle_, handle);
    if (old != Traits::Invalid() && old != handle) traits_.Free(old);
  }
  // Gives the handle up without freeing it: the caller owns it from then on.
  [[nodiscard]] Handle Release() noexcept { return std::exchange(handle_, Traits::Invalid()); }
  // For a function that writes a handle out: frees the one held, then lends its place.
  Handle* Receive() noexcept {
    Reset();
    return &handle_;
  }

 private:
  Handle handle_ = Traits::Invalid();
  Traits traits_{};
};

// DeleteObject: a font, brush, pen or bitmap of Create*, or of LoadImage without LR_SHARED.
template <typename GdiHandle>
struct GdiObjectTraits {
  using Handle = GdiHandle;
  static Handle Invalid() noexcept { return nullptr; }
  void Free(Handle object) const noexcept { DeleteObject(object); }
};
using UniqueFont = UniqueHandle<GdiObjectTraits<HFONT>>;
using UniqueBrush = UniqueHandle<GdiObjectTraits<HBRUSH>>;
using UniquePen = UniqueHandle<GdiObjectTraits<HPEN>>;
using UniqueBitmap = UniqueHandle<GdiObjectTraits<HBITMAP>>;

// DeleteDC: a DC of CreateCompatibleDC.
struct MemoryDcTraits {
  using Handle = HDC;
  static Handle Invalid() noexcept { return nullptr; }
  void Free(Handle dc) const noexcept { DeleteDC(dc); }
};
using UniqueMemoryDc = UniqueHandle<MemoryDcTraits>;

// ReleaseDC: a DC of GetDC or GetWindowDC, given back to the window it came from.
struct WindowDcTraits {
  using Handle = HDC;
  HWND window = nullptr;
  static Handle Invalid() noexcept { return nullptr; }
  void Free(Handle dc) const noexcept { ReleaseDC(window, dc); }
};
using UniqueWindowDc = UniqueHandle<WindowDcTraits>;

// The DC of the client area of `window` (GetDC); null: of the whole screen.
inline UniqueWindowDc GetClientDc(HWND window) {
  return UniqueWindowDc(GetDC(window), WindowDcTraits{window});
}
// The DC of the whole of `window`, its frame included (GetWindowDC).
inline UniqueWindowDc GetWholeWindowDc(HWND window) {
  return UniqueWindowDc(GetWindowDC(window), WindowDcTraits{window});
}

// EndPaint: the DC of BeginPaint, with the PAINTSTRUCT BeginPaint filled in.
struct PaintDcTraits {
  using Handle = HDC;
  HWND window = nullptr;
  PAINTSTRUCT paint{};
  static Handle Invalid() noexcept { return nullptr; }
  void Free(Handle /*dc*/) const noexcept { EndPaint(window, &paint); }
};
using UniquePaintDc = UniqueHandle<PaintDcTraits>;

inline UniquePaintDc BeginPainting(HWND window) {
  PaintDcTraits traits{window, {}};
  const HDC dc = BeginPaint(window, &traits.paint);
  return UniquePaintDc(dc, traits);
}

// SelectObject back: the object a DC held before another was selected into it, put back when the
// owner goes, so the selected object can be freed and the DC leaves as it came.
struct SelectionTraits {
  using Handle = HGDIOBJ;
  HDC dc = nullptr;
  static Handle Invalid() noexcept { return nullptr; }
  void Free(Handle previous) const noexcept { SelectObject(dc, previous); }
};
using UniqueSelection = UniqueHandle<SelectionTraits>;

// Selects `object` into `dc` until the owner goes; a failed selection has nothing to put back.
inline UniqueSelection SelectInto(HDC dc, HGDIOBJ object) {
  HGDIOBJ previous = SelectObject(dc, object);
  if (previous == HGDI_ERROR) previous = nullptr;
  return UniqueSelection(previous, SelectionTraits{dc});
}

// RegCloseKey: a key of RegCreateKeyEx or RegOpenKeyEx.
struct RegKeyTraits {
  using Handle = HKEY;
  static Handle Invalid() noexcept { return nullptr; }
  void Free(Handle key) const noexcept { RegCloseKey(key); }
};
using UniqueRegKey = UniqueHandle<RegKeyTraits>;

// CloseHandle: a process's, thread's or other kernel object's handle, null when there is none.
struct KernelHandleTraits {
  using Handle = HANDLE;
  static Handle Invalid() noexcept { return nullptr; }
  void Free(Handle handle) const noexcept { CloseHandle(handle); }
};
using UniqueKernelHandle = UniqueHandle<KernelHandleTraits>;

// CloseHandle: a file of CreateFile, INVALID_HANDLE_VALUE when there is none.
struct FileTraits {
  using Handle = HANDLE;
  static Handle Invalid() noexcept { return INVALID_HANDLE_VALUE; }
  void Free(Handle file) const noexcept { CloseHandle(file); }
};
using UniqueFile = UniqueHandle<FileTraits>;

// FreeLibrary: a module of LoadLibrary or LoadLibraryEx.
struct ModuleTraits {
  using Handle = HMODULE;
  static Handle Invalid() noexcept { return nullptr; }
  void Free(Handle module) const noexcept { FreeLibrary(module); }
};
using UniqueModule = UniqueHandle<ModuleTraits>;

// UnhookWinEvent: a hook of SetWinEventHook.
struct WinEventHookTraits {
  using Handle = HWINEVENTHOOK;
  static Handle Invalid() noexcept { return nullptr; }
  void Free(Handle hook) const noexcept { UnhookWinEvent(hook); }
};
using UniqueWinEventHook = UniqueHandle<WinEventHookTraits>;

// LocalFree: memory the system allocated for the caller (FormatMessage with
// FORMAT_MESSAGE_ALLOCATE_BUFFER, CommandLineToArgvW).
template <typename T>
struct LocalMemoryTraits {
  using Handle = T*;
  static Handle Invalid() noexcept { return nullptr; }
  void Free(Handle memory) const noexcept { LocalFree(memory); }
};
template <typename T>
using UniqueLocal = UniqueHandle<LocalMemoryTraits<T>>;

}  // namespace quorvil::win
