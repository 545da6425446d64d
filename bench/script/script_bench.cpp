// The script interpreter and Lua 5.4 run the same small programs: a counting loop with
// arithmetic and comparisons, text building, nested conditionals, arithmetic (grouped in pairs
// and nested deeper), calls of the script's own functions and reads of text variables. Lua runs
// each program twice: with local variables and with global ones (closer to "$" variables, which
// are symbols of an object).
// Items processed are the script statements one run executes, so items per second gives the
// time per statement, and the Lua figures on the same item counts give the ratio. Both forms of
// a program compute the same values: the script's result variable and what the Lua chunk
// returns are compared after the timing, and a difference is an error.
//
// The end of a block ends a script run (the statement stack continues it on the next call), so
// a loop makes one pass per call: the benchmark calls ScriptThread::Run until the script
// finishes. No limit is lifted.
//
// On a shared machine the speed drifts by half within minutes, also within a repetition:
// RunScriptAgainstLua runs both by turns and gives the script's time over Lua's as a counter.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>

#include <lua.hpp>

#include "object/zobject.h"
#include "script/nodes.h"
#include "script/parse_statement.h"
#include "script/script_thread.h"

namespace {

struct Program {
  const char* script;
  // With local variables; the global form is the same text without "local ". It returns the
  // value of the script's result variable.
  const char* lua;
  // Statements one run of the script executes.
  std::int64_t (*statements)();
  // The script's variable that holds the program's result (without "$"), and whether it is a
  // text rather than a number.
  const char* result;
  bool text = false;
};

// 6 statements a pass (while, three assignments, if, its branch), 1 final while test, 2 before.
constexpr int kCountTo = 1000000;
const Program kCounting = {
    "$i = 0; $sum = 0;"
    "while ($i < 1000000) {"
    "  $x = $i * 3;"
    "  $sum = $sum + $x;"
    "  if ($sum > 1000000) { $sum = $sum - 1000000 } else { $y = $sum };"
    "  $i = $i + 1"
    "}",
    "local i = 0; local sum = 0; local x = 0; local y = 0\n"
    "while i < 1000000 do\n"
    "  x = i * 3\n"
    "  sum = sum + x\n"
    "  if sum > 1000000 then sum = sum - 1000000 else y = sum end\n"
    "  i = i + 1\n"
    "end\n"
    "return sum",
    []() -> std::int64_t { return 2 + 6LL * kCountTo + 1; }, "sum"};

// 4 statements a pass.
constexpr int kPieces = 3000;
const Program kTextBuilding = {
    "$s = \"\"; $i = 0;"
    "while ($i < 3000) {"
    "  $s = $s + \"ab\";"
    "  $s = $s + $i;"
    "  $i = $i + 1"
    "}",
    "local s = ''; local i = 0\n"
    "while i < 3000 do\n"
    "  s = s .. 'ab'\n"
    "  s = s .. i\n"
    "  i = i + 1\n"
    "end\n"
    "return s",
    []() -> std::int64_t { return 2 + 4LL * kPieces + 1; }, "s", true};

// Each pass: while, the outer if and the first statement of each block entered, then $i.
constexpr int kBranchPasses = 300000;
const Program kNestedIfs = {
    "$i = 0; $c = 0;"
    "while ($i < 300000) {"
    "  if ($i > 100) {"
    "    if ($i < 200000) {"
    "      if ($c == 0) { $c = 1 } else { $c = 0 }"
    "    } else { $c = 2 }"
    "  } else { $c = 3 };"
    "  $i = $i + 1"
    "}",
    "local i = 0; local c = 0\n"
    "while i < 300000 do\n"
    "  if i > 100 then\n"
    "    if i < 200000 then\n"
    "      if c == 0 then c = 1 else c = 0 end\n"
    "    else c = 2 end\n"
    "  else c = 3 end\n"
    "  i = i + 1\n"
    "end\n"
    "return c",
    []() -> std::int64_t {
      std::int64_t count = 2 + 1;
      for (int i = 0; i < kBranchPasses; ++i) {
        const int depth = i <= 100 ? 1 : (i < 200000 ? 3 : 2);  // ifs entered
        count += 1 + depth + 1 + 1;  // while, the ifs, the innermost statement, $i
      }
      return count;
    },
    "c"};

// 4 statements a pass: while, two assignments, $i. The language has no operator precedence:
// both forms spell out the grouping.
constexpr int kArithmeticPasses = 300000;
const Program kArithmetic = {
    "$i = 0; $a = 1.5; $b = 2; $c = 0.25; $r = 0;"
    "while ($i < 300000) {"
    "  $t = ($a * $b) - ($i * 3);"
    "  $r = ($t + $r) - ($c * 2);"
    "  $i = $i + 1"
    "}",
    "local i = 0; local a = 1.5; local b = 2; local c = 0.25; local r = 0; local t = 0\n"
    "while i < 300000 do\n"
    "  t = (a * b) - (i * 3)\n"
    "  r = (t + r) - (c * 2)\n"
    "  i = i + 1\n"
    "end\n"
    "return r",
    []() -> std::int64_t { return 5 + 4LL * kArithmeticPasses + 1; }, "r"};

// 4 statements a pass, as above, with the products and differences nested a level deeper: the
// grouping of neither statement is a pair of pairs.
const Program kNestedArithmetic = {
    "$i = 0; $a = 1.5; $b = 2; $c = 0.25; $r = 0;"
    "while ($i < 300000) {"
    "  $t = (($a * $b) - ($i * 3)) * (($c * 2) - ($a * $c));"
    "  $r = (($t * $c) - ($r * $c)) - (($b * 3) - ($i * $c));"
    "  $i = $i + 1"
    "}",
    "local i = 0; local a = 1.5; local b = 2; local c = 0.25; local r = 0; local t = 0\n"
    "while i < 300000 do\n"
    "  t = ((a * b) - (i * 3)) * ((c * 2) - (a * c))\n"
    "  r = ((t * c) - (r * c)) - ((b * 3) - (i * c))\n"
    "  i = i + 1\n"
    "end\n"
    "return r",
    []() -> std::int64_t { return 5 + 4LL * kArithmeticPasses + 1; }, "r"};

// 3 statements a pass: while, the assignment, the function's return.
constexpr int kCalls = 300000;
const Program kUserCalls = {
    "function next() { return $i + 1 }; $i = 0;"
    "while ($i < 300000) {"
    "  $i = call next()"
    "}",
    "local i = 0\n"
    "local function nextOf() return i + 1 end\n"
    "while i < 300000 do\n"
    "  i = nextOf()\n"
    "end\n"
    "return i",
    []() -> std::int64_t { return 2 + 3LL * kCalls + 1; }, "i"};

// 5 statements a pass: while, the copy, the if and its block, $i.
constexpr int kReadPasses = 300000;
const Program kTextReads = {
    "$t = \"hello\"; $u = \"world\"; $n = 0; $i = 0;"
    "while ($i < 300000) {"
    "  $a = $t;"
    "  if ($u == \"world\") { $n = $n + 1 };"
    "  $i = $i + 1"
    "}",
    "local t = 'hello'; local u = 'world'; local n = 0; local i = 0; local a = ''\n"
    "while i < 300000 do\n"
    "  a = t\n"
    "  if u == 'world' then n = n + 1 end\n"
    "  i = i + 1\n"
    "end\n"
    "return n",
    []() -> std::int64_t { return 4 + 5LL * kReadPasses + 1; }, "n"};

// A number as its shortest exact text, so that equal values compare equal as text.
std::string NumberText(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.17g", value);
  return buffer;
}

// The program's Lua text with global variables instead of local ones.
std::string GlobalForm(const char* lua) {
  std::string text = lua;
  for (std::size_t at; (at = text.find("local ")) != std::string::npos;) text.erase(at, 6);
  return text;
}

// The result of one run of the chunk on top of the stack: a number as NumberText, a text as it
// stands.
std::string LuaResult(lua_State* lua, const Program& program) {
  lua_pushvalue(lua, -1);
  if (lua_pcall(lua, 0, 1, 0) != LUA_OK) return std::string("error: ") + lua_tostring(lua, -1);
  std::string out;
  if (program.text) {
    std::size_t length = 0;
    const char* text = lua_tolstring(lua, -1, &length);
    out.assign(text ? text : "", length);
  } else {
    out = NumberText(lua_tonumber(lua, -1));
  }
  lua_pop(lua, 1);
  return out;
}

std::string ScriptResult(const zObject& owner, const Program& program) {
  return program.text ? std::string(owner.GetText(program.result).GetText())
                      : NumberText(owner.GetNumber(program.result));
}

// The Lua chunk of the text run once, for its result.
std::string LuaTextResult(const Program& program, const std::string& text) {
  lua_State* lua = luaL_newstate();
  luaL_openlibs(lua);
  const std::string out = luaL_loadstring(lua, text.c_str()) == LUA_OK
                              ? LuaResult(lua, program)
                              : std::string("error: ") + lua_tostring(lua, -1);
  lua_close(lua);
  return out;
}

// The script run once, for its result.
std::string ScriptRunResult(const Program& program) {
  ScriptProgram compiled;
  ParseScript(&compiled, "bench", program.script);
  zObject owner("owner", "");
  ScriptThread thread(nullptr, &owner, &compiled);
  while (!thread.Run(0.0f)) {
  }
  return ScriptResult(owner, program);
}

// An error when the other form of the program gave another result than the timed one.
void CompareResults(benchmark::State& state, const std::string& timed, const std::string& other) {
  if (timed == other) return;
  const auto shown = [](const std::string& text) {
    return text.size() > 40 ? text.substr(0, 40) + "... (" + std::to_string(text.size()) + ")"
                            : text;
  };
  state.SkipWithError(("results differ: " + shown(timed) + " against " + shown(other)).c_str());
}

// The compiled script and its owner, run to the end again and again.
class ScriptRunner {
 public:
  explicit ScriptRunner(const Program& program) : program_(program) {
    ParseScript(&compiled_, "bench", program.script);
    thread_.emplace(nullptr, &owner_, &compiled_);
  }
  void Run() {
    thread_->Reset();
    while (!thread_->Run(0.0f)) {
    }
  }
  std::string Result() const { return ScriptResult(owner_, program_); }

