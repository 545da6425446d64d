// A craft's hangar and cargo hold: a component that holds world objects, crafts included, taken
// out of the world. Objects come in by docking (a craft that flies in, an object a tractor beam
// hands over, a clone of a bay's contents, a loadout's drone) and leave by release (a launch or
// a jettison) beside the carrier, sent away from its nearest scoop point. Docking refuels,
// repairs and recharges a craft; both raise campaign events.
#pragma once

#include <cstdint>
#include <vector>

#include "core/string.h"
#include "craft/craft_component.h"

class CargoBay;
class ItemIcon;

// One docked object.
struct DockedEntry {
  float mass = 0.0f;        // the object's mass when it docked
  CargoBay* bay = nullptr;  // the bay that holds it
  WorldObject* object = nullptr;
  ItemIcon* icon = nullptr;  // its picture for the cockpit's cargo window (owned)
  Vector offset;             // where it sits, in the carrier's frame
  String name;               // its full name when it docked
};

class CargoBay : public CraftComponent {
 public:
  // The reason of a release that launches a craft (a jettison passes 0).
  static constexpr std::int32_t kLaunch = 1004;
  // Sent to a released object.
  static constexpr std::int32_t kReleased = 100603;

  explicit CargoBay(Craft* craft);
  // A bay that Clone makes a copy of another (CloneObject, Duplicate): no owner, and no
  // configuration read.
  CargoBay();
  // The entries, their icons and the objects still docked go with the bay.
  ~CargoBay() override;

  void SetDefaults() override;
  void Clone(zObject* source) override;
  zObject* Duplicate() override;

  // Whether the free capacity takes the object's mass (false for none).
  bool HasRoomFor(WorldObject* object) const;
  virtual bool Contains(std::int32_t id) const;
  // Takes the object in; a refused object is left as it was.
  void Dock(WorldObject* object);
  // Puts the entry's object back into space beside the carrier; false for an entry this bay
  // does not hold or a carrier in no world. The entry and its icon are freed.
  bool Release(DockedEntry* entry, std::int32_t reason);
  // Releases the entry at the index; false for an index outside the entries.
  bool LaunchByIndex(std::int32_t index, std::int32_t reason);

  float GetLoad() const { return load_; }
  float GetCapacity() const { return capacity_; }
  void SetCapacity(float capacity) { capacity_ = capacity; }
  std::int32_t GetDockedCount() const { return static_cast<std::int32_t>(entries_.size()); }
  DockedEntry* GetEntry(std::int32_t index) const {
    return index >= 0 && index < GetDockedCount() ? entries_[static_cast<std::size_t>(index)]
                                                  : nullptr;
  }

 private:
  static float MassInBay(const WorldObject* object);
  // Refusals beyond room and input points: an object already docked, the carrier itself and
  // the crafts that carry it.
  bool CanTake(WorldObject* object) const;
  ItemIcon* MakeIcon(WorldObject* object);
  // Position, exit velocity and heading of a released object.
  void PlaceOutside(DockedEntry* entry);
  // The campaign events of a release.
  void RaiseReleaseEvents(WorldObject* object, std::int32_t reason);

  float load_ = 0.0f;
  float capacity_ = 0.0f;
  std::vector<DockedEntry*> entries_;
};

// Deletes an object that stands in no world together with its children.
void DeleteObjectTree(zObject* object);
