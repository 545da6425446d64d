#include "ai/ai_path.h"

void AIPath::Init(Dimension* world, bool withFlag) {
  Free();
  replanTimer = 0.0f;
  dimension = world;
  flag = withFlag;
}

void AIPath::Clear() {
  // The caller has taken the waypoints over (or freed them).
  waypoints = std::vector<Position*>();
  dimension = nullptr;
  replanTimer = 0.0f;
}

void AIPath::Free() {
  for (Position* point : waypoints) delete point;
  waypoints.clear();
}

void AIPath::AddWaypoint(const Position& point, std::int32_t index) {
  auto* copy = new Position(point);
  if (index < 0 || index == GetCount()) {
    waypoints.push_back(copy);
  } else if (index > GetCount()) {
    waypoints.resize(static_cast<std::size_t>(index), nullptr);
    waypoints.push_back(copy);
  } else {
    waypoints.insert(waypoints.begin() + index, copy);
  }
}
