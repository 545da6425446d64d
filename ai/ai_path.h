// A planned path of waypoints in one world. Each waypoint is a copy owned by the path; the
// order that made the path owns it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/position.h"
#include "engine/ports/object_handle.h"
#include "platform/math/math.h"

class Dimension;

// What an order hands the craft's path steering together with its path; the steering writes
// the speed demand, the approach distance and the along-track speed, and re-plans the path by
// its rebuild timer.
struct PathSteering {
  float speedDemand = 0.0f;      // 1.0 aligned, 0.5 within a right angle, 0.1 beyond, 0 held
  float rebuildTimer = 0.0f;     // seconds since the steering last re-planned
  float alignmentAngle = 0.01f;  // radians
  float arrivalDistance = 100.0f;
  float approachDistance = 0.0f;  // distance to the next waypoint, for the order
  float alongTrackSpeed = 0.0f;   // speed towards the waypoint / top speed, while aligned
  Vector targetVelocity;          // the velocity of what is approached
  ObjectHandle targetHandle;      // end object of the steering's own re-plans
};

struct AIPath {
  std::vector<Position*> waypoints;  // owned; an entry may be null (see AddWaypoint)
  Dimension* dimension = nullptr;    // not owned
  float replanTimer = 0.0f;
  bool flag = false;

  AIPath() = default;
  ~AIPath() { Free(); }
  AIPath(const AIPath&) = delete;
  AIPath& operator=(const AIPath&) = delete;

  // Starts empty in the world, with the flag.
  void Init(Dimension* world, bool withFlag);
  // Forgets the waypoints (without freeing them), the world and the timer.
  void Clear();
  // Frees every waypoint.
  void Free();
  // A copy of the point at the index (negative: at the end); beyond the end the gap is left
  // as null entries.
  void AddWaypoint(const Position& point, std::int32_t index);
  std::int32_t GetCount() const { return static_cast<std::int32_t>(waypoints.size()); }
  // Markers at the waypoints (yellow at the ends, green between) joined by white lines, in the
  // scene of its world while that world is the one on screen.
  void DebugDraw() const;
};
