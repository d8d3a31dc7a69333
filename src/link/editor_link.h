#pragma once
// The link to the editor: connecting to its automation server and turning away editors that are too old.

#include "host/editor_ref.h"
#include "ui/platform.h"

namespace quorvil {

class EditorLink {
 public:
  // `jed_app` receives the editor's application object; it lives in the link state for the whole run.
  EditorLink(Platform& platform, host::EditorRef& jed_app) : platform_(platform), jed_app_(jed_app) {}

  // Connects to JED.App and checks the editor's version. On a refusal shows its message, asks the
  // program to end and answers false.
  bool Connect();

 private:
  Platform& platform_;
  host::EditorRef& jed_app_;
};

}  // namespace quorvil
