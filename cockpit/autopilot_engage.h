// The player craft's autopilot towards a chosen object: checks that it is allowed and
// reachable, works out an arrival point beside it and engages the drive, or turns it off when
// it is already engaged.
#pragma once

class zObject;

// None disengages the autopilot (with the refusal sound).
void EngageAutopilot(zObject* destination);
