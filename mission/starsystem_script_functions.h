// The script functions of star systems: get_closest_navpoint (the nav point nearest to the
// script's craft or to an object of its world), get_starsystem_fullname and load_objects (an
// object file loaded into the current world now, or queued for a star system's next arrival).
#pragma once

// Registers their behaviours with the script function dispatch.
void RegisterStarSystemScriptFunctions();
