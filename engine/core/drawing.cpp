// The Engine's 2D drawing services on the active scene: rectangles in pixels, the per-frame
// sprite queue, sprites at projected world positions, the edge-of-screen projection, the video
// grain; and the switch of the player to another world.
#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/object_kinds.h"
#include "engine/ports/factions.h"
#include "engine/ports/world.h"
#include "platform/random/random.h"
#include "platform/render/halcyx3d.h"

namespace {

// A pixel rectangle is drawn only when it has an extent and is not wholly left of or above the
// screen.
bool Drawable(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2) {
  return x1 < x2 && y1 < y2 && x2 > 0 && y2 > 0;
}

}  // namespace

void Engine::DrawQuad2D(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                        const Color& color, float transparency, RenderMaterial* material,
                        std::uint8_t flag) {
  if (!Drawable(x1, y1, x2, y2) || !activeScene) return;
  RenderMaterial* drawn = material ? material : flatMaterial;
  drawn->SetColor(color);
  drawn->SetTransparency(std::clamp(transparency, 0.0f, 1.0f));
  activeScene->DrawSprite(drawn, Vector2D(x1 + 0.5f, y1 + 0.5f),
                          Vector2D(static_cast<float>(x2 - x1), static_cast<float>(y2 - y1)), 0.0f,
                          material ? flag : 0, 1, 0);
}

void Engine::DrawMaterialRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                              float, float, float, float, RenderMaterial* material,
                              std::uint8_t flag) {
  if (!material || !Drawable(x1, y1, x2, y2) || !activeScene) return;
  activeScene->DrawSprite(material, Vector2D(x1 + 0.5f, y1 + 0.5f),
                          Vector2D(static_cast<float>(x2 - x1), static_cast<float>(y2 - y1)), 0.0f,
                          flag, 0, 1);
}

void Engine::DrawPicture(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                         const Color&, float, RenderMaterial* material, std::uint8_t flag) {
  DrawMaterialRect(x1, y1, x2, y2, 0.0f, 0.0f, 0.0f, 0.0f, material, flag);
}

void Engine::DrawTexturedRect(float x, float y, float z, float width, float height,
                              float transparency, float red, float green, float blue,
                              RenderMaterial* source, std::uint8_t flag) {
  DrawTexturedQuad(0, x, y, z, width, height, transparency, red, green, blue, source, flag);
}

void Engine::DrawTexturedQuad(std::uint8_t kind, float x, float y, float z, float width,
                              float height, float transparency, float red, float green, float blue,
                              RenderMaterial* source, std::uint8_t flag) {
  // Slot 0 is never used: the counter is raised before the slot is taken.
  if (drawQueueCounter < kDrawQueueSize) ++drawQueueCounter;
  if (drawQueueCounter >= kDrawQueueSize) return;
  DrawQueueEntry& slot = drawQueue[static_cast<std::size_t>(drawQueueCounter)];
  if (slot.inUse) return;
  slot.kind = kind;
  slot.flag = flag;
  slot.x = x;
  slot.y = y;
  slot.z = z;
  slot.width = width;
  slot.height = height;
  slot.transparency = transparency;
  slot.color = Color(red, green, blue);
  if (source) slot.material->CopyFrom(source);
  slot.inUse = true;
}

void Engine::DrawAtWorldPosition(const Vector& position, float width, float height,
                                 RenderMaterial* material, std::uint8_t flag, int optionA,
                                 int optionB) {
  if (!currentCamera || !activeScene) return;
  Vector screen;
  float depth = 0.0f;
  if (!position.GetTransformedToScreen(currentCamera, screen, depth) || depth < 1.0f) return;
  const float w = std::floor(width * screenWidthF);
  const float h = std::floor(height * screenWidthF);
  const float cx = std::floor(screen.x * screenWidthF);
  const float cy = std::floor(screen.y * screenHeightF);
  activeScene->DrawSprite(material, Vector2D(cx - w * 0.5f, cy - h * 0.5f), Vector2D(w, h), 0.0f,
                          flag, optionA, optionB);
}

