// The game's general container: entries of (value pointer, String key) in insertion order,
// walked with a shared cursor. Keys need not be unique; finds return the first match and
// leave the cursor on it. When the list owns its values it destroys them with their nodes.
//
// The usual walk: Rewind(); while (!IsAtEnd()) { GetCurrent(); GetCurrentKey(); ...; Advance(); }
#pragma once

#include <forward_list>
#include <string>
#include <utility>

#include "core/cursor_list.h"
#include "core/string.h"

template <class T>
struct NamedListNode {
  NamedListNode() = default;
  NamedListNode(T* v, String name) : value(v), key(std::move(name)) {}

  T* value = nullptr;
  String key;
  NamedListNode* next = nullptr;
  NamedListNode* prev = nullptr;
};

template <class T>
class NamedList : public core_detail::CursorList<T, NamedListNode<T>> {
  using Base = core_detail::CursorList<T, NamedListNode<T>>;

 public:
  using Node = NamedListNode<T>;

  explicit NamedList(bool ownsValues) : Base(ownsValues) {}

  // Appends (value, name) at the end; the cursor is left on the new entry.
  void Add(T* value, String name) { this->AppendNode(new Node(value, std::move(name))); }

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
  // on it); the cursor stays. Nothing when there is no entry after the cursor. The entry must
  // not borrow from this list's kept texts.
  void MoveNextTo(NamedList& other) {
    if (!this->cursor_ || !this->cursor_->next) return;
    other.AppendNode(this->Unlink(this->cursor_->next));
  }

  // Keeps a text for the life of the list, in place and unmoved, so that entries can borrow
  // pieces of it (String::Borrow) instead of each owning a copy. Gives the kept text.
  std::string& KeepText(std::string text) { return keptTexts_.emplace_front(std::move(text)); }

 private:
  std::forward_list<std::string> keptTexts_;

  Node* FindNode(const char* name) {
    for (Node* node = this->head_->next; node; node = node->next) {
      if (node->key == name) return this->cursor_ = node;
    }
    return nullptr;
  }
};
