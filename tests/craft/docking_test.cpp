#include <gtest/gtest.h>

#include <vector>

#include "craft/tractor_beam.h"
#include "tests/craft/cargo_fixture.h"

namespace {

class DockingRequestTest : public CargoTest {
 protected:
  // A ship with one bay (room for the capacity), the input points, and a mounted device child
  // that carries a beam of the range when range is above 0.
  Craft* AddShip(float capacity, std::vector<Vector> inputs, float range) {
    Craft* ship = AddCarrier(capacity, std::move(inputs));
    device = AddCraft();
    device->zObject::SetParent(ship);
    device->SetMountedMode(true);
    if (range > 0.0f) {
      device->tractorBeam = new TractorBeam(device, "effects.lightbeam");
      device->tractorBeam->SetRange(range);
    }
    return ship;
  }

  Craft* device = nullptr;
};

TEST_F(DockingRequestTest, ResultCodes) {
  struct Case {
    const char* what;
    float capacity;
    int inputs;
    float range;
    double distance;
    std::int32_t reach, request;
  };
  const Case cases[] = {
      {"beam in range", 100.0f, 1, 1000.0f, 500.0, 1, 1},
      {"beam out of range", 100.0f, 1, 1000.0f, 5000.0, -1, -1},
      {"no beam", 100.0f, 1, 0.0f, 500.0, 0, 0},
      {"no input point", 100.0f, 0, 1000.0f, 500.0, 1, -3},
      {"no room", 5.0f, 1, 1000.0f, 500.0, 1, -4},
  };
  for (const Case& c : cases) {
    std::vector<Vector> inputs;
    if (c.inputs > 0) inputs.push_back(Vector(0, -10, 0));
    Craft* ship = AddShip(c.capacity, inputs, c.range);
    Ball* cargo = AddBall(10.0f, 0, 0, c.distance);
    EXPECT_EQ(ship->RequestDocking(cargo, true), c.reach) << c.what;
    EXPECT_EQ(ship->RequestDocking(cargo, false), c.request) << c.what;
    EXPECT_EQ(ship->autopilotOn, c.request == 1) << c.what;
    EXPECT_EQ(ship->autopilotManual, c.request != 1) << c.what;
  }
}

TEST_F(DockingRequestTest, CanDockWithAnswersWithoutStartingAnything) {
  Craft* ship = AddShip(100.0f, {Vector(0, -10, 0)}, 1000.0f);
  Ball* cargo = AddBall(10.0f, 0, 0, 500);
  // The device's own beam reaches; the ship answers by its bays and input points.
  EXPECT_EQ(device->CanDockWith(cargo), 1);
  EXPECT_EQ(ship->CanDockWith(cargo), 1);
  EXPECT_EQ(ship->CanDockWith(nullptr), 0);
  EXPECT_EQ(ship->CanDockWith(AddBall(500.0f, 0, 0, 500)), -4);
  ship->cargoInputPointCount = 0;
  EXPECT_EQ(ship->CanDockWith(cargo), -3);
  EXPECT_FALSE(ship->autopilotOn);
  // A pick-up under way ends when the beam holds nothing.
  device->autopilotOn = true;
  EXPECT_EQ(device->CanDockWith(cargo), 1);
  EXPECT_FALSE(device->autopilotOn);
}

TEST_F(DockingRequestTest, ACancelStopsTheBeamsBelow) {
  Craft* ship = AddShip(100.0f, {Vector(0, -10, 0)}, 1000.0f);
  Ball* cargo = AddBall(10.0f, 0, 0, 500);
  ship->CancelDockingRecursive(cargo, Vector(0, -10, 0), ship);
  EXPECT_TRUE(device->tractorBeam->IsHolding());
  EXPECT_EQ(ship->RequestDocking(nullptr, false), 1);
  EXPECT_FALSE(device->tractorBeam->IsHolding());
}

TEST_F(DockingRequestTest, CancelDockingRecursiveGoesDepthFirst) {
  // root - a - a1, root - b: each with a beam; the held object hears them in that order.
  Craft* root = AddCraft();
  root->tractorBeam = new TractorBeam(root, "");
  std::vector<Craft*> order = {root};
  auto addChild = [&](Craft* parent) {
    Craft* child = AddCraft();
    child->zObject::SetParent(parent);
    child->tractorBeam = new TractorBeam(child, "");
    return child;
  };
  Craft* a = addChild(root);
  Craft* b = addChild(root);
  Craft* a1 = addChild(a);
  auto* held = new SenderRecorder();
  held->JoinDimension(world);
  root->CancelDockingRecursive(held, Vector(), nullptr);
  std::vector<zObject*> senders;
  for (const auto& sent : held->sent) {
    if (sent.id == TractorBeam::kTaken) senders.push_back(sent.sender);
  }
  EXPECT_EQ(senders, (std::vector<zObject*>{root->tractorBeam, a->tractorBeam, a1->tractorBeam,
                                            b->tractorBeam}));
}

}  // namespace
