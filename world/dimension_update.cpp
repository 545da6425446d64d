// The dimension's per-frame passes: Update (scenes, threads, camera and shake, resumption,
// objects, planet shadows, shots, sun and flare, particles), LateUpdate (animators, queues, late
// updates) and ParticlePass (visual refresh, camera draw position, particles to the renderer).
#include <algorithm>
#include <cmath>

#include "core/geometry.h"
#include "craft/shot.h"
#include "engine/core/engine.h"
#include "objects/light.h"
#include "objects/model_object.h"
#include "objects/object_settings.h"
#include "objects/world_object.h"
#include "platform/render/halcyx3d.h"
#include "script/script_thread.h"
#include "world/animator.h"
#include "world/dimension.h"
#include "world/prefetch_ahead.h"

namespace {

// A position difference per axis in cell units (cells + offset / 10000), scaled by 10: the
// distance in thousands of units.
Vector ThousandsOfUnits(const Position& d) {
  auto axis = [](const PositionAxis& a) {
    return static_cast<float>((static_cast<double>(a.cells) + a.offset / 10000.0) * 10.0);
  };
  return Vector(axis(d.x), axis(d.y), axis(d.z));
}

}  // namespace

void Dimension::Update(float step) {
  Engine* engine = ObjectEngine();
  RenderScene* active = engine && engine->renderer ? engine->renderer->GetActiveScene() : nullptr;
  WorldSceneActive = scene_ && active == scene_;
  if (WorldSceneActive && !scenesAdopted_) AdoptScenes(scene_, scene2_);
  RunScriptThreads(step);
  WorldUpdateStep = step;
  UpdateThreatLevels();
  RefreshCamera();
  if (WorldSceneActive && scene_) {
    for (WorldObject* object : attachList_) AttachToScene(object);
    attachList_.clear();
    attachList_.shrink_to_fit();
    Vector view = viewDirection_, up = upVector_;
    if (cameraTarget_ && takeTargetRotation_) {
      view.Rotate(cameraRotation_);
      up.Rotate(cameraRotation_);
    }
    RenderCamera* camera = scene_->GetCamera();
    camera->SetViewDirection(view);
    camera->SetUp(up);
    smoothedStep_ = 0.2f * step + 0.8f * smoothedStep_;
    const float shake = 0.5f;
    if (cameraTarget_ && step > 0.0f) {
      const Vector velocity = cameraTarget_->GetVelocityRef();
      shakeAccumulator_ += velocity - targetLastVelocity_;
      targetLastVelocity_ = velocity;
      shakeAccumulator_ =
          smoothedStep_ < 1.0f ? shakeAccumulator_ * (1.0f - smoothedStep_) : Vector();
      const float k = shake * 10.0f;
      const Rotation r = Rotation(up, shakeAccumulator_.x * k) *
                         Rotation(view.GetCrossWith(up), shakeAccumulator_.y * k) *
                         Rotation(view, shakeAccumulator_.z * k);
      const Rotation inverse = r.GetInverse();
      Vector shakenView = view, shakenUp = up;
      camera->SetViewDirection(shakenView.Rotate(inverse));
      camera->SetUp(shakenUp.Rotate(inverse));
    }
    cameraValue_ = camera->GetValue();
  }
  ResumeSuspended();
  // Moves are noted only while the ball queries' grid is kept.
  if (nearGridBuilt_ && ++nearIdleFrames_ > kNearGridIdleFrames) nearGridBuilt_ = false;
  UpdateTable(step);
  UpdateShots(step);
  if (count_ < updateCursor_)
    updateCursor_ = 0;
  else
    updateCursor_ += 10;
  PlaceSun();
  SimulateParticles(step);
}

void Dimension::UpdateShots(float step) {
  // Moves left due by an update whose hit tests never ran come first, with that update's step
  // and camera.
  if (shotMovesDue_) {
    for (std::size_t i = 0; i < shotsMade_; ++i) MoveShotIfDue(i);
    shotMovesDue_ = false;
  }
  shotStep_ = step;
  bool cameraTaken = false;
  std::int32_t cameraCount = 0;
  const std::size_t count = shotsMade_;
  for (std::size_t i = 0; i < count; ++i) {
    // A shot in plain flight is read only when its life runs out (nor is its entry).
    const std::size_t ahead = i + prefetch_ahead::kAhead;
    if (ahead < count &&
        (!(shotFlags_[ahead] & kShotFliesPlain) || shotLives_[ahead] - step < 0.0f) &&
        shots_[ahead]) {
      prefetch_ahead::Lines(shots_[ahead], shotUpdateLines_);
    }
    if (shotFlags_[i] & kShotFliesPlain) {
      const float life = shotLives_[i] - step;
      if (!(life < 0.0f) && DefersShotMove(cameraTaken, cameraCount)) {
        shotLives_[i] = life;
        shotFlags_[i] = kShotMoveDue;
        shotMovesDue_ = true;
        continue;
      }
    }
    Shot* shot = shots_[i];
    if (!shot || !shot->IsActive()) continue;
    shot->Update(step);
    shotFlags_[i] = shot->NeedsModelSync() ? kShotSyncs : 0;
  }
}

