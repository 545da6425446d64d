// Configuration-file reading: a generated 5 MB file of object blocks with script sections,
// read and split into blocks, and read, split and parsed block by block; beside them the floor
// of any reader: the file read whole and its lines found with memchr.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/config_block.h"
#include "core/config_file.h"
#include "core/data_paths.h"
#include "core/engine_hooks.h"
#include "platform/fs/fs.h"

namespace {

constexpr std::size_t kFileBytes = 5u << 20;

std::string MakeBlock(int n) {
  std::string b;
  b += "# ship " + std::to_string(n) + "\r\n";
  b += "type=craft\r\nlabel=ship" + std::to_string(n % 97) + "\r\n";
  b += "name = Patrol craft " + std::to_string(n) + " \r\n";
  b += "model=gfx\\ships\\patrol.h3d\r\nmax-sublight-velocity=350.5\r\nshield-recharge=12\r\n";
  b += "color=255128000\r\nmass=1200\r\ncockpit\r\nengine=craft.engines.ion_drive\r\n";
  b += "SCRIPT\r\n";
  b += "if ($hitpoints < 20) { call ai_new_action_attack($target); }\r\n";
  b += "call wait(1.5);\r\n# no comment survives\r\n$count = $count + 1;\r\n";
  b += "END SCRIPT\r\n";
  b += "SCRIPT=on_destroyed\r\ncall set_global(\"kills\", 1);\r\nEND SCRIPT";
  return b;
}

// A temporary data folder holding scripts\bench.ini; the files layer points at it.
class BenchData {
 public:
  BenchData()
      : folder_(std::filesystem::temp_directory_path() /
                ("ov_core_bench_" + std::to_string(::getpid()))) {
    std::filesystem::create_directories(folder_ / "scripts");
    std::string text;
    for (int n = 0; text.size() < kFileBytes; ++n) {
      if (n > 0) text += "\r\nBLOCK\r\n";
      text += MakeBlock(n);
    }
    std::ofstream(folder_ / "scripts" / "bench.ini", std::ios::binary) << text;
    bytes_ = text.size();
    saved_ = plat::fs::CurrentDirectory();
    plat::fs::SetCurrentDirectory(folder_.string());
    InitCoreForEngine();
  }
  ~BenchData() {
    plat::fs::SetCurrentDirectory(saved_);
    std::filesystem::remove_all(folder_);
  }
  std::size_t Bytes() const { return bytes_; }

 private:
  std::filesystem::path folder_;
  std::string saved_;
  std::size_t bytes_ = 0;
};

BenchData& Data() {
  static BenchData data;
  return data;
}

void BM_LoadConfigBlocks(benchmark::State& state) {
  const std::size_t bytes = Data().Bytes();
  std::int64_t blocksRead = 0;
  for (auto _ : state) {
    BlockList blocks(true);
    LoadConfigBlocks(&blocks, "bench.ini", -1);
    blocksRead += blocks.GetCount();
  }
  benchmark::DoNotOptimize(blocksRead);
  if (blocksRead == 0) state.SkipWithError("no block was read");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_LoadConfigBlocks)->Unit(benchmark::kMillisecond);

void BM_LoadAndParseEveryBlock(benchmark::State& state) {
  const std::size_t bytes = Data().Bytes();
  std::int64_t entries = 0;
  for (auto _ : state) {
    BlockList blocks(true);
    LoadConfigBlocks(&blocks, "bench.ini", -1);
    for (blocks.Rewind(); !blocks.IsAtEnd(); blocks.Advance()) {
      ConfigBlock block(true);
      ParseConfigBlock(&block, *blocks.GetCurrent());
      entries += block.GetCount();
    }
  }
  benchmark::DoNotOptimize(entries);
  if (entries == 0) state.SkipWithError("no entry was parsed");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_LoadAndParseEveryBlock)->Unit(benchmark::kMillisecond);

void BM_MemchrLineScan(benchmark::State& state) {
  const std::size_t bytes = Data().Bytes();
  std::int64_t lines = 0;
  for (auto _ : state) {
    const auto text = plat::fs::ReadFile("scripts\\bench.ini");
    const char* p = text->data();
    const char* const end = p + text->size();
    while (const void* hit = std::memchr(p, '\n', static_cast<std::size_t>(end - p))) {
      ++lines;
      p = static_cast<const char*>(hit) + 1;
    }
  }
  benchmark::DoNotOptimize(lines);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_MemchrLineScan)->Unit(benchmark::kMillisecond);

}  // namespace
