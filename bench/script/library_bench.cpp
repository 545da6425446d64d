// The script function library in a world: the cost of one built-in call through the dispatcher
// against the function's own work done directly, get_local on the calling object, and
// get_object by name in worlds of 50 and 5,000 objects (the name looked up is the last one
// placed, the worst case of a walk over the table). Times are per call.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ai/affiliation_factories.h"
#include "bench/bench_world_host.h"
#include "engine/ports/factories.h"
#include "mission/object_script_functions.h"
#include "mission/variable_script_functions.h"
#include "objects/world_object.h"
#include "script/call_dispatch.h"
#include "script/evaluate.h"
#include "script/nodes.h"
#include "script/parse_statement.h"
#include "script/script_thread.h"

namespace {

// A world of that many plain objects named "object0", "object1", ..., with the game's script
// hooks and functions, and a thread run by the first object.
struct LibraryWorld {
  explicit LibraryWorld(int objects) : host(1, 10) {
    RegisterAffiliationFactories(Factories());
    RegisterObjectScriptFunctions();
    RegisterVariableScriptFunctions();
    for (int i = 0; i < objects; ++i) {
      auto* object = new WorldObject(("object" + std::to_string(i)).c_str(), "");
      object->JoinDimension(host.world);
      if (!owner) owner = object;
    }
    owner->SetNumberOrAdd("a", 7.0);
    thread = std::make_unique<ScriptThread>(host.world, owner, nullptr);
  }
  // The call node of a script made of one call statement (the script keeps its texts).
  const ScriptCall* Call(const std::string& text) {
    programs.push_back(std::make_unique<ScriptProgram>());
    ParseScript(programs.back().get(), "bench", ("call " + text).c_str());
    return programs.back()->expression->primitive->call.get();
  }

  BenchWorldHost host;
  WorldObject* owner = nullptr;
  std::unique_ptr<ScriptThread> thread;
  std::vector<std::unique_ptr<ScriptProgram>> programs;
};

void BM_BuiltInCallDispatched(benchmark::State& state) {
  LibraryWorld world(50);
  const auto call = world.Call("floor(1.5)");
  for (auto _ : state) {
    ScriptValue out;
    CallScriptFunction(out, *call, *world.thread);
    benchmark::DoNotOptimize(out.number);
  }
}
BENCHMARK(BM_BuiltInCallDispatched);

// The same work without the dispatcher: the argument evaluated and floored into a value.
void BM_BuiltInCallWorkOnly(benchmark::State& state) {
  LibraryWorld world(50);
  const auto call = world.Call("floor(1.5)");
  for (auto _ : state) {
    ScriptValue out;
    const ScriptValue argument = ScriptEvaluateExpression(*call->arguments[0], *world.thread);
    out.number = std::floor(argument.number);
    benchmark::DoNotOptimize(out.number);
  }
}
BENCHMARK(BM_BuiltInCallWorkOnly);

void BM_GetLocalOnTheOwner(benchmark::State& state) {
  LibraryWorld world(50);
  const auto call = world.Call("get_local(" + std::to_string(world.owner->GetId()) + ", \"a\")");
  double sum = 0.0;
  std::int64_t calls = 0;
  for (auto _ : state) {
    ScriptValue out;
    CallScriptFunction(out, *call, *world.thread);
    sum += out.number;
    ++calls;
  }
  if (sum != 7.0 * static_cast<double>(calls)) state.SkipWithError("get_local read wrongly");
}
BENCHMARK(BM_GetLocalOnTheOwner);

void BM_GetObjectByName(benchmark::State& state) {
  const int objects = static_cast<int>(state.range(0));
  LibraryWorld world(objects);
  const auto call = world.Call("get_object(\"object" + std::to_string(objects - 1) + "\")");
  const double wanted = world.host.world->GetObjectAt(objects - 1)->GetId();
  bool found = true;
  for (auto _ : state) {
    ScriptValue out;
    CallScriptFunction(out, *call, *world.thread);
    found = found && out.number == wanted;
  }
  if (!found) state.SkipWithError("get_object found another object");
}
BENCHMARK(BM_GetObjectByName)->Arg(50)->Arg(5000);

}  // namespace
