// A uniform grid over spheres, each tagged with an entry number (a world's table index): the
// broad phase of the world's spatial queries. A sphere is filed under every cell its box
// overlaps; a sphere too big for that, or not finite, is a candidate of every query. Queries
// give a superset of the entries whose spheres meet the segment or the ball, ascending and once
// each, so that the caller runs its exact test in entry order. A segment many cells long is
// looked up in a coarser grid of the same spheres instead (made on its first need), so that a
// long ray across a sparse world does not probe thousands of empty cells.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/math/math.h"

class SpatialGrid {
 public:
  // Spheres filed under more cells than this are candidates of every query instead.
  static constexpr std::int32_t kMaxCellsPerSphere = 64;
  // Segments longer than this many cells are looked up in the coarser grid, whose cells are
  // kCoarseFactor times as wide.
  static constexpr float kCoarseFromCells = 32.0f;
  static constexpr float kCoarseFactor = 16.0f;

  SpatialGrid();
  ~SpatialGrid();
  SpatialGrid(const SpatialGrid&) = delete;
  SpatialGrid& operator=(const SpatialGrid&) = delete;

  // Starts over with that cell edge for entries numbered below entryCount.
  void Reset(float cellSize, std::int32_t entryCount);
  void Insert(std::int32_t entry, const Vector& centre, float radius);

  // The entries whose spheres may meet the segment from `from` along the unit direction over
  // length. False when the segment is not finite or would look up more than `budget` cells
  // (the caller then walks every entry instead).
  bool QuerySegment(const Vector& from, const Vector& direction, float length, std::int32_t budget,
                    std::vector<std::int32_t>& out);
  // The entries whose spheres may meet the ball of that radius around centre. False when the
  // ball is not finite or would look up more than `budget` cells.
  bool QueryBall(const Vector& centre, float radius, std::int32_t budget,
                 std::vector<std::int32_t>& out);
  // A sphere too big or too far out for cells is a candidate of every query.
  void InsertEverywhere(std::int32_t entry);

  float GetCellSize() const { return cellSize_; }

 private:
  // A sphere's entry filed under one of its cells.
  struct Filing {
    std::int32_t x, y, z;
    std::int32_t entry;
  };
  struct Sphere {
    std::int32_t entry;
    Vector centre;
    float radius;
  };

  // The cell range of a box; false when a coordinate is not finite or too far out.
  bool CellRange(const Vector& lo, const Vector& hi, std::int32_t (&first)[3],
                 std::int32_t (&last)[3]) const;
  // The cells of a sphere; false when it is too big or too far out for cells (it is then a
  // candidate of every query).
  bool SphereRange(const Sphere& sphere, std::int32_t (&first)[3], std::int32_t (&last)[3]) const;
  // Files the spheres inserted since the last query under their cells, once before the next
  // query: their entries sorted by slot (a counting sort), each slot's entries side by side.
  void Seal();
  // Whether no filed cell lies in the range (false also when the range spans too many blocks
  // to be worth asking).
  bool BlocksEmpty(const std::int32_t (&first)[3], const std::int32_t (&last)[3]) const;
  // Whether the pieces of a segment (the query's, see QuerySegment) cross only empty blocks
  // and would look up no more than budget cells: the query then finds nothing in cells.
  bool MissesEveryBlock(const Vector& from, const Vector& direction, float length, float pieces,
                        const Vector& margin, std::int32_t budget) const;
  // Takes the entries filed in the cells of the segment's pieces, each piece no longer than a
  // cell; false when a piece is not finite or the look-ups would exceed budget.
  bool CollectPieces(const Vector& from, const Vector& direction, float length, float pieces,
                     const Vector& margin, std::int32_t budget, std::vector<std::int32_t>& out);
  // A new query: no entry taken yet.
  void BeginQuery();
  void Collect(std::int32_t x, std::int32_t y, std::int32_t z, std::vector<std::int32_t>& out);
  void CollectRange(const std::int32_t (&first)[3], const std::int32_t (&last)[3],
                    std::vector<std::int32_t>& out);
  // The number of cells from first to last, every axis included.
  static std::int64_t CellCount(const std::int32_t (&first)[3], const std::int32_t (&last)[3]);
  void Take(std::int32_t entry, std::vector<std::int32_t>& out);

  float cellSize_ = 1.0f;
  float inverseCell_ = 1.0f;
  std::vector<Sphere> spheres_;  // as inserted
  bool sealed_ = false;
  // The filed cells in the order of their slots (a cell's slot: its hash scaled to the slot
  // count, which is the number of cells filed), so that a query reads a cell's entries from one
  // place: slot s holds filings_[slotStart_[s]] up to filings_[slotStart_[s + 1]]. A few compact
  // arrays, made anew at each rebuild, as large as the world's filed cells: they stay in the
  // cache as the world grows as long as they can.
  std::vector<Filing> filings_;
  std::vector<std::int32_t> slotStart_;
  // A bitmap of cell hashes, kBitsPerSlot bits per slot: a clear bit means no filed cell has
  // that hash.
  static constexpr std::size_t kBitsPerSlot = 8;
  std::vector<std::uint64_t> occupied_;
  // The same over blocks of 2^kBlockShift cells a side: a clear bit means no filed cell lies in
  // a block of that hash. Most short segments (a battle's bolts) cross only empty space: a few
  // bits of this answer them instead of a look-up of every cell along them.
  static constexpr std::int32_t kBlockShift = 3;
  // Few blocks are filed, but they are hashed over a far larger space than the cells: more bits
  // keep a segment through empty space from finding one set by another block.
  static constexpr std::size_t kBlockBitsPerSlot = 32;
  std::vector<std::uint64_t> occupiedBlocks_;
  std::vector<std::int32_t> everywhere_;  // entries that are candidates of every query
  std::int32_t entries_ = 0;              // entries are numbered below this
  std::vector<std::uint32_t> seen_;       // per entry: the query that last took it
  std::uint32_t query_ = 0;
  std::unique_ptr<SpatialGrid> coarse_;
  bool coarseBuilt_ = false;
  bool isCoarse_ = false;
};
