// The world simulation at campaign scale: 8 affiliations over 40 star systems with 5,000 units,
// half of them travelling. The mean and the worst milliseconds of AffiliationManager::Update
// over 10,000 frames (one affiliation per frame), and the milliseconds of StartSimulation
// spending the same strength on groups.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "ai/affiliation_factories.h"
#include "ai/worldsim/affiliation_manager.h"
#include "ai/worldsim/fleet.h"
#include "ai/worldsim/sim_affiliation.h"
#include "ai/worldsim/sim_group.h"
#include "ai/worldsim/sim_unit.h"
#include "bench/bench_world_host.h"
#include "world/galaxy.h"
#include "world/world_factories.h"

namespace {

constexpr int kSides = 8;
constexpr int kRows = 5;  // star systems per side, one column of the galaxy each
constexpr int kGroupsPerFleet = 25;
constexpr int kUnitsPerGroup = 5;  // 8 x 5 x 25 x 5 = 5,000 units

// A scratch game folder: the test folder's files, one affiliation file per side, a galaxy of
// 8 columns of 5 connected star systems and a hyperspace system, and the home areas.
std::string MakeFolder() {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / "ov_world_sim_bench";
  std::filesystem::remove_all(folder);
  std::filesystem::copy(OV_WORLD_DATA, folder, std::filesystem::copy_options::recursive);
  const std::filesystem::path scripts = folder / "scripts";
  std::filesystem::remove_all(scripts / "affiliations");
  std::filesystem::create_directories(scripts / "affiliations");
  std::filesystem::create_directories(scripts / "starsystems");
  std::ofstream(scripts / "crafts" / "simunit.ini")
      << "class=craft\ntype=head\nBLOCK\ntype=worldsim\ntu=10\npu=5\n";
  std::ofstream home(scripts / "homearea.ini");
  for (int side = 0; side < kSides; ++side) {
    const std::string name = "side" + std::to_string(side);
    std::ofstream(scripts / "affiliations" / (name + ".ini"))
        << "type=head\nname=" << name
        << "\nBLOCK\ntype=worldsim\ncms=" << kRows * kGroupsPerFleet * kUnitsPerGroup * 10
        << "\nBLOCK\ntype=names\nship=A\nship=B\nship=C\nBLOCK\ntype=fleet\ncraft=crafts.simunit,"
        << kUnitsPerGroup << "\n";
    home << (side ? "BLOCK\n" : "") << "name=" << name << "\nx=" << 10 + 50 * side
         << "\ny=30\nradius=20.5\n";
  }
  auto systemName = [](int column, int row) {
    return "s" + std::to_string(column) + std::to_string(row);
  };
  for (int column = 0; column < kSides; ++column) {
    for (int row = 0; row < kRows; ++row) {
      std::ofstream file(scripts / "starsystems" / (systemName(column, row) + ".ini"));
      file << "type=head\nname=" << systemName(column, row) << "\nx=" << 10 + 50 * column
           << "\ny=" << 10 + 10 * row << "\n";
      if (column > 0) file << "connection=" << systemName(column - 1, row) << "\n";
      if (column + 1 < kSides) file << "connection=" << systemName(column + 1, row) << "\n";
      if (row > 0) file << "connection=" << systemName(column, row - 1) << "\n";
      if (row + 1 < kRows) file << "connection=" << systemName(column, row + 1) << "\n";
    }
  }
  std::ofstream(scripts / "starsystems" / "hyperspace.ini")
      << "type=head\nname=hyperspace\nhyperspace=1\nx=1000\ny=1000\n";
  return folder.string();
}

double ThreadMilliseconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1e6;
}

class Simulation : public BenchWorldHost {
 public:
  Simulation() : BenchWorldHost(5, 50, Folder().c_str()) {
    WorldSimObject::SetEngine(engine);
    engine->galaxy = CreateGalaxy();
    ResetAffiliations(*engine);
  }
  ~Simulation() {
    delete engine->worldSimulation;
    engine->worldSimulation = nullptr;
    WorldSimObject::SetEngine(nullptr);
    // The star systems hold the renderer's materials: they go before the Engine does.
    DeleteWorlds();
  }
  Simulation(const Simulation&) = delete;
  Simulation& operator=(const Simulation&) = delete;

  AffiliationManager* NewManager() {
    delete engine->worldSimulation;
    auto* manager = new AffiliationManager();
    engine->worldSimulation = manager;
    return manager;
  }

  static const std::string& Folder() {
    static const std::string folder = MakeFolder();
    return folder;
  }
};

void BM_WorldSimUpdate(benchmark::State& state) {
  Simulation simulation;
  AffiliationManager* manager = simulation.NewManager();
  std::size_t units = 0;
  for (SimAffiliation* side : manager->GetAffiliations()) {
    for (Fleet* fleet : side->fleets) {
      for (int g = 0; g < kGroupsPerFleet; ++g) {
        auto* group = new SimGroup(fleet);
        group->CreateUnits("crafts.simunit", kUnitsPerGroup);
        // Every other group sets out for a star system of the next side's column.
        if (g % 2 == 0) {
          const SimAffiliation* next =
              manager->GetAffiliations()[(units / 625 + 1) % manager->GetAffiliations().size()];
          group->SetDestination(next->fleets[static_cast<std::size_t>(g) % 5]->GetName(), "");
        }
        units += kUnitsPerGroup;
      }
    }
  }
  // Wall time, and the thread's own processor time (a loaded machine's preemptions left out).
  double worst = 0.0, total = 0.0, worstCpu = 0.0, totalCpu = 0.0;
  std::int64_t frames = 0;
  for (auto _ : state) {
    for (int frame = 0; frame < 10000; ++frame) {
      const double cpuStart = ThreadMilliseconds();
      const auto start = std::chrono::steady_clock::now();
      manager->Update(0.02f);
      const double ms =
          std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
              .count();
      const double cpu = ThreadMilliseconds() - cpuStart;
      worst = std::max(worst, ms);
      total += ms;
      worstCpu = std::max(worstCpu, cpu);
      totalCpu += cpu;
      ++frames;
    }
  }
  state.counters["units"] = static_cast<double>(units);
  state.counters["mean_ms"] = total / static_cast<double>(frames);
  state.counters["worst_ms"] = worst;
  state.counters["mean_cpu_ms"] = totalCpu / static_cast<double>(frames);
  state.counters["worst_cpu_ms"] = worstCpu;
}
BENCHMARK(BM_WorldSimUpdate)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_StartSimulation(benchmark::State& state) {
  Simulation simulation;
  std::size_t units = 0;
  for (auto _ : state) {
    state.PauseTiming();
    AffiliationManager* manager = simulation.NewManager();
    state.ResumeTiming();
    manager->StartSimulation();
    state.PauseTiming();
    units = 0;
    for (SimAffiliation* side : manager->GetAffiliations()) {
      for (Fleet* fleet : side->fleets) {
        for (SimGroup* group : fleet->groups) units += group->units.size();
      }
    }
    state.ResumeTiming();
  }
  state.counters["units"] = static_cast<double>(units);
}
BENCHMARK(BM_StartSimulation)->Unit(benchmark::kMillisecond);

}  // namespace
