#pragma once
// What the last ADJOIN press did: the two surfaces, the search and the checks, how it ended, the
// nearest pairing, what refused each pairing it tried and how far each pairing took the corners. The
// search hands it one record a trial; SearchReportText makes the text only when someone reads it.
//
// A check a pairing is refused for is one row of report/checks.def (its value in Refusal, its words,
// its name under "Checks ticked", its messages and how the press makes it) and its box's row in
// window/controls.def.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "report/check_columns.h"
#include "report/pairing.h"
#include "report/press_messages.h"

namespace quorvil {

// A surface as the designer names it: its sector's number, and its number within that sector.
struct SurfaceNumber {
  std::int32_t sector = 0;
  std::int32_t surface = 0;
};

enum class SearchOrder : std::uint8_t {
  kNotChosen,     // the press ended before the search was chosen (the same-sector refusal)
  kUsual,         // the usual order: the forward pass, then the reversed pass
  kNearestFirst,  // the fast search: the nearest pairings first
};

enum class SearchEnding : std::uint8_t {
  kSameSector,   // refused before any editor call
  kPreCheck,     // a check before the search refused: `pre_check` is the message it showed
  kDone,         // the last trial joined the surfaces
  kNoPairing,    // every pairing was tried and none joined
  kCancelled,    // Esc, between two trials
  kClosed,       // the window was closed, between two trials
  kEditorError,  // an editor call failed: `message` is the error report's text
};

// What refused a pairing, first or after a surface check had refused it; in the order a trial runs
// its checks (the report lists equal counts in this order).
enum class Refusal : std::uint8_t {
  kNone,  // nothing yet: an error ended the press first
// Each check's: a Surface check's names the move sector's surface `surface`.
#define QUORVIL_CHECK(...) QUORVIL_CHECK_COLUMN(refusal, __VA_ARGS__),
#include "report/checks.def"
#undef QUORVIL_CHECK
  kNoAdjoin,  // the editor's adjoin command was sent and the editor made no adjoin
  kJoined,    // the editor's adjoin command was sent and the editor made the adjoin
};

// What a check asks (the receiver of its row in report/checks.def): the sectors, or the surfaces.
enum class CheckReceiver : std::uint8_t { kSector, kSurface };

// Which checks the press had ticked, a flag for each row of report/checks.def.
struct ChecksTicked {
#define QUORVIL_CHECK(...) bool QUORVIL_CHECK_COLUMN(field, __VA_ARGS__) = false;
#include "report/checks.def"
#undef QUORVIL_CHECK
};

// Where an editor error left the surface to move.
enum class MoveSurfaceAfterError : std::uint8_t {
  kNothingMoved,  // the error came before the first trial
  kPutBack,       // at its saved positions again
  kLeftJoined,    // the editor had made the adjoin: the surfaces stay where they are
  kNotPutBack,    // putting it back failed too: it may be off its saved positions
};

// One pairing tried, in the order tried.
struct TrialRecord {
  Pairing pairing;
  // The largest distance from a move corner's saved position to its stay corner, over the corners moved.
  double farthest = 0.0;
  Refusal first = Refusal::kNone;
  // After a surface check refused first: what the editor's adjoin command then gave (kNone if an error came
  // first).
  Refusal then = Refusal::kNone;
  std::int32_t surface = -1;       // the move sector's surface that refused first, for the surface refusals
  std::int32_t corners_moved = 0;  // all n, unless an editor error came while the corners were moved
  // A surface check had put the surface to move back at its saved positions before the editor's adjoin
  // command.
  bool put_back = false;

  // The editor made the adjoin in this trial: first, or after a surface check refused.
  bool joined() const { return first == Refusal::kJoined || then == Refusal::kJoined; }
};

// After a join: where one corner of the surface to move went.
struct CornerMove {
  std::int32_t stay_corner = 0;  // the position on the surface to stay
  double distance = 0.0;         // from the move corner's saved position
  std::int32_t move_vertex = 0;  // the editor's vertex numbers, in their sectors: the move corner's,
  std::int32_t stay_vertex = 0;  // and the stay corner's
};

// A corner's position, as the editor gives it.
struct Position {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
  friend bool operator==(const Position&, const Position&) = default;
};

// The corners of the move sector's surface that refused, read from the editor when the designer asks
// for them (the report's dialog), after the press: the corners it can move to let that surface stay
// flat or convex.
struct RefusingCorners {
  std::int32_t surface = -1;           // of the move sector
  std::vector<std::int32_t> vertices;  // the move sector's vertex numbers, in the surface's order
  std::vector<Position> positions;     // where each is now
  // A corner of the surface to move is no longer at the vertex and the position the press kept: the
  // lines give the level as it is now, without the nearest pairing's moves.
  bool level_changed = false;
  std::string error;  // the editor's text, where a read failed: then nothing else is given
};

// The pairing that moves the corners least (the fast search's measure), and its farthest corner.
struct NearestPairing {
  Pairing pairing;
  double farthest = 0.0;
  std::int32_t move_corner = 0;  // positions within their surfaces
  std::int32_t stay_corner = 0;
  std::int32_t move_vertex = 0;  // the editor's vertex numbers, in their sectors
  std::int32_t stay_vertex = 0;
  // Every corner of the surface to move already at its partner's position: the two surfaces meet,
  // corner to corner, and the pairing moves nothing.
  bool meets = false;
  // Where the pairing takes each corner of the surface to move, by its position on that surface.
  std::vector<Position> targets = {};
};

// With the checks as ticked.
struct SearchReport : ChecksTicked {
  SurfaceNumber stay;
  SurfaceNumber move;
  std::int32_t stay_corners = -1;  // -1: not counted, the press ended before
  std::int32_t move_corners = -1;
  SearchOrder order = SearchOrder::kNotChosen;

  SearchEnding ending = SearchEnding::kNoPairing;
  std::optional<PressMessage> pre_check;  // kPreCheck: the message shown
  std::string message;                    // kEditorError: the error report's text
  MoveSurfaceAfterError after_error = MoveSurfaceAfterError::kNothingMoved;  // for kEditorError

  // Why the search's journal could not be written; empty when it was, or when no search ran.
  std::string journal_not_written;

  std::int64_t pairings = 0;        // 2n: every pairing the search could try
  std::vector<TrialRecord> trials;  // every pairing tried, in the order tried
  // Once a trial has been tried and every corner of both surfaces read: from the snapshot and the
  // stay corners the press read.
  std::optional<NearestPairing> nearest;
  // After a join that moved the surface to move, for each of its corners in its own order; empty
  // otherwise, and after a join of the surface at its saved positions.
  std::vector<CornerMove> joined_corners;

  // The surface to move as the press's snapshot kept it, once a trial has been tried: the move
  // sector's vertex number and the saved position of each corner, in the surface's order.
  std::vector<std::int32_t> move_vertices;
  std::vector<Position> move_saved;
  // The refusing surface's corners, once the designer has asked for them.
  std::optional<RefusingCorners> refusing_corners;
};

}  // namespace quorvil
