#include "window/accessible_names_win.h"

#include <string>

#include "win/text_win.h"
#include "window/controls.h"

namespace quorvil {

void ScreenReaderNames::Apply(const std::array<HWND, kControlCount>& children) {
  Clear();
  if (FAILED(CoCreateInstance(CLSID_AccPropServices, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                              reinterpret_cast<void**>(services_.GetAddressOf()))) ||
      services_ == nullptr) {
    services_.Reset();
    return;
  }
  for (const AccessibleName& name : AccessibleNames()) {
    const HWND child = children.at(ControlIndex(name.control_id));
    if (child == nullptr) continue;
    const std::wstring text = win::ToUtf16(name.name);
    if (SUCCEEDED(services_->SetHwndPropStr(child, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF,
                                            PROPID_ACC_NAME, text.c_str()))) {
      named_.push_back(child);
    }
  }
}

void ScreenReaderNames::Clear() {
  if (services_ != nullptr) {
    const MSAAPROPID properties[] = {PROPID_ACC_NAME};
    for (const HWND child : named_) {
      services_->ClearHwndProps(child, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, properties, 1);
    }
  }
  named_.clear();
  services_.Reset();
}

}  // namespace quorvil
