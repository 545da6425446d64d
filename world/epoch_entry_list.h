// The table indices that pass a test, ascending, kept until an epoch counter moves.
#pragma once

#include <cstdint>
#include <vector>

class EpochEntryList {
 public:
  // The kept list while `epoch` is the one it was built at and keeping is on; otherwise the
  // indices below `count` for which `keep(index)` holds, built afresh.
  template <class Keep>
  const std::vector<std::int32_t>& Refresh(std::uint64_t epoch, std::int32_t count, bool keepList,
                                           Keep keep) {
    if (keepList && built_ && epoch_ == epoch) return indices_;
    indices_.clear();
    for (std::int32_t i = 0; i < count; ++i) {
      if (keep(i)) indices_.push_back(i);
    }
    epoch_ = epoch;
    built_ = keepList;
    ++builds_;
    return indices_;
  }
  std::int32_t Builds() const { return builds_; }

 private:
  std::vector<std::int32_t> indices_;
  std::uint64_t epoch_ = 0;
  bool built_ = false;
  std::int32_t builds_ = 0;
};
