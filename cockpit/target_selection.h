// Choosing the player's target: the targeting mode (all objects or hostile crafts only), the
// next, previous and nearest target of the player's affiliation, and the mouse pick on a HUD
// label or along the pointer's ray into space.
#pragma once

// M: switches the targeting mode and says which.
void ToggleTargetingMode();
// T: the next target, or the nearest when there is none (a hostile craft at battle stations).
void SelectNextTarget();
// Y: the previous target.
void SelectPreviousTarget();
// U: the nearest target in the targeting mode.
void SelectNearestTarget();
// The left mouse button in space: the hovered label's object (the current target's label
// deselects it), else the first object along the pointer's ray, else none.
void PickTargetWithMouse();
