#pragma once
// A transaction on the registry: values read as found (key, value, type and data), written and removed
// under one root, and all of it undone in reverse order unless kept; the system's text for a registry
// status. Nothing in it knows which keys a registration writes.

#include <windows.h>

#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "win/unique_handle.h"

namespace quorvil::standin {

// The system's text for a registry call's status.
std::wstring StatusText(LSTATUS status);

// One value as found: whether its key and the value itself were there, and what it held.
struct FoundValue {
  bool key = false;
  bool value = false;
  DWORD type = REG_NONE;
  std::vector<BYTE> data;

  // The text of a string value; empty for no value or one of another type.
  std::optional<std::wstring> Text() const {
    if (!value || (type != REG_SZ && type != REG_EXPAND_SZ)) return std::nullopt;
    std::wstring text(data.size() / sizeof(wchar_t), L'\0');
    if (!text.empty()) std::memcpy(text.data(), data.data(), text.size() * sizeof(wchar_t));
    return text.substr(0, text.find(L'\0'));
  }
  // A flag: a DWORD that is not 0.
  bool IsSet() const {
    DWORD flag = 0;
    if (!value || type != REG_DWORD || data.size() != sizeof flag) return false;
    std::memcpy(&flag, data.data(), sizeof flag);
    return flag != 0;
  }
};

// The value `name` (null: the default value) of `subkey`, found or not; false when it cannot be read.
bool ReadValue(HKEY root, const std::wstring& subkey, const wchar_t* name, FoundValue& found,
               std::wstring& error);

// Whether `subkey` of `root` can be opened.
bool KeyExists(HKEY root, const std::wstring& subkey);

// Removes `subkey` and everything under it; one that is not there is removed already.
bool DeleteTree(HKEY root, const std::wstring& subkey, std::wstring& error);

// The values one transaction writes or removes under `root`, each undone in reverse order unless
// kept: a transaction that fails part-way leaves the keys as it found them, new keys gone.
class RegistryChanges {
 public:
  explicit RegistryChanges(HKEY root) : root_(root) {}
  RegistryChanges(const RegistryChanges&) = delete;
  RegistryChanges& operator=(const RegistryChanges&) = delete;
  ~RegistryChanges() {
    if (!kept_) Undo();
  }

  // `name` null: the default value.
  bool Set(const std::wstring& subkey, const wchar_t* name, DWORD type, const std::vector<BYTE>& data,
           std::wstring& error) {
    if (!Remember(subkey, name, error)) return false;
    win::UniqueRegKey key;
    LSTATUS status =
        RegCreateKeyExW(root_, subkey.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr, key.Receive(), nullptr);
    if (status == ERROR_SUCCESS) {
      status = RegSetValueExW(key.get(), name, 0, type, data.empty() ? nullptr : data.data(),
                              static_cast<DWORD>(data.size()));
    }
    if (status != ERROR_SUCCESS) {
      error = L"cannot write " + subkey + L": " + StatusText(status);
      return false;
    }
    return true;
  }
  bool SetText(const std::wstring& subkey, const wchar_t* name, const std::wstring& text,
               std::wstring& error) {
    std::vector<BYTE> data((text.size() + 1) * sizeof(wchar_t));
    std::memcpy(data.data(), text.c_str(), data.size());
    return Set(subkey, name, REG_SZ, data, error);
  }
  bool SetFlag(const std::wstring& subkey, const wchar_t* name, bool flag, std::wstring& error) {
    const DWORD value = flag ? 1 : 0;
    std::vector<BYTE> data(sizeof value);
    std::memcpy(data.data(), &value, sizeof value);
    return Set(subkey, name, REG_DWORD, data, error);
  }
  // Sets the value to what `found` held, or removes it where there was none.
  bool Copy(const std::wstring& subkey, const wchar_t* name, const FoundValue& found, std::wstring& error) {
    return found.value ? Set(subkey, name, found.type, found.data, error) : Delete(subkey, name, error);
  }
  // A value that is not there is removed already.
  bool Delete(const std::wstring& subkey, const wchar_t* name, std::wstring& error) {
    FoundValue before;
    if (!ReadValue(root_, subkey, name, before, error)) return false;
    if (!before.value) return true;
    win::UniqueRegKey key;
    LSTATUS status = RegOpenKeyExW(root_, subkey.c_str(), 0, KEY_SET_VALUE, key.Receive());
    if (status == ERROR_SUCCESS) {
      changes_.push_back({subkey, Name(name), std::move(before), {}});
      status = RegDeleteValueW(key.get(), name);
    }
    if (status != ERROR_SUCCESS) {
      error = L"cannot remove a value of " + subkey + L": " + StatusText(status);
      return false;
    }
    return true;
  }

  void Keep() { kept_ = true; }

 private:
  struct Change {
    std::wstring subkey;
    std::optional<std::wstring> name;  // none: the default value
    FoundValue before;
    std::vector<std::wstring> created;  // the keys the change creates, outermost first
  };

  static std::optional<std::wstring> Name(const wchar_t* name) {
    return name != nullptr ? std::optional<std::wstring>(name) : std::nullopt;
  }

  // Notes what the value and its keys were before they change; the note comes first, so that a
  // write that creates some keys and then fails is undone too.
  bool Remember(const std::wstring& subkey, const wchar_t* name, std::wstring& error) {
    Change change{subkey, Name(name), {}, {}};
    if (!ReadValue(root_, subkey, name, change.before, error)) return false;
    if (!change.before.key) {
      for (std::size_t end = subkey.find(L'\\');; end = subkey.find(L'\\', end + 1)) {
        const std::wstring prefix = subkey.substr(0, end);
        if (!change.created.empty() || !KeyExists(root_, prefix)) change.created.push_back(prefix);
        if (end == std::wstring::npos) break;
      }
    }
    changes_.push_back(std::move(change));
    return true;
  }

  void Undo() noexcept {
    for (auto change = changes_.rbegin(); change != changes_.rend(); ++change) {
      const wchar_t* name = change->name ? change->name->c_str() : nullptr;
      if (change->before.key) {
        win::UniqueRegKey key;
        if (RegOpenKeyExW(root_, change->subkey.c_str(), 0, KEY_SET_VALUE, key.Receive()) == ERROR_SUCCESS) {
          const FoundValue& before = change->before;
          if (before.value) {
            RegSetValueExW(key.get(), name, 0, before.type,
                           before.data.empty() ? nullptr : before.data.data(),
                           static_cast<DWORD>(before.data.size()));
          } else {
            RegDeleteValueW(key.get(), name);
          }
        }
      }
      for (auto key = change->created.rbegin(); key != change->created.rend(); ++key) {
        RegDeleteKeyW(root_, key->c_str());
      }
    }
    changes_.clear();
  }

  HKEY root_;
  std::vector<Change> changes_;
  bool kept_ = false;
};

}  // namespace quorvil::standin
