// Compiling deep scripts: nested parentheses, calls and blocks just within the parser's depth
// bound, repeated to 16 KB and 64 KB, and one block nested as deep around a long body (the
// worst case: every level scans the body). Items processed are the script's bytes, so bytes
// per second staying level from 16 KB to 64 KB shows compiling near-linear in the length.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "script/nodes.h"
#include "script/parse_state.h"
#include "script/parse_statement.h"

namespace {

constexpr int kDepth = ParseDepth::kMaxParseDepth - 10;

std::string Repeat(const std::string& text, int times) {
  std::string result;
  for (int i = 0; i < times; ++i) result += text;
  return result;
}

std::string Nest(const std::string& open, const std::string& middle, const std::string& close) {
  return Repeat(open, kDepth) + middle + Repeat(close, kDepth);
}

std::string Fill(const std::string& statement, std::int64_t bytes) {
  std::string text;
  while (static_cast<std::int64_t>(text.size()) < bytes) text += statement;
  return text;
}

void Compile(benchmark::State& state, const std::string& script) {
  for (auto _ : state) {
    auto program = std::make_unique<ScriptProgram>();
    ParseScript(program.get(), "bench", script.c_str());
    benchmark::DoNotOptimize(program.get());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(script.size()));
}

void Parentheses(benchmark::State& state) {
  Compile(state, Fill("$r = " + Nest("(", "7", ")") + ";\n", state.range(0)));
}

void Calls(benchmark::State& state) {
  Compile(state, "function f() { return 7 };\n" +
                     Fill("$r = " + Nest("call f(", "1", ")") + ";\n", state.range(0)));
}

void Blocks(benchmark::State& state) {
  Compile(state, Fill(Nest("if (1) { ", "$r = 7", " }") + ";\n", state.range(0)));
}

void LongBody(benchmark::State& state) {
  Compile(state, Nest("if (1) { ", Fill("$r = 7; ", state.range(0)), " }"));
}

void Flat(benchmark::State& state) {
  Compile(state, Fill("$r = (((1 + 2) * 3) - 4);\n", state.range(0)));
}

}  // namespace

BENCHMARK(Parentheses)->Arg(16 << 10)->Arg(64 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(Calls)->Arg(16 << 10)->Arg(64 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(Blocks)->Arg(16 << 10)->Arg(64 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(LongBody)->Arg(16 << 10)->Arg(64 << 10)->Unit(benchmark::kMillisecond);
BENCHMARK(Flat)->Arg(16 << 10)->Arg(64 << 10)->Unit(benchmark::kMillisecond);
