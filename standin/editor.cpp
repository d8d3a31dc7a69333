#include "standin/editor.h"

#include <bit>
#include <optional>
#include <utility>

#include "standin/geometry.h"
#include "standin/operations.h"

namespace quorvil::standin {

using host::Arg;
using host::DispId;
using host::EditorError;
using host::Fault;
using host::InvokeKind;
using host::Variant;

namespace {

std::string NoSector(std::int32_t sc) { return "Sector " + std::to_string(sc) + " does not exist"; }
std::string NoSurface(std::int32_t sc, std::int32_t sf) {
  return "Surface " + std::to_string(sf) + " does not exist in sector " + std::to_string(sc);
}

// Checks the sector before the surface, so a missing sector is reported as such rather than as a
// missing surface within it.
void RequireSurface(const LevelModel& level, std::int32_t sc, std::int32_t sf) {
  if (!level.HasSector(sc)) Refuse(Fault::kException, NoSector(sc));
  if (!level.HasSurface({sc, sf})) Refuse(Fault::kException, NoSurface(sc, sf));
}

// Returns the list by reference so callers can clear it in place; any index outside the level's
// multiselection lists, negative ones included, is refused.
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
  // Compares raw bit patterns, not values: 0.0 and -0.0 count as different and a NaN equals
  // itself, so SetVertex reports a change exactly when the stored bits change.
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  return bits(a.x) == bits(b.x) && bits(a.y) == bits(b.y) && bits(a.z) == bits(b.z);
}

}  // namespace

// A handed-out editor object. Its count may drop to 0 but the object lives on with the Editor.
class StandinObject final : public host::Dispatch {
 public:
  // The number is taken before the Editor appends the object, so the first object made gets 1, the
  // second 2, and so on; the receiver text is fixed here from the kind and the sector and surface
  // numbers given.
  StandinObject(Editor* editor, ObjectKind kind, std::int32_t sc, std::int32_t sf)
      : editor_(editor),
        kind_(kind),
        sc_(sc),
        sf_(sf),
        number_(static_cast<int>(editor->objects_.size()) + 1) {
    switch (kind) {
      case ObjectKind::kApp:
      case ObjectKind::kLevel:
        receiver_ = ReceiverKindName(kind);
        break;
      case ObjectKind::kSector:
        receiver_ = "sector[" + std::to_string(sc) + "]";
        break;
      // Every kind other than app, level and sector is named as a surface.
      default:
        receiver_ = "surface[" + std::to_string(sc) + "," + std::to_string(sf) + "]";
        break;
    }
  }
  virtual ~StandinObject() = default;
  StandinObject(const StandinObject&) = delete;
  StandinObject& operator=(const StandinObject&) = delete;

  // Each object keeps its own count, and the Editor's live_references_ is kept as the sum over all
  // objects, so the two always move together.
  void AddRef() override {
    ++count_;
    ++editor_->live_references_;
  }
  // A release at count 0 is recorded as a reference problem and ignored, so neither count goes
  // below zero; the object is never freed here, because the Editor's objects_ owns it.
  void Release() override {
    if (count_ == 0) {
      editor_->ReleasedTooOften(*this);
      return;
    }
    --count_;
    --editor_->live_references_;
  }
  DispId GetIDsOfNames(std::string_view name) override { return editor_->Lookup(*this, name); }
  Variant Invoke(DispId id, InvokeKind kind, std::span<Arg> args) override {
    return editor_->Invoke(*this, id, kind, args);
  }

  ObjectKind kind() const { return kind_; }
  std::int32_t sc() const { return sc_; }
  std::int32_t sf() const { return sf_; }
  const std::string& receiver() const { return receiver_; }
  int number() const { return number_; }
  int count() const { return count_; }

 private:
  Editor* editor_;
  ObjectKind kind_;
  std::int32_t sc_, sf_;
  int number_;
  std::string receiver_;
  int count_ = 1;  // the reference handed over with the object
};

Editor::Editor(LevelModel level) : level_(std::move(level)) {}
Editor::~Editor() = default;

// Adopt takes over the reference counted by the object's initial count of 1 rather than adding
// another.
host::DispatchPtr Editor::CreateApp() {
  objects_.push_back(std::make_unique<StandinObject>(this, ObjectKind::kApp, 0, 0));
  ++live_references_;  // the reference handed over with it
  return host::DispatchPtr::Adopt(objects_.back().get());
}

