// Names mapped to values through a fixed number of buckets, each a NamedList. Adding never
// replaces: a second entry of a name is kept behind the first, and finds give the first. The
// table is in memory only; no stored data depends on the bucket a name lands in.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "core/named_list.h"
#include "core/string.h"

// The sum over the name's bytes (as signed bytes) of byte x weight, with weights 1, 13, 169,
// ... each (previous x 13) mod 65536; 32-bit, wrapping. "abc" gives 18102.
std::int32_t NameHashSum(const char* name);
// The bucket of a name: the non-negative remainder of its sum, so names with bytes of 0x80 and
// above, or long names whose sum wraps, still land inside the table.
std::int32_t NameHashBucket(const char* name, std::int32_t bucketCount);

template <class T>
class NamedHashTable {
 public:
  // bucketCount lists, each owning its values when ownsValues is set.
  NamedHashTable(std::int32_t bucketCount, bool ownsValues)
      : bucketCount_(bucketCount < 1 ? 1 : bucketCount),
        buckets_(std::make_unique<std::optional<NamedList<T>>[]>(
            static_cast<std::size_t>(bucketCount_))) {
    for (std::int32_t i = 0; i < bucketCount_; ++i) {
      buckets_[static_cast<std::size_t>(i)].emplace(ownsValues);
    }
    Rewind();
  }
  // The buckets go in index order, their values with them when the lists own them.
  ~NamedHashTable() {
    for (std::int32_t i = 0; i < bucketCount_; ++i) buckets_[static_cast<std::size_t>(i)].reset();
  }
  NamedHashTable(const NamedHashTable&) = delete;
  NamedHashTable& operator=(const NamedHashTable&) = delete;

  std::int32_t GetBucketCount() const { return bucketCount_; }
  std::int32_t GetTotalCount() const { return totalCount_; }
  NamedList<T>& GetBucket(std::int32_t index) { return *buckets_[static_cast<std::size_t>(index)]; }

  std::int32_t Hash(const char* name) const { return NameHashBucket(name, GetBucketCount()); }

  // Appends (value, name) to the name's bucket.
  void Add(T* value, const char* name) { AddToBucket(Hash(name), value, name); }
  // Add for a caller that knows the name's bucket (Hash(name)).
  void AddToBucket(std::int32_t bucket, T* value, String name) {
    GetBucket(bucket).Add(value, std::move(name));
    ++totalCount_;
  }
  // AddToBucket of a node built elsewhere (NamedList::AppendNode).
  void AppendToBucket(std::int32_t bucket, typename NamedList<T>::Node* node) {
    GetBucket(bucket).AppendNode(node);
    ++totalCount_;
  }
  // The earliest-added value of that name, or null; the bucket's cursor is left on it.
  T* FindByName(const char* name) { return GetBucket(Hash(name)).FindByName(name); }
  // Removes the first entry holding that very pointer from every bucket that has one
  // (destroying it when the lists own their values). Nothing for null.
  void RemoveValue(const T* value) {
    if (!value) return;
    for (std::int32_t i = 0; i < bucketCount_; ++i) {
      NamedList<T>& bucket = GetBucket(i);
      if (bucket.FindPointer(value)) {
        bucket.RemoveCurrent();
        --totalCount_;
      }
    }
  }

  // Iteration over every entry, buckets in index order and entries in insertion order:
  // Rewind(); while (!IsAtEnd()) { value = Next(); GetCurrentName(); ... }. A find or add on
  // the table during the walk moves a bucket's cursor and disturbs it.
  void Rewind() {
    iterBucket_ = 1;
    iterList_ = &GetBucket(0);
    iterList_->Rewind();
    iterVisited_ = 0;
    currentName_ = "";
  }
  bool IsAtEnd() const {
    if (iterVisited_ >= totalCount_) return true;
    if (PendingNode(*iterList_)) return false;
    for (std::size_t i = static_cast<std::size_t>(iterBucket_); i < BucketsEnd(); ++i) {
      if (buckets_[i]->GetCount() > 0) return false;
    }
    return true;
  }
  T* Next() {
    while (!PendingNode(*iterList_) && static_cast<std::size_t>(iterBucket_) < BucketsEnd()) {
      iterList_ = &*buckets_[static_cast<std::size_t>(iterBucket_++)];
      iterList_->Rewind();
    }
    if (!PendingNode(*iterList_)) {
      currentName_ = "";
      return nullptr;
    }
    T* value = iterList_->GetCurrent();
    currentName_ = iterList_->GetCurrentName();
    iterList_->Advance();
    ++iterVisited_;
    return value;
  }
  // The key of the entry Next returned last ("" when none).
  const String& GetCurrentName() const { return currentName_; }

 private:
  // Whether the list's cursor has an entry still to give (on the sentinel: the first entry).
  static bool PendingNode(const NamedList<T>& list) { return list.HasCurrent(); }

  std::size_t BucketsEnd() const { return static_cast<std::size_t>(bucketCount_); }

  std::int32_t bucketCount_;
  // The lists in one block: a table is made with one allocation.
  std::unique_ptr<std::optional<NamedList<T>>[]> buckets_;
  std::int32_t iterBucket_ = 1;
  NamedList<T>* iterList_ = nullptr;
  std::int32_t iterVisited_ = 0;
  String currentName_;
  std::int32_t totalCount_ = 0;
};
