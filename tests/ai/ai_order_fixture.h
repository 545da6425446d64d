// The orders' fixture: the AI world with blue and red sides at war, crafts of a set radius
// without models, and orders run by a real mind or stepped by hand.
#pragma once

#include <cmath>

#include "ai/ai_action.h"
#include "ai/ai_mind.h"
#include "tests/ai/ai_mind_fixture.h"

// A craft of a set radius (it has no model to measure).
class RoundCraft : public Craft {
 public:
  explicit RoundCraft(float radius, const char* configText = "") : Craft("", configText, nullptr) {
    radius_ = radius;
    radiusComputed_ = true;
  }
  // Points the craft along the direction at once, its axes with it.
  void Face(const Vector& direction) {
    const Vector d = direction.GetNormalized();
    const Vector up = std::fabs(d.y) < 0.9f ? Vector(0, 1, 0) : Vector(1, 0, 0);
    TurnTowards(d, up - d * d.GetDotWith(up), 100.0f);
    RebuildAxes();
  }
};

class OrderTest : public AIMindTest {
 protected:
  void SetUp() override {
    AIMindTest::SetUp();
    blue = Side("blue");
    red = Side("red");
    blue->SetEnemy(red);
    red->SetEnemy(blue);
  }

  // A craft of the side and radius at x, y, z, with a top speed of 500 and a turn rate of 1.
  RoundCraft* Ship(Affiliation* side, float radius, double x, double y = 0, double z = 0) {
    auto* craft = new RoundCraft(radius);
    craft->SetAffiliation(side);
    craft->SetPosition(Position::FromDoubles(x, y, z));
    craft->JoinDimension(world);
    craft->maxSublightVelocity = 500.0f;
    craft->turnRate = 1.0f;
    return craft;
  }

  // The craft's mind (made when missing) runs the order now.
  AIMind* Give(Craft* craft, AIAction* order) {
    AIMind* mind = AsAIMind(craft->aiMind);
    if (!mind) mind = MindOf(craft);
    mind->SubmitAction(order, true);
    return mind;
  }

  Affiliation* blue = nullptr;
  Affiliation* red = nullptr;
};
