/*
 * Moves a craft through a jump as a state machine that Update steps each frame: kIdle, kTravel,
 * kHandOver, kExit and back to kIdle. SetDestination fixes the start, the vector and the duration,
 * so it has to run before EnterHyperspace starts the travel. Until ExitHyperspace gives the craft
 * its velocity and collision back, the drive places it directly with SetPosition. elapsed_ counts
 * first the travel and then the slide, while Arrive picks start_ and destination_ anew between the
 * two. The two tunnel elements exist only for a jump that was on view, and their size and motion
 * come from jumpFactor_ and the travel curve.
 */
#include "craft/hyperdrive.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/geometry.h"
#include "craft/craft.h"
#include "craft/hyperspace_tunnel.h"
#include "craft/kept_for_run.h"
#include "craft/numeric_event.h"
#include "engine/core/engine.h"
#include "engine/sound/sound_driver.h"
#include "object/type_codes.h"
#include "objects/light.h"
#include "objects/model_object.h"
#include "objects/object_settings.h"
#include "objects/position_units.h"
#include "platform/render/halcyx3d.h"
#include "world/animators.h"
#include "world/dimension.h"

namespace {

// At the midpoint of the travel, p = 0.5, this gives s = 0.7071 and s * s = 0.5, which is what
// makes the two halves of the curve in Travel meet.
constexpr double kSqrt2AsFloat = 1.4142135381698608;
constexpr float kSlideSeconds = 2.0f;

// start + the vector scaled by k, each axis in double and renormalised.
Position Along(const Position& start, const Position& vector, double k) {
  return Position{PositionAxis::AddOffset(start.x, vector.x.ToDouble() * k),
                  PositionAxis::AddOffset(start.y, vector.y.ToDouble() * k),
                  PositionAxis::AddOffset(start.z, vector.z.ToDouble() * k)};
}

// The craft in hyperspace is no obstacle to its own way out: it is left out of the search.
Position FreeSpot(Dimension* world, const Position& wanted, float radius, WorldObject* jumper) {
  if (!world) return wanted;
  Position result;
  return world->FindFreePosition(result, wanted, radius, jumper);
}

SoundDriver* Sound() {
  Engine* engine = ObjectEngine();
  return engine ? engine->activeSoundDriver : nullptr;
}

}  // namespace

Hyperdrive::Hyperdrive() { Hyperdrive::SetDefaults(); }

Hyperdrive::Hyperdrive(const char* name, const char* configText)
    : CraftComponent(name, configText) {
  // A virtual call from the base constructor cannot reach this class, so its own defaults are set
  // here; speed_ starts at 5 whatever the text held.
  Hyperdrive::SetDefaults();
}

Hyperdrive::~Hyperdrive() {
  // Elements a world holds go with the world; the others would have no one left to delete them.
  for (HyperspaceTunnel* element : {firstTunnel_, secondTunnel_}) {
    if (element && !element->IsHeldByWorld()) HyperspaceTunnel::Discard(element);
  }
  // Cleared before the base destructors run, so that they find no parent to turn to.
  parent = nullptr;
}

// The tunnel pointers are dropped without a delete, so this belongs on a drive that has no
// elements yet. The type code is set after the base call because AsHyperdrive recognises a drive
// by it.
void Hyperdrive::SetDefaults() {
  CraftComponent::SetDefaults();
  owner_ = nullptr;
  speed_ = 5.0f;
  distance_ = 0.0;
  firstTunnel_ = secondTunnel_ = nullptr;
  state_ = kIdle;
  typeCode = kTypeHyperdrive;
}

// Of this class's own fields only the speed goes over: a copy takes no part in a jump under way
// and shares no tunnel elements. A source that is not a hyperdrive leaves the speed alone.
void Hyperdrive::Clone(zObject* source) {
  CraftComponent::Clone(source);
  if (Hyperdrive* other = AsHyperdrive(source)) speed_ = other->speed_;
}

zObject* Hyperdrive::Duplicate() {
  auto* copy = new Hyperdrive(GetName(), "");
  copy->Clone(this);
  return copy;
}