LevelModel& Editor::level() { return level_; }
const LevelModel& Editor::level() const { return level_; }
const std::vector<LoggedCall>& Editor::log() const { return log_.entries(); }
std::vector<std::string> Editor::Calls() const { return log_.Calls(); }
void Editor::ClearLog() { log_.Clear(); }
void Editor::KeepLog(bool keep) { log_.Keep(keep); }
int Editor::invoke_count() const { return invoke_count_; }

std::vector<std::string> Editor::ReferenceProblems() const { return reference_problems_; }

void Editor::OverrideAnswer(std::string receiver, std::string name, Variant answer, int times) {
  faults_.OverrideAnswer(std::move(receiver), std::move(name), std::move(answer), times);
}

// Turns the relative k into an absolute invoke number: with 5 invokes done and k = 2 the number is
// 7, which is the number Invoke hands to the fault checks on the second invoke from now.
void Editor::FailAtInvoke(int k, Fault fault, std::string text) {
  faults_.FailAt(invoke_count_ + k, fault, std::move(text));
}

void Editor::FailEveryInvoke(int k) { faults_.FailEvery(k, invoke_count_); }
void Editor::GoAway() { faults_.GoAway(); }
// As with FailAtInvoke, k counts from the invokes already made.
void Editor::GoAwayAtInvoke(int k) { faults_.GoAwayAt(invoke_count_ + k); }

void Editor::ReleasedTooOften(const StandinObject& object) {
  reference_problems_.push_back(object.receiver() + " released more often than referenced");
}

// Once the editor has gone away no name is resolved, so every lookup fails as disconnected;
// otherwise an unknown name fails as such. The lookup is logged with its DISPID or error before
// any refusal, so failed lookups appear in the log too.
DispId Editor::Lookup(const StandinObject& object, std::string_view name) {
  const bool gone = faults_.gone();
  const StandinOperation* op = gone ? nullptr : FindByName(object.kind(), name);
  auto failure = [&] {
    return gone ? std::string("The editor has gone away") : "Unknown name: " + std::string(name);
  };
  if (log_.keeping()) {
    log_.Record(LoggedCall{true, object.receiver(), std::string(name), InvokeKind::kMethod,
                           LookupText(object.receiver(), name),
                           op != nullptr ? "DISPID " + std::to_string(op->id) : "error: " + failure(),
                           op == nullptr, object.number()});
  }
  if (op == nullptr) Refuse(gone ? Fault::kDisconnected : Fault::kUnknownName, failure());
  return op->id;
}

Variant Editor::Invoke(StandinObject& object, DispId id, InvokeKind kind, std::span<Arg> args) {
  // The invoke number is taken before anything can fail, so refused and faulted calls still use up
  // a number and later fault positions stay aligned.
  const int number = ++invoke_count_;
  const StandinOperation* op = FindById(object.kind(), id);
  // With the log paused, the entry text is never built.
  if (!log_.keeping()) return Checked(object, op, id, kind, args, number);
  const std::string name = op != nullptr ? op->name : "#" + std::to_string(id);
  // The call text is made before the call runs, so by-reference arguments show their values on
  // entry; the answer is filled in afterwards.
  LoggedCall entry{false, object.receiver(), name, kind, CallText(object.receiver(), name, kind, args), "",
                   false, object.number()};
  try {
    Variant answer = Checked(object, op, id, kind, args, number);
    entry.answer = answer.Describe();
    log_.Record(std::move(entry));
    return answer;
  } catch (const EditorError& e) {
    entry.failed = true;
    entry.answer = std::string("error: ") + e.what();
    log_.Record(std::move(entry));
    throw;
  }
}

Variant Editor::Checked(StandinObject& object, const StandinOperation* op, DispId id, InvokeKind kind,
                        std::span<Arg> args, int number) {
  // The fault checks come first, so an injected fault hits even an invoke of an unknown DISPID or
  // of an object whose sector is missing.
  faults_.BeforeInvoke(number);
  if (op == nullptr) Refuse(Fault::kMemberNotFound, "No operation has DISPID " + std::to_string(id));
  // Objects hold only sector and surface numbers, so their existence is checked against the level
  // on every call, not only when the object was made.
  if (object.kind() == ObjectKind::kSector && !level_.HasSector(object.sc()))
    Refuse(Fault::kException, NoSector(object.sc()));
  if (object.kind() == ObjectKind::kSurface) RequireSurface(level_, object.sc(), object.sf());

  // CheckCall tells from the invoke kind and the arguments whether this is a property put.
  const bool put = CheckCall(*op, kind, args);
  // An override is looked up by this object's own receiver text and by its kind's name.
  Faults::Override* replaced =
      faults_.FindOverride(object.receiver(), ReceiverKindName(object.kind()), op->name);
  // With an override, the operation still runs with apply false, so its argument checks can refuse
  // the call, but the level is left untouched and the override's answer is returned instead.
  Variant answer = Perform(object, *op, put, args, replaced == nullptr);
  if (replaced == nullptr) return answer;
  return faults_.UseOverride(*replaced);
}