 private:
  const Program& program_;
  ScriptProgram compiled_;
  zObject owner_{"owner", ""};
  std::optional<ScriptThread> thread_;  // made once the script is compiled
};

// A Lua state with the chunk of the text loaded, run again and again.
class LuaRunner {
 public:
  LuaRunner(const Program& program, const std::string& text)
      : program_(program), lua_(luaL_newstate()) {
    luaL_openlibs(lua_);
    if (luaL_loadstring(lua_, text.c_str()) != LUA_OK) error_ = lua_tostring(lua_, -1);
  }
  ~LuaRunner() { lua_close(lua_); }
  LuaRunner(const LuaRunner&) = delete;
  LuaRunner& operator=(const LuaRunner&) = delete;

  // False (with the error kept) when the chunk failed to load or to run.
  bool Run() {
    if (!error_.empty()) return false;
    lua_pushvalue(lua_, -1);
    if (lua_pcall(lua_, 0, 1, 0) != LUA_OK) {
      error_ = lua_tostring(lua_, -1);
      return false;
    }
    lua_pop(lua_, 1);
    return true;
  }
  const std::string& Error() const { return error_; }
  std::string Result() { return LuaResult(lua_, program_); }

 private:
  const Program& program_;
  lua_State* lua_;
  std::string error_;
};

void RunScript(benchmark::State& state, const Program& program) {
  ScriptRunner script(program);
  for (auto _ : state) script.Run();
  state.SetItemsProcessed(state.iterations() * program.statements());
  CompareResults(state, script.Result(), LuaTextResult(program, program.lua));
}

void RunLuaText(benchmark::State& state, const Program& program, const std::string& text) {
  LuaRunner lua(program, text);
  for (auto _ : state) {
    if (!lua.Run()) {
      state.SkipWithError(lua.Error().c_str());
      return;
    }
  }
  state.SetItemsProcessed(state.iterations() * program.statements());
  CompareResults(state, lua.Result(), ScriptRunResult(program));
}

void RunLuaLocals(benchmark::State& state, const Program& program) {
  RunLuaText(state, program, program.lua);
}

void RunLuaGlobals(benchmark::State& state, const Program& program) {
  RunLuaText(state, program, GlobalForm(program.lua));
}

// The script and Lua with locals by turns within each iteration, each run timed on its own:
// "script_per_lua" is the script's time over Lua's, both measured at the same moments, so that
// the machine's drift in speed between and within repetitions falls on both alike.
void RunScriptAgainstLua(benchmark::State& state, const Program& program) {
  using Clock = std::chrono::steady_clock;
  ScriptRunner script(program);
  LuaRunner lua(program, program.lua);
  Clock::duration scriptTime{}, luaTime{};
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    script.Run();
    const Clock::time_point middle = Clock::now();
    if (!lua.Run()) {
      state.SkipWithError(lua.Error().c_str());
      return;
    }
    scriptTime += middle - start;
    luaTime += Clock::now() - middle;
  }
  if (luaTime.count() > 0) {
    state.counters["script_per_lua"] =
        std::chrono::duration<double>(scriptTime) / std::chrono::duration<double>(luaTime);
  }
  state.SetItemsProcessed(state.iterations() * 2 * program.statements());
  CompareResults(state, script.Result(), lua.Result());
}

#define SCRIPT_BENCH(name, program)                                               \
  BENCHMARK_CAPTURE(RunScript, name, program)->Unit(benchmark::kMillisecond);     \
  BENCHMARK_CAPTURE(RunLuaLocals, name, program)->Unit(benchmark::kMillisecond);  \
  BENCHMARK_CAPTURE(RunLuaGlobals, name, program)->Unit(benchmark::kMillisecond); \
  BENCHMARK_CAPTURE(RunScriptAgainstLua, name, program)->Unit(benchmark::kMillisecond)

SCRIPT_BENCH(counting_loop, kCounting);
SCRIPT_BENCH(nested_ifs, kNestedIfs);
SCRIPT_BENCH(arithmetic, kArithmetic);
SCRIPT_BENCH(nested_arithmetic, kNestedArithmetic);
SCRIPT_BENCH(user_calls, kUserCalls);
SCRIPT_BENCH(text_reads, kTextReads);
SCRIPT_BENCH(text_building, kTextBuilding);

}  // namespace
