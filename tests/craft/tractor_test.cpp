/*
 * Checks a TractorBeam fixed to a mounted device on a carrier craft. SetTractoring takes or lets
 * go of an object and sends the messages for it. Update then tests the ray along +z, pulls the
 * held craft towards the target point and grows or shrinks the visible beam. Most tests call the
 * beam's Update directly with chosen frame times; the last one goes through the device, which
 * updates its beam itself. The pull is worked out from a power of 1000, the held craft's mass and
 * radius, and the distance left to the target point.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "craft/tractor_beam.h"
#include "objects/light.h"
#include "objects/position_units.h"
#include "tests/craft/cargo_fixture.h"

namespace {

// A craft that records the targets it is sent before handling them.
class RecordingCraft : public Craft {
 public:
  RecordingCraft() : Craft("arm", "", nullptr) {}
  void SendMessage(zObject* sender, std::int32_t id, std::int32_t hops, std::int32_t a,
                   std::int32_t b, std::int32_t c, std::int32_t d) override {
    // Other messages pass unrecorded. The base class still handles each one, so the device really
    // does take the target.
    if (id == TractorBeam::kTakeTarget) taken.push_back({sender, id, hops, a});
    Craft::SendMessage(sender, id, hops, a, b, c, d);
  }
  std::vector<SenderRecorder::Sent> taken;
};

// A craft of a given radius.
class SizedCraft : public Craft {
 public:
  explicit SizedCraft(float radius) : Craft("held", "", nullptr) {
    // The radius is set by hand and marked as computed, so it counts as known although this craft
    // has no model to measure.
    radius_ = radius;
    radiusComputed_ = true;
  }
};

class TractorBeamTest : public CargoTest {
 protected:
  void SetUp() override {
    CargoTest::SetUp();
    carrier = new Craft("carrier", "", nullptr);
    carrier->SetNoCollision(false, true);
    carrier->JoinDimension(world);
    device = new RecordingCraft();
    // The qualified name calls zObject's own version directly, past any override in a derived
    // class.
    device->zObject::SetParent(carrier);
    device->SetMountedMode(true);
    device->JoinDimension(world);
    beam = new TractorBeam(device, "effects.lightbeam");
    beam->SetName("tractor");
    // Through this pointer the device updates the beam and passes release messages on to it.
    device->tractorBeam = beam;
  }

  // A craft to hold, on the beam's axis (+z) at the distance, of the mass and radius.
  Craft* AddHeld(double z, float mass, float radius = 2.0f) {
    auto* craft = new SizedCraft(radius);
    craft->SetPosition(Position::FromDoubles(0, 0, z));
    craft->JoinDimension(world);
    craft->SetMass(mass);
    return craft;
  }

  Craft* carrier = nullptr;
  // A mounted device: the outermost mounted craft of its chain, which takes the targets.
  RecordingCraft* device = nullptr;
  TractorBeam* beam = nullptr;
};

TEST_F(TractorBeamTest, HoldingAndLettingGoSendTheirMessages) {
  auto* held = new SenderRecorder();
  held->SetPosition(Position::FromDoubles(0, 0, 100));
  held->JoinDimension(world);
  // The held object is told that it is taken, and the device is sent the object's index in the
  // world as its target. Both messages go out within this call, before any update.
  beam->SetTractoring(held, Vector(0, 0, 10), nullptr);
  ASSERT_EQ(held->sent.size(), 1u);
  EXPECT_EQ(held->sent[0].id, TractorBeam::kTaken);
  EXPECT_EQ(held->sent[0].hops, 10);
  EXPECT_EQ(held->sent[0].sender, beam);
  ASSERT_EQ(device->taken.size(), 1u);
  EXPECT_EQ(device->taken[0].hops, 10);
  EXPECT_EQ(device->taken[0].a, world->IndexOfObject(held));
  EXPECT_EQ(device->GetTargetObject(), held);

  // Held again: no let-go message.
  beam->SetTractoring(held, Vector(0, 0, 20), nullptr);
  EXPECT_EQ(held->sent.back().id, TractorBeam::kTaken);
  for (const auto& sent : held->sent) EXPECT_NE(sent.id, TractorBeam::kLetGo);

  beam->SetTractoring(nullptr, Vector(0, 0, 0), nullptr);
  EXPECT_EQ(held->sent.back().id, TractorBeam::kLetGo);
  EXPECT_EQ(held->sent.back().hops, 10);
  // An index of -1 stands for no target, and the device drops the one it had.
  EXPECT_EQ(device->taken.back().a, -1);
  EXPECT_EQ(device->GetTargetObject(), nullptr);
}

TEST_F(TractorBeamTest, TheRootKnowsItIsTractoringAndTheHeldCraftKnowsTheRoot) {
  Craft* held = AddHeld(100, 10.0f);
  Craft* other = AddHeld(200, 10.0f);
  beam->SetTractoring(held, Vector(), nullptr);
  EXPECT_DOUBLE_EQ(carrier->GetNumber("tractoring"), 1.0);
  // The held craft stores the id of the root craft, not that of the device or the beam; 0 means
  // that nothing holds it.
  EXPECT_EQ(held->tractorState, carrier->GetId());
  // Taking another craft lets the first one go without a separate call with null.
  beam->SetTractoring(other, Vector(), nullptr);
  EXPECT_EQ(held->tractorState, 0);
  EXPECT_EQ(other->tractorState, carrier->GetId());
  beam->SetTractoring(nullptr, Vector(), nullptr);
  EXPECT_DOUBLE_EQ(carrier->GetNumber("tractoring"), 0.0);
  EXPECT_EQ(other->tractorState, 0);
}

TEST_F(TractorBeamTest, TheStartStrengthFollowsPowerOverMass) {
  struct Case {
    // Traced: mass 10000 gives 1000 / 10000 x 200 = 20. Mass 2000 gives exactly 100, which is not
    // above the limit. Mass 100 gives 2000, so the radius decides: 5 x 30 = 150, while 5 x 10 = 50
    // is raised to 100. Mass 0 counts as 1 and radius 40 gives 200.
    float mass, radius, strength;
  };
  // 1000 / mass x 200; above 100 it becomes max(5r, 100); a mass of 0 or less counts as 1.
  for (const Case c :
       {Case{10000.0f, 2.0f, 20.0f}, Case{2000.0f, 2.0f, 100.0f}, Case{100.0f, 30.0f, 150.0f},
        Case{100.0f, 10.0f, 100.0f}, Case{0.0f, 40.0f, 200.0f}, Case{-5.0f, 1.0f, 100.0f}}) {
    Craft* held = AddHeld(100, c.mass, c.radius);
    // No update is needed: the start strength is already set when the craft is taken.
    beam->SetTractoring(held, Vector(), nullptr);
    EXPECT_FLOAT_EQ(beam->GetPullStrength(), c.strength) << c.mass << " " << c.radius;
  }
}

// The strength is 0.3 of the distance within limits. A distance of 100 gives 30; 10000 would give
// 3000 and is cut to 450; 10 would give 3 and is raised to 50, five times the radius of 10.
TEST_F(TractorBeamTest, ThePullStrengthFollowsTheDistanceToTheTarget) {
  struct Case {
    float distance, radius, strength;
  };
  for (const Case c :
       {Case{100.0f, 1.0f, 30.0f}, Case{10000.0f, 1.0f, 450.0f}, Case{10.0f, 10.0f, 50.0f}}) {
    Craft* held = AddHeld(100, 10.0f, c.radius);
    // The target point lies beyond the craft at z = 100, so the distance left is exactly the one
    // in the case.
    beam->SetTractoring(held, Vector(0, 0, 100 + c.distance), nullptr);
    beam->Update(0.02f);
    EXPECT_NEAR(beam->GetPullStrength(), c.strength, 1e-2f) << c.distance;
  }
}

TEST_F(TractorBeamTest, AHeldCraftIsPulledTowardsTheTargetPoint) {
  Craft* held = AddHeld(100, 10.0f);
  beam->SetTractoring(held, Vector(0, 0, 200), nullptr);
  // The velocity reaches the full 30 in a frame of 0.02 seconds: neither the pull nor its limit is
  // scaled by the frame time.
  beam->Update(0.02f);
  // The step is limited to power / mass = 100 per component; the pull is 0.3 x 100 = 30.
  EXPECT_NEAR(held->GetVelocityRef().z, 30.0f, 1e-3f);
  EXPECT_FALSE(held->tractorFlag);
}

TEST_F(TractorBeamTest, ArrivalSetsTheFlagForOneFrameAndMatchesTheOwnersVelocity) {
  // The mass of 500 makes the limit 1000 / 500 = 2, small enough for the change of velocity to
  // show it.
  Craft* held = AddHeld(100, 500.0f, 10.0f);
  held->SetVelocity(Vector(0.0f, 0.0f, 10.0f));
  carrier->SetVelocity(Vector(0.0f, 5.0f, 0.0f));
  // Half a unit from the target point counts as arrived for this craft.
  beam->SetTractoring(held, Vector(0, 0, 100.5f), nullptr);
  beam->Update(0.02f);
  EXPECT_TRUE(held->tractorFlag);
  // At most power / mass = 2 per component towards the owner's velocity.
  EXPECT_NEAR(held->GetVelocityRef().y, 2.0f, 1e-4f);
  // Each component moves on its own: y goes from 0 up to 2 on its way to 5, and z from 10 down to
  // 8 on its way to 0.
  EXPECT_NEAR(held->GetVelocityRef().z, 8.0f, 1e-4f);
  // Away from the target point again, the next update clears the flag.
  held->SetPosition(Position::FromDoubles(0, 0, 150));
  beam->Update(0.02f);
  EXPECT_FALSE(held->tractorFlag);
}

TEST_F(TractorBeamTest, TheRayIsTestedAtOnceThenEveryFifteenHundredths) {
  Craft* held = AddHeld(100, 10.0f);
  beam->SetTractoring(held, Vector(0, 0, 100), nullptr);
  beam->Update(0.1f);
  EXPECT_TRUE(beam->GetHeldHit().hit);
  // The craft leaves the ray, but the last result is kept until the next test. Two more frames
  // still report the old hit, and the third finds it gone.
  held->SetPosition(Position::FromDoubles(500, 0, 100));
  beam->Update(0.1f);
  beam->Update(0.1f);
  EXPECT_TRUE(beam->GetHeldHit().hit);
  beam->Update(0.1f);
  EXPECT_FALSE(beam->GetHeldHit().hit);
}

TEST_F(TractorBeamTest, WithoutAHeldHitTheBeamReachesFullRangeAndPullsNothing) {
  Craft* held = AddHeld(100, 10.0f);
  // The craft is moved off the axis before it is taken, so the very first ray misses it.
  held->SetPosition(Position::FromDoubles(500, 0, 100));
  beam->SetTractoring(held, Vector(0, 0, 300), nullptr);
  beam->Update(0.02f);
  EXPECT_FALSE(beam->GetHeldHit().hit);
  EXPECT_FLOAT_EQ(held->GetVelocityRef().GetLength(), 0.0f);
  ASSERT_NE(beam->GetEffect(), nullptr);
  ASSERT_GT(beam->GetEffect()->GetModelCount(), 0);
  // The model is stretched along z so that 0.95 of the effect's radius spans the full range of
  // 20000.
  const float length = beam->GetEffect()->GetRadius() * 0.95f;
  EXPECT_NEAR(beam->GetEffect()->GetRenderModel(0)->GetScale().z, 20000.0f / length, 1e-2f);
}

TEST_F(TractorBeamTest, AnObstructionHalvesTheBeamAndStopsThePull) {
  Craft* held = AddHeld(100, 10.0f);
  // The box stands at z = 50, between the beam and the craft at 100. It blocks the ray although it
  // is a child of the carrier.
  auto* box = new WorldObject("box", "config=objects.box|z=50");
  box->SetNoCollision(false, true);
  box->SetParent(carrier);
  box->JoinDimension(world);
  box->SyncModels();
  beam->SetTractoring(held, Vector(0, 0, 300), nullptr);
  beam->Update(0.5f);
  EXPECT_TRUE(beam->GetObstructionHit().hit);
  EXPECT_FLOAT_EQ(held->GetVelocityRef().GetLength(), 0.0f);
  // The fraction of the frame (0 at the start of the first frame) is halved: grow once more.
  beam->Update(0.1f);
  EXPECT_NEAR(beam->GetFraction(), 0.25f, 1e-3f);
}

TEST_F(TractorBeamTest, TheBeamGrowsAndShrinksOverASecondAndHums) {
  Craft* held = AddHeld(100, 10.0f);
  beam->SetTractoring(held, Vector(0, 0, 100), nullptr);
  beam->Update(0.5f);
  EXPECT_NEAR(beam->GetExtension(), 500.0f, 1e-2f);
  ASSERT_NE(beam->GetEffect(), nullptr);
  EXPECT_EQ(beam->GetEffect()->GetWorld(), world);
  ASSERT_NE(beam->GetLight(), nullptr);
  EXPECT_EQ(beam->GetLight()->GetWorld(), world);
  beam->Update(0.5f);
  // The extension is full after one second and stops at 1000. The fraction is taken at the start
  // of a frame, so it takes this third one to reach 1.
  beam->Update(0.5f);
  EXPECT_FLOAT_EQ(beam->GetExtension(), 1000.0f);
  EXPECT_FLOAT_EQ(beam->GetFraction(), 1.0f);
  ASSERT_FALSE(sound.samples.empty());
  EXPECT_EQ(sound.samples.back(), TractorBeam::kHumSample);
  // The hum's frequency follows the fraction, so it rises as the beam grows.
  EXPECT_FLOAT_EQ(sound.frequencies.back(), beam->GetFraction());

  beam->SetTractoring(nullptr, Vector(), nullptr);
  beam->Update(0.5f);
  EXPECT_NEAR(beam->GetExtension(), 500.0f, 1e-1f);
  // After letting go the effect stays in the world while the beam shrinks. It and the light leave
  // once the extension is back at 0.
  EXPECT_EQ(beam->GetEffect()->GetWorld(), world);
  beam->Update(0.5f);
  EXPECT_FLOAT_EQ(beam->GetExtension(), 0.0f);
  EXPECT_EQ(beam->GetEffect()->GetWorld(), nullptr);
  EXPECT_EQ(beam->GetLight()->GetWorld(), nullptr);
}

TEST_F(TractorBeamTest, TheReleaseMessageOfTheHeldCraftLetsGo) {
  Craft* held = AddHeld(100, 10.0f);
  Craft* stranger = AddHeld(300, 10.0f);
  beam->SetTractoring(held, Vector(), nullptr);
  // Only the craft being held can end the hold: a message from another craft or without a sender
  // changes nothing.
  device->SendMessage(stranger, Craft::kReleaseTractor, 10, 0, 0, 0, 0);
  EXPECT_TRUE(beam->IsHolding());
  device->SendMessage(nullptr, Craft::kReleaseTractor, 10, 0, 0, 0, 0);
  EXPECT_TRUE(beam->IsHolding());
  device->SendMessage(held, Craft::kReleaseTractor, 10, 0, 0, 0, 0);
  EXPECT_FALSE(beam->IsHolding());
}

TEST_F(TractorBeamTest, TheBeamIsUpdatedWithItsCraftAndGoesWithIt) {
  Craft* held = AddHeld(100, 10.0f);
  beam->SetTractoring(held, Vector(0, 0, 200), nullptr);
  // Half a second given to the device reaches the beam, which grows to 500 as it would when
  // updated directly.
  device->Update(0.5f);
  EXPECT_NEAR(beam->GetExtension(), 500.0f, 1e-1f);
  // The world deletes the effect and the light with everything else; the beam goes with its
  // craft in either order.
}

}  // namespace
