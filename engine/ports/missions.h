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
  virtual ConversationBranchPort* GetCurrentBranch() const = 0;
  virtual void SetCurrentBranch(ConversationBranchPort* branch) = 0;
  // Opens the branch of that title in the conversation window when it is free (true); else
  // queues the conversation on the Engine and answers false.
  virtual bool Start(const char* title) = 0;
  // The world-simulation object that owns the conversation (null: none); a unit that goes
  // clears it.
  virtual void SetOwner(zObject* /*owner*/) {}
};
