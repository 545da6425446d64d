/*
 * Turns configuration blocks into live objects of a world. Each handler reads its keys, flattens
 * entries into a "key=value|..." text for the constructor, and settles position and parent before
 * JoinDimension. Crafts are cloned from a prototype held in the Engine's named entries, which also
 * hold compiled AI scripts and affiliations under their own prefixes; the other kinds are
 * constructed directly. References are resolved by name while the block loads, so the order of
 * blocks matters. A worldship may instead end as a simulation unit heading elsewhere, with its
 * craft deleted.
 */
#include "world/object_blocks.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "ai/affiliation.h"
#include "ai/ai_mind.h"
#include "ai/worldsim/affiliation_manager.h"
#include "ai/worldsim/sim_unit.h"
#include "core/error_box.h"
#include "core/text_number.h"
#include "craft/craft.h"
#include "engine/console/console.h"
#include "engine/console/console_output.h"
#include "engine/core/engine.h"
#include "engine/ports/factories.h"
#include "object/type_codes.h"
#include "objects/clone_object.h"
#include "objects/object_field.h"
#include "objects/object_info.h"
#include "objects/object_settings.h"
#include "objects/planet.h"
#include "platform/win/exit.h"
#include "script/script_holder.h"
#include "script/script_thread.h"
#include "world/dimension.h"
#include "world/galaxy.h"
#include "world/nav_point.h"
#include "world/star_system.h"

