// A craft's small operations: throttle and forces, the mount's reference frame, the target
// and its lock counter, shield queries; its wing, battle stations, alert, arrival events,
// affiliation and entry into a world; its radio and the answers to the player's orders.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "ai/affiliation.h"
#include "ai/ai_mind.h"
#include "ai/worldsim/sim_unit.h"
#include "craft/craft.h"
#include "craft/shield_generator.h"
#include "craft/targeting_computer.h"
#include "engine/core/engine.h"
#include "object/type_codes.h"
#include "objects/object_info.h"
#include "objects/object_settings.h"
#include "objects/position_units.h"
#include "platform/win/exit.h"
#include "platform/win/messagebox.h"
#include "world/craft_relations_epoch.h"
#include "world/dimension.h"

// The force acts as an impulse: force divided by mass goes straight into the velocity, with no
// frame time in it, so a caller applying it each frame must scale it first. A mass of exactly 0 is
// stored as 1 for good, not just for this call.
void Craft::ApplyForce(const Vector& force) {
  if (mass_ == 0.0f) mass_ = 1.0f;
  velocity_ += force / GetSafeMass();
}

void Craft::AdjustThrottle(float delta) { throttle = std::clamp(throttle + delta, 0.0f, 1.0f); }

// The order matters: the base class changes the velocity, the engine flames are fed after that,
// and lastVelocity then takes the value that already includes this thrust.
void Craft::Thrust(float a, float b) {
  WorldObject::Thrust(a, b);
  FeedEngineFlames();
  lastVelocity = velocity_;
}

// Both axes are normalized but not made perpendicular, so frameRight has unit length only when up
// and forward are at right angles. The angle range goes back to the craft's full limits, dropping
// any narrower one.
void Craft::SetReferenceFrame(const Vector& up, const Vector& forward) {
  frameUp = up.GetNormalized();
  frameForward = forward.GetNormalized();
  frameRight = frameUp.GetCrossWith(frameForward);
  frameAngleLow = angleLowLimit;
  frameAngleHigh = angleHighLimit;
}

WorldObject* Craft::GetTarget() {
  Dimension* world = GetWorld();
  return world ? world->ResolveHandle(targetHandle) : nullptr;
}

// Only the current target gathers lock time; calls for another object are ignored. A negative
// timer is raised to 0 before adding, so -1 plus 0.1 gives 0.1 and not -0.9.
void Craft::AccumulateTargetTime(WorldObject* object, float amount) {
  if (!object || object->GetId() != targetHandle.id) return;
  if (lockTimer < 0.0f) lockTimer = 0.0f;
  lockTimer += amount;
}

// The target travels as an index into the world's object table. Without a world or target the
// index is -1, which the kTakeTarget branch of SendMessage turns into a cleared target, so the
// children lose theirs too.
void Craft::ShareTargetWithChildren(bool onlyArmed) {
  Dimension* world = GetWorld();
  WorldObject* target = GetTarget();
  const std::int32_t index = world && target ? world->IndexOfObject(target) : -1;
  // The loop walks a copy, so a message that changes the child list cannot invalidate it.
  for (zObject* child : std::vector<zObject*>(children)) {
    Craft* craft = AsCraftObject(child);
    if (!craft || (onlyArmed && !craft->HasWeapons())) continue;
    craft->SendMessage(this, kTakeTarget, 10, index, 0, 0, 0);
  }
}

// Climbs while the parent is itself mounted and returns the last craft below an unmounted one. For
// a gun on a turret on an unmounted ship, the gun's answer is the turret, not the ship; the
// turret's answer is itself.
Craft* Craft::GetTopMountCarrier() {
  Craft* carrier = AsCraftObject(parent);
  if (!carrier || !carrier->mounted) return this;
  return carrier->GetTopMountCarrier();
}

// A craft without a generator counts as weak, in line with the strength and capacity of 0 reported
// below.
bool Craft::IsShieldWeak() const { return !shieldGenerator || shieldGenerator->IsWeak(); }

