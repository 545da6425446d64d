// The shot-type icons of a status window: one entry per shot type with its weapon count, the
// highlight of the selected weapon's entry, the messages that re-evaluate it, an entry whose
// craft is gone, and what an entry draws.
#include <gtest/gtest.h>

#include "cockpit/hud/object_list_entry.h"
#include "tests/cockpit/hud/hud_panel_fixture.h"

namespace {

using Kind = plat::render::Item2D::Kind;

// Checks weapon icon entries against a craft armed with three "hudlaser" weapons of id 0 and one
// "hudplasma" weapon of id 1. An entry gathers the ids of the weapons that fire its shot type, and
// its highlight depends on whether the craft's selectedWeaponGroup matches them. The tests change
// that field directly, so an entry shows the new selection only after UpdateHighlight, a message
// that triggers it, or a fresh entry and draw. The drawing tests then read back the recorded
// sprites and font output in drawing order.
class ObjectListEntryTest : public HudPanelTest {
 protected:
  void SetUp() override {
    HudPanelTest::SetUp();
    craft = AddCraft("crafts.hudship");
    for (int i = 0; i < 3; ++i) Arm(craft, "hudlaser", 0);
    Arm(craft, "hudplasma", 1);
  }
  // The craft's entry of the shot type, at (20, 30) on the screen.
  ObjectListEntry* Entry(const char* shot) {
    // The vector owns the entries through pointers, so an entry returned earlier stays valid when
    // a later call makes the vector grow. They are freed with the fixture object, after TearDown
    // has run.
    entries_.push_back(std::make_unique<ObjectListEntry>(craft, FindOrCreateShotType(shot)));
    ObjectListEntry* entry = entries_.back().get();
    entry->x = 20;
    entry->y = 30;
    entry->width = entry->height = 17;
    return entry;
  }
  Craft* craft = nullptr;

