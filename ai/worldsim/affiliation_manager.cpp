/*
 * Loads one simulated affiliation per configuration file and owns them as the root of the
 * simulation tree. Finds, notifications and the start of the simulation walk the list in the order
 * read, while Update serves one affiliation per call through a static index shared by all
 * managers. Expired objects are handed to Retire and deleted at the start of the next Update, so
 * an object can be retired in the middle of its own update. AssignCraft matches a craft's
 * affiliation to its simulated counterpart by name and leaves the placing to it.
 */
#include "ai/worldsim/affiliation_manager.h"

#include <algorithm>
#include <memory>

#include "ai/affiliation.h"
#include "ai/worldsim/sim_affiliation.h"
#include "core/config_file.h"
#include "core/data_paths.h"
#include "craft/craft.h"
#include "engine/console/console.h"
#include "engine/console/console_output.h"
#include "engine/core/engine.h"

std::int32_t& AffiliationManager::RotatingIndex() {
  static std::int32_t index = 0;
  return index;
}

AffiliationManager::AffiliationManager() { ReadAffiliations(); }

AffiliationManager::~AffiliationManager() { ReleaseTree(); }

void AffiliationManager::ReleaseTree() {
  // Retired objects left their containers when they expired.
  for (WorldSimObject* object : retired_) delete object;
  retired_.clear();
  std::vector<SimAffiliation*> affiliations;
  // The member list is already empty while the affiliations are deleted, so a find made from a
  // destructor meets no deleted entry.
  affiliations.swap(affiliations_);
  for (SimAffiliation* affiliation : affiliations) delete affiliation;
}

void AffiliationManager::Rebuild() {
  ReleaseTree();
  // The symbols are blanked in place, and before the read, so that values set while reading are
  // not wiped.
  for (std::int32_t i = 0; i < GetSymbolCount(); ++i) SetTextAt(i, "");
  ReadAffiliations();
}

void AffiliationManager::ReadAffiliations() {
  const std::unique_ptr<BlockList> files =
      ScanDirectory((ScriptPath() + "affiliations\\*.ini").GetText());
  Engine* engine = GetEngine();
  // Owned until all are read: a fatal exit part way through (a head naming no side) leaves none.
  std::vector<std::unique_ptr<SimAffiliation>> read;
  for (const auto* node = files ? files->FirstNode() : nullptr; node; node = node->next) {
    const String& file = *node->value;
    // "terran.ini" gives the configuration name "affiliations.terran"; a name under 4 characters
    // has no room for the extension.
    if (file.GetLength() < 4) continue;
    const String name = file.Mid(0, file.GetLength() - 4);
    read.push_back(
        std::make_unique<SimAffiliation>(this, (String("affiliations.") + name).GetText()));
    if (engine && engine->console) {
      ConsoleColorScope(engine->console, read.back()->themeColor).Print(read.back()->GetFullName());
    }
  }
  affiliations_.clear();
  for (auto& affiliation : read) affiliations_.push_back(affiliation.release());
}

void AffiliationManager::StartSimulation(std::int32_t unused) {
  for (SimAffiliation* affiliation : affiliations_) {
    affiliation->manager = this;
    affiliation->StartSimulation(unused);
  }
}

void AffiliationManager::Update(float dt) {
  if (!retired_.empty()) {
    std::vector<WorldSimObject*> retired;
    // Swapped out first: an object retired by one of these destructors goes into the fresh list
    // and waits for the next call.
    retired.swap(retired_);
    for (WorldSimObject* object : retired) delete object;
  }
  std::int32_t& index = RotatingIndex();
  const auto count = static_cast<std::int32_t>(affiliations_.size());
  // The static index can lie past the end when a manager with a longer list moved it last, or when
  // a rebuild read fewer files.
  if (index >= 0 && index < count && affiliations_[static_cast<std::size_t>(index)]) {
    affiliations_[static_cast<std::size_t>(index)]->Update(dt);
  }
  // Without affiliations there is nothing to turn to: the index stays at 0.
  index = count > 0 ? (index + 1) % count : 0;
  WorldSimObject::Update(dt);
}

void AffiliationManager::PassDown(std::int32_t code, std::intptr_t p1, std::intptr_t p2,
                                  std::intptr_t p3, std::intptr_t p4) {
  for (std::size_t i = 0; i < affiliations_.size(); ++i) {
    affiliations_[i]->PassDown(code, p1, p2, p3, p4);
  }
  WorldSimObject::PassDown(code, p1, p2, p3, p4);
}

void AffiliationManager::Retire(WorldSimObject* object) {
  // A second entry for the same object would delete it twice.
  if (!object || std::find(retired_.begin(), retired_.end(), object) != retired_.end()) return;
  retired_.push_back(object);
}

void AffiliationManager::AssignCraft(Craft* craft, StarSystem* system, const char* unitName) {
  if (!craft) return;
  Engine* engine = GetEngine();
  Affiliation* side = craft->GetAffiliation();
  if (!side) {
    if (engine)
      engine->PrintError((String("No affiliation for craft ") + craft->GetName()).GetText());
    return;
  }
  SimAffiliation* affiliation = FindAffiliation(side->GetName());
  if (!affiliation) {
    if (engine) {
      engine->PrintError(
          (String("Affiliation does not exist for world: ") + side->GetName()).GetText());
    }
    return;
  }
  // Checked last, so affiliation errors are reported even when no system is given.
  if (!system) return;
  affiliation->AddCraft(craft, system, unitName);
}

SimAffiliation* AffiliationManager::FindAffiliation(const char* name) const {
  const String wanted(name ? name : "");
  for (SimAffiliation* affiliation : affiliations_) {
    if (affiliation->name == wanted) return affiliation;
  }
  return nullptr;
}

WorldSimObject* AffiliationManager::FindSimObjectById(std::int32_t id) const {
  // Id 0 finds nothing, without asking the tree.
  if (id == 0) return nullptr;
  for (SimAffiliation* affiliation : affiliations_) {
    if (WorldSimObject* found = affiliation->FindById(id)) return found;
  }
  return nullptr;
}

WorldSimObject* AffiliationManager::FindSimObjectByName(const char* name) const {
  for (SimAffiliation* affiliation : affiliations_) {
    if (WorldSimObject* found = affiliation->FindByName(name)) return found;
  }
  return nullptr;
}
