/*
 * Builds one side of the world simulation from its configuration and then turns its strength into
 * groups. The constructor reads the blocks in file order, looks up the home area under the side's
 * final name and then makes a fleet for each star system that qualifies, so each step leans on the
 * one before. StartSimulation gives the fleets their shares in turn, and SpendOn buys copies of
 * the templates, whose units take full names from PickName. The counts of drawn groups and crafts
 * run across the whole side, not per fleet.
 */
#include "ai/worldsim/sim_affiliation.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "ai/affiliation.h"
#include "ai/worldsim/affiliation_manager.h"
#include "ai/worldsim/fleet.h"
#include "ai/worldsim/sim_group.h"
#include "core/config_file.h"
#include "core/error_box.h"
#include "core/math_text.h"
#include "core/text_number.h"
#include "engine/core/engine.h"
#include "object/type_codes.h"
#include "platform/random/random.h"
#include "platform/win/exit.h"
#include "world/galaxy.h"
#include "world/star_system.h"

namespace {

struct ParameterKey {
  const char* key;
  float SimAffiliation::Parameters::*field;
};

constexpr ParameterKey kParameterKeys[] = {
    {"nms", &SimAffiliation::Parameters::nms},   {"npc", &SimAffiliation::Parameters::npc},
    {"mmi", &SimAffiliation::Parameters::mmi},   {"rmr", &SimAffiliation::Parameters::rmr},
    {"pfrt", &SimAffiliation::Parameters::pfrt}, {"cms", &SimAffiliation::Parameters::cms},
    {"md", &SimAffiliation::Parameters::md},     {"cpc", &SimAffiliation::Parameters::cpc},
    {"tl", &SimAffiliation::Parameters::tl},     {"mtl", &SimAffiliation::Parameters::mtl},
    {"rs", &SimAffiliation::Parameters::rs},
};

// The battle-level affiliation registered under the name, or null.
Affiliation* BattleAffiliation(const String& name) {
  Engine* engine = WorldSimObject::GetEngine();
  zObject* entry =
      engine ? engine->FindNamedEntry((String("affiliation-") + name).GetText()) : nullptr;
  // The type code is checked before the cast, so an object of another kind under this name counts
  // as not found.
  return entry && entry->GetTypeCode() == kTypeAffiliation ? static_cast<Affiliation*>(entry)
                                                           : nullptr;
}

const String* Value(ConfigBlock& block, const char* key) { return block.FindByName(key); }

// The last part of a dotted name ("affiliations.coalition": "coalition").
String LastPart(const char* dotted) {
  const String text(dotted ? dotted : "");
  const std::int32_t dot = text.ReverseFind('.');
  return dot < 0 ? text : text.Mid(dot + 1, text.GetLength() - dot - 1);
}

double Distance(const Vector& a, const Vector& b) {
  const double x = a.x - b.x, y = a.y - b.y, z = a.z - b.z;
  return std::sqrt(x * x + y * y + z * z);
}

}  // namespace

SimAffiliation::SimAffiliation(AffiliationManager* owner, const char* configName) : manager(owner) {
  // A file without a head "name" keeps the name it is registered under.
  SetName(LastPart(configName).GetText());
  SetFullName(GetName());
  Engine* engine = GetEngine();
  NamedList<ConfigBlock>* blocks = engine ? engine->LoadLabelledBlocks(configName) : nullptr;
  for (auto* node = blocks ? blocks->FirstNode() : nullptr; node; node = node->next) {
    if (!node->value || !node->value->FindByName("type")) continue;
    ConfigBlock& block = *node->value;
    const String type = GetBlockType(&block);
    if (type == "head") {
      ReadHead(block, configName);
    } else if (type == "worldsim") {
      ReadParameters(block);
    } else if (type == "names") {
      for (const auto* entry = block.FirstNode(); entry; entry = entry->next) {
        if (entry->key == "ship") AddName(entry->value ? entry->value->GetText() : "");
      }
    } else if (type == "fleet") {
      AddTemplate(block, configName);
    }
  }
  // Both steps need the head: ReadHomeArea matches blocks by the final name, and MakeHomeFleets
  // uses battleAffiliation to tell other sides' homes from this one's.
  ReadHomeArea();
  MakeHomeFleets();
}

SimAffiliation::~SimAffiliation() {
  // The fleets are raw pointers owned here; the templates are unique pointers and go by themselves
  // after this body.
  for (Fleet* fleet : fleets) delete fleet;
}

