// The controller of one craft the player does not fly (and the autopilot mind of the player's
// craft): a queue of orders (AIAction) with the one being run, the craft's AI script and the
// scripts that handle named events, and the craft's awareness of other crafts, from which it
// takes the craft's leader.
//
//   auto* mind = new AIMind(craft);     // the craft deletes its minds
//   craft->aiMind = mind;
//   mind->SubmitAction(new AIActionIdle(2.0f, true), false);   // queued
//   mind->SubmitAction(order, true);    // run now; the interrupted order resumes later
//
// Every frame the craft calls Update: the current order's step (its Run while the craft is
// suspended), about once a second the event scripts, and on about half of the frames a slice
// of the awareness scan.
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/ports/factions.h"
#include "engine/ports/object_handle.h"

class AIAction;
class Affiliation;
class Craft;
class Dimension;
class Message;
class ScriptProgram;
class ScriptThread;
class WorldObject;
struct ScriptEntry;

class AIMind : public AIMindPort {
 public:
  explicit AIMind(Craft* craft);
  // Deletes the orders, the main script and the handlers; every thread waiting on one of the
  // orders stops waiting.
  ~AIMind() override;

  // ---- The mind's port ---------------------------------------------------------------------
  ScriptThread* GetScriptThread() const override { return mainScript_; }
  // The mind owns the thread (an earlier one is deleted).
  void SetScriptThread(ScriptThread* thread) override;
  // The leader resolved now: this craft, an ally in the craft's world, or null when it is gone.
  zObject* GetLeader() const override;
  void SetPlayerGroup(bool on) override { playerGroup_ = on; }
  bool IsPlayerGroup() const { return playerGroup_; }

  // ---- Orders ------------------------------------------------------------------------------
  // The per-frame step.
  void Update(float dt) override;
  // The mind owns the action from now on. Submit (exec false): appended to the queue, and the
  // last entry runs first. Execute now: the current order gets message 100502 (sender the new
  // order, hop count 2), a craft held by a tractor beam asks the holder to let go (100604),
  // the mind's scripts stop waiting on the interrupted order, which goes to the head of the
  // queue; the new order becomes current without entering the queue.
  void SubmitAction(AIAction* action, bool exec);
  // Clears the current order when it is this one, removes it from the queue and deletes it.
  void RemoveAction(AIAction* action);
  // Deletes every order, the current one included.
  void ClearActions();
  AIAction* GetCurrentAction() const { return current_; }
  std::int32_t GetQueueCount() const { return static_cast<std::int32_t>(queue_.size()); }
  AIAction* GetQueuedAction(std::int32_t index) const;

  // ---- Event scripts -----------------------------------------------------------------------
  // Registers, replaces or (empty script name) removes the handler script of an event; the
  // script is named by its dotted configuration name.
  void SetEventHandler(const char* eventName, const char* scriptName);
  // Queues the event's handler for the next event-script pass (a running one is not
  // restarted); without a handler the craft says the phrase of that name.
  void FireEvent(const char* eventName);
  // Whether a handler record of that name exists (with or without a script).
  bool HasEventHandler(const char* eventName) const;
  std::int32_t GetRunningHandlerCount() const { return static_cast<std::int32_t>(running_.size()); }
  // The craft's current world becomes the store of the scripts' global variables.
  void SyncScriptsStarSystem();

  // ---- Battle ------------------------------------------------------------------------------
  void EnterBattle();
  void LeaveBattle();
  bool IsInBattle() const { return inBattle_; }

  // ---- Awareness ---------------------------------------------------------------------------
  bool IsAwareOf(WorldObject* object) const;
  void Aware(WorldObject* object);
  void Unaware(WorldObject* object);
  void CheckLeader();
  std::int32_t GetAwarenessCount() const { return static_cast<std::int32_t>(awareness_.size()); }
  // The handles of the objects the craft is aware of.
  const std::vector<ObjectHandle>& GetAwareness() const { return awareness_; }
  // The scan's slice grows with the factor; 0 or less turns the scan off.
  void SetAwarenessFactor(float factor) { awarenessFactor_ = factor; }

  // ---- Messages ----------------------------------------------------------------------------
  // Both go unchanged to the current order (nothing without one).
  void SendMessage(zObject* sender, std::int32_t code, std::int32_t hops, std::int32_t p1,
                   std::int32_t p2, std::int32_t p3, std::int32_t p4) override;
  void HandleEvent(Message* message) override;

  // A copy of the source mind's main script and handlers, for this mind's craft; orders,
  // awareness, leader and flags are not copied.
  void Clone(zObject* source) override;

  Craft* GetCraft() const { return craft_; }

 private:
  // The event-script pass of the frame.
  void RunEventScripts(float dt);
  // One slice of the awareness scan.
  void ScanAwareness();
  // The last handler record of that name, or null.
  ScriptEntry* FindHandler(const char* eventName) const;
  // A handler thread for this mind's craft running the script (null without either).
  ScriptThread* NewHandlerThread(ScriptProgram* script) const;
  // The mind's own threads stop waiting on the order.
  void StopWaitingOn(std::int32_t actionId);
  // Deletes the thread, or after the event-script pass when one is under way (the thread may
  // be the one running).
  void RetireThread(ScriptThread* thread);
  // Takes one entry of the id off the counts.
  void ForgetAwareId(std::int32_t id);
  // The leader pass over the entries from `first` on, weighed against the leader of the
  // entries before them (from 0: against this craft alone), as the pass over the whole list.
  void PassLeader(std::size_t first);
  // Whether nothing that decides the leader has changed since the last leader pass, so that
  // an entry added or removed since can be weighed alone.
  bool LeaderPassHolds() const;
  // Whether the craft leads itself.
  bool LeadsItself() const;
  // The handle of the craft itself in its world.
  ObjectHandle OwnHandle() const;

  Craft* craft_;
  std::vector<AIAction*> queue_;  // owned; an order may stand in it more than once
  AIAction* current_ = nullptr;   // owned; usually also in the queue
  ScriptThread* mainScript_ = nullptr;
  std::vector<ScriptThread*> running_;  // threads of the handler records
  std::vector<std::unique_ptr<ScriptEntry>> handlers_;
  std::vector<ObjectHandle> awareness_;  // handles of the crafts' world, compared by id
  // How often each id stands in the list: the scan asks for every entry it examines.
  std::unordered_map<std::int32_t, std::int32_t> awareCounts_;
  std::int32_t scanCursor_ = 0;
  float awarenessFactor_ = 1.0f;
  float scriptTimer_ = 0.0f;
  // The leader as a handle of the craft's world (its id is this craft's id when it leads).
  mutable ObjectHandle leader_;
  // The last leader pass over the whole list: the relations count and the world it saw, the
  // leader's rank, and whether every entry that resolved was a craft (other objects may leave
  // the world without moving the count).
  struct LeaderPass {
    std::uint64_t epoch = 0;
    Dimension* world = nullptr;
    float leaderRank = 0.0f;
    bool onlyCrafts = false;
    bool done = false;
  } leaderPass_;
  // The order whose step is under way (its deletion waits until the step is over) and the
  // threads put aside during the event-script pass.
  AIAction* stepping_ = nullptr;
  bool deleteStepping_ = false;
  bool inScriptPass_ = false;
  std::vector<ScriptThread*> retired_;
  bool inBattle_ = false;
  bool idleReported_ = false;
  bool playerGroup_ = false;
};

// The mind behind an object of type code 1009, or null.
AIMind* AsAIMind(zObject* object);
