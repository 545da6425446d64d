// The one way the cockpit changes the player craft's target: the target keys, the mouse pick
// and the set-target request all end here.
#pragma once

class zObject;

// Clears the player craft's target, then targets the object (none: stays cleared); the HUD
// windows follow, sound 9801 plays when a target is set and the right status panel shows it.
void SetPlayerTarget(zObject* object);
