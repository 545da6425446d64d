/*
 * Checks how a cargo bay takes objects in, holds them and lets them go again. A typical test
 * builds a carrier with one bay, docks balls or crafts into it, and then reads the result from the
 * object's dock entry, its world and the bay's load, since Dock itself reports nothing here.
 * Releases go through LaunchByIndex or through a message to the docked object. Campaign events
 * gather in the fixture's list in the order they were sent, so tests that look at a later step
 * clear that list first. The rest covers what hangs on docking: refuelling, icons, cloning,
 * ownership and the player's change of craft.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/named_hash_table.h"
#include "craft/shield_generator.h"
#include "objects/clone_object.h"
#include "objects/position_units.h"
#include "tests/craft/cargo_fixture.h"
#include "ui/widgets/item_icon.h"

namespace {

using CargoBayTest = CargoTest;

// The single input point most carriers here get, ten units below the carrier's origin. At least
// one is needed, because a bay whose carrier has none refuses every object.
const Vector kInput(0.0f, -10.0f, 0.0f);

// A font that only has to be found by name.
class NamedFont : public FontPort {
 public:
  // The metrics are constants because the font is only compared by pointer.
  int GetHeight() const override { return 10; }
  float GetTextWidth(const char*, float) const override { return 0.0f; }
  void Print(int, int, float, const Color&, const char*, float, int, int) override {}
  void SetScene(RenderScene*) override {}
};

// The first ball leaves 10 - 4 = 6 free. A mass of exactly 6 still docks and 6.001 does not, so
// the limit is inclusive. A refused object stays in its world, while a docked one is taken out of
// it.
TEST_F(CargoBayTest, AnObjectDocksOnlyWhenItsMassFitsTheFreeCapacity) {
  struct Case {
    float mass;
    bool docks;
  };
  // A negative mass from data docks as none: it never makes room beyond the capacity.
  for (const Case c :
       {Case{6.0f, true}, Case{6.001f, false}, Case{7.0f, false}, Case{-3.0f, true}}) {
    Craft* carrier = AddCarrier(10.0f, {kInput});
    Bay(carrier)->Dock(AddBall(4.0f, 5));
    Ball* ball = AddBall(c.mass, 10);
    Bay(carrier)->Dock(ball);
    EXPECT_EQ(ball->GetDockEntry() != nullptr, c.docks) << c.mass;
    EXPECT_EQ(ball->GetWorld() == nullptr, c.docks) << c.mass;
    // For the mass of -3 the expected load is 4 + max(-3, 0) = 4, not 1. A refused ball leaves the
    // load at 4 as well.
    EXPECT_FLOAT_EQ(Bay(carrier)->GetLoad(), c.docks ? 4.0f + std::max(c.mass, 0.0f) : 4.0f)
        << c.mass;
  }
}

// The capacity of 1000 rules out mass as the reason for the refusal. The refusal leaves no trace:
// the ball keeps its world, no entry is made and no event is raised.
TEST_F(CargoBayTest, ACarrierWithoutAnInputPointRefusesEverything) {
  Craft* carrier = AddCarrier(1000.0f, {});
  Ball* ball = AddBall(1.0f, 10);
  Bay(carrier)->Dock(ball);
  EXPECT_EQ(ball->GetDockEntry(), nullptr);
  EXPECT_EQ(ball->GetWorld(), world);
  EXPECT_EQ(Bay(carrier)->GetDockedCount(), 0);
  EXPECT_TRUE(campaign.empty());
}

// An object that is in no world has no place to keep, so its offset comes from an input point. The
// bay goes round the points and wraps: four balls on three points get the x offsets 1, 2, 3 and 1.
TEST_F(CargoBayTest, ObjectsFromOutsideAWorldTakeTheInputPointsInTurn) {
  const std::vector<Vector> inputs = {Vector(1, 0, 0), Vector(2, 0, 0), Vector(3, 0, 0)};
  Craft* carrier = AddCarrier(100.0f, inputs);
  for (int i = 0; i < 4; ++i) Bay(carrier)->Dock(AddBall(1.0f, 0, 0, 0, false));
  ASSERT_EQ(Bay(carrier)->GetDockedCount(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(Bay(carrier)->GetEntry(i)->offset.x, inputs[i % 3].x) << i;
  }
}

// The carrier stands at x = 1000 and is turned by a quarter turn, with the ball 50 units along the
// world's z axis. The entry must hold that offset in the carrier's own frame, not in world axes
// and not as the input point, so that it stays right when the carrier moves or turns.
TEST_F(CargoBayTest, AnObjectInTheWorldKeepsItsPlaceInTheCarriersFrame) {
  Craft* carrier = AddCarrier(100.0f, {kInput}, {}, 1000);
  carrier->SetDirection(Rotation(0.0f, 1.5707964f, 0.0f));
  Ball* ball = AddBall(1.0f, 1000, 0, 50);
  Bay(carrier)->Dock(ball);
  ASSERT_NE(ball->GetDockEntry(), nullptr);
  // Turned back into the carrier's frame, the offset comes out where the ball stood.
  Vector back = ball->GetDockEntry()->offset;
  // Rotating by the carrier's direction undoes the change of frame, giving (0, 0, 50) in world
  // axes again.
  back.Rotate(carrier->GetWorldDirection());
  EXPECT_NEAR(back.x, 0.0f, 1e-3f);
  EXPECT_NEAR(back.z, 50.0f, 1e-3f);
}

// The first ball fills the bay completely, so the second is refused until the release brings the
// load back to 0. A refused object can simply be docked again later.
TEST_F(CargoBayTest, AfterAReleaseTheSameMassFitsAgain) {
  Craft* carrier = AddCarrier(10.0f, {kInput});
  Ball* first = AddBall(10.0f, 5);
  Bay(carrier)->Dock(first);
  ASSERT_NE(first->GetDockEntry(), nullptr);
  Ball* second = AddBall(10.0f, 8);
  Bay(carrier)->Dock(second);
  EXPECT_EQ(second->GetDockEntry(), nullptr);
  EXPECT_TRUE(Bay(carrier)->LaunchByIndex(0, 0));
  EXPECT_FLOAT_EQ(Bay(carrier)->GetLoad(), 0.0f);
  EXPECT_EQ(first->GetDockEntry(), nullptr);
  EXPECT_EQ(first->GetWorld(), world);
  Bay(carrier)->Dock(second);
  EXPECT_NE(second->GetDockEntry(), nullptr);
}

// The ball is docked from outside a world, so it leaves from the input point, at y = -10 relative
// to the carrier. With no scoop to aim for, no exit speed is added to the carrier's velocity.
TEST_F(CargoBayTest, WithoutAScoopPointAReleasedObjectKeepsTheCarriersVelocity) {
  Craft* carrier = AddCarrier(100.0f, {kInput});
  carrier->SetVelocity(Vector(5.0f, 0.0f, 7.0f));
  Ball* ball = AddBall(1.0f, 0, 0, 0, false);
  Bay(carrier)->Dock(ball);
  ASSERT_TRUE(Bay(carrier)->LaunchByIndex(0, 0));
  EXPECT_FLOAT_EQ(ball->GetVelocityRef().x, 5.0f);
  EXPECT_FLOAT_EQ(ball->GetVelocityRef().z, 7.0f);
  const Vector at = WorldUnitsBetween(ball->GetPosition(), carrier->GetPosition());
  EXPECT_FLOAT_EQ(at.y, -10.0f);
}

// From the input point the scoops lie 300 units away along z and 40 along x. The nearer one is
// listed second, so taking the first in the list would fail. The exit is therefore along +x, and
// the carrier's own velocity of 1 along z is added on top.
TEST_F(CargoBayTest, TheExitSpeedAndHeadingPointFromTheInputToTheNearestScoop) {
  // The nearer scoop wins; a plain object leaves at 2r + 50, a craft at its top speed.
  const std::vector<Vector> scoops = {Vector(0, -10, 300), Vector(40, -10, 0)};
  for (const bool isCraft : {false, true}) {
    Craft* carrier = AddCarrier(1000.0f, {kInput}, scoops);
    carrier->SetVelocity(Vector(0.0f, 0.0f, 1.0f));
    WorldObject* object = nullptr;
    float speed = 0.0f;
    if (isCraft) {
      Craft* craft = AddCraft();
      craft->maxSublightVelocity = 321.0f;
      object = craft;
      speed = 321.0f;
    } else {
      object = AddBall(1.0f);
      // For a radius of 2 this gives 2 * 2 + 50 = 54.
      speed = 2.0f * object->GetRadius() + 50.0f;
    }
    // Out of the world, the object takes the input point as its offset. Left in the world it would
    // keep its own place, and the direction to the scoop would no longer be purely along x.
    object->JoinDimension(nullptr);
    Bay(carrier)->Dock(object);
    ASSERT_TRUE(Bay(carrier)->LaunchByIndex(0, 0)) << isCraft;
    const Vector v = object->GetVelocityRef();
    EXPECT_NEAR(v.x, speed, 1e-3f) << isCraft;
    EXPECT_NEAR(v.y, 0.0f, 1e-3f) << isCraft;
    EXPECT_NEAR(v.z, 1.0f, 1e-3f) << isCraft;
    // The nose starts on the forward axis, +z, and must end up along the whole velocity, including
    // the carrier's share, not just along the line to the scoop.
    Vector nose(0.0f, 0.0f, 1.0f);
    nose.Rotate(object->GetDirection());
    Vector heading = v;
    heading.Normalize();
    EXPECT_NEAR(nose.GetDotWith(heading), 1.0f, 1e-4f) << isCraft;
  }
}

// Each supply is set below its maximum first, so a full value afterwards can only come from
// docking.
TEST_F(CargoBayTest, ADockedCraftIsRefuelledRepairedAndItsShieldRefilled) {
  Craft* carrier = AddCarrier(1000.0f, {kInput});
  Craft* craft = AddCraft("crafts.ship", 50);
  craft->hydrogenMax = 8.0f;
  craft->hydrogen = 1.0f;
  craft->dilithiumMax = 3.0f;
  craft->dilithium = 0.0f;
  craft->SetHitpoints(10.0f);
  ShieldGenerator* shield = craft->GetShieldGenerator();
  ASSERT_NE(shield, nullptr);
  shield->TakeDamage(70.0f, 0.5f);
  // Guards the test itself: if the hit had not weakened the shield, the refill below would prove
  // nothing.
  ASSERT_LT(shield->GetStrength(), 50.0f);
  Bay(carrier)->Dock(craft);
  ASSERT_NE(craft->GetDockEntry(), nullptr);
  EXPECT_FLOAT_EQ(craft->hydrogen, 8.0f);
  EXPECT_FLOAT_EQ(craft->dilithium, 3.0f);
  EXPECT_FLOAT_EQ(craft->GetHitpoints(), craft->GetMaxHitpoints());
  EXPECT_FLOAT_EQ(shield->GetStrength(), shield->GetCapacity());
  EXPECT_FLOAT_EQ(shield->GetRear(), shield->GetFront());
}

// Valid indices run from 0 to the docked count minus 1, so with two entries the index 2 is already
// out of range. A bad index returns false and leaves the contents alone.
TEST_F(CargoBayTest, LaunchByIndexTakesOnlyIndicesOfDockedEntries) {
  Craft* carrier = AddCarrier(100.0f, {kInput});
  Bay(carrier)->Dock(AddBall(1.0f, 0, 0, 0, false));
  Bay(carrier)->Dock(AddBall(1.0f, 0, 0, 0, false));
  for (const std::int32_t bad : {-1, 2, 100}) {
    EXPECT_FALSE(Bay(carrier)->LaunchByIndex(bad, 0)) << bad;
  }
  EXPECT_EQ(Bay(carrier)->GetDockedCount(), 2);
  // Releasing the higher index first keeps index 0 valid for the next call. After that the bay is
  // empty and even index 0 is refused.
  EXPECT_TRUE(Bay(carrier)->LaunchByIndex(1, 0));
  EXPECT_TRUE(Bay(carrier)->LaunchByIndex(0, 0));
  EXPECT_FALSE(Bay(carrier)->LaunchByIndex(0, 0));
  EXPECT_FALSE(Bay(carrier)->Release(nullptr, 0));
}

// A released object needs a world to go to. Without one the launch fails before anything changes:
// the entry and the load stay as they were.
TEST_F(CargoBayTest, ACarrierInNoWorldKeepsItsCargo) {
  Craft* carrier = AddCarrier(100.0f, {kInput});
  Ball* ball = AddBall(1.0f, 0, 0, 0, false);
  Bay(carrier)->Dock(ball);
  carrier->JoinDimension(nullptr);
  EXPECT_FALSE(Bay(carrier)->LaunchByIndex(0, 0));
  EXPECT_EQ(ball->GetDockEntry()->bay, Bay(carrier));
  EXPECT_FLOAT_EQ(Bay(carrier)->GetLoad(), 1.0f);
  // The carrier has left the world, so the test deletes it itself; the ball still docked goes with
  // its bay.
  delete carrier;
}

// The copy gets its own bay with the same capacity and a clone of the crate under a new id.
// Neither carrier may list the other's object, since both would otherwise lay claim to it.
TEST_F(CargoBayTest, AClonedCarrierHoldsClonesOfItsContents) {
  Craft* carrier = AddCarrier(100.0f, {kInput, Vector(5, 0, 0)});
  Ball* ball = AddBall(3.0f, 0, 0, 0, false);
  ball->SetName("crate");
  Bay(carrier)->Dock(ball);
  Craft* copy = AsCraftObject(CloneObject(carrier, nullptr));
  ASSERT_NE(copy, nullptr);
  copy->JoinDimension(world);
  ASSERT_EQ(copy->cargoBays.size(), 1u);
  CargoBay* bay = Bay(copy);
  EXPECT_EQ(bay->GetOwner(), copy);
  EXPECT_FLOAT_EQ(bay->GetCapacity(), 100.0f);
  ASSERT_EQ(bay->GetDockedCount(), 1);
  WorldObject* cloned = bay->GetEntry(0)->object;
  EXPECT_NE(cloned, ball);
  EXPECT_STREQ(cloned->GetName(), "crate");
  EXPECT_FLOAT_EQ(bay->GetLoad(), 3.0f);
  EXPECT_TRUE(copy->CargoBaysContain(cloned->GetId()));
  EXPECT_FALSE(copy->CargoBaysContain(ball->GetId()));
  EXPECT_TRUE(carrier->CargoBaysContain(ball->GetId()));
}

// An object has one dock entry at most. Docking it into a second bay leaves it in the first, and
// docking it into the same bay again adds no duplicate.
TEST_F(CargoBayTest, DockRefusesADockedObjectItsCarrierAndTheCraftsThatCarryIt) {
  Craft* carrier = AddCarrier(1000.0f, {kInput});
  Craft* other = AddCarrier(1000.0f, {kInput}, {}, 500);
  Ball* ball = AddBall(1.0f, 10);
  Bay(carrier)->Dock(ball);
  Bay(other)->Dock(ball);
  EXPECT_EQ(ball->GetDockEntry()->bay, Bay(carrier));
  EXPECT_EQ(Bay(other)->GetDockedCount(), 0);
  Bay(carrier)->Dock(ball);
  EXPECT_EQ(Bay(carrier)->GetDockedCount(), 1);
  // A device carrying a bay cannot take itself or the ship it is mounted on.
  Craft* device = AddCraft();
  // The qualified call runs zObject's own version and passes by any override in a derived class.
  device->zObject::SetParent(carrier);
  device->cargoInputPoints[device->cargoInputPointCount++] = kInput;
  auto* deviceBay = new CargoBay(device);
  // The huge capacity and the input point remove the other grounds for refusal, leaving only the
  // check against the device itself and its parent.
  deviceBay->SetCapacity(1.0e9f);
  device->cargoBays.push_back(deviceBay);
  deviceBay->Dock(device);
  deviceBay->Dock(carrier);
  EXPECT_EQ(deviceBay->GetDockedCount(), 0);
  EXPECT_EQ(carrier->GetWorld(), world);
  EXPECT_FLOAT_EQ(Bay(carrier)->GetLoad(), 1.0f);
}

// An object that counts its deletions.
class Counted : public Ball {
 public:
  // The counter belongs to the caller and must outlive the object, because the destructor writes
  // to it.
  explicit Counted(int* deleted) : deleted_(deleted) {}
  ~Counted() override { ++*deleted_; }

 private:
  int* deleted_;
};

// The bay owns what is docked in it. Deleting the carrier deletes the held object and, through it,
// the attached part, which makes two deletions.
TEST_F(CargoBayTest, ADestroyedBayDeletesItsEntriesAndTheObjectsDockedInIt) {
  int deleted = 0;
  Craft* carrier = AddCarrier(1000.0f, {kInput});
  auto* held = new Counted(&deleted);
  auto* part = new Counted(&deleted);
  part->SetParent(held);
  Bay(carrier)->Dock(held);
  ASSERT_NE(held->GetDockEntry(), nullptr);
  carrier->JoinDimension(nullptr);
  delete carrier;
  EXPECT_EQ(deleted, 2);
}

// The ball names no picture of its own, so the icon falls back to the material "icon-default" and
// takes the texture's 48 by 32 pixels as its size. The material has to exist before Dock, which
// makes the icon.
TEST_F(CargoBayTest, TheIconStandsForTheObjectWithAPictureOfItsSize) {
  RenderTexture* crate = engine->renderer->CreateTexture(48, 32);
  engine->renderer->CreateMaterial("icon-default")->SetTexture(crate);
  Craft* carrier = AddCarrier(100.0f, {kInput});
  Ball* ball = AddBall(1.0f, 10);
  Bay(carrier)->Dock(ball);
  ItemIcon* icon = ball->GetDockEntry()->icon;
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->GetTypeCode(), ItemIcon::kTypeCode);
  EXPECT_TRUE(icon->IsMovable());
  EXPECT_EQ(icon->item, ball);
  EXPECT_EQ(icon->width, 48);
  EXPECT_EQ(icon->height, 32);
  EXPECT_NE(icon->GetPicture(), nullptr);
}

// With no "icon-default" material either, the icon falls back to 64 by 64, no picture and a
// caption. The font is looked up by the name "arial", so it must be in the table before docking.
TEST_F(CargoBayTest, WithoutAnyPictureTheIconShowsTheWordIconInTheBaysFont) {
  engine->fontTable = new NamedHashTable<FontPort>(5, true);
  auto* arial = new NamedFont();
  engine->fontTable->Add(arial, "arial");
  Craft* carrier = AddCarrier(100.0f, {kInput});
  Ball* ball = AddBall(1.0f, 10);
  Bay(carrier)->Dock(ball);
  ItemIcon* icon = ball->GetDockEntry()->icon;
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->width, 64);
  EXPECT_EQ(icon->height, 64);
  EXPECT_EQ(icon->GetPicture(), nullptr);
  EXPECT_STREQ(icon->caption.GetText(), "icon");
  EXPECT_EQ(icon->tooltipFont, arial);
}

// A craft raises "dock" and then "picked_up", a ball only "picked_up". Each recorded event holds
// the variables as they stood when it was sent, so the craft's id is still found in campaign[1]
// after the ball has overwritten the variable.
TEST_F(CargoBayTest, DockingRaisesDockForCraftsAndPickedUpForEverything) {
  Craft* carrier = AddCarrier(1000.0f, {kInput});
  carrier->SetName("mother");
  Craft* craft = AddCraft(nullptr, 30);
  craft->SetName("chick");
  Ball* ball = AddBall(1.0f, 10);
  Bay(carrier)->Dock(craft);
  Bay(carrier)->Dock(ball);
  ASSERT_EQ(EventNames(), (std::vector<std::string>{"dock", "picked_up", "picked_up"}));
  EXPECT_DOUBLE_EQ(campaign[0].numbers["dock_who"], craft->GetId());
  EXPECT_DOUBLE_EQ(campaign[0].numbers["dock_to"], carrier->GetId());
  EXPECT_EQ(campaign[0].texts["dock_who_name"], "chick");
  EXPECT_EQ(campaign[0].texts["dock_to_name"], "mother");
  EXPECT_DOUBLE_EQ(campaign[1].numbers["picked_up"], craft->GetId());
  EXPECT_DOUBLE_EQ(campaign[1].numbers["picker"], carrier->GetId());
  EXPECT_DOUBLE_EQ(campaign[2].numbers["picked_up"], ball->GetId());
}

TEST_F(CargoBayTest, ThePlayerDockingHandsControlToTheCarrierAndTheCockpitHearsOfIt) {
  std::vector<std::vector<std::int32_t>> actions;
  engine->actionCallback = [&](std::int32_t code, std::int32_t a, std::int32_t b) {
    actions.push_back({code, a, b});
  };
  Craft* carrier = AddCarrier(1000.0f, {kInput});
  Craft* player = AddCraft(nullptr, 30);
  engine->SetFocus(player);
  // Not dockable for the player: the player keeps the craft.
  Bay(carrier)->Dock(player);
  EXPECT_EQ(engine->playerCraft, player);
  EXPECT_TRUE(actions.empty());
  // The craft has to leave first, because a docked object cannot be docked again. Clearing the
  // list then drops whatever the launch reported.
  ASSERT_TRUE(Bay(carrier)->LaunchByIndex(0, 0));
  actions.clear();

  carrier->playerDockable = true;
  Bay(carrier)->Dock(player);
  EXPECT_EQ(engine->playerCraft, carrier);
  // The new player craft, then the cargo list of the player's carrier; a release tells it again.
  ASSERT_EQ(actions.size(), 2u);
  EXPECT_EQ(actions[0], (std::vector<std::int32_t>{-2, carrier->GetId(), 0}));
  EXPECT_EQ(actions[1], (std::vector<std::int32_t>{-3, 0, 0}));
  actions.clear();
  // The player's former craft still holds index 0, so the ball is at index 1. Docking and
  // releasing it give one -3 each.
  Bay(carrier)->Dock(AddBall(1.0f, 10));
  ASSERT_TRUE(Bay(carrier)->LaunchByIndex(1, 0));
  EXPECT_EQ(actions, (std::vector<std::vector<std::int32_t>>{{-3, 0, 0}, {-3, 0, 0}}));
}

// A docked craft targets nothing: it leaves with no target, not with the carrier it docked with.
TEST_F(CargoBayTest, ADockingCraftLetsItsTargetGo) {
  // The target is set while both are in the world, and the check below makes sure it took hold
  // before docking is expected to clear it.
  Craft* carrier = AddCarrier(1000.0f, {kInput});
  Craft* craft = AddCraft(nullptr, 30);
  craft->SetTarget(carrier, true);
  ASSERT_EQ(craft->GetTarget(), carrier);
  Bay(carrier)->Dock(craft);
  ASSERT_TRUE(Bay(carrier)->LaunchByIndex(0, CargoBay::kLaunch));
  EXPECT_EQ(craft->GetWorld(), world);
  EXPECT_EQ(craft->GetTarget(), nullptr);
}

TEST_F(CargoBayTest, ReleasesRaiseTheirEventsAndTellTheObject) {
  Craft* carrier = AddCarrier(1000.0f, {kInput});
  auto* recorder = new SenderRecorder();
  Bay(carrier)->Dock(recorder);
  Craft* craft = AddCraft(nullptr, 30);
  Bay(carrier)->Dock(craft);
  // Drops the events of the two dockings, leaving only those of the releases.
  campaign.clear();

  // A jettison of a plain object: only "jettisoned", and the object hears 100603.
  ASSERT_TRUE(Bay(carrier)->LaunchByIndex(0, 0));
  ASSERT_EQ(recorder->sent.size(), 1u);
  EXPECT_EQ(recorder->sent[0].id, CargoBay::kReleased);
  EXPECT_EQ(recorder->sent[0].hops, 10);
  // The sender is the bay, not the carrier that owns it.
  EXPECT_EQ(recorder->sent[0].sender, Bay(carrier));
  ASSERT_EQ(EventNames(), std::vector<std::string>{"jettisoned"});
  EXPECT_DOUBLE_EQ(campaign[0].numbers["jettisoned"], recorder->GetId());
  EXPECT_DOUBLE_EQ(campaign[0].numbers["jettisoner"], carrier->GetId());

  // A launch of a craft: with no cargo window it becomes the player's craft.
  campaign.clear();
  // The recorder's release closed the gap, so the craft has moved from index 1 to index 0. The
  // launch also marks the carrier as dockable for the player, which the test never set itself.
  ASSERT_TRUE(Bay(carrier)->LaunchByIndex(0, CargoBay::kLaunch));
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"player_left", "left", "jettisoned"}));
  EXPECT_DOUBLE_EQ(campaign[0].numbers["player_left_in"], craft->GetId());
  EXPECT_DOUBLE_EQ(campaign[0].numbers["player_left_what"], carrier->GetId());
  EXPECT_DOUBLE_EQ(campaign[1].numbers["left_in"], craft->GetId());
  EXPECT_DOUBLE_EQ(campaign[1].numbers["left_what"], carrier->GetId());
  EXPECT_EQ(engine->playerCraft, craft);
  EXPECT_TRUE(craft->playerControllable);
  EXPECT_TRUE(carrier->playerDockable);
}

// The number "is_slave" marks the craft as a drone. On release it gets the carrier's id as
// "master_id", and the player does not take it over.
TEST_F(CargoBayTest, AReleasedDroneTakesItsCarriersSideAndId) {
  Craft* carrier = AddCarrier(1000.0f, {kInput});
  Craft* drone = AddCraft(nullptr, 30);
  drone->SetNumberOrAdd("is_slave", 1.0);
  Bay(carrier)->Dock(drone);
  ASSERT_TRUE(Bay(carrier)->LaunchByIndex(0, 0));
  EXPECT_DOUBLE_EQ(drone->GetNumber("master_id"), carrier->GetId());
  EXPECT_NE(engine->playerCraft, drone);
}

// The messages go to the docked object, not to the bay: 1001 jettisons it and 1004 launches it.
TEST_F(CargoBayTest, JettisonAndLaunchMessagesReleaseDockedObjects) {
  Craft* carrier = AddCarrier(1000.0f, {kInput});
  Ball* ball = AddBall(1.0f, 10);
  Bay(carrier)->Dock(ball);
  ball->SendMessage(nullptr, 1001, 1, 0, 0, 0, 0);
  EXPECT_EQ(ball->GetDockEntry(), nullptr);
  EXPECT_EQ(ball->GetWorld(), world);

  // The launch message is taken only by a craft with an engine.
  Craft* craft = AddCraft(nullptr, 30);
  Bay(carrier)->Dock(craft);
  craft->SendMessage(nullptr, 1004, 1, 0, 0, 0, 0);
  EXPECT_NE(craft->GetDockEntry(), nullptr);
  auto* engineUnit = new CraftComponent("engine", "");
  // One entry in the engine list is enough for the same message, ignored a moment ago, to launch
  // the craft with the full set of launch events.
  craft->engines.push_back(engineUnit);
  campaign.clear();
  craft->SendMessage(nullptr, 1004, 1, 0, 0, 0, 0);
  EXPECT_EQ(craft->GetDockEntry(), nullptr);
  EXPECT_EQ(EventNames(), (std::vector<std::string>{"player_left", "left", "jettisoned"}));
}

}  // namespace
