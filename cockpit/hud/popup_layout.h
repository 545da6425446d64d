// Where the HUD's pop-up windows (Hyperdrive, Cargo, Objectives) stand: below the message frames
// of the top-left corner, so that a radio line or a conversation stays readable beside an open
// list at every screen size.
#pragma once

#include <cstdint>

class Engine;

// The pop-ups' top when they are built: just below the radio frame showing a radio line of two
// lines (its own height fits one).
inline constexpr std::int32_t kPopupTop = 96;

// Once a frame: a pop-up that a shown message frame covers (a radio frame grown for a long line,
// a conversation) moves below it, and every pop-up keeps within the screen below its top (a
// changed height asks for the Hyperdrive list to be rebuilt in columns that fit).
void KeepPopupsClearOfMessageFrames(Engine& engine);
