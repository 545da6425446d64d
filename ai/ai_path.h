// A planned path of waypoints in one world. Each waypoint is a copy owned by the path; the
// order that made the path owns it.
#pragma once

#include <cstdint>
#include <vector>

#include "core/position.h"

class Dimension;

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
};
