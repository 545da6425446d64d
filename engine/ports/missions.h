// What the engine uses of the campaigns, missions and conversations subsystem.
#pragma once

#include "object/zobject.h"

class ObjectivePort : public zObject {
 public:
  // Once per objective, after loading: prints "Validate: " and the description, validates the
  // sub-objectives and opens a top-level objective marked open.
  virtual void Validate() = 0;
  // Recursive search of the sub-objective tree; null when absent.
  virtual ObjectivePort* FindByName(const char* name) = 0;
};

class ConversationBranchPort : public zObject {};

class ConversationPort : public zObject {
 public:
  // The branch the next showing starts with (null: the first open top-level branch); the queue
  // of waiting conversations sets it when it hands the conversation out.
  virtual ConversationBranchPort* GetForcedBranch() const = 0;
  virtual void SetForcedBranch(ConversationBranchPort* branch) = 0;
  // The first branch with exactly that title; null when none has it.
  virtual ConversationBranchPort* FindBranchByTitle(const char* title) = 0;
  // Starts the conversation at the branch (null: its first open top-level branch). Shown in the
  // Engine's conversation window when the window is free (true); queued with the branch when
  // the window shows another conversation or this one from another branch (false); false with
  // nothing queued when it already shows this one from this branch or there is no window.
  virtual bool Start(ConversationBranchPort* branch) = 0;
  // The world-simulation object that owns the conversation (null: none); a unit that goes
  // clears it.
  virtual void SetOwner(zObject* /*owner*/) {}
};
