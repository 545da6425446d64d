// The "Hyperdrive" window's list of destinations: one text button for every navigable object of
// the current world, in columns; a click engages the player's autopilot towards that object.
#pragma once

class Button;

// Throws the old destination buttons away and builds one ("apd", the object's full name, its id
// as command text, style "menu", font "arial") per navigable object of the current world, from
// (5, 5) down in rows a font line and 5 pixels apart, starting a new column 120 pixels to the
// right after every (maximum height / 20) rows (at least one row, so a low window still breaks
// columns). A destination the player's fleet may not fly to is orange, red when clicked. The
// window is fitted to the list and the hyperdrive list's refresh request is cleared. Nothing
// without the window.
void RebuildHyperdriveList();

// A destination button's click: the autopilot towards the object whose id the button's command
// text holds; an id naming nothing in the current world disengages it with the refusal sound.
void HyperdriveListClick(Button* button);
