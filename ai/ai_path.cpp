/*
 * Keeps a list of heap copies of positions in one world and can draw them for debugging. Init sets
 * a path up, AddWaypoint fills it, and it ends either in Free, which deletes the points, or in
 * Clear, which only drops the pointers once someone else owns them. The destructor calls Free, so
 * points not handed over go with the path.
 */
#include "ai/ai_path.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "objects/object_settings.h"
#include "platform/render/halcyx3d.h"
#include "world/dimension.h"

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
    // With 3 waypoints and index 5, entries 3 and 4 become null and the copy lands at 5.
    waypoints.resize(static_cast<std::size_t>(index), nullptr);
    waypoints.push_back(copy);
  } else {
    waypoints.insert(waypoints.begin() + index, copy);
  }
}

void AIPath::DebugDraw() const {
  Engine* engine = ObjectEngine();
  if (waypoints.empty() || !dimension || !engine || engine->currentDimension != dimension) return;
  RenderScene* scene = dimension->GetWorldScene();
  if (!scene) return;
  constexpr Color kEnd(1.0f, 1.0f, 0.0f);
  constexpr Color kMiddle(0.0f, 1.0f, 0.0f);
  constexpr Color kLine(1.0f, 1.0f, 1.0f);
  const std::size_t last = waypoints.size() - 1;
  bool havePrevious = false;
  Vector previous;
  for (std::size_t i = 0; i < waypoints.size(); ++i) {
    // Gap entries are skipped, so the line joins the nearest real points on either side.
    if (!waypoints[i]) continue;
    const Vector at = dimension->ToCameraSpace(*waypoints[i]);
    // A small square facing the viewer, its size growing with the distance so it stays seen.
    const float size = std::max(at.GetLength() / 100.0f, 1.0f);
    const Vector half(size * 0.5f, 0.0f, 0.0f);
    scene->DrawLine3D(nullptr, at - half, half * 2.0f, size, i == 0 || i == last ? kEnd : kMiddle,
                      0.0f, 0, 0);
    if (havePrevious) {
      scene->DrawLine3D(nullptr, previous, at - previous, size * 0.25f, kLine, 0.0f, 0, 0);
    }
    previous = at;
    havePrevious = true;
  }
}