void SimAffiliation::ReadHead(ConfigBlock& block, const char* configName) {
  if (const String* value = Value(block, "name")) SetName(value->GetText());
  if (const String* value = Value(block, "fullname")) SetFullName(value->GetText());
  if (const String* value = Value(block, "theme-color")) themeColor = ParseColor(value->GetText());
  // The name is the lookup key, so the head's "name" has to be applied first.
  battleAffiliation = BattleAffiliation(name);
  if (!battleAffiliation) {
    // Battle-level sides are registered under their file names: a head "name" that differs
    // names none, so the box says which file to mend.
    ShowError((String("Affiliation ") + name + " not found (the head's name in " +
               ConfigFilePath(configName) + "; it must be the file's name)")
                  .GetText());
    plat::Exit(plat::kExitFatalData, plat::ExitKind::Fatal);
  }
  battleAffiliation->ApplyRelationLines(block);
}

void SimAffiliation::ReadParameters(ConfigBlock& block) {
  for (const ParameterKey& parameter : kParameterKeys) {
    if (const String* value = Value(block, parameter.key)) {
      parameters.*parameter.field = static_cast<float>(TextToFloat(value->GetText()));
    }
  }
}

SimGroup* SimAffiliation::AddTemplate(ConfigBlock& block, const char* fileName) {
  // Without a fleet the template's units find no affiliation and draw no full names; those are
  // spent only on the copies SpendOn makes.
  auto group = std::make_unique<SimGroup>(nullptr);
  const String* groupName = Value(block, "name");
  group->SetName(groupName ? groupName->GetText() : "");
  if (const String* weight = Value(block, "weight")) {
    group->weight = static_cast<float>(weight->ToFloat());
  }
  for (const auto* entry = block.FirstNode(); entry; entry = entry->next) {
    if (entry->key != "craft" || !entry->value) continue;
    const String& value = *entry->value;
    const std::int32_t comma = value.Find(',');
    String type = value;
    // A line without a comma keeps count 0, and CreateUnits still makes its first unit, so
    // "craft=x" gives one craft and "craft=x,3" gives three.
    std::int32_t count = 0;
    if (comma == 0) {
      count = 1;
    } else if (comma > 0) {
      type = value.Mid(0, comma);
      count = value.Mid(comma + 1, value.GetLength() - comma - 1).ToInt();
    }
    const bool lineTooLarge = count > kMaxCraftsPerLine;
    if (lineTooLarge ||
        group->units.size() + static_cast<std::size_t>(std::max(count, 0)) > kMaxDrawnCrafts) {
      if (Engine* engine = GetEngine()) {
        engine->PrintError(
            CountBoundMessage(
                String("Affiliation file ") + (fileName ? fileName : ""), String("craft=") + value,
                lineTooLarge ? kMaxCraftsPerLine : static_cast<std::int32_t>(kMaxDrawnCrafts),
                lineTooLarge ? "crafts per line" : "crafts per fleet block")
                .GetText());
      }
      continue;
    }
    group->CreateUnits(type.GetText(), count);
  }
  templates.push_back(std::move(group));
  // The pointer stays valid as templates grows, because the vector moves the unique pointers and
  // not the groups.
  return templates.back().get();
}

// When several blocks match, a later one overrides the keys it carries. With no match, position
// and radius stay 0, and MakeHomeFleets then finds no system, since it rejects the origin.
void SimAffiliation::ReadHomeArea() {
  Engine* engine = GetEngine();
  NamedList<ConfigBlock>* blocks = engine ? engine->LoadLabelledBlocks("homearea") : nullptr;
  for (auto* node = blocks ? blocks->FirstNode() : nullptr; node; node = node->next) {
    if (!node->value) continue;
    ConfigBlock& block = *node->value;
    const String* blockName = Value(block, "name");
    if (!blockName || !(*blockName == name)) continue;
    if (const String* v = Value(block, "x")) homePosition.x = static_cast<float>(v->ToFloat());
    if (const String* v = Value(block, "y")) homePosition.y = static_cast<float>(v->ToFloat());
    if (const String* v = Value(block, "z")) homePosition.z = static_cast<float>(v->ToFloat());
    if (const String* v = Value(block, "radius")) homeRadius = static_cast<float>(v->ToFloat());
  }
}

