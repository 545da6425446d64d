// The craft world with affiliations of the test folder ("affiliations.blue", ".red",
// ".mute"): crafts of a side placed in the world, a craft that records the messages handed to
// it, a mind that records its player-group flag, and the objective events with the
// "affiliation" campaign variable as it stood when each was sent.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ai/affiliation.h"
#include "ai/affiliation_record.h"
#include "object/message.h"
#include "objects/object_info.h"
#include "tests/craft/craft_fixture.h"

// A craft that keeps the code and fourth parameter of every message object it is handed.
class ListeningCraft : public Craft {
 public:
  ListeningCraft() : Craft("", "config=crafts.talker", nullptr) {}
  struct Heard {
    std::int32_t code, param4;
  };
  void HandleEvent(Message* event) override {
    heard.push_back(Heard{event->GetCode(), event->GetParam4()});
  }
  std::vector<Heard> heard;
};

// A mind with a leader that remembers the player-group flag it was given.
class LeaderMind : public AIMindPort {
 public:
  explicit LeaderMind(zObject* leaderObject) : leader(leaderObject) {}
  ScriptThread* GetScriptThread() const override { return nullptr; }
  void SetScriptThread(ScriptThread*) override {}
  zObject* GetLeader() const override { return leader; }
  void SetPlayerGroup(bool on) override { playerGroup = on ? 1 : 0; }
  zObject* leader;
  int playerGroup = -1;  // -1: never set
};

class AffiliationTest : public CraftTest {
 protected:
  void SetUp() override {
    CraftTest::SetUp();
    Factories().sendObjectiveEvent = [this](Engine&, const char* name) {
      sent.push_back(std::string(name) + ":" + variables.GetText("affiliation").GetText());
    };
  }

  void TearDown() override {
    for (auto& mind : minds_) {
      for (std::int32_t i = 0; i < world->GetTableCount(); ++i) {
        if (Craft* craft = AsCraftObject(world->GetObjectAt(i));
            craft && craft->aiMind == mind.get())
          craft->aiMind = nullptr;
      }
    }
    sides_.clear();
    CraftTest::TearDown();
    minds_.clear();
  }

  // The side of the test folder's file of that name.
  Affiliation* Side(const char* name) {
    sides_.push_back(
        std::make_unique<Affiliation>(name, (std::string("config=affiliations.") + name).c_str()));
    // As the reset keeps them: every side's records are refreshed when a craft arrives.
    engine->affiliations.push_back(sides_.back().get());
    return sides_.back().get();
  }

  // A craft of the file (none: an empty craft) given the side, then placed at x, y, z.
  template <class C = Craft>
  C* Member(Affiliation* side, const char* config, double x, double y = 0, double z = 0) {
    C* craft = MakeCraft<C>(config);
    craft->SetAffiliation(side);
    craft->SetPosition(Position::FromDoubles(x, y, z));
    craft->JoinDimension(world);
    return craft;
  }

  LeaderMind* GiveMind(Craft* craft, zObject* leader) {
    minds_.push_back(std::make_unique<LeaderMind>(leader));
    craft->aiMind = minds_.back().get();
    return minds_.back().get();
  }

  static std::vector<std::int32_t> Ids(const std::vector<ObjectHandle>& list) {
    std::vector<std::int32_t> ids;
    for (const ObjectHandle& h : list) ids.push_back(h.id);
    return ids;
  }

  std::vector<std::string> sent;

 private:
  template <class C>
  C* MakeCraft(const char* config) {
    if constexpr (std::is_same_v<C, Craft>) {
      return new Craft("", config ? (std::string("config=") + config).c_str() : "", nullptr);
    } else {
      return new C();
    }
  }

  std::vector<std::unique_ptr<Affiliation>> sides_;
  std::vector<std::unique_ptr<LeaderMind>> minds_;
};

// Blue against red, with the blue side's first craft at the origin.
class AffiliationSidesTest : public AffiliationTest {
 protected:
  void SetUp() override {
    AffiliationTest::SetUp();
    blue = Side("blue");
    red = Side("red");
    blue->SetEnemy(red);
    lead = Member(blue, "crafts.talker", 0);
  }
  Affiliation* blue = nullptr;
  Affiliation* red = nullptr;
  Craft* lead = nullptr;
};
