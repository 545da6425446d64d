// The Engine's copy of the input state, refreshed once per frame: key-down states and press
// flags, the mouse position in screen pixels, the bound keys run into the action callback, and
// the mouse cursor.
#include <algorithm>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/game_state.h"
#include "engine/input/frame_update.h"
#include "engine/input/key_bindings.h"
#include "engine/input/key_codes.h"
#include "engine/input/keyb3.h"
#include "engine/input/message_line.h"
#include "platform/render/halcyx3d.h"

namespace {

// Frees the queued radio lines and empties the queue; a line may stand in several slots, and
// each is freed once.
void FreeMessageLines(std::vector<MessageLine*>& queue) {
  std::vector<MessageLine*> lines = queue;
  std::sort(lines.begin(), lines.end());
  lines.erase(std::unique(lines.begin(), lines.end()), lines.end());
  for (MessageLine* line : lines) delete line;
  queue.clear();
}

// Codes the input library fills: keyboard, mouse and the two joysticks.
constexpr std::int32_t kRefreshedCodes = 310;

// Press flags: idle, held down, a completed press not yet taken.
constexpr std::int32_t kPressIdle = 0;
constexpr std::int32_t kPressHeld = -1;
constexpr std::int32_t kPressCompleted = 1;

bool ValidKeyCode(std::int32_t code) { return code >= 0 && code < Engine::kKeyCount; }

}  // namespace

void Engine::UpdateInput(float seconds) {
  engine_frame::UpdateMessageLines(*this);
  engine_frame::StartQueuedConversation(*this);
  engine_frame::ApplyChangedSettings(*this);
  engine_frame::DrawFrameQueue(*this);

  // The library starts in the first frame and is read from the next one on; a failed start has
  // shown its own box, and its polls then read nothing.
  if (!inputStarted) {
    // The first joystick too: the key bindings fly with it (none attached is no error).
    Keyb3Init(renderer ? renderer->GetWindowHandle() : nullptr,
              KEYB3_KEYBOARD | KEYB3_MOUSE | KEYB3_JOYSTICK1);
    inputStarted = true;
  } else {
    PollInput();
  }

  // The console has the keyboard in its state: the keys down type, and neither they nor keys
  // held since before act on a binding, then or after the console closes, until released.
  const bool typing = GameState == kStateConsole;
  for (std::int32_t code = 0; code < kRefreshedCodes; ++code) {
    keyStates[code] = Keyb3IsDown(code);
    if (keyStates[code]) {
      keyPressFlags[code] = kPressHeld;
      if (typing) keyTyping[code] = 1;
    } else {
      if (keyPressFlags[code] == kPressHeld) {
        keyPressFlags[code] = keyTyping[code] ? kPressIdle : kPressCompleted;
      }
      keyTyping[code] = 0;
    }
  }
  ++keyStateRefreshes;

  if (actionCallback && !typing) {
    // By index: an action may bind keys while the bindings run.
    for (std::size_t i = 0; i < bindings.size(); ++i) {
      const KeyBinding* binding = bindings[i];
      if (!binding || !ValidKeyCode(binding->keyCode)) continue;
      if (keyTyping[binding->keyCode]) continue;
      const bool acts = (binding->mode == 0 && keyStates[binding->keyCode]) ||
                        (binding->mode == 1 && WasKeyPressed(binding->keyCode));
      if (acts) PerformAction(binding->actionCode, binding->value1, binding->value2);
    }
  }

  engine_frame::RunSoundTicks(*this, seconds);
}

void Engine::PollInput() {
  Keyb3Acquire(1);
  Keyb3Poll();
  int dx = 0;
  int dy = 0;
  Keyb3GetMouse(nullptr, nullptr, &dx, &dy);
  mouseMoveX = dx;
  mouseMoveY = dy;
  // The raw movement in pixels: the library's acceleration and bounds are its own.
  mousePosition.x += static_cast<float>(dx);
  mousePosition.y += static_cast<float>(dy);
  if (dx != 0 || dy != 0) {
    mouseMoved = true;
    gameMouseMoved = true;
  }
  mousePosition.x = std::clamp(mousePosition.x, 0.0f, screenWidthF);
  mousePosition.y = std::clamp(mousePosition.y, 0.0f, screenHeightF);
  cursorPosition = mousePosition;
}

bool Engine::WasKeyPressed(std::int32_t code) {
  if (!ValidKeyCode(code) || keyPressFlags[code] != kPressCompleted) return false;
  keyPressFlags[code] = kPressIdle;
  return true;
}

void Engine::ClearKeyPresses() { std::fill(std::begin(keyPressFlags), std::end(keyPressFlags), 0); }

void Engine::SetMousePosition(std::int32_t x, std::int32_t y) {
  mousePosition = Vector2D(static_cast<float>(x), static_cast<float>(y));
  Keyb3SetMouse(x, y);
  mouseMoved = true;
}

void Engine::DrawMouseCursor() {
  // The cursor hides while the left button is held (dragging, firing).
  if (!currentCursor || keyStates[key_code::kLeftMouseButton] || !activeScene) return;
  activeScene->DrawSprite(currentCursor->image, mousePosition - currentCursor->hotSpot,
                          currentCursor->size, 0.0f, 0, 0, 0);
}

Engine::InputTablesRelease::~InputTablesRelease() {
  for (KeyBinding* binding : engine.bindings) delete binding;
  for (ActionEntry* action : engine.actions) delete action;
  for (ItemActionEntry* itemAction : engine.itemActions) delete itemAction;
  FreeMessageLines(engine.messageLines);
  engine.bindings.clear();
  engine.actions.clear();
  engine.itemActions.clear();
}

void Engine::DropQueuedTexts() {
  screenMessages.clear();
  FreeMessageLines(messageLines);
}
