#pragma once
// What each of the editor's operations does: a function per row of operations.def, reached from its
// row (StandinOperation::perform). Each is handed a call that the row's rules have let through (its
// kind, the count and types of its arguments), checks the values of the arguments, then, if the call
// is to take effect, does what the operation does. Nothing changes before every check has passed.
// A refusal is an EditorError (faults.h's Refuse).

#include <cstdint>
#include <span>

#include "host/arg.h"
#include "host/variant.h"
#include "standin/model/level.h"
#include "standin/model/operations.h"

namespace quorvil::standin {

// What the editor counts of its operations' effects.
struct OperationCounts {
  int updates = 0;            // Update
  int sector_updates = 0;     // UpdateSector
  int map_updates = 0;        // UpdateMap: the map's redraws
  std::uint64_t changes = 0;  // calls that changed the level (Editor::change_count)
};

// Hands out a new editor object, with one reference for the caller.
class ObjectMaker {
 public:
  virtual host::Variant NewObject(ObjectKind kind, std::int32_t sc, std::int32_t sf) = 0;

 protected:
  ~ObjectMaker() = default;
};

// One call of an operation, as its behaviour sees it.
struct OperationCall {
  LevelModel& level;
  OperationCounts& counts;
  ObjectMaker& objects;
  std::int32_t sc;  // the receiver's sector (of a sector or surface object)
  std::int32_t sf;  // the receiver's surface (of a surface object)
  bool put;         // a property put (its arguments are the row's put arguments)
  std::span<host::Arg> args;
  // False when a fault on demand replaces the answer: the values are checked and nothing is done.
  bool apply;

  void Changed() const { ++counts.changes; }
};

// Refuses, as the editor does, a sector or a surface the level does not have.
void RequireSector(const LevelModel& level, std::int32_t sc);
void RequireSurface(const LevelModel& level, std::int32_t sc, std::int32_t sf);

namespace behaviour {
// AppVersion, AppClearMultiselection, ... SurfaceUpdateSector: the row's receiver and name.
#define STANDIN_OP(receiver, id, name, accepts, args, put_args) \
  host::Variant receiver##name(const OperationCall& call);
#include "standin/model/operations.def"
}  // namespace behaviour

}  // namespace quorvil::standin
