/*
 * Follows orders, targets and events through trees of crafts. Recorders hung below a craft as
 * weapons or children keep what reaches them, so a test sends something at the top with
 * SendMessage, FireWeaponGroup or HandleEvent and then reads ids, hop counts and parameters
 * further down. Other tests check the effect on the craft itself: its target, its pitch rate, its
 * variables or the console warning. A message passed on reaches the children with one hop less,
 * while fire orders arrive at the weapons with a count of one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/console/console.h"
#include "object/message.h"
#include "object/type_codes.h"
#include "tests/craft/craft_fixture.h"

namespace {

using CraftMessagesTest = CraftTest;

// A craft tree: a carrier with a mounted turret (which carries a weapon and a mounted device of
// its own) and an unmounted child craft, each with a recording weapon.
struct Tree {
  // The device rides on the turret, two levels below the carrier, and has no weapon.
  Craft* carrier;
  Craft* turret;
  Craft* device;
  Craft* escort;
  WeaponRecorder* carrierWeapon;
  WeaponRecorder* turretWeapon;
  WeaponRecorder* escortWeapon;
};

class CraftTreeTest : public CraftTest {
 protected:
  Tree Build() {
    Tree t{};
    t.carrier = AddCraft();
    t.turret = new Craft();
    t.turret->SetMountedMode(true);
    t.turret->SetParent(t.carrier);
    t.device = new Craft();
    t.device->SetMountedMode(true);
    t.device->SetParent(t.turret);
    t.escort = new Craft();
    t.escort->SetParent(t.carrier);
    t.carrierWeapon = Weapon(t.carrier);
    t.turretWeapon = Weapon(t.turret);
    t.escortWeapon = Weapon(t.escort);
    // Joined again once the tree is complete, as the children were attached after the carrier had
    // been added.
    t.carrier->JoinDimension(nullptr);
    t.carrier->JoinDimension(world);
    return t;
  }
  WeaponRecorder* Weapon(Craft* owner) {
    auto* weapon = new WeaponRecorder();
    weapon->SetParent(owner);
    return weapon;
  }
};

TEST_F(CraftTreeTest, FireOrdersReachWhatTheSelectorPicks) {
  struct Case {
    std::int32_t group;
    bool carrierWeapon, turretWeapon, escortWeapon;
  };
  const Case cases[] = {
      {3, true, true, true},
      {Craft::kSelectAll, true, true, true},
      {Craft::kSelectUnmounted, true, false, true},
      {Craft::kSelectMounted, false, true, false},
  };
  for (const Case& c : cases) {
    Tree t = Build();
    // The selector goes in as the group, with -1 second, and comes out as parameter a of each
    // order. It picks by the craft that carries the weapon: kSelectUnmounted takes those of the
    // carrier and the escort, kSelectMounted the turret's.
    t.carrier->FireWeaponGroup(c.group, -1);
    EXPECT_EQ(!t.carrierWeapon->sent.empty(), c.carrierWeapon) << c.group;
    EXPECT_EQ(!t.turretWeapon->sent.empty(), c.turretWeapon) << c.group;
    EXPECT_EQ(!t.escortWeapon->sent.empty(), c.escortWeapon) << c.group;
    for (WeaponRecorder* w : {t.carrierWeapon, t.turretWeapon, t.escortWeapon}) {
      for (const auto& sent : w->sent) {
        EXPECT_EQ(sent.id, Craft::kFireGroup);
        // The turret's weapon hangs two levels below the carrier and still gets a count of one, so
        // the count does not tell the depth here.
        EXPECT_EQ(sent.hops, 1);
        EXPECT_EQ(sent.a, c.group);
      }
    }
    world->Clear();
  }
}

TEST_F(CraftTreeTest, ArmingMountsSelectsCraftsAtAnyDepth) {
  Tree t = Build();
  // The one hop does not limit the depth: the turret and the device below it are both armed, while
  // the unmounted carrier and escort stay as they were.
  t.carrier->SendMessage(nullptr, Craft::kArmMounts, 1, 1, Craft::kSelectMounted, 0, 0);
  EXPECT_FALSE(t.carrier->battleStations);
  EXPECT_TRUE(t.turret->battleStations);
  EXPECT_TRUE(t.device->battleStations);
  EXPECT_FALSE(t.escort->battleStations);
  EXPECT_TRUE(t.carrierWeapon->sent.empty());
  ASSERT_EQ(t.turretWeapon->sent.size(), 1u);
  EXPECT_EQ(t.turretWeapon->sent[0].hops, 1);
  EXPECT_TRUE(t.escortWeapon->sent.empty());
}

// A weapon whose first fire order rearranges its craft's children: it takes the craft's last
// weapon off and puts a new one on (into the hole the taken one left).
class RearrangingWeapon : public WeaponRecorder {
 public:
  // Records first, then rearranges once: added is set from then on, and later orders return early.
  // Taking off before putting on leaves the free place at the end for the new weapon.
  void SendMessage(zObject* sender, std::int32_t id, std::int32_t hops, std::int32_t a,
                   std::int32_t b, std::int32_t c, std::int32_t d) override {
    WeaponRecorder::SendMessage(sender, id, hops, a, b, c, d);
    if (added) return;
    zObject* craft = parent;
    taken->SetParent(nullptr);
    added = std::make_unique<WeaponRecorder>();
    added->SetParent(craft);
  }
  WeaponRecorder* taken = nullptr;
  std::unique_ptr<WeaponRecorder> added;
};

TEST_F(CraftMessagesTest, AFireOrderGoesToTheChildrenThatItsWalkStartedWith) {
  // A few weapons, and more than a craft usually carries.
  for (const std::size_t count : {3u, 40u}) {
    Craft* craft = AddCraft();
    auto first = std::make_unique<RearrangingWeapon>();
    first->SetParent(craft);
    std::vector<std::unique_ptr<WeaponRecorder>> others;
    for (std::size_t i = 1; i < count; ++i) {
      others.push_back(std::make_unique<WeaponRecorder>());
      others.back()->SetParent(craft);
    }
    // The last child, so the order to the first one changes the list before the walk gets there.
    first->taken = others.back().get();
    craft->FireWeaponGroup(2, Craft::kSelectAll);
    // The taken weapon still gets the order; the one put on during the walk does not.
    EXPECT_EQ(first->sent.size(), 1u) << count;
    for (const auto& other : others) EXPECT_EQ(other->sent.size(), 1u) << count;
    ASSERT_TRUE(first->added) << count;
    EXPECT_TRUE(first->added->sent.empty()) << count;
    EXPECT_EQ(craft->children.back(), first->added.get()) << count;
    // The same walk again reaches the children as they are now.
    craft->FireWeaponGroup(2, Craft::kSelectAll);
    EXPECT_EQ(others.back()->sent.size(), 1u) << count;
    EXPECT_EQ(first->added->sent.size(), 1u) << count;
    // The weapons belong to the unique_ptrs, so they go before Clear takes the craft and its
    // children.
    first.reset();
    others.clear();
    world->Clear();
  }
}

TEST_F(CraftMessagesTest, TakeTargetByTableIndexAndDropById) {
  Craft* craft = AddCraft();
  Ball* target = AddBall(100, 0, 0);
  craft->SendMessage(nullptr, Craft::kTakeTarget, 10, world->IndexOfObject(target), 0, 0, 0);
  EXPECT_EQ(craft->GetTarget(), target);
  // Dropping compares ids, not table indexes: an id one off leaves the target in place.
  craft->SendMessage(nullptr, Craft::kDropTarget, 10, target->GetId() + 1, 0, 0, 0);
  EXPECT_EQ(craft->GetTarget(), target);
  craft->SendMessage(nullptr, Craft::kDropTarget, 10, target->GetId(), 0, 0, 0);
  EXPECT_EQ(craft->GetTarget(), nullptr);
  // A bad or empty index clears the target.
  for (std::int32_t index : {-5, 100000}) {
    // Set again each time, so there is a target for the bad index to clear.
    craft->SendMessage(nullptr, Craft::kTakeTarget, 10, world->IndexOfObject(target), 0, 0, 0);
    craft->SendMessage(nullptr, Craft::kTakeTarget, 10, index, 0, 0, 0);
    EXPECT_EQ(craft->GetTarget(), nullptr) << index;
  }
}

TEST_F(CraftMessagesTest, SharedTargetsTravelWithTenHopsAndPassOnKeepsTheCount) {
  Craft* craft = AddCraft();
  auto* child = new MessageRecorder();
  child->SetParent(craft);
  auto* armed = new Craft();
  armed->SetParent(craft);
  (new WeaponRecorder())->SetParent(armed);
  craft->JoinDimension(nullptr);
  craft->JoinDimension(world);
  Ball* target = AddBall(100, 0, 0);
  // With true the target is shared with the child craft; the plain recorder gets no message from
  // it.
  craft->SetTarget(target, true);
  EXPECT_EQ(armed->GetTarget(), target);
  EXPECT_TRUE(child->sent.empty());
  // 100103 is passed on after its handling, one hop less for the children.
  craft->SendMessage(nullptr, Craft::kTakeTarget, 10, world->IndexOfObject(target), 0, 0, 0);
  ASSERT_FALSE(child->sent.empty());
  EXPECT_EQ(child->sent.back().id, Craft::kTakeTarget);
  EXPECT_EQ(child->sent.back().hops, 9);
}

class RateCraft : public Craft {
 public:
  float Pitch() const { return pitchRate_; }
};

TEST_F(CraftMessagesTest, ManualTurnsUseTurnRateAndMass) {
  auto* craft = new RateCraft();
  craft->JoinDimension(world);
  craft->turnRate = 2.0f;
  craft->dryMass = 50.0f;
  craft->hydrogen = 0.0f;
  // The mass is 50 + 0 after this, which makes the expected rate 5 / 50 = 0.1.
  craft->UpdateMass();
  craft->SendMessage(nullptr, 700003, 1, 0, 0, 0, 0);
  // AddTorque(0, 5, 0) turns the pitch rate by 5 / mass.
  EXPECT_FLOAT_EQ(craft->Pitch(), 5.0f / 50.0f);
}

TEST_F(CraftMessagesTest, CommandEventsWithoutAHandlerWarn) {
  Craft* craft = AddCraft();
  CommandEvent known(800004, nullptr, 1, craft, "mood", "calm", "", "");
  craft->HandleEvent(&known);
  EXPECT_STREQ(craft->GetText("mood").GetText(), "calm");
  CommandEvent unknown(123456, nullptr, 1, craft, "", "", "", "");
  craft->HandleEvent(&unknown);
  Console* console = engine->console;
  ASSERT_NE(console, nullptr);
  EXPECT_EQ(console->GetLine(console->GetLineCount() - 1).text,
            "Warning: No message 123456 with parameters (const *char) defined");
}

TEST_F(CraftMessagesTest, AimingFiresOnlyWithinFiveHundredthsOfARadian) {
  // Just inside and just outside the cone (float rounding blurs the exact edge).
  for (float angle : {0.0495f, 0.0505f}) {
    Craft* craft = AddCraft();
    auto* weapon = new WeaponRecorder();
    weapon->SetParent(craft);
    weapon->JoinDimension(world);
    // The distance stays 1000 and just the angle changes: 0.0495 puts the target at x = 49.5, z =
    // 998.8, and 0.0505 at x = 50.5.
    Ball* target = AddBall(1000.0 * std::sin(angle), 0, 1000.0 * std::cos(angle));
    craft->SetTarget(target, false);
    craft->Update(0.0f);
    // A zero step leaves the craft no time to turn, so the angle to the target is still the one
    // placed above.
    craft->AimAtTarget(0.0f, true);
    if (angle < 0.05f) {
      // One order for each of the groups 0 to 3, meant for the weapons of unmounted crafts.
      ASSERT_EQ(weapon->sent.size(), 4u);
      for (std::int32_t g = 0; g < 4; ++g) {
        EXPECT_EQ(weapon->sent[static_cast<std::size_t>(g)].a, g);
        EXPECT_EQ(weapon->sent[static_cast<std::size_t>(g)].b, Craft::kSelectUnmounted);
      }
    } else {
      EXPECT_TRUE(weapon->sent.empty());
    }
    world->Clear();
  }
}

TEST_F(CraftMessagesTest, AimingStopsWithoutAResolvableTarget) {
  Craft* craft = AddCraft();
  auto* weapon = new WeaponRecorder();
  weapon->SetParent(craft);
  weapon->JoinDimension(world);
  Ball* target = AddBall(0, 0, 1000);
  craft->SetTarget(target, false);
  // The target stood straight ahead, inside the firing cone. Deleting it leaves the craft with a
  // handle that resolves to nothing; the zero handle below is the other such case.
  delete target;
  craft->AimAtTarget(1.0f, true);
  craft->targetHandle = ObjectHandle{0, 0};
  craft->AimAtTarget(1.0f, true);
  EXPECT_TRUE(weapon->sent.empty());
}

}  // namespace

namespace {

class EventRecorder : public Craft {
 public:
  // Notes the code before passing the event on, so the list shows what arrived here and Craft
  // still does its own routing.
  void HandleEvent(Message* event) override {
    codes.push_back(event->GetCode());
    Craft::HandleEvent(event);
  }
  std::vector<std::int32_t> codes;
};

TEST_F(CraftMessagesTest, EventsForTheWingCommanderGoToIt) {
  auto* leader = new EventRecorder();
  leader->JoinDimension(world);
  Craft* wingman = AddCraft(nullptr, 100, 0, 0);
  auto* child = new EventRecorder();
  child->SetParent(wingman);
  child->JoinDimension(world);
  wingman->InitWingCommander(leader);
  // -999003 addresses the wing commander instead of an object id, so the event goes to the leader
  // and skips the wingman's own child.
  CommandEvent report(800004, nullptr, 5, -999003, "status", "fine", "", "");
  wingman->HandleEvent(&report);
  ASSERT_EQ(leader->codes.size(), 1u);
  EXPECT_TRUE(child->codes.empty());
  // Addressed to the wingman's own id, the event goes down to its child, and the leader's count
  // stays at one.
  CommandEvent other(800004, nullptr, 5, wingman->GetId(), "status", "fine", "", "");
  wingman->HandleEvent(&other);
  EXPECT_EQ(leader->codes.size(), 1u);
  EXPECT_EQ(child->codes.size(), 1u);
}

}  // namespace
