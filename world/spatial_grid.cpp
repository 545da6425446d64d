#include "world/spatial_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Cell numbers beyond this are not filed (the sphere or the query goes the slow way).
constexpr float kCellLimit = 1.0e9f;
// The boxes are padded by this share of their coordinates' size, and by kPadFloor, so that
// rounding in the exact tests never meets a sphere the grid did not give.
constexpr float kPadShare = 1.0e-5f;
constexpr float kPadFloor = 1.0e-3f;
// A float ray-sphere test errs by about 6e-4 of the distance from the ray's origin to the
// centre: a segment's box is padded by this share of the farthest such distance.
constexpr float kRayPadShare = 1.0e-3f;
constexpr std::size_t kFirstCells = 1024;
// Rounding puts the ends of a segment's pieces within this share of its coordinates' size of
// the segment's box.
constexpr float kEndRounding = 1.0e-5f;
// A range over more blocks than this is looked up cell by cell.
constexpr std::int64_t kMaxBlocksAsked = 27;

float LargestAxis(const Vector& v) {
  return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z)));
}

bool IsFinite(const Vector& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The cell number of a coordinate in cells (std::floor without the library call); false when
// it is not finite or beyond kCellLimit.
bool CellOf(float v, std::int32_t& cell) {
  if (!(std::fabs(v) < kCellLimit)) return false;
  cell = static_cast<std::int32_t>(v);
  if (v < static_cast<float>(cell)) --cell;
  return true;
}

std::uint32_t HashOf(std::int32_t x, std::int32_t y, std::int32_t z) {
  const std::uint32_t h = static_cast<std::uint32_t>(x) * 73856093u ^
                          static_cast<std::uint32_t>(y) * 19349663u ^
                          static_cast<std::uint32_t>(z) * 83492791u;
  return h ^ (h >> 15);
}

}  // namespace

SpatialGrid::SpatialGrid() = default;
SpatialGrid::~SpatialGrid() = default;

void SpatialGrid::Reset(float cellSize, std::int32_t entryCount) {
  cellSize_ = cellSize;
  inverseCell_ = 1.0f / cellSize;
  if (cells_.empty()) cells_.resize(kFirstCells);
  std::fill(cells_.begin(), cells_.end(), Cell{});
  occupied_.assign(cells_.size() * kBitsPerSlot / 64, 0u);
  occupiedBlocks_.assign(cells_.size() * kBlockBitsPerSlot / 64, 0u);
  usedCells_ = 0;
  nodes_.clear();
  everywhere_.clear();
  entries_ = std::max(entryCount, 0);
  // The marks of earlier queries stay: every query has a number of its own (BeginQuery).
  if (seen_.size() < static_cast<std::size_t>(entries_)) {
    seen_.resize(static_cast<std::size_t>(entries_), 0u);
  }
  spheres_.clear();
  coarseBuilt_ = false;
}

bool SpatialGrid::CellRange(const Vector& lo, const Vector& hi, std::int32_t (&first)[3],
                            std::int32_t (&last)[3]) const {
  const float low[3] = {lo.x, lo.y, lo.z}, high[3] = {hi.x, hi.y, hi.z};
  for (int axis = 0; axis < 3; ++axis) {
    if (!CellOf(low[axis] * inverseCell_, first[axis]) ||
        !CellOf(high[axis] * inverseCell_, last[axis])) {
      return false;
    }
  }
  return true;
}

void SpatialGrid::Insert(std::int32_t entry, const Vector& centre, float radius) {
  if (entry < 0 || entry >= entries_) return;
  if (!isCoarse_) spheres_.push_back(Sphere{entry, centre, radius});
  const float reach =
      std::fabs(radius) + (LargestAxis(centre) + std::fabs(radius)) * kPadShare + kPadFloor;
  const Vector span(reach, reach, reach);
  std::int32_t first[3], last[3];
  if (!std::isfinite(reach) || !CellRange(centre - span, centre + span, first, last) ||
      CellCount(first, last) > kMaxCellsPerSphere) {
    everywhere_.push_back(entry);
    return;
  }
  for (std::int32_t x = first[0]; x <= last[0]; ++x) {
    for (std::int32_t y = first[1]; y <= last[1]; ++y) {
      for (std::int32_t z = first[2]; z <= last[2]; ++z) File(x, y, z, entry);
    }
  }
}

void SpatialGrid::InsertEverywhere(std::int32_t entry) {
  Insert(entry, Vector(), std::numeric_limits<float>::infinity());
}

std::int64_t SpatialGrid::CellCount(const std::int32_t (&first)[3], const std::int32_t (&last)[3]) {
  std::int64_t cells = 1;
  for (int axis = 0; axis < 3; ++axis) cells *= std::int64_t{last[axis]} - first[axis] + 1;
  return cells;
}

