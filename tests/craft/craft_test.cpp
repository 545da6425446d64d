/*
 * Checks what a craft keeps about itself: fuel and mass, its target and lock counter, what its
 * sensors detect, which part an attacker gets to aim at, and what survives cloning, deletion and
 * removal from the world. The tests mostly place crafts with AddCraft, write public fields
 * directly and read the answer back from a method. Many steps build on the state left by the step
 * before, so their order matters. Materials are counted only after LateUpdate has run on the
 * changed world.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "craft/shield_generator.h"
#include "craft/targeting_computer.h"
#include "object/type_codes.h"
#include "platform/random/random.h"
#include "platform/render/inspect.h"
#include "tests/craft/craft_fixture.h"

namespace {

using CraftRecordTest = CraftTest;

// Gives the tests a public way to set the child dependency level. In the tests below, level 5
// makes a craft without parts untargetable and lets it leave the world with its last child craft,
// while at level 3 it can still be targeted.
class LevelCraft : public Craft {
 public:
  void SetLevel(std::int32_t level) { SetChildDependencyLevel(level); }
};

TEST_F(CraftRecordTest, ConstructionFillsFuelMassAndTheTargetingComputer) {
  Craft* craft = AddCraft("crafts.pod");
  EXPECT_EQ(craft->GetTypeCode(), kTypeCraft);
  EXPECT_FLOAT_EQ(craft->hydrogen, 5.0f);
  EXPECT_FLOAT_EQ(craft->dilithium, 0.0f);
  EXPECT_FLOAT_EQ(craft->dryMass, 5.0f);
  // Mass is the dry mass plus the fuel on board: 5 + 5 hydrogen + 0 dilithium = 10.
  EXPECT_FLOAT_EQ(craft->GetMass(), 10.0f);
  EXPECT_TRUE(craft->engines.empty());
  ASSERT_NE(craft->GetTargetingComputer(), nullptr);
  EXPECT_STREQ(craft->GetTargetingComputer()->GetName(), "tgt");
  EXPECT_EQ(craft->GetTargetingComputer()->GetTypeCode(), CraftComponent::kTypeTargeting);
  EXPECT_EQ(craft->GetTargetingComputer()->GetOwner(), craft);
  EXPECT_EQ(craft->GetShieldGenerator(), nullptr);
  // An id and index of -1 stand for no target.
  EXPECT_EQ(craft->targetHandle.id, -1);
  EXPECT_EQ(craft->targetHandle.index, -1);
  EXPECT_FLOAT_EQ(craft->trackSpeed, 1.0f);
}

TEST_F(CraftRecordTest, FuelBurnsDownToEmptyAndMassFollows) {
  struct Case {
    float amount;
    std::int32_t kind;
    bool result;
    float hydrogenAfter;
  };
  // The cases share one craft and run in order. Taking 2 of 5 leaves 3; asking for 4 of those 3
  // fails but still empties the tank; the last request meets an empty tank and fails too.
  const Case cases[] = {{2.0f, 1, true, 3.0f}, {4.0f, 1, false, 0.0f}, {1.0f, 3, false, 0.0f}};
  Craft* craft = AddCraft("crafts.pod");
  for (const Case& c : cases) {
    EXPECT_EQ(craft->ConsumeFuel(c.amount, c.kind), c.result) << c.amount;
    EXPECT_FLOAT_EQ(craft->hydrogen, c.hydrogenAfter);
    EXPECT_FLOAT_EQ(craft->GetMass(), craft->dryMass + c.hydrogenAfter);
  }
  craft->dilithium = 2.0f;
  // Kind 2 draws on dilithium, and taking exactly what is left counts as success.
  EXPECT_TRUE(craft->ConsumeFuel(2.0f, 2));
  EXPECT_FLOAT_EQ(craft->dilithium, 0.0f);
}

TEST_F(CraftRecordTest, RetargetingTheSameObjectKeepsTheLockCounter) {
  Craft* craft = AddCraft();
  Ball* a = AddBall(100, 0, 0);
  Ball* b = AddBall(200, 0, 0);
  craft->SetTarget(a, false);
  // A nonzero value written by hand makes a reset visible: aiming at the same object again must
  // leave it alone, while a new target or none sets it to zero.
  craft->lockTimer = 2.0f;
  craft->SetTarget(a, false);
  EXPECT_FLOAT_EQ(craft->lockTimer, 2.0f);
  craft->SetTarget(b, false);
  EXPECT_FLOAT_EQ(craft->lockTimer, 0.0f);
  craft->lockTimer = 1.0f;
  craft->SetTarget(nullptr, false);
  EXPECT_FLOAT_EQ(craft->lockTimer, 0.0f);
  EXPECT_EQ(craft->GetTarget(), nullptr);
  // Outside a world nothing changes.
  Craft loose;
  loose.SetTarget(a, false);
  EXPECT_EQ(loose.targetHandle.id, -1);
}

TEST_F(CraftRecordTest, SensorRuleEdges) {
  Craft* craft = AddCraft();
  // Both jump points have radius 0, so their type and not their size makes the first one visible
  // at 99999. At 100000 the limit is reached and the second is out.
  Ball* jump = AddBall(99999, 0, 0, 0.0f);
  jump->typeCode = kTypeJumpPoint;
  Ball* farJump = AddBall(100000, 0, 0, 0.0f);
  farJump->typeCode = kTypeJumpPoint;
  Ball* nav = AddBall(1e9, 0, 0, 0.0f);
  nav->SetNavigable(true);
  // Placed exactly where the observer stands, so distance cannot be what hides it; only the
  // hyperspace flag can.
  Craft* tunnel = AddCraft(nullptr, 0, 0, 0);
  tunnel->inHyperspace = true;
  // A ball of radius 1 is seen out to 1000 (visual range 100000 x 0.01).
  Ball* near = AddBall(999, 0, 0, 1.0f);
  Ball* beyond = AddBall(1001, 0, 0, 1.0f);
  Ball* point = AddBall(0.5, 0, 0, 0.0f);
  EXPECT_FALSE(craft->CanDetect(nullptr, false));
  EXPECT_TRUE(craft->CanDetect(jump, true));
  EXPECT_FALSE(craft->CanDetect(farJump, true));
  EXPECT_TRUE(craft->CanDetect(nav, false));
  // The same object at the same distance: passing true takes away the allowance for navigable
  // objects.
  EXPECT_FALSE(craft->CanDetect(nav, true));
  EXPECT_FALSE(craft->CanDetect(tunnel, false));
  EXPECT_TRUE(craft->CanDetect(near, false));
  EXPECT_FALSE(craft->CanDetect(beyond, false));
  // An object without size: no division by zero.
  EXPECT_TRUE(craft->CanDetect(point, false));
  // The current target is seen a hundred times as far.
  craft->SetTarget(beyond, false);
  // As the target, its limit grows from 1000 to 100000, so the distance of 1001 now lies well
  // inside.
  EXPECT_TRUE(craft->CanDetect(beyond, false));
  craft->visualRange = 0.5f;
  // With the visual range cut to 0.5, even the navigable object that was detected at 1e9 is lost.
  EXPECT_FALSE(craft->CanDetect(nav, false));
}

TEST_F(CraftRecordTest, APartIsSeenAsItsWholeCraft) {
  Craft* craft = AddCraft();
  Craft* other = AddCraft(nullptr, 500, 0, 0);
  auto* part = new Ball("part", 0.0f);
  part->SetParent(other);
  part->JoinDimension(world);
  // The signature is changed on the parent and never on the part, so a different answer for the
  // part can only come from the craft it belongs to.
  other->sensorSignature = 0.0f;
  EXPECT_FALSE(craft->CanDetect(part, false));
  other->sensorSignature = 10.0f;
  EXPECT_TRUE(craft->CanDetect(part, false));
}

TEST_F(CraftRecordTest, PickTargetPartDrawsAmongLiveParts) {
  auto* craft = new LevelCraft();
  craft->JoinDimension(world);
  EXPECT_EQ(craft->PickTargetPart(nullptr), craft);
  craft->SetLevel(5);
  // With no parts to draw from, level 5 yields null, so a caller has to expect it; level 3 falls
  // back on the craft itself.
  EXPECT_EQ(craft->PickTargetPart(nullptr), nullptr);
  craft->SetLevel(3);
  EXPECT_EQ(craft->PickTargetPart(nullptr), craft);
  auto* a = new Ball("a");
  auto* b = new Ball("b");
  a->SetParent(craft);
  b->SetParent(craft);
  a->JoinDimension(world);
  b->JoinDimension(world);
  // Seeding twice with the same number lets the test see the draw in advance: r is the value that
  // PickTargetPart will get. With two parts, r below 0.5 means a and anything else b. The forecast
  // holds only while the choice rests on the first draw after seeding.
  plat::Srand(3);
  const float r = static_cast<float>(plat::Rand()) / 32767.0f;
  plat::Srand(3);
  EXPECT_EQ(craft->PickTargetPart(nullptr), r < 0.5f ? a : b);
  // An attacker that already aims at a part of this craft keeps it.
  Craft* attacker = AddCraft(nullptr, 50, 0, 0);
  attacker->SetTarget(a, false);
  EXPECT_EQ(craft->PickTargetPart(attacker), a);
}

}  // namespace

namespace {

TEST_F(CraftRecordTest, ACloneFliesLikeItsSourceButIsNotThePlayers) {
  Craft* source = AddCraft("crafts.ship");
  source->recentDamage = 12.0f;
  source->playerFlown = true;
  source->GetShieldGenerator()->SetBalance(0.75f);
  Ball* target = AddBall(100, 0, 0);
  source->SetTarget(target, false);
  auto* copy = static_cast<Craft*>(source->Duplicate());
  // The world owns the copy and its parts.
  copy->JoinDimension(world);
  EXPECT_EQ(copy->GetTypeCode(), kTypeCraft);
  EXPECT_FLOAT_EQ(copy->recentDamage, 12.0f);
  EXPECT_FALSE(copy->playerFlown);
  EXPECT_EQ(copy->targetHandle.id, -1);
  EXPECT_FLOAT_EQ(copy->turnRate, 2.0f);
  EXPECT_EQ(copy->weaponGroups, source->weaponGroups);
  ASSERT_NE(copy->GetShieldGenerator(), nullptr);
  // The copy needs a generator of its own with the same settings. If both crafts shared one, a hit
  // on either would drain the shield of the other.
  EXPECT_NE(copy->GetShieldGenerator(), source->GetShieldGenerator());
  EXPECT_EQ(copy->GetShieldGenerator()->GetOwner(), copy);
  EXPECT_FLOAT_EQ(copy->GetShieldGenerator()->GetBalance(), 0.75f);
  ASSERT_NE(copy->GetTargetingComputer(), nullptr);
  EXPECT_NE(copy->GetTargetingComputer(), source->GetTargetingComputer());
  Craft* turret = AsCraftObject(copy->FindChild("turret1"));
  ASSERT_NE(turret, nullptr);
  EXPECT_TRUE(turret->mounted);
  EXPECT_TRUE(turret->parentComposite);
}

TEST_F(CraftRecordTest, ADependentCraftLeavesWithItsLastChildCraft) {
  auto* carrier = new LevelCraft();
  carrier->SetLevel(5);
  auto* part = new Craft();
  part->SetParent(carrier);
  carrier->JoinDimension(world);
  // The part is still attached here, so the carrier must stay in the world.
  carrier->OnChildDetached(nullptr);
  EXPECT_FALSE(world->IsQueuedForDeletion(carrier));
  // Detach first, then report: when OnChildDetached runs, the carrier must have no child craft
  // left.
  part->SetParent(nullptr);
  carrier->OnChildDetached(part);
  EXPECT_TRUE(world->IsQueuedForDeletion(carrier));
}

// The player's craft shot down and deleted: the Engine no longer holds it, so the death
// screen's focus change that follows reaches nothing freed (it read the deleted craft and
// crashed in a long battle).
TEST_F(CraftRecordTest, ThePlayersCraftDeletedLeavesTheEngineWithoutAPlayerCraft) {
  Craft* player = AddCraft();
  Craft* other = AddCraft(nullptr, 100, 0, 0);
  engine->SetFocus(player);
  ASSERT_TRUE(player->playerFlown);
  // Nothing calls the engine between the deletion and the check, so its pointer has to be cleared
  // in the course of the craft's destruction.
  delete player;
  EXPECT_EQ(engine->playerCraft, nullptr);
  engine->SetFocus(nullptr);
  EXPECT_EQ(engine->playerCraft, nullptr);
  // Another craft's end leaves the player's focus alone.
  engine->SetFocus(other);
  delete AddCraft(nullptr, 200, 0, 0);
  EXPECT_EQ(engine->playerCraft, other);
}

TEST_F(CraftRecordTest, CraftsMadeAndDestroyedFromOnePrototypeLeaveNoMaterialsBehind) {
  Craft* first = AddCraft("crafts.paintedjet");
  world->LateUpdate(0.02f);
  RenderMaterial* paint = first->GetRenderModel(0)->Meshes().front()->GetMaterial();
  ASSERT_NE(paint, nullptr);
  Craft* last = AddCraft("crafts.paintedjet", 0, 0, 100.0);
  world->LateUpdate(0.02f);
  // Counted with two crafts in the world. Each round removes one and adds one, so the number must
  // stay level; a single material left behind per round would show in the next check.
  const int count = plat::render::MaterialCount(engine->renderer);
  for (int i = 2; i < 6; ++i) {
    last->RemoveFromWorld(false);
    last = AddCraft("crafts.paintedjet", 0, 0, 100.0 * i);
    world->LateUpdate(0.02f);
    EXPECT_EQ(plat::render::MaterialCount(engine->renderer), count) << i;
  }
  // The prototype's craft gone, the last copy shows the cube's material and its jet's flame the
  // material of the jet's file.
  first->RemoveFromWorld(false);
  world->LateUpdate(0.02f);
  EXPECT_EQ(last->GetRenderModel(0)->Meshes().front()->GetMaterial(), paint);
  EXPECT_FLOAT_EQ(paint->GetColor().r, 1.0f);
  RenderEffect* flame = nullptr;
  for (const auto& effect : last->GetRenderModel(1)->Effects()) {
    if (effect->GetAttached()) flame = effect->GetAttached();
  }
  ASSERT_NE(flame, nullptr);
  ASSERT_NE(flame->GetMaterial(), nullptr);
  EXPECT_STREQ(flame->GetMaterial()->GetName(), "flame");
  EXPECT_EQ(flame->GetMaterial()->GetAlphaBlendMode(), 3);
}

TEST_F(CraftRecordTest, ManeuverRateGrowsWithSpeedAndNeverDividesByZero) {
  Craft* craft = AddCraft();
  craft->SetVelocity(Vector(0.0f, 0.0f, 10.0f));
  // None of the fields set below has been given a value by the test yet, and the rate is the plain
  // 22.5 although the craft is moving.
  EXPECT_FLOAT_EQ(craft->GetManeuverRate(), 22.5f);
  craft->decelerationThrust = 100.0f;
  craft->maxSublightVelocity = 500.0f;
  craft->turnRate = 1.0f;
  craft->SetAgility(1.0f);
  // The mass is read from the craft rather than assumed. With a mass of 10, for example, d would
  // be 5000 and the rate 22.5 / sqrt(750), about 0.82.
  const float d = 500.0f * 100.0f / craft->GetMass();
  EXPECT_FLOAT_EQ(craft->GetManeuverRate(), 22.5f / std::sqrt(0.15f * d));
}

}  // namespace