// ---- Commands ------------------------------------------------------------------------------

void Hyperdrive::SetDestination(const Position& requested) {
  if (!owner_) return;
  // Asks for room of ten craft radii, 200 units for a radius of 20; Arrive searches again with
  // five.
  destination_ = FreeSpot(GetWorld(), requested, owner_->GetRadius() * 10.0f, owner_);
  // During a jump only the destination changes. The craft still flies the old path for the old
  // time, and Arrive then sets it down near the new point.
  if (state_ != kIdle) return;
  start_ = owner_->GetPosition();
  jumpVector_ = destination_ - start_;
  // The length is taken in cells, whole cells plus the offset as a fraction of one, and turned
  // into world units at the end: 3 cells by 4 cells gives 5 times kCellSize.
  const double x = jumpVector_.x.cells + jumpVector_.x.offset / PositionAxis::kCellSize;
  const double y = jumpVector_.y.cells + jumpVector_.y.offset / PositionAxis::kCellSize;
  const double z = jumpVector_.z.cells + jumpVector_.z.offset / PositionAxis::kCellSize;
  distance_ = PositionAxis::kCellSize * std::sqrt(x * x + y * y + z * z);
  // At speed 5 the craft covers 450,000,000 units a second, so 9,000,000,000 units take 20
  // seconds. Jumps below 2,250,000,000 units are stretched to the minimum of 5.
  duration_ = static_cast<float>(distance_ / (speed_ * kUnitsPerSpeed));
  if (duration_ < 5.0f) duration_ = 5.0f;
  elapsed_ = 0.0f;
}

// Relies on SetDestination having run for this jump: Arrive leaves duration_ at 0, and with that
// the first Update would end the travel at once.
void Hyperdrive::EnterHyperspace() {
  if (!owner_ || state_ != kIdle) return;
  state_ = kTravel;
  elapsed_ = 0.0f;
  Activate();
  owner_->TriggerEvent("enter-hyperspace");
  owner_->inHyperspace = true;
  // Out of normal space the craft touches nothing: the drive places it, and its velocity says
  // nothing of that motion (a long frame would sweep it through whatever lies behind).
  owner_->SetNoCollision(true, false);
  TellWingmen();
  jumpDirection_ = WorldUnitsBetween(destination_, owner_->GetPosition()).GetNormalized();
  // The rotation is built from the reversed direction so that the craft's forward axis points at
  // the destination; Arrive does the same.
  owner_->SetDirection(RotationFromDirection(-jumpDirection_, 0.0f));
  // A radius of 90 gives (9 + 1) * 0.1 = 1. It must be set before the view is switched on, because
  // ShowTunnel sizes new elements with it.
  jumpFactor_ = (owner_->GetRadius() * 0.1f + 1.0f) * 0.1f;
  if (CameraOnOwnerTree()) SetHyperspaceView(true);
  SpawnCloud(false);
  Dimension* world = owner_->GetWorld();
  WorldObject* left = world ? world->FindNearestObject(owner_->GetPosition(), false) : nullptr;
  Engine* engine = ObjectEngine();
  if (left && engine) {
    // Both numbers are stored before the event goes out, so that whoever handles it can already
    // read them.
    engine->SetWorldSimNumber("left", static_cast<float>(left->GetId()));
    engine->SetWorldSimNumber("leaver", static_cast<float>(owner_->GetId()));
    engine->SendObjectiveEvent("left");
  }
}

// Wingmen are given the id of the object nearest the destination, not the point itself; if no
// object is found they are told nothing.
void Hyperdrive::TellWingmen() {
  Dimension* world = owner_->GetWorld();
  WorldObject* nearest = world ? world->FindNearestObject(destination_, true) : nullptr;
  if (!nearest) return;
  for (std::int32_t i = 0; i < world->GetTableCount(); ++i) {
    Craft* craft = AsCraftObject(world->GetObjectAt(i));
    // Only crafts without a parent count, and only those whose wing commander is this owner.
    if (!craft || craft->GetParent() || craft->wingCommander.id != owner_->GetId()) continue;
    craft->SetNumberOrAdd("wingcommander_dest", static_cast<double>(nearest->GetId()));
  }
}

