// The speed dial and the fuel bar: where they stand, the lit range they send to the 2D scene,
// empty gauges without a maximum, the dirty rules and the number text.
#include <gtest/gtest.h>

#include <cmath>

#include "cockpit/hud/gauge_panel.h"
#include "tests/cockpit/hud/hud_panel_fixture.h"

namespace {

using Kind = plat::render::Item2D::Kind;

// Builds the dial and the bar as the HUD does, sets value and maximum, and compares the first lit
// vertex with the vertices that reach the 2D scene in a drawn frame. Both gauges turn the share of
// value to maximum into a start index within their own range, and the lit part is a short run of
// vertices from there. Expected positions are worked out from the anchor, so the placement test
// underpins the drawing tests.
class GaugePanelTest : public HudPanelTest {
 protected:
  // The HUD's two gauges, aligned centred at the bottom of the screen.
  GaugePanel* Dial() {
    // The fixture owns the gauge, and a second call deletes the one before it, so an earlier
    // pointer must not be kept. Loops use this to start each case with a fresh gauge.
    dial_ = std::make_unique<GaugePanel>("m/s", 1.0f, 1.0f, 128.0f, 31);
    dial_->SetAlignment(engine, 1, 2);
    return dial_.get();
  }
  GaugePanel* Bar() {
    bar_ = std::make_unique<GaugePanel>(-80.0f, 1.0f, 128.0f, 128.0f, 110, 10, 64);
    bar_->SetAlignment(engine, 1, 2);
    return bar_.get();
  }
  // The lit vertex list of one drawn frame.
  plat::render::Item2D LitPart(GaugePanel* gauge) {
    const auto lists = ItemsOf(DrawFrame(gauge), Kind::VertexList);
    EXPECT_EQ(lists.size(), 1u);
    // An empty item stands in when nothing was drawn, so a failed count does not go on to index an
    // empty vector.
    return lists.empty() ? plat::render::Item2D() : lists[0];
  }

