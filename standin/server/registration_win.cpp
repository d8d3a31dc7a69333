#include "standin/server/registration_win.h"

#include <windows.h>

#include <optional>
#include <string>

#include "standin/server/registration.h"
#include "standin/server/registry_transaction_win.h"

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

ProgIdHolder HolderIn(const FoundValue& clsid) {
  if (!clsid.value) return ProgIdHolder::kNone;
  const std::optional<std::wstring> text = clsid.Text();
  return text ? HolderOf(text->c_str()) : ProgIdHolder::kOther;  // not even text: not ours
}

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
  if (!ReadValue(root, ProgIdKey(), nullptr, prog_id, error) ||
      !ReadValue(root, ClsidKey(), nullptr, clsid, error)) {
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
  if (!ReadValue(root, saved, kProgIdExisted, prog_id_existed, error) ||
      !ReadValue(root, saved, kClsidExisted, clsid_existed, error) ||
      !ReadValue(root, saved, kSavedProgId, prog_id, error) ||
      !ReadValue(root, saved, kSavedClsid, clsid, error)) {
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
  if (!ReadValue(HKEY_CURRENT_USER, ClsidKey(), nullptr, users, message) ||
      !ReadValue(HKEY_LOCAL_MACHINE, ClsidKey(), nullptr, machines, message)) {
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
  if (!ReadValue(root, ClsidKey(), nullptr, clsid, error) ||
      !ReadValue(root, SavedKey(), kProgIdExisted, saved, error)) {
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
