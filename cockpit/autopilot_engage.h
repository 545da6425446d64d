// The player craft's autopilot towards a chosen object: checks that it is allowed and
// reachable, works out an arrival point beside it and engages the drive, or turns it off when
// it is already engaged.
#pragma once

#include <cstdint>

class zObject;

// An interface sound on the channel of its owner, so a repeated request re-uses it.
void PlayOwnedSound(std::int32_t sample, const zObject& owner);

// None disengages the autopilot (with the refusal sound).
void EngageAutopilot(zObject* destination);
