/*
 * Turns a "branch" block into a node of the dialogue tree, hands out its lines by cursor and
 * carries out the effects of using it. The constructor keeps references to other branches as text;
 * Resolve turns them into pointers once the conversation holds its branches, and before that
 * Select reaches no other branch. A script that does not finish at once goes on in the engine's
 * running scripts until the destructor takes it out.
 */
#include "mission/conversation_branch.h"

#include <utility>
#include <vector>

#include "core/error_box.h"
#include "core/text_number.h"
#include "engine/core/engine.h"
#include "engine/ports/factions.h"
#include "mission/conversation.h"
#include "mission/conversation_line.h"
#include "script/nodes.h"
#include "script/parse_statement.h"
#include "script/script_thread.h"

namespace {

// The special reference value that marks a top-level branch ("parent") or the end of the
// conversation ("close_after").
constexpr const char* kNoBranch = "-1";

String BranchKey(ConfigBlock* block, const char* key) {
  const String* value = block ? block->FindByName(key) : nullptr;
  return value ? String(*value) : String("");
}

}  // namespace

ConversationBranch::ConversationBranch(ConfigBlock* block) {
  if (!block) return;
  if (const String* value = block->FindByName("name")) SetName(value->GetText());
  if (const String* value = block->FindByName("fullname")) SetFullName(value->GetText());
  title = BranchKey(block, "title");
  // "1" opens the branch from the start; "0" or a negative number leaves it closed.
  open = TextToInt(BranchKey(block, "open").GetText()) > 0;
  parentText = BranchKey(block, "parent");
  openAfterText = BranchKey(block, "open_after");
  closeAfterText = BranchKey(block, "close_after");
  nextText = BranchKey(block, "next");
  topLevel = parentText == kNoBranch;
  endsConversation = closeAfterText == kNoBranch;
  const String script = BranchKey(block, "script");
  if (script.GetLength() > 0) {
    script_ = std::make_unique<ScriptProgram>();
    ParseScript(script_.get(), "events", script.GetText());
  }
}

ConversationBranch::~ConversationBranch() {
  // Threads of the script that still wait run its program: they leave the running scripts
  // with it (the Engine's own ones are deleted).
  Engine* engine = gEngine;
  if (!script_ || !engine) return;
  std::vector<ScriptThread*> waiting;
  // Matching threads are only collected here and deleted after the list is filtered. The program
  // still exists then, as script_ is destroyed after this body.
  std::erase_if(engine->runningScripts, [this, &waiting](ScriptThread* thread) {
    if (!thread || thread->GetProgram() != script_.get()) return false;
    waiting.push_back(thread);
    return true;
  });
  for (ScriptThread* thread : waiting) {
    if (thread->GetOwner() == engine) delete thread;
  }
}

ConversationLine* ConversationBranch::AddLine(ConfigBlock* block) {
  auto line = std::make_unique<ConversationLine>(block);
  line->branch = this;
  lines_.push_back(std::move(line));
  return lines_.back().get();
}

void ConversationBranch::Open() {
  open = true;
  used = false;
}

void ConversationBranch::Close() {
  open = false;
  // Closing counts as a use, so it can pass along a chain of close_after branches.
  Select();
}

void ConversationBranch::Select() {
  // Opening and closing can lead back here (open_after and close_after naming each other, or
  // the unnamed branch that empty references find): the use under way finishes it.
  if (used || selecting_) return;
  // The used flag alone cannot stop a loop, because Open clears it: a branch whose open_after
  // names itself ends open and unused, but does not start over.
  selecting_ = true;
  used = true;
  if (openAfter) openAfter->Open();
  if (closeAfter) closeAfter->Close();
  Engine* engine = gEngine;
  if (script_ && engine) {
    auto* thread = new ScriptThread(engine->worldSimulation, engine, script_.get());
    thread->Reset();
    if (thread->Run(1.0f)) {
      delete thread;
    } else {
      engine->AddRunningScript(thread);
    }
  }
  selecting_ = false;
}

bool ConversationBranch::HasNextLine() const {
  // With 2 lines, cursors -1 and 0 have a next line and 1 has none. The signed cast keeps -1 below
  // the size.
  return !lines_.empty() && lineCursor < static_cast<std::int32_t>(lines_.size()) - 1;
}

ConversationLine* ConversationBranch::NextLine() {
  if (!HasNextLine()) return nullptr;
  ++lineCursor;
  return lines_[static_cast<std::size_t>(lineCursor)].get();
}

void ConversationBranch::Resolve() {
  if (!conversation) {
    ShowError((String("No conversation while initializing branch ") + GetName()).GetText());
    return;
  }
  // A name that no branch has gives null; empty text finds the first unnamed branch, if any.
  parent = conversation->FindBranch(parentText.GetText());
  next = conversation->FindBranch(nextText.GetText());
  openAfter = conversation->FindBranch(openAfterText.GetText());
  closeAfter = conversation->FindBranch(closeAfterText.GetText());
}
