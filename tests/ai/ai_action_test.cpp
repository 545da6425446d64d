// The order base and the composite order: results, finish events, the composite's pace and
// its ownership of its sub-orders, and the end of the waits on a deleted order.
#include <memory>

#include "ai/ai_action_composite.h"
#include "script/script_thread.h"
#include "tests/ai/ai_mind_fixture.h"

namespace {

class AIActionTest : public AIMindTest {
 protected:
  void SetUp() override {
    AIMindTest::SetUp();
    craft = Member(nullptr, "crafts.talker", 0);
    mind = MindOf(craft);
  }
  Craft* craft = nullptr;
  AIMind* mind = nullptr;
};

TEST_F(AIActionTest, ResultVariableIsAddedThenOverwrittenAndAnEmptyNameWritesNothing) {
  AIAction order;
  order.ReportResultNumber(mind, 3.0);
  EXPECT_LT(craft->FindIndex(""), 0);
  order.SetResultVariable("outcome");
  order.ReportResultNumber(mind, 2.0);
  EXPECT_EQ(craft->GetNumber("outcome"), 2.0);
  order.ReportResultNumber(mind, 5.0);
  EXPECT_EQ(craft->GetNumber("outcome"), 5.0);
  order.ReportResult(mind, "done");
  EXPECT_STREQ(craft->GetText("outcome").GetText(), "done");
  order.ReportResultNumber(nullptr, 1.0);  // no mind: nothing
  EXPECT_STREQ(craft->GetText("outcome").GetText(), "done");
  EXPECT_FALSE(order.Update(mind, kDt)) << "the base never finishes";
  EXPECT_TRUE(order.interruptible);
}

// Each case: the steps on which the sub-orders finish, and the frame on which the composite
// finishes (one frame after its last sub-order, at most one sub-order a frame).
TEST_F(AIActionTest, CompositeRunsItsSubOrdersOneAfterAnotherAndOwnsThem) {
  const struct {
    std::vector<int> finishOn;
    int finishedOnFrame;
  } cases[] = {{{}, 1}, {{1}, 2}, {{1, 1}, 3}, {{2, 1}, 4}, {{3, 2, 1}, 7}};
  for (const auto& c : cases) {
    log.clear();
    auto composite = std::make_unique<AIActionComposite>();
    composite->SetResultVariable("composite_result");
    craft->SetNumberOrAdd("composite_result", 0.0);
    for (std::size_t i = 0; i < c.finishOn.size(); ++i) {
      composite->AddSubAction(Order(std::to_string(i).c_str(), c.finishOn[i]));
    }
    int frame = 0;
    while (frame < 20 && !composite->Update(mind, kDt)) ++frame;
    EXPECT_EQ(frame + 1, c.finishedOnFrame);
    EXPECT_EQ(craft->GetNumber("composite_result"), 1.0);
    EXPECT_EQ(composite->GetPosition(), static_cast<int>(c.finishOn.size()));
    const std::size_t logged = log.size();
    composite.reset();
    EXPECT_EQ(log.size() - logged, c.finishOn.size()) << "each sub-order deleted once";
  }
}

TEST_F(AIActionTest, CompositeRemovesAndResetsByDeletingItsSubOrders) {
  AIActionComposite composite;
  LoggedOrder* first = Order("first", 1);
  composite.AddSubAction(first);
  composite.AddSubAction(first);  // held once
  composite.AddSubAction(nullptr);
  composite.AddSubAction(Order("second", 1));
  EXPECT_EQ(composite.GetSubActionCount(), 2);
  composite.RemoveSubAction(first);
  EXPECT_EQ(composite.GetSubActionCount(), 1);
  EXPECT_EQ(log.back(), "first:deleted");
  composite.Reset();
  EXPECT_EQ(composite.GetSubActionCount(), 0);
  EXPECT_EQ(log.back(), "second:deleted");
  EXPECT_TRUE(composite.Update(mind, kDt));
}

TEST_F(AIActionTest, DeletingAnOrderEndsTheWaitOfEveryThreadOnIt) {
  auto order = std::make_unique<AIAction>();
  const std::int32_t id = order->GetId();
  ScriptThread one(nullptr, nullptr, nullptr), two(nullptr, nullptr, nullptr);
  one.AddPendingAction(id);
  two.AddPendingAction(id);
  two.AddPendingAction(id + 1000);
  order.reset();
  EXPECT_FALSE(one.HasPendingActions());
  EXPECT_FALSE(two.IsWaitingFor(id));
  EXPECT_TRUE(two.IsWaitingFor(id + 1000));
  two.RemovePendingAction(id + 1000);
}

}  // namespace
