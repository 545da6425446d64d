// A craft's flat list of the weapons below it, kept in step with its children, the active
// weapon and its range, the selection by weapon id and the firepower.
#include <algorithm>

#include "craft/craft.h"
#include "craft/shot_type.h"
#include "craft/weapon.h"
#include "object/type_codes.h"

namespace {

Weapon* AsWeapon(zObject* object) {
  return object && object->GetTypeCode() == kTypeWeapon ? static_cast<Weapon*>(object) : nullptr;
}

}  // namespace

void Craft::AddChild(zObject* child) {
  if (!child) return;
  if (child->active) AddWeaponsOf(child);
  WorldObject::AddChild(child);
}

void Craft::RemoveChild(zObject* child) {
  ForgetWeaponsOf(child);
  WorldObject::RemoveChild(child);
}

void Craft::ForgetWeaponsOf(zObject* object) {
  // The crafts above keep the weapons of their turrets too: none may keep a weapon that left.
  for (Craft* craft = this; craft; craft = AsCraftObject(craft->parent)) {
    craft->RemoveChildFromLists(object);
  }
}

void Craft::RemoveChildByName(const String& childName) {
  for (zObject* child : std::vector<zObject*>(children)) {
    if (child && child->active && child->name.EqualsString(childName)) ForgetWeaponsOf(child);
  }
  WorldObject::RemoveChildByName(childName);
}

void Craft::AddWeaponsOf(zObject* object) {
  if (!object) return;
  if (object == this) weapons.clear();
  if (Weapon* weapon = AsWeapon(object)) {
    if (std::find(weapons.begin(), weapons.end(), weapon) == weapons.end()) {
      weapons.push_back(weapon);
    }
    if (selectedWeaponGroup < 0) selectedWeaponGroup = weapon->GetId();
  }
  for (zObject* child : std::vector<zObject*>(object->children)) {
    if (child && child->active) AddWeaponsOf(child);
  }
  weaponsHeld = !weapons.empty();
  RecomputeFirepower();
}

void Craft::RemoveChildFromLists(zObject* object) {
  if (!object) return;
  if (Weapon* weapon = AsWeapon(object)) {
    if (activeWeapon == weapon) activeWeapon = nullptr;
    weapons.erase(std::remove(weapons.begin(), weapons.end(), weapon), weapons.end());
    if (selectedWeaponGroup == weapon->GetId()) selectedWeaponGroup = -1;
  }
  for (zObject* child : std::vector<zObject*>(object->children)) {
    if (child && child->active) RemoveChildFromLists(child);
  }
  weaponsHeld = !weapons.empty();
  RecomputeFirepower();
}

void Craft::RecomputeFirepower() {
  // From zero on every change: the sum must not grow each time the list is walked.
  firepower = 0.0f;
  for (Weapon* weapon : weapons) {
    const ShotType* type = weapon ? weapon->GetShotType() : nullptr;
    if (!type) continue;
    const bool perShot = type->isBeam || weapon->recharge <= 0.0f;
    firepower += perShot ? type->energyAmount : type->energyAmount / weapon->recharge;
  }
}

void Craft::SelectWeaponById(std::int32_t id) {
  selectedWeaponGroup = id;
  for (Weapon* weapon : weapons) {
    if (weapon && weapon->GetId() == id && weapon->GetShotType()) {
      SetActiveWeapon(weapon);
      return;
    }
  }
}

void Craft::SetActiveWeapon(Weapon* weapon) {
  if (weapon && weapon->GetShotType()) {
    const ShotType* type = weapon->GetShotType();
    weaponRange = type->isBeam ? weapon->shotSpeed : weapon->shotSpeed * type->lifetime;
  }
  activeWeapon = weapon;
  Craft* carrier = AsCraftObject(parent);
  if (carrier && carrier->mounted) carrier->SetActiveWeapon(weapon);
}

void Craft::ActivateFirstWeapon() {
  for (Weapon* weapon : weapons) {
    if (weapon && weapon->GetShotType()) {
      SetActiveWeapon(weapon);
      return;
    }
  }
}
