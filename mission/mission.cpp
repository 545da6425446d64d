/*
 * Fills the engine's factory table with the campaign layer's entry points.
 */
#include "mission/mission.h"

#include "engine/core/engine.h"
#include "engine/ports/factories.h"
#include "mission/campaign_loading.h"
#include "mission/mission_loading.h"
#include "mission/objective_events.h"

void RegisterMissionFactories(EngineFactories& factories) {
  factories.loadCampaign = LoadCampaign;
  // The lambda drops LoadMission's bool, so a caller here gets no failure back.
  factories.loadMission = [](Engine& engine, const char* mission) { LoadMission(engine, mission); };
  factories.sendObjectiveEvent = BroadcastObjectiveEvent;
  factories.campaignDescription = CampaignDescription;
}