void Engine::ProjectToScreenEdge(const Vector& position, const CameraTransform* transform,
                                 Vector& screen, float& angle, float& depth) {
  Vector projected;
  float projectedDepth = 0.0f;
  if (position.GetTransformedToScreen(transform, projected, projectedDepth)) {
    depth = std::max(projectedDepth, 1.0f);
    angle = Vector2D(projected.x - 0.5f, projected.y - 0.5f).CalculateAngle();
    screen = projected;
  } else {
    // Behind the viewer: a point on an ellipse around the centre, in the target's direction.
    const Vector far = -(position.GetNormalized() * 1000000.0f);
    far.GetTransformedToViewPlane(transform, projected);
    const float a = Vector2D(projected.x - 0.5f, projected.y - 0.5f).CalculateAngle() + 3.1415927f;
    screen = Vector(0.5f + 0.25f * std::cos(a), 0.5f + 0.25f * std::sin(a), projected.z);
    depth = -1.0f;
    angle = a;
  }
  screen.x = std::clamp(screen.x, 0.0f, 1.0f);
  screen.y = std::clamp(screen.y, 0.0f, 1.0f);
}

void Engine::DrawVideoGrain(float amount) {
  if (!grainMultiplyMaterial || !grainAdditiveMaterial || !activeScene) return;
  const Vector2D full(screenWidthF, screenHeightF);
  const Vector2D half(screenWidthF * 0.5f, screenHeightF * 0.5f);

  float a = std::clamp(1.0f - plat::RandFraction() * amount, 0.0f, 1.0f);
  grainMultiplyMaterial->SetTransparency(0.75f * a);
  activeScene->DrawSprite(grainMultiplyMaterial, Vector2D(), full, 0.0f, 0, 1, 0);

  a = std::clamp(1.0f - plat::RandFraction() * amount, 0.01f, 0.5f);
  grainAdditiveMaterial->SetTransparency(2.0f * a);
  activeScene->DrawSprite(grainAdditiveMaterial, Vector2D(), full, 0.0f, 0, 1, 0);

  a = std::clamp(1.0f - plat::RandFraction() * amount, 0.01f, 0.43f);
  grainAdditiveMaterial->SetTransparency(2.0f * a);
  for (const Vector2D& corner : {Vector2D(0.0f, 0.0f), Vector2D(half.x, 0.0f),
                                 Vector2D(0.0f, half.y), Vector2D(half.x, half.y)}) {
    activeScene->DrawSprite(grainAdditiveMaterial, corner, half, 0.0f, 0, 1, 0);
  }
}

void Engine::SwitchToDimension(DimensionPort* dimension) {
  WorldObjectPort* player = AsWorldObject(playerCraft);
  if (!player || !dimension) return;
  DimensionPort* old = currentDimension;
  if (worldSimulation) {
    worldSimulation->PassDown(600001, reinterpret_cast<std::intptr_t>(dimension),
                              reinterpret_cast<std::intptr_t>(old), 0, 0);
  }
  RenderScene* worldScene = old ? old->GetWorldScene() : nullptr;
  RenderScene* scene2D = old ? old->GetScene2D() : nullptr;
  if (old) old->ReleaseScene();
  dimension->AdoptScenes(worldScene, scene2D);
  activeScene = dimension->GetWorldScene();
  if (CraftPort* craft = AsCraft(playerCraft)) craft->ClearModelSwitch();
  player->JoinDimension(dimension);
  dimension->Activate();
  SetActiveScene(activeScene);
  dimension->SetCameraTarget(playerCraft, 1, 1);
  if (StarSystemPort* system = dimension->GetStarSystem()) system->FlushPendingObjects();
  dimension->SelectCamera(1, 0);
  dimension->RebuildObjectLists();
}