 private:
  std::unique_ptr<GaugePanel> dial_, bar_;
};

TEST_F(GaugePanelTest, TheHudsGaugesStandCentredAtTheBottom) {
  GaugePanel* dial = Dial();
  EXPECT_EQ(dial->GetLayout(), GaugePanel::kDial);
  EXPECT_EQ(dial->GetWidth(), 256);
  // x = (1024 - 256) / 2 - 6, y = 768 - 256 - 3; anchor = (x + 128 + 1, y + 192 + 1).
  EXPECT_FLOAT_EQ(dial->GetAnchor().x, 507.0f);
  // In numbers: x = 384 - 6 = 378 and 378 + 129 = 507; y = 509 and 509 + 193 = 702. Later tests
  // reuse this anchor.
  EXPECT_FLOAT_EQ(dial->GetAnchor().y, 702.0f);
  GaugePanel* bar = Bar();
  EXPECT_EQ(bar->GetLayout(), GaugePanel::kBar);
  // x = (1024 - 128) / 2 - 6, y = 768 - 128 - 3; anchor = (x - 80, y + 1).
  EXPECT_FLOAT_EQ(bar->GetAnchor().x, 362.0f);
  // Here x = 448 - 6 = 442 and 442 - 80 = 362; y = 637 and 637 + 1 = 638.
  EXPECT_FLOAT_EQ(bar->GetAnchor().y, 638.0f);
}

TEST_F(GaugePanelTest, TheDialsWedgeRunsFromTheFirstToTheLastArcVertex) {
  struct Case {
    float value, maximum;
    std::int32_t first;
  };
  // The index is 1 plus the whole part of 29 times the share. Half gives 14.5, so 15; 0.034 gives
  // 0.986 and stays at 1, while 0.035 gives 1.015 and moves to 2.
  const Case cases[] = {{0.0f, 1.0f, 1},   {1.0f, 1.0f, 30},  {0.5f, 1.0f, 15},
                        {0.034f, 1.0f, 1}, {0.035f, 1.0f, 2}, {250.0f, 500.0f, 15}};
  for (const Case& c : cases) {
    GaugePanel* dial = Dial();
    dial->SetMaximum(c.maximum);
    dial->SetValue(c.value);
    EXPECT_EQ(dial->LitFirstVertex(), c.first) << c.value;
    const auto lit = LitPart(dial);
    // Eleven vertices are expected as long as ten more follow the first; at a full dial the range
    // is cut to vertex 30 alone.
    const auto litVertices = VerticesOf(lit);
    EXPECT_EQ(lit.listKind, 6);
    // The range (first, first + 10) ends at the list's last vertex (30).
    ASSERT_EQ(litVertices.size(),
              static_cast<std::size_t>(std::min(c.first + 10, 30) - c.first + 1))
        << c.value;
    // Vertex i lies on the arc at 207 degrees less (i - 1) steps of 234 / 29 degrees.
    const float t = 3.6128316f - static_cast<float>(c.first - 1) * 4.0840702f / 29.0f;
    EXPECT_NEAR(litVertices[0].position.x, 507.0f + std::cos(t) * 64.0f, 1e-3f) << c.value;
    // Screen y grows downwards, hence the minus before the sine.
    EXPECT_NEAR(litVertices[0].position.y, 702.0f - std::sin(t) * 64.0f, 1e-3f) << c.value;
  }
}

TEST_F(GaugePanelTest, TheFuelBarsBandStartsAtNinePlusFiftyTimesTheShare) {
  struct Case {
    float value, maximum;
    std::int32_t first;
  };
  // A tenth of the tank adds 5 to the 9 of an empty one, giving 14; a half adds 25, giving 34.
  const Case cases[] = {
      {0.0f, 80.0f, 9}, {40.0f, 80.0f, 34}, {80.0f, 80.0f, 59}, {8.0f, 80.0f, 14}};
  for (const Case& c : cases) {
    GaugePanel* bar = Bar();
    bar->SetMaximum(c.maximum);
    bar->SetValue(c.value);
    EXPECT_EQ(bar->LitFirstVertex(), c.first) << c.value;
    const auto lit = LitPart(bar);
    const auto litVertices = VerticesOf(lit);
    EXPECT_EQ(lit.listKind, 5);
    ASSERT_EQ(litVertices.size(), 11u) << c.value;
    // Vertex first is on row first / 2 (t = 1 - row x 2 / 64), on the right for odd ones.
    const float t = 1.0f - static_cast<float>(c.first / 2) * 2.0f / 64.0f;
    // Two vertices share a row. For 59 the row is 29 and t is 0.09375, so the point is on the
    // right at x 490, y 650: a fuller bar starts higher up.
    EXPECT_FLOAT_EQ(litVertices[0].position.x, 362.0f + (c.first % 2 ? 128.0f : 0.0f));
    EXPECT_FLOAT_EQ(litVertices[0].position.y, 638.0f + 128.0f * t) << c.value;
  }
}

TEST_F(GaugePanelTest, AGaugeWithoutAMaximumIsEmptyAndAValueBeyondItStaysInRange) {
  struct Case {
    bool dial;
    float value, maximum;
    std::int32_t first;
  };
  // A maximum of zero or less reads as empty, whatever the value. Otherwise the share is held
  // between empty and full. NaN needs its own row because it fails every ordered comparison and
  // has no defined conversion to an integer.
  const Case cases[] = {
      {false, 5.0f, 0.0f, 9},  // a craft without hydrogen capacity
      {false, 0.0f, 0.0f, 9},    {true, 0.5f, 0.0f, 1},  {false, 5.0f, -1.0f, 9},
      {false, 90.0f, 80.0f, 59}, {true, 2.0f, 1.0f, 30}, {true, -1.0f, 1.0f, 1},
      {false, NAN, 80.0f, 9},
  };
  for (const Case& c : cases) {
    GaugePanel* gauge = c.dial ? Dial() : Bar();
    gauge->SetMaximum(c.maximum);
    gauge->SetValue(c.value);
    EXPECT_EQ(gauge->LitFirstVertex(), c.first) << c.value << " of " << c.maximum;
    // Even an empty gauge still sends a lit part.
    EXPECT_FALSE(VerticesOf(LitPart(gauge)).empty());
  }
}

TEST_F(GaugePanelTest, OnlyChangesMarkTheGaugeDirtyButANumberAlwaysDoes) {
  GaugePanel* dial = Dial();
  DrawFrame(dial);
  EXPECT_FALSE(dial->IsDirty());
  // These match what a fresh gauge already holds, so they must not cause a redraw.
  dial->SetValue(0.0f);
  dial->SetMaximum(1.0f);
  dial->SetFont(font);
  EXPECT_FALSE(dial->IsDirty());
  dial->SetValue(0.25f);
  EXPECT_TRUE(dial->IsDirty());
  DrawFrame(dial);
  EXPECT_FALSE(dial->IsDirty());
  // Unlike the value, a number marks the gauge dirty without any comparison.
  dial->SetNumber(0.0f);
  EXPECT_TRUE(dial->IsDirty());
}

TEST_F(GaugePanelTest, TheDialDrawsItsBackgroundThenTheWedgeThenTheTruncatedNumber) {
  GaugePanel* dial = Dial();
  dial->SetFont(font);
  // Rounding would print 100, so 99.9 tells truncation apart from it.
  dial->SetNumber(99.9f);
  const auto items = DrawFrame(dial);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].kind, Kind::Sprite);
  EXPECT_EQ(items[0].material, engine->FindMaterial("function-panel-nogauge"));
  // The dial's background is centred on the anchor, half its 128 pixels to each side.
  EXPECT_FLOAT_EQ(items[0].x, 507.0f - 64.0f);
  EXPECT_FLOAT_EQ(items[0].y, 702.0f - 64.0f);
  EXPECT_FLOAT_EQ(items[0].w, 128.0f);
  EXPECT_EQ(items[1].kind, Kind::VertexList);
  EXPECT_EQ(items[1].material, engine->FindMaterial("function-panel-gauge"));
  ASSERT_EQ(font->printed.size(), 1u);
  EXPECT_EQ(font->printed[0].text, "99m/s");
  EXPECT_EQ(font->printed[0].x, 507);
  // 702 + 44.8 = 746.8, cut to 746.
  EXPECT_EQ(font->printed[0].y, static_cast<int>(702.0f + 128.0f * 0.35f));
  EXPECT_EQ(font->printed[0].align, 1);
}

TEST_F(GaugePanelTest, TheFuelBarHasNoTextAndItsBackgroundTakesTheWidgetsSize) {
  GaugePanel* bar = Bar();
  const auto items = DrawFrame(bar);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].material, engine->FindMaterial("vnogauge"));
  // Unlike the dial's, this background has its left edge on the anchor.
  EXPECT_FLOAT_EQ(items[0].x, 362.0f);
  EXPECT_FLOAT_EQ(items[0].h, 128.0f);
  EXPECT_EQ(items[1].material, engine->FindMaterial("vgauge"));
  EXPECT_TRUE(font->printed.empty());
}

}  // namespace
