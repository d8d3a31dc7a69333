#include "win/font_win.h"

#include <cwchar>
#include <string>

#include "win/font_face.h"
#include "win/text_win.h"

namespace quorvil {

namespace {

int CALLBACK FoundOne(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;  // one is enough
}

}  // namespace

bool FaceInstalled(std::string_view face) {
  const std::wstring name = win::ToUtf16(face);
  if (name.empty() || name.size() >= LF_FACESIZE) return false;
  LOGFONTW wanted{};
  wanted.lfCharSet = DEFAULT_CHARSET;
  std::wcsncpy(wanted.lfFaceName, name.c_str(), LF_FACESIZE - 1);
  bool found = false;
  const win::UniqueWindowDc screen = win::GetClientDc(nullptr);
  EnumFontFamiliesExW(screen.get(), &wanted, &FoundOne, reinterpret_cast<LPARAM>(&found), 0);
  return found;
}

win::UniqueFont MakeFont(const FontRequest& request) {
  const std::wstring face = win::ToUtf16(ChooseFace(request.face, request.look_alikes, &FaceInstalled));
  return win::UniqueFont(CreateFontW(-request.height, 0, 0, 0, request.bold ? FW_BOLD : FW_NORMAL, FALSE,
                                     FALSE, FALSE, request.charset, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                     DEFAULT_QUALITY, request.pitch_and_family, face.c_str()));
}

}  // namespace quorvil
