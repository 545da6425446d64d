// Markers and gates of a star system: crafts that never fly. A NavPoint is a named, navigable
// place (the maps, the nearest-object search and the autopilot read it); a JumpPoint is a gate
// to a jump point of another star system, through which JumpPoint::Jump carries crafts.
#pragma once

#include "craft/craft.h"
#include "engine/ports/object_handle.h"

class Dimension;
class StarSystem;

class NavPoint : public Craft {
 public:
  // A craft from the name and the one-line configuration, navigable.
  NavPoint(const char* name, const char* configText);

  // Only the plain world object's work: lifetime, scripts, motion, controllers.
  void Update(float dt) override;
  void LateUpdate(float dt) override;
  void CallSyncModels(float frameSeconds) override;
};

class JumpPoint : public Craft {
 public:
  // A craft from the name and the one-line configuration, then its destination from the keys
  // "starsystem" (a system's head name) and "jumppoint".
  JumpPoint(const char* name, const char* configText);
  ~JumpPoint() override;

  // Type code 1008, targetable, no destination resolved yet.
  void Init();

  // Carries the craft through the gate: into the given dimension (at its jump point of that
  // name) or, with none, into this gate's destination, which the player's first jump loads.
  // False when it refuses: the player's craft stays when the star system does not exist (a
  // console line tells why).
  bool Jump(WorldObject* craft, Dimension* destination, const char* jumpPointName);

  // The destination jump point cached by the player's first jump, while its world still
  // holds it; null otherwise.
  JumpPoint* GetDestinationJumpPoint();

  // The destination: the star system's file name (the configured text when the galaxy does not
  // know it), the world cached by the player's first jump, the gate's name there and the
  // galaxy's record (null when unknown).
  String destinationSystemName;
  Dimension* destinationDimension = nullptr;
  String destinationJumpPointName;
  ObjectHandle destinationJumpPoint;  // in destinationDimension
  StarSystem* destinationSystem = nullptr;

 private:
  // The player's first jump: loads (once) and caches the destination world and gate.
  void ResolveDestination();
  // Wingmen of the commander in this gate's world (without a parent) learn where it went.
  void TellWingmen(Craft& commander, Dimension& destination);
  // A craft of the world simulation leaves as data: its unit moves to its side's fleet of the
  // destination star system (made when missing). False, and nothing done, when the galaxy has
  // no such star system or the unit belongs to no side.
  bool MoveUnitThrough(Craft& craft);
};

// The jump point behind an object of type code 1008, or null.
JumpPoint* AsJumpPoint(zObject* object);