// The nearest accepted system becomes the home fleet: with distances 40, 25 and 30 in galaxy order
// it is the second, and on a tie the earlier one stays. If no system is accepted, homeFleet stays
// null and StartSimulation does nothing.
void SimAffiliation::MakeHomeFleets() {
  Engine* engine = GetEngine();
  const Galaxy* galaxy = CurrentGalaxy();
  StarSystem* nearest = nullptr;
  double nearestDistance = 0.0;
  for (StarSystem* system : galaxy ? galaxy->GetStarSystems() : std::vector<StarSystem*>{}) {
    if (!system) continue;
    const double d = Distance(system->galaxyPosition, homePosition);
    // The negated comparison also rejects a distance that is not a number.
    if (!(d <= homeRadius)) continue;
    if (system->galaxyPosition.x == 0.0f && system->galaxyPosition.y == 0.0f) continue;
    bool otherHome = false;
    // A side claims its home at the end of this method, so where home areas overlap, the home of a
    // side built earlier is closed to the later one, which gets no fleet there.
    for (AffiliationPort* port : engine ? engine->affiliations : std::vector<AffiliationPort*>{}) {
      Affiliation* other = AsAffiliationObject(port);
      otherHome =
          otherHome || (other && other != battleAffiliation && other->homeStarSystem == system);
    }
    if (otherHome) continue;
    if (!nearest || nearestDistance > d) {
      nearest = system;
      nearestDistance = d;
    }
    fleets.push_back(new Fleet(this, system));
    if (nearest == system) homeFleet = fleets.back();
  }
  // Linking waits until all home fleets exist, because a connection may lead to a system later in
  // the galaxy order. The lookup works because fleets carry the names of their systems.
  for (Fleet* fleet : fleets) {
    for (const auto& connection : fleet->starSystem->GetConnections()) {
      if (connection->target) fleet->AddNeighbour(FindFleetByName(connection->target->GetName()));
    }
    fleet->weight = -1.0f;
  }
  if (!homeFleet) return;
  if (manager) {
    // A side named "coalition" registers its home system's name as "coalition_home" and its own id
    // as "coalition_id".
    manager->SetTextOrAdd((name + "_home").GetText(), homeFleet->GetName());
    manager->SetNumberOrAdd((name + "_id").GetText(), GetId());
  }
  homeFleet->SpreadWeight(0);
  if (battleAffiliation) battleAffiliation->homeStarSystem = homeFleet->starSystem;
}

void SimAffiliation::StartSimulation(std::int32_t /*unused*/) {
  if (!homeFleet) return;
  float total = 0.0f;
  for (Fleet* fleet : fleets) total += fleet->weight;
  if (total <= 0.0f) total = 1.0f;
  float carry = 0.0f;
  // Index loop: the fleets never shrink, and nothing here adds one.
  for (std::size_t i = 0; i < fleets.size(); ++i) {
    // What one fleet leaves unspent goes to the next. With weights 1 and 0.5 and cms 5000 the
    // shares are about 3333 and 1667; if the first fleet leaves 3, the second has about 1670. What
    // the last one leaves is dropped.
    float budget = fleets[i]->weight / total * parameters.cms + carry;
    SpendOn(*fleets[i], budget);
    carry = budget;
  }
}

// Once per side: the fleets after the one that reached the bound stop at once too.
void SimAffiliation::ReportCraftBound() {
  if (craftBoundReported_) return;
  craftBoundReported_ = true;
  if (Engine* engine = GetEngine()) {
    engine->PrintError((String("Affiliation ") + name + ": its strength (cms) buys more than " +
                        std::to_string(kMaxDrawnCrafts).c_str() +
                        " crafts; the rest is left unspent")
                           .GetText());
  }
}

// Passes of weighted draws among the templates the budget affords, until one places nothing.
// A template that costs nothing is never a candidate, or the passes would never end.
void SimAffiliation::SpendOn(Fleet& fleet, float& budget) {
  std::vector<SimGroup*> candidates;
  for (;;) {
    candidates.clear();
    for (const auto& group : templates) {
      group->useCount = 0;
      const float cost = group->attributes.tu;
      // A template costs the sum of its units' tu, and its tl is the highest among them, so one
      // unit above the side's tl keeps the whole template out.
      if (cost > 0.0f && cost <= budget && group->attributes.tl <= parameters.tl) {
        candidates.push_back(group.get());
      }
    }
    if (candidates.empty()) return;
    float sum = 0.0f;
    for (SimGroup* group : candidates) sum += group->weight / (group->useCount * 4.0f + 1.0f);
    // The factor 0.99 keeps r below a positive sum, so rounding cannot leave the draw without a
    // winner. With weights 1 and 3 and a random number of 16384, r is about 1.98: the running sum
    // 1 does not pass it, 4 does, and the second template is taken.
    const float r = static_cast<float>(plat::Rand()) / 32767.0f * 0.99f * sum;
    SimGroup* taken = nullptr;
    float running = 0.0f;
    for (SimGroup* group : candidates) {
      running += group->weight / (group->useCount * 4.0f + 1.0f);
      if (running > r) {
        taken = group;
        break;
      }
    }
    // With all candidate weights at 0 the running sum never exceeds r; returning here keeps the
    // outer loop from running forever.
    if (!taken) return;
    if (drawnCrafts + taken->units.size() > kMaxDrawnCrafts) {
      ReportCraftBound();
      return;
    }
    // The constructor enters the group in the fleet, which owns it from then on.
    auto* group = new SimGroup(&fleet);
    // Named after its template and its number among the side's groups drawn so far, so that
    // its units' names ("patrol.2-1") are theirs alone.
    const String base = taken->name.GetLength() > 0 ? taken->name : String("group");
    group->SetName((base + "." + std::to_string(++drawnGroups).c_str()).GetText());
    group->CopyUnitsFrom(*taken);
    drawnCrafts += group->units.size();
    // The group's tu is the sum of its units only after the copy; a fresh group starts at the
    // default of 10.
    budget -= group->attributes.tu;
  }
}

