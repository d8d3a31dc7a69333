/*
 * Connect creates the editor's application object into the shared reference, then checks its
 * version. Either refusal shows a message, asks the program to end and answers false, so only true
 * leaves a usable object.
 */
#include "link/editor_link.h"

#include "host/convert.h"
#include "host/jed.h"

namespace quorvil {

namespace {
constexpr char kProgId[] = "JED.App";
}

bool EditorLink::Connect() {
  jed_app_ = host::EditorRef(platform_.CreateObject(kProgId));
  if (!jed_app_.holds_object()) {
    platform_.ShowMessage("START JED (v9+) BEFORE USE");
    platform_.Terminate();
    return false;
  }
  if (!host::AtLeastTenThousandths(jed::Version(jed_app_), host::kMinimumVersionTenThousandths, "Version")) {
    platform_.ShowMessage("REQUIRES JED VERSION 9 OR HIGHER");
    platform_.Terminate();
    return false;
  }
  return true;
}

}  // namespace quorvil
