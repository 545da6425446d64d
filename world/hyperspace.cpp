// Star-system worlds and hyperspace: the world of each star system, registered in the Engine's
// table as "dimension-" + its file name and loaded on first need; the portals of a hyperspace
// world (one gate per visible star system of its section, laid out like the galaxy map); and
// the link from a star system's world to its section's hyperspace world.

#include "engine/core/engine.h"
#include "object/type_codes.h"
#include "objects/object_settings.h"
#include "world/dimension.h"
#include "world/galaxy.h"
#include "world/nav_point.h"
#include "world/star_system.h"
#include "world/world_factories.h"

Dimension* StarSystemDimension(const char* fileName) {
  Engine* engine = ObjectEngine();
  if (!engine) return nullptr;
  const String name = String("dimension-") + (fileName ? fileName : "");
  zObject* entry = engine->FindNamedEntry(name.GetText());
  if (entry && entry->GetTypeCode() == kTypeDimension) return static_cast<Dimension*>(entry);
  Dimension* world = KeepWorld(Dimension::DimensionNamed(name.GetText(), "", true));
  world->LoadObjectFile((String("starsystems.") + (fileName ? fileName : "") + ".ini").GetText(),
                        nullptr);
  engine->AddNamedEntry(world, name.GetText());
  return world;
}

void Dimension::CreateHyperspacePortals() {
  if (!hyperspace) return;
  Vector sum;
  std::int32_t count = 0;
  if (Galaxy* galaxy = CurrentGalaxy()) {
    for (StarSystem* system : galaxy->GetStarSystems()) {
      if (system->visible == 0 || !(system->section == section)) continue;
      const String text = String("x=0|y=0|z=0|fullname=") + system->GetFullName() +
                          "|starsystem=" + system->fileName +
                          "|jumppoint=jp1|config=items.hspc_portal";
      auto* portal = new JumpPoint(system->GetName(), text.GetText());
      portal->SetPosition(PositionFromVector(system->galaxyPosition));
      portal->SetNavigable(true);
      portal->JoinDimension(this);
      portal->SetNoCollision(true, true);
      portal->destinationSystem = system;
      sum += system->galaxyPosition;
      ++count;
    }
  }
  // Without a portal the centre is the origin.
  const Vector centre = count > 0 ? sum / static_cast<float>(count) : Vector();
  sunPosition_ = PositionFromVector(centre);
  auto* middle = new NavPoint("middle", "x=0|y=0|z=0");
  middle->SetPosition(sunPosition_);
  middle->SetNavigable(true);
  middle->JoinDimension(this);
}

Dimension* Dimension::GetHyperspaceLink() {
  Engine* engine = ObjectEngine();
  if (hyperspace) {
    StarSystem* system = FindStarSystem(GetName());
    if (system && engine) {
      const String key = String("dimension-") + system->fileName;
      if (!engine->FindNamedEntry(key.GetText())) engine->AddNamedEntry(this, key.GetText());
    }
    return this;
  }
  String key("hyperspace");
  if (section.GetLength() > 0) key = key + "-" + section;
  StarSystem* system = FindStarSystem(key.GetText());
  if (!system) system = FindStarSystem("hyperspace");
  if (!system) return nullptr;
  return StarSystemDimension(system->fileName.GetText());
}
