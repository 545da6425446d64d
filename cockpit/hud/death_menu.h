// The small menu of the "killed" screen that the game enables a few seconds after the player's
// death: "Restart" (the campaign again), "Quit to main menu" and "Quit to OS", on a framed
// panel that keeps them readable over whatever the death camera shows. Each button
// holds console lines as its value text, which its click runs in order.
#pragma once

class Button;

// Builds the menu once on the "killed" screen (DeathMenuWindow), disabled, centred on the
// screen; the current screen stays as it was.
void BuildDeathMenu();

// Whether the menu is shown and usable: the "killed" screen is current and the menu enabled.
// While it is, nothing of the flight (labels, centre texts) draws over it.
bool DeathMenuShown();

// The click of the menu's buttons: every line of the button's value text, in order, as a
// console command.
void RunButtonCommands(Button* button);