 private:
  std::vector<std::unique_ptr<ObjectListEntry>> entries_;
};

TEST_F(ObjectListEntryTest, EachShotTypeCountsTheWeaponsThatFireIt) {
  ASSERT_EQ(craft->weapons.size(), 4u);
  ObjectListEntry* laser = Entry("hudlaser");
  ObjectListEntry* plasma = Entry("hudplasma");
  EXPECT_STREQ(laser->GetCountText().GetText(), "3");
  EXPECT_STREQ(plasma->GetCountText().GetText(), "1");
  EXPECT_EQ(laser->GetWeaponIds(), (std::vector<std::int32_t>{0, 0, 0}));
  EXPECT_EQ(laser->GetIcon(), engine->FindMaterial("hudlaser-icon"));
  EXPECT_EQ(plasma->GetIcon(), engine->FindMaterial("hudplasma-icon"));
  EXPECT_EQ(laser->GetCraftHandle().id, craft->GetId());
  // Without a craft or a shot type the entry is a bare widget.
  ObjectListEntry bare(nullptr, FindOrCreateShotType("hudlaser"));
  EXPECT_EQ(bare.GetCraftHandle().id, -1);
  EXPECT_TRUE(bare.GetWeaponIds().empty());
}

TEST_F(ObjectListEntryTest, TheSelectedWeaponsEntryIsHighlightedAndAllWhenNoneIs) {
  struct Case {
    std::int32_t selected;
    bool laser, plasma;
  };
  // With -1 nothing is selected and both entries light up; 7 is a selection that no weapon of the
  // craft carries, so neither does.
  const Case cases[] = {{-1, true, true}, {0, true, false}, {1, false, true}, {7, false, false}};
  ObjectListEntry* laser = Entry("hudlaser");
  ObjectListEntry* plasma = Entry("hudplasma");
  for (const Case& c : cases) {
    craft->selectedWeaponGroup = c.selected;
    laser->UpdateHighlight();
    plasma->UpdateHighlight();
    EXPECT_EQ(laser->IsHighlighted(), c.laser) << c.selected;
    EXPECT_EQ(plasma->IsHighlighted(), c.plasma) << c.selected;
  }
}

TEST_F(ObjectListEntryTest, OnlyMessagesOfTheHundredFrom100300ReEvaluate) {
  struct Case {
    std::int32_t code;
    bool reEvaluates;
  };
  const Case cases[] = {{100300, true}, {100399, true}, {100400, false}, {100299, false}};
  ObjectListEntry* laser = Entry("hudlaser");
  for (const Case& c : cases) {
    // Each case first turns the highlight off by selecting group 1, then selects the laser's group
    // 0 without an update. The highlight is now stale, so only a message that re-evaluates it can
    // turn it on; without the reset, the true left by 100399 would carry over into the 100400
    // case.
    craft->selectedWeaponGroup = 1;
    laser->UpdateHighlight();
    craft->selectedWeaponGroup = 0;
    laser->SendMessage(engine, c.code, 1, 0, 0, 0, 0);
    EXPECT_EQ(laser->IsHighlighted(), c.reEvaluates) << c.code;
  }
}

TEST_F(ObjectListEntryTest, AnEntryWhoseCraftIsGoneIsDisabledForGood) {
  ObjectListEntry* laser = Entry("hudlaser");
  engine->currentDimension = nullptr;  // the player jumped away
  laser->UpdateHighlight();
  EXPECT_TRUE(laser->IsDisabled());
  // Bringing the world back makes the craft reachable again, which shows that the entry does not
  // recover once disabled.
  engine->currentDimension = world;
  laser->UpdateHighlight();
  EXPECT_TRUE(laser->IsDisabled());
  // The second case needs a fresh entry, as the laser's is already disabled. Here the world stays
  // current but is emptied.
  ObjectListEntry* plasma = Entry("hudplasma");
  world->Clear();
  plasma->UpdateHighlight();
  EXPECT_TRUE(plasma->IsDisabled());
}

TEST_F(ObjectListEntryTest, DrawsTheIconTheGreenOverlayAndTheCount) {
  // Selected before the entry is made, because this test never calls UpdateHighlight itself.
  craft->selectedWeaponGroup = 0;
  const auto sprites = ItemsOf(DrawFrame(Entry("hudlaser")), Kind::Sprite);
  ASSERT_EQ(sprites.size(), 2u);
  EXPECT_EQ(sprites[0].material, engine->FindMaterial("hudlaser-icon"));
  // Sprites sit half a pixel in from the entry's corner, 20 giving 20.5, while the count below is
  // printed at the whole 20, 30.
  EXPECT_FLOAT_EQ(sprites[0].x, 20.5f);
  EXPECT_FLOAT_EQ(sprites[0].y, 30.5f);
  EXPECT_FLOAT_EQ(sprites[0].w, 17.0f);
  EXPECT_FLOAT_EQ(sprites[0].alpha, 1.0f);
  EXPECT_EQ(sprites[1].material, engine->flatMaterial);
  EXPECT_FLOAT_EQ(sprites[1].color.g, 1.0f);
  EXPECT_FLOAT_EQ(sprites[1].color.r, 0.0f);
  EXPECT_FLOAT_EQ(sprites[1].alpha, 0.5f);
  ASSERT_EQ(font->printed.size(), 1u);
  EXPECT_EQ(font->printed[0].text, "3");
  EXPECT_EQ(font->printed[0].x, 20);
  EXPECT_EQ(font->printed[0].y, 30);
  EXPECT_EQ(font->printed[0].align, 0);
}

TEST_F(ObjectListEntryTest, AShotTypeWithoutASmallIconDrawsOnlyItsCountAndHighlight) {
  // Id 2 is used by no other weapon, so selecting it highlights this entry and the one sprite left
  // is the overlay.
  Arm(craft, "hudplain", 2);
  craft->selectedWeaponGroup = 2;
  ObjectListEntry* plain = Entry("hudplain");
  EXPECT_EQ(plain->GetIcon(), nullptr);
  const auto sprites = ItemsOf(DrawFrame(plain), Kind::Sprite);
  ASSERT_EQ(sprites.size(), 1u);
  EXPECT_EQ(sprites[0].material, engine->flatMaterial);
  ASSERT_EQ(font->printed.size(), 1u);
  EXPECT_EQ(font->printed[0].text, "1");
}

}  // namespace
