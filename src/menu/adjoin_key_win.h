#pragma once
// The adjoin key with the system: the key chosen or remembered per user, registered (RegisterHotKey)
// for the main window while it is shown, its WM_HOTKEY, and the hand-back of the front to the window
// it was pressed in once its press is over. The main window owns it; the system menu's "Adjoin key..."
// item chooses it and shows it.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "menu/adjoin_key.h"

namespace quorvil {

// The key with that code as the keyboard layout names it (GetKeyNameText); where the layout has no
// name, the character it types, else "key " and the code. The KeyNamer of every text that names a key.
std::string LayoutKeyName(unsigned key_code, bool extended);

class AdjoinKeyRegistration {
 public:
  // Reads the remembered key.
  void Load();
  // The main window the key is registered for, from its system menu's making to its end (null then).
  void set_window(HWND window) { window_ = window; }
  // The window is shown: the remembered key is registered. False when there was nothing to ask the
  // system for.
  bool WindowShown();
  // The window is about to be destroyed: the key is let go.
  void Release();
  // The key typed in the dialog put in force and remembered, or the refusal's text.
  std::optional<std::string> Choose(std::uint32_t value);
  // No key from now on, and none remembered.
  void Forget();

  // The hot-key control's value of the key in force, 0 for none.
  std::uint32_t value() const { return key_ ? key_->Value() : 0; }
  // The "Adjoin key..." item's text as the key now stands.
  std::wstring ItemText() const;

  // WM_HOTKEY `id`: true when it is the adjoin key's. Then `press` runs, which answers whether the
  // key's press ran (and not a box brought forward or a search asked to stop); when it did, the window
  // the key was pressed in is in front again, unless it was Quorvil's own or the user has since gone
  // to another program.
  bool OnHotKey(WPARAM id, const std::function<bool()>& press) const;

 private:
  bool Register(const AdjoinKey& key, int id) const;

  HWND window_ = nullptr;
  std::optional<AdjoinKey> key_;  // chosen, or kept and usable; registered or held by another program
  bool registered_ = false;
  int id_ = 1;          // the registration's id; a new key is tried under the other before the old goes
  bool shown_ = false;  // the window has been shown: the kept key has been asked for
};

}  // namespace quorvil
