// The shipped game folder's configuration files (every .ini and .cfg under its scripts folder)
// read as the game reads them: each file loaded into blocks by its name under the scripts folder
// and every block parsed; bytes per second are the files' bytes. Beside it the same texts, read
// from the files once, go the reader's way from bytes (line ends mended, blocks split, entries
// parsed) as shipped, with every line end LF, with every one CR LF, and with both by turns: the
// reader without the opening of files. Each fails when it read no entry.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/config_block.h"
#include "core/config_file.h"
#include "core/engine_hooks.h"
#include "platform/fs/fs.h"

namespace {

namespace stdfs = std::filesystem;

struct ShippedFile {
  std::string name;  // under the scripts folder, as the game names it ("crafts\\fighter.ini")
  std::string text;  // as read
};

// The shipped files; the game folder becomes the game's data folder (as at the game's start).
const std::vector<ShippedFile>& ShippedFiles() {
  plat::fs::SetCurrentDirectory(OV_GAME_SOURCE_DIR);
  InitCoreForEngine();
  static const std::vector<ShippedFile> files = [] {
    std::vector<ShippedFile> out;
    const stdfs::path scripts = stdfs::path(OV_GAME_SOURCE_DIR) / "scripts";
    for (const auto& entry : stdfs::recursive_directory_iterator(scripts)) {
      const std::string extension = entry.path().extension().string();
      if (!entry.is_regular_file() || (extension != ".ini" && extension != ".cfg")) continue;
      std::string name = entry.path().lexically_relative(scripts).generic_string();
      std::replace(name.begin(), name.end(), '/', '\\');
      const auto text = plat::fs::ReadFile(entry.path().string());
      if (text) out.push_back({name, *text});
    }
    std::sort(out.begin(), out.end(),
              [](const ShippedFile& a, const ShippedFile& b) { return a.name < b.name; });
    return out;
  }();
  return files;
}

// Parses every block of the list; the entries read.
std::int64_t ParseEveryBlock(BlockList& blocks) {
  std::int64_t entries = 0;
  for (blocks.Rewind(); !blocks.IsAtEnd(); blocks.Advance()) {
    ConfigBlock block(true);
    ParseConfigBlock(&block, *blocks.GetCurrent());
    entries += block.GetCount();
  }
  return entries;
}

void Finish(benchmark::State& state, std::int64_t entries, std::size_t bytes, std::size_t files) {
  benchmark::DoNotOptimize(entries);
  if (entries == 0) state.SkipWithError("no entry was read");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
  state.counters["files"] = static_cast<double>(files);
}

void BM_ShippedFilesLoadAndParse(benchmark::State& state) {
  const std::vector<ShippedFile>& files = ShippedFiles();
  std::size_t bytes = 0;
  for (const ShippedFile& file : files) bytes += file.text.size();
  std::int64_t entries = 0;
  for (auto _ : state) {
    for (const ShippedFile& file : files) {
      BlockList blocks(true);
      LoadConfigBlocks(&blocks, file.name.c_str(), -1);
      entries += ParseEveryBlock(blocks);
    }
  }
  Finish(state, entries, bytes, files.size());
}
BENCHMARK(BM_ShippedFilesLoadAndParse)->Unit(benchmark::kMicrosecond);

// How the texts' line ends are written.
enum LineEnds { kAsShipped, kLf, kCrLf, kByTurns };

std::string WithLineEnds(const std::string& text, LineEnds ends) {
  if (ends == kAsShipped) return text;
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  bool crlf = true;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    if (text[i] == '\n') {
      if (ends == kCrLf || (ends == kByTurns && crlf)) out += '\r';
      crlf = !crlf;
    }
    out += text[i];
  }
  return out;
}

void BM_ShippedTextLoadAndParse(benchmark::State& state) {
  const auto ends = static_cast<LineEnds>(state.range(0));
  std::vector<std::string> texts;
  std::size_t bytes = 0;
  for (const ShippedFile& file : ShippedFiles()) {
    texts.push_back(WithLineEnds(file.text, ends));
    bytes += texts.back().size();
  }
  std::int64_t entries = 0;
  for (auto _ : state) {
    for (const std::string& text : texts) {
      // The file's bytes as the reader gets them from the files layer.
      auto read = std::make_unique_for_overwrite<char[]>(text.size() + 1);
      std::memcpy(read.get(), text.data(), text.size());
      BlockList blocks(true);
      LoadConfigBlocksFromBytes(&blocks, std::move(read), text.size());
      entries += ParseEveryBlock(blocks);
    }
  }
  Finish(state, entries, bytes, texts.size());
  static constexpr const char* kNames[] = {"as shipped", "LF", "CR LF", "LF and CR LF by turns"};
  state.SetLabel(kNames[ends]);
}
BENCHMARK(BM_ShippedTextLoadAndParse)
    ->Arg(kAsShipped)
    ->Arg(kLf)
    ->Arg(kCrLf)
    ->Arg(kByTurns)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
