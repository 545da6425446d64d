/*
 * Decides which object the panel describes and keeps its icon strip in step with it. A message or
 * a pending refresh resolves an id or handle in the panel's world and passes the object to
 * SetObject, which stores the handle, composes the heading and drops the old strip. The new strip
 * is built later through RefreshObjectList, once an Engine is at hand. Until a world is set, ids
 * and handles cannot be resolved.
 */
#include "cockpit/hud/status_window.h"

#include <algorithm>

#include "cockpit/hud/object_list_entry.h"
#include "cockpit/hud/shield_display.h"
#include "craft/craft.h"
#include "craft/shot_type.h"
#include "craft/weapon.h"
#include "engine/core/engine.h"
#include "engine/ports/world.h"
#include "object/type_codes.h"
#include "objects/object_info.h"
#include "ui/link/engine_interface_host.h"
#include "ui/styles/ui_style.h"
#include "ui/widgets/button.h"

namespace {

constexpr const char* kUnknownShotStyle = "button-unknown";
constexpr std::int32_t kIconStyleKind = 1;

// The shot types of the craft's weapons, each once, in weapon-list order.
std::vector<ShotType*> DistinctShotTypes(const Craft& craft) {
  std::vector<ShotType*> types;
  for (Weapon* weapon : craft.weapons) {
    ShotType* type = weapon ? weapon->GetShotType() : nullptr;
    if (type && std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
  }
  return types;
}

// The button style that stands for the shot type: its small icon's, else the unknown one.
bool HasIconStyle(Engine& engine, ShotType& type) {
  // Without an info record or a small icon the unknown style is tried. If that is no button style
  // either, BuildObjectList skips the type and uses up no cell for it.
  ObjectInfo* info = type.GetInfo();
  RenderMaterial* smallIcon = info ? info->GetSmallIcon() : nullptr;
  UIStyle* style = smallIcon ? GetIconButtonStyle(engine, smallIcon, kIconStyleKind)
                             : GetStyle(engine, kUnknownShotStyle);
  return style && style->kind == UIStyle::kButton;
}

}  // namespace

StatusWindow::StatusWindow(Engine*, FontPort* windowFont, std::int32_t windowX,
                           std::int32_t windowY, std::int32_t windowWidth,
                           std::int32_t windowHeight)
    : font(windowFont) {
  typeCode = kTypeCode;
  x = windowX;
  y = windowY;
  width = windowWidth;
  height = windowHeight;
}

StatusWindow::~StatusWindow() { ClearObjectList(); }

void StatusWindow::SetContext(zObject* engine, zObject* world, const char* imageName, const char*) {
  if (!engine || engine->GetTypeCode() != kTypeEngine) return;
  if (world) {
    dimension =
        world->GetTypeCode() == kTypeDimension ? static_cast<DimensionPort*>(world) : nullptr;
  }
  picture = imageName ? static_cast<Engine*>(engine)->FindMaterial(imageName) : nullptr;
  SetVisible(true);
  refreshPending = true;
}

void StatusWindow::SetObject(WorldObject* object) {
  if (object && !object->active) object = nullptr;
  shownHandle = ObjectHandle{0, 0};
  if (!object) {
    ClearObjectList();
    if (shieldDisplay) shieldDisplay->SetObject(nullptr);
    shownObject = nullptr;
    return;
  }
  if (!object->GetDimension()) return;
  object->GetHandleInto(shownHandle);
  ObjectInfo* info = object->GetInfo();
  const String description = info ? info->GetDescription() : String("unavailable");
  // WrapHeading splits at the first newline, so the description stands before it and the name
  // after it.
  heading = description + "\n" + object->GetFullName();
  // The old entries were made with the previous craft, so they go before another object is shown.
  ClearObjectList();
  if (shieldDisplay) shieldDisplay->SetObject(object);
  // Building needs the Engine, which is not passed here; the cleared flag makes the next drawing
  // do it.
  listBuilt = false;
  shownObject = object;
}

void StatusWindow::SendMessage(zObject* sender, std::int32_t code, std::int32_t hops,
                               std::int32_t p1, std::int32_t p2, std::int32_t p3, std::int32_t p4) {
  // An id below 1, or one that finds no active object, only clears the handle's id, which is
  // enough for DrawSelf to draw nothing.
  if (code == messageCode) {
    if (p1 < 1) {
      shownHandle.id = 0;
      return;
    }
    if (!dimension) return;
    WorldObject* object = AsWorld(dimension->FindObjectById(p1, false));
    if (object && object->active) {
      SetObject(object);
    } else {
      shownHandle.id = 0;
    }
  } else if (code == kRealign && sender && sender->GetTypeCode() == kTypeEngine) {
    dimension = static_cast<Engine*>(sender)->currentDimension;
  }
  UIWidget::SendMessage(sender, code, hops, p1, p2, p3, p4);
}

void StatusWindow::UpdateScreenPosition(Engine* engine) {
  UIWidget::UpdateScreenPosition(engine);
  mouseTaken = false;
  // While hidden or disabled the panel keeps a refresh pending, so its object is resolved afresh
  // on the first update after it is shown again.
  if (!visible || disabled) {
    refreshPending = true;
    return;
  }
  // Without a world the request stays pending rather than being dropped.
  if (!refreshPending || !dimension) return;
  // A handle with an id below 1 names nothing: resolved, it would find whatever object of the
  // world has that id (the panel then showed a stranger for a frame after a docking).
  SetObject(shownHandle.id < 1 ? nullptr : AsWorld(dimension->GetObjectByHandle(shownHandle)));
  refreshPending = false;
}

void StatusWindow::RefreshObjectList(Engine* engine) {
  if (shownHandle.id < 1 || !dimension) return;
  zObject* object = dimension->GetObjectByHandle(shownHandle);
  if (!object) return;
  cursorX = kStripX;
  cursorY = kStripY;
  if (object->active) BuildObjectList(AsWorld(object), engine);
  // Set for objects that are no craft too, so an empty strip is not tried again at each drawing. A
  // handle that finds nothing returns earlier and leaves the flag as it was.
  listBuilt = true;
}

void StatusWindow::BuildObjectList(WorldObject* object, Engine* engine) {
  Craft* craft = AsCraftObject(object);
  if (!craft || !dimension || !engine) return;
  for (ShotType* type : DistinctShotTypes(*craft)) {
    if (!HasIconStyle(*engine, *type)) continue;
    auto* entry = new ObjectListEntry(craft, type);
    // The cursor steps before the icon is placed: from 90 the first icon stands at 107 and the
    // second at 124, in the same row.
    cursorX += kIconSize;
    entry->SetParent(this);
    entry->x = cursorX;
    entry->y = cursorY;
    entry->width = entry->height = kIconSize;
    entries.push_back(entry);
  }
}

// Each entry is both a child and owned through the entries list, so it leaves the children before
// it is deleted; otherwise the panel would keep a dangling pointer. listBuilt is left to the
// caller.
void StatusWindow::ClearObjectList() {
  for (ObjectListEntry* entry : entries) {
    RemoveChild(entry);
    delete entry;
  }
  entries.clear();
}
