// The per-frame step of every object in a world: lifetime and death countdown, suspension by
// distance, scripts, the nearest-object scan, turning, moving and controllers.
#include <algorithm>
#include <cmath>

#include "object/type_codes.h"
#include "objects/position_units.h"
#include "objects/world_object.h"
#include "script/script_thread.h"
#include "world/animator.h"
#include "world/dimension.h"
#include "world/prefetch_ahead.h"

void WorldObject::Update(float dt) { UpdateOwn(dt, typeCode != kTypeShot); }

void WorldObject::UpdateOwn(float dt, bool scripted) {
  // The flags and values of the first line are stored only when they change: an object in steady
  // flight leaves that line clean.
  StoreChanged(transformValid_, false);
  if (!configLoaded_) LoadConfig();
  if (!dimension_) return;

  if (dying_) {
    countdown_ = dt + 0.01f + destroyTime_;
    dying_ = false;
  } else if (countdown_ > 0.0f) {
    countdown_ -= dt;
    if (countdown_ <= 0.0f) {
      countdown_ = 0.0f;
      OnKilled();
      if (WorldObject* parentObject = AsWorld(parent)) {
        DetachFromDimension();
        detached_ = true;
        parentObject->OnChildDetached(this);
      } else {
        RemoveFromWorld(true);
      }
      return;
    }
  }

  if (ignoreRangeSquared_ > 0.0f) {
    const float distance = dimension_->ToCameraSpace(position_).GetSquareLength();
    if (distance > ignoreRangeSquared_) {
      if (!suspended_) dimension_->SuspendObject(this, true);
    } else if (suspended_) {
      dimension_->SuspendObject(this, false);
    }
  } else if (suspended_) {
    dimension_->SuspendObject(this, false);
  }

  StoreChanged(collidedThisFrame_, false);
  StoreChanged(collided_, false);

  if (scripted) {
    RunScripts(dt);
    if (!parent && velocity_.GetSquareLength() > 10.0f && !suspended_) ScanForNearest();
  }

  StoreChanged(speed_, velocity_.GetLength());
  // An object that stands still (a turret riding on its craft) leaves its motion line clean.
  if (speed_ < 0.00001f) StoreChanged(velocity_, Vector());

  const float rates[3] = {yawRate_, pitchRate_, rollRate_};
  // An axis is read only for a rate that turns: the update of an object at rest (a craft's
  // camera, a rock) leaves the line of the axes unread.
  const Vector* axes[3] = {&up_, &right_, &forward_};
  float* deltas[3] = {&angleDelta_.x, &angleDelta_.y, &angleDelta_.z};
  for (int i = 0; i < 3; ++i) {
    if (rates[i] == 0.0f) continue;
    ddelta_ = ddelta_ * Rotation(*axes[i], dt * rates[i]);
    *deltas[i] += dt * rates[i];
    axesDirty_ = true;
  }
  if (axesDirty_) RebuildAxes();
  StoreChanged(yawRate_, 0.0f);
  StoreChanged(pitchRate_, 0.0f);
  StoreChanged(rollRate_, 0.0f);
  // The axes follow the direction at the next update; unturned, they hold already.
  if (!ddelta_.IsIdentity()) {
    ddelta_.Normalize();
    direction_ = direction_ * ddelta_;
    axesDirty_ = true;
  }

  if (speed_ > 0.0f) {
    position_ = Position::AddVector(position_, velocity_, dt);
    NoteMoved();
  }
  StoreChanged(transformValid_, false);
  RunControllers(dt);
  StoreChanged(transformValid_, false);
}

bool WorldObject::SettleAtRest() {
  // What this update left as it stands and what the next one would read: with all of it idle,
  // that update would write only what it has just written.
  // Motion and turn first: most objects that are not at rest fail there.
  const bool rest = speed_ == 0.0f && velocity_.GetSquareLength() == 0.0f && ddelta_.IsIdentity() &&
                    !axesDirty_ && yawRate_ == 0.0f && pitchRate_ == 0.0f && rollRate_ == 0.0f &&
                    configLoaded_ && dimension_ && !dying_ && !(countdown_ > 0.0f) &&
                    !(ignoreRangeSquared_ > 0.0f) && !suspended_ && !collided_ &&
                    !collidedThisFrame_ && !routinesRun_;
  // An object noted at rest before that no longer is has its other entries updated too.
  if (!rest) Stir();
  StoreChanged(atRest_, rest);
  return rest;
}

void WorldObject::Wake() const {
  atRest_ = false;
  if (dimension_) dimension_->NoteStirred(*this);
}

