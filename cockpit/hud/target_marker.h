// The HUD's scanner: a square picture in a screen corner on which the objects near the player
// craft show as small coloured contacts, placed by their bearing from the craft's heading; the
// current target gets a larger frame around its contact. The cockpit refreshes the contacts
// once per frame (ProjectToScreen); the widget draws them every frame.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/ports/object_handle.h"
#include "platform/math/math.h"
#include "ui/widgets/ui_widget.h"

class Dimension;
class Engine;
class Message;
class RenderMaterial;
class zObject;

class TargetMarker : public UIWidget {
 public:
  static constexpr std::int32_t kContactCapacity = 500;

  // One contact on the scanner: its quad on the screen (top left and size, pixels), its tint
  // and its picture (the contact icon, or the target frame).
  struct Contact {
    std::int32_t reserved = 0;
    Vector2D position;
    Vector2D size;
    Color color{1.0f, 1.0f, 1.0f};
    RenderMaterial* picture = nullptr;
  };

  // Radius 60, inset 80, no owner, no target, an empty table of 500 contacts, no world.
  TargetMarker();
  ~TargetMarker() override;

  // Only with the Engine as first argument: a world (type code 1005) becomes the marker's
  // world, any other object clears it, null keeps it; the four pictures are the materials of
  // the names (disc, mask, contact icon, target frame); the marker shows.
  void Setup(zObject* engine, zObject* world, const char* scanner, const char* mask,
             const char* icon, const char* crosshair);
  // Places the widget, then moves its stored point to the scanner's centre: inset from the
  // aligned edge (half the size when centred).
  void SetAlignment(Engine* engine, std::int32_t horizontal, std::int32_t vertical) override;
  // Message objects with codes 100300-100399 go to the marker's own numeric messages.
  void HandleEvent(Message* message) override;
  // 100305 follows the focus (the owner craft), 100303 the target, 100306 from the Engine the
  // Engine's current world; then the widget's own handling.
  void SendMessage(zObject* sender, std::int32_t code, std::int32_t hops, std::int32_t p1,
                   std::int32_t p2, std::int32_t p3, std::int32_t p4) override;
  // Drawn only when it lies wholly inside its widget parent (always when top level).
  void Draw(Engine* engine) override;
  // The disc, the mask and the contacts of the last refresh.
  void DrawSelf(Engine* engine) override;
  // Screen position, then the refresh request is served.
  void UpdateScreenPosition(Engine* engine) override;
  // A scanner is never resized.
  void Resize(std::int32_t, std::int32_t) override {}
  // Rebuilds the contacts from the world's object table; nothing without a world or owner.
  virtual void ProjectToScreen();

  // The contacts of the last refresh.
  std::int32_t GetContactCount() const { return contactCount; }
  const Contact& GetContact(std::int32_t index) const {
    return contacts[static_cast<std::size_t>(index)];
  }

  // ---- Fields ----------------------------------------------------------------------------
  RenderMaterial* scannerPicture = nullptr;  // "default-scanner"
  RenderMaterial* maskPicture = nullptr;     // "default-scanner-mask"
  RenderMaterial* iconPicture = nullptr;     // "default-scanner-icon"
  RenderMaterial* framePicture = nullptr;    // "xhair1": the target's frame
  float radius = 60.0f;                      // scanner radius, pixels
  float inset = 80.0f;                       // centre's distance from the aligned edges
  ObjectHandle owner;                        // the craft whose view is shown
  bool refreshPending = false;
  std::int32_t targetId = 0;
  std::int32_t contactCount = 0;
  std::int32_t contactCapacity = kContactCapacity;
  std::vector<Contact> contacts;
  Dimension* world = nullptr;

 private:
  // Appends a contact; false when the table is full.
  bool AddContact(const Vector2D& centre, float halfSize, const Color& color,
                  RenderMaterial* picture);
};
