// The HUD's "Cargo" window: a grid of item icons, one for every object docked in a cargo bay of
// the player's craft, with a scroll bar, the column of actions the selected items accept and a
// close button. The cargo bays make the icons; the window only keeps the grid in step with them.
#pragma once

#include <cstdint>

class Engine;
class ListWindow;

// Builds the Cargo window with its contents (closed: disabled) and sets CargoWindow, CargoGrid
// and CargoButtonsOrigin; the caller adds the window to the screen. The grid's cells take the
// size of the "inventorywindow" style's background tile (64 x 64 with a warning when the style
// has none).
ListWindow* BuildCargoWindow(Engine& engine);

// While CargoWindowDirty is set and there is a player craft: drops the icons of objects no
// longer docked with the player's craft, and places the icons of newly docked ones at the first
// free cells. Clears the flag.
void RefreshCargoWindow();

// The Cargo window's height with its whole grid and action band (what it is built with); 0
// before it is built.
std::int32_t CargoWindowFullHeight();

// Fits the window to a place of that height (at least a row of 20 pixels), once a frame: on a
// screen too low for the whole grid it shows the rows that fit above its action band (at least
// one), its scroll bar scrolling the grid by whole rows, and the action column stands just below
// the rows shown. The grid shows nothing outside the window; the column shows only while the
// window holds it.
void FitCargoWindow(float placeHeight);

// Takes the Cargo window's item-name children ("il_..." names) away.
void UpdateCargoButtons();
