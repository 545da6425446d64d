// A star system of N armed crafts of three affiliations (blue against red and mute) placed at
// random in a cube (40,000 units wide unless told), the first blue one the player's, for the
// affiliation and AI benchmarks.
#pragma once

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "ai/affiliation.h"
#include "bench/bench_world_host.h"
#include "craft/craft.h"
#include "world/dimension.h"

class ThreeSides : public BenchWorldHost {
 public:
  explicit ThreeSides(int count, float halfWidth = 20000.0f) : BenchWorldHost(7, 500) {
    for (const char* name : {"blue", "red", "mute"}) {
      sides.push_back(std::make_unique<Affiliation>(
          name, (std::string("config=affiliations.") + name).c_str()));
      engine->affiliations.push_back(sides.back().get());
    }
    sides[0]->SetEnemy(sides[1].get());
    sides[0]->SetEnemy(sides[2].get());
    std::mt19937 random(11);
    std::uniform_real_distribution<float> place(-halfWidth, halfWidth);
    for (int i = 0; i < count; ++i) {
      auto* craft = new Craft("fighter", "config=crafts.benchfighter", nullptr);
      craft->SetAffiliation(sides[static_cast<std::size_t>(i % 3)].get());
      craft->SetPosition(Position::FromDoubles(place(random), place(random), place(random)));
      craft->JoinDimension(world);
      crafts.push_back(craft);
    }
    player = crafts.front();
    engine->SetFocus(player);
  }
  ~ThreeSides() {
    world->Clear();
    engine->affiliations.clear();
    sides.clear();
  }
  ThreeSides(const ThreeSides&) = delete;
  ThreeSides& operator=(const ThreeSides&) = delete;

  void Frame() {
    world->Update(0.02f);
    world->LateUpdate(0.02f);
  }

  std::vector<std::unique_ptr<Affiliation>> sides;
  std::vector<Craft*> crafts;
  Craft* player = nullptr;
};
