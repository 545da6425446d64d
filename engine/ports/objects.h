// What the engine uses of the world-objects subsystem: the objects placed in space and the
// information record of a speaker.
#pragma once

#include <cstdint>

#include "core/position.h"
#include "core/string.h"
#include "engine/ports/object_handle.h"
#include "object/zobject.h"
#include "platform/math/math.h"

class RenderModel;
class RenderTexture;
class DimensionPort;
class CraftPort;
class AffiliationPort;

// Every object placed in space. A zObject with the world-object flag set is one of these.
class WorldObjectPort : public zObject {
 public:
  virtual float GetHitpoints() const = 0;
  virtual float GetMaxHitpoints() const = 0;
  // The object's models; each gives its renderer model or null.
  virtual std::int32_t GetModelCount() const = 0;
  virtual RenderModel* GetRenderModel(std::int32_t index) const = 0;
  // The cached bounding radius.
  virtual float GetRadius() = 0;
  // Registers the object and its children with the world (crafts also attach their parts).
  virtual void JoinDimension(DimensionPort* dimension) = 0;
  // The world the object is in, or null.
  virtual DimensionPort* GetDimension() const = 0;
  // The object's place in space.
  virtual Position GetPosition() const = 0;
  virtual void SetPosition(const Position& position) = 0;
  // The object's axes (unit vectors in world axes), its velocity in the world and the gap
  // between its bounding sphere and another object's (0 for none). Objects without a
  // direction keep the world's axes and stand still.
  virtual const Vector& GetForwardAxis() { return kForward; }
  virtual const Vector& GetRightAxis() { return kRight; }
  virtual const Vector& GetUpAxis() { return kUp; }
  virtual Vector GetWorldVelocity() { return Vector(); }
  virtual double GetDistanceTo(WorldObjectPort* /*other*/) { return 0.0; }
  // The object's offset from the camera as of the last drawn frame (zero for objects that
  // are not drawn).
  virtual const Vector& GetViewPosition() const { return kOrigin; }
  // The object's handle in its world (-1, -1 outside one).
  virtual void GetHandleInto(ObjectHandle& out) { out = ObjectHandle{}; }
  virtual bool IsPlanet() const { return false; }
  // The craft behind this object (type code 1001), or null.
  virtual CraftPort* AsCraft() { return nullptr; }
  // The battle-level faction behind this object (type code 9800), or null.
  virtual AffiliationPort* AsAffiliation() { return nullptr; }

 private:
  static constexpr Vector kOrigin{0.0f, 0.0f, 0.0f};
  static constexpr Vector kForward{0.0f, 0.0f, 1.0f};
  static constexpr Vector kRight{1.0f, 0.0f, 0.0f};
  static constexpr Vector kUp{0.0f, 1.0f, 0.0f};
};

// The information record of an object type: shown for the speaker of a message line.
class ObjectInfoPort {
 public:
  virtual ~ObjectInfoPort() = default;
  virtual const String& GetName() const = 0;
  virtual const Color& GetColor() const = 0;
  virtual RenderTexture* GetIcon() const = 0;
};
