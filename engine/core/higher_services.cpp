// Engine operations that the higher subsystems provide, reached through their registered
// entry points; each does nothing while its subsystem is not built.
#include "engine/core/engine.h"
#include "engine/ports/factions.h"
#include "engine/ports/factories.h"

EngineFactories& Factories() {
  static EngineFactories factories;
  return factories;
}

void Engine::LoadInterfaceDefinitions(const char* fileName) {
  if (Factories().loadInterfaceDefinitions) Factories().loadInterfaceDefinitions(*this, fileName);
}

void Engine::LoadInterfaceBlock(ConfigBlock* block) {
  if (Factories().loadInterfaceBlock) Factories().loadInterfaceBlock(*this, block);
}

void Engine::LoadCampaign(const char* campaign, const char* saveFile) {
  if (Factories().loadCampaign) Factories().loadCampaign(*this, campaign, saveFile);
}

void Engine::LoadMission(const char* mission) {
  if (Factories().loadMission) Factories().loadMission(*this, mission);
}

void Engine::SendObjectiveEvent(const char* eventName) {
  if (Factories().sendObjectiveEvent) Factories().sendObjectiveEvent(*this, eventName);
}

void Engine::SetWorldSimSymbol(const char* name, const char* value) {
  if (worldSimulation) worldSimulation->SetTextOrAdd(name, value);
}

void Engine::SetWorldSimNumber(const char* name, float value) {
  if (worldSimulation) worldSimulation->SetNumberOrAdd(name, static_cast<double>(value));
}

void Engine::ResetAffiliations() {
  if (Factories().resetAffiliations) Factories().resetAffiliations(*this);
}