// Same bookkeeping as CreateApp: count 1 on the object, one more live reference on the Editor, and
// the returned Variant adopts that reference.
Variant Editor::NewObject(ObjectKind kind, std::int32_t sc, std::int32_t sf) {
  objects_.push_back(std::make_unique<StandinObject>(this, kind, sc, sf));
  ++live_references_;  // the reference handed over with it
  return Variant::Object(host::DispatchPtr::Adopt(objects_.back().get()));
}

// Checks the values of the arguments, then (if `apply`) does what the operation does. Nothing changes
// before every check has passed.
Variant Editor::Perform(const StandinObject& object, const StandinOperation& op, bool put,
                        std::span<Arg> args, bool apply) {
  const std::int32_t sc = object.sc();
  const std::int32_t sf = object.sf();
  auto count = [](std::size_t n) { return Variant::I4(static_cast<std::int32_t>(n)); };
  switch (op.code) {
    case Code::kAppVersion:
      return apply ? level_.version : Variant();
    // Changed is called only when the list held something, so clearing an empty selection is not a
    // change.
    case Code::kAppClearMultiselection: {
      std::vector<SurfaceId>& list = Multiselection(level_, args[0].value().as_i4());
      if (apply && !list.empty()) {
        list.clear();
        Changed();
      }
      return {};
    }
    case Code::kAppMapMode:
      // A get returns the mode; a put reports a change only when the new mode differs, so setting
      // 1 over 1 does nothing.
      if (!put) return Variant::I4(level_.map_mode);
      if (apply && level_.map_mode != args[0].value().as_i4()) {
        level_.map_mode = args[0].value().as_i4();
        Changed();
      }
      return {};
    case Code::kAppNMultiSelected:
      return count(Multiselection(level_, args[0].value().as_i4()).size());
    case Code::kAppGetCurSF:
      // Both by-reference outputs are written only when applying; under an override they are left
      // as passed in.
      if (apply) {
        args[0].int_ref() = level_.current.sc;
        args[1].int_ref() = level_.current.sf;
      }
      return {};
    case Code::kAppGetSelectedSF: {
      // Reads the surface multiselection list directly and range-checks the index first: with 2
      // surfaces selected, index 2 is refused and the count is given in the text.
      const std::vector<SurfaceId>& list = level_.multiselection[kSurfaceMultiselection];
      const std::int32_t index = args[0].value().as_i4();
      if (index < 0 || static_cast<std::size_t>(index) >= list.size()) {
        Refuse(Fault::kException, "Selection index " + std::to_string(index) + " does not exist (" +
                                      std::to_string(list.size()) + " surfaces are selected)");
      }
      if (apply) {
        args[1].int_ref() = list[index].sc;
        args[2].int_ref() = list[index].sf;
      }
      return {};
    }
    case Code::kAppLevel:
      return apply ? NewObject(ObjectKind::kLevel, 0, 0) : Variant();
    case Code::kAppSetCurSF:
      // Sector and surface numbers come by reference; the surface must exist even when an override
      // blocks the change.
      RequireSurface(level_, args[0].int_ref(), args[1].int_ref());
      if (apply && level_.current != SurfaceId{args[0].int_ref(), args[1].int_ref()}) {
        level_.current = {args[0].int_ref(), args[1].int_ref()};
        Changed();
      }
      return {};
    case Code::kAppSendKey:
      // Only the adjoin key with no shift does anything; any other key is accepted and ignored.
      if (apply && args[0].value().as_i4() == jed::kNoShift && args[1].value().as_i4() == jed::kAdjoinKey) {
        SendAdjoinKey();
      }
      return {};
    case Code::kAppUpdateMap:
      if (apply) {
        ++update_map_count_;
        Changed();
      }
      return {};
    case Code::kLevelGetSector: {
      // The sector number comes by reference and is checked before any object is made.
      const std::int32_t wanted = args[0].int_ref();
      if (!level_.HasSector(wanted)) Refuse(Fault::kException, NoSector(wanted));
      return apply ? NewObject(ObjectKind::kSector, wanted, 0) : Variant();
    }
    case Code::kSectorGetSurface: {
      // The surface number may come by value or by reference, and is checked within this object's
      // own sector.
      const std::int32_t wanted = IntOf(args[0]);
      if (!level_.HasSurface({sc, wanted})) Refuse(Fault::kException, NoSurface(sc, wanted));
      return apply ? NewObject(ObjectKind::kSurface, sc, wanted) : Variant();
    }
    case Code::kSectorNSurfaces:
      // Indexing the sectors with sc relies on Checked having already confirmed that the sector
      // exists.
      return count(level_.sectors[sc].surfaces.size());
    case Code::kSectorIsConvex:
      return Variant::Bool(SectorIsConvex(level_.sectors[sc]));
    case Code::kSectorGetVertex:
    case Code::kSectorSetVertex: {
      SectorModel& sector = level_.sectors[sc];
      // Get and Set share one bounds check on the vertex index; outputs and the change are both
      // skipped when not applying.
      const std::int32_t index = args[0].int_ref();
      if (index < 0 || static_cast<std::size_t>(index) >= sector.vertices.size()) {
        Refuse(Fault::kException,
               "Vertex " + std::to_string(index) + " does not exist in sector " + std::to_string(sc));
      }
      if (!apply) return {};
      Vec3& v = sector.vertices[index];
      if (op.code == Code::kSectorSetVertex) {
        // The new position is assigned even when its bits are unchanged, but Changed is called
        // only when SameBits finds a difference.
        const Vec3 moved{args[1].double_ref(), args[2].double_ref(), args[3].double_ref()};
        if (!SameBits(v, moved)) Changed();
        v = moved;
      } else {
        args[1].double_ref() = v.x;
        args[2].double_ref() = v.y;
        args[3].double_ref() = v.z;
      }
      return {};
    }
    case Code::kSurfaceIsConvex:
      // These surface queries index the level without further checks, relying on the surface check
      // in Checked.
      return Variant::Bool(SurfaceIsConvex(level_.sectors[sc], sf));
    case Code::kSurfaceIsPlanar:
      return Variant::Bool(SurfaceIsPlanar(level_.sectors[sc], sf));
    case Code::kSurfaceGetAdjoinSC:
      return Variant::I4(level_.surface({sc, sf}).adjoin_sc);
    case Code::kSurfaceNVertices:
      return count(level_.surface({sc, sf}).vertices.size());
    case Code::kSurfaceGetVertex: {
      const std::vector<std::int32_t>& vertices = level_.surface({sc, sf}).vertices;
      // Answers with the number stored at that position of the surface's vertex list, after
      // checking the position against the list's length.
      const std::int32_t position = IntOf(args[0]);
      if (position < 0 || static_cast<std::size_t>(position) >= vertices.size()) {
        Refuse(Fault::kException, "Vertex position " + std::to_string(position) +
                                      " does not exist in surface " + std::to_string(sf) + " of sector " +
                                      std::to_string(sc));
      }
      return Variant::I4(vertices[position]);
    }
    // Update and UpdateSector only count their calls; neither changes the level or calls Changed.
    case Code::kSurfaceUpdate:
      if (apply) ++update_count_;
      return {};
    case Code::kSurfaceUpdateSector:
      if (apply) ++update_sector_count_;
      return {};
  }
  // Reached only for a code that no case above handles; the answer is empty.
  return {};
}

// The editor's adjoin command (its A key): the current surface is joined with a surface of another
// sector that coincides with it in opposite order, if both are free.
void Editor::SendAdjoinKey() {
  // Nothing happens if the current surface is already adjoined, if no coincident surface is found,
  // or if that surface is already adjoined; only when all three pass are the two linked to each
  // other and one change reported.
  const SurfaceId cur = level_.current;
  SurfaceModel& mine = level_.surface(cur);
  if (mine.adjoin_sc != jed::kNoAdjoin) return;
  const std::optional<SurfaceId> other = FindCoincident(level_, cur);
  if (!other) return;
  SurfaceModel& theirs = level_.surface(*other);
  if (theirs.adjoin_sc != jed::kNoAdjoin) return;
  mine.adjoin_sc = other->sc;
  mine.adjoin_sf = other->sf;
  theirs.adjoin_sc = cur.sc;
  theirs.adjoin_sf = cur.sf;
  Changed();
}

}  // namespace quorvil::standin
