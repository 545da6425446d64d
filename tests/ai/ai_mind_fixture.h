// The AI fixture: the affiliation world (sides, crafts of the test folder) with real minds,
// stepped at 0.02 s, and a scripted order that records what is asked of it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ai/affiliation_factories.h"
#include "ai/ai_action.h"
#include "ai/ai_mind.h"
#include "ai/ai_mind_factories.h"
#include "mission/ai_script_functions.h"
#include "script/script_hooks.h"
#include "script/script_thread.h"
#include "tests/ai/affiliation_fixture.h"

// An order that finishes on a given step (0: never) and writes what happens to it into a log
// shared by the orders of a test: "name:step", "name:msg<id>", "name:deleted".
class LoggedOrder : public AIAction {
 public:
  LoggedOrder(std::vector<std::string>* log, std::string name, int finishOn = 0)
      : log_(log), name_(std::move(name)), finishOn_(finishOn) {}
  ~LoggedOrder() override { Note("deleted"); }
  bool Update(AIMind*, float) override {
    ++steps;
    Note("step" + std::to_string(steps));
    return finishOn_ > 0 && steps >= finishOn_;
  }
  bool Run(AIMind* mind, float dt) override {
    Note("run");
    return Update(mind, dt);
  }
  void SendMessage(zObject* sender, std::int32_t code, std::int32_t hops, std::int32_t,
                   std::int32_t, std::int32_t, std::int32_t) override {
    Note("msg" + std::to_string(code) + "/" + std::to_string(hops) +
         (sender ? "/" + std::string(sender->GetName()) : ""));
  }
  int steps = 0;

 private:
  void Note(const std::string& what) {
    if (log_) log_->push_back(name_ + ":" + what);
  }
  std::vector<std::string>* log_;
  std::string name_;
  int finishOn_;
};

class AIMindTest : public AffiliationTest {
 protected:
  static constexpr float kDt = 0.02f;

  void SetUp() override {
    AffiliationTest::SetUp();
    RegisterAffiliationFactories(Factories());
    RegisterAIMindFactories(Factories());
    RegisterAIScriptFunctions();
  }
  void TearDown() override {
    AffiliationTest::TearDown();
    GetScriptHooks() = ScriptHooks();
  }

  // A thread for the craft running the script of a label of the test folder's "ai.minds".
  ScriptThread* Script(Craft* craft, const char* label) {
    ScriptProgram* program =
        engine->LoadScriptObject((std::string("ai.minds.") + label).c_str(), "");
    return program ? new ScriptThread(world, craft, program) : nullptr;
  }

  // A new mind for the craft (which owns it).
  AIMind* MindOf(Craft* craft) {
    auto* mind = new AIMind(craft);
    craft->aiMind = mind;
    return mind;
  }
  // An order named for the log; the mind or a test takes it.
  LoggedOrder* Order(const char* name, int finishOn = 0) {
    auto* order = new LoggedOrder(&log, name, finishOn);
    order->SetName(name);
    return order;
  }
  // Steps the mind n frames.
  static void Step(AIMind* mind, int frames = 1) {
    for (int i = 0; i < frames; ++i) mind->Update(kDt);
  }

  std::vector<std::string> log;
};
