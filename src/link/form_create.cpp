// The window's create event: the link to the editor, the version gate, the first reading of the
// selection.

#include "host/convert.h"
#include "host/jed.h"
#include "window/form.h"

namespace quorvil {

namespace {
constexpr char kProgId[] = "JED.App";
}

void TForm1::FormCreate() {
  link_.JedApp = host::EditorRef(platform_.CreateObject(kProgId));
  if (!link_.JedApp.holds_object()) {
    platform_.ShowMessage("START JED (v9+) BEFORE USE");
    platform_.Terminate();
    return;
  }
  if (!host::AtLeastTenThousandths(jed::Version(link_.JedApp), host::kMinimumVersionTenThousandths,
                                   "Version")) {
    platform_.ShowMessage("REQUIRES JED VERSION 9 OR HIGHER");
    platform_.Terminate();
    return;
  }
  Selections();
}

}  // namespace quorvil
