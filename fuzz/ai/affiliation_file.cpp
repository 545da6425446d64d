// Affiliation files: the input is the file of the affiliation "fuzz" ("affiliations.fuzz"). The
// affiliation is built from it, made an enemy and an ally of another, and its crafts (one with
// its default person as speaker) enter a world, change sides, raise and end alerts, search and
// step targets, relay radio messages and pick every phrase of its persons; then it is read again
// in place. Each input has an Engine of its own, because the Engine keeps the blocks of a file
// by name for its whole life.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>

#include "ai/affiliation.h"
#include "craft/craft.h"
#include "craft/craft_factories.h"
#include "engine/core/engine.h"
#include "engine/ports/factories.h"
#include "fuzz/support/fuzz_files.h"
#include "fuzz/support/fuzz_game.h"
#include "object/message.h"
#include "objects/object_info.h"
#include "objects/object_settings.h"
#include "world/dimension.h"
#include "world/world_factories.h"

namespace {

constexpr const char* kPhraseKeys[] = {"taunt",  "ok",     "negative", "negative-superior",
                                       "battle", "alert",  "peace",    "relief",
                                       "aware",  "unaware"};

// Every phrase of the speaker and of its fallback.
void PickPhrases(ObjectInfo* info) {
  SpeakerInfo* speaker = info ? info->GetSpeakerReference() : nullptr;
  for (int round = 0; speaker && round < 2; ++round, speaker = speaker->GetFallback()) {
    for (const char* key : kPhraseKeys) speaker->GetPhrases().PickPhrase(key, -1);
  }
}

Craft* Place(Dimension* world, Affiliation* side, double z) {
  auto* craft = new Craft("", "config=crafts.pilot", nullptr);
  craft->SetAffiliation(side);
  craft->SetPosition(Position::FromDoubles(0.0, 0.0, z));
  craft->JoinDimension(world);
  return craft;
}

void Exercise(Engine& engine) {
  Dimension* world = KeepWorld(Dimension::DimensionNamed("dimension-fuzz", "", true));
  auto side = std::make_unique<Affiliation>("fuzz", "config=affiliations.fuzz");
  auto other = std::make_unique<Affiliation>("other", "");
  engine.affiliations = {side.get(), other.get()};
  side->SetEnemy(other.get());
  other->SetAlly(side.get());
  side->SetAlly(side.get());

  Craft* leader = Place(world, side.get(), 0.0);
  Craft* wingman = Place(world, side.get(), 500.0);
  Craft* foe = Place(world, other.get(), 900.0);
  Place(world, nullptr, 1500.0);
  leader->SetSpeaker(side->GetPerson("default", true));
  wingman->InitWingCommander(leader);
  for (int i = 0; i < 3; ++i) {
    world->Update(0.05f);
    world->LateUpdate(0.05f);
  }
  PickPhrases(leader->GetSpeaker());
  PickPhrases(side->GetDefaultPerson());
  PickPhrases(side->GetSystemSpeaker());
  leader->Say("ok", false);

  foe->SetAffiliation(side.get());
  foe->Update(0.05f);
  foe->SetAffiliation(other.get());
  foe->Update(0.05f);
  leader->RaiseAlert(leader);
  wingman->AlertOff(wingman);
  leader->AlertOff(leader);

  ObjectHandle handle;
  for (std::int32_t mode :
       {Affiliation::kModeAny, Affiliation::kModeHostile, Affiliation::kModeFriendly, 3}) {
    side->FindTarget(leader, handle, mode, 0, 0);
    side->NextTarget(leader, handle, mode, true);
    side->PreviousTarget(leader, handle, mode, false);
  }
  CommandEvent event(100050, nullptr, 1, -999003, "", "", "", "");
  wingman->HandleEvent(&event);
  side->QuerySystemRecord(world, leader->GetPosition(), &event, 0, 10.0);

  side->Reload("config=affiliations.fuzz");
  PickPhrases(side->GetDefaultPerson());
  world->Update(0.05f);
  world->LateUpdate(0.05f);
  engine.affiliations.clear();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    RegisterWorldFactories(Factories());
    RegisterCraftFactories(Factories());
    const std::string pilot = fuzz::GameFolder() + "/scripts/crafts/pilot.ini";
    std::filesystem::create_directories(fuzz::GameFolder() + "/scripts/affiliations");
    std::filesystem::create_directories(std::filesystem::path(pilot).parent_path());
    std::ofstream(pilot, std::ios::binary) << "class=craft\r\ntype=head\r\nmass=10\r\n";
    return true;
  }();
  (void)registered;
  Engine& engine = fuzz::GameEngine();
  RegisterObjectSettings(&engine);
  fuzz::WriteGameFile("scripts/affiliations/fuzz.ini", data, size);
  fuzz::RunUntilFatalExit([&engine] { Exercise(engine); });
  DeleteWorlds();
  fuzz::ResetGameEngine();
  return 0;
}
