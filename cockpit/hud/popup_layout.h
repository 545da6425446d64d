// Where the HUD's pop-up windows (Hyperdrive, Objectives, Cargo) stand: each in a place of its
// own between the message frames of the top-left corner and the status panels at the bottom, so
// that any two open together stand apart (on the smallest screens the Hyperdrive list takes its
// place as it opens, clear of the one open beside it; it and the Cargo window overlap where they
// are too wide for the screen together) and a radio line, a conversation or a status panel stays
// readable beside them.
#pragma once

#include <cstdint>

class Engine;

// The pop-ups' top: below the conversation frame as built (and a radio line of up to four lines).
inline constexpr std::int32_t kPopupTop = 136;

// Puts each pop-up in its place at the screen's size; the HUD builder calls it once the windows
// are built.
void PutPopupsInPlace(const Engine& engine);

// Once a frame: after a change of screen size each pop-up goes to its place again; an open one
// never moves otherwise (but a Hyperdrive list rebuilt with new rows), so a click meant for one
// of its rows lands there.
// Every pop-up keeps within its place's height (a changed height asks for the Hyperdrive list to
// be rebuilt in columns that fit).
void PlacePopups(Engine& engine);
