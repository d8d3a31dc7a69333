// The cost of pairing a selection, alone: the candidates' nearest pairings, their order and the roles,
// on what the reading gave, with no editor call.
//
//   cmake --build --preset native --target pairing_bench && build/native/tests/bench/pairing_bench

#include <benchmark/benchmark.h>

#include <cstdint>

#include "multiselection/pair_plan.h"
#include "support/selection_pools.h"

namespace quorvil::testing {
namespace {

// m surfaces of n corners, each in a sector of its own, in facing twos 0.5 apart, rows 3 apart: every
// two surfaces can pair, so every one of the m (m - 1) / 2 candidates is measured over its 2n pairings.
SelectionPool FacingRows(int m, int n) {
  SelectionPool pool;
  for (int i = 0; i < m; ++i) {
    pool.push_back(Ring(
        {.sector = i, .corners = n, .x = i % 2 == 0 ? 1.0 : 1.5, .y = 3.0 * (i / 2), .first_vertex = 0}));
  }
  return pool;
}

void BM_PairSelection(benchmark::State& state) {
  const SelectionPool pool = FacingRows(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  std::size_t pairs = 0;
  for (auto _ : state) {
    const PairPlan plan = PlanPairs(pool);
    pairs = plan.pairs.size();
    benchmark::DoNotOptimize(plan.pairs.data());
  }
  state.counters["pairs"] = static_cast<double>(pairs);
  state.counters["candidates"] = static_cast<double>(pool.size() * (pool.size() - 1) / 2);
}
BENCHMARK(BM_PairSelection)->Args({200, 32})->Args({200, 4})->Args({1001, 4})->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace quorvil::testing

BENCHMARK_MAIN();
