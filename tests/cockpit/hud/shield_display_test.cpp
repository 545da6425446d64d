// The shield display: ring halves filled by level, percentages that read as the rings, the hull
// percentage and icon tint, what shows for crafts without a shield and for other objects, the
// drawing order and places, and generators and hulls without a maximum.
#include <gtest/gtest.h>

#include "cockpit/hud/shield_display.h"
#include "cockpit/player_action.h"
#include "craft/shield_generator.h"
#include "tests/cockpit/hud/hud_panel_fixture.h"
#include "ui/drawing/drawing_helpers.h"

namespace {

using Kind = plat::render::Item2D::Kind;

class ShieldDisplayTest : public HudPanelTest {
 protected:
  // The display as a status window makes it: ring centre (50, 50) in its parent, 128 pixels.
  ShieldDisplay* Display() {
    auto* display = new ShieldDisplay(50, 50, 128.0f);
    display->LoadImages(engine, ShieldDisplay::kInnerImage, ShieldDisplay::kOuterImage);
    display->SetParent(parent);
    display->SetFont(font);
    display->SetVisible(true);
    return display;
  }
  // A craft for a "crafts." file, else a plain object, placed ahead.
  WorldObject* Place(const char* config) {
    return std::string(config).rfind("crafts.", 0) == 0 ? AddCraft(config, 0, 0, 500)
                                                        : AddObject(config, 0, 0, 500);
  }
  // A craft of the file with its shield halves and balance set.
  Craft* Shielded(const char* config, float front, float rear, float balance = 0.5f) {
    Craft* craft = AddCraft(config, 0, 0, 500);
    if (ShieldGenerator* generator = craft->GetShieldGenerator()) {
      generator->SetBalance(balance);
      generator->SetHalves(rear, front);
    }
    return craft;
  }
};

TEST_F(ShieldDisplayTest, EachHalfFillsItsInnerRingThenItsOuterRing) {
  struct Case {
    float energy, inner, outer;
  };
  // Capacity 200: level = energy x 2 / 200.
  const Case cases[] = {{0.0f, 1.0f, 1.0f},  {25.0f, 0.5f, 1.0f},  {50.0f, 0.0f, 1.0f},
                        {75.0f, 0.0f, 0.5f}, {100.0f, 0.0f, 0.0f}, {150.0f, 0.0f, 0.0f}};
  ShieldDisplay* display = Display();
  for (const Case& c : cases) {
    display->SetObject(Shielded("crafts.hudship", c.energy, 100.0f - c.energy / 2.0f));
    EXPECT_FALSE(display->AreRingsHidden());
    EXPECT_FLOAT_EQ(display->GetFrontInner()->GetTransparency(), c.inner) << c.energy;
    EXPECT_FLOAT_EQ(display->GetFrontOuter()->GetTransparency(), c.outer) << c.energy;
    const Color innerColor = GetLevelColor(1.0f - c.inner);
    EXPECT_FLOAT_EQ(display->GetFrontInner()->GetColor().g, innerColor.g) << c.energy;
    EXPECT_FLOAT_EQ(display->GetFrontInner()->GetColor().b, innerColor.b) << c.energy;
    EXPECT_FLOAT_EQ(display->GetFrontOuter()->GetColor().b, GetLevelColor(1.0f - c.outer).b);
    display->SetObject(Shielded("crafts.hudship", 0.0f, c.energy));
    EXPECT_FLOAT_EQ(display->GetRearInner()->GetTransparency(), c.inner) << c.energy;
    EXPECT_FLOAT_EQ(display->GetRearOuter()->GetTransparency(), c.outer) << c.energy;
  }
}

TEST_F(ShieldDisplayTest, PercentagesReadAsTheRingsThroughTheShieldBalanceKey) {
  struct Case {
    const char* balance;
    const char* frontText;  // 100 % = a full ring
    const char* rearText;
  };
  // Capacity 200 at full strength: the key cycles bow (150 front / 50 rear), rear (50 / 150)
  // and equal (100 / 100); each text reads its half's rings.
  const Case cases[] = {
      {"towards bow", "100%", "50%"}, {"towards rear", "50%", "100%"}, {"equal", "100%", "100%"}};
  Craft* craft = AddCraft("crafts.hudship", 0, 0, 500);
  MakePlayer(craft);
  ShieldGenerator* generator = craft->GetShieldGenerator();
  ASSERT_NE(generator, nullptr);
  generator->SetHalves(100.0f, 100.0f);
  ShieldDisplay* display = Display();
  for (const Case& c : cases) {
    PerformPlayerAction(30, 0, 0);
    display->SetObject(craft);
    EXPECT_EQ(display->GetFrontText(), c.frontText) << c.balance;
    EXPECT_EQ(display->GetRearText(), c.rearText) << c.balance;
    // The rings say the same: a full half shows its outer ring opaque.
    EXPECT_EQ(display->GetFrontOuter()->GetTransparency() == 0.0f,
              std::string(c.frontText) == "100%")
        << c.balance;
    EXPECT_EQ(display->GetRearOuter()->GetTransparency() == 0.0f, std::string(c.rearText) == "100%")
        << c.balance;
  }
  // Energy below zero reads 0 %.
  generator->SetHalves(40.4f, -10.0f);
  display->SetObject(craft);
  EXPECT_EQ(display->GetFrontText(), "0%");
  EXPECT_EQ(display->GetRearText(), "40%");
}

TEST_F(ShieldDisplayTest, AGeneratorWithoutCapacityShowsEmptyRingsAtZeroPercent) {
  ShieldDisplay* display = Display();
  display->SetObject(Shielded("crafts.bare", 10.0f, 10.0f));
  EXPECT_FALSE(display->AreRingsHidden());
  for (RenderMaterial* ring : {display->GetFrontInner(), display->GetFrontOuter(),
                               display->GetRearInner(), display->GetRearOuter()}) {
    EXPECT_FLOAT_EQ(ring->GetTransparency(), 1.0f);
  }
  EXPECT_EQ(display->GetFrontText(), "0%");
  EXPECT_EQ(display->GetRearText(), "0%");
}

TEST_F(ShieldDisplayTest, TheHullPercentageIsClampedAndTintsTheIcon) {
  struct Case {
    const char* config;
    float hitpoints;
    const char* text;
  };
  const Case cases[] = {{"crafts.hudbare", 50.0f, "50%"},
                        {"crafts.hudbare", 150.0f, "100%"},
                        {"crafts.hudbare", -20.0f, "0%"},
                        {"objects.hudwreck", 5.0f, "0%"}};  // no maximum
  ShieldDisplay* display = Display();
  for (const Case& c : cases) {
    WorldObject* object = Place(c.config);
    object->SetHitpoints(c.hitpoints);
    display->SetObject(object);
    EXPECT_EQ(display->GetHullText(), c.text) << c.config << " " << c.hitpoints;
    const float level = std::stof(c.text) / 100.0f;
    EXPECT_FLOAT_EQ(display->GetIcon()->GetColor().r, GetLevelColorGreen(level).r) << c.text;
    EXPECT_FLOAT_EQ(display->GetIcon()->GetColor().g, GetLevelColorGreen(level).g) << c.text;
  }
}

TEST_F(ShieldDisplayTest, RingsThenIconThenTextsStandAroundTheCentre) {
  ShieldDisplay* display = Display();
  display->SetObject(Shielded("crafts.hudship", 100.0f, 50.0f));
  const auto lists = ItemsOf(DrawFrame(parent), Kind::VertexList);
  ASSERT_EQ(lists.size(), 5u);
  const RenderMaterial* order[] = {display->GetRearOuter(), display->GetRearInner(),
                                   display->GetFrontOuter(), display->GetFrontInner(),
                                   engine->FindMaterial("hudship-icon")};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(lists[i].material, order[i]) << i;
  // Upper half of the rings above the centre (50, 50), lower half below, icon 64 x 64 around it.
  EXPECT_EQ(lists[0].listId, display->GetUpperQuad());
  EXPECT_FLOAT_EQ(VerticesOf(lists[0])[0].position.x, -14.0f);
  EXPECT_FLOAT_EQ(VerticesOf(lists[0])[0].position.y, -14.0f);
  EXPECT_FLOAT_EQ(VerticesOf(lists[0])[5].position.y, 50.0f);
  EXPECT_EQ(lists[2].listId, display->GetLowerQuad());
  EXPECT_FLOAT_EQ(VerticesOf(lists[2])[5].position.x, 114.0f);
  EXPECT_FLOAT_EQ(VerticesOf(lists[2])[5].position.y, 114.0f);
  EXPECT_FLOAT_EQ(VerticesOf(lists[2])[5].u, 1.0f);
  EXPECT_FLOAT_EQ(VerticesOf(lists[4])[0].position.x, 18.0f);
  EXPECT_FLOAT_EQ(VerticesOf(lists[4])[5].position.y, 82.0f);
  ASSERT_EQ(font->printed.size(), 3u);
  EXPECT_EQ(font->printed[0].text, "100%");
  EXPECT_EQ(font->printed[0].x, 47);
  EXPECT_EQ(font->printed[0].y, 87);
  EXPECT_EQ(font->printed[1].text, "50%");
  EXPECT_EQ(font->printed[1].y, 15);
  EXPECT_EQ(font->printed[2].text, "100%");
  EXPECT_EQ(font->printed[2].y, 50);
  for (const auto& p : font->printed) EXPECT_EQ(p.align, 1);
  // A full front half reads white, a half-full rear half yellow-white blended.
  EXPECT_FLOAT_EQ(font->printed[0].color.b, 1.0f);
}

TEST_F(ShieldDisplayTest, WithoutAShieldOrForOtherObjectsOnlyTheIconAndHullShow) {
  ShieldDisplay* display = Display();
  for (const char* config : {"crafts.hudbare", "objects.hudbuoy"}) {
    display->SetObject(Place(config));
    EXPECT_TRUE(display->AreRingsHidden()) << config;
    const auto lists = ItemsOf(DrawFrame(parent), Kind::VertexList);
    ASSERT_EQ(lists.size(), 1u) << config;
    EXPECT_EQ(lists[0].listId, display->GetIconQuad());
    ASSERT_EQ(font->printed.size(), 1u) << config;
    EXPECT_EQ(font->printed[0].text, "100%");
  }
}

TEST_F(ShieldDisplayTest, NoObjectDisablesTheDisplayUntilOneWithARecordComes) {
  ShieldDisplay* display = Display();
  display->SetObject(nullptr);
  EXPECT_TRUE(display->IsDisabled());
  EXPECT_TRUE(DrawFrame(parent).empty());
  display->SetObject(AddObject("objects.hudbuoy"));
  EXPECT_FALSE(display->IsDisabled());
  EXPECT_FALSE(DrawFrame(parent).empty());
}

}  // namespace
