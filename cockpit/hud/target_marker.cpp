/*
 * Keeps a table of nearby objects and draws it as contacts on a square scanner picture. Messages
 * decide whose surroundings are shown: they set the owner craft, the target id and the world that
 * a refresh reads. ProjectToScreen then walks the world's object table, turns each object's
 * direction into a point on the disc and fills the table through AddContact. DrawSelf only replays
 * that table, so what it shows is as old as the last refresh. Both measure from the widget's
 * screen point, which SetAlignment has moved to the scanner's centre.
 */
#include "cockpit/hud/target_marker.h"

#include <algorithm>
#include <cmath>

#include "ai/affiliation.h"
#include "cockpit/hud/craft_look_lines.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "object/message.h"
#include "object/type_codes.h"
#include "objects/world_object.h"
#include "platform/render/halcyx3d.h"
#include "world/dimension.h"
#include "world/prefetch_ahead.h"

namespace {

// These three codes lie in 100300-100399, the range that HandleEvent passes to SendMessage.
constexpr std::int32_t kFocusChanged = 100305;
constexpr std::int32_t kTargetChanged = 100303;
constexpr std::int32_t kTakeCurrentWorld = 100306;

const Color kShotColor{0.7f, 0.3f, 0.0f};
const Color kTunnelColor{0.0f, 0.3f, 0.7f};
const Color kOtherColor{0.5f, 0.5f, 0.5f};
const Color kWhite{1.0f, 1.0f, 1.0f};

// A contact's tint: a craft its side's colour (white without one), shots and tunnels their own.
Color ContactColor(WorldObject& object) {
  switch (object.GetTypeCode()) {
    case kTypeCraft: {
      Craft* craft = AsCraftObject(&object);
      const Affiliation* side = craft ? craft->GetAffiliation() : nullptr;
      return side ? side->GetThemeColor() : kWhite;
    }
    case kTypeShot:
      return kShotColor;
    case kTypeHyperspaceTunnel:
      return kTunnelColor;
    default:
      return kOtherColor;
  }
}

}  // namespace

TargetMarker::TargetMarker() : contacts(static_cast<std::size_t>(kContactCapacity)) {}

TargetMarker::~TargetMarker() = default;

void TargetMarker::Setup(zObject* engine, zObject* newWorld, const char* scanner, const char* mask,
                         const char* icon, const char* crosshair) {
  // The type code is what makes the cast below valid; with another first argument nothing is
  // changed, not even the visibility.
  if (!engine || engine->GetTypeCode() != kTypeEngine) return;
  Engine* host = static_cast<Engine*>(engine);
  if (newWorld) {
    world = newWorld->GetTypeCode() == kTypeDimension ? static_cast<Dimension*>(newWorld) : nullptr;
  }
  scannerPicture = host->FindMaterial(scanner);
  maskPicture = host->FindMaterial(mask);
  iconPicture = host->FindMaterial(icon);
  framePicture = host->FindMaterial(crosshair);
  refreshPending = true;
  visible = true;
}

void TargetMarker::SetAlignment(Engine* engine, std::int32_t horizontal, std::int32_t vertical) {
  // The base call has to come first, because x and y are read back below and shifted from edge to
  // centre. With inset 80, a stored 10 becomes 90 in mode 0; with a size of 200 it becomes 110 in
  // mode 1 and 130 in mode 2.
  UIWidget::SetAlignment(engine, horizontal, vertical);
  // The stored point becomes the scanner's centre.
  const auto toCentre = [this](std::int32_t mode, std::int32_t position, std::int32_t size) {
    switch (mode) {
      case 0:
        return static_cast<std::int32_t>(static_cast<float>(position) + inset);
      case 1:
        return static_cast<std::int32_t>(static_cast<float>(position) + size * 0.5f);
      case 2:
        return static_cast<std::int32_t>(static_cast<float>(position + size) - inset);
      default:
        return position;
    }
  };
  x = toCentre(horizontal, x, width);
  y = toCentre(vertical, y, height);
}

