// The world fixture with crafts: crafts built from the test folder's craft files or empty,
// placed in the world, and a recorder of numbered messages.
#pragma once

#include <string>
#include <vector>

#include "craft/craft.h"
#include "craft/weapon.h"
#include "object/type_codes.h"
#include "objects/position_units.h"
#include "tests/objects/effects_fixture.h"

// A child that records the numbered messages it is sent.
class MessageRecorder : public WorldObject {
 public:
  explicit MessageRecorder(std::int32_t code = kTypePlainWorldObject) { typeCode = code; }
  struct Sent {
    std::int32_t id, hops, a, b;
  };
  void SendMessage(zObject*, std::int32_t id, std::int32_t hops, std::int32_t a, std::int32_t b,
                   std::int32_t, std::int32_t) override {
    sent.push_back(Sent{id, hops, a, b});
  }
  std::vector<Sent> sent;
};

// A weapon without a shot type that records the numbered messages it is sent.
class WeaponRecorder : public Weapon {
 public:
  void SendMessage(zObject*, std::int32_t id, std::int32_t hops, std::int32_t a, std::int32_t b,
                   std::int32_t, std::int32_t) override {
    sent.push_back(MessageRecorder::Sent{id, hops, a, b});
  }
  std::vector<MessageRecorder::Sent> sent;
};

class CraftTest : public EffectsTest {
 protected:
  // A craft of a test-folder file ("crafts.ship"), or an empty one, placed at x, y, z.
  Craft* AddCraft(const char* config = nullptr, double x = 0, double y = 0, double z = 0) {
    const std::string text = config ? std::string("config=") + config : std::string();
    auto* craft = new Craft("", text.c_str(), nullptr);
    craft->SetPosition(Position::FromDoubles(x, y, z));
    craft->JoinDimension(world);
    return craft;
  }
};
