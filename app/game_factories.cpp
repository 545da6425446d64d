/*
 * Fills the shared factory table with entry points of the cockpit, missions, world, crafts, AI and
 * world simulation, and registers the script functions group by group. Lower code then calls up
 * through the table: SimUnit::Materialize, for one, makes a mind through createAIMind, if that
 * slot is set. The program's main runs this before GameMain, so the slots are filled when the game
 * starts.
 */
#include "app/game_factories.h"

#include "ai/affiliation_factories.h"
#include "ai/ai_mind_factories.h"
#include "ai/worldsim/world_sim_factories.h"
#include "cockpit/cockpit_state.h"
#include "cockpit/game_frame.h"
#include "cockpit/player_action.h"
#include "craft/craft_factories.h"
#include "engine/ports/factories.h"
#include "mission/affiliation_script_functions.h"
#include "mission/ai_script_functions.h"
#include "mission/camera_script_functions.h"
#include "mission/console_script_functions.h"
#include "mission/conversation_script_functions.h"
#include "mission/craft_script_functions.h"
#include "mission/mission.h"
#include "mission/object_script_functions.h"
#include "mission/objective_script_functions.h"
#include "mission/sound_control_script_functions.h"
#include "mission/starsystem_script_functions.h"
#include "mission/variable_script_functions.h"
#include "mission/worldsim_script_functions.h"
#include "objects/object_factories.h"
#include "ui/link/presentation_factories.h"
#include "ui/widgets/ui_widget.h"
#include "world/dimension.h"
#include "world/galaxy.h"
#include "world/world_factories.h"

void RegisterGameFactories() {
  RegisterPresentationFactories(Factories());
  // The slot hands over the world as a DimensionPort, and the lambda turns it into the Dimension
  // that StartCockpit works with.
  Factories().startCockpit = [](DimensionPort* world) { StartCockpit(AsDimension(world)); };
  Factories().performPlayerAction = PerformPlayerAction;
  RegisterConsoleScriptFunctions();
  RegisterAIScriptFunctions();
  RegisterObjectScriptFunctions();
  RegisterAffiliationScriptFunctions();
  RegisterCraftScriptFunctions();
  RegisterVariableScriptFunctions();
  RegisterSoundControlScriptFunctions();
  RegisterCameraScriptFunctions();
  RegisterConversationScriptFunctions();
  RegisterStarSystemScriptFunctions();
  RegisterWorldSimScriptFunctions();
  RegisterObjectiveScriptFunctions();
  RegisterMissionFactories(Factories());
  RegisterWorldFactories(Factories());
  Factories().createGalaxy = CreateGalaxy;
  RegisterObjectFactories(Factories());
  RegisterCraftFactories(Factories());
  RegisterAffiliationFactories(Factories());
  RegisterAIMindFactories(Factories());
  RegisterWorldSimFactories(Factories());
  Factories().runGameFrame = RunGameFrame;
  // DeathMenuWindow is read at each call, not at registration, so a window set after this point is
  // the one returned.
  Factories().deathMenu = [] { return static_cast<UIWidgetPort*>(DeathMenuWindow); };
}