void TargetMarker::HandleEvent(Message* message) {
  if (!message) return;
  const std::int32_t code = message->GetCode();
  // Integer division drops the last two digits: 100305 / 100 is 1003, times 100 is 100300.
  if (code / 100 * 100 == 100300) {
    SendMessage(this, code, message->GetHops(), message->GetParam1(), message->GetParam2(),
                message->GetParam3(), message->GetParam4());
    return;
  }
  UIWidget::HandleEvent(message);
}

void TargetMarker::SendMessage(zObject* sender, std::int32_t code, std::int32_t hops,
                               std::int32_t p1, std::int32_t p2, std::int32_t p3, std::int32_t p4) {
  switch (code) {
    case kFocusChanged: {
      if (p1 < 1) {
        owner.id = -1;
        return;
      }
      if (!world) return;
      zObject* focus = world->FindObjectById(p1, false);
      WorldObject* craft = focus && focus->GetTypeCode() == kTypeCraft ? AsWorld(focus) : nullptr;
      if (craft) {
        // The craft is kept as a handle, not a pointer, and ProjectToScreen looks it up again at
        // each refresh. An id of -1 means no owner and fails the test for ids below 1 there.
        craft->GetHandleInto(owner);
      } else {
        owner.id = -1;
      }
      break;
    }
    case kTargetChanged:
      // Only the id is stored; it is compared with the ids of the objects and of their parents
      // during the next refresh.
      targetId = p1;
      break;
    case kTakeCurrentWorld:
      if (sender && sender->GetTypeCode() == kTypeEngine) {
        world = AsDimension(static_cast<Engine*>(sender)->currentDimension);
      }
      break;
    default:
      break;
  }
  UIWidget::SendMessage(sender, code, hops, p1, p2, p3, p4);
}

void TargetMarker::Draw(Engine* engine) {
  UIWidget* parentWidget = ParentWidget();
  if (parentWidget) {
    const std::int32_t px = parentWidget->GetScreenX(), py = parentWidget->GetScreenY();
    const std::int32_t ox = GetScreenX(), oy = GetScreenY();
    const bool inside = py <= oy && oy + height <= py + parentWidget->height && px <= ox &&
                        ox + width <= px + parentWidget->width;
    if (!inside) return;
  }
  UIWidget::Draw(engine);
}

void TargetMarker::DrawSelf(Engine* engine) {
  if (!engine) return;
  const std::int32_t cx = GetScreenX(), cy = GetScreenY();
  const std::int32_t half = width / 2;
  // The far corner is the near one plus the full width, so an odd width loses no pixel to the
  // halving: width 161 around 100 runs from 20 to 181. The height is not used, as the picture is
  // square.
  const std::int32_t x1 = cx - half, y1 = cy - half, x2 = x1 + width, y2 = y1 + width;
  if (scannerPicture) engine->DrawQuad2D(x1, y1, x2, y2, kWhite, 0.0f, scannerPicture);
  if (maskPicture) engine->DrawPicture(x1, y1, x2, y2, kWhite, 0.0f, maskPicture, 0);
  RenderScene* scene = engine->activeScene;
  if (!scene) return;
  for (std::int32_t i = 0; i < contactCount; ++i) {
    const Contact& contact = contacts[static_cast<std::size_t>(i)];
    if (!contact.picture) continue;
    // Contacts share the icon material, so the tint must be set again right before each sprite.
    contact.picture->SetColor(contact.color);
    scene->DrawSprite(contact.picture, contact.position, contact.size);
  }
}

void TargetMarker::UpdateScreenPosition(Engine* engine) {
  UIWidget::UpdateScreenPosition(engine);
  refreshPending = false;
}

// Takes the contact's centre and stores its top left corner and full size. The return value tells
// whether another slot is free, so the contact that fills the last slot is still stored. After a
// false the caller must stop, since the index is not checked here; contactCapacity must not exceed
// the size of the vector.
bool TargetMarker::AddContact(const Vector2D& centre, float halfSize, const Color& color,
                              RenderMaterial* picture) {
  Contact& contact = contacts[static_cast<std::size_t>(contactCount)];
  contact.position = Vector2D(centre.x - halfSize, centre.y - halfSize);
  contact.size = Vector2D(2.0f * halfSize, 2.0f * halfSize);
  contact.color = color;
  contact.picture = picture;
  return ++contactCount < contactCapacity;
}