float Craft::GetShieldHp() const { return shieldGenerator ? shieldGenerator->GetStrength() : 0.0f; }

float Craft::GetShieldMaxHp() const {
  return shieldGenerator ? shieldGenerator->GetCapacity() : 0.0f;
}

zObject* Craft::GetTargetingComputerObject() const { return targetingComputer; }

float Craft::GetLockProgress(zObject* target) {
  return targetingComputer ? targetingComputer->GetLockProgress(AsWorld(target), this) : 0.0f;
}

float Craft::GetManeuverRate() const {
  // A speed-dependent arrival allowance; a craft without braking thrust (or mass, turn rate or
  // agility) divides by 1 instead of by 0.
  const float d = maxSublightVelocity * decelerationThrust / GetSafeMass();
  const float product = 0.15f * turnRate * agility_ * d;
  // With a speed of 100 and a product of 25 this gives 225 / 5 = 45. The test also catches a
  // negative product, whose square root would be NaN.
  return 2.25f * velocity_.GetLength() / std::sqrt(product > 0.0f ? product : 1.0f);
}

// ---- Wing --------------------------------------------------------------------------------------

void Craft::InitWingCommander(WorldObject* commander) {
  if (!commander) {
    wingCommander.id = 0;
    wingPosition = 0;
    return;
  }
  // The handle must be filled first: AssignWingPosition finds the wing by comparing
  // wingCommander.id.
  commander->GetHandleInto(wingCommander);
  AssignWingPosition();
  SetNumberOrAdd("wingcommander", static_cast<double>(commander->GetId()));
  SetNumberOrAdd("initialized", 0.0);
}

// Gives the craft the lowest free place, counted from 1, among the crafts of this world with the
// same commander. Places 1, 2 and 4 taken give 3; places 1, 2 and 3 give 4. A place of 0 means no
// commander or no world.
void Craft::AssignWingPosition() {
  Dimension* world = GetWorld();
  if (wingCommander.id <= 0 || !world) {
    wingPosition = 0;
    return;
  }
  std::vector<Craft*> wing;
  std::int32_t highest = 0;
  for (std::int32_t i = 0; i < world->GetTableCount(); ++i) {
    Craft* other = AsCraftObject(world->GetObjectAt(i));
    // The craft skips itself, so its own old place counts as free and a second call may move it to
    // a lower one.
    if (!other || other == this || other->wingCommander.id != wingCommander.id) continue;
    wing.push_back(other);
    highest = std::max(highest, other->wingPosition);
  }
  if (highest == 0) {
    wingPosition = 1;
  } else {
    // Place n is marked at index n - 1. Members still at 0 have no place yet and mark nothing.
    std::vector<bool> taken(static_cast<std::size_t>(highest) + 1, false);
    for (Craft* other : wing) {
      if (other->wingPosition >= 1) taken[static_cast<std::size_t>(other->wingPosition - 1)] = true;
    }
    wingPosition = highest + 1;
    for (std::int32_t place = 0; place < highest; ++place) {
      if (!taken[static_cast<std::size_t>(place)]) {
        wingPosition = place + 1;
        break;
      }
    }
  }
  // A consistency check: the place chosen above is held by no one in the list, so a match means
  // the indexing is broken, and the program ends with a message. Members that have a parent are
  // not checked.
  for (Craft* other : wing) {
    if (other->GetParent() || other->wingPosition != wingPosition) continue;
    const std::string text = std::string("Wingman indexing failed!! ") + GetFullName() +
                             "==" + other->GetFullName() + " " +
                             std::to_string(other->wingPosition);
    MessageBoxA(nullptr, text.c_str(), "Fatal error", 0);
    plat::Exit(plat::kExitFatalData, plat::ExitKind::Fatal);
  }
}

