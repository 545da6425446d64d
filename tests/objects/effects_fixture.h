// The world fixture with what damage, explosions and kill events reach: a recording sound
// driver, a world simulation that keeps campaign variables, an objective-event recorder, the
// particle materials of the test effects and a pool large enough for a burst.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ports/factions.h"
#include "engine/sound/sound_driver.h"
#include "objects/particle_system.h"
#include "tests/world/world_fixture.h"

class RecordingSound : public SoundDriver {
 public:
  RecordingSound() : SoundDriver(nullptr) {}
  void PlaySample3D(std::int32_t sampleId, std::int32_t, const Position&, const Vector&,
                    float frequency, float) override {
    samples.push_back(sampleId);
    frequencies.push_back(frequency);
  }
  std::vector<std::int32_t> samples;
  std::vector<float> frequencies;
};

class CampaignVariables : public WorldSimObjectPort {
 public:
  void Update(float) override {}
  void PassDown(std::int32_t, std::intptr_t, std::intptr_t, std::intptr_t, std::intptr_t) override {
  }
};

// An event with the campaign variables as they stood when it was sent.
struct SentEvent {
  std::string name;
  double destroyed = 0.0;
  std::string destroyedName;
  double killer = 0.0;
};

class EffectsTest : public WorldTest {
 protected:
  std::int32_t ParticleCount() const override { return 1000; }

  void SetUp() override {
    WorldTest::SetUp();
    engine->renderer->CreateMaterial("glow");
    engine->renderer->CreateMaterial("spark");
    engine->activeSoundDriver = &sound;
    engine->worldSimulation = &variables;
    Factories().sendObjectiveEvent = [this](Engine&, const char* name) {
      events.push_back(SentEvent{name, variables.GetNumber("destroyed"),
                                 variables.GetText("destroyed_name").GetText(),
                                 variables.GetNumber("killer")});
    };
  }

  void TearDown() override {
    world->Clear();
    engine->activeSoundDriver = nullptr;
    engine->worldSimulation = nullptr;
    WorldTest::TearDown();
  }

  std::int32_t LiveParticles() {
    std::int32_t live = 0;
    for (std::int32_t i = 0; i < world->GetParticleCount(); ++i) {
      live += world->GetParticleRecord(i).live ? 1 : 0;
    }
    return live;
  }

  // The objects of the table that are of the class.
  template <class T>
  std::vector<T*> ObjectsOf() {
    std::vector<T*> found;
    for (std::int32_t i = 0; i < world->GetTableCount(); ++i) {
      if (auto* o = dynamic_cast<T*>(world->GetObjectAt(i))) found.push_back(o);
    }
    return found;
  }

  RecordingSound sound;
  CampaignVariables variables;
  std::vector<SentEvent> events;
};
