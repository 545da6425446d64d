// A conversation: a dialogue tree of branches (read from a conversation file's "conversation",
// "branch" and "line" blocks, or made empty for a world-simulation unit) that the HUD's message
// window plays. The window shows it (SelectFirstOpenBranch), asks Advance for one line at a
// time, offers the reply list when no line comes, passes the chosen reply to SelectBranch and
// calls Reset when it closes.
//
//   Conversation* talk = new Conversation(block);        // "conversation" block
//   ConversationBranch* hello = talk->AddBranch(branchBlock);
//   hello->AddLine(lineBlock);
//   talk->Begin();                                        // after its last branch and line
//   engine->AddConversation(talk);                        // the Engine's list owns it
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/config_block.h"
#include "core/string.h"
#include "engine/ports/missions.h"
#include "mission/conversation_branch.h"
#include "mission/conversation_line.h"

class Conversation : public ConversationPort {
 public:
  // The defaults, then the block's "name", "fullname" and "description" (null: defaults only).
  explicit Conversation(ConfigBlock* block = nullptr);
  ~Conversation() override;
  Conversation(const Conversation&) = delete;
  Conversation& operator=(const Conversation&) = delete;

  // ---- Data (conversation.cpp) -------------------------------------------------------------
  // A new branch from the block, appended; the conversation owns it.
  ConversationBranch* AddBranch(ConfigBlock* block);
  // The first branch whose name (or title) is exactly the text; null when none.
  ConversationBranch* FindBranch(const char* name) const;
  ConversationBranch* FindBranchByTitle(const char* title) override;
  // owner := object; an unnamed conversation takes the object's name, and its full name as
  // full name and description.
  void SetOwner(zObject* object) override;
  zObject* GetOwner() const { return owner_; }
  const std::vector<std::unique_ptr<ConversationBranch>>& GetBranches() const { return branches_; }

  // ---- Playing (conversation_play.cpp) -----------------------------------------------------
  // Resolves every branch's references, then selects the first branch.
  void Begin();
  // ended := false; the forced branch, else the first open top-level branch, else the first
  // open branch becomes current with its line cursor reset (none: the current one stays).
  void SelectFirstOpenBranch();
  // The next line to show, following "next" and parent links and using the branches it
  // leaves; null when none comes now (the reply list then holds what to offer). A link is
  // followed into each branch at most once per call: a cycle of branches without lines ends
  // with null and the replies of no current branch.
  ConversationLine* Advance();
  bool HasNextLine() const;
  // Rebuilds the reply list: the open, not top-level branches below the current one (with
  // none current: those whose parent is an open root branch), in file order.
  void CollectReplies();
  // Makes reply index current (its lines from the first); an index outside the list does
  // nothing.
  void SelectBranch(std::int32_t index);
  // The window closed: no forced branch, ended.
  void Reset();
  bool Start(ConversationBranchPort* branch) override;
  ConversationBranchPort* GetForcedBranch() const override { return forced_; }
  // Only a branch of this conversation is taken; another one counts as none.
  void SetForcedBranch(ConversationBranchPort* branch) override;

  ConversationBranch* GetCurrentBranch() const { return current_; }
  const std::vector<ConversationBranch*>& GetReplies() const { return replies_; }
  bool IsEnded() const { return ended_; }

  String description{""};

 private:
  zObject* owner_ = nullptr;
  std::vector<std::unique_ptr<ConversationBranch>> branches_;
  ConversationBranch* forced_ = nullptr;
  ConversationBranch* current_ = nullptr;
  std::vector<ConversationBranch*> replies_;
  bool ended_ = false;
};
