#include "cockpit/target_change.h"

#include "cockpit/cockpit_state.h"
#include "cockpit/hud/status_window.h"
#include "craft/craft.h"
#include "engine/core/engine.h"

namespace {

constexpr std::int32_t kTargetSound = 9801;

}  // namespace

void SetPlayerTarget(zObject* object) {
  Craft* craft = AsCraftObject(PlayerCraft);
  if (!craft) return;
  craft->SetTarget(nullptr, true);
  if (object && gEngine) {
    // Only an object live in its world is targeted; the windows hear of the change either way
    // (id 0 for an inactive one).
    gEngine->SetTarget(object->active ? object : nullptr);
  }
  WorldObject* target = craft->GetTarget();
  if (target && gEngine) gEngine->PlaySound(kTargetSound, UiSoundVolume, 0.5f);
  // The right status panel shows what the craft now targets: the frame step compares the two
  // and calls this again only when they differ.
  if (TargetStatusPanel) TargetStatusPanel->SetObject(target);
}
