// One node of a conversation's tree, read from a "branch" block. Its lines are played in file
// order; "next" and "parent" chain it to other branches, the open branches below the current
// one are offered as replies, and using it (Select) opens "open_after", closes "close_after"
// and runs its script once until it is opened again. "parent=-1" marks a top-level branch and
// "close_after=-1" a branch that ends the conversation.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/config_block.h"
#include "core/string.h"
#include "engine/ports/missions.h"

class Conversation;
class ConversationLine;
class ScriptProgram;

class ConversationBranch : public ConversationBranchPort {
 public:
  // The defaults, then the keys "name", "fullname", "title", "open", "parent", "open_after",
  // "close_after", "next" and "script" (compiled when not empty).
  explicit ConversationBranch(ConfigBlock* block);
  ~ConversationBranch() override;
  ConversationBranch(const ConversationBranch&) = delete;
  ConversationBranch& operator=(const ConversationBranch&) = delete;

  // A new line from the block, appended; the branch owns it.
  ConversationLine* AddLine(ConfigBlock* block);
  // open := true, used := false.
  void Open();
  // open := false, then Select.
  void Close();
  // Uses the branch: nothing while used (or while it is being used further up the call
  // chain); else used := true, opens openAfter, closes closeAfter and runs the script, which
  // goes on as an Engine script when it waits.
  void Select();
  bool HasNextLine() const;
  // The line after the cursor (the cursor moves on); null when none is left.
  ConversationLine* NextLine();
  void ResetLines() { lineCursor = -1; }
  // Resolves parent, next, open_after and close_after by name within its conversation.
  void Resolve();

  const std::vector<std::unique_ptr<ConversationLine>>& GetLines() const { return lines_; }
  ScriptProgram* GetScript() const { return script_.get(); }

  Conversation* conversation = nullptr;  // set by Conversation::AddBranch
  bool open = false;
  bool used = false;
  bool endsConversation = false;  // "close_after" is "-1"
  bool topLevel = false;          // "parent" is "-1"
  ConversationBranch* openAfter = nullptr;
  ConversationBranch* closeAfter = nullptr;
  ConversationBranch* next = nullptr;
  ConversationBranch* parent = nullptr;
  String openAfterText{""};
  String closeAfterText{""};
  String nextText{""};
  String parentText{""};
  String title{""};
  std::int32_t lineCursor = -1;  // the line handed out last; -1 before the first

 private:
  std::unique_ptr<ScriptProgram> script_;
  std::vector<std::unique_ptr<ConversationLine>> lines_;
  bool selecting_ = false;  // Select is under way on this branch
};