void Hyperdrive::ExitHyperspace() {
  // The drive goes idle before the owner is checked, so one that lost its craft does not stay
  // stuck in a jump.
  state_ = kIdle;
  Deactivate();
  if (!owner_) return;
  owner_->TriggerEvent("exit-hyperspace");
  owner_->inHyperspace = false;
  owner_->RestoreNoCollision();
  // Time sped up again during the slide would carry the player's craft on, unseen, into
  // whatever lies ahead: it runs at its normal rate again here, as at the arrival.
  Engine* engine = ObjectEngine();
  if (engine && engine->playerCraft == owner_) engine->PerformAction(-5, 0, 0);
  owner_->SetVelocity(jumpDirection_ * owner_->maxSublightVelocity);
  // After a full jump HandOver has already emptied both pointers; this covers an exit called
  // earlier.
  RemoveTunnel();
  owner_->arrivalPending = true;
}

// ---- The frame -----------------------------------------------------------------------------

void Hyperdrive::Update(float dt) {
  if (!deviceActive_ || state_ == kIdle || !owner_) return;
  // A path search that took the craft out of collision for a moment puts it back.
  if (owner_->inHyperspace && !owner_->HasNoCollision()) owner_->SetNoCollision(true, false);
  switch (state_) {
    case kTravel:
      // Tested before Travel divides by duration_: p stays below 1 there, and a duration of 0 goes
      // straight to Arrive.
      if (elapsed_ >= duration_) {
        Arrive();
        return;
      }
      Travel(dt);
      break;
    case kHandOver:
      HandOver();
      break;
    case kExit:
      // Placed before the time is added, so the first frame of the slide shows the craft exactly
      // at start_.
      Slide();
      elapsed_ += dt;
      break;
    default:
      break;
  }
  RunCountdown(dt);
}

void Hyperdrive::Arrive() {
  Dimension* world = GetWorld();
  const float radius = owner_->GetRadius();
  duration_ = 0.0f;
  // Other objects may have moved since the spot was chosen, so it is searched again from the
  // stored one.
  destination_ = FreeSpot(world, destination_, radius * 5.0f, owner_);
  const Vector forward = owner_->GetForwardAxis();
  // The slide starts far enough back to be seen: with a radius of 20 and a top speed of 300 that
  // is 400 units behind the destination, covered in two seconds.
  const Position behind =
      Position::AddVector(destination_, forward, -(radius * 5.0 + owner_->maxSublightVelocity));
  start_ = FreeSpot(world, behind, radius * 5.0f, owner_);
  owner_->SetPosition(start_);
  // FreeSpot may have shifted either end, so the direction is taken again from the real positions;
  // Slide and the exit velocity must agree with it.
  jumpDirection_ = WorldUnitsBetween(destination_, owner_->GetPosition()).GetNormalized();
  owner_->SetDirection(RotationFromDirection(-jumpDirection_, 0.0f));
  for (HyperspaceTunnel* element : {firstTunnel_, secondTunnel_}) {
    if (!element) continue;
    element->SetShown(false);
    element->motion = element->motion * 0.6f + jumpDirection_ * 0.4f;
  }
  Engine* engine = ObjectEngine();
  if (engine && engine->playerCraft == owner_) engine->PerformAction(-5, 0, 0);
  state_ = kHandOver;
}

