#include "standin/model/editor.h"

#include <utility>

namespace quorvil::standin {

using host::Arg;
using host::DispId;
using host::EditorError;
using host::Fault;
using host::InvokeKind;
using host::Variant;

// A handed-out editor object. Its count may drop to 0 but the object lives on with the Editor.
class StandinObject final : public host::Dispatch {
 public:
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
      default:
        receiver_ = "surface[" + std::to_string(sc) + "," + std::to_string(sf) + "]";
        break;
    }
  }
  virtual ~StandinObject() = default;
  StandinObject(const StandinObject&) = delete;
  StandinObject& operator=(const StandinObject&) = delete;

  void AddRef() override {
    ++count_;
    ++editor_->live_references_;
  }
  // A release at count 0 is recorded as a reference problem and ignored; the object stays owned by
  // objects_ either way.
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

// Every line gets the same outputs text and the live reference count at the moment of taking, not
// at the time of each call. The returned name is that of the last invoke, or empty if only lookups
// were logged, and the log is cleared even when no writer is given.
std::string Editor::TakeLogLines(std::string_view outputs,
                                 const std::function<void(const std::string&)>& write) {
  std::string operation;  // of the last invoke
  for (const LoggedCall& call : log_.entries()) {
    if (!call.lookup) operation = call.name;
    if (write) write(LogLine(call, outputs, live_references_));
  }
  log_.Clear();
  return operation;
}
void Editor::KeepLog(bool keep) { log_.Keep(keep); }
int Editor::invoke_count() const { return invoke_count_; }

std::vector<std::string> Editor::ReferenceProblems() const { return reference_problems_; }

void Editor::OverrideAnswer(std::string receiver, std::string name, Variant answer, int times) {
  faults_.OverrideAnswer(std::move(receiver), std::move(name), std::move(answer), times);
}

void Editor::FailAtInvoke(int k, Fault fault, std::string text) {
  faults_.FailAt(invoke_count_ + k, fault, std::move(text));
}

void Editor::FailEveryInvoke(int k) { faults_.FailEvery(k, invoke_count_); }
void Editor::GoAway() { faults_.GoAway(); }
void Editor::GoAwayAtInvoke(int k) { faults_.GoAwayAt(invoke_count_ + k); }

void Editor::ReleasedTooOften(const StandinObject& object) {
  reference_problems_.push_back(object.receiver() + " released more often than referenced");
}

// Once the editor has gone away, every lookup fails as disconnected; the lookup is logged before
// any refusal, so failures also show in the log.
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
  // Numbered before anything can fail, so refused and faulted calls still use up an invoke number.
  const int number = ++invoke_count_;
  const StandinOperation* op = FindById(object.kind(), id);
  if (!log_.keeping()) return Checked(object, op, id, kind, args, number);
  const std::string name = op != nullptr ? op->name : "#" + std::to_string(id);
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
  // Fault checks come first, so injected faults hit even invokes of unknown DISPIDs.
  faults_.BeforeInvoke(number);
  if (op == nullptr) Refuse(Fault::kMemberNotFound, "No operation has DISPID " + std::to_string(id));
  if (object.kind() == ObjectKind::kSector) RequireSector(level_, object.sc());
  if (object.kind() == ObjectKind::kSurface) RequireSurface(level_, object.sc(), object.sf());

  const bool put = CheckCall(*op, kind, args);
  Faults::Override* replaced =
      faults_.FindOverride(object.receiver(), ReceiverKindName(object.kind()), op->name);
  // perform is told not to apply when an override matched; in that case the override's answer
  // replaces whatever perform returns.
  const OperationCall call{level_, counts_, *this, object.sc(), object.sf(), put, args, replaced == nullptr};
  Variant answer = op->perform(call);
  if (replaced == nullptr) return answer;
  return faults_.UseOverride(*replaced);
}

// The new object starts at count 1 and the Editor's total rises by one to match; Adopt takes over
// that reference rather than adding one.
Variant Editor::NewObject(ObjectKind kind, std::int32_t sc, std::int32_t sf) {
  objects_.push_back(std::make_unique<StandinObject>(this, kind, sc, sf));
  ++live_references_;  // the reference handed over with it
  return Variant::Object(host::DispatchPtr::Adopt(objects_.back().get()));
}

}  // namespace quorvil::standin
