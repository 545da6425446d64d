/*
 * Shows an object's shield halves as two-layered half rings, its hull as a tinted icon, and all
 * three as percentages. LoadImages makes the materials and vertex lists, SetObject turns the
 * object's values into transparencies, colours and texts, and DrawSelf paints what was stored
 * without asking the object again. The ring materials carry the shield state between the two:
 * their colours are read back for the texts. SetObject fills in values only once the images are
 * loaded, so a call made earlier has to be repeated afterwards.
 */
#include "cockpit/hud/shield_display.h"

#include <algorithm>

#include "cockpit/hud/hud_text.h"
#include "craft/craft.h"
#include "craft/shield_generator.h"
#include "engine/core/engine.h"
#include "object/message.h"
#include "objects/object_info.h"
#include "platform/render/halcyx3d.h"
#include "ui/drawing/drawing_helpers.h"

namespace {

constexpr int kTriangles = 4;
constexpr int kQuadVertices = 6;
// Where the texts stand from the ring centre.
constexpr std::int32_t kTextShiftX = -3;
// Positive y is the lower half, where the front rings are drawn, so each text stands on the side
// of its own rings.
constexpr std::int32_t kFrontTextY = 37;
constexpr std::int32_t kRearTextY = -35;
// A blending mode that honours the rings' transparency when the picture names none.
constexpr int kTextureAlphaBlend = 2;

// Two triangles from (left, top) to (right, bottom), with texture coordinates (origin + x) / size
// and (origin + y) / size.
std::int32_t MakeQuad(RenderScene* scene, float left, float top, float right, float bottom,
                      float origin, float size) {
  const float corners[kQuadVertices][2] = {{left, top},    {right, top}, {left, bottom},
                                           {left, bottom}, {right, top}, {right, bottom}};
  Halcyx3D_Vertex vertices[kQuadVertices];
  for (int i = 0; i < kQuadVertices; ++i) {
    vertices[i].position = Vector(corners[i][0], corners[i][1], 0.0f);
    // With size 100 and origin 50, x from -50 to 50 gives u from 0 to 1, and the lower half's y
    // from 0 to 50 gives v from 0.5 to 1. So the two halves together show one whole picture.
    vertices[i].u = (origin + corners[i][0]) / size;
    vertices[i].v = (origin + corners[i][1]) / size;
  }
  return scene->CreateVertexList(vertices, kQuadVertices, kTriangles);
}

// A ring half's material showing the picture (which also gives its blending).
RenderMaterial* MakeRingMaterial(IHalcyx3D* renderer, const char* name, RenderMaterial* picture) {
  // Front and rear need materials of their own although they show the same picture: transparency
  // and colour are set on the material, and a shared one would give both halves the same level.
  RenderMaterial* material = renderer->CreateMaterial(name);
  if (picture) material->CopyFrom(picture);
  if (material->GetAlphaBlendMode() == 0) material->SetAlphaBlendMode(kTextureAlphaBlend);
  return material;
}

// The level's two ring transparencies: the inner ring fills over the first half of the level,
// the outer one over the second.
float InnerTransparency(float level) { return level < 0.5f ? 1.0f - 2.0f * level : 0.0f; }
// At level 0.25 the inner ring has transparency 0.5 and the outer one 1; at 0.75 they have 0 and
// 0.5. At exactly 0.5 the inner ring is full and the outer one still clear, so the change from one
// to the other has no jump.
float OuterTransparency(float level) { return level > 0.5f ? 1.0f - 2.0f * (level - 0.5f) : 1.0f; }

// The colour follows the ring's own fill, not the half's level: at level 0.75 the outer ring is
// coloured for 0.5 and the inner one for 1.
void SetRingLook(RenderMaterial* material, float transparency) {
  if (!material) return;
  material->SetTransparency(transparency);
  material->SetColor(GetLevelColor(1.0f - transparency));
}

Color MeanColor(const RenderMaterial* a, const RenderMaterial* b) {
  const Color ca = a ? a->GetColor() : Color();
  const Color cb = b ? b->GetColor() : Color();
  return ((ca + cb) * 0.5f).Clamped();
}

}  // namespace