void SimAffiliation::Update(float dt) {
  WorldSimObject::Update(dt);
  // Index loop: a unit's move may add a fleet.
  for (std::size_t i = 0; i < fleets.size(); ++i) fleets[i]->Update(dt);
}

void SimAffiliation::PassDown(std::int32_t code, std::intptr_t p1, std::intptr_t p2,
                              std::intptr_t p3, std::intptr_t p4) {
  for (std::size_t i = 0; i < fleets.size(); ++i) fleets[i]->PassDown(code, p1, p2, p3, p4);
  WorldSimObject::PassDown(code, p1, p2, p3, p4);
}

void SimAffiliation::AddCraft(Craft* craft, StarSystem* system, const char* unitName) {
  if (!craft) return;
  GetOrCreateFleet(system)->AddCraft(craft, unitName);
}

// A system outside the home area gets its fleet on first arrival. Nothing here links it to
// neighbours or gives it a weight, as MakeHomeFleets does that once. The push may move the
// vector's storage, so a loop that can lead here must walk the fleets by index.
Fleet* SimAffiliation::GetOrCreateFleet(StarSystem* system) {
  if (Fleet* fleet = FindFleetByStarSystem(system)) return fleet;
  fleets.push_back(new Fleet(this, system));
  return fleets.back();
}

Fleet* SimAffiliation::FindFleetByStarSystem(const StarSystem* system) const {
  for (Fleet* fleet : fleets) {
    if (fleet->starSystem == system) return fleet;
  }
  return nullptr;
}

Fleet* SimAffiliation::FindFleetByName(const char* text) const {
  const String wanted(text ? text : "");
  for (Fleet* fleet : fleets) {
    if (fleet->name == wanted) return fleet;
  }
  return nullptr;
}

WorldSimObject* SimAffiliation::FindById(std::int32_t id) {
  if (GetId() == id) return this;
  for (Fleet* fleet : fleets) {
    if (WorldSimObject* found = fleet->FindById(id)) return found;
  }
  return nullptr;
}

WorldSimObject* SimAffiliation::FindByName(const char* text) {
  if (name == String(text ? text : "")) return this;
  for (Fleet* fleet : fleets) {
    if (WorldSimObject* found = fleet->FindByName(text)) return found;
  }
  return nullptr;
}

void SimAffiliation::AddName(const char* unitName) {
  // names and nameUses run in parallel and must grow together, because PickName uses one index for
  // both.
  names.emplace_back(unitName ? unitName : "");
  nameUses.push_back(0);
}

// A drawn name counts as used, so the weights 1 / (uses + 1) favour the fresh ones; a name
// drawn again carries its use number ("Harrier 2"): no two units of the side share a full name.
String SimAffiliation::PickName() {
  float total = 0.0f;
  for (std::int32_t uses : nameUses) total += 1.0f / static_cast<float>(uses + 1);
  // With uses 0, 0 and 1 the weights are 1, 1 and 0.5, in total 2.5. A draw of 2.2 passes the
  // running sums 1 and 2 and lands on the third name, which comes back with the number 2.
  const float r = static_cast<float>(plat::Rand()) / 32767.0f * total;
  float running = 0.0f;
  for (std::size_t i = 0; i < names.size(); ++i) {
    running += 1.0f / static_cast<float>(nameUses[i] + 1);
    if (r < running) {
      const std::int32_t use = ++nameUses[i];
      if (use == 1) return String(names[i].GetText());
      return names[i] + " " + std::to_string(use).c_str();
    }
  }
  // Reached when the list is empty, or when r equals the total, since the comparison above is
  // strict.
  return String("Unknown");
}
