// What the engine uses of the world subsystem: dimensions (one loaded world with its scenes,
// camera and object table), star systems and the galaxy. The world's own classes derive from
// these ports; the engine reaches their constructors through engine/ports/factories.h.
#pragma once

#include <cstdint>

#include "core/position.h"
#include "object/zobject.h"
#include "platform/math/math.h"

class RenderScene;
class Message;
class StarSystemPort;
struct ObjectHandle;

// A star system: the world it belongs to loads its pending objects when the player arrives.
class StarSystemPort {
 public:
  virtual ~StarSystemPort() = default;
  // Hands each pending object name to the object loader, then clears the list.
  virtual void FlushPendingObjects() = 0;
};

// One loaded world. Its command-event handler (HandleEvent) delivers a message to the object
// with the message's target id, or to every child when there is none.
class DimensionPort : public zObject {
 public:
  // The renderer scene pair: the world scene and the 2D scene.
  virtual RenderScene* GetWorldScene() const = 0;
  virtual RenderScene* GetScene2D() const = 0;
  // The star system of the world; null outside a star system.
  virtual StarSystemPort* GetStarSystem() const = 0;

  // Makes the world the Engine's current world (lists, camera, colours, sound world).
  virtual void Activate() = 0;
  // The world's per-frame update: objects, AI minds, script threads.
  virtual void Update(float gameDt) = 0;
  virtual void UpdateVisuals(float gameDt) = 0;
  virtual void CollideObjects(float gameDt) = 0;
  // Animators, delayed deletions, the pending remove and add queues.
  virtual void LateUpdate(float gameDt) = 0;

  virtual void ReleaseScene() = 0;
  virtual void AdoptScenes(RenderScene* worldScene, RenderScene* scene2D) = 0;
  virtual void SetCameraTarget(zObject* object, int rotateOffset, int takeTargetRotation) = 0;
  virtual void SelectCamera(std::int32_t index, std::int32_t value) = 0;
  virtual void RebuildObjectLists() = 0;

  // The object of a handle, or null (a stale handle is reset to -1, -1).
  virtual zObject* GetObjectByHandle(ObjectHandle& handle) = 0;
  virtual zObject* FindObjectById(std::int32_t id, bool includePending) = 0;
  virtual zObject* FindObjectByName(const char* name) = 0;
  // Starts a thread of the named script in the world; with skippable the player can skip it.
  virtual void AddScriptThread(const char* scriptName, bool skippable) = 0;
  // Loads a file of configuration blocks into the world ("Processing file ", "File processed.").
  virtual void LoadObjectFile(const char* fileName) = 0;
  // Empties the world: camera reset, every object removed from the scenes and destroyed.
  virtual void ProcessConsoleCommand() = 0;

  // The camera: its place, a place relative to it (world axes), the object it follows (null
  // for a free camera) and the factor at which the world's distances are heard. A world
  // without a camera stands at the origin, follows nothing and is heard at scale 1.
  virtual Position GetCameraPosition() { return Position(); }
  virtual Vector ToCameraSpace(Position position) {
    return Vector{static_cast<float>(position.x.ToDouble()),
                  static_cast<float>(position.y.ToDouble()),
                  static_cast<float>(position.z.ToDouble())};
  }
  virtual zObject* GetCameraTarget() const { return nullptr; }
  virtual float GetDistanceScale() const { return 1.0f; }
};

// The star systems of the campaign and their connections; destroyed with delete.
class GalaxyPort : public zObject {};
