/*
 * Builds markers and gates as crafts and reads a gate's destination from its configuration.
 * Construction stores names and the galaxy's record only; GetDestinationJumpPoint returns null
 * until destinationDimension is set.
 */
#include "world/nav_point.h"

#include "object/type_codes.h"
#include "world/dimension.h"
#include "world/galaxy.h"
#include "world/star_system.h"

NavPoint::NavPoint(const char* name, const char* configText) : Craft(name, configText, nullptr) {
  SetNavigable(true);
}

// Calls WorldObject directly, bypassing Craft's own update.
void NavPoint::Update(float dt) { WorldObject::Update(dt); }

void NavPoint::LateUpdate(float) {}

void NavPoint::CallSyncModels(float frameSeconds) { WorldObject::CallSyncModels(frameSeconds); }

JumpPoint::JumpPoint(const char* name, const char* configText) : Craft(name, configText, nullptr) {
  destinationSystemName = "";
  destinationJumpPointName = "";
  // Must precede the configuration lookups, since it resets destinationSystem to null.
  Init();
  ConfigBlock* block = GetConfig();
  if (block && block->FindByName("starsystem")) {
    const char* wanted = GetConfigValue("starsystem", block);
    destinationSystem = FindStarSystem(wanted);
    // The lookup goes by head name. Hyperspace portals pass a file name, which stays usable as it
    // stands when nothing matches.
    destinationSystemName = destinationSystem ? destinationSystem->fileName : String(wanted);
  }
  if (block && block->FindByName("jumppoint")) {
    destinationJumpPointName = GetConfigValue("jumppoint", block);
  }
}

JumpPoint::~JumpPoint() = default;

void JumpPoint::Init() {
  typeCode = kTypeJumpPoint;
  targetable_ = 1;
  destinationDimension = nullptr;
  destinationJumpPoint = ObjectHandle{};
  destinationSystem = nullptr;
}

JumpPoint* JumpPoint::GetDestinationJumpPoint() {
  if (!destinationDimension) return nullptr;
  return AsJumpPoint(destinationDimension->ResolveHandle(destinationJumpPoint));
}

JumpPoint* AsJumpPoint(zObject* object) {
  // The type code is what makes the cast valid; JumpPoint::Init sets it.
  return object && object->GetTypeCode() == kTypeJumpPoint ? static_cast<JumpPoint*>(object)
                                                           : nullptr;
}