namespace {

// Scale of the "orbit" key. Plain objects use the value as it is (2 gives 2,000,000 units);
// planets and nav points add 1 first (2 gives 3,000,000).
constexpr double kOrbitUnit = 1000000.0;

// The fallback applies only when the lookup gives null: an entry that holds an empty string stays
// empty.
String Text(ConfigBlock& block, const char* key, const char* fallback = "") {
  const String* value = block.FindByName(key);
  return value ? String(*value) : String(fallback);
}

float Float(ConfigBlock& block, const char* key) {
  return static_cast<float>(TextToFloat(GetConfigValue(key, &block)));
}

// Keeps the precision that Float drops, which counts where the value is multiplied by kOrbitUnit.
double Double(ConfigBlock& block, const char* key) {
  return TextToFloat(GetConfigValue(key, &block));
}

// A number as the object texts carry it: "%2.2f" of the float.
String Number(double value) {
  // 64 characters hold every finite float: the largest has 39 digits before the point, plus sign,
  // point, two decimals and the terminator. 1234.567 becomes "1234.57".
  char text[64];
  std::snprintf(text, sizeof text, "%2.2f", static_cast<double>(static_cast<float>(value)));
  return String(text);
}

// "key=value|key=value" of the block's entries in order, those of the skipped keys left out;
// with leadingBar every entry begins with "|".
String JoinedKeys(ConfigBlock& block, std::initializer_list<const char*> skipped = {},
                  bool leadingBar = false) {
  // For entries a=1 and b=2 the result is "a=1|b=2", or "|a=1|b=2" with leadingBar, which can be
  // appended to a text already begun. With a skipped it is "b=2": a skipped entry leaves first
  // set, so no stray bar appears. An entry without a value gives "key=".
  String text("");
  bool first = true;
  for (const auto* node = block.FirstNode(); node; node = node->next) {
    bool skip = false;
    for (const char* key : skipped) skip = skip || node->key == key;
    if (skip) continue;
    if (leadingBar || !first) text = text + "|";
    text = text + node->key + "=" + (node->value ? node->value->GetText() : "");
    first = false;
  }
  return text;
}

// "<world> -> <config>" on the console.
void PrintObjectLine(Dimension& world, const String& config) {
  Engine* engine = ObjectEngine();
  if (engine && engine->console) {
    engine->console->Print((String(world.GetName()) + " -> " + config).GetText());
  }
}

// The object the key names, when it is active in the world.
WorldObject* FindActive(Dimension& world, ConfigBlock& block, const char* key) {
  // A missing key, an unknown name and an inactive object all give null, so callers treat the
  // three alike and go on without the link.
  const String* name = block.FindByName(key);
  if (!name) return nullptr;
  WorldObject* object = AsWorld(world.FindObjectByName(name->GetText()));
  return object && object->active ? object : nullptr;
}

// The crafts' prototype for the configuration: the first block that uses it builds it.
WorldObject* CraftPrototype(const String& config, const String& name, const String& keys) {
  // The cache key holds the configuration alone, so the name and keys of later blocks never reach
  // the prototype. LoadShipBlock therefore writes them onto each clone itself.
  Engine* engine = ObjectEngine();
  if (!engine) return nullptr;
  const String key = String("craft-") + config;
  if (zObject* entry = engine->FindNamedEntry(key.GetText())) return AsWorld(entry);
  if (!Factories().createCraft) return nullptr;
  WorldObject* prototype =
      AsWorld(static_cast<zObject*>(Factories().createCraft(name.GetText(), keys.GetText())));
  // Only a success is stored: after a failed creation the next block with this configuration tries
  // again.
  if (prototype) engine->AddNamedEntry(prototype, key.GetText());
  return prototype;
}

// The nearest navigable object to a reference that is not navigable itself (the reference when
// there is none).
WorldObject* NavigableReference(Dimension& world, WorldObject* reference) {
  if (reference->IsNavigable()) return reference;
  const Position at = reference->GetPosition();
  WorldObject* nearest = world.FindNearestObject(at, false);
  if (!nearest) nearest = world.FindNearestObject(at, true);
  return nearest ? nearest : reference;
}

// A craft that never stood in a world goes with the parts cloned under it, which a world would
// have deleted; each part leaves its parent's list as it goes.
void DeleteUnplacedCraft(zObject* object) {
  // Walks a copy, because deleting a child changes the very list that GetChildren points into.
  // Parts go before the object that carries them.
  const std::vector<zObject*> children(object->GetChildren(),
                                       object->GetChildren() + object->GetChildCount());
  for (zObject* child : children) {
    if (child) DeleteUnplacedCraft(child);
  }
  delete object;
}

// The craft's AI mind (made when it has none) runs the script of the "ai" key in this world.
// The compiled script is kept in the Engine's table under "ai-" + its name.
void GiveAIScript(Dimension& world, Craft& craft, const String& scriptName, Engine& engine) {
  // Crafts with the same script name share one compiled program, while each gets a thread of its
  // own bound to its world and craft. A failed compilation is not stored, so the next craft naming
  // the script compiles and warns again.
  const String key = String("ai-") + scriptName;
  zObject* holder = engine.FindNamedEntry(key.GetText());
  if (!holder) {
    holder = CompileScriptHolder(key.GetText(), scriptName.GetText(), "");
    if (!holder) {
      PrintConsoleWarning(
          (String("AI script ") + scriptName + " of craft " + craft.GetName() + " not found")
              .GetText());
      return;
    }
    engine.AddNamedEntry(holder, key.GetText());
  }
  ScriptProgram* script = ScriptOfEntry(holder);
  if (!script) return;
  // An existing mind is kept and only has its script thread set.
  if (!craft.aiMind) craft.aiMind = new AIMind(&craft);
  craft.aiMind->SetScriptThread(new ScriptThread(&world, &craft, script));
}

}  // namespace