bool Dimension::DefersShotMove(bool& cameraTaken, std::int32_t& cameraCount) {
  // Placed as the update's ToCameraSpace would place it.
  const Position& camera = ValidCameraPosition();
  if (!cameraTaken) {
    cameraTaken = true;
    cameraCount = cameraComputations_;
    shotCamera_ = camera;
  }
  return cameraComputations_ == cameraCount;
}

void Dimension::TestShotHits(float step) {
  // Shots handed out during the pass (in new entries) wait for the next one.
  const std::size_t count = std::min(shotsMade_, shots_.size());
  for (std::size_t i = 0; i < count; ++i) {
    const std::size_t ahead = i + prefetch_ahead::kAhead;
    if (ahead < count && shots_[ahead]) {
      prefetch_ahead::Lines(shots_[ahead], (shotFlags_[ahead] & kShotMoveDue)
                                               ? shotHitLines_ | shotUpdateLines_
                                               : shotHitLines_);
    }
    Shot* shot = shots_[i];
    if (!shot) continue;
    MoveShotIfDue(i);
    if (!shot->IsActive()) continue;
    shot->LateUpdate(step);
    if (shot->IsActive() && shot->FliesPlainIn(this)) {
      shotFlags_[i] |= kShotFliesPlain;
      shotLives_[i] = shot->lifeLeft;
    } else {
      shotFlags_[i] &= static_cast<std::uint8_t>(~kShotFliesPlain);
    }
  }
  shotMovesDue_ = false;
}

void Dimension::RunScriptThreads(float step) {
  for (std::size_t i = 0; i < threads_.size(); ++i) {
    ScriptThread* thread = threads_[i];
    if (!thread->Run(step)) continue;
    // At most one thread ends per frame; the ones after it wait for the next frame.
    threads_.erase(std::remove(threads_.begin(), threads_.end(), thread), threads_.end());
    delete thread;
    break;
  }
}

void Dimension::RefreshCamera() {
  cameraValid_ = false;
  cameraPosition_ = GetCameraPosition();
  cameraValid_ = true;
  if (cameraTarget_ && takeTargetRotation_) cameraRotation_ = cameraTarget_->GetWorldDirection();
}

void Dimension::ResumeSuspended() {
  if (suspended_.empty()) return;
  // The cursor stops at the end of the list (resumptions shorten it); there it starts again.
  if (suspendedCursor_ >= static_cast<std::int32_t>(suspended_.size())) suspendedCursor_ = 0;
  // Ten entries are examined; one that resumes leaves the list, and the next takes its index.
  std::int32_t index = suspendedCursor_;
  for (int examined = 0; examined < 10 && index < static_cast<std::int32_t>(suspended_.size());
       ++examined) {
    WorldObject* object = suspended_[index];
    if (object && object->active) {
      const float distance = ToCameraSpace(object->GetPositionRef()).GetSquareLength();
      if (distance < 0.9f * object->GetIgnoreRangeSquared()) {
        SuspendObject(object, false);
        continue;
      }
      object->UpdateInactive();
    }
    ++index;
  }
  suspendedCursor_ = index;
}

void Dimension::PrefetchEntry(std::int32_t index, std::uint32_t LineSet::*select) const {
  if (index < 0 || index >= count_) return;
  const auto at = static_cast<std::size_t>(index);
  if (const WorldObject* object = table_[at]) {
    prefetch_ahead::Lines(object, lineSets_[traits_[at].lineSet].*select);
  }
}

void Dimension::PrefetchUpdate(std::int32_t i) const {
  const std::int32_t ahead = i + prefetch_ahead::kAhead;
  if (ahead >= count_) return;
  const auto at = static_cast<std::size_t>(ahead);
  const WorldObject* object = table_[at];
  if (!object) return;
  const EntryTraits traits = traits_[at];
  if (traits.flags & kRestingEntry) {
    if (traits.flags & kPlaceCached) prefetch_ahead::Line<true>(object->GetRestLine());
    return;
  }
  const LineSet& lines = lineSets_[traits.lineSet];
  prefetch_ahead::Lines(object, lines.update);
  if (lines.parts == 0) return;
  prefetch_ahead::Lines(prefetch_ahead::LineStart(object) + 64 * prefetch_ahead::kPartLinesFrom,
                        lines.parts);
}

