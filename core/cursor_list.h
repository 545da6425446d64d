// The doubly linked list with a sentinel head and a shared cursor that NamedList and
// PointerList are made of. The cursor stands on the sentinel (before the first entry), on an
// entry, or is null (past the end); every append, find and removal moves it, and callers read
// GetCurrent after a find.
#pragma once

#include <cstdint>

// How a list destroys a value it owns. Specialise it for a value type that needs more than
// delete.
template <class T>
struct OwnedValueDeleter {
  void operator()(T* value) const {
    static_assert(sizeof(T) > 0, "the value type must be complete where the list is destroyed");
    delete value;
  }
};

// A list of untyped pointers never owns them.
template <>
struct OwnedValueDeleter<void> {
  void operator()(void*) const {}
};

namespace core_detail {

template <class T, class Node>
class CursorList {
 public:
  explicit CursorList(bool ownsValues)
      : head_(&sentinel_), cursor_(head_), tail_(head_), ownsValues_(ownsValues) {}
  CursorList(const CursorList&) = delete;
  CursorList& operator=(const CursorList&) = delete;
  // Destroys every node, and every value when the list owns its values.
  virtual ~CursorList() {
    for (Node* node = head_->next; node;) {
      Node* next = node->next;
      Destroy(node);
      node = next;
    }
  }

  std::int32_t GetCount() const { return count_; }
  bool OwnsValues() const { return ownsValues_; }

  // Cursor to the sentinel, so that GetCurrent next yields the first entry.
  void Rewind() { cursor_ = head_; }
  // True past the last entry or when the list is empty (not on the sentinel of a non-empty
  // list).
  bool IsAtEnd() const { return !cursor_ || count_ == 0; }
  // The value at the cursor; a cursor on the sentinel first moves to the first entry. Null
  // past the end or when the list is empty.
  T* GetCurrent() {
    if (cursor_ == head_) cursor_ = head_->next;
    return count_ == 0 || !cursor_ ? nullptr : cursor_->value;
  }
  // Whether GetCurrent would give an entry.
  bool HasCurrent() const { return cursor_ == head_ ? head_->next != nullptr : cursor_ != nullptr; }
  // The next node (null after the last); nothing past the end.
  void Advance() {
    if (cursor_) cursor_ = cursor_->next;
  }

  // Appends a node built elsewhere (taken over from another list); the cursor is left on it.
  void AppendNode(Node* node) {
    node->prev = tail_;
    node->next = nullptr;
    tail_->next = node;
    tail_ = cursor_ = node;
    ++count_;
    if constexpr (requires { node->kept; }) keptCount_ += node->kept;
  }
  // Removes the entry after the cursor; the cursor stays. Nothing when there is none.
  void RemoveNext() {
    if (cursor_ && cursor_->next) Destroy(Unlink(cursor_->next));
  }
  // Removes the entry at the cursor, which steps back to its predecessor, so a following
  // Advance lands on the entry after the removed one. Nothing on the sentinel or past the end.
  void RemoveCurrent() {
    if (!cursor_ || cursor_ == head_) return;
    Node* node = cursor_;
    cursor_ = node->prev;
    Destroy(Unlink(node));
  }
  // True with the cursor on the first entry holding that very pointer; else false and the
  // cursor stays.
  bool FindPointer(const T* value) {
    for (Node* node = head_->next; node; node = node->next) {
      if (node->value == value) {
        cursor_ = node;
        return true;
      }
    }
    return false;
  }

  // The first entry node, for walks that must leave the cursor alone.
  const Node* FirstNode() const { return head_->next; }

 protected:
  Node* Unlink(Node* node) {
    node->prev->next = node->next;
    if (node->next) node->next->prev = node->prev;
    if (tail_ == node) tail_ = node->prev;
    node->next = node->prev = nullptr;
    --count_;
    if constexpr (requires { node->kept; }) keptCount_ -= node->kept;
    return node;
  }
  void Destroy(Node* node) {
    // A node kept in its list's own storage goes with that storage.
    if constexpr (requires { node->kept; }) {
      if (node->kept) return;
    }
    if (ownsValues_ && node->value) OwnedValueDeleter<T>{}(node->value);
    delete node;
  }
  // Destroys every entry (not the sentinel) and leaves the list empty.
  void DestroyEntries() {
    // A list of kept nodes alone has none to free: no walk.
    for (Node* node = count_ == keptCount_ ? nullptr : head_->next; node;) {
      Node* next = node->next;
      Destroy(node);
      node = next;
    }
    head_->next = nullptr;
    tail_ = cursor_ = head_;
    count_ = 0;
    keptCount_ = 0;
  }

  // The sentinel lives in the list (a list is never moved), so a new list allocates nothing.
  Node sentinel_;
  Node* head_;
  Node* cursor_;
  Node* tail_;  // the last node (the sentinel when empty)
  std::int32_t count_ = 0;
  bool ownsValues_;
  std::int32_t keptCount_ = 0;  // of the linked nodes, the kept ones (never freed here)
};

}  // namespace core_detail