// Name, text symbols, position, parent, side, AI, leader and loadout are all set before the craft
// joins a world. A plain ship then joins at once; a worldship is first handed to the simulation,
// and its "starsystem" decides whether the craft stands here or is deleted while its unit travels.
void LoadShipBlock(Dimension& world, ConfigBlock& block, bool worldship) {
  const String name = Text(block, "name");
  const float x = Float(block, "x"), y = Float(block, "y"), z = Float(block, "z");
  const String config = Text(block, "config");
  const String fullName = Text(block, "fullname", name.GetText());
  PrintObjectLine(world, config);
  const String keys = JoinedKeys(block);
  WorldObject* prototype = CraftPrototype(config, name, keys);
  // Everything specific to this block is set on the clone, since the prototype serves later blocks
  // too.
  WorldObject* craft = AsWorld(CloneObject(prototype, nullptr));
  if (!craft) return;
  craft->SetName(name.GetText());
  craft->SetFullName(fullName.GetText());
  craft->SetPosition(Position::FromDoubles(x, y, z));
  // The keys the world's later subsystems read (affiliation, speaker, ai, unit ...) live on as
  // the craft's text symbols.
  for (const auto* node = block.FirstNode(); node; node = node->next) {
    craft->SetTextOrAdd(node->key.GetText(), node->value ? node->value->GetText() : "");
  }
  // Only a record of the craft's own takes its name: a shared one (the default every craft
  // starts with) would make every craft that shares it speak under this one's name.
  if (craft->OwnsSpeaker()) craft->GetSpeaker()->SetName(fullName.GetText());
  if (WorldObject* reference = FindActive(world, block, "navpoint")) {
    reference = NavigableReference(world, reference);
    // With a navpoint the block's x, y and z become an offset: a reference at x 1000 and a block x
    // of 50 put the craft at 1050.
    craft->SetPosition(reference->GetPosition() + craft->GetPosition());
  }
  if (WorldObject* parent = FindActive(world, block, "parent")) craft->SetParent(parent);
  Craft* ship = AsCraftObject(craft);
  Engine* engine = ObjectEngine();
  if (const String* side = block.FindByName("affiliation"); side && ship && engine) {
    zObject* entry = engine->FindNamedEntry((String("affiliation-") + *side).GetText());
    // The type code is checked before the cast, as the named entries hold other kinds of object
    // too. An unknown side leaves null, which is still passed to SetAffiliation, and the "speaker"
    // key is then ignored.
    Affiliation* affiliation = entry && entry->GetTypeCode() == kTypeAffiliation
                                   ? static_cast<Affiliation*>(entry)
                                   : nullptr;
    if (const String* speaker = block.FindByName("speaker"); speaker && affiliation) {
      craft->SetSpeaker(affiliation->GetPerson(speaker->GetText(), true));
    }
    ship->SetAffiliation(affiliation);
  }
  if (const String* ai = block.FindByName("ai"); ai && ship && engine) {
    GiveAIScript(world, *ship, *ai, *engine);
  }
  if (const String* leader = block.FindByName("wingcommander"); leader && ship) {
    // Searches by name directly and not through FindActive, so an inactive craft can lead too.
    // Anything that is not a craft is passed over silently.
    if (zObject* commander = world.FindObjectByName(leader->GetText());
        commander && commander->GetTypeCode() == kTypeCraft) {
      ship->InitWingCommander(static_cast<WorldObject*>(commander));
    }
  }
  if (const String* loadout = block.FindByName("loadout"); loadout && ship) {
    ship->LoadLoadout(loadout->GetText());
  }
  if (!worldship) {
    craft->JoinDimension(&world);
    return;
  }
  if (!world.GetStarSystem()) {
    ShowError((String("Fatal error: no star system entry for dimension ") + world.GetName() +
               " while loading a worldship")
                  .GetText());
    // The craft has not joined the world, so it has to be deleted here.
    DeleteUnplacedCraft(craft);
    plat::Exit(plat::kExitFatalData, plat::ExitKind::Fatal);
  }
  const String target = Text(block, "starsystem");
  // Without a "starsystem" key the unit belongs to this world's own system, otherwise to the one
  // named.
  StarSystem* system = target.GetLength() == 0 ? AsStarSystem(world.GetStarSystem())
                                               : FindStarSystem(target.GetText());
  AffiliationManager* simulation = CurrentWorldSimulation();
  if (simulation && ship) simulation->AssignCraft(ship, system, Text(block, "unit").GetText());
  // Read after AssignCraft, so that a unit linked there is seen. The pointer is also taken before
  // the craft may be deleted, since the last step uses the unit without it.
  SimUnit* unit = ship ? ship->simUnit : nullptr;
  if (unit) {
    const String* talk = block.FindByName("conversation");
    unit->TakeConversation(talk ? talk->GetText() : nullptr);
  }
  // In a world named A, a missing "starsystem" or the value A puts the craft here; the value B
  // goes on to the travelling case.
  if (target.GetLength() == 0 || target == world.GetName()) {
    craft->JoinDimension(&world);
    return;
  }
  // Only a unit can carry the journey to another system, so a craft without one is reported and
  // dropped.
  if (!unit) {
    ShowError((String("Craft ") + craft->GetName() +
               ": this is not a world craft, yet a starsystem was specified")
                  .GetText());
    DeleteUnplacedCraft(craft);
    return;
  }
  // The unit travels as data: it lets the craft go before it plans its way.
  DeleteUnplacedCraft(craft);
  // The number of the deleted craft is cleared before the destination is set. From the deletion
  // on, craft and ship must not be used.
  unit->craftId = -1;
  unit->SetDestination(target.GetText(), Text(block, "navpoint", "jp1np").GetText());
}

