// The in-flight HUD over the rendered world: the travel line, the aiming crosshair, the target
// with its lead marker and parts, the brackets of the objects the targeting mode selects, the
// label under the mouse pointer, the scanner's contacts, then the windows and the cursor. With
// the HUD hidden (or no player craft) black bars cover the top and bottom of the screen and on
// the game screen only the radio message frame is drawn.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/math/math.h"

class Craft;
class Engine;
class WorldObject;

// The colour of the target's brackets and label: blue for a planet; for a craft red, green or
// white by the player side's view of its affiliation; else white.
Color TargetColor(WorldObject& target);

// The colour of an object's brackets in targeting mode 1, or none for an object that gets
// none: a shot, the player craft, a suspended, dependent or field object, a hyperspace world's
// far jump point, or one the player's sensors do not see (navigable objects are always blue).
std::optional<Color> BracketColor(WorldObject& object, Craft& player);

// The object id of the smallest label under the pointer that is not the target's (an earlier
// one on a tie), or -1; labels of objects with ids below 1 are skipped.
std::int32_t FindLabelUnderPointer(const Engine& engine, std::int32_t targetId);

// Runs once per game frame after the statistics overlay.
void DrawInFlightHud();