void TargetMarker::ProjectToScreen() {
  if (!world || owner.id < 1) return;
  Craft* player = AsCraftObject(world->GetObjectByHandle(owner));
  if (!player) return;
  // The count is reset only once the world and the craft are found; when a check above fails, the
  // table keeps its earlier contacts.
  contactCount = 0;
  const Vector2D centre(static_cast<float>(GetScreenX()), static_cast<float>(GetScreenY()));
  const Vector& right = player->GetRightAxis();
  const Vector& up = player->GetUpAxis();
  const Vector& forward = player->GetForwardAxis();

  // The table's objects lie anywhere on the heap and most of them are parts, which the first
  // tests pass by from the line of the flags alone: that line is asked for some places ahead,
  // and once it has come the rest of what is read of a craft on its own (its place and side).
  using prefetch_ahead::kAhead;
  const std::int32_t count = world->GetTableCount();
  for (std::int32_t i = 0; i < count; ++i) {
    // Both look-aheads serve speed alone: whether an object becomes a contact is decided from slot
    // i further down. Table slots can be null, hence the checks.
    if (i + kAhead < count) {
      if (const WorldObject* ahead = world->GetObjectAt(i + kAhead)) {
        prefetch_ahead::Line(&ahead->active);
      }
    }
    if (i + kAhead / 2 < count) {
      WorldObject* half = world->GetObjectAt(i + kAhead / 2);
      if (Craft* craft = half && !half->parent ? AsCraftObject(half) : nullptr) {
        PrefetchCraftLook(*craft);
      }
    }
    WorldObject* object = world->GetObjectAt(i);
    if (!object || object->IsSuspended() || object == player) continue;
    // Parts fixed to their parent show only on the target.
    zObject* parentObject = object->parent;
    // A part that is not aligned to its parent is treated like an object of its own.
    if (parentObject && object->GetAlignToParent() && parentObject->GetId() != targetId) continue;
    const float r = object->GetRadius();
    if (r <= 0.0f) continue;
    // A large object shows from further away.
    const float range = r * player->visualRange;
    const Vector& v = object->GetViewPosition();
    // The comparison per axis rejects far objects cheaply, then the squared length cuts the
    // corners of that box without a square root. With radius 10 and visualRange 50 the range is
    // 500: an offset of (400, 400, 0) passes the first test, but 320000 exceeds 250000.
    if (std::fabs(v.x) > range || std::fabs(v.y) > range || std::fabs(v.z) > range ||
        v.GetDotWith(v) > range * range) {
      continue;
    }

    const Vector n = v.GetNormalized();
    // A normalized vector has length one, so one this short has no direction to place a contact
    // by.
    if (n.GetDotWith(n) < 0.001f) continue;
    const float a = n.GetDotWith(right);
    // The sign is turned because screen y grows downwards while the craft's up axis points up.
    const float b = -n.GetDotWith(up);
    const float c = forward.GetDotWith(n);
    // Ahead by its bearing; behind (or level) on the disc's rim.
    const Vector p = (c > 0.0f ? Vector(a, b, c) : Vector(a, b, 0.0f)).GetNormalized() * radius;
    const Vector2D at(centre.x + p.x, centre.y + p.y);

    float halfSize = 1.0f;
    const float distance = v.GetLength();
    // The size follows the angle the object fills: radius 10 at distance 100 gives sin(0.1) * 32,
    // about 3.2 pixels, and never less than 1. The distance test avoids a division by zero.
    if (distance > 0.0f) halfSize = std::max(std::sin(r / distance) * 32.0f, 1.0f);
    if (!AddContact(at, halfSize, ContactColor(*object), iconPicture)) return;
    // The target takes a second slot at the same point, after its icon, so the frame is drawn
    // later. A half size of 3.2 would give 6.2 and is raised to 7; one of 20 gives 23.
    if (object->GetId() == targetId &&
        !AddContact(at, std::clamp(halfSize + 3.0f, 7.0f, 96.0f), kWhite, framePicture)) {
      return;
    }
  }
}
