// The game's general container: entries of (value pointer, String key) in insertion order,
// walked with a shared cursor. Keys need not be unique; finds return the first match and
// leave the cursor on it. When the list owns its values it destroys them with their nodes.
//
// The usual walk: Rewind(); while (!IsAtEnd()) { GetCurrent(); GetCurrentKey(); ...; Advance(); }
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <forward_list>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "core/cursor_list.h"
#include "core/kept_arena.h"
#include "core/string.h"

template <class T>
struct NamedListNode {
  NamedListNode() = default;
  NamedListNode(T* v, String name) : value(v), key(std::move(name)) {}
  // A key that borrows its text (String::Borrow), made in place.
  struct BorrowedKey {
    std::string_view text;
  };
  NamedListNode(T* v, BorrowedKey name)
      : value(v),
        key(String::Borrow(name.text.data(), static_cast<std::int32_t>(name.text.size()))) {}

  T* value = nullptr;
  String key;
  NamedListNode* next = nullptr;
  NamedListNode* prev = nullptr;
  // The list never frees node and value: they live in its own storage (AddKept) or in storage
  // of the list's owner that outlives it.
  bool kept = false;
};

template <class T>
class NamedList : public core_detail::CursorList<T, NamedListNode<T>> {
  using Base = core_detail::CursorList<T, NamedListNode<T>>;

 public:
  using Node = NamedListNode<T>;

  explicit NamedList(bool ownsValues) : Base(ownsValues) {}
  // The entries go first: kept ones live in storage that goes with the list's members.
  ~NamedList() override {
    this->DestroyEntries();
    if (destroyKeptEntries_) destroyKeptEntries_(keptBatch_);
  }

  // Appends (value, name) at the end; the cursor is left on the new entry.
  void Add(T* value, String name) { this->AppendNode(new Node(value, std::move(name))); }
  // Appends (value, name) with node and value in storage the list keeps, allocated for many
  // entries at once; the cursor is left on the new entry. The value lives as long as the list
  // (also when the list does not own its values or the entry is removed earlier).
  void AddKept(T value, String name) {
    this->AppendNode(&(new (NewKeptSlot()) KeptEntry(std::move(name), std::move(value)))->node);
  }

  // AddKept(String::Borrow(value), String::Borrow(name)), both made in place: texts that
  // outlive the list, each followed by a NUL.
  [[gnu::always_inline]] void AddKeptBorrowed(
      std::string_view value, std::string_view name) requires std::is_same_v<T, String> {
    this->AppendNode(
        &(new (NewKeptSlot()) KeptEntry(typename Node::BorrowedKey{name}, value))->node);
  }

  // Makes room for count more kept entries at once where the newest storage lacks it (a copy
  // of a short list then takes no more room than it needs), and for a kept copy of textBytes
  // bytes beside them.
  void ReserveKept(std::size_t count, std::size_t textBytes = 0) {
    if (count == 0 || (keptBatch_ && keptBatch_->capacity - keptBatch_->used >= count)) return;
    keptArena_.Reserve(sizeof(KeptBatch) + count * sizeof(KeptEntry) + textBytes + 1);
    AddKeptBatch(count);
  }

  // The key of the entry at the cursor (a cursor on the sentinel first moves to the first
  // entry); the shared empty String past the end or on an empty list.
  const String& GetCurrentName() {
    if (this->cursor_ == this->head_) this->cursor_ = this->head_->next;
    return this->cursor_ ? this->cursor_->key : String::Empty();
  }
  // The key text at the cursor; a null cursor first goes to the sentinel and the sentinel to
  // the first entry. "" on an empty list.
  const char* GetCurrentKey() {
    if (!this->cursor_) this->cursor_ = this->head_;
    if (this->cursor_ == this->head_) this->cursor_ = this->head_->next;
    return this->cursor_ ? this->cursor_->key.GetText() : kSharedEmptyText;
  }

  // The value of the first entry whose key equals name (byte-wise; an empty key matches only
  // ""), with the cursor left on it. Null, cursor unchanged, when none matches.
  T* FindByName(const char* name) {
    Node* node = FindNode(name);
    return node ? node->value : nullptr;
  }
  // The same walk: true with the cursor on the entry, false with the cursor unchanged.
  bool FindNodeByName(const char* name) { return FindNode(name) != nullptr; }