void LoadPlainObjectBlock(Dimension& world, ConfigBlock& block, bool field) {
  const String config = Text(block, "config");
  const String name = Text(block, "name");
  PrintObjectLine(world, config);
  Position base;
  // No 1 is added here, unlike for planets and nav points, so an orbit of 0 means no orbital
  // offset.
  const double orbit = static_cast<double>(Float(block, "orbit")) * kOrbitUnit;
  const double angle = Float(block, "angle-offset");
  // The mere presence of the key rules out the orbit: if the named object is not found, base keeps
  // its default and the orbit is still ignored.
  if (block.FindByName("navpoint")) {
    if (WorldObject* reference = FindActive(world, block, "navpoint")) {
      base = reference->GetPosition();
    }
  } else if (orbit > 0.0) {
    // The angle is in radians and the circle lies in the plane y = 0: orbit 2 at angle 0 gives
    // (2000000, 0, 0).
    base = Position::FromDoubles(orbit * std::cos(angle), 0.0, orbit * std::sin(angle));
  }
  const String keys = JoinedKeys(block);
  WorldObject* object = field ? new ObjectField(name.GetText(), keys.GetText())
                              : new WorldObject(name.GetText(), keys.GetText());
  // The constructor has had all the block's keys, so base is added to the position it left and
  // does not replace it.
  object->SetPosition(object->GetPosition() + base);
  object->JoinDimension(&world);
}

void LoadPlanetBlock(Dimension& world, ConfigBlock& block) {
  // An orbit of -1 makes k zero, which marks a planet that sits on its parent. Otherwise k scales
  // the distance: orbit 0.5 gives 1.5, hence 1,500,000 units, or 60,000 around a parent of radius
  // 40,000.
  const double k = Double(block, "orbit") + 1.0;
  double radius = k * kOrbitUnit;
  // Decided before the parent's radius replaces the unit below, so it depends on the orbit key
  // alone.
  const bool onParent = radius == 0.0;
  const double angle = Double(block, "angle-offset");
  const double day = Double(block, "day");
  // The reciprocal of the day's length in seconds: a day of 1 gives 1/86400, about 0.0000116. Zero
  // or a negative day means no spin and avoids the division.
  const float spin = day > 0.0 ? static_cast<float>(1.0 / (day * 3600.0 * 24.0)) : 0.0f;
  const String config = Text(block, "config");
  const String name = Text(block, "name");
  PrintObjectLine(world, config);
  WorldObject* parent = FindActive(world, block, "parent");
  if (parent) radius = parent->GetRadius() * k;
  // Orbit and angle are turned into x and z here, so those two keys are left out of the entries
  // appended after them.
  const String text = String("x=") + Number(radius * std::cos(angle)) +
                      "|y=0|z=" + Number(radius * std::sin(angle)) +
                      JoinedKeys(block, {"orbit", "angle-offset"}, true);
  auto* planet = new Planet(name.GetText(), text.GetText());
  planet->SetAngleDelta(0.0f, 0.0f, spin);
  if (parent) planet->SetParent(parent);
  planet->JoinDimension(&world);
  // Follows SetParent and JoinDimension, so the parent link and the world are already in place.
  if (onParent) planet->PlaceModelOnParent();
}

