#include "world/spatial_grid.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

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
// A grid of few filed cells has this many slots all the same.
constexpr std::size_t kFewestSlots = 64;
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

// The hash taken to a number below range (multiplied and shifted: any range, not only powers of
// two, so that the tables grow with the cells filed and not in doublings).
std::uint32_t Reduce(std::uint32_t hash, std::size_t range) {
  return static_cast<std::uint32_t>((std::uint64_t{hash} * range) >> 32);
}

// Sets the bit of the hash in the bitmap.
void Mark(std::vector<std::uint64_t>& bits, std::uint32_t hash) {
  const std::uint32_t bit = Reduce(hash, bits.size() * 64);
  bits[bit >> 6] |= std::uint64_t{1} << (bit & 63u);
}

bool IsMarked(const std::vector<std::uint64_t>& bits, std::uint32_t hash) {
  const std::uint32_t bit = Reduce(hash, bits.size() * 64);
  return (bits[bit >> 6] >> (bit & 63u)) & 1u;
}

}  // namespace

SpatialGrid::SpatialGrid() = default;
SpatialGrid::~SpatialGrid() = default;

void SpatialGrid::Reset(float cellSize, std::int32_t entryCount) {
  cellSize_ = cellSize;
  inverseCell_ = 1.0f / cellSize;
  spheres_.clear();
  sealed_ = false;
  entries_ = std::max(entryCount, 0);
  // The marks of earlier queries stay: every query has a number of its own (BeginQuery).
  if (seen_.size() < static_cast<std::size_t>(entries_)) {
    seen_.resize(static_cast<std::size_t>(entries_), 0u);
  }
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
  spheres_.push_back(Sphere{entry, centre, radius});
  sealed_ = false;
  coarseBuilt_ = false;
}

void SpatialGrid::InsertEverywhere(std::int32_t entry) {
  Insert(entry, Vector(), std::numeric_limits<float>::infinity());
}

bool SpatialGrid::SphereRange(const Sphere& sphere, std::int32_t (&first)[3],
                              std::int32_t (&last)[3]) const {
  const float radius = std::fabs(sphere.radius);
  const float reach = radius + (LargestAxis(sphere.centre) + radius) * kPadShare + kPadFloor;
  const Vector span(reach, reach, reach);
  return std::isfinite(reach) &&
         CellRange(sphere.centre - span, sphere.centre + span, first, last) &&
         CellCount(first, last) <= kMaxCellsPerSphere;
}

void SpatialGrid::Seal() {
  if (sealed_) return;
  sealed_ = true;
  everywhere_.clear();
  std::int32_t first[3], last[3];
  std::size_t filed = 0;
  for (const Sphere& sphere : spheres_) {
    if (SphereRange(sphere, first, last)) {
      filed += static_cast<std::size_t>(CellCount(first, last));
    } else {
      everywhere_.push_back(sphere.entry);
    }
  }
  const std::size_t slots = std::max(filed, kFewestSlots);
  occupied_.assign(slots * kBitsPerSlot / 64 + 1, 0u);
  occupiedBlocks_.assign(slots * kBlockBitsPerSlot / 64 + 1, 0u);
  // Each slot's count, then the end of its filings (counted over the slots before it too).
  slotStart_.assign(slots + 1, 0);
  auto eachCell = [&](auto file) {
    for (const Sphere& sphere : spheres_) {
      if (!SphereRange(sphere, first, last)) continue;
      for (std::int32_t x = first[0]; x <= last[0]; ++x) {
        for (std::int32_t y = first[1]; y <= last[1]; ++y) {
          for (std::int32_t z = first[2]; z <= last[2]; ++z) file(x, y, z, sphere.entry);
        }
      }
    }
  };
  eachCell([&](std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t) {
    const std::uint32_t hash = HashOf(x, y, z);
    ++slotStart_[Reduce(hash, slots)];
    Mark(occupied_, hash);
    Mark(occupiedBlocks_, HashOf(x >> kBlockShift, y >> kBlockShift, z >> kBlockShift));
  });
  std::partial_sum(slotStart_.begin(), slotStart_.end() - 1, slotStart_.begin());
  slotStart_[slots] = static_cast<std::int32_t>(filed);
  // Each filing goes before the ones after it in its slot: the ends become the starts.
  filings_.resize(filed);
  eachCell([&](std::int32_t x, std::int32_t y, std::int32_t z, std::int32_t entry) {
    filings_[static_cast<std::size_t>(--slotStart_[Reduce(HashOf(x, y, z), slots)])] = {x, y, z,
                                                                                        entry};
  });
}

std::int64_t SpatialGrid::CellCount(const std::int32_t (&first)[3], const std::int32_t (&last)[3]) {
  std::int64_t cells = 1;
  for (int axis = 0; axis < 3; ++axis) cells *= std::int64_t{last[axis]} - first[axis] + 1;
  return cells;
}

bool SpatialGrid::BlocksEmpty(const std::int32_t (&first)[3], const std::int32_t (&last)[3]) const {
  std::int32_t from[3], to[3];
  for (int axis = 0; axis < 3; ++axis) {
    from[axis] = first[axis] >> kBlockShift;
    to[axis] = last[axis] >> kBlockShift;
  }
  if (CellCount(from, to) > kMaxBlocksAsked) return false;
  for (std::int32_t x = from[0]; x <= to[0]; ++x) {
    for (std::int32_t y = from[1]; y <= to[1]; ++y) {
      for (std::int32_t z = from[2]; z <= to[2]; ++z) {
        if (IsMarked(occupiedBlocks_, HashOf(x, y, z))) return false;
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
  // Most cells a segment passes are empty: the bitmap answers for them without a look-up.
  const std::uint32_t hash = HashOf(x, y, z);
  if (!IsMarked(occupied_, hash)) return;
  const std::uint32_t slot = Reduce(hash, slotStart_.size() - 1);
  const std::int32_t end = slotStart_[slot + 1];
  for (std::int32_t k = slotStart_[slot]; k < end; ++k) {
    const Filing& filing = filings_[static_cast<std::size_t>(k)];
    if (filing.x == x && filing.y == y && filing.z == z) Take(filing.entry, out);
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
  Seal();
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
  Seal();
  BeginQuery();
  CollectRange(first, last, out);
  for (std::int32_t entry : everywhere_) Take(entry, out);
  std::sort(out.begin(), out.end());
  return true;
}
