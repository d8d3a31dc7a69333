// ADJOIN: move the surface to move onto the surface to stay, trying every pairing of their vertices
// until the editor makes the adjoin.

#include <exception>

#include "host/convert.h"
#include "host/jed.h"
#include "window/form.h"

namespace quorvil {

using jed::ByRef;

namespace {

// The wait cursor for as long as the search runs, on every way out.
class BusyScope {
 public:
  explicit BusyScope(Platform& platform) : platform_(platform) { platform_.SetBusy(true); }
  ~BusyScope() { platform_.SetBusy(false); }
  BusyScope(const BusyScope&) = delete;
  BusyScope& operator=(const BusyScope&) = delete;

 private:
  Platform& platform_;
};

bool Fails(const host::Variant& answer, const char* operation) {
  return host::EqualsFalse(answer, operation);
}

}  // namespace

void TForm1::AdjoinButtonMouseUp(MouseButton /*button*/, int /*x*/, int /*y*/) {
  if (AdjoinButton.caption() != "ADJOIN") {
    if (AdjoinButton.caption() == "DONE") AdjoinButton.set_caption("ADJOIN");
    return;
  }
  if (link_.StaySC == link_.MoveSC) {
    platform_.ShowMessage("CANNOT ADJOIN SURFACES IN THE SAME SECTOR");
    return;
  }
  try {
    Adjoin();
  } catch (...) {
    // An error after the snapshot must not leave the level half-moved: put the surface back first,
    // while the editor still answers, then report the error that ended the search. Once the adjoin
    // key was sent the editor may have joined the surfaces where they now are; then they stay.
    if (snapshot_taken_) {
      snapshot_taken_ = false;
      try {
        if (!adjoin_key_sent_ || host::EqualsMinusOne(jed::GetAdjoinSC(link_.StaySurface), "GetAdjoinSC")) {
          RestoreMoveSurface();
        }
      } catch (...) {  // NOLINT(bugprone-empty-catch): the first error is the one to report
      }
    }
    throw;
  }
}

void TForm1::Adjoin() {
  link_.StaySector = jed::GetSector(jed::Level(link_.JedApp), ByRef(link_.StaySC));
  link_.MoveSector = jed::GetSector(jed::Level(link_.JedApp), ByRef(link_.MoveSC));
  link_.StaySurface = jed::GetSurface(link_.StaySector, ByRef(link_.StaySF));
  link_.MoveSurface = jed::GetSurface(link_.MoveSector, ByRef(link_.MoveSF));

  struct PreCheck {
    const Control& box;
    const host::EditorRef& stay;
    const host::EditorRef& move;
    host::Variant (*ask)(const host::EditorRef&);
    const char* operation;
    const char* stay_message;
    const char* move_message;
  };
  const PreCheck checks[] = {
      {CSCBox, link_.StaySector, link_.MoveSector, jed::IsConvex, "IsConvex", "STAY SECTOR IS NOT CONVEX",
       "MOVE SECTOR IS NOT CONVEX"},
      {CSFBox, link_.StaySurface, link_.MoveSurface, jed::IsConvex, "IsConvex", "STAY SURFACE IS NOT CONVEX",
       "MOVE SURFACE IS NOT CONVEX"},
      {PSFBox, link_.StaySurface, link_.MoveSurface, jed::IsPlanar, "IsPlanar", "STAY SURFACE IS NOT PLANAR",
       "MOVE SURFACE IS NOT PLANAR"},
  };
  for (const PreCheck& check : checks) {
    if (!check.box.checked()) continue;
    if (Fails(check.ask(check.stay), check.operation)) {
      platform_.ShowMessage(check.stay_message);
      return;
    }
    if (Fails(check.ask(check.move), check.operation)) {
      platform_.ShowMessage(check.move_message);
      return;
    }
  }
  if (!host::EqualsMinusOne(jed::GetAdjoinSC(link_.StaySurface), "GetAdjoinSC")) {
    platform_.ShowMessage("STAY SURFACE IS ALREADY ADJOINED");
    return;
  }
  if (!host::EqualsMinusOne(jed::GetAdjoinSC(link_.MoveSurface), "GetAdjoinSC")) {
    platform_.ShowMessage("MOVE SURFACE IS ALREADY ADJOINED");
    return;
  }

  link_.StayVertexCount = host::ToInt32(jed::NVertices(link_.StaySurface), "NVertices");
  link_.MoveVertexCount = host::ToInt32(jed::NVertices(link_.MoveSurface), "NVertices");
  if (link_.StayVertexCount != link_.MoveVertexCount) {
    platform_.ShowMessage(std::string("BOTH SURFACES MUST HAVE") + '\r' + "SAME NUMBER OF VERTICIES");
    return;
  }

  bool joined = false;
  {
    BusyScope busy(platform_);
    SaveMoveSurface();
    snapshot_taken_ = true;
    const std::int32_t n = link_.StayVertexCount;
    for (const bool reversed : {false, true}) {
      for (std::int32_t k = 0; k < n && !joined; ++k) joined = RunTrial(reversed, k);
      if (joined) break;
    }
    snapshot_taken_ = false;
  }
  if (!joined) platform_.ShowMessage("CANNOT MAKE A VALID ADJOIN");
}

bool TForm1::RunTrial(bool reversed, std::int32_t k) {
  const std::int32_t n = link_.StayVertexCount;
  adjoin_key_sent_ = false;
  for (std::int32_t i = 0; i < n; ++i) {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    link_.VertexIndex = host::ToInt32(jed::GetVertex(link_.StaySurface, i), "GetVertex");
    ReadSectorVertex(link_.StaySector, x, y, z);
    std::int32_t j = 0;
    if (reversed) {
      j = n - 1 - i - k;
      if (j < 0) j += n;
    } else {
      j = k + i;
      if (j > n - 1) j -= n;
    }
    link_.VertexIndex = host::ToInt32(jed::GetVertex(link_.MoveSurface, ByRef(j)), "GetVertex");
    jed::SetVertex(link_.MoveSector, ByRef(link_.VertexIndex), ByRef(x), ByRef(y), ByRef(z));
  }
  JedUpdate();

  if (CSCBox.checked() && Fails(jed::IsConvex(link_.MoveSector), "IsConvex")) {
    RestoreMoveSurface();
    return false;
  }
  if (CSFBox.checked()) CheckMoveSectorSurfaces(jed::IsConvex, "IsConvex");
  if (PSFBox.checked()) CheckMoveSectorSurfaces(jed::IsPlanar, "IsPlanar");

  jed::SetCurSF(link_.JedApp, ByRef(link_.StaySC), ByRef(link_.StaySF));
  adjoin_key_sent_ = true;
  jed::SendKey(link_.JedApp, 0, 65);
  if (!host::EqualsMinusOne(jed::GetAdjoinSC(link_.StaySurface), "GetAdjoinSC")) {
    AdjoinButton.set_caption("DONE");
    snapshot_taken_ = false;  // the adjoin is made: the surface stays where it now is
    JedUpdate();
    return true;
  }
  RestoreMoveSurface();
  return false;
}

void TForm1::CheckMoveSectorSurfaces(host::Variant (*ask)(const host::EditorRef&), const char* operation) {
  // A failing surface puts the move surface back; the others are still asked, and the trial goes on.
  const std::int32_t last = host::MinusOneToInt32(jed::NSurfaces(link_.MoveSector), "NSurfaces");
  host::EditorRef surface;
  for (std::int32_t s = 0; s <= last; ++s) {
    surface = jed::GetSurface(link_.MoveSector, s);
    if (Fails(ask(surface), operation)) RestoreMoveSurface();
  }
}

}  // namespace quorvil
