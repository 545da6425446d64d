// One faction of the world simulation, read from the same affiliation file as its battle-level
// Affiliation: its relations (applied to the battle-level side), world-simulation parameters,
// unit names and group templates, and its home area from "homearea". It keeps one Fleet per
// star system of the home area (and of every system its units reach), linked along the
// connections and weighted by their distance from the home fleet; StartSimulation spends its
// strength ("cms") on groups copied from the templates, fleet by fleet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "ai/worldsim/world_sim_object.h"
#include "core/config_block.h"
#include "core/string.h"
#include "engine/console/count_bound.h"
#include "platform/math/math.h"

class Affiliation;
class AffiliationManager;
class Craft;
class Fleet;
class SimGroup;
class StarSystem;

class SimAffiliation : public WorldSimObject {
 public:
  // The "worldsim" keys; only "cms" and "tl" steer the simulation, the others are kept.
  struct Parameters {
    float nms = 10000.0f;
    float npc = 20.0f;
    float mmi = 1.0f;
    float rmr = 30000.0f;
    float pfrt = 0.8f;
    float cms = 5000.0f;
    float md = 5000.0f;
    float cpc = 10.0f;
    float tl = 1.0f;
    float mtl = 10.0f;
    float rs = 0.01f;
  };

  // Reads the affiliation file of the dotted name ("affiliations." + file name); a file whose
  // side has no battle-level affiliation ends the program (fatal data).
  SimAffiliation(AffiliationManager* manager, const char* configName);
  ~SimAffiliation() override;

  void StartSimulation(std::int32_t unused = 0);
  void Update(float dt) override;
  void PassDown(std::int32_t code, std::intptr_t p1, std::intptr_t p2, std::intptr_t p3,
                std::intptr_t p4) override;

  void AddCraft(Craft* craft, StarSystem* system, const char* unitName);
  Fleet* GetOrCreateFleet(StarSystem* system);
  Fleet* FindFleetByStarSystem(const StarSystem* system) const;
  Fleet* FindFleetByName(const char* name) const;
  WorldSimObject* FindById(std::int32_t id);
  WorldSimObject* FindByName(const char* text);
  // A unit full name drawn from the "ship" names, distinct from every earlier draw ("Unknown"
  // when none is drawn).
  String PickName();
  void AddName(const char* name);
  // A group template from a "fleet" block (no fleet of its own) of the affiliation file (named
  // in warnings). A "craft" line asking for more than kMaxCraftsPerLine crafts, or taking the
  // block past kMaxDrawnCrafts (a group that large could never be bought), is skipped with a
  // console line.
  SimGroup* AddTemplate(ConfigBlock& block, const char* fileName);
  static constexpr std::int32_t kMaxCraftsPerLine = kMaxMadePerLine;
  // The crafts the side's strength may buy at most: a strength far beyond its crafts' cost would
  // fill the memory with groups. What is left over is not spent (with a console line).
  static constexpr std::size_t kMaxDrawnCrafts = 10000;

  AffiliationManager* manager = nullptr;
  Parameters parameters;
  std::vector<Fleet*> fleets;  // owned, in galaxy order, then in order of arrival
  std::vector<std::unique_ptr<SimGroup>> templates;
  Vector homePosition{0.0f, 0.0f, 0.0f};
  float homeRadius = 0.0f;
  Fleet* homeFleet = nullptr;
  Color themeColor{1.0f, 1.0f, 1.0f};
  std::vector<String> names;
  std::vector<std::int32_t> nameUses;
  std::int32_t drawnGroups = 0;  // groups made from the templates so far
  std::size_t drawnCrafts = 0;   // and their crafts
  Affiliation* battleAffiliation = nullptr;

 private:
  void ReadHead(ConfigBlock& block, const char* configName);
  void ReadParameters(ConfigBlock& block);
  void ReadHomeArea();
  void MakeHomeFleets();
  void SpendOn(Fleet& fleet, float& budget);
  void ReportCraftBound();

  bool craftBoundReported_ = false;
};
