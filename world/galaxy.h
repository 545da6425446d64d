// The game's catalogue of star systems: one StarSystem per file under "starsystems\", in the
// order the folder lists them, with their connections resolved. Built by the console command
// loadgalaxy and kept by the Engine.
//
// The star systems outlive the galaxy: dimensions and jump points keep pointers to them, so
// every system made stays alive until the worlds are deleted (DeleteWorlds). A later loadgalaxy
// reads each file into the record an earlier one made for it, so repeated loads (each new game)
// add no records and no materials.
#pragma once

#include <vector>

#include "engine/ports/world.h"

class StarSystem;

class Galaxy : public GalaxyPort {
 public:
  // Reads every star-system file and prints each system's full name.
  Galaxy();
  ~Galaxy() override = default;
  Galaxy(const Galaxy&) = delete;
  Galaxy& operator=(const Galaxy&) = delete;

  // The first system whose head "name" equals the text; null when none does.
  StarSystem* FindStarSystem(const char* name) const;
  const std::vector<StarSystem*>& GetStarSystems() const { return systems_; }

 private:
  // One warning line for each gate whose star system does not exist.
  void WarnAboutGatesToNowhere() const;

  std::vector<StarSystem*> systems_;  // kept alive by the world registry
};

// A new galaxy of the current game folder (the Engine's createGalaxy).
GalaxyPort* CreateGalaxy();
// The Engine's galaxy (the global Engine's), or null before loadgalaxy.
Galaxy* CurrentGalaxy();
// The galaxy's system of that name; null without a galaxy or such a system.
StarSystem* FindStarSystem(const char* name);
// Whether a gate's "starsystem" leads anywhere: the galaxy has a system of that head name, or
// the star-system file of that name exists.
bool StarSystemExists(const char* name);
