/*
 * Reads, probes and deletes registry keys for registration, and on failure puts the system's
 * message for the status into `error`. ReadValue treats a missing key or a missing value as
 * success and leaves its flags unset, so callers can tell absence from failure.
 */
#include "standin/server/registry_transaction_win.h"

#include "win/text_win.h"

namespace quorvil::standin {

std::wstring StatusText(LSTATUS status) {
  return win::ToUtf16(win::SystemText(HRESULT_FROM_WIN32(static_cast<DWORD>(status))));
}

bool ReadValue(HKEY root, const std::wstring& subkey, const wchar_t* name, FoundValue& found,
               std::wstring& error) {
  found = FoundValue{};
  win::UniqueRegKey key;
  LSTATUS status = RegOpenKeyExW(root, subkey.c_str(), 0, KEY_QUERY_VALUE, key.Receive());
  // A missing key is an answer, not an error: `found` stays reset.
  if (status == ERROR_FILE_NOT_FOUND) return true;
  if (status == ERROR_SUCCESS) {
    found.key = true;
    for (;;) {
      // With an empty buffer the data pointer is null, so the first query only reports the size,
      // say 12 bytes. The buffer grows to 12 and the loop queries again until the data fits.
      auto size = static_cast<DWORD>(found.data.size());
      status = RegQueryValueExW(key.get(), name, nullptr, &found.type,
                                found.data.empty() ? nullptr : found.data.data(), &size);
      if (status == ERROR_FILE_NOT_FOUND) {
        found.type = REG_NONE;
        found.data.clear();
        return true;
      }
      // Asked for the size first, or the value grew since.
      if (status == ERROR_MORE_DATA || (status == ERROR_SUCCESS && found.data.size() < size)) {
        found.data.resize(size);
        continue;
      }
      if (status != ERROR_SUCCESS) break;
      found.value = true;
      // Trims the buffer to the bytes actually written when the value has shrunk between queries.
      found.data.resize(size);
      return true;
    }
  }
  error = L"cannot read " + subkey + L": " + StatusText(status);
  return false;
}

bool KeyExists(HKEY root, const std::wstring& subkey) {
  win::UniqueRegKey key;
  return RegOpenKeyExW(root, subkey.c_str(), 0, KEY_QUERY_VALUE, key.Receive()) == ERROR_SUCCESS;
}

bool DeleteTree(HKEY root, const std::wstring& subkey, std::wstring& error) {
  const LSTATUS status = RegDeleteTreeW(root, subkey.c_str());
  if (status == ERROR_SUCCESS || status == ERROR_FILE_NOT_FOUND) {
    RegDeleteKeyW(root, subkey.c_str());  // RegDeleteTree empties a key but may leave it
    return true;
  }
  error = L"cannot remove " + subkey + L": " + StatusText(status);
  return false;
}

}  // namespace quorvil::standin