void Dimension::PrefetchAhead(std::int32_t i, bool nearest, bool latePass) const {
  using prefetch_ahead::kAhead;
  const std::int32_t ahead = i + kAhead;
  if (latePass) {
    // A plain object's entry is passed by unread.
    if (ahead < count_ && !(traits_[static_cast<std::size_t>(ahead)].flags & kPlainEntry)) {
      PrefetchEntry(ahead, &LineSet::late);
    }
  } else {
    PrefetchEntry(ahead, &LineSet::any);
  }
  const std::int32_t half = i + kAhead / 2;
  if (!nearest || half >= count_) return;
  if (const WorldObject* object = table_[static_cast<std::size_t>(half)]) {
    PrefetchEntry(object->GetNearestHandle().index, &LineSet::any);
  }
}

void Dimension::UpdateTable(float step) {
  TableWalk walk(*this);
  // The count and the entries are read again at each index: updates may add or remove objects.
  for (std::int32_t i = 0; i < count_; ++i) {
    PrefetchUpdate(i);
    const auto at = static_cast<std::size_t>(i);
    WorldObject* object = table_[at];
    if (!object) continue;
    // A plain object's update is the base's: called without asking the object for it. One at
    // rest (a craft's camera riding on it) gets only the part that changes anything, from the
    // line of its flags, and only when there is something to change: its memory is not read.
    const std::uint8_t flags = traits_[at].flags;
    if (flags & kRestingEntry) {
      if (flags & kPlaceCached) {
        object->UpdateAtRest();
        traits_[at].Set(kPlaceCached, false);
      }
    } else if (object->IsSuspended()) {
      object->UpdateInactive();
    } else if (flags & kPlainEntry) {
      UpdatePlain(*object, at, step);
    } else {
      object->Update(step);
    }
    if (table_[at] == object) TestShadow(*object, i);
  }
}

void Dimension::UpdatePlain(WorldObject& object, std::size_t at, float step) {
  object.WorldObject::Update(step);
  if (table_[at] == &object && object.SettleAtRest()) {
    traits_[at].Set(kRestingEntry, true);
    traits_[at].Set(kPlaceCached, false);
  }
}

void Dimension::TestShadow(WorldObject& object, std::int32_t index) {
  // The cursor first: it turns away all but a few objects without reading them.
  if (index < updateCursor_ || index > updateCursor_ + 10) return;
  if (object.IsSuspended() || object.GetModelCount() == 0 || object.GetParent()) return;
  bool shadow = false;
  for (WorldObject* body : bodies_) {
    if (body == &object || body->GetViewDistance() > 100.0f * body->GetRadius()) continue;
    const Vector toSun = ThousandsOfUnits(sunPosition_ - object.GetPosition()).GetNormalized();
    shadow = body->IsInRange(ToCameraSpace(object.GetPosition()), toSun, 9000000.0, 1.0f);
    if (shadow) break;
  }
  if (shadow == object.IsInShadow()) return;
  for (std::int32_t m = 0; m < object.GetModelCount(); ++m) {
    if (RenderModel* model = object.GetRenderModel(m)) model->SetLightSwitch(sunElement_, shadow);
  }
  object.SetInShadow(shadow);
}

void Dimension::PlaceSun() {
  if (!sunLight_) return;
  const Vector v = ThousandsOfUnits(sunPosition_ - GetCameraPosition());
  // The light travels from the sun towards the camera.
  sunLight_->SetOrientation(RotationFromDirection(v, 0.0f));
  if (!lensFlare_) return;
  lensFlare_->SetPosition(Position::FromVector(v * 0.001f));
  // A sun at the camera gives no flare size (no division by a zero distance).
  const float distance = std::sqrt(v.GetLength());
  lensFlare_->SetFlareSize(distance > 0.0f ? flareIntensity / distance : 0.0f);
}

void Dimension::SimulateParticles(float step) {
  const std::int32_t count = GetParticleCount();
  for (std::int32_t i = 0; i < count; ++i) {
    ParticleRecord& v = *records_[i];
    if (!v.live) continue;
    SimParticle& p = sim_[i];
    const Vector displacement = p.drift * step + p.velocity * step;
    p.remainingLife -= step;
    v.ageFraction = 1.0f - p.inverseLifetime * p.remainingLife;
    v.angle += step * spin_[i] * p.growthRate * p.currentAlpha;
    if (v.streakFactor > 0.0f) {
      const Vector m = (ToCameraSpace(p.position) - p.previousCameraSpace) * v.streakFactor;
      v.streakVector = v.streakVector * (1.0f - p.streakSmoothing) + m * p.streakSmoothing;
    }
    if (p.remainingLife <= 0.0f) {
      v.live = 0;
    } else {
      if (p.expansion > 1.0f) p.sizeFactor += (p.expansion - 1.0f) * p.drift.GetLength() * step;
      p.previousCameraSpace = ToCameraSpace(p.position);
      p.position = Position::AddVector(p.position, displacement);
    }
    if (p.wrapRadius > 0.0f && p.wrap) {
      const Vector c = ToCameraSpace(p.position);
      const float length = c.GetLength();
      if (length > p.wrapRadius) {
        const Vector offset = -c.GetNormalized() * (2.0f * p.wrapRadius - length);
        p.position = GetCameraPosition() + Position::FromVector(offset);
        p.previousCameraSpace = offset;
        v.streakVector = Vector();
      }
    }
  }
}

