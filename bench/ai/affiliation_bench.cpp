// A star system of N armed crafts of three affiliations (blue against red and mute), the
// player's craft among the blue ones: the microseconds of a hostile target search and of a
// record's hostile-list rebuild, and the milliseconds of the world's frame (Update, with the
// threat levels, and LateUpdate), on the null renderer.
#include <benchmark/benchmark.h>

#include "ai/affiliation.h"
#include "ai/affiliation_record.h"
#include "bench/ai/three_sides.h"

namespace {

void BM_FindHostileTarget(benchmark::State& state) {
  ThreeSides system(static_cast<int>(state.range(0)));
  ObjectHandle handle;
  for (auto _ : state) {
    system.sides[0]->FindTarget(system.player, handle, Affiliation::kModeHostile, 0, 0);
    benchmark::DoNotOptimize(handle);
  }
  state.SetLabel("crafts of three sides; mode 2 from a blue craft");
}
BENCHMARK(BM_FindHostileTarget)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_RefreshHostiles(benchmark::State& state) {
  ThreeSides system(static_cast<int>(state.range(0)));
  AffiliationSystemRecord* record = system.sides[0]->FindSystemRecord(system.world);
  for (auto _ : state) {
    record->RefreshHostiles();
    benchmark::DoNotOptimize(record->hostile.data());
  }
  state.SetLabel("crafts of three sides; the blue record");
}
BENCHMARK(BM_RefreshHostiles)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMicrosecond);

void BM_FrameWithPlayer(benchmark::State& state) {
  ThreeSides system(static_cast<int>(state.range(0)));
  system.Frame();
  for (auto _ : state) system.Frame();
  state.SetLabel("crafts of three sides; Update (threat levels included) + LateUpdate");
}
BENCHMARK(BM_FrameWithPlayer)->Arg(100)->Arg(200)->Arg(400)->Unit(benchmark::kMillisecond);

}  // namespace