std::uint32_t SpatialGrid::SlotOf(std::int32_t x, std::int32_t y, std::int32_t z) const {
  const auto mask = static_cast<std::uint32_t>(cells_.size() - 1);
  std::uint32_t slot = HashOf(x, y, z) & mask;
  while (cells_[slot].head >= 0 &&
         (cells_[slot].x != x || cells_[slot].y != y || cells_[slot].z != z)) {
    slot = (slot + 1) & mask;
  }
  return slot;
}

void SpatialGrid::File(std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t entry) {
  if (static_cast<std::size_t>(usedCells_ + 1) * 4 > cells_.size() * 3) Grow();
  Cell& cell = cells_[SlotOf(x, y, z)];
  if (cell.head < 0) {
    cell.x = x;
    cell.y = y;
    cell.z = z;
    ++usedCells_;
    MarkOccupied(HashOf(x, y, z));
    MarkBlock(x, y, z);
  }
  nodes_.push_back(Node{entry, cell.head});
  cell.head = static_cast<std::int32_t>(nodes_.size() - 1);
}

void SpatialGrid::Grow() {
  std::vector<Cell> old(cells_.size() * 2);
  old.swap(cells_);
  occupied_.assign(cells_.size() * kBitsPerSlot / 64, 0u);
  occupiedBlocks_.assign(cells_.size() * kBlockBitsPerSlot / 64, 0u);
  for (const Cell& cell : old) {
    if (cell.head < 0) continue;
    cells_[SlotOf(cell.x, cell.y, cell.z)] = cell;
    MarkOccupied(HashOf(cell.x, cell.y, cell.z));
    MarkBlock(cell.x, cell.y, cell.z);
  }
}

void SpatialGrid::MarkOccupied(std::uint32_t hash) {
  const std::uint32_t bit = hash & static_cast<std::uint32_t>(occupied_.size() * 64 - 1);
  occupied_[bit >> 6] |= std::uint64_t{1} << (bit & 63u);
}

bool SpatialGrid::MayBeOccupied(std::uint32_t hash) const {
  const std::uint32_t bit = hash & static_cast<std::uint32_t>(occupied_.size() * 64 - 1);
  return (occupied_[bit >> 6] >> (bit & 63u)) & 1u;
}

void SpatialGrid::MarkBlock(std::int32_t x, std::int32_t y, std::int32_t z) {
  const std::uint32_t bit = HashOf(x >> kBlockShift, y >> kBlockShift, z >> kBlockShift) &
                            static_cast<std::uint32_t>(occupiedBlocks_.size() * 64 - 1);
  occupiedBlocks_[bit >> 6] |= std::uint64_t{1} << (bit & 63u);
}

bool SpatialGrid::BlocksEmpty(const std::int32_t (&first)[3], const std::int32_t (&last)[3]) const {
  std::int32_t from[3], to[3];
  for (int axis = 0; axis < 3; ++axis) {
    from[axis] = first[axis] >> kBlockShift;
    to[axis] = last[axis] >> kBlockShift;
  }
  if (CellCount(from, to) > kMaxBlocksAsked) return false;
  const auto mask = static_cast<std::uint32_t>(occupiedBlocks_.size() * 64 - 1);
  for (std::int32_t x = from[0]; x <= to[0]; ++x) {
    for (std::int32_t y = from[1]; y <= to[1]; ++y) {
      for (std::int32_t z = from[2]; z <= to[2]; ++z) {
        const std::uint32_t bit = HashOf(x, y, z) & mask;
        if ((occupiedBlocks_[bit >> 6] >> (bit & 63u)) & 1u) return false;
      }
    }
  }
  return true;
}

bool SpatialGrid::MissesEveryBlock(const Vector& from, const Vector& direction, float length,
                                   float pieces, const Vector& margin, std::int32_t budget) const {
  if (occupiedBlocks_.empty()) return false;
  // The box of the whole segment, widened by what rounding may put the pieces' ends beside it:
  // the pieces' boxes lie inside it, so their cells lie inside its cells (a cell more only sends
  // the query the long way).
  const Vector end = from + direction * length;
  const float rounding = (LargestAxis(from) + length) * kEndRounding;
  const Vector pad = margin + Vector(rounding, rounding, rounding);
  const Vector lo(std::min(from.x, end.x), std::min(from.y, end.y), std::min(from.z, end.z));
  const Vector hi(std::max(from.x, end.x), std::max(from.y, end.y), std::max(from.z, end.z));
  const auto count = static_cast<std::int32_t>(pieces);
  std::int32_t first[3], last[3];
  if (!CellRange(lo - pad, hi + pad, first, last)) return false;
  // The pieces' look-ups are at most this many: the query would not have given up.
  if (CellCount(first, last) > budget / std::max(count, 1)) return false;
  return BlocksEmpty(first, last);
}

