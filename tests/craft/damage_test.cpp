/*
 * Sends hits through ApplyDamage and follows where they end: in the shield, in the hull, or in the
 * parent of a composite part. The return value tells a shielded hit from one the hull took and
 * from a kill, and the tests compare it with the shield halves, hitpoints and damage counters.
 * Side effects are checked as well: the kill's credit and event, the flash light, the sound and
 * the push on the craft. Flashes are found by comparing the world's lights before and after a hit,
 * so lights that were already there do not matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "craft/shield_generator.h"
#include "craft/shot.h"
#include "object/type_codes.h"
#include "objects/light.h"
#include "tests/craft/craft_fixture.h"

namespace {

using CraftDamageTest = CraftTest;

// The lights of the world's table.
std::vector<Light*> Lights(Dimension* world) {
  // Table slots may be null, hence the test in the loop. The result keeps table order, and the
  // tests take the last entry for the newest flash.
  std::vector<Light*> lights;
  for (std::int32_t i = 0; i < world->GetTableCount(); ++i) {
    WorldObject* o = world->GetObjectAt(i);
    if (o && o->GetTypeCode() == kTypeLight) lights.push_back(static_cast<Light*>(o));
  }
  return lights;
}

// A shot fired by the object of the handle.
class ShotOf : public WorldObject {
 public:
  // Stores the owner's handle, which GetOwnerHandle then reports, so that damage code can get from
  // the shot to the object that fired it.
  explicit ShotOf(WorldObject* owner) { owner->GetHandleInto(owner_); }
  ObjectHandle GetOwnerHandle() const override { return owner_; }

 private:
  ObjectHandle owner_;
};

TEST_F(CraftDamageTest, AKillIsCreditedToTheCraftAtTheTopOfTheKillersTree) {
  Craft* carrier = AddCraft("crafts.ship");
  Craft* turret = AsCraftObject(carrier->FindChild("turret1"));
  ASSERT_NE(turret, nullptr);
  Craft* lone = AddCraft("crafts.jet", 0, 5000, 0);
  WorldObject* rock = AddObject("objects.bomb", 0, -5000, 0);
  struct Case {
    const char* what;
    WorldObject* killer;
    Craft* credited;  // null: no craft scores
  };
  const Case cases[] = {{"a turret's kill is its carrier's", turret, carrier},
                        {"a craft without a parent is its own root", lone, lone},
                        {"a plain object is its own root and scores nothing", rock, nullptr}};
  double z = 2000.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The distance is raised before use, so the drones stand at 4000, 6000 and 8000, each one
    // fresh and well apart from the last wreck.
    Craft* drone = AddCraft("crafts.jet", 0, 0, z += 2000.0);
    ShotOf shot(c.killer);
    // Drops the events of earlier cases, so that the count of one below belongs to this kill
    // alone.
    events.clear();
    ASSERT_EQ(drone->ApplyDamage(drone->GetViewPosition(), 1.0e6f, Vector(0, 0, 1), &shot, 1),
              WorldObject::kHitDestroyed);
    if (c.credited) {
      EXPECT_EQ(c.credited->GetNumber("scored_kill_id"), drone->GetId());
    }
    ASSERT_EQ(events.size(), 1u);
    // The event names the direct killer, here the turret itself in the first case, while the score
    // goes to the craft at the root.
    EXPECT_EQ(events[0].killer, c.killer->GetId());
  }
  // An index of -1 means the object has no such symbol: neither the turret nor the rock was ever
  // given a score.
  EXPECT_EQ(turret->FindIndex("scored_kill_id"), -1);
  EXPECT_EQ(rock->FindIndex("scored_kill_id"), -1);
}

TEST_F(CraftDamageTest, OutsideAWorldNothingHappens) {
  Craft loose("", "config=crafts.bare", nullptr);
  EXPECT_EQ(loose.ApplyDamage(Vector(), 50.0f, Vector(), nullptr, 1), 0);
  EXPECT_FLOAT_EQ(loose.recentDamage, 0.0f);
}

TEST_F(CraftDamageTest, ACompositePartPassesItsHitsToTheParent) {
  Craft* ship = AddCraft("crafts.ship");
  Craft* turret = AsCraftObject(ship->FindChild("turret1"));
  ASSERT_NE(turret, nullptr);
  const float turretHp = turret->GetHitpoints();
  // The turret returns the parent's result. The ship's shield drops from 100 to 80, and the
  // turret's own hitpoints and damage counter stay untouched.
  EXPECT_EQ(turret->ApplyDamage(Vector(0, 0, 50), 20.0f, Vector(0, 0, -1), nullptr, 1),
            Craft::kHitShielded);
  EXPECT_FLOAT_EQ(turret->GetHitpoints(), turretHp);
  EXPECT_FLOAT_EQ(turret->recentDamage, 0.0f);
  EXPECT_FLOAT_EQ(ship->recentDamage, 20.0f);
  EXPECT_FLOAT_EQ(ship->GetShieldHp(), 80.0f);
}

TEST_F(CraftDamageTest, TheShieldHoldsTheHullAndCountsTheFullDamage) {
  Craft* ship = AddCraft("crafts.ship");
  const float hp = ship->GetHitpoints();
  // A point ahead of the centre on z loads the front half only: 50 - 30 = 20.
  EXPECT_EQ(ship->ApplyDamage(ship->GetViewPosition() + Vector(0, 0, 10), 30.0f, Vector(0, 0, -1),
                              nullptr, 1),
            Craft::kHitShielded);
  EXPECT_FLOAT_EQ(ship->GetHitpoints(), hp);
  EXPECT_FLOAT_EQ(ship->GetShieldGenerator()->GetFront(), 20.0f);
  // Both counters take the full 30 although the hull lost nothing.
  EXPECT_FLOAT_EQ(ship->frameDamage, 30.0f);
  EXPECT_FLOAT_EQ(ship->recentDamage, 30.0f);
  // A hit at the centre loads both halves alike.
  ship->ApplyDamage(ship->GetViewPosition(), 10.0f, Vector(0, 0, -1), nullptr, 1);
  // The 10 points split into 5 for each half: the rear goes from 50 to 45, the front from 20 to
  // 15.
  EXPECT_FLOAT_EQ(ship->GetShieldGenerator()->GetRear(), 45.0f);
  EXPECT_FLOAT_EQ(ship->GetShieldGenerator()->GetFront(), 15.0f);
}

TEST_F(CraftDamageTest, AnOverflowSendsTheWholeHitToTheHull) {
  Craft* ship = AddCraft("crafts.ship");
  const float hp = ship->GetHitpoints();
  EXPECT_EQ(ship->ApplyDamage(ship->GetViewPosition() + Vector(0, 0, 10), 60.0f, Vector(0, 0, -1),
                              nullptr, 1),
            WorldObject::kHitTaken);
  // The front half holds 50, too little for 60. The hull then loses all 60, not just the 10 that
  // the shield could not cover.
  EXPECT_FLOAT_EQ(ship->GetHitpoints(), hp - 60.0f);
  // Without hitpoints the shield is bypassed.
  Craft* wreck = AddCraft("crafts.ship", 500, 0, 0);
  wreck->SetHitpoints(0.0f);
  wreck->ApplyDamage(wreck->GetViewPosition(), 5.0f, Vector(0, 0, -1), nullptr, 1);
  EXPECT_FLOAT_EQ(wreck->GetShieldHp(), 100.0f);
}

TEST_F(CraftDamageTest, AShotLightsOneFlashSizedByItsDamage) {
  Craft* ship = AddCraft("crafts.ship");
  Shot shot;
  const std::size_t before = Lights(world).size();
  // The usual front half of 50 would overflow at 600. With this capacity and balance the hit is
  // held, as the shielded result confirms.
  ship->GetShieldGenerator()->SetCapacity(10000.0f);
  ship->GetShieldGenerator()->SetBalance(-1.0f);
  EXPECT_EQ(ship->ApplyDamage(ship->GetViewPosition() + Vector(0, 0, 5), 600.0f, Vector(0, 0, -1),
                              &shot, 1),
            Craft::kHitShielded);
  std::vector<Light*> lights = Lights(world);
  ASSERT_EQ(lights.size(), before + 1);
  Light* flash = lights.back();
  // The root gives about 24.52 and the second term 16.67, so the intensity is about 41.18.
  EXPECT_FLOAT_EQ(flash->GetIntensity(), std::sqrt(601.0f) + 500.0f / 30.0f);
  const Color c = ship->GetShieldGenerator()->GetColor();
  EXPECT_FLOAT_EQ(flash->GetColor().b, c.b * 1.0f);
  // The shot remembers the table index of its flash. The second hit by the same shot therefore
  // adds no further light.
  EXPECT_EQ(shot.GetFlashLightIndex(), world->IndexOfObject(flash));
  ship->ApplyDamage(ship->GetViewPosition() + Vector(0, 0, 5), 600.0f, Vector(0, 0, -1), &shot, 1);
  EXPECT_EQ(Lights(world).size(), before + 1);
  // Either of the two samples may play, so the test accepts both.
  EXPECT_TRUE(sound.samples.back() == 5004 || sound.samples.back() == 5005);
}

TEST_F(CraftDamageTest, ASourcelessHitFlashesDimlyWithTheBeamSound) {
  Craft* ship = AddCraft("crafts.ship");
  const std::size_t before = Lights(world).size();
  ship->ApplyDamage(ship->GetViewPosition() + Vector(0, 0, 5), 15.0f, Vector(0, 0, -1), nullptr, 1);
  std::vector<Light*> lights = Lights(world);
  ASSERT_EQ(lights.size(), before + 1);
  const Color c = ship->GetShieldGenerator()->GetColor();
  // Without a source the flash has a tenth of the shield's colour, where a shot gives it in full.
  EXPECT_FLOAT_EQ(lights.back()->GetColor().b, c.b * 0.1f);
  ASSERT_FALSE(sound.samples.empty());
  EXPECT_EQ(sound.samples.back(), 5006);
  EXPECT_FLOAT_EQ(sound.frequencies.back(), 1.0f);
  // A second one recolours the same flash.
  ship->ApplyDamage(ship->GetViewPosition() + Vector(0, 0, 5), 3.0f, Vector(0, 0, -1), nullptr, 1);
  EXPECT_EQ(Lights(world).size(), before + 1);
}

TEST_F(CraftDamageTest, AKillingHullHitReturns9000Once) {
  Craft* ship = AddCraft("crafts.talker");
  EXPECT_EQ(ship->ApplyDamage(ship->GetViewPosition(), 1000.0f, Vector(0, 0, -1), nullptr, 1),
            WorldObject::kHitDestroyed);
  // The same blow to a craft already destroyed must not report a kill again, or a caller counting
  // kills by the return value would count it twice.
  EXPECT_NE(ship->ApplyDamage(ship->GetViewPosition(), 1000.0f, Vector(0, 0, -1), nullptr, 1),
            WorldObject::kHitDestroyed);
}

TEST_F(CraftDamageTest, MasslessAndZeroPushHitsStayFinite) {
  Craft* ship = AddCraft("crafts.ship");
  ship->SetAlignToParent(false);
  ship->dryMass = 0.0f;
  ship->hydrogen = 0.0f;
  // The fields are written directly, so the mass has to be recomputed before the hits for the zero
  // to count.
  ship->UpdateMass();
  // Two ways to a division by zero besides the missing mass: this hit has no push direction to
  // normalise, and the next one strikes the centre, where there is no lever arm to turn the craft.
  ship->ApplyDamage(ship->GetViewPosition() + Vector(0, 0, 5), 20.0f, Vector(), nullptr, 1);
  ship->ApplyDamage(ship->GetViewPosition(), 20.0f, Vector(0, 0, -1), nullptr, 1);
  const Vector v = ship->GetVelocityRef();
  EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z));
  const Rotation r = ship->GetRotationDelta();
  EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.w));
}

}  // namespace
