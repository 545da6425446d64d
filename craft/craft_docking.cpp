// A craft's cargo bays and tractor beam: building them from the specification, deleting and
// cloning them with the craft, the cargo queries, the launch from a carrier, and the pick-up
// requests with their result codes.
#include <vector>

#include "core/config_block.h"
#include "craft/cargo_bay.h"
#include "craft/craft.h"
#include "craft/tractor_beam.h"
#include "objects/clone_object.h"
#include "world/dimension.h"

namespace {

// The child crafts, taken first: the calls below may change the child list.
std::vector<Craft*> ChildCrafts(const std::vector<zObject*>& children) {
  std::vector<Craft*> crafts;
  for (zObject* child : children) {
    if (Craft* craft = AsCraftObject(child)) crafts.push_back(craft);
  }
  return crafts;
}

}  // namespace

// Both keys are optional; a bay without them keeps what its constructor gave it. Bays are searched
// in the order they are added.
void Craft::AddCargoBay(ConfigBlock* block, const String& name) {
  auto* bay = new CargoBay(this);
  bay->SetName(name.GetText());
  if (block->FindByName("capacity")) {
    bay->SetCapacity(static_cast<float>(String(GetConfigValue("capacity", block)).ToFloat()));
  }
  if (block->FindByName("fullname")) bay->SetFullName(GetConfigValue("fullname", block));
  cargoBays.push_back(bay);
}

void Craft::AddTractorBeam(const char* name) {
  // A craft has one beam, so a second call replaces the first; deleting null does nothing.
  delete tractorBeam;
  tractorBeam = new TractorBeam(this, "effects.lightbeam");
  tractorBeam->SetName(name);
}

void Craft::DeleteCargoParts() {
  delete tractorBeam;
  tractorBeam = nullptr;
  for (CargoBay* bay : cargoBays) delete bay;
  cargoBays.clear();
}

void Craft::CloneCargoParts(Craft* other) {
  // This craft's parts are freed before the other's are read, so other must be a different craft.
  DeleteCargoParts();
  if (other->tractorBeam) {
    tractorBeam = static_cast<TractorBeam*>(CloneObject(other->tractorBeam, this));
  }
  for (CargoBay* bay : other->cargoBays) {
    if (auto* copy = static_cast<CargoBay*>(CloneObject(bay, this))) cargoBays.push_back(copy);
  }
}

bool Craft::CargoBaysContain(std::int32_t id) const {
  for (const CargoBay* bay : cargoBays) {
    if (bay && bay->Contains(id)) return true;
  }
  return false;
}

// When no bay has room the object stays undocked and the caller is not told.
void Craft::DockIntoFirstBay(WorldObject* object) {
  for (CargoBay* bay : cargoBays) {
    if (bay && bay->HasRoomFor(object)) {
      bay->Dock(object);
      return;
    }
  }
}

void Craft::OnDockedRemoved() {
  WorldObject::OnLaunch();
  // The entry is looked up after the base launch step; a craft without an entry or a bay gets only
  // that step.
  if (DockedEntry* entry = GetDockEntry(); entry && entry->bay) {
    entry->bay->Release(entry, CargoBay::kLaunch);
  }
}

// A null object cancels, reachTestOnly asks only whether a beam reaches, and a full request tests
// and then starts the pick-up. Each of them, the test included, takes this craft off autopilot.
std::int32_t Craft::RequestDocking(WorldObject* object, bool reachTestOnly) {
  autopilotManual = true;
  autopilotOn = false;
  if (!object) {
    if (tractorBeam) {
      tractorBeam->SetTractoring(nullptr, Vector(0.0f, 0.0f, 0.0f), nullptr);
    } else {
      // Only a craft without a beam passes the cancel down; its children repeat the same choice.
      for (Craft* craft : ChildCrafts(children)) craft->RequestDocking(nullptr, reachTestOnly);
    }
    return kPickupAccepted;
  }
  if (!reachTestOnly) {
    bool room = false;
    // HasRoomFor stands before the "or", so each bay is asked even after one has said yes.
    for (CargoBay* bay : cargoBays) room = (bay && bay->HasRoomFor(object)) || room;
    if (!room) return kPickupNoRoom;
    if (cargoInputPointCount <= 0) return kPickupNoInput;
    // The inner call asks only about reach and so cannot come back to this branch. Room and input
    // points are tested first, so their codes win over a beam out of range.
    const std::int32_t reach = RequestDocking(object, true);
    if (reach != kPickupAccepted) return reach;
    StartPickup(object);
    return kPickupAccepted;
  }
  // Only a mounted device carries a beam that reaches out.
  if (tractorBeam && mounted && GetDistanceTo(object) < tractorBeam->GetRange()) {
    return kPickupAccepted;
  }
  const std::int32_t provisional = tractorBeam ? kPickupOutOfRange : kPickupNoBeam;
  for (Craft* craft : ChildCrafts(children)) {
    const std::int32_t result = craft->RequestDocking(object, true);
    // The first child with an answer other than kPickupNoBeam decides. If one child has no beam
    // and the next is out of range, the result is kPickupOutOfRange.
    if (result != kPickupNoBeam) return result;
  }
  return provisional;
}

// An object within reach of the mounted beam is accepted before the bays are looked at; without
// that reach it takes an input point and a bay with room. Child crafts are not asked.
std::int32_t Craft::CanDockWith(WorldObject* object) {
  if (autopilotOn && tractorBeam && !tractorBeam->GetHeld()) autopilotOn = false;
  if (!object) return kPickupNoBeam;
  if (tractorBeam && mounted && GetDistanceTo(object) < tractorBeam->GetRange()) {
    return kPickupAccepted;
  }
  if (cargoInputPointCount <= 0) return kPickupNoInput;
  for (CargoBay* bay : cargoBays) {
    if (bay && bay->HasRoomFor(object)) return kPickupAccepted;
  }
  return kPickupNoRoom;
}

void Craft::CancelDockingRecursive(WorldObject* object, const Vector& point, Craft* carrier) {
  // The arguments reach each beam in the tree unchanged.
  if (tractorBeam) tractorBeam->SetTractoring(object, point, carrier);
  for (Craft* craft : ChildCrafts(children)) craft->CancelDockingRecursive(object, point, carrier);
}

bool Craft::BeamsHold(const WorldObject* object) {
  // A beam that is merely aimed at the object does not count; it must be holding it.
  if (tractorBeam && tractorBeam->IsHolding() && tractorBeam->GetHeld() == object) return true;
  for (zObject* child : children) {
    if (Craft* craft = AsCraftObject(child); craft && craft->BeamsHold(object)) return true;
  }
  return false;
}

// tractorState is the id of the craft that holds this one, 0 for none. The query also tidies up:
// if craft 42 took it and can no longer be found, the state is cleared and the next call ends at
// the first line.
bool Craft::IsHeldByBeam() {
  if (tractorState == 0) return false;
  Dimension* world = GetWorld();
  Craft* holder = world ? AsCraftObject(world->FindObjectById(tractorState, false)) : nullptr;
  if (holder && holder->BeamsHold(this)) return true;
  // The craft that took it is gone, or its beams let go without a word.
  tractorState = 0;
  tractorFlag = false;
  return false;
}
