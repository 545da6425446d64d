// The registration walk: with the game's registration every built-in function id has a
// behaviour, except 16 and 66 (fork), which answer an undefined 0.
#include <gtest/gtest.h>

#include <vector>

#include "app/game_factories.h"
#include "engine/ports/factories.h"
#include "script/call_dispatch.h"
#include "script/lexicon.h"

namespace {

TEST(ScriptLibraryRegistration, EveryIdButTheTwoWithoutNameHasABehaviour) {
  const EngineFactories saved = Factories();
  RegisterGameFactories();
  std::vector<int> missing;
  for (std::int32_t id = 1; id <= kScriptFunctionCount; ++id) {
    if (id == 16 || id == 66) {
      EXPECT_EQ(GetScriptFunctionHandler(id), nullptr) << id;
    } else if (!GetScriptFunctionHandler(id)) {
      missing.push_back(id);
    }
  }
  Factories() = saved;
  EXPECT_EQ(missing, std::vector<int>()) << "ids without a behaviour";
}

}  // namespace
