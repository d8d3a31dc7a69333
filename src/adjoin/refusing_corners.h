#pragma once
// The corners of the move sector's surface that refused a press's pairings, read from the editor when
// the designer asks for them in the search report, after the press: the level as it is now.

#include <cstdint>

#include "host/editor_ref.h"
#include "report/search_report.h"

namespace quorvil {

// Reads, on references of its own, all released when it returns: the level, the move sector of
// `report`, the corners of the surface to move at the vertex numbers the press kept (to tell whether the
// level has changed since), the move sector's surface `surface`, its vertex count, and for each of its
// corners its vertex number and that vertex's position. Moves nothing and redraws nothing. An editor
// error comes back as the editor's text in the answer's `error`.
RefusingCorners ReadRefusingCorners(const host::EditorRef& jed_app, const SearchReport& report,
                                    std::int32_t surface);

}  // namespace quorvil
