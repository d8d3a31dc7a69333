#include "win/text_win.h"

#include "win/system_text.h"
#include "win/unique_handle.h"

namespace quorvil::win {

std::wstring ToUtf16(std::string_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, text.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text.data(), size, wide.data(), length);
  return wide;
}

std::string ToUtf8(std::wstring_view text) {
  if (text.empty()) return {};
  const int size = static_cast<int>(text.size());
  const int length = WideCharToMultiByte(CP_UTF8, 0, text.data(), size, nullptr, 0, nullptr, nullptr);
  std::string narrow(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, text.data(), size, narrow.data(), length, nullptr, nullptr);
  return narrow;
}

std::string SystemText(HRESULT hr) {
  auto lookup = [](DWORD code) {
    UniqueLocal<wchar_t> buffer;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the buffer argument is where the allocated text's address goes.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
        code, 0, reinterpret_cast<wchar_t*>(buffer.Receive()), 0, nullptr);
    return ToUtf8(TrimmedSystemText(std::wstring(buffer ? buffer.get() : L"", buffer ? length : 0)));
  };
  std::string text = lookup(static_cast<DWORD>(hr));
  // RPC and other Win32 failures come wrapped as HRESULTs; the system knows them by their Win32 code.
  if (text.empty() && HRESULT_FACILITY(hr) == FACILITY_WIN32) text = lookup(HRESULT_CODE(hr));
  return text;
}

}  // namespace quorvil::win
