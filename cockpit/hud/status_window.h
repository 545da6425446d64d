// The HUD panel that describes one world object: description and full name, shield rings and
// hull (a ShieldDisplay beside it), the strip of its weapons' shot types (ObjectListEntry
// icons), range, diameter and speed, the charge bars of the selected weapon group, the group's
// description and "Weapons hot" / "Weapons cold". The HUD has two: the left one follows the
// Engine's focus craft (message 100305), the right one the player's target (100303) and has the
// "COMM" button. The object is kept by handle and resolved in the panel's world when drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/string.h"
#include "engine/ports/object_handle.h"
#include "ui/widgets/ui_widget.h"

class Button;
class DimensionPort;
class FontPort;
class ObjectListEntry;
class RenderMaterial;
class ShieldDisplay;
class WorldObject;

class StatusWindow : public UIWidget {
 public:
  static constexpr std::int32_t kTypeCode = 2007;
  // The message codes that carry a new object id: the focus craft and the player's target.
  static constexpr std::int32_t kFocusChanged = 100305;
  static constexpr std::int32_t kTargetChanged = 100303;
  // The icon strip's first place (the cursor before the first icon) and its cell size.
  static constexpr std::int32_t kStripX = 90;
  static constexpr std::int32_t kStripY = 70;
  static constexpr std::int32_t kIconSize = 17;
  // The longest weapon charge bar in pixels.
  static constexpr float kBarLength = 80.0f;

  // The panel at (x, y) in its parent, width x height, with the font of its texts (the Engine
  // argument is not used).
  StatusWindow(Engine* engine, FontPort* font, std::int32_t x, std::int32_t y, std::int32_t width,
               std::int32_t height);
  ~StatusWindow() override;

  // Only with the Engine (type code 9901): a world (type code 1005) replaces the panel's world,
  // another object clears it and null keeps it; the picture is looked up and kept; the panel is
  // shown and a refresh is made pending.
  void SetContext(zObject* engine, zObject* dimension, const char* imageName,
                  const char* secondImageName);
  // The font of the panel's texts (and of its shield display, made at the first drawing).
  void SetFont(FontPort* textFont) { font = textFont; }
  // The rows its texts stand apart: a line of the font and a small gap.
  std::int32_t RowStep() const;
  // The message code that carries a new object id to this panel.
  virtual void SetMessageCode(std::int32_t code) { messageCode = code; }
  // Shows an active object, or nothing for null (or an inactive one).
  void SetObject(WorldObject* object);

  // The message code: a new object by id; 100306 from the Engine: the Engine's current world.
  void SendMessage(zObject* sender, std::int32_t code, std::int32_t hops, std::int32_t p1,
                   std::int32_t p2, std::int32_t p3, std::int32_t p4) override;
  void OnChange() override { refreshPending = true; }
  void UpdateScreenPosition(Engine* engine) override;
  void DrawSelf(Engine* engine) override;
  // Size requests are ignored.
  void Resize(std::int32_t, std::int32_t) override {}

  // The icon strip: built for a craft, rebuilt for the shown object, emptied.
  void BuildObjectList(WorldObject* object, Engine* engine);
  void RefreshObjectList(Engine* engine);
  void ClearObjectList();

  std::int32_t GetMessageCode() const { return messageCode; }
  const ObjectHandle& GetShownHandle() const { return shownHandle; }
  // The object last shown while active (null otherwise); the game step compares it with the
  // player's target.
  WorldObject* GetShownObject() const { return shownObject; }
  DimensionPort* GetDimension() const { return dimension; }
  const String& GetHeading() const { return heading; }
  // The heading's lines as last drawn.
  const std::vector<std::string>& GetHeadingLines() const { return headingLines; }
  RenderMaterial* GetPicture() const { return picture; }
  ShieldDisplay* GetShieldDisplay() const { return shieldDisplay; }
  Button* GetCommButton() const { return commButton; }
  const std::vector<ObjectListEntry*>& GetEntries() const { return entries; }
  bool IsListBuilt() const { return listBuilt; }
  bool IsRefreshPending() const { return refreshPending; }

 private:
  // The shield display and (for the target panel) the COMM button, beside the panel in its
  // parent, on the first drawing.
  void MakeCompanions(Engine* engine);
  // The heading's lines (description, then full name) one under the other, each wrapped to
  // what the panel shows of its width: within the panel, its parent window's frame and the
  // screen.
  // Rows: how many lines it may take; the name keeps its lines.
  void DrawHeading(Engine* engine, std::int32_t sx, std::int32_t sy, std::int32_t rows);
  // The heading's lines within the room and the rows.
  void WrapHeading(float room, std::int32_t rows);
  // The selected group's description wrapped to the panel's width within the rows (the last
  // one cut with an ellipsis where more followed), into groupLines.
  void GroupLines(const Engine* engine, std::int32_t sx, const char* description,
                  std::int32_t rows);
  // The whole rows free in the frame below the weapon state, which stands under the icon strip
  // where that comes down to its row.
  std::int32_t SpareRows() const;
  // The weapon state's row (unless stacked) with the icon strip that far below its place.
  std::int32_t WeaponStateTop(std::int32_t shift) const;
  // The icon strip that far below its place.
  void PlaceStrip(std::int32_t shift);
  // Where the panel's texts end: what it shows of its width, within its parent window's frame
  // and the screen, less a small gap.
  std::int32_t TextRight(const Engine* engine, std::int32_t sx) const;
  // The COMM button at the bottom of the frame's inside (also in a frame grown taller).
  void PlaceCommButton();
  // Whether the measures stand one under the other: where the COMM button stands low enough for
  // their three rows above it (a narrowed panel, whose frame stands taller). The weapon state
  // then stands beside the button.
  bool IsStacked() const;
  // Range, diameter and velocity of an object other than the player craft.
  void DrawMeasures(Engine* engine, WorldObject* object, std::int32_t sx, std::int32_t sy,
                    float transparency, bool stacked);
  // "Weapons hot" or "Weapons cold" of a craft; shift: how far the icon strip stands below its
  // place.
  void DrawWeaponState(std::int32_t sx, std::int32_t sy, bool atBattle, bool stacked,
                       std::int32_t shift);
  void Print(std::int32_t x, std::int32_t y, const Color& color, const char* text,
             float transparency);

  FontPort* font = nullptr;
  DimensionPort* dimension = nullptr;
  ObjectHandle shownHandle;
  String heading{"unavailable"};
  // The heading as last wrapped, the width it was wrapped to and its lines.
  std::string wrappedHeading;
  float wrappedRoom = -1.0f;
  std::int32_t wrappedRows = 0;
  std::vector<std::string> headingLines;
  // The group's description as last wrapped, the room and rows it was wrapped to and its lines.
  std::string groupDescription;
  float groupRoom = -1.0f;
  std::int32_t groupRows = 0;
  std::vector<std::string> groupLines;
  RenderMaterial* picture = nullptr;
  ShieldDisplay* shieldDisplay = nullptr;
  Button* commButton = nullptr;
  bool companionsMade = false;
  bool listBuilt = false;
  bool refreshPending = false;
  std::int32_t messageCode = kTargetChanged;
  std::vector<ObjectListEntry*> entries;
  std::int32_t cursorX = kStripX, cursorY = kStripY;
  WorldObject* shownObject = nullptr;
};