// Returns an offset, not a place in the world: the formation offset of this wing place, scaled by
// the sum of both radii. Radii of 10 and 30 scale it by 40. A missing world or leader gives a zero
// vector.
Vector Craft::WingFormationPosition() {
  Dimension* world = GetWorld();
  if (!world) return Vector();
  Craft* leader = AsCraftObject(world->ResolveHandle(wingCommander));
  if (!leader) return Vector();
  return WingFormationOffset(wingPosition) * (GetRadius() + leader->GetRadius());
}

// ---- Battle stations -----------------------------------------------------------------------

void Craft::SetBattleStations(bool on, std::int32_t mask) {
  // Children switch before their carrier, so a mount that borrows a target below sees the one its
  // carrier held before its own turn.
  for (zObject* child : std::vector<zObject*>(children)) {
    if (Craft* craft = AsCraftObject(child)) craft->SetBattleStations(on, mask);
  }
  // Bit 0 of the mask lets a craft switch. The children get the same mask, so without that bit the
  // whole tree stays as it was.
  if ((mask & 1) == 0) return;
  battleStations = on;
  // Switching on clears the timer at once; switching off winds it back to the full activationTime.
  activationTimer = on ? 0.0f : activationTime;
  if (!on) {
    mountedMode = 0;
    if (mounted) SetTarget(nullptr, true);
    return;
  }
  Craft* carrier = AsCraftObject(parent);
  // A mount that already has a target keeps it; only an idle one takes its carrier's.
  if (mounted && carrier && !GetTarget()) SetTarget(carrier->GetTarget(), true);
}

void Craft::SetBattleStationsUpward(bool on, std::int32_t mask) {
  // Only the mounted crafts on the way switch: an unmounted root keeps its tree as it was.
  for (Craft* craft = this; craft; craft = AsCraftObject(craft->parent)) {
    // Each call also runs down the tree, so the other crafts on a mounted carrier switch along
    // with this one.
    if (craft->mounted) craft->SetBattleStations(on, mask);
  }
}

// ---- Alert -----------------------------------------------------------------------------------

void Craft::RaiseAlert(Craft* source) {
  Affiliation* side = GetAffiliation();
  if (alertOn || !side || side->IsCraftDetected(this, -2, nullptr) == 0) return;
  // Set before the side is told, so a call that comes back to this craft stops at the test above.
  alertOn = true;
  // Only the craft that started the alert informs its side; one alerted by another craft does not
  // pass it on again.
  if (source == this) side->Alert(source);
  Engine* engine = ObjectEngine();
  // The player's own craft is left out: its battle stations are not switched by an alert.
  if (!engine || engine->playerCraft != this) SetBattleStations(true, 1);
  SetNumberOrAdd("alert", 1.0);
  if (AIMind* mind = AsAIMind(aiMind)) mind->EnterBattle();
}

// The reverse of RaiseAlert, but without the detection test: an alert can end whether or not the
// craft is detected.
void Craft::AlertOff(Craft* source) {
  Affiliation* side = GetAffiliation();
  if (!alertOn || !side) return;
  alertOn = false;
  if (source == this) side->Dealert(source);
  Engine* engine = ObjectEngine();
  if (!engine || engine->playerCraft != this) SetBattleStations(false, 1);
  SetNumberOrAdd("alert", 0.0);
  if (AIMind* mind = AsAIMind(aiMind)) mind->LeaveBattle();
}

// ---- Arrival, affiliation, scene -------------------------------------------------------------