void LoadNavPointBlock(Dimension& world, ConfigBlock& block) {
  const double k = static_cast<double>(Float(block, "orbit")) + 1.0;
  double radius = k * kOrbitUnit;
  const bool onParent = radius == 0.0;
  const double angle = Double(block, "angle-offset");
  const String* config = block.FindByName("config");
  const String name = Text(block, "name");
  PrintObjectLine(world, config ? String("config=") + *config : String(""));
  WorldObject* parent = FindActive(world, block, "parent");
  // Only a planet's radius replaces the unit. Orbit 1 gives 100,000 around a planet of radius
  // 50,000, but 2,000,000 under any other parent.
  if (parent && parent->IsPlanet()) radius = parent->GetRadius() * k;
  // The block's own coordinates are withheld, since the position comes from orbit and angle and is
  // set right after construction.
  const String text = JoinedKeys(block, {"x", "y", "z"}, true);
  auto* navPoint = new NavPoint(name.GetText(), text.GetText());
  navPoint->SetPosition(
      Position::FromDoubles(radius * std::cos(angle), 0.0, radius * std::sin(angle)));
  if (parent) navPoint->SetParent(parent);
  navPoint->JoinDimension(&world);
  if (onParent) {
    navPoint->PlaceModelOnParent();
    navPoint->SetAlignToParent(true);
  }
}

void LoadJumpPointBlock(Dimension& world, ConfigBlock& block) {
  const float x = Float(block, "x"), y = Float(block, "y"), z = Float(block, "z");
  // The orbit is only a switch here and gives no distance: 0 selects placement on the parent,
  // where planets and nav points need -1.
  const bool onParent = Double(block, "orbit") * kOrbitUnit == 0.0;
  const String config = String("config=") + Text(block, "config", "items.default_jumppoint");
  const String name = Text(block, "name");
  const String fullName = Text(block, "fullname", name.GetText());
  PrintObjectLine(world, config);
  // An empty value would read back as the flag value "1": an empty destination is left out.
  String text = String("x=") + Number(x) + "|y=" + Number(y) + "|z=" + Number(z) +
                "|fullname=" + fullName + "|";
  // With "starsystem" set to B and "jumppoint" empty, only "starsystem=B|" is added.
  for (const char* key : {"starsystem", "jumppoint"}) {
    const String value = Text(block, key);
    if (value.GetLength() > 0) text = text + key + "=" + value + "|";
  }
  // Goes last without a bar of its own, as every piece before it ends in one.
  text = text + config;
  auto* jumpPoint = new JumpPoint(name.GetText(), text.GetText());
  if (WorldObject* reference = FindActive(world, block, "navpoint")) {
    // The coordinates given to the constructor serve as an offset from the reference, which is
    // used even when it is not navigable, unlike in LoadShipBlock.
    jumpPoint->SetPosition(jumpPoint->GetPosition() + reference->GetPosition());
  }
  jumpPoint->JoinDimension(&world);
  jumpPoint->SetNoCollision(true, true);
  if (onParent) {
    jumpPoint->PlaceModelOnParent();
    jumpPoint->SetAlignToParent(true);
  }
}
