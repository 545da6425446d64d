#include "cockpit/player_messages.h"

#include "cockpit/cockpit_state.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "objects/object_info.h"
#include "objects/world_object.h"

void PrintPlayerMessage(const char* text) {
  WorldObject* craft = AsWorld(PlayerCraft);
  if (!craft || !gEngine) return;
  ObjectInfo* speaker = craft->GetSpeaker();
  gEngine->PrintText(text, speaker ? speaker->AsPort() : nullptr, nullptr);
}
