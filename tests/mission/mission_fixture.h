// The campaign-layer fixture: a scratch game folder (affiliation "blue", at home around the
// galaxy position 10, 10) whose mission and
// campaign files the tests write, a world simulation holding the campaign variables, the
// mission factories and the objective and console script functions registered, and the
// player-action requests and screen messages recorded.
#pragma once

#include <string>
#include <vector>

#include "mission/console_script_functions.h"
#include "mission/mission.h"
#include "mission/mission_loading.h"
#include "mission/objective.h"
#include "mission/objective_script_functions.h"
#include "tests/ai/world_sim_fixture.h"

class MissionTest : public WorldSimTest {
 protected:
  void SetUp() override {
    WorldSimTest::SetUp();
    if (IsSkipped()) return;
    RegisterMissionFactories(Factories());
    RegisterObjectiveScriptFunctions();
    RegisterConsoleScriptFunctions();
    engine->actionCallback = [this](std::int32_t action, std::int32_t, std::int32_t) {
      actions.push_back(action);
    };
    WriteScript("homearea.ini", "name=blue\nx=10\ny=10\nradius=5\n");
    WriteGameFiles();
    MakeManager();
  }

  // The files the world simulation reads (they are read once and cached): the side "blue".
  virtual void WriteGameFiles() { WriteSide("blue"); }

  // Writes scripts/missions/NAME.ini and loads "missions.NAME".
  bool LoadMissionText(const std::string& name, const std::string& text) {
    WriteScript("missions/" + name + ".ini", text);
    return LoadMission(*engine, ("missions." + name).c_str());
  }
  // Loads the mission and validates it as the next tick does.
  void Start(const std::string& text) {
    LoadMissionText("m" + std::to_string(missions++), text);
    Tick();
  }

  void Tick(float seconds = 0.02f) { engine->UpdateTimersAndScripts(seconds); }
  void Send(const char* event) { engine->SendObjectiveEvent(event); }
  Objective* Get(const char* name) { return AsObjective(engine->FindObjective(name)); }

  // "name:ocf" per objective of the Engine's trees, depth first: a letter per flag set (open,
  // completed, failed), "-" for one clear.
  std::string States() {
    std::string text;
    for (ObjectivePort* port : engine->objectives) AppendStates(text, AsObjective(port));
    return text;
  }

  // The console lines from the mark that begin with the text.
  std::vector<std::string> LinesStarting(std::int32_t mark, const std::string& start) const {
    std::vector<std::string> found;
    for (const std::string& line : LinesSince(mark)) {
      if (line.rfind(start, 0) == 0) found.push_back(line);
    }
    return found;
  }

  std::vector<std::int32_t> actions;

 private:
  static void AppendStates(std::string& text, Objective* objective) {
    if (!objective) return;
    if (!text.empty()) text += " ";
    text += std::string(objective->GetName()) + ":" + (objective->IsOpen() ? "o" : "-") +
            (objective->IsCompleted() ? "c" : "-") + (objective->IsFailed() ? "f" : "-");
    for (Objective* child : objective->GetSubObjectives()) AppendStates(text, child);
  }

  int missions = 0;
};
