#include "standin/model/operation_behaviour.h"

#include <bit>
#include <optional>
#include <string>
#include <vector>

#include "standin/model/faults.h"
#include "standin/model/geometry.h"

namespace quorvil::standin {

using host::Arg;
using host::Fault;
using host::Variant;

namespace {

std::string NoSector(std::int32_t sc) { return "Sector " + std::to_string(sc) + " does not exist"; }
std::string NoSurface(std::int32_t sc, std::int32_t sf) {
  return "Surface " + std::to_string(sf) + " does not exist in sector " + std::to_string(sc);
}

Variant Count(std::size_t n) { return Variant::I4(static_cast<std::int32_t>(n)); }

std::vector<SurfaceId>& Multiselection(LevelModel& level, std::int32_t which) {
  if (which < 0 || static_cast<std::size_t>(which) >= level.multiselection.size()) {
    Refuse(Fault::kException, "Multiselection " + std::to_string(which) + " does not exist");
  }
  return level.multiselection[which];
}

// An I4 argument by value or by reference, as its rule allows (already checked).
std::int32_t IntOf(const Arg& a) { return a.by_ref() ? a.int_ref() : a.value().as_i4(); }

// The same position to the last bit (the state file would show no difference).
bool SameBits(const Vec3& a, const Vec3& b) {
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  return bits(a.x) == bits(b.x) && bits(a.y) == bits(b.y) && bits(a.z) == bits(b.z);
}

// The sector's vertex the first argument names (GetVertex, SetVertex).
Vec3& SectorVertex(const OperationCall& call) {
  SectorModel& sector = call.level.sectors[call.sc];
  const std::int32_t index = call.args[0].int_ref();
  if (index < 0 || static_cast<std::size_t>(index) >= sector.vertices.size()) {
    Refuse(Fault::kException,
           "Vertex " + std::to_string(index) + " does not exist in sector " + std::to_string(call.sc));
  }
  return sector.vertices[index];
}

// The editor's adjoin command (its A key): the current surface is joined with a surface of another sector
// that coincides with it in opposite order, if both are free.
void PressAdjoinKey(const OperationCall& call) {
  LevelModel& level = call.level;
  const SurfaceId cur = level.current;
  SurfaceModel& mine = level.surface(cur);
  if (mine.adjoin_sc != jed::kNoAdjoin) return;
  const std::optional<SurfaceId> other = FindCoincident(level, cur);
  if (!other) return;
  SurfaceModel& theirs = level.surface(*other);
  if (theirs.adjoin_sc != jed::kNoAdjoin) return;
  mine.adjoin_sc = other->sc;
  mine.adjoin_sf = other->sf;
  theirs.adjoin_sc = cur.sc;
  theirs.adjoin_sf = cur.sf;
  call.Changed();
}

}  // namespace

void RequireSector(const LevelModel& level, std::int32_t sc) {
  if (!level.HasSector(sc)) Refuse(Fault::kException, NoSector(sc));
}

void RequireSurface(const LevelModel& level, std::int32_t sc, std::int32_t sf) {
  RequireSector(level, sc);
  if (!level.HasSurface({sc, sf})) Refuse(Fault::kException, NoSurface(sc, sf));
}

namespace behaviour {

// The application.

Variant AppVersion(const OperationCall& call) { return call.apply ? call.level.version : Variant(); }

Variant AppClearMultiselection(const OperationCall& call) {
  std::vector<SurfaceId>& list = Multiselection(call.level, call.args[0].value().as_i4());
  if (call.apply && !list.empty()) {
    list.clear();
    call.Changed();
  }
  return {};
}

Variant AppMapMode(const OperationCall& call) {
  LevelModel& level = call.level;
  if (!call.put) return Variant::I4(level.map_mode);
  if (call.apply && level.map_mode != call.args[0].value().as_i4()) {
    level.map_mode = call.args[0].value().as_i4();
    call.Changed();
  }
  return {};
}

Variant AppNMultiSelected(const OperationCall& call) {
  return Count(Multiselection(call.level, call.args[0].value().as_i4()).size());
}

Variant AppGetCurSF(const OperationCall& call) {
  if (call.apply) {
    call.args[0].int_ref() = call.level.current.sc;
    call.args[1].int_ref() = call.level.current.sf;
  }
  return {};
}

Variant AppGetSelectedSF(const OperationCall& call) {
  const std::vector<SurfaceId>& list = call.level.multiselection[kSurfaceMultiselection];
  const std::int32_t index = call.args[0].value().as_i4();
  if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
    Refuse(Fault::kException, "Selection index " + std::to_string(index) + " does not exist (" +
                                  std::to_string(list.size()) + " surfaces are selected)");
  }
  if (call.apply) {
    call.args[1].int_ref() = list[index].sc;
    call.args[2].int_ref() = list[index].sf;
  }
  return {};
}

Variant AppLevel(const OperationCall& call) {
  return call.apply ? call.objects.NewObject(ObjectKind::kLevel, 0, 0) : Variant();
}

Variant AppSetCurSF(const OperationCall& call) {
  const SurfaceId wanted{call.args[0].int_ref(), call.args[1].int_ref()};
  RequireSurface(call.level, wanted.sc, wanted.sf);
  if (call.apply && call.level.current != wanted) {
    call.level.current = wanted;
    call.Changed();
  }
  return {};
}

Variant AppSendKey(const OperationCall& call) {
  if (call.apply && call.args[0].value().as_i4() == jed::kNoShift &&
      call.args[1].value().as_i4() == jed::kAdjoinKey) {
    PressAdjoinKey(call);
  }
  return {};
}

Variant AppUpdateMap(const OperationCall& call) {
  if (call.apply) {
    ++call.counts.map_updates;
    call.Changed();
  }
  return {};
}

// The level.

Variant LevelGetSector(const OperationCall& call) {
  const std::int32_t wanted = call.args[0].int_ref();
  RequireSector(call.level, wanted);
  return call.apply ? call.objects.NewObject(ObjectKind::kSector, wanted, 0) : Variant();
}

// A sector.

Variant SectorGetSurface(const OperationCall& call) {
  const std::int32_t wanted = IntOf(call.args[0]);
  if (!call.level.HasSurface({call.sc, wanted})) Refuse(Fault::kException, NoSurface(call.sc, wanted));
  return call.apply ? call.objects.NewObject(ObjectKind::kSurface, call.sc, wanted) : Variant();
}

Variant SectorNSurfaces(const OperationCall& call) {
  return Count(call.level.sectors[call.sc].surfaces.size());
}

Variant SectorIsConvex(const OperationCall& call) {
  return Variant::Bool(standin::SectorIsConvex(call.level.sectors[call.sc]));
}

Variant SectorGetVertex(const OperationCall& call) {
  const Vec3& v = SectorVertex(call);
  if (call.apply) {
    call.args[1].double_ref() = v.x;
    call.args[2].double_ref() = v.y;
    call.args[3].double_ref() = v.z;
  }
  return {};
}

Variant SectorSetVertex(const OperationCall& call) {
  Vec3& v = SectorVertex(call);
  if (call.apply) {
    const Vec3 moved{call.args[1].double_ref(), call.args[2].double_ref(), call.args[3].double_ref()};
    if (!SameBits(v, moved)) call.Changed();
    v = moved;
  }
  return {};
}

// A surface.

Variant SurfaceIsConvex(const OperationCall& call) {
  return Variant::Bool(standin::SurfaceIsConvex(call.level.sectors[call.sc], call.sf));
}

Variant SurfaceIsPlanar(const OperationCall& call) {
  return Variant::Bool(standin::SurfaceIsPlanar(call.level.sectors[call.sc], call.sf));
}

Variant SurfaceGetAdjoinSC(const OperationCall& call) {
  return Variant::I4(call.level.surface({call.sc, call.sf}).adjoin_sc);
}

Variant SurfaceNVertices(const OperationCall& call) {
  return Count(call.level.surface({call.sc, call.sf}).vertices.size());
}

Variant SurfaceGetVertex(const OperationCall& call) {
  const std::vector<std::int32_t>& vertices = call.level.surface({call.sc, call.sf}).vertices;
  const std::int32_t position = IntOf(call.args[0]);
  if (position < 0 || static_cast<std::size_t>(position) >= vertices.size()) {
    Refuse(Fault::kException, "Vertex position " + std::to_string(position) + " does not exist in surface " +
                                  std::to_string(call.sf) + " of sector " + std::to_string(call.sc));
  }
  return Variant::I4(vertices[position]);
}

Variant SurfaceUpdate(const OperationCall& call) {
  if (call.apply) ++call.counts.updates;
  return {};
}

Variant SurfaceUpdateSector(const OperationCall& call) {
  if (call.apply) ++call.counts.sector_updates;
  return {};
}

}  // namespace behaviour

}  // namespace quorvil::standin
