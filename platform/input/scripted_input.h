// Input made by a program instead of a player: it feeds the same device state as SDL's events,
// so the game cannot tell the two apart. Tests use it directly; input scripts play through it.
#pragma once

#include <string>

namespace plat::input {

class ScriptedInput {
 public:
  // DirectInput scan code. The press types what the US layout gives with the scripted Shift keys
  // (42, 54) held; the second form gives the text another layout would type (AltGr and others).
  void KeyDown(int code);
  void KeyDown(int code, const std::string& text);
  void KeyUp(int code);
  void MouseMove(int dx, int dy);
  void Wheel(int notches);            // positive away from the user
  void Button(int index, bool down);  // 0 left, 1 right, 2 middle, 3 X1, 4 X2, ...
  // Joystick by enumeration index (0..15); scripted joysticks are attached up to that index.
  void JoyAxis(int joystick, int axis, int raw);  // axis 0..5: X Y Z Rx Ry Rz; raw -32768..32767
  void JoyButton(int joystick, int button, bool down);
  void Focus(bool focused);
  void Quit();
};

}  // namespace plat::input