void Hyperdrive::Travel(float dt) {
  // The path speeds up to the middle and slows down after it: p = 0.25 gives k = 0.125, 0.5 gives
  // 0.5 and 0.75 gives 0.875. s rises and falls with the speed, so the tunnel motion and the sound
  // use it too.
  const double p = static_cast<double>(elapsed_) / static_cast<double>(duration_);
  const double s = kSqrt2AsFloat * (p < 0.5 ? p : 1.0 - p);
  const double k = p < 0.5 ? s * s : 1.0 - s * s;
  travelPosition_ = Along(start_, jumpVector_, k);

  Engine* engine = ObjectEngine();
  Dimension* world = GetWorld();
  ModelObject* background = world ? world->GetHyperspaceBackground() : nullptr;
  if (background && engine && engine->playerCraft == owner_) {
    if (RenderModel* model = background->GetRendererModel()) {
      // q climbs from 0.005 at the start to 1 at the midpoint and falls back. The background grows
      // with it from about 0.02 to 1.02 in size, while its material level drops to 0 at the
      // middle.
      const float q = 1.0f - std::fabs(0.5f - static_cast<float>(p)) * 1.99f;
      model->SetRotation(RotationFromDirection(-jumpDirection_, elapsed_ * 0.1f));
      const float size = q * q + 0.02f;
      model->SetScale(Scale(size, size, size));
      RenderMaterial* material =
          model->Meshes().empty() ? nullptr : model->Meshes().front()->GetMaterial();
      if (material) {
        material->SetLevel(1.0f - q);
        material->SetColor(Color(1.0f - q, 0.5f + q, q));
        material->SetBColor(Color(1.0f - q, 0.5f + q, q));
      }
    }
  }
  const Vector forward = owner_->GetForwardAxis();
  // The blend below works per frame, not per second, so a frame in which no time passes must not
  // pull the motion any further.
  if (dt > 0.0f) {
    // Each frame keeps 60 percent of the old motion and takes 40 percent of the new. The second
    // element aims at 0.6 of the speed, so the two tubes scroll at different rates.
    const float v = static_cast<float>(duration_ * kUnitsPerSpeed * s * jumpFactor_) + 10.0f;
    if (firstTunnel_) firstTunnel_->motion = firstTunnel_->motion * 0.6f + forward * v * 0.4f;
    if (secondTunnel_) {
      secondTunnel_->motion = secondTunnel_->motion * 0.6f + forward * 0.6f * v * 0.4f;
    }
  }
  owner_->SetPosition(travelPosition_);
  elapsed_ += dt;
  SoundDriver* sound = Sound();
  if (sound && world && world->GetCameraTarget() == owner_) {
    // The floor of 0.1 under s keeps the factor at about 0.48 at both ends of the path; it peaks
    // near 1.27 in the middle.
    const float factor = std::sqrt(std::max(static_cast<float>(s), 0.1f)) * 1.5f + 0.01f;
    sound->PlaySample3D(8001, GetId(), owner_->GetPosition(), owner_->GetWorldVelocity(), factor,
                        1.0f);
  }
}

void Hyperdrive::HandOver() {
  owner_->SendMessage(this, kHopEnded, 4, 0, 0, 0, 0);
  // Update skips an inactive drive, so it is activated again after the other parts have reacted to
  // the message; the slide depends on it.
  Activate();
  state_ = kExit;
  elapsed_ = 0.0f;
  // The look is switched off for the tree that has it, also when the camera left it meanwhile.
  if (viewOn_ || CameraOnOwnerTree()) SetHyperspaceView(false);
  RemoveTunnel();
  SpawnCloud(true);
}

void Hyperdrive::Slide() {
  if (elapsed_ < kSlideSeconds) {
    // Even motion, unlike the travel: after 0.5 seconds a quarter of the way is done.
    owner_->SetPosition(Along(start_, destination_ - start_, elapsed_ / kSlideSeconds));
  } else {
    // The slide ends on the destination, also when a long frame stepped past its end.
    owner_->SetPosition(destination_);
    ExitHyperspace();
  }
}

// ---- Messages ------------------------------------------------------------------------------