void Craft::RaiseArrivalEvents() {
  Dimension* world = GetWorld();
  if (!world) return;
  // Without a world the flag stays set, so the arrival remains pending. From here on it is spent,
  // even if no place is found.
  arrivalPending = false;
  WorldObject* place = world->FindNearestObject(GetPosition(), true);
  Engine* engine = ObjectEngine();
  if (!place || !engine) return;
  if (engine->playerCraft == this) {
    // The symbols are written before the event is sent, so that whatever handles it can read them.
    // The player's craft may go on to raise the general "arrive" event as well.
    engine->SetWorldSimSymbol("player_arrive_starsystem", world->GetName());
    engine->SetWorldSimNumber("player_arrive_to", static_cast<float>(place->GetId()));
    engine->SetWorldSimSymbol("player_arrive_to_name", place->GetName());
    engine->SendObjectiveEvent("player_arrive");
  }
  // A unit's craft arrives once per place: the unit's tag names the place it came to last.
  if (!simUnit || simUnit->locationTag == place->GetName()) return;
  simUnit->SetNameTag(place->GetName());
  engine->SetWorldSimSymbol("arrive_starsystem", world->GetName());
  engine->SetWorldSimNumber("arrive_to", static_cast<float>(place->GetId()));
  engine->SetWorldSimSymbol("arrive_to_name", place->GetName());
  engine->SetWorldSimNumber("arrive_who", static_cast<float>(GetId()));
  engine->SetWorldSimSymbol("arrive_who_name", GetName());
  engine->SendObjectiveEvent("arrive");
}

// Setting the same side twice makes the previous one equal to the current one. Only a craft
// without a parent is flagged as changed. Write the side and rank through their setters, or the
// relations notice is skipped.
void Craft::SetAffiliation(AffiliationPort* affiliation) {
  previousAffiliation = currentAffiliation;
  currentAffiliation = affiliation;
  if (!parent) affiliationChanged = true;
  NoteCraftRelationsChange();
}

void Craft::SetRank(float rank) {
  rank_ = rank;
  NoteCraftRelationsChange();
}

Affiliation* Craft::GetAffiliation() const { return AsAffiliationObject(currentAffiliation); }

void Craft::OnChildDetached(WorldObject* /*child*/) {
  // From level 5 up, the craft depends on its children: it leaves the world once no active,
  // attached craft is left among them. Other kinds of children do not keep it there.
  if (childDependencyLevel_ <= 4) return;
  for (zObject* child : children) {
    Craft* craft = AsCraftObject(child);
    if (craft && craft->active && !craft->IsDetached()) return;
  }
  RemoveFromWorld(true);
}

void Craft::JoinDimension(DimensionPort* dimension) {
  // Comes first, because the steps below ask GetWorld for the world just joined.
  WorldObject::JoinDimension(dimension);
  if (shieldGenerator) shieldGenerator->AdoptOwnerScene();
  if (targetingComputer) targetingComputer->AdoptOwnerScene();
  for (CraftComponent* engine : engines) engine->AdoptOwnerScene();
  AdoptDriveScenes();
  Dimension* world = GetWorld();
  Affiliation* side = GetAffiliation();
  if (world && side) side->AddSystemRecord(world);
  if (AIMind* mind = AsAIMind(aiMind)) mind->SyncScriptsStarSystem();
  // Wing places are counted within one world, so the place is worked out anew here.
  if (wingCommander.id > 0 && world) AssignWingPosition();
  Engine* engine = ObjectEngine();
  if (!engine) return;
  if (world && engine->playerCraft == this) world->UpdateCraftRelations();
  for (AffiliationPort* each : engine->affiliations) {
    AsAffiliationObject(each)->ForEachSystemRecord();
  }
}

// ---- Radio ---------------------------------------------------------------------------------

void Craft::TriggerEvent(const char* name) {
  if (AIMind* mind = AsAIMind(aiMind)) mind->FireEvent(name);
}

void Craft::ScoreKill(WorldObject* victim) {
  if (!victim) return;
  // Stored before the event, so that a script handling "score" can read the victim's id.
  SetNumberOrAdd("scored_kill_id", static_cast<double>(victim->GetId()));
  TriggerEvent("score");
}

// Chatter is held back by the side's ChatterDue; answers to the player call SayPhrase directly and
// skip that limit.
void Craft::Say(const char* key, bool onlyIfPlayerDetects) {
  Affiliation* side = GetAffiliation();
  if (!side || !side->ChatterDue() || models_.empty()) return;
  SayPhrase(key, onlyIfPlayerDetects);
}

