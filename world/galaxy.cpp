/*
 * Turns the files of the star-system folder into StarSystem records and answers lookups by head
 * name. Construction takes two passes: the first reads each file and fills the list, the second
 * resolves connections once the list is complete. The free functions go through the Engine's
 * galaxy, so they find no system while the Engine holds none.
 */
#include "world/galaxy.h"

#include "core/config_file.h"
#include "core/data_paths.h"
#include "engine/console/console_output.h"
#include "engine/core/engine.h"
#include "objects/object_settings.h"
#include "world/star_system.h"
#include "world/world_factories.h"

namespace {

// Whether "starsystems\" + the name + ".ini" exists.
bool StarSystemFileExists(const String& name) {
  return FileExists((ScriptPath() + "starsystems\\" + name + ".ini").GetText());
}

}  // namespace

Galaxy::Galaxy() {
  Engine* engine = ObjectEngine();
  const std::unique_ptr<BlockList> files =
      ScanDirectory((ScriptPath() + "starsystems\\*.ini").GetText());
  for (const auto* node = files->FirstNode(); node; node = node->next) {
    const String& file = *node->value;
    // Mid would get a negative length from a name shorter than the four characters of ".ini";
    // "sol.ini" has seven, so Mid(0, 3) leaves "sol".
    if (file.GetLength() < 4) continue;
    const String name = file.Mid(0, file.GetLength() - 4);
    // A file an earlier galaxy read keeps its record, read again.
    StarSystem* system = FindKeptStarSystem(name.GetText());
    if (system) {
      system->Read(this);
    } else {
      system = KeepStarSystem(new StarSystem(this, name.GetText()));
    }
    systems_.push_back(system);
    if (engine) {
      ConsoleColorScope(engine->console, Color(1.0f, 1.0f, 1.0f)).Print(system->GetFullName());
    }
  }
  // Must stay a separate loop: inside the one above, a system would be resolved before those
  // listed after it were read.
  for (StarSystem* system : systems_) system->ResolveConnections();
  WarnAboutGatesToNowhere();
}

void Galaxy::WarnAboutGatesToNowhere() const {
  for (const StarSystem* system : systems_) {
    for (const StarSystem::GateTarget& gate : system->gateTargets) {
      // The galaxy is not the Engine's yet: its own systems answer for the head names.
      if (FindStarSystem(gate.starSystem.GetText()) || StarSystemFileExists(gate.starSystem))
        continue;
      PrintConsoleWarning((String("gate '") + gate.gate + "' in starsystems\\" + system->fileName +
                           ".ini leads to the star system '" + gate.starSystem +
                           "', which does not exist")
                              .GetText());
    }
  }
}

// Null counts as the empty text. With duplicate head names the one listed first wins.
StarSystem* Galaxy::FindStarSystem(const char* name) const {
  const char* wanted = name ? name : "";
  for (StarSystem* system : systems_) {
    if (system->name == wanted) return system;
  }
  return nullptr;
}

GalaxyPort* CreateGalaxy() { return new Galaxy(); }

Galaxy* CurrentGalaxy() {
  Engine* engine = ObjectEngine();
  return engine ? static_cast<Galaxy*>(engine->galaxy) : nullptr;
}

StarSystem* FindStarSystem(const char* name) {
  Galaxy* galaxy = CurrentGalaxy();
  return galaxy ? galaxy->FindStarSystem(name) : nullptr;
}

// The disk is asked only when the lookup fails, so this can hold without a galaxy.
bool StarSystemExists(const char* name) {
  return FindStarSystem(name) || StarSystemFileExists(String(name ? name : ""));
}
