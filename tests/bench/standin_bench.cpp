// The cost of one call into the stand-in editor through EditorRef::Call (name lookup + invoke), with
// the log kept as the tests keep it (and SetVertex also without it).

#include <benchmark/benchmark.h>

#include "host/editor_ref.h"
#include "host/jed.h"
#include "standin/model/editor.h"
#include "standin/model/level_file.h"

namespace quorvil::standin {
namespace {

using host::Arg;
using host::EditorRef;
using host::InvokeKind;

LevelModel Demo() { return LoadLevelFile(std::string(QUORVIL_STANDIN_LEVELS) + "/demo.json"); }

// The log would otherwise grow for the whole run; clearing it now and then keeps memory flat.
void TrimLog(Editor& editor) {
  if (editor.log().size() > (1u << 14)) editor.ClearLog();
}

void CallNVertices(benchmark::State& state) {
  Editor editor(Demo());
  EditorRef app(editor.CreateApp());
  std::int32_t sc = 1;
  EditorRef surface = jed::GetSurface(jed::GetSector(jed::Level(app), jed::ByRef(sc)), 4);
  for (auto _ : state) {
    benchmark::DoNotOptimize(surface.Call("NVertices", InvokeKind::kMethodOrGet));
    TrimLog(editor);
  }
}
BENCHMARK(CallNVertices);

// log:1 with the call log kept as the tests keep it, log:0 without it.
void CallSetVertex(benchmark::State& state) {
  const bool keep_log = state.range(0) != 0;
  Editor editor(Demo());
  editor.KeepLog(keep_log);
  EditorRef app(editor.CreateApp());
  std::int32_t sc = 1;
  EditorRef sector = jed::GetSector(jed::Level(app), jed::ByRef(sc));
  std::int32_t v = 4;
  double x = 1.5, y = 0, z = 1;
  for (auto _ : state) {
    sector.Call("SetVertex", InvokeKind::kMethod,
                {Arg::IntRef(v), Arg::DoubleRef(x), Arg::DoubleRef(y), Arg::DoubleRef(z)});
    if (keep_log) TrimLog(editor);
  }
}
BENCHMARK(CallSetVertex)->ArgName("log")->Arg(1)->Arg(0);

// The convexity of a sector with 300-corner caps, as the search asks it after every trial.
void LargeSectorIsConvex(benchmark::State& state) {
  Editor editor(LoadLevelFile(std::string(QUORVIL_STANDIN_LEVELS) + "/large-surfaces.json"));
  editor.KeepLog(false);
  EditorRef app(editor.CreateApp());
  std::int32_t sc = 1;
  EditorRef sector = jed::GetSector(jed::Level(app), jed::ByRef(sc));
  for (auto _ : state) benchmark::DoNotOptimize(jed::IsConvex(sector));
}
BENCHMARK(LargeSectorIsConvex);

}  // namespace
}  // namespace quorvil::standin

BENCHMARK_MAIN();
