#pragma once
// The names a screen reader is told for the controls whose own text does not name them
// (AccessibleNames in window/controls.h), given through the system's annotation service, so that the
// controls themselves, and what they draw, stay as they are.

#include <windows.h>
#include <oleacc.h>
#include <wrl/client.h>

#include <array>
#include <vector>

#include "window/controls.h"

namespace quorvil {

class ScreenReaderNames {
 public:
  ScreenReaderNames() = default;
  ScreenReaderNames(const ScreenReaderNames&) = delete;
  ScreenReaderNames& operator=(const ScreenReaderNames&) = delete;

  // Names the controls, `children[ControlIndex(id)]` being the window of control `id`. Where the system has
  // no annotation service, or it refuses a name, the control goes without one and nothing else fails.
  void Apply(const std::array<HWND, kControlCount>& children);
  // Takes the names away again; called while the controls' windows still exist.
  void Clear();

 private:
  // Held from Apply to Clear, which is before COM ends.
  Microsoft::WRL::ComPtr<IAccPropServices> services_;
  std::vector<HWND> named_;
};

}  // namespace quorvil
