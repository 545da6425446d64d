/*
 * Exercises the behaviour that craft components share: starting state, numbered messages, the
 * countdown, positions and cloning. Messages enter either as a CommandEvent through HandleEvent or
 * directly through SendMessage. Their effect is read from the component itself, from a Probe that
 * logs what its handler receives, or from a MessageRecorder attached as child or as reply target.
 * Holding a component is itself done by message (101003 holds, 101004 releases), so several tests
 * depend on the messages sent before a check.
 */
#include <gtest/gtest.h>

#include "craft/craft_component.h"
#include "object/message.h"
#include "tests/craft/craft_fixture.h"

namespace {

// A component that records what reaches its numbered-message handler.
class Probe : public CraftComponent {
 public:
  Probe() : CraftComponent("probe", "") {}
  void SendMessage(zObject* sender, std::int32_t id, std::int32_t hops, std::int32_t a,
                   std::int32_t b, std::int32_t c, std::int32_t d) override {
    ids.push_back(id);
    senders.push_back(sender);
    // The base handler still runs after the recording, so holding, replying and forwarding to
    // children work in a Probe as in a plain component.
    CraftComponent::SendMessage(sender, id, hops, a, b, c, d);
  }
  std::vector<std::int32_t> ids;
  std::vector<zObject*> senders;
};

using ComponentTest = CraftTest;

TEST_F(ComponentTest, NewComponentsAreWholeActiveAndNeverCollide) {
  CraftComponent plain;
  CraftComponent named("unit", "");
  for (CraftComponent* c : {&plain, &named}) {
    EXPECT_FLOAT_EQ(c->GetHitpoints(), 100.0f);
    EXPECT_FLOAT_EQ(c->GetMaxHitpoints(), 100.0f);
    EXPECT_TRUE(c->IsDeviceActive());
    EXPECT_TRUE(c->HasNoCollision());
    EXPECT_EQ(c->GetTypeCode(), CraftComponent::kTypeComponent);
  }
}

TEST_F(ComponentTest, ComponentCodesFromACommandEventReachTheHandlerWithTheSender) {
  Craft* craft = AddCraft();
  Probe probe;
  probe.SetParent(craft);
  EXPECT_EQ(probe.GetOwner(), craft);
  EXPECT_EQ(probe.GetWorld(), world);
  // One code inside the component range and one on either side of it: only 101050 may arrive, and
  // exactly once.
  for (std::int32_t code : {101050, 100999, 101100}) {
    probe.ids.clear();
    CommandEvent event(code, craft, 5, nullptr, "", "", "", "");
    probe.HandleEvent(&event);
    if (code == 101050) {
      ASSERT_EQ(probe.ids.size(), 1u) << code;
      EXPECT_EQ(probe.senders[0], craft);
    } else {
      EXPECT_TRUE(probe.ids.empty()) << code;
    }
  }
}

TEST_F(ComponentTest, StatusHoldAndReleaseNeverReachTheChildren) {
  Probe probe;
  auto* child = new MessageRecorder();
  child->SetParent(&probe);
  // The loop ends with the release 101004, so the probe is not held when the explicit hold and
  // release below are checked.
  for (std::int32_t id = 101001; id <= 101004; ++id) probe.SendMessage(nullptr, id, 5, 0, 0, 0, 0);
  EXPECT_TRUE(child->sent.empty());
  probe.SendMessage(nullptr, 101003, 5, 0, 0, 0, 0);
  EXPECT_TRUE(probe.IsHeld());
  probe.SendMessage(nullptr, 101004, 5, 0, 0, 0, 0);
  EXPECT_FALSE(probe.IsHeld());
  probe.SendMessage(nullptr, 101050, 5, 0, 0, 0, 0);
  ASSERT_EQ(child->sent.size(), 1u);
  // Forwarding costs one hop: sent with 5, the message reaches the child with 4.
  EXPECT_EQ(child->sent[0].hops, 4);
  // Detach before deleting, or the probe would be left with a pointer to a freed child.
  child->SetParent(nullptr);
  delete child;
}

TEST_F(ComponentTest, StatusRepliesGoOnlyToAReplyTarget) {
  Probe probe;
  MessageRecorder target;
  probe.SendMessage(nullptr, 101001, 1, 0, 0, 0, 0);
  EXPECT_TRUE(target.sent.empty());
  probe.SetReplyTarget(&target);
  probe.SendMessage(nullptr, 101001, 1, 0, 0, 0, 0);
  probe.SendMessage(nullptr, 101003, 1, 0, 0, 0, 0);
  probe.SendMessage(nullptr, 101001, 1, 0, 0, 0, 0);
  // Three messages give two replies, as the hold itself is not answered. The same query 101001
  // yields 101002 while free and 101005 while held. A reply starts with 10 hops of its own,
  // whatever the query carried.
  ASSERT_EQ(target.sent.size(), 2u);
  EXPECT_EQ(target.sent[0].id, 101002);
  EXPECT_EQ(target.sent[0].a, 100);
  EXPECT_EQ(target.sent[0].hops, 10);
  EXPECT_EQ(target.sent[1].id, 101005);
}

TEST_F(ComponentTest, CountdownRunsDownUnlessHeld) {
  CraftComponent unit;
  unit.SetComponentCountdown(0.5f);
  unit.Update(0.2f);
  EXPECT_FLOAT_EQ(unit.GetComponentCountdown(), 0.3f);
  unit.SendMessage(nullptr, 101003, 1, 0, 0, 0, 0);
  unit.Update(0.2f);
  // Running on would have left 0.1; held, the countdown reads 1.0 after the update.
  EXPECT_FLOAT_EQ(unit.GetComponentCountdown(), 1.0f);
}

TEST_F(ComponentTest, PositionFollowsTheOwnerTurnedWithIt) {
  CraftComponent loose;
  loose.SetPosition(Position::FromDoubles(3, 4, 5));
  const Vector alone = WorldUnitsBetween(loose.GetPosition(), Position());
  EXPECT_FLOAT_EQ(alone.x, 3.0f);
  EXPECT_FLOAT_EQ(alone.z, 5.0f);

  Craft* craft = AddCraft(nullptr, 100, 0, 0);
  craft->SetDirection(Rotation(Vector(0.0f, 1.0f, 0.0f), 1.5707964f));
  CraftComponent unit;
  unit.SetParent(craft);
  unit.SetPosition(Position::FromDoubles(0, 0, 10));
  // The ten units along z are turned by the craft's own rotation instead of being written out, so
  // the check does not depend on the sign of the quarter turn. Subtracting the craft's position
  // removes its offset of 100 on x.
  Vector expected(0.0f, 0.0f, 10.0f);
  expected.Rotate(craft->GetWorldDirection());
  const Vector at = WorldUnitsBetween(unit.GetPosition(), craft->GetPosition());
  EXPECT_NEAR(at.x, expected.x, 1e-3f);
  EXPECT_NEAR(at.z, expected.z, 1e-3f);
}

TEST_F(ComponentTest, CloneCopiesTheStateButNotTheOwner) {
  Craft* craft = AddCraft();
  CraftComponent source("unit", "");
  source.SetParent(craft);
  // Held and inactive both differ from a new component's state, so a copy that was merely
  // constructed afresh would fail.
  source.SendMessage(nullptr, 101003, 1, 0, 0, 0, 0);
  source.Deactivate();
  auto* copy = static_cast<CraftComponent*>(source.Duplicate());
  EXPECT_EQ(copy->GetTypeCode(), CraftComponent::kTypeComponent);
  EXPECT_TRUE(copy->IsHeld());
  EXPECT_FALSE(copy->IsDeviceActive());
  EXPECT_EQ(copy->GetOwner(), nullptr);
  // Without an owner the copy belongs to no craft, so the test has to delete it.
  delete copy;
}

}  // namespace