// The position is the centre of the rings, so the widget's own box is a single pixel and the drawn
// size is kept apart in ringSize.
ShieldDisplay::ShieldDisplay(std::int32_t centreX, std::int32_t centreY, float size)
    : ringSize(size) {
  typeCode = kTypeCode;
  x = centreX;
  y = centreY;
  width = height = 1;
  fixed = true;
}

ShieldDisplay::~ShieldDisplay() = default;

void ShieldDisplay::LoadImages(Engine* engine, const char* innerName, const char* outerName) {
  if (!engine || imagesLoaded) return;
  // Set before the lookups, so a picture that is not found is not looked for again by a later
  // call. Other names than the default ones must be passed before the first draw, which loads the
  // defaults.
  imagesLoaded = true;
  RenderMaterial* inner = engine->FindMaterial(innerName);
  RenderMaterial* outer = engine->FindMaterial(outerName);
  if (IHalcyx3D* renderer = engine->renderer) {
    frontInner = MakeRingMaterial(renderer, "sif", inner);
    frontOuter = MakeRingMaterial(renderer, "sof", outer);
    rearInner = MakeRingMaterial(renderer, "sib", inner);
    rearOuter = MakeRingMaterial(renderer, "sob", outer);
  }
  defaultIcon = engine->FindMaterial(kDefaultIcon);
  RenderScene* scene = engine->activeScene;
  for (std::int32_t* quad : {&lowerQuad, &upperQuad, &iconQuad}) {
    if (*quad >= 0 && scene) scene->DeleteVertexList(*quad);
    *quad = -1;
  }
  if (scene) {
    const float h = ringSize / 2.0f;
    const float icon = kIconSize / 2.0f;
    upperQuad = MakeQuad(scene, -h, -h, h, 0.0f, h, ringSize);
    lowerQuad = MakeQuad(scene, -h, 0.0f, h, h, h, ringSize);
    iconQuad = MakeQuad(scene, -icon, -icon, icon, icon, icon, kIconSize);
  }
  // The quads are built around the origin and stand in the wrong place until the next draw moves
  // them.
  repositionPending = true;
}

// The capacity covers both halves, so one half is full at half of it: with a maximum of 200, an
// energy of 50 gives level 0.5 and 100 gives level 1. More than that is clamped.
void ShieldDisplay::ShowHalf(RenderMaterial* inner, RenderMaterial* outer, std::string& text,
                             float energy, float maximum) {
  // A generator without capacity shows an empty half at 0 %.
  const float level = maximum > 0.0f ? Clamp01(energy * 2.0f / maximum) : 0.0f;
  SetRingLook(inner, InnerTransparency(level));
  SetRingLook(outer, OuterTransparency(level));
  text = PercentText(level * 100.0f);
}

void ShieldDisplay::SetObject(WorldObject* object) {
  Craft* craft = object ? AsCraftObject(object) : nullptr;
  ringsHidden = craft == nullptr;
  if (!imagesLoaded) return;
  // Hidden unless a generator is found below; an object that is no craft still gets its icon and
  // hull text.
  ringsHidden = true;
  if (craft) {
    if (ShieldGenerator* generator = craft->GetShieldGenerator()) {
      ringsHidden = false;
      const float maximum = generator->GetCapacity();
      ShowHalf(frontInner, frontOuter, frontText, generator->GetFront(), maximum);
      ShowHalf(rearInner, rearOuter, rearText, generator->GetRear(), maximum);
    } else {
      for (RenderMaterial* m : {frontInner, frontOuter, rearInner, rearOuter}) {
        if (m) m->SetTransparency(1.0f);
      }
    }
  }
  ObjectInfo* info = object ? object->GetInfo() : nullptr;
  if (!info) {
    icon = defaultIcon;
    if (!disabled) SetDisabled(true);
    return;
  }
  if (disabled) SetDisabled(false);
  icon = info->GetIcon();
  // The old hull text may stay, since DrawSelf prints no text without an icon.
  if (!icon) return;
  const float maximum = object->GetMaxHitpoints();
  // 150 of 200 hitpoints give 75, and the icon is tinted for 0.75; a maximum of zero counts as an
  // empty hull.
  const float hull =
      maximum > 0.0f ? std::clamp(object->GetHitpoints() * 100.0f / maximum, 0.0f, 100.0f) : 0.0f;
  hullText = PercentText(hull);
  icon->SetColor(GetLevelColorGreen(hull * 0.01f));
}

