// The cost of an ADJOIN press whose every trial fails, in process: how many editor calls and name
// lookups it makes, the time per call, and how that time divides between the stand-in editor answering
// and Quorvil itself; by the usual search and by the fast search. And the cost of the search report's
// text after the longest such press.
//
//   cmake --build --preset native --target search_bench && build/native/tests/bench/search_bench

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "adjoin/pairing_order.h"
#include "adjoin/saved_vertices.h"
#include "adjoin/search_recorder.h"
#include "host/dispatch_ptr.h"
#include "host/variant.h"
#include "link/link_state.h"
#include "report/search_report_text.h"
#include "standin/model/editor.h"
#include "support/levels.h"
#include "support/recording_platform.h"
#include "window/form.h"

namespace quorvil::testing {
namespace {

// Stands between the program and the stand-in and adds up the time spent inside the stand-in.
class TimingProxy final : public host::Dispatch {
 public:
  struct Counts {
    std::int64_t inside_ns = 0;
    std::int64_t calls = 0;
    std::int64_t lookups = 0;
  };
  TimingProxy(host::DispatchPtr inner, Counts& counts) : inner_(std::move(inner)), counts_(counts) {}
  static host::DispatchPtr Wrap(host::DispatchPtr inner, Counts& counts) {
    return host::DispatchPtr::Adopt(new TimingProxy(std::move(inner), counts));
  }
  void AddRef() override { ++count_; }
  void Release() override {
    if (--count_ == 0) delete this;
  }
  host::DispId GetIDsOfNames(std::string_view name) override {
    ++counts_.lookups;
    const auto start = Clock::now();
    const host::DispId id = inner_->GetIDsOfNames(name);
    counts_.inside_ns += Elapsed(start);
    return id;
  }
  host::Variant Invoke(host::DispId id, host::InvokeKind kind, std::span<host::Arg> args) override {
    ++counts_.calls;
    const auto start = Clock::now();
    host::Variant answer = inner_->Invoke(id, kind, args);
    counts_.inside_ns += Elapsed(start);
    if (answer.type() == host::VarType::kObject)
      return host::Variant::Object(Wrap(answer.as_object(), counts_));
    return answer;
  }

 private:
  using Clock = std::chrono::steady_clock;
  static std::int64_t Elapsed(Clock::time_point start) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now() - start).count();
  }
  ~TimingProxy() = default;

  host::DispatchPtr inner_;
  Counts& counts_;
  int count_ = 1;
};

void FailingPress(benchmark::State& state, bool fast) {
  const int n = static_cast<int>(state.range(0));
  const int surfaces = static_cast<int>(state.range(1));
  // A level whose move sector has `surfaces` surfaces and whose two surfaces have n vertices.
  standin::Editor editor(FacingPrismsWithSurfaces(n, surfaces));
  editor.KeepLog(false);
  // Every check passes and the editor's adjoin command does nothing: the press makes all 2n trials.
  editor.OverrideAnswer("", "IsConvex", host::Variant::Bool(true));
  editor.OverrideAnswer("", "IsPlanar", host::Variant::Bool(true));
  editor.OverrideAnswer("app", "SendKey", host::Variant::Empty());
  TimingProxy::Counts counts;
  RecordingPlatform platform;
  platform.connect = [&] { return TimingProxy::Wrap(editor.CreateApp(), counts); };
  RecordingSearchHost search(platform);
  search.fast_search = fast;
  LinkState link;
  TForm1 form(platform, search, link);
  search.ReadPressesFrom(form.presses());
  form.DeliverCreate();

  std::int64_t press_calls = 0;
  std::int64_t press_lookups = 0;
  std::int64_t press_inside_ns = 0;
  std::int64_t press_total_ns = 0;
  for (auto _ : state) {
    counts = {};
    const auto start = std::chrono::steady_clock::now();
    form.DeliverMouseUp(control_id::kAdjoinButton, MouseButton::kLeft, 0, 0);
    press_total_ns +=
        std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - start)
            .count();
    press_calls += counts.calls;
    press_lookups += counts.lookups;
    press_inside_ns += counts.inside_ns;
  }
  if (platform.Boxes().empty() || platform.Boxes().back() != "message: CANNOT MAKE A VALID ADJOIN") {
    state.SkipWithError("the press did not run all its trials");
  }
  const double iterations = static_cast<double>(state.iterations());
  state.counters["editor_calls"] = static_cast<double>(press_calls) / iterations;
  state.counters["lookups"] = static_cast<double>(press_lookups) / iterations;
  state.counters["ns_per_call"] = static_cast<double>(press_total_ns) / static_cast<double>(press_calls);
  state.counters["standin_ns_per_call"] =
      static_cast<double>(press_inside_ns) / static_cast<double>(press_calls);
  state.counters["quorvil_ns_per_call"] =
      static_cast<double>(press_total_ns - press_inside_ns) / static_cast<double>(press_calls);
  link.Release();
}

void BM_FailingPress(benchmark::State& state) { FailingPress(state, false); }
void BM_FastFailingPress(benchmark::State& state) { FailingPress(state, true); }