void Hyperdrive::SendMessage(zObject* sender, std::int32_t id, std::int32_t hops, std::int32_t a,
                             std::int32_t b, std::int32_t c, std::int32_t d) {
  if (id == kStartHop) {
    if (!owner_) return;
    // The order matters, since EnterHyperspace uses the path set here. In a running jump the
    // second call returns at once and only the destination has moved.
    SetDestination(owner_->destinationPosition);
    EnterHyperspace();
    return;
  }
  if (id == kEndHop) {
    // Only a jump under way can be cut short: an idle drive must not slide to a stale start,
    // and one already handing over or sliding is past the point the message stands for.
    if (state_ == kTravel) state_ = kHandOver;
    return;
  }
  if (id == kCameraChanged) {
    // Without an element this jump was never on view, or its tunnel is already gone, and there is
    // no look to switch.
    if (!firstTunnel_) return;
    WorldObject* holder = AsWorld(firstTunnel_->GetParent());
    Dimension* world = owner_ ? owner_->GetWorld() : nullptr;
    if (world) {
      std::string text = "vpp (hd) ";
      text += holder ? holder->GetName() : "";
      bool found = false;
      for (std::int32_t i = 0; holder && i < holder->GetChildCount(); ++i) {
        zObject* child = holder->GetChildren()[i];
        if (child && child->GetId() == firstTunnel_->GetId()) {
          text += " found at " + std::to_string(i);
          found = true;
        }
      }
      if (!found) text += " lost";
      world->debugText = text.c_str();
      zObject* target = world->GetCameraTarget();
      // A camera on some other craft's tree matches neither branch: viewOn_ stays set, and
      // HandOver switches the look off at the end.
      if (!target) {
        SetHyperspaceView(false);
      } else if (target->GetRoot() == owner_->GetRoot()) {
        SetHyperspaceView(true);
      }
    }
    return;
  }
  zObject::SendMessage(sender, id, hops, a, b, c, d);
}

void Hyperdrive::HandleEvent(Message* event) { HandleNumericEvent(*this, event, "hyperdrive"); }

// ---- The hyperspace look -------------------------------------------------------------------

bool Hyperdrive::CameraOnOwnerTree() const {
  // Roots are compared, so a camera on a part of the craft counts as well. The travel sound and
  // the tunnel's hidden mode ask for the owner itself.
  Dimension* world = owner_ ? owner_->GetWorld() : nullptr;
  zObject* target = world ? world->GetCameraTarget() : nullptr;
  return target && target->GetRoot() == owner_->GetRoot();
}

HyperspaceTunnel* Hyperdrive::ShowTunnel(HyperspaceTunnel* element, const char* name,
                                         bool withLights) {
  if (!element) {
    Dimension* world = owner_->GetWorld();
    element = new HyperspaceTunnel(name, "config=effects.hyperspace-element", withLights,
                                   jumpFactor_ * 10.0f);
    element->SetNoCollision(true, true);
    // The element looks up its world through its parent, so this has to come before SetHiddenMode
    // and SetShown, which do nothing lasting without one.
    element->zObject::SetParent(owner_);
    element->SetHiddenMode(!world || world->GetCameraTarget() != owner_);
    element->SetSuspended(false);
    element->JoinDimension(world);
  }
  element->SetShown(true);
  return element;
}

void Hyperdrive::SetHyperspaceView(bool on) {
  Dimension* world = owner_ ? owner_->GetWorld() : nullptr;
  if (!world) return;
  Engine* engine = ObjectEngine();
  RenderModel* ownModel = owner_->GetModelCount() > 0 ? owner_->GetRenderModel(0) : nullptr;
  Light* flare = world->GetLensFlare();
  viewOn_ = on;
  if (on) {
    firstTunnel_ = ShowTunnel(firstTunnel_, "hspct", true);
    secondTunnel_ = ShowTunnel(secondTunnel_, "hspct2", false);
    ModelObject* background = world->GetHyperspaceBackground();
    world->SetSceneBackground(background ? background->GetRendererModel() : nullptr);
    // The owner is made visible after everything is hidden; the other way round it would vanish
    // too. The tunnel elements set their own visibility again in each Update.
    world->HideAllObjects();
    owner_->SetVisible(true, false);
    if (RenderScene* scene = world->GetWorldScene())
      scene->SetAmbientColor(Color(0.3f, 0.6f, 0.9f));
    if (ownModel) ownModel->SetLightSwitch(world->GetSunElement(), true);
    if (flare) flare->JoinDimension(nullptr);
  } else {
    // The elements are only hidden here, so the look can come back during the same jump;
    // RemoveTunnel ends them.
    for (HyperspaceTunnel* element : {firstTunnel_, secondTunnel_}) {
      if (element) element->SetShown(false);
    }
    world->ShowAllObjects();
    ModelObject* normal = world->GetBackgroundModel();
    world->SetSceneBackground(normal ? normal->GetRendererModel() : nullptr);
    world->SetFogActive(world->IsFogActive());
    if (ownModel) ownModel->SetLightSwitch(world->GetSunElement(), owner_->IsInShadow());
    // The flare joins only if it is not in this world already, so switching off twice adds it
    // once.
    if (flare && flare->GetWorld() != world) flare->JoinDimension(world);
  }
  // Comes last, when the background and the visible objects are already those of the new look.
  if (engine && engine->renderer) engine->UpdateEnvironmentCube(world->GetScene2D());
}

