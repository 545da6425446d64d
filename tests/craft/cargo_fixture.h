// Crafts with cargo bays, input and scoop points set by hand, and a recorder of the campaign
// events the bays raise with the variables each event saw.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "craft/cargo_bay.h"
#include "tests/craft/craft_fixture.h"

// An event and the campaign numbers and texts as they stood when it was sent.
struct CampaignEvent {
  std::string name;
  std::map<std::string, double> numbers;
  std::map<std::string, std::string> texts;
};

// A child that records the numbered messages it is sent with their senders.
class SenderRecorder : public WorldObject {
 public:
  struct Sent {
    zObject* sender;
    std::int32_t id, hops, a;
  };
  void SendMessage(zObject* sender, std::int32_t id, std::int32_t hops, std::int32_t a,
                   std::int32_t, std::int32_t, std::int32_t) override {
    sent.push_back(Sent{sender, id, hops, a});
  }
  std::vector<Sent> sent;
};

class CargoTest : public CraftTest {
 protected:
  void SetUp() override {
    CraftTest::SetUp();
    Factories().sendObjectiveEvent = [this](Engine&, const char* name) {
      CampaignEvent event{name, {}, {}};
      for (const char* key : kNumbers) event.numbers[key] = variables.GetNumber(key);
      for (const char* key : kTexts) event.texts[key] = variables.GetText(key).GetText();
      campaign.push_back(event);
    };
  }

  // An empty craft with one bay of the capacity and the given input and scoop points.
  Craft* AddCarrier(float capacity, std::vector<Vector> inputs, std::vector<Vector> scoops = {},
                    double x = 0) {
    Craft* carrier = AddCraft(nullptr, x, 0, 0);
    auto* bay = new CargoBay(carrier);
    bay->SetCapacity(capacity);
    carrier->cargoBays.push_back(bay);
    for (const Vector& v : inputs) carrier->cargoInputPoints[carrier->cargoInputPointCount++] = v;
    for (const Vector& v : scoops) carrier->scoopPoints[carrier->scoopPointCount++] = v;
    return carrier;
  }

  static CargoBay* Bay(Craft* craft) { return craft->cargoBays.front(); }

  // A plain object of the mass, in the world at the place unless told otherwise.
  Ball* AddBall(float mass, double x = 0, double y = 0, double z = 0, bool inWorld = true) {
    auto* ball = new Ball("", 2.0f);
    ball->SetMass(mass);
    ball->SetPosition(Position::FromDoubles(x, y, z));
    if (inWorld) ball->JoinDimension(world);
    return ball;
  }

  std::vector<std::string> EventNames() const {
    std::vector<std::string> names;
    for (const CampaignEvent& e : campaign) names.push_back(e.name);
    return names;
  }

  static constexpr const char* kNumbers[] = {
      "dock_who",  "dock_to",        "picked_up",        "picker",     "left_in",
      "left_what", "player_left_in", "player_left_what", "jettisoned", "jettisoner"};
  static constexpr const char* kTexts[] = {"dock_who_name", "dock_to_name"};
  std::vector<CampaignEvent> campaign;
};
