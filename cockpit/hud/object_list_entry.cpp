/*
 * Gathers the ids of a craft's matching weapons once, at construction, and afterwards compares
 * them with the craft's selected weapon group. UpdateHighlight settles the result, finding the
 * craft again by its handle at each call; messages, the first draw that gets a font and about half
 * of the later draws lead to it. The count is fixed at construction too, so it does not follow
 * weapons lost later. Until the font is found nothing is drawn, not even the icon.
 */
#include "cockpit/hud/object_list_entry.h"

#include <string>

#include "craft/craft.h"
#include "craft/shot_type.h"
#include "craft/weapon.h"
#include "engine/core/engine.h"
#include "engine/ports/world.h"
#include "objects/object_info.h"
#include "platform/random/random.h"

namespace {

constexpr int kNoCursor = -999;
const Color kWhite{1.0f, 1.0f, 1.0f};
const Color kGreen{0.0f, 1.0f, 0.0f};
constexpr float kHighlightTransparency = 0.5f;

}  // namespace

ObjectListEntry::ObjectListEntry(Craft* craftObject, ShotType* shotType) {
  visible = true;
  fixed = true;
  if (!craftObject || !shotType) return;
  if (ObjectInfo* info = shotType->GetInfo()) icon = info->GetSmallIcon();
  for (Weapon* weapon : craftObject->weapons) {
    if (weapon && weapon->GetShotType() == shotType) weaponIds.push_back(weapon->GetId());
  }
  countText = std::to_string(weaponIds.size()).c_str();
  craftObject->GetHandleInto(craft);
}

ObjectListEntry::~ObjectListEntry() = default;

void ObjectListEntry::UpdateHighlight() {
  DimensionPort* world = gEngine ? gEngine->currentDimension : nullptr;
  Craft* found = world ? AsCraftObject(world->GetObjectByHandle(craft)) : nullptr;
  if (!found) {
    if (!disabled) SetDisabled(true);
    return;
  }
  highlighted = false;
  const std::int32_t selected = found->selectedWeaponGroup;
  // A negative selection matches the first id, so an entry without ids stays dark even then.
  for (std::int32_t id : weaponIds) {
    if (selected < 0 || selected == id) {
      highlighted = true;
      return;
    }
  }
}

void ObjectListEntry::SendMessage(zObject*, std::int32_t code, std::int32_t, std::int32_t,
                                  std::int32_t, std::int32_t, std::int32_t) {
  // The integer division drops the last two digits: 100345 becomes 100300 and passes, 100400 does
  // not.
  if (code / 100 * 100 == 100300) UpdateHighlight();
}

void ObjectListEntry::DrawSelf(Engine* engine) {
  if (!engine) return;
  if (!font) {
    font = engine->GetFont(kFontName);
    if (font) UpdateHighlight();
  }
  if (!font) return;
  // Re-evaluated on about half of the frames besides the messages.
  if (static_cast<float>(plat::Rand()) / static_cast<float>(plat::RAND_MAX_15) < 0.5f) {
    UpdateHighlight();
  }
  const std::int32_t sx = GetScreenX();
  const std::int32_t sy = GetScreenY();
  if (icon) engine->DrawQuad2D(sx, sy, sx + width, sy + height, kWhite, 0.0f, icon);
  if (highlighted) {
    engine->DrawQuad2D(sx, sy, sx + width, sy + height, kGreen, kHighlightTransparency);
  }
  font->Print(sx, sy, 1.0f, kWhite, countText.GetText(), 0.0f, 0, kNoCursor);
}
