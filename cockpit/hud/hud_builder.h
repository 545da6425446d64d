// The in-flight HUD for the player craft: built once, re-bound to the player craft later.
#pragma once

class Craft;

// Takes the craft's affiliation record for the current world and its size class, asks for the
// hyperdrive list, and, once the HUD's windows exist, re-binds them to the player craft (focus,
// world camera, handle, camera shake). A null craft does nothing.
void BuildHud(Craft* craft);
