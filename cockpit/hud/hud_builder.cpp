#include "cockpit/hud/hud_builder.h"

#include "ai/affiliation.h"
#include "cockpit/cockpit_state.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "world/dimension.h"

namespace {

// Above this radius a craft is large: view mode 4 and the fixed look of view 1.
constexpr float kLargeCraftRadius = 100.0f;

// The built HUD follows the current player craft.
void RebindHud() {
  CameraShake = 0.0f;
  if (!PlayerCraft) return;
  gEngine->SetFocus(PlayerCraft);
  if (CurrentDimension) CurrentDimension->SetCameraTarget(PlayerCraft, 1, 1);
  PlayerCraft->GetHandleInto(PlayerHandle);
  PlayerCraft->recentDamage = 0.0f;
}

}  // namespace

void BuildHud(Craft* craft) {
  if (!craft) return;
  Affiliation* affiliation = craft->GetAffiliation();
  PlayerSystemRecord = affiliation ? affiliation->FindSystemRecord(CurrentDimension) : nullptr;
  PlayerIsLarge = craft->GetRadius() > kLargeCraftRadius;
  HyperdriveListDirty = true;
  if (FunctionPanel) RebindHud();
}