void Dimension::LateUpdate(float step) {
  RunAnimators(step);
  cameraValid_ = false;
  if (scene_) cameraValue_ = scene_->GetCamera()->GetValue();
  DrainQueues();
  {
    TableWalk walk(*this);
    for (std::int32_t i = 0; i < count_; ++i) {
      PrefetchAhead(i, false, true);
      // A plain object's late update does nothing: its entry is passed by unread.
      const auto at = static_cast<std::size_t>(i);
      if (traits_[at].flags & kPlainEntry) continue;
      WorldObject* object = table_[at];
      if (object && !object->IsSuspended()) object->LateUpdate(step);
    }
  }
  TestShotHits(step);
}

void Dimension::RunAnimators(float step) {
  if (animators_.empty()) return;
  Animator* head = animators_.front();
  bool allFinished = true;
  for (Animator* a = head; a; a = a->next) {
    a->Update(step, *this);
    if (allFinished) allFinished = a->IsFinished();
  }
  if (!allFinished) return;
  animators_.erase(std::remove(animators_.begin(), animators_.end(), head), animators_.end());
  delete head;
  if (animators_.empty()) {
    if (Engine* engine = ObjectEngine()) engine->PerformAction(-4, 0, 0);
  }
}

void Dimension::DrainQueues() {
  // Objects queued while this runs wait for the next late update.
  std::vector<WorldObject*> deletions;
  deletions.swap(deleteQueue_);
  for (WorldObject* object : deletions) {
    if (cameraTarget_ && cameraTarget_->GetId() == object->GetId()) ResetCamera();
    object->SetDimension(nullptr);
    delete object;
  }
  std::vector<WorldObject*> suspensions;
  suspensions.swap(suspendQueue_);
  for (WorldObject* object : suspensions) {
    if (cameraTarget_ && cameraTarget_->GetId() == object->GetId()) ResetCamera();
    RemoveObject(object);
    suspended_.push_back(object);
  }
}

void Dimension::ParticlePass(float frameSeconds) {
  if (cameraValue_ < 0 && scene_) cameraValue_ = scene_->GetCamera()->GetValue();
  cameraValid_ = false;
  ShotCheckBudget = 3.0f;
  {
    TableWalk walk(*this);
    for (std::int32_t i = 0; i < count_; ++i) {
      WorldObject* object = table_[i];
      if (!object || object->IsSuspended()) continue;
      // A plain object's sync is the base's: called without a virtual call.
      if (traits_[static_cast<std::size_t>(i)].flags & kPlainEntry) {
        object->SyncPlainModels();
      } else {
        object->CallSyncModels(frameSeconds);
      }
    }
  }
  cameraValid_ = false;
  const Position now = GetCameraPosition();
  cameraDisplacement_ = ToCameraSpace(now) - ToCameraSpace(previousCameraPosition_);
  cameraDrawPosition_ = now;
  previousCameraPosition_ = now;
  if (!scene_) return;
  RenderCamera* camera = scene_->GetCamera();
  camera->SetPosition(Vector());
  drawCount_ = 0;
  for (std::int32_t i = 0; i < GetParticleCount(); ++i) {
    ParticleRecord& v = *records_[i];
    SimParticle& p = sim_[i];
    if (!v.live || p.remainingLife <= 0.0f) continue;
    v.position = ToCameraSpace(p.position);
    float alpha = p.baseAlpha;
    if (p.fadeIn != 0.0f && p.lifetime - p.fadeIn < p.remainingLife) {
      alpha -= (p.remainingLife - (p.lifetime - p.fadeIn)) / p.fadeIn;
    }
    if (p.fadeOut != 0.0f && p.remainingLife < p.fadeOut)
      alpha -= 1.0f - p.remainingLife / p.fadeOut;
    if (alpha < 0.0f) alpha = 0.0f;
    p.currentAlpha = v.alpha = alpha;
    if (p.additive) v.drawColor = v.baseColor * alpha;
    v.size = std::min(p.sizeFactor * p.startSize, p.maxSize);
    passList_[drawCount_++] = &v;
  }
  visibleParticles_ = 0;
  SortParticles(passList_.data(), drawCount_, visibleParticles_, Vector(),
                camera->GetViewDirection());
  scene_->MakeParticleBatch(0, passList_.data(), visibleParticles_)->Draw();
}