void WorldObject::RebuildAxes() {
  right_ = Vector(1.0f, 0.0f, 0.0f);
  up_ = Vector(0.0f, 1.0f, 0.0f);
  forward_ = Vector(0.0f, 0.0f, 1.0f);
  right_.Rotate(direction_);
  up_.Rotate(direction_);
  forward_.Rotate(direction_);
  axesDirty_ = false;
}

WorldObject::FrameLines WorldObject::GetFrameLines() const {
  using prefetch_ahead::LinesSpanning;
  // The table fields of the object record (id to type code) and the block of frame fields; the
  // table pointer's line too unless the object is plain (its frame makes no virtual call).
  const std::uint32_t record = LinesSpanning(this, &id, &typeCode + 1);
  const std::uint32_t table = IsPlain() ? 0u : 1u;
  FrameLines lines;
  lines.any = table | record | LinesSpanning(this, &transformValid_, &models_ + 1);
  lines.late = lines.any;
  // The update reads neither the models nor, without a parent, the cached world place.
  const std::uint32_t own =
      table | record | LinesSpanning(this, &transformValid_, &angleDelta_ + 1);
  const std::uint32_t cached =
      LinesSpanning(this, &cachedWorldPosition_, &cachedWorldPosition_ + 1);
  // A plain object that rides on a parent without moving or turning of its own (a craft's
  // camera) updates from its record, its flags and values and its motion up to the turn delta:
  // not its place, direction, axes or nearest object.
  const bool ridesAtRest = parent && velocity_.GetSquareLength() == 0.0f && yawRate_ == 0.0f &&
                           pitchRate_ == 0.0f && rollRate_ == 0.0f && ddelta_.IsIdentity();
  if (IsPlain() && ridesAtRest) {
    lines.update = record | LinesSpanning(this, &transformValid_, &dimension_ + 1) |
                   LinesSpanning(this, &velocity_, &ddelta_ + 1);
  } else {
    lines.update = own | (parent ? cached : 0u);
  }
  return lines;
}

void WorldObject::RunScripts(float dt) {
  if (!routinesRun_) return;
  std::vector<ScriptThread*>& scripts = rare_->scripts;
  for (std::size_t i = 0; i < scripts.size(); ++i) {
    ScriptThread* thread = scripts[i];
    if (!thread->Run(dt)) continue;
    scripts.erase(std::remove(scripts.begin(), scripts.end(), thread), scripts.end());
    NoteRoutines();
    delete thread;
    break;
  }
}

float WorldObject::ScanDistanceTo(WorldObject& other) {
  const Vector v = CellUnitsBetween(GetPosition(), other.GetPosition());
  return v.GetLength() * 10000.0f - (other.radius_ + radius_);
}

void WorldObject::ScanForNearest() {
  WorldObject* nearest = dimension_->ResolveHandle(nearestHandle_);
  nearestDistance_ = 0.0f;
  if (!nearest) {
    nearestHandle_.id = -1;
  } else {
    nearest->GetRadius();
    GetRadius();
    nearestDistance_ = ScanDistanceTo(*nearest);
  }
  zObject* root = GetRoot();
  const std::int32_t count = dimension_->GetTableCount();
  for (std::int32_t i = scanCursor_; i < scanCursor_ + 10; ++i) {
    if (i >= count) break;
    WorldObject* candidate = dimension_->GetObjectAt(i);
    if (!candidate || candidate->typeCode == kTypeShot || candidate->suspended_ ||
        candidate->noCollision_ || candidate->models_.empty()) {
      continue;
    }
    if (candidate == this || candidate == parent || candidate == nearest || candidate == root ||
        candidate->GetRoot() == this) {
      continue;
    }
    const float distance = ScanDistanceTo(*candidate);
    if (distance < nearestDistance_ || nearestHandle_.id < 1) {
      nearestHandle_.id = candidate->GetId();
      nearestHandle_.index = i;
      nearestDistance_ = distance;
      nearest = candidate;
    }
  }
  if (count < scanCursor_)
    scanCursor_ = 0;
  else
    scanCursor_ += 10;
}

void WorldObject::AddController(Animator* controller) {
  if (!controller) return;
  Stir();
  Rare().controllers.push_back(controller);
  routinesRun_ = true;
}

void WorldObject::RunControllers(float dt) {
  if (!HasControllers()) return;
  std::vector<Animator*>& controllers = rare_->controllers;
  Animator* head = controllers.front();
  bool allFinished = true;
  for (Animator* a = head; a;) {
    Animator* next = a->next;
    a->Update(dt, *dimension_);
    if (allFinished) allFinished = a->IsFinished();
    a = next;
  }
  if (!allFinished) return;
  controllers.erase(std::remove(controllers.begin(), controllers.end(), head), controllers.end());
  NoteRoutines();
  delete head;
}
