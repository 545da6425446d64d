// The console's command line: the text being typed with its cursor, the history of sent lines
// and a key-repeat timer per keyboard scan code. Enter packs the line into a CommandEvent
// (code 800011) for the target, the Console.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/string.h"
#include "object/zobject.h"

class TextPanel : public zObject {
 public:
  static constexpr int kRepeatTimerCount = 255;  // scan codes 0 .. 254
  static constexpr std::int32_t kCommandCode = 800011;

  TextPanel();
  ~TextPanel() override;

  // One pass of key handling: repeat timers, then every key that fires acts in ascending
  // scan-code order (editing, history, Enter sends the line). Reads and writes the global
  // Engine's key-down states and reads its frame seconds and key-repeat delay. Acts once per
  // refresh of the key states: later calls before the next refresh do nothing.
  void HandleKeyInput();
  // Empties the line: cursor 0, history index on the newest entry.
  void ClearCommandLine();
  void Destroy() override { ClearCommandLine(); }

  void SetTarget(zObject* target) { target_ = target; }
  zObject* GetTarget() const { return target_; }
  const String& GetCommandText() const { return commandText_; }
  std::int32_t GetCursor() const { return cursor_; }
  std::int32_t GetHistoryIndex() const { return historyIndex_; }
  std::int32_t GetHistoryCount() const { return static_cast<std::int32_t>(history_.size()); }
  // Oldest first; null outside 0 .. count - 1.
  const String* GetHistoryEntry(std::int32_t index) const;
  float GetRepeatTimer(int scanCode) const { return repeatTimers_[scanCode]; }

 private:
  void ActOnKey(int scanCode, const std::int32_t* keyDown);
  void MoveInHistory(int step);
  void SendLine();
  void InsertCharacter(char c);

  String commandText_;
  std::vector<std::unique_ptr<String>> history_;
  zObject* target_ = nullptr;
  std::int32_t cursor_ = 0;
  std::int32_t historyIndex_ = -1;
  float repeatTimers_[kRepeatTimerCount] = {};
  std::uint32_t actedOnRefresh_ = 0;  // the Engine's key-state refresh last acted on
};