  // Hands the entry after the cursor, value and key, to the other list (whose cursor is left
  // on it); the cursor stays. Nothing when there is no entry after the cursor. A kept entry
  // arrives as a copy of its own (its storage stays here).
  void MoveNextTo(NamedList& other) {
    if (!this->cursor_ || !this->cursor_->next) return;
    Node* node = this->Unlink(this->cursor_->next);
    if (node->kept) {
      // Its storage stays here: the other list gets a node and a value of its own.
      node = new Node(node->value ? new T(*node->value) : nullptr, node->key);
    }
    other.AppendNode(node);
  }

  // Keeps bytes for the life of the list, in place and unmoved, so that kept entries can borrow
  // pieces of them (String::Borrow) instead of each owning a copy. Gives the kept bytes.
  char* KeepBytes(std::unique_ptr<char[]> bytes) {
    return keptTexts_.emplace_front(std::move(bytes)).get();
  }
  // Keeps a copy of the text followed by zeros NULs (at least one), like KeepBytes, in storage
  // shared with the kept entries. Gives the copy, which kept entries may borrow pieces of and
  // write into.
  char* KeepCopy(std::string_view text, std::size_t zeros = 1) {
    zeros = std::max<std::size_t>(zeros, 1);
    auto* copy = static_cast<char*>(keptArena_.Allocate(text.size() + zeros, 1));
    std::memcpy(copy, text.data(), text.size());
    std::memset(copy + text.size(), 0, zeros);
    return copy;
  }

 private:
  // A kept node and the value it points at.
  struct KeptEntry {
    KeptEntry(String name, T v) : node(&value, std::move(name)), value(std::move(v)) {
      node.kept = true;
    }
    KeptEntry(typename Node::BorrowedKey name,
              std::string_view borrowed) requires std::is_same_v<T, String>
        : node(&value, name),
          value(String::Borrow(borrowed.data(), static_cast<std::int32_t>(borrowed.size()))) {
      node.kept = true;
    }
    Node node;
    T value;
  };
  // Room for capacity entries, of which the first used are made; both in the kept storage.
  struct KeptBatch {
    KeptBatch* older;
    KeptEntry* entries;
    std::size_t capacity;
    std::size_t used;
  };

  std::forward_list<std::unique_ptr<char[]>> keptTexts_;
  KeptArena keptArena_;             // the batches, their entries and the kept copies
  KeptBatch* keptBatch_ = nullptr;  // the newest

  // Room for one more kept entry, counted as made.
  KeptEntry* NewKeptSlot() {
    if (!keptBatch_ || keptBatch_->used == keptBatch_->capacity) [[unlikely]]
      AddGrownKeptBatch();
    return keptBatch_->entries + keptBatch_->used++;
  }
  [[gnu::noinline]] void AddGrownKeptBatch() {
    AddKeptBatch(keptBatch_ ? std::min<std::size_t>(2 * keptBatch_->capacity, 1024) : 16);
  }
  void AddKeptBatch(std::size_t capacity) {
    destroyKeptEntries_ = &DestroyKeptEntries;
    // The batch and its entries in one piece, the entries after the batch.
    constexpr std::size_t kEntriesAt =
        (sizeof(KeptBatch) + alignof(KeptEntry) - 1) / alignof(KeptEntry) * alignof(KeptEntry);
    char* room =
        static_cast<char*>(keptArena_.Allocate(kEntriesAt + capacity * sizeof(KeptEntry),
                                               std::max(alignof(KeptBatch), alignof(KeptEntry))));
    keptBatch_ = new (room)
        KeptBatch{keptBatch_, reinterpret_cast<KeptEntry*>(room + kEntriesAt), capacity, 0};
  }
  // The values and keys of the kept entries go before their storage. The first batch sets
  // destroyKeptEntries_, so that a list whose values are never kept (an abstract type) never
  // makes the routine.
  static void DestroyKeptEntries(KeptBatch* newest) {
    for (KeptBatch* batch = newest; batch; batch = batch->older) {
      std::destroy_n(batch->entries, batch->used);
    }
  }
  void (*destroyKeptEntries_)(KeptBatch*) = nullptr;

  Node* FindNode(const char* name) {
    for (Node* node = this->head_->next; node; node = node->next) {
      if (node->key == name) return this->cursor_ = node;
    }
    return nullptr;
  }
};
