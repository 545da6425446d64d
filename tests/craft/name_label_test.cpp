// The crafts' floating name labels: the "name-*" keys and the label drawn beside a craft in
// view with the font's own text drawing (no overlay flag), but not on the death menu's screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/named_hash_table.h"
#include "engine/core/engine.h"
#include "engine/core/startup.h"
#include "engine/ports/presentation.h"
#include "platform/render/halcyx3d.h"
#include "platform/render/inspect.h"
#include "tests/craft/craft_fixture.h"

namespace {

// A font that records the texts drawn with DrawText.
class LabelFont : public FontPort {
 public:
  struct Drawn {
    RenderScene* scene;
    bool overlay;
    int x, y;
    float scale;
    Color color;
    std::string text;
    int align;
  };
  int GetHeight() const override { return 10; }
  float GetTextWidth(const char* text, float scale) const override {
    return static_cast<float>(std::string(text).size()) * 6.0f * scale;
  }
  void Print(int, int, float, const Color&, const char*, float, int, int) override {}
  void SetScene(RenderScene*) override {}
  void DrawText(RenderScene* scene, bool overlay, int x, int y, float scale, const Color& color,
                const char* text, float, int align, int) override {
    drawn.push_back({scene, overlay, x, y, scale, color, text, align});
  }
  std::vector<Drawn> drawn;
};

// A craft of the named file with a size (the label shows within a thousand radii).
class LabelledCraft : public Craft {
 public:
  explicit LabelledCraft(const char* config) : Craft("", config, nullptr) {}
  float GetRadius() override { return 10.0f; }
};

class NameLabelTest : public CraftTest {
 protected:
  void SetUp() override {
    CraftTest::SetUp();
    engine->fontTable = new NamedHashTable<FontPort>(5, true);
    font = new LabelFont();
    engine->fontTable->Add(font, "smallfont");
    plate = engine->renderer->CreateMaterial("plate");
  }
  Craft* AddSized(const char* config, double z) {
    auto* craft = new LabelledCraft(config);
    craft->SetPosition(Position::FromDoubles(0, 0, z));
    craft->JoinDimension(world);
    return craft;
  }
  LabelFont* font = nullptr;
  RenderMaterial* plate = nullptr;
};

TEST_F(NameLabelTest, KeysRead) {
  const CraftNameLabel& label = AddCraft("crafts.named")->nameLabel;
  EXPECT_TRUE(label.shown);
  EXPECT_STREQ(label.fontName.GetText(), "smallfont");
  EXPECT_FLOAT_EQ(label.fontSize, 1.5f);
  EXPECT_FLOAT_EQ(label.color.g, 128.0f / 255.0f);
  EXPECT_TRUE(label.plate);
  EXPECT_FLOAT_EQ(label.plateColor.b, 1.0f);
  EXPECT_STREQ(label.materialName.GetText(), "plate");
  EXPECT_EQ(label.blendMode, 3);
  EXPECT_FLOAT_EQ(label.offsetX, 5.0f);
  EXPECT_FLOAT_EQ(label.offsetY, -30.0f);
}

TEST_F(NameLabelTest, DefaultsWithoutKeys) {
  const CraftNameLabel& label = AddCraft("crafts.bare")->nameLabel;
  EXPECT_FALSE(label.shown);
  EXPECT_STREQ(label.fontName.GetText(), "arial");
  EXPECT_FLOAT_EQ(label.fontSize, 1.0f);
  EXPECT_FALSE(label.plate);
  // One key is enough for a label; the font stays "arial".
  CraftNameLabel coloured;
  ConfigBlock block(true);
  block.Add(new String("255000000"), "name-color");
  coloured.Read(&block);
  EXPECT_TRUE(coloured.shown);
  EXPECT_STREQ(coloured.fontName.GetText(), "arial");
  EXPECT_FLOAT_EQ(coloured.color.r, 1.0f);
}

TEST_F(NameLabelTest, DrawnBesideACraftInView) {
  Craft* named = AddSized("config=crafts.named", 500);
  named->SetName("Warden");
  named->CallSyncModels(0.02f);
  ASSERT_EQ(font->drawn.size(), 1u);
  const LabelFont::Drawn& label = font->drawn[0];
  EXPECT_FALSE(label.overlay);
  EXPECT_EQ(label.scene, world->GetScene2D());
  EXPECT_EQ(label.text, named->GetFullName());
  EXPECT_EQ(label.align, 1);
  EXPECT_EQ(label.x, 512 + 5);  // straight ahead: the screen's middle, moved by name-x
  EXPECT_EQ(label.y, 384 - 30);
  EXPECT_FLOAT_EQ(label.scale, 1.5f);
  EXPECT_EQ(plate->GetAlphaBlendMode(), 3);  // name-blendmode reaches the plate's material

  // Behind the camera, too far (a thousand radii), the player's own craft and a craft without
  // keys show no label.
  font->drawn.clear();
  AddSized("config=crafts.named", -500)->CallSyncModels(0.02f);
  AddSized("config=crafts.named", 10000)->CallSyncModels(0.02f);
  AddSized("config=crafts.bare", 500)->CallSyncModels(0.02f);
  engine->playerCraft = named;
  named->CallSyncModels(0.02f);
  engine->playerCraft = nullptr;
  EXPECT_TRUE(font->drawn.empty());
}

TEST_F(NameLabelTest, NoLabelOverTheDeathMenusScreen) {
  Craft* named = AddSized("config=crafts.named", 500);
  const std::int32_t game = engine->CreateScreen("game");
  const std::int32_t killed = engine->CreateScreen("killed");
  const std::int32_t before = gStartup.killedScreen;
  gStartup.killedScreen = killed;
  engine->SelectScreen(killed);
  named->CallSyncModels(0.02f);
  EXPECT_TRUE(font->drawn.empty());
  engine->SelectScreen(game);
  named->CallSyncModels(0.02f);
  EXPECT_EQ(font->drawn.size(), 1u);
  gStartup.killedScreen = before;
}

TEST_F(NameLabelTest, ACopyShowsTheLabelOfItsOriginalAtOnce) {
  // Copies made over crafts in view whose configuration was read, synced before their next
  // update: a copy of a named craft shows its label, one of a craft without keys none.
  Craft* named = AddSized("config=crafts.named", 500);
  Craft* bare = AddSized("config=crafts.bare", 500);
  Craft* namedCopy = AddSized("config=crafts.bare", 400);
  Craft* bareCopy = AddSized("config=crafts.named", 400);
  namedCopy->Clone(named);
  bareCopy->Clone(bare);
  bareCopy->CallSyncModels(0.02f);
  EXPECT_TRUE(font->drawn.empty());
  namedCopy->CallSyncModels(0.02f);
  ASSERT_EQ(font->drawn.size(), 1u);
  EXPECT_EQ(font->drawn[0].text, namedCopy->GetFullName());
}

}  // namespace
