/*
 * Takes a test jet through jumps of its hyperdrive and checks position, sound, view and messages
 * along the states: travel, hand-over, exit slide, idle. Most tests set a destination, call
 * EnterHyperspace and step the drive by hand; one sends the hop message and updates the whole
 * craft. An update acts on the time elapsed before its own step is added, so the first one stands
 * at the start of the travel, and one more is needed after the full duration for the arrival.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "craft/autopilot_drive.h"
#include "craft/craft_engine.h"
#include "craft/hyperdrive.h"
#include "craft/hyperspace_tunnel.h"
#include "objects/light.h"
#include "objects/position_units.h"
#include "tests/craft/craft_fixture.h"

namespace {

// Records the sounds started on free channels as well.
class CloudSound : public RecordingSound {
 public:
  std::int32_t PlayOnFreeChannel3D(std::int32_t sampleId, const Position& position, const Vector&,
                                   float volume) override {
    clouds.push_back(Cloud{sampleId, position, volume});
    return 0;
  }
  struct Cloud {
    std::int32_t id;
    Position position;
    float volume;
  };
  std::vector<Cloud> clouds;
};

class HyperdriveTest : public CraftTest {
 protected:
  void SetUp() override {
    CraftTest::SetUp();
    // From here on the engine's sounds land in this member of the fixture, so each test starts
    // with empty records.
    engine->activeSoundDriver = &clouds;
  }
  // The test jet at the origin facing +z, with its parts loaded.
  Craft* Jet() {
    Craft* jet = AddCraft("crafts.jet");
    jet->Update(0.0f);
    return jet;
  }
  static double Z(const Position& p) { return p.z.ToDouble(); }
  CloudSound clouds;
};

TEST_F(HyperdriveTest, TheTravelEasesInAndOutAlongTheJump) {
  Craft* jet = Jet();
  Hyperdrive* drive = jet->hyperdriveUnit;
  drive->SetDestination(Position::FromDoubles(0, 0, 1.0e9));
  EXPECT_FLOAT_EQ(drive->GetDuration(), 5.0f);
  const double start = Z(drive->GetStart());
  const double jump = Z(drive->GetDestination()) - start;
  drive->EnterHyperspace();
  EXPECT_EQ(drive->GetState(), Hyperdrive::kTravel);
  EXPECT_TRUE(jet->inHyperspace);
  EXPECT_TRUE(jet->HasNoCollision());  // in hyperspace it touches nothing
  // Each update covers a quarter of the five seconds. The share of the way is twice the square of
  // p up to the middle and mirrored after it: p = 0.25 gives s = 0.354 and k = 0.125, p = 0.5
  // gives k = 0.5, p = 0.75 gives k = 0.875.
  for (double p : {0.0, 0.25, 0.5, 0.75}) {
    drive->Update(1.25f);
    const double s = 1.4142135381698608 * (p < 0.5 ? p : 1.0 - p);
    const double k = p < 0.5 ? s * s : 1.0 - s * s;
    EXPECT_NEAR(Z(drive->GetTravelPosition()), start + jump * k, 1e-3) << p;
    EXPECT_NEAR(Z(jet->GetPosition()), start + jump * k, 1e-3) << p;
  }
  // p = 1: the arrival puts the craft at the exit point behind the destination.
  drive->Update(1.25f);
  EXPECT_EQ(drive->GetState(), Hyperdrive::kHandOver);
  // Five radii plus the top speed, taken as a length; the slide after the hand-over covers this
  // rest.
  const double behind = jet->GetRadius() * 5.0 + jet->maxSublightVelocity;
  EXPECT_NEAR(Z(jet->GetPosition()), Z(drive->GetDestination()) - behind, 1e-2);
}

TEST_F(HyperdriveTest, DurationIsFiveSecondsBelowTheLimitAndGrowsBeyond) {
  struct Case {
    double distance;
    float duration;
  };
  // The last case comes to 4.5e8 units a second. At that rate 2.2e9 units would take 4.9 s, so the
  // five seconds still hold there.
  const Case cases[] = {{1.0e6, 5.0f}, {2.2e9, 5.0f}, {9.0e9, 20.0f}};
  for (const Case& c : cases) {
    Craft* jet = Jet();
    jet->hyperdriveUnit->SetDestination(Position::FromDoubles(0, 0, c.distance));
    EXPECT_NEAR(jet->hyperdriveUnit->GetDuration(), c.duration, 1e-4f) << c.distance;
  }
}

TEST_F(HyperdriveTest, TheHopTakesFivePlusTwoSecondsAndLeavesAtTopSpeed) {
  Craft* jet = Jet();
  Hyperdrive* drive = jet->hyperdriveUnit;
  // Has to be set before the message, which starts the hop towards it.
  jet->destinationPosition = Position::FromDoubles(0, 0, 5.0e6);
  jet->SendMessage(nullptr, Hyperdrive::kStartHop, 4, 0, 0, 0, 0);
  float t = 0.0f;
  // The message must already have moved the drive out of kIdle, or the loop would not run at all;
  // the 20 s end it if the drive does not get back there.
  while (drive->GetState() != Hyperdrive::kIdle && t < 20.0f) {
    jet->Update(0.02f);
    t += 0.02f;
  }
  // Counted in frames of 0.02 s: 250 for the travel, one for the arrival, one for the hand-over,
  // 100 for the slide and one to finish make 353, or 7.06 s.
  EXPECT_NEAR(t, 7.06f, 0.05f);
  // Nothing else stands there: the craft and its parts did not push the hop's end off its point.
  EXPECT_NEAR(Z(drive->GetDestination()), 5.0e6, 1e-3);
  // The slide's last frame stands one frame's share short of the destination.
  const double behind = jet->GetRadius() * 5.0 + jet->maxSublightVelocity;
  EXPECT_NEAR(Z(jet->GetPosition()), Z(drive->GetDestination()), behind * 0.02 + 1.0);
  EXPECT_FALSE(jet->inHyperspace);
  EXPECT_FALSE(jet->HasNoCollision());  // out of hyperspace it collides again
  EXPECT_NEAR(jet->GetVelocityRef().z, jet->maxSublightVelocity, 1e-2f);
  EXPECT_FALSE(drive->IsDeviceActive());
  EXPECT_FALSE(jet->arrivalPending);  // raised by the next update, which ran
}

TEST_F(HyperdriveTest, TheEntryRaisesLeftAfterSettingLeftAndLeaver) {
  Ball* station = AddBall(0, 0, 100);
  station->SetNavigable(true);
  Craft* jet = Jet();
  // Follows SetNavigable, so that the rebuilt lists know the station as a place the jet can be
  // leaving.
  world->RebuildObjectLists();
  Craft* wingman = AddCraft(nullptr, 50, 0, 0);
  jet->GetHandleInto(wingman->wingCommander);
  jet->hyperdriveUnit->SetDestination(Position::FromDoubles(0, 0, 1.0e7));
  jet->hyperdriveUnit->EnterHyperspace();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "left");
  EXPECT_EQ(variables.GetNumber("left"), station->GetId());
  EXPECT_EQ(variables.GetNumber("leaver"), jet->GetId());
  EXPECT_GE(wingman->GetNumber("wingcommander_dest"), 0.0);
}

TEST_F(HyperdriveTest, CloudsStandAheadAndBehindWithTheirOwnSounds) {
  Craft* jet = Jet();
  const float radius = jet->GetRadius();
  Hyperdrive* drive = jet->hyperdriveUnit;
  drive->SetDestination(Position::FromDoubles(0, 0, 1.0e7));
  drive->EnterHyperspace();
  ASSERT_EQ(clouds.clouds.size(), 1u);
  EXPECT_EQ(clouds.clouds[0].id, 8002);
  EXPECT_NEAR(Z(clouds.clouds[0].position), radius, 1e-3);
  // A radius of 50 plays at 0.5; from 200 on the volume stays at 2.
  EXPECT_FLOAT_EQ(clouds.clouds[0].volume, std::min(radius / 100.0f, 2.0f));
  // The first update stands at the start, the second finds the five seconds elapsed and arrives,
  // and the third makes the exit cloud, one radius behind the craft.
  for (int i = 0; i < 3; ++i) drive->Update(5.0f);  // travel, arrival, hand-over
  ASSERT_EQ(clouds.clouds.size(), 2u);
  EXPECT_EQ(clouds.clouds[1].id, 8003);
  EXPECT_NEAR(Z(clouds.clouds[1].position), Z(jet->GetPosition()) - radius, 1e-3);
}

TEST_F(HyperdriveTest, TheTravelSoundFollowsTheSpeedForTheCamerasCraft) {
  Craft* jet = Jet();
  // Set before the entry, as the tunnel is made there for the craft the camera is on.
  world->SetCameraTarget(jet, 0, 0);
  Hyperdrive* drive = jet->hyperdriveUnit;
  drive->SetDestination(Position::FromDoubles(0, 0, 1.0e7));
  drive->EnterHyperspace();
  ASSERT_NE(drive->GetFirstTunnel(), nullptr);
  EXPECT_EQ(drive->GetFirstTunnel()->GetParent(), jet);
  EXPECT_FALSE(drive->GetFirstTunnel()->IsHiddenMode());
  // Drops what the entry itself recorded, so the lists below hold just the travel updates.
  clouds.samples.clear();
  clouds.frequencies.clear();
  for (int i = 0; i < 3; ++i) drive->Update(1.25f);
  ASSERT_EQ(clouds.samples, (std::vector<std::int32_t>{8001, 8001, 8001}));
  const float s1 = static_cast<float>(1.4142135381698608 * 0.25);
  // The frequency is 1.5 times the root of s, plus 0.01, with s no lower than 0.1. At the start s
  // is 0, so 0.1 counts and gives 0.484; then 0.354 gives 0.902, and 0.707 at the middle gives
  // 1.271.
  EXPECT_NEAR(clouds.frequencies[0], std::sqrt(0.1f) * 1.5f + 0.01f, 1e-5f);
  EXPECT_NEAR(clouds.frequencies[1], std::sqrt(s1) * 1.5f + 0.01f, 1e-5f);
  EXPECT_NEAR(clouds.frequencies[2], std::sqrt(1.4142135f * 0.5f) * 1.5f + 0.01f, 1e-5f);
  drive->Update(1.25f);
  drive->Update(1.25f);  // arrival, then the hand-over removes the tunnel
  // The hand-over needs no time of its own: a zero step is enough to reach the slide.
  drive->Update(0.0f);
  EXPECT_EQ(drive->GetFirstTunnel(), nullptr);
  EXPECT_EQ(drive->GetState(), Hyperdrive::kExit);
}

TEST_F(HyperdriveTest, TheHandOverSpeaksBeforeTheSlideAndTheAnswerChangesNothing) {
  Craft* jet = Jet();
  MessageRecorder recording;
  // Hangs below the jet to hear what is sent down the tree, in the order in which it arrives.
  recording.zObject::SetParent(jet);
  MessageRecorder* recorder = &recording;
  Hyperdrive* drive = jet->hyperdriveUnit;
  drive->SetDestination(Position::FromDoubles(0, 0, 1.0e7));
  drive->EnterHyperspace();
  drive->Update(5.0f);
  drive->Update(5.0f);   // the arrival
  drive->Update(0.02f);  // the hand-over
  EXPECT_EQ(drive->GetState(), Hyperdrive::kExit);
  std::vector<std::int32_t> ids;
  for (const auto& sent : recorder->sent) ids.push_back(sent.id);
  // The autopilot answers 101008 with 101007 while 101008 is still on its way down the tree;
  // the hand-over had not reached the slide then, and the answer changed nothing.
  EXPECT_EQ(ids, (std::vector<std::int32_t>{101007, 101008}));
  // The 0.02 s of the hand-over update are not counted into the slide, which starts at zero.
  EXPECT_EQ(drive->GetElapsed(), 0.0f);
}

TEST_F(HyperdriveTest, TheEndOfAHopActsOnlyDuringTravel) {
  Craft* jet = Jet();
  Hyperdrive* drive = jet->hyperdriveUnit;
  drive->SendMessage(nullptr, Hyperdrive::kEndHop, 4, 0, 0, 0, 0);
  EXPECT_EQ(drive->GetState(), Hyperdrive::kIdle);
  drive->Update(0.02f);
  EXPECT_EQ(Z(jet->GetPosition()), 0.0);
  drive->SetDestination(Position::FromDoubles(0, 0, 1.0e7));
  drive->EnterHyperspace();
  drive->Update(1.0f);
  // One second into the five, the message cuts the travel short and goes straight to the
  // hand-over.
  drive->SendMessage(nullptr, Hyperdrive::kEndHop, 4, 0, 0, 0, 0);
  EXPECT_EQ(drive->GetState(), Hyperdrive::kHandOver);
  drive->Update(0.02f);
  EXPECT_EQ(drive->GetState(), Hyperdrive::kExit);
  // During the slide it is ignored again, so a late message does not bring a second hand-over.
  drive->SendMessage(nullptr, Hyperdrive::kEndHop, 4, 0, 0, 0, 0);
  EXPECT_EQ(drive->GetState(), Hyperdrive::kExit);
}

TEST_F(HyperdriveTest, ATrillionUnitJumpLandsExactly) {
  Craft* jet = Jet();
  Hyperdrive* drive = jet->hyperdriveUnit;
  // A slanted jump of about 1.118e12 units, so the exit point is offset on all three axes.
  drive->SetDestination(Position::FromDoubles(3.0e11, -4.0e11, 1.0e12));
  drive->EnterHyperspace();
  while (drive->GetState() == Hyperdrive::kTravel) drive->Update(0.5f);
  // The exit point stands radius x 5 + top speed behind the destination, to the unit.
  const double behind = jet->GetRadius() * 5.0 + jet->maxSublightVelocity;
  const Position& to = drive->GetDestination();
  const Position at = jet->GetPosition();
  const double dx = AxisDifference(to.x, at.x), dy = AxisDifference(to.y, at.y),
               dz = AxisDifference(to.z, at.z);
  EXPECT_NEAR(std::sqrt(dx * dx + dy * dy + dz * dz), behind, 1e-2);
  EXPECT_NEAR(to.z.ToDouble(), 1.0e12, 1.0);
  // Halfway through the slide the craft stands halfway.
  drive->Update(1.0f);  // the hand-over
  // The slide takes two seconds. The first update stands at its start, the second at its middle,
  // and the one after the check finds it over.
  drive->Update(1.0f);
  drive->Update(1.0f);
  const Position mid = jet->GetPosition();
  EXPECT_NEAR(AxisDifference(to.z, mid.z), dz * 0.5, 1e-2);
  drive->Update(1.0f);
  EXPECT_EQ(drive->GetState(), Hyperdrive::kIdle);
}

TEST_F(HyperdriveTest, TheHyperspaceLookIsOnForTheCamerasCraftUntilTheHandOver) {
  auto* flare = new Light();
  flare->JoinDimension(world);
  world->SetLensFlare(flare, 1.0f);
  Craft* bystander = AddCraft(nullptr, 500, 0, 0);
  Craft* jet = Jet();
  world->SetCameraTarget(jet, 0, 0);
  const Color ambient = world->GetWorldScene()->GetAmbientColor();
  Hyperdrive* drive = jet->hyperdriveUnit;
  drive->SetDestination(Position::FromDoubles(0, 0, 1.0e7));
  drive->EnterHyperspace();
  EXPECT_TRUE(drive->IsViewOn());
  EXPECT_FLOAT_EQ(world->GetWorldScene()->GetAmbientColor().b, 0.9f);
  // While the look is on, the flare is out of the world and the other craft hidden; the hand-over
  // brings both back.
  EXPECT_EQ(flare->GetWorld(), nullptr);
  EXPECT_TRUE(bystander->IsHidden());
  EXPECT_FALSE(jet->IsHidden());
  // The camera moves to the bystander: the tunnel hides its lights, the look stays.
  world->SetCameraTarget(bystander, 0, 0);
  EXPECT_TRUE(drive->GetFirstTunnel()->IsHiddenMode());
  EXPECT_NE(world->debugText.GetLength(), 0);
  for (int i = 0; i < 3; ++i) drive->Update(5.0f);  // travel, arrival, hand-over
  EXPECT_FALSE(drive->IsViewOn());
  EXPECT_FLOAT_EQ(world->GetWorldScene()->GetAmbientColor().b, ambient.b);
  EXPECT_EQ(flare->GetWorld(), world);
  EXPECT_FALSE(bystander->IsHidden());
}

TEST_F(HyperdriveTest, WithoutTheCameraOnItsTreeAJumpShowsNoLook) {
  Craft* jet = Jet();
  Hyperdrive* drive = jet->hyperdriveUnit;
  drive->SetDestination(Position::FromDoubles(0, 0, 1.0e7));
  drive->EnterHyperspace();
  EXPECT_FALSE(drive->IsViewOn());
  EXPECT_EQ(drive->GetFirstTunnel(), nullptr);
  // The camera arriving on the craft mid-jump switches the look on.
  world->SetCameraTarget(jet, 0, 0);
  EXPECT_EQ(drive->GetFirstTunnel(), nullptr);  // 800009 refreshes only an existing tunnel
  world->SetCameraTarget(nullptr, 0, 0);
  EXPECT_FALSE(drive->IsViewOn());
}

}  // namespace