// Codes 100300 to 100399 go to the base's SendMessage with the display itself as sender, and skip
// the base's HandleEvent. A null message goes to the base like the other codes.
void ShieldDisplay::HandleEvent(Message* message) {
  if (message && message->GetCode() / 100 * 100 == 100300) {
    UIWidget::SendMessage(this, message->GetCode(), message->GetHops(), message->GetParam1(),
                          message->GetParam2(), message->GetParam3(), message->GetParam4());
    return;
  }
  UIWidget::HandleEvent(message);
}

void ShieldDisplay::SetAlignment(Engine* engine, std::int32_t horizontalMode,
                                 std::int32_t verticalMode) {
  UIWidget::SetAlignment(engine, horizontalMode, verticalMode);
  // Alignment can move the widget, but the vertex lists keep the position last given to them.
  repositionPending = true;
}

void ShieldDisplay::UpdateScreenPosition(Engine* engine) {
  UIWidget::UpdateScreenPosition(engine);
  // Comes after the base call, so that whatever it left in the flag is overwritten.
  mouseTaken = false;
}

void ShieldDisplay::DrawSelf(Engine* engine) {
  if (disabled || !visible || !engine || !engine->activeScene) return;
  if (!imagesLoaded) LoadImages(engine, kInnerImage, kOuterImage);
  RenderScene* scene = engine->activeScene;
  const std::int32_t sx = GetScreenX();
  const std::int32_t sy = GetScreenY();
  // Texts take the screen position at each draw, the quads only when this flag is set. Code that
  // moves the display must set it, or rings and icon stay behind while the texts move.
  if (repositionPending) {
    for (std::int32_t quad : {lowerQuad, upperQuad, iconQuad}) {
      if (quad > 0) {
        scene->SetVertexListProperty(quad, 1, static_cast<float>(sx), static_cast<float>(sy), 0.0f);
      }
    }
    repositionPending = false;
  }
  if (!ringsHidden) {
    // The outer ring goes first and the inner one over it; the upper half shows the rear shield,
    // the lower half the front.
    scene->DrawVertexList(upperQuad, rearOuter, 0, 0);
    scene->DrawVertexList(upperQuad, rearInner, 0, 0);
    scene->DrawVertexList(lowerQuad, frontOuter, 0, 0);
    scene->DrawVertexList(lowerQuad, frontInner, 0, 0);
  }
  if (icon) scene->DrawVertexList(iconQuad, icon, 0, 0);
  if (!font || !icon) return;
  if (!ringsHidden) {
    font->Print(sx + kTextShiftX, sy + kFrontTextY, 1.0f, MeanColor(frontInner, frontOuter),
                frontText.c_str(), 0.0f, 1, kNoTextCursor);
    font->Print(sx + kTextShiftX, sy + kRearTextY, 1.0f, MeanColor(rearInner, rearOuter),
                rearText.c_str(), 0.0f, 1, kNoTextCursor);
  }
  font->Print(sx + kTextShiftX, sy, 1.0f, kTextWhite, hullText.c_str(), 0.0f, 1, kNoTextCursor);
}
