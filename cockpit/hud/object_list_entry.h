// One icon of a status window's strip: the small icon of a shot type that a craft's weapons
// fire, the number of those weapons, and a green overlay while the craft's selected weapon is one
// of them (or all weapons are selected). It keeps only the craft's handle: once the craft cannot
// be found in the current world the entry is disabled for good.
#pragma once

#include <cstdint>
#include <vector>

#include "core/string.h"
#include "engine/ports/object_handle.h"
#include "ui/widgets/ui_widget.h"

class Craft;
class FontPort;
class RenderMaterial;
class ShotType;

class ObjectListEntry : public UIWidget {
 public:
  static constexpr const char* kFontName = "smallfont";

  // The entry of the craft's weapons that fire the shot type; with either missing only the
  // widget defaults are set.
  ObjectListEntry(Craft* craft, ShotType* shotType);
  ~ObjectListEntry() override;

  // Resolves the craft in the Engine's current world and re-evaluates the highlight.
  void UpdateHighlight();
  // Ids of the hundred from 100300 re-evaluate the highlight; nothing goes to the children.
  void SendMessage(zObject* sender, std::int32_t code, std::int32_t hops, std::int32_t p1,
                   std::int32_t p2, std::int32_t p3, std::int32_t p4) override;
  void DrawSelf(Engine* engine) override;

  RenderMaterial* GetIcon() const { return icon; }
  // The ids of the craft's weapons that fire the shot type, in weapon-list order.
  const std::vector<std::int32_t>& GetWeaponIds() const { return weaponIds; }
  bool IsHighlighted() const { return highlighted; }
  const String& GetCountText() const { return countText; }
  const ObjectHandle& GetCraftHandle() const { return craft; }

 private:
  RenderMaterial* icon = nullptr;
  // Ids, not pointers: a weapon shot off the craft must not leave the entry pointing at it.
  std::vector<std::int32_t> weaponIds;
  bool highlighted = false;
  FontPort* font = nullptr;
  String countText{""};
  ObjectHandle craft;
};