// Both searches over the same sizes; the large ones once, a press there takes seconds.
void SmallSizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"n", "surfaces"})->Args({4, 6})->Args({4, 50})->Args({64, 6})->Args({64, 50});
}
void LargeSizes(benchmark::internal::Benchmark* b) {
  b->ArgNames({"n", "surfaces"})->Args({201, 6})->Args({201, 50})->Args({1000, 6})->Args({1000, 50});
  b->Iterations(1);
}

BENCHMARK(BM_FailingPress)->Apply(SmallSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FailingPress)->Apply(LargeSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastFailingPress)->Apply(SmallSizes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FastFailingPress)->Apply(LargeSizes)->Unit(benchmark::kMillisecond);

// What the report costs a search, alone: a failing search's recording of its 2n trials, with a
// corner's distance for each corner moved (n up to the snapshot's first 201 records, so that no editor
// is needed). Per corner moved, against one editor call or more for each in the search itself.
void BM_RecordFailingSearch(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  const host::EditorRef no_editor;
  TAdjoinObjects objects;
  const SavedVertices saved(no_editor, objects);
  SearchRecorder recorder(saved);
  const TSurfaceSelection selection{0, 1, 1, 0};
  TrialOutcome trial;
  for (auto _ : state) {
    recorder.PressBegins(selection, {true, true, true});
    SearchReport& facts = recorder.report();
    facts.order = SearchOrder::kUsual;
    facts.stay_corners = facts.move_corners = n;
    for (std::int64_t t = 0; t < 2 * static_cast<std::int64_t>(n); ++t) {
      const Pairing pairing = DefaultPairing(n, t);
      trial.Begin(pairing, n);
      for (std::int32_t i = 0; i < n; ++i) {
        const TSavedVertex at{1.0 + i, 0.5 * i, -2.0};
        const std::int32_t j = PairedMovePosition(n, pairing, i);
        trial.CornerMoved(i, j, saved.SavedMoveVertices()[static_cast<std::size_t>(j)], at, i, j);
      }
      trial.Adjoined(Refusal::kNoAdjoin);
      recorder.Trial(trial);
    }
    facts.ending = SearchEnding::kNoPairing;
    benchmark::DoNotOptimize(recorder.PressEnds());
  }
  state.counters["ns_per_corner"] =
      benchmark::Counter(static_cast<double>(2 * n) * n * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RecordFailingSearch)->ArgName("n")->Arg(4)->Arg(64)->Arg(201);

// The report's nearest pairing, measured once a press as the report is handed out: the fast search's
// sum over all 2n pairings of two n-cornered surfaces, with no order made.
void BM_NearestPairing(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  std::vector<TSavedVertex> stay;
  std::vector<TSavedVertex> move;
  for (std::int32_t i = 0; i < n; ++i) {
    const double angle = 6.283185307179586 * i / n;
    stay.push_back({1.0, std::cos(angle), std::sin(angle)});
    move.push_back({1.5, std::cos(-angle + 0.1), std::sin(-angle + 0.1)});
  }
  for (auto _ : state) benchmark::DoNotOptimize(NearestPairingOf(stay, move));
}
BENCHMARK(BM_NearestPairing)->ArgName("n")->Arg(64)->Arg(201)->Arg(1000)->Unit(benchmark::kMillisecond);

// The search report's text after the longest press it is meant for: n corners, all 2n pairings tried,
// every kind of refusal among them, the last one joined; built when the report is opened.
void BM_SearchReportText(benchmark::State& state) {
  const auto n = static_cast<std::int32_t>(state.range(0));
  SearchReport report;
  report.stay_corners = report.move_corners = n;
  report.order = SearchOrder::kUsual;
  report.convex_sector = report.convex_surfaces = report.planar_surfaces = true;
  report.ending = SearchEnding::kDone;
  report.pairings = 2 * static_cast<std::int64_t>(n);
  const Refusal kinds[] = {Refusal::kSectorNotConvex, Refusal::kSurfaceNotConvex, Refusal::kSurfaceNotPlanar,
                           Refusal::kNoAdjoin};
  for (std::int64_t t = 0; t < report.pairings; ++t) {
    const Refusal first = kinds[t % 4];
    const bool surface = first == Refusal::kSurfaceNotConvex || first == Refusal::kSurfaceNotPlanar;
    report.trials.push_back({DefaultPairing(n, t), 1.0 + static_cast<double>(t) / 7.0, first,
                             surface ? Refusal::kNoAdjoin : Refusal::kNone,
                             static_cast<std::int32_t>(t % 50)});
  }
  report.trials.back().first = Refusal::kJoined;
  for (std::int32_t j = 0; j < n; ++j) report.joined_corners.push_back({n - 1 - j, 0.5 + j / 3.0});
  std::size_t bytes = 0;
  for (auto _ : state) {
    const std::string text = SearchReportText(report);
    bytes = text.size();
    benchmark::DoNotOptimize(text.data());
  }
  state.counters["text_bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_SearchReportText)->ArgName("n")->Arg(64)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvil::testing

BENCHMARK_MAIN();
