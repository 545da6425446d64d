#include "cockpit/player_death.h"

#include <string>

#include "cockpit/cockpit_state.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "engine/core/startup.h"
#include "engine/ports/factories.h"
#include "engine/ports/presentation.h"
#include "objects/world_object.h"
#include "platform/random/random.h"
#include "world/dimension.h"

Vector LastPlayerForward;
Vector LastPlayerUp;

namespace {

constexpr float kDeathMenuDelay = 5.0f;
constexpr float kDeathCameraTurnRate = 0.05f;

// The death menu, when the game has built it.
UIWidgetPort* DeathMenu() { return Factories().deathMenu ? Factories().deathMenu() : nullptr; }

// The frame the death is noticed: the lines, the "killed" screen, the menu not usable yet. The
// texts of the flight still queued (an objective notice, radio lines) give way, so the death
// lines show at once and nothing of the flight stands over the death menu.
void AnnounceDeath(Engine& engine) {
  engine.DropQueuedTexts();
  std::string line = "You were destroyed";
  if (engine.deathCause.GetLength() > 0) line += std::string(" by ") + engine.deathCause.GetText();
  engine.PrintMenuText(line.c_str(), Color(1.0f, 0.0f, 0.0f));
  engine.PrintMenuText(DeathTaunt(plat::Rand()), Color(1.0f, 1.0f, 0.0f));
  engine.SelectScreen(gStartup.killedScreen);
  engine.SelectCursor(0);
  if (UIWidgetPort* menu = DeathMenu()) menu->SetDisabled(true);
  DeathTime = engine.gameTime;
}

// The camera turns slowly about the craft's last up axis, looking along its last heading.
void TurnDeathCamera(const Engine& engine) {
  if (!CurrentDimension || LastPlayerForward.GetSquareLength() == 0.0f ||
      LastPlayerUp.GetSquareLength() == 0.0f) {
    return;  // no player craft ever lived: nothing to look along
  }
  Vector look = LastPlayerForward;
  look.Rotate(Rotation(LastPlayerUp, engine.gameTime * kDeathCameraTurnRate));
  CurrentDimension->SetCameraLookAt(look, LastPlayerUp);
}

}  // namespace

const char* DeathTaunt(int randomDraw) {
  static const char* const kTaunts[] = {"So... What now?",
                                        "So... What now?",
                                        "Had enough already?",
                                        "Had enough already?",
                                        "Try again?",
                                        "Try again?",
                                        "Better luck next time",
                                        "Better luck next time",
                                        "No winning ticket, no prize",
                                        "No winning ticket, no prize",
                                        "So... What now?"};
  const int n = static_cast<int>(static_cast<double>(randomDraw) / 32767.0 * 10.0);
  return kTaunts[n < 0 ? 0 : n > 10 ? 10 : n];
}

void UpdatePlayerState() {
  if (!gEngine) return;
  Engine& engine = *gEngine;
  WorldObject* alive =
      CurrentDimension ? AsWorld(CurrentDimension->GetObjectByHandle(PlayerHandle)) : nullptr;
  if (alive) {
    if (WorldObject* craft = AsWorld(PlayerCraft)) {
      LastPlayerForward = craft->GetForwardAxis();
      LastPlayerUp = craft->GetUpAxis();
    }
    return;
  }
  if (PlayerCraft) AnnounceDeath(engine);
  UIWidgetPort* menu = DeathMenu();
  if (menu && engine.gameTime - DeathTime > kDeathMenuDelay && menu->IsDisabled()) {
    menu->SetDisabled(false);
  }
  PlayerCraft = nullptr;
  FreeCamera = true;
  engine.SetFocus(nullptr);
  TurnDeathCamera(engine);
}

void ResetPlayerDeath() {
  LastPlayerForward = Vector();
  LastPlayerUp = Vector();
}
