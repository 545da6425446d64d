// Playing a conversation: the branch it starts with, the lines and replies it hands the message
// window, and the start through the Engine's conversation window or its queue.
#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/ports/presentation.h"
#include "mission/conversation.h"

namespace {

// The "next" value that drops the current branch and offers the root branches' replies.
constexpr const char* kBackToReplies = "-2";

}  // namespace

void Conversation::Begin() {
  for (const auto& branch : branches_) branch->Resolve();
  SelectFirstOpenBranch();
}

void Conversation::SelectFirstOpenBranch() {
  ended_ = false;
  ConversationBranch* chosen = forced_;
  for (const auto& branch : branches_) {
    if (chosen) break;
    if (branch->open && branch->topLevel) chosen = branch.get();
  }
  // Branches never have an object-tree parent: the first open branch.
  for (const auto& branch : branches_) {
    if (chosen) break;
    if (branch->open && !branch->GetParent()) chosen = branch.get();
  }
  if (!chosen) return;
  current_ = chosen;
  current_->ResetLines();
}

bool Conversation::HasNextLine() const { return current_ && current_->HasNextLine(); }

void Conversation::CollectReplies() {
  replies_.clear();
  for (const auto& own : branches_) {
    ConversationBranch* branch = own.get();
    if (!branch->open || branch->topLevel) continue;
    const bool offered = current_
                             ? branch->parent == current_
                             : branch->parent && branch->parent->open && !branch->parent->parent;
    if (offered) replies_.push_back(branch);
  }
}

void Conversation::SelectBranch(std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(replies_.size())) return;
  current_ = replies_[static_cast<std::size_t>(index)];
  current_->ResetLines();
}

void Conversation::Reset() {
  forced_ = nullptr;
  ended_ = true;
}

ConversationLine* Conversation::Advance() {
  // The branches a link led into during this call: a second link into one of them is a cycle
  // without lines, which ends the call with the replies of no current branch.
  std::vector<ConversationBranch*> entered;
  auto follow = [&entered, this](ConversationBranch* target) {
    if (target && std::find(entered.begin(), entered.end(), target) != entered.end()) {
      target = nullptr;
    }
    if (target) entered.push_back(target);
    current_ = target;
  };
  for (;;) {
    if (ended_) {
      replies_.clear();
      return nullptr;
    }
    if (!current_) {
      CollectReplies();
      return nullptr;
    }
    if (current_->HasNextLine()) return current_->NextLine();

    ConversationBranch* branch = current_;
    if (branch->topLevel) {
      branch->Select();
      current_ = nullptr;
    } else if (branch->endsConversation) {
      branch->Select();
      current_ = nullptr;
      ended_ = true;
    } else if (branch->nextText == kBackToReplies) {
      branch->Select();
      current_ = nullptr;
    } else if (branch->next) {
      branch->Select();
      follow(branch->next);
      if (current_) current_->ResetLines();
    } else {
      CollectReplies();
      branch->Select();
      if (!replies_.empty()) {
        current_ = nullptr;
        return nullptr;
      }
      follow(branch->parent);
    }
  }
}

bool Conversation::Start(ConversationBranchPort* branch) {
  Engine* engine = gEngine;
  MessageWindowPort* window = engine ? engine->conversationWindow : nullptr;
  if (!window) return false;
  ConversationPort* shown = window->GetOpenConversation();
  if (!shown) {
    SetForcedBranch(branch);
    window->ShowConversation(this);
    return true;
  }
  if (shown == this && forced_ == branch) return false;
  engine->conversationQueue.push_back(ConversationQueueEntry{this, branch});
  return false;
}
