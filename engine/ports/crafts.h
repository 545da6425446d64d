// What the engine uses of the crafts subsystem. A craft is a world object (WorldObjectPort) of
// type code 1001; WorldObjectPort::AsCraft gives this side of it.
#pragma once

#include <cstdint>

class zObject;
class AffiliationPort;
class AIMindPort;

class CraftPort {
 public:
  virtual ~CraftPort() = default;
  // The craft the player flies (set and cleared by Engine::SetFocus).
  virtual bool IsPlayerControlled() const = 0;
  virtual void SetPlayerControlled(bool on) = 0;
  // "player-dockable" of the specification.
  virtual void SetPlayerDockable(bool on) = 0;
  // Cleared on a change of world so that the craft's models are chosen again.
  virtual void ClearModelSwitch() = 0;
  virtual AIMindPort* GetAIMind() const = 0;
  virtual void SetAIMind(AIMindPort* mind) = 0;
  virtual void SetThrottle(float value) = 0;
  virtual void SetAffiliation(AffiliationPort* affiliation) = 0;
  // Stores the target; with startBattle the craft goes to battle stations.
  virtual void SetTarget(zObject* target, bool startBattle) = 0;
  // The current target, or null.
  virtual zObject* GetTarget() = 0;
  // Battle stations of the craft and its mounted crafts (mask bit 0 switches them), and
  // whether the craft is at them.
  virtual void SetBattleStations(bool on, std::int32_t mask) = 0;
  virtual bool IsAtBattleStations() const = 0;
  // The sound of "alarm-sfx" played on entering battle stations (0: none).
  virtual std::int32_t GetAlarmSound() const { return 0; }
  // The shield's hit points and their maximum (0 without a shield).
  virtual float GetShieldHp() const { return 0.0f; }
  virtual float GetShieldMaxHp() const { return 0.0f; }
  // The craft's targeting computer (null without one) and its lock on the target as the craft
  // itself asks for it: 0 none, a fraction while locking (negative for the craft's own lock),
  // 999 / -999 the first report of a complete lock, 1 / -1 a complete lock.
  virtual zObject* GetTargetingComputerObject() const { return nullptr; }
  virtual float GetLockProgress(zObject* /*target*/) { return 0.0f; }
};
