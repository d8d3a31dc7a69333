#include "standin/registration_win.h"

#include <windows.h>

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "host/text_win.h"
#include "standin/registration.h"
#include "win/unique_handle.h"

namespace quorvil::standin {

namespace {

constexpr wchar_t kClassesKey[] = L"Software\\Classes\\";
constexpr wchar_t kDescription[] = L"JED stand-in editor";
// The saved record: the default values of JED.App and of JED.App\CLSID as they were (a value left
// out where there was none), and whether each key was there at all.
constexpr wchar_t kSavedProgId[] = L"JED.App";
constexpr wchar_t kSavedClsid[] = L"JED.App\\CLSID";
constexpr wchar_t kProgIdExisted[] = L"JED.App existed";
constexpr wchar_t kClsidExisted[] = L"JED.App\\CLSID existed";

std::wstring ClassKey() { return std::wstring(kClassesKey) + L"CLSID\\" + kStandinClsidText; }
std::wstring SavedKey() { return ClassKey() + L"\\" + kSavedProgIdSubkey; }
std::wstring ProgIdKey() { return std::wstring(kClassesKey) + kProgId; }
std::wstring ClsidKey() { return ProgIdKey() + L"\\CLSID"; }

std::wstring StatusText(LSTATUS status) {
  return host::ToUtf16(host::SystemText(HRESULT_FROM_WIN32(static_cast<DWORD>(status))));
}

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
  // A flag of the saved record.
  bool IsSet() const {
    DWORD flag = 0;
    if (!value || type != REG_DWORD || data.size() != sizeof flag) return false;
    std::memcpy(&flag, data.data(), sizeof flag);
    return flag != 0;
  }
};

// The value `name` (null: the default value) of `subkey`, found or not; false when it cannot be read.
bool Read(HKEY root, const std::wstring& subkey, const wchar_t* name, FoundValue& found,
          std::wstring& error) {
  found = FoundValue{};
  win::UniqueRegKey key;
  LSTATUS status = RegOpenKeyExW(root, subkey.c_str(), 0, KEY_QUERY_VALUE, key.Receive());
  if (status == ERROR_FILE_NOT_FOUND) return true;
  if (status == ERROR_SUCCESS) {
    found.key = true;
    for (;;) {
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
      found.data.resize(size);
      return true;
    }
  }
  error = L"cannot read " + subkey + L": " + StatusText(status);
  return false;
}

ProgIdHolder HolderIn(const FoundValue& clsid) {
  if (!clsid.value) return ProgIdHolder::kNone;
  const std::optional<std::wstring> text = clsid.Text();
  return text ? HolderOf(text->c_str()) : ProgIdHolder::kOther;  // not even text: not ours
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

// The values one registration writes or removes, each undone in reverse order unless kept: a
// registration that fails part-way leaves the keys as it found them, new keys gone.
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
    if (!Read(root_, subkey, name, before, error)) return false;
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
    if (!Read(root_, subkey, name, change.before, error)) return false;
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

std::wstring RefusalText(bool machine, bool users, const std::wstring& clsid) {
  const std::wstring scope = machine ? L" /Machine" : L"";
  return std::wstring(kProgId) + L" belongs to the installed editor: it names the class " + clsid +
         (users ? L" for this user" : L" for the machine") +
         L", not the stand-in's, so nothing was registered. To have the stand-in answer as " + kProgId +
         L" anyway, run standin-editor.exe /RegServer /Force" + scope + L"; standin-editor.exe /UnregServer" +
         scope + L" then gives " + kProgId + L" back to the editor.";
}

// Keeps what the scope's JED.App and JED.App\CLSID hold under the stand-in's class key.
bool SaveProgId(HKEY root, RegistryChanges& changes, std::wstring& error) {
  FoundValue prog_id;
  FoundValue clsid;
  if (!Read(root, ProgIdKey(), nullptr, prog_id, error) || !Read(root, ClsidKey(), nullptr, clsid, error)) {
    return false;
  }
  const std::wstring saved = SavedKey();
  return changes.SetFlag(saved, kProgIdExisted, prog_id.key, error) &&
         changes.SetFlag(saved, kClsidExisted, clsid.key, error) &&
         changes.Copy(saved, kSavedProgId, prog_id, error) && changes.Copy(saved, kSavedClsid, clsid, error);
}

// Puts JED.App back as SaveProgId found it: its values where the keys were, no keys where none were.
bool RestoreProgId(HKEY root, std::wstring& error) {
  const std::wstring saved = SavedKey();
  FoundValue prog_id_existed;
  FoundValue clsid_existed;
  FoundValue prog_id;
  FoundValue clsid;
  if (!Read(root, saved, kProgIdExisted, prog_id_existed, error) ||
      !Read(root, saved, kClsidExisted, clsid_existed, error) ||
      !Read(root, saved, kSavedProgId, prog_id, error) || !Read(root, saved, kSavedClsid, clsid, error)) {
    return false;
  }
  if (!prog_id_existed.IsSet()) return DeleteTree(root, ProgIdKey(), error);
  RegistryChanges changes(root);
  if (!changes.Copy(ProgIdKey(), nullptr, prog_id, error)) return false;
  if (clsid_existed.IsSet()) {
    if (!changes.Copy(ClsidKey(), nullptr, clsid, error)) return false;
    changes.Keep();
    return true;
  }
  changes.Keep();
  return DeleteTree(root, ClsidKey(), error);
}

}  // namespace

RegistrationResult RegisterServer(bool machine, bool force, const std::wstring& exe_path,
                                  std::wstring& message) {
  const HKEY root = machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  // As COM on Windows resolves JED.App: the user's classes first, then the machine's.
  FoundValue users;
  FoundValue machines;
  if (!Read(HKEY_CURRENT_USER, ClsidKey(), nullptr, users, message) ||
      !Read(HKEY_LOCAL_MACHINE, ClsidKey(), nullptr, machines, message)) {
    return RegistrationResult::kFailed;
  }
  const ProgIdFound found{HolderIn(users), HolderIn(machines)};
  const RegisterAction action =
      DecideRegister(found, machine ? RegistrationScope::kMachine : RegistrationScope::kUser, force);
  if (action == RegisterAction::kRefuse) {
    const bool in_users = found.user == ProgIdHolder::kOther;
    message = RefusalText(machine, in_users, (in_users ? users : machines).Text().value_or(L"(not a text)"));
    return RegistrationResult::kRefused;
  }
  RegistryChanges changes(root);
  // The class before the ProgID that names it.
  const bool done =
      (action != RegisterAction::kSaveThenRegister || SaveProgId(root, changes, message)) &&
      changes.SetText(ClassKey(), nullptr, kDescription, message) &&
      changes.SetText(ClassKey() + L"\\ProgID", nullptr, kProgId, message) &&
      changes.SetText(ClassKey() + L"\\LocalServer32", nullptr, L"\"" + exe_path + L"\"", message) &&
      changes.SetText(ProgIdKey(), nullptr, kDescription, message) &&
      changes.SetText(ClsidKey(), nullptr, kStandinClsidText, message);
  if (!done) return RegistrationResult::kFailed;
  changes.Keep();
  return RegistrationResult::kDone;
}

bool UnregisterServer(bool machine, std::wstring& error) {
  const HKEY root = machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  FoundValue clsid;
  FoundValue saved;
  if (!Read(root, ClsidKey(), nullptr, clsid, error) ||
      !Read(root, SavedKey(), kProgIdExisted, saved, error)) {
    return false;
  }
  bool done = true;
  switch (DecideUnregister(HolderIn(clsid), saved.value)) {
    case UnregisterAction::kRestore:
      done = RestoreProgId(root, error);
      break;
    case UnregisterAction::kDelete:
      done = DeleteTree(root, ProgIdKey(), error);
      break;
    case UnregisterAction::kLeave:
      break;  // the editor's since, or someone's: it stays
  }
  // The saved record goes with the class, once what it held is back.
  return done && DeleteTree(root, ClassKey(), error);
}

}  // namespace quorvil::standin
