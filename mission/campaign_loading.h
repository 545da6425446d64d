// Loading a campaign: the file "campaigns\" + name + ".ini" names the star system play begins
// in ("begin-starsystem"), the first mission ("mission") and a line shown on arrival
// ("description"); its blocks without a "label" are placed into the start star system.
#pragma once

#include "core/string.h"

class Engine;

// Rebuilds the world simulation (a new one when the Engine has none), reads the campaign file,
// loads the mission, then the start star system with the campaign's blocks, starts the
// simulation and shows the description. A start star system the galaxy does not know ends the
// game with the fatal-data code after its box. The save file is not used.
void LoadCampaign(Engine& engine, const char* campaignName, const char* saveFile);

// The campaign file's "description" (empty without one), read as LoadCampaign reads it.
String CampaignDescription(const char* campaignName);