void SpatialGrid::Take(std::int32_t entry, std::vector<std::int32_t>& out) {
  std::uint32_t& seen = seen_[static_cast<std::size_t>(entry)];
  if (seen == query_) return;
  seen = query_;
  out.push_back(entry);
}

void SpatialGrid::BeginQuery() {
  if (++query_ == 0) {
    std::fill(seen_.begin(), seen_.end(), 0u);
    query_ = 1;
  }
}

void SpatialGrid::CollectRange(const std::int32_t (&first)[3], const std::int32_t (&last)[3],
                               std::vector<std::int32_t>& out) {
  for (std::int32_t x = first[0]; x <= last[0]; ++x) {
    for (std::int32_t y = first[1]; y <= last[1]; ++y) {
      for (std::int32_t z = first[2]; z <= last[2]; ++z) Collect(x, y, z, out);
    }
  }
}

void SpatialGrid::Collect(std::int32_t x, std::int32_t y, std::int32_t z,
                          std::vector<std::int32_t>& out) {
  // Most cells a segment passes are empty: the bitmap answers for them without a probe.
  if (!MayBeOccupied(HashOf(x, y, z))) return;
  for (std::int32_t n = cells_[SlotOf(x, y, z)].head; n >= 0; n = nodes_[n].next) {
    Take(nodes_[n].entry, out);
  }
}

bool SpatialGrid::QuerySegment(const Vector& from, const Vector& direction, float length,
                               std::int32_t budget, std::vector<std::int32_t>& out) {
  out.clear();
  if (!IsFinite(from) || !IsFinite(direction) || !std::isfinite(length) || length < 0.0f) {
    return false;
  }
  if (!isCoarse_ && length * inverseCell_ > kCoarseFromCells) {
    if (!coarse_) {
      coarse_ = std::make_unique<SpatialGrid>();
      coarse_->isCoarse_ = true;
    }
    if (!coarseBuilt_) {
      coarse_->Reset(cellSize_ * kCoarseFactor, entries_);
      for (const Sphere& s : spheres_) coarse_->Insert(s.entry, s.centre, s.radius);
      coarseBuilt_ = true;
    }
    return coarse_->QuerySegment(from, direction, length, budget, out);
  }
  // Pieces no longer than a cell: each piece's box meets at most two cells per axis.
  const float pieces = std::max(1.0f, std::ceil(length * inverseCell_));
  if (pieces > static_cast<float>(budget)) return false;
  // A filed sphere spans at most kMaxCellsPerSphere cells, so its radius is below two cells.
  const float pad = (length + 2.0f * cellSize_) * kRayPadShare +
                    (LargestAxis(from) + length) * kPadShare + kPadFloor;
  const Vector margin(pad, pad, pad);
  BeginQuery();
  if (!MissesEveryBlock(from, direction, length, pieces, margin, budget) &&
      !CollectPieces(from, direction, length, pieces, margin, budget, out)) {
    return false;
  }
  for (std::int32_t entry : everywhere_) Take(entry, out);
  std::sort(out.begin(), out.end());
  return true;
}

bool SpatialGrid::CollectPieces(const Vector& from, const Vector& direction, float length,
                                float pieces, const Vector& margin, std::int32_t budget,
                                std::vector<std::int32_t>& out) {
  const auto count = static_cast<std::int32_t>(pieces);
  std::int32_t lookups = 0;
  Vector start = from;
  for (std::int32_t k = 0; k < count; ++k) {
    const Vector end = from + direction * (length * static_cast<float>(k + 1) / pieces);
    const Vector lo(std::min(start.x, end.x), std::min(start.y, end.y), std::min(start.z, end.z));
    const Vector hi(std::max(start.x, end.x), std::max(start.y, end.y), std::max(start.z, end.z));
    std::int32_t first[3], last[3];
    if (!CellRange(lo - margin, hi + margin, first, last)) return false;
    lookups +=
        static_cast<std::int32_t>(std::min<std::int64_t>(CellCount(first, last), budget + 1));
    if (lookups > budget) return false;
    CollectRange(first, last, out);
    start = end;
  }
  return true;
}

bool SpatialGrid::QueryBall(const Vector& centre, float radius, std::int32_t budget,
                            std::vector<std::int32_t>& out) {
  out.clear();
  if (!IsFinite(centre) || !std::isfinite(radius) || radius < 0.0f) return false;
  const float reach = radius + (LargestAxis(centre) + radius) * kPadShare + kPadFloor;
  const Vector span(reach, reach, reach);
  std::int32_t first[3], last[3];
  if (!CellRange(centre - span, centre + span, first, last) || CellCount(first, last) > budget) {
    return false;
  }
  BeginQuery();
  CollectRange(first, last, out);
  for (std::int32_t entry : everywhere_) Take(entry, out);
  std::sort(out.begin(), out.end());
  return true;
}
