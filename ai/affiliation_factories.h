// Registers what the engine and the script layer use of the affiliations: the reset of the
// battle-level affiliations from the affiliation files, and the script hooks that need world
// objects and crafts (a craft's wing commander and target, an owner's world, its global store
// and the objects found by id there).
#pragma once

class Engine;
struct EngineFactories;

void RegisterAffiliationFactories(EngineFactories& factories);

// One affiliation per "affiliations\*.ini" file, in the listing's order ("Reset: " + its full
// name in its colour); one already registered under a file's name is read again in place.
// The pending timed objective events are dropped.
void ResetAffiliations(Engine& engine);

// Deletes every affiliation made by ResetAffiliations so far. They live for the run, because
// crafts, prototypes and the world simulation point at them; a program that makes one Engine
// after another calls this once the last Engine, its worlds and its crafts are gone, so that
// the next Engine's reset does not pile new ones on top.
void ReleaseAffiliations();