// Discard accepts null. Emptying the pointers makes ShowTunnel build new elements for the next
// jump, sized with its own jumpFactor_.
void Hyperdrive::RemoveTunnel() {
  for (HyperspaceTunnel** element : {&firstTunnel_, &secondTunnel_}) {
    HyperspaceTunnel::Discard(*element);
    *element = nullptr;
  }
}

// ---- Clouds --------------------------------------------------------------------------------

void Hyperdrive::SpawnCloud(bool exit) {
  if (!owner_) return;
  Engine* engine = ObjectEngine();
  Dimension* world = owner_->GetWorld();
  zObject* prototype = engine ? engine->FindNamedEntry("hyperspace-cloud") : nullptr;
  if (!prototype) {
    // Made once and kept for the run: every later cloud is a copy.
    prototype = KeepForRun(new WorldObject("hspcp", "config=effects.hyperspace-exit"));
    if (engine) engine->AddNamedEntry(prototype, "hyperspace-cloud");
  }
  const float radius = owner_->GetRadius();
  // Stands in for a radius of 0 or less in the division for the light below.
  const float safeRadius = radius > 0.0f ? radius : 1.0f;
  const Vector forward = owner_->GetForwardAxis();
  const Vector up = owner_->GetUpAxis();
  auto* cloud = new WorldObject();
  cloud->Clone(prototype);
  // A copy leaves "targetable" out: the clouds keep the prototype's, so that the configuration's
  // "targetable=0" makes them scenery rather than targets labelled with their inner name.
  if (WorldObject* original = AsWorld(prototype)) cloud->SetTargetable(original->GetTargetable());
  cloud->SetScale(radius * 0.1f, radius * 0.1f, radius * 0.1f);
  // The entry cloud lies one radius ahead of the craft and faces forward; the exit cloud lies one
  // radius behind and faces back.
  const float sigma = exit ? 1.0f : -1.0f;
  cloud->SetPosition(Position::AddVector(owner_->GetPosition(), forward, -(radius * sigma)));
  cloud->typeCode = kTypeHyperspaceTunnel;
  cloud->SetDirection(RotationBetween(forward * (exit ? -1.0f : 1.0f), up));
  cloud->SetRotationDelta(Rotation(forward, 0.04f));
  cloud->SetCountdown(30.0f);
  cloud->AddController(new MaterialFadeAnimator(cloud));
  cloud->JoinDimension(world);

  // The light has no parent, so it does not hang on the cloud; its fade time matches the cloud's
  // countdown of 30.
  auto* light = new Light(nullptr, cloud->GetPosition(), Color(0.0f, 0.5f, 1.0f), radius * 0.07f,
                          nullptr, nullptr);
  light->CreateRenderLight(100000.0f, 50000.0f / safeRadius, 0.5f);
  light->JoinDimension(world);
  light->SetReflection(true);
  light->SetFlareDistance(1.0e9f);
  light->SetFadeTime(30.0f);

  if (SoundDriver* sound = Sound()) {
    // The last value grows with the craft, 0.5 for a radius of 50, and stops at 2 from a radius of
    // 200.
    sound->PlayOnFreeChannel3D(exit ? 8003 : 8002, cloud->GetPosition(), Vector(0.0f, 0.0f, 0.0f),
                               std::min(radius / 100.0f, 2.0f));
  }
}
