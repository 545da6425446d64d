// Ball queries against the table (what an explosion's blast reaches): candidates from a grid
// of the objects' positions. Objects move during the update pass without telling the grid
// where to; each move is measured against the filed place instead, and queries grow by the
// largest such move, so that no object within range is left out. The grid is built again when
// that growth reaches a cell, when the table is compacted or cleared, and when a filed object
// takes a parent; it is dropped after a while without queries, so that moves cost nothing then.
#include <algorithm>
#include <cmath>

#include "objects/position_units.h"
#include "objects/world_object.h"
#include "world/dimension.h"
#include "world/spatial_grid.h"

namespace {

// Smaller tables are walked: the grid would not pay for its building.
constexpr std::int32_t kNearGridFromObjects = 32;
// Queries of more than this many cell edges build the grid again with their range as the edge.
constexpr float kLargestRangeInCells = 4.0f;
// Moves noted beyond half a cell make queries look up too many cells: the grid is rebuilt.
constexpr float kLargestSlackInCells = 0.5f;
// Extra growth of a query over the noted moves, for their rounding.
constexpr float kSlackPadShare = 1.0e-4f;

}  // namespace

void Dimension::BuildNearGrid(const Position& centre, float range) {
  if (!nearGrid_) nearGrid_ = std::make_unique<SpatialGrid>();
  nearGrid_->Reset(std::max(range, 1.0f), count_);
  nearOrigin_ = centre;
  nearFiled_.resize(static_cast<std::size_t>(count_));
  nearIsFiled_.assign(static_cast<std::size_t>(count_), 0);
  for (std::int32_t i = 0; i < count_; ++i) {
    WorldObject* object = table_[i];
    if (!object) continue;
    // An object that follows another moves with it, and an object's second entry is not
    // noted when it moves: they are candidates of every query.
    if (object->FollowsAnother() || object->tableIndex != i) {
      nearGrid_->InsertEverywhere(i);
      continue;
    }
    nearFiled_[static_cast<std::size_t>(i)] = object->GetPositionRef();
    nearIsFiled_[static_cast<std::size_t>(i)] = 1;
    nearGrid_->Insert(i, WorldUnitsBetween(object->GetPositionRef(), nearOrigin_), 0.0f);
  }
  nearFiledCount_ = count_;
  nearSlack_ = 0.0f;
  nearGridBuilt_ = true;
  ++nearGridBuilds_;
}

void Dimension::NoteObjectMoved(const WorldObject& object) {
  if (!nearGridBuilt_) return;
  const std::int32_t i = object.tableIndex;
  if (i < 0 || i >= nearFiledCount_ || table_[i] != &object ||
      !nearIsFiled_[static_cast<std::size_t>(i)]) {
    return;
  }
  const Position& filed = nearFiled_[static_cast<std::size_t>(i)];
  const Position& now = const_cast<WorldObject&>(object).GetPositionRef();
  if (now == filed) return;
  nearSlack_ = std::max(nearSlack_, WorldUnitsBetween(now, filed).GetLength());
}

void Dimension::VisitNear(const Position& centre, float range,
                          const std::function<bool(std::int32_t)>& visit) {
  TableWalk walk(*this);
  nearIdleFrames_ = 0;
  std::vector<std::int32_t> candidates;
  std::int32_t from = 0;  // the first index visited without the grid
  if (useSpatialIndex_ && count_ >= kNearGridFromObjects && std::isfinite(range) && range >= 0.0f) {
    const bool stale =
        !nearGridBuilt_ || nearSlack_ > kLargestSlackInCells * nearGrid_->GetCellSize() ||
        range > kLargestRangeInCells * nearGrid_->GetCellSize() || !std::isfinite(nearSlack_);
    if (stale) BuildNearGrid(centre, range);
    const float reach = range + nearSlack_ * (1.0f + kSlackPadShare);
    if (nearGrid_->QueryBall(WorldUnitsBetween(centre, nearOrigin_), reach, count_, candidates)) {
      from = nearFiledCount_;
    } else {
      candidates.clear();
    }
  }
  const float slack = nearSlack_;
  const std::int32_t builds = nearGridBuilds_;
  for (const std::int32_t i : candidates) {
    if (!visit(i)) return;
    // A visit that moved a filed object (or built the grid again) may have brought one into
    // range that the candidates left out: the rest of the table is walked.
    if (nearSlack_ != slack || nearGridBuilds_ != builds || !nearGridBuilt_) {
      from = i + 1;
      break;
    }
  }
  for (std::int32_t i = from; i < count_; ++i) {
    if (!visit(i)) return;
  }
}
