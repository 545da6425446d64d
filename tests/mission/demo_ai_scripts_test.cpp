// The demo's target-picking AI script (scripts/ai/demo.ini, "picker"), run by a craft's mind as
// an event handler runs it: with a hostile craft near it takes it as its target and attacks.
#include <fstream>
#include <sstream>
#include <string>

#include "ai/ai_action_attack.h"
#include "script/parse_statement.h"
#include "tests/mission/script_library_fixture.h"
#include "tests/support/test_paths.h"

namespace {

// The script section of the block labelled so in the demo's AI file.
std::string DemoAiScript(const std::string& label) {
  std::ifstream file(testpaths::SourceDir() + "/game/scripts/ai/demo.ini");
  std::stringstream all;
  all << file.rdbuf();
  const std::string text = all.str();
  const std::size_t block = text.find("label=" + label);
  const std::size_t begin = text.find("SCRIPT\n", block) + 7;
  return text.substr(begin, text.find("END SCRIPT", begin) - begin);
}

using ScriptLibraryDemoData = ScriptLibraryTest;

TEST_F(ScriptLibraryDemoData, PickerTakesTheNearestHostileAndAttacks) {
  const std::string text = DemoAiScript("picker");
  ASSERT_FALSE(text.empty());
  Craft* mark = Member(red, "crafts.talker", 0, 0, 300);
  AIMind* mind = MindOf(lead);
  ScriptProgram program;
  ParseScript(&program, "ai.demo.picker", text.c_str());
  ScriptThread thread(world, lead, &program);
  thread.Run(0.02f);
  EXPECT_TRUE(boxes.empty());
  ASSERT_NE(lead->GetTarget(), nullptr);
  EXPECT_EQ(lead->GetTarget()->GetRoot(), mark->GetRoot());
  EXPECT_NE(dynamic_cast<AIActionAttack*>(mind->GetCurrentAction()), nullptr);
  EXPECT_TRUE(thread.HasPendingActions());  // it waits for the fight to end
}

TEST_F(ScriptLibraryDemoData, PickerWithNothingHostileStandsDown) {
  AIMind* mind = MindOf(lead);
  ScriptProgram program;
  ParseScript(&program, "ai.demo.picker", DemoAiScript("picker").c_str());
  ScriptThread thread(world, lead, &program);
  EXPECT_TRUE(thread.Run(0.02f));
  EXPECT_EQ(lead->GetTarget(), nullptr);
  EXPECT_EQ(mind->GetCurrentAction(), nullptr);
}

}  // namespace