// Returns true only when a phrase was printed, which lets AnswerOrder try a second key after a
// failure. The speaker's own phrases are tried before those of its fallback.
bool Craft::SayPhrase(const char* key, bool onlyIfPlayerDetects) {
  if (!speaker_ || models_.empty()) return false;
  Engine* engine = ObjectEngine();
  if (!engine) return false;
  if (onlyIfPlayerDetects) {
    Craft* player = AsCraftObject(engine->playerCraft);
    if (!player || !player->CanDetect(this, false)) return false;
  }
  SpeakerInfo* holder = speaker_->GetSpeakerReference();
  if (!holder) return false;
  const char* phrase = holder->GetPhrases().PickPhrase(key, -1);
  if (!phrase && holder->GetFallback())
    phrase = holder->GetFallback()->GetPhrases().PickPhrase(key, -1);
  if (!phrase) return false;
  engine->PrintText(phrase, speaker_->AsPort(), this);
  return true;
}

void Craft::AnswerWingmanRequest(const char* request, bool answer) {
  const std::string text(request ? request : "");
  // A script of the craft's own that handles the request answers it.
  if (AIMind* mind = AsAIMind(aiMind); mind && mind->HasEventHandler(text.c_str())) {
    TriggerEvent(text.c_str());
    return;
  }
  if (text == "req_status") {
    const float ratio = hitpoints_ / (maxHitpoints_ > 0.0f ? maxHitpoints_ : 1.0f);
    // 70 of 100 hitpoints gives 0.7, minor damage; 60 gives 0.6, major damage.
    SayPhrase(ratio > 0.99f   ? "status-ok"
              : ratio > 0.66f ? "status-minor-damage"
                              : "status-major-damage",
              false);
  } else if (text == "req_cover" || text == "req_attack") {
    AnswerOrder(text == "req_cover", answer);
  } else {
    // Any other request serves as the phrase key itself.
    SayPhrase(text.c_str(), false);
  }
}

void Craft::AnswerOrder(bool cover, bool answer) {
  Engine* engine = ObjectEngine();
  Craft* player = AsCraftObject(engine ? engine->playerCraft : nullptr);
  Affiliation* side = GetAffiliation();
  if (!side || !player || !player->GetAffiliation()) return;
  // The craft obeys its wing commander whatever the rank, and anyone else only with a strictly
  // higher rank: equal ranks refuse.
  if (player->GetRank() <= rank_ && wingCommander.id != player->GetId()) {
    // A refusal to cover is always spoken; one to attack only when an answer is wanted.
    if ((cover || answer) && !SayPhrase("negative-superior", true)) SayPhrase("negative", true);
    return;
  }
  if (!cover) {
    SetTarget(player->GetTarget(), true);
    if (answer) SayPhrase("ok", true);
    return;
  }
  // The nearest armed, independent craft of an enemy side that targets the player.
  Craft* attacker = nullptr;
  float nearest = 0.0f;
  Dimension* world = GetWorld();
  for (std::int32_t i = 0; world && i < world->GetTableCount(); ++i) {
    Craft* craft = AsCraftObject(world->GetObjectAt(i));
    if (!craft || craft->IsSuspended() || craft->targetHandle.id != player->GetId() ||
        !side->IsEnemy(craft->GetAffiliation()) || !craft->IsIndependent() ||
        !craft->HasWeapons()) {
      continue;
    }
    // Distance is measured from this craft, not from the player, so it takes the attacker it is
    // closest to itself.
    const float d = CellUnitsBetween(craft->GetPosition(), GetPosition()).GetLength();
    // The first match is taken whatever its distance, since nearest means nothing until an
    // attacker is set.
    if (!attacker || d < nearest) {
      attacker = craft;
      nearest = d;
    }
  }
  if (!attacker) {
    if (answer) SayPhrase("negative", true);
    return;
  }
  if (answer) SayPhrase("ok", true);
  SetTarget(attacker, true);
}
