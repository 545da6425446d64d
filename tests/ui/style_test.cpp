// Button and window styles read from their blocks, and the style table.
#include <gtest/gtest.h>

#include <string>

#include "core/config_block.h"
#include "tests/ui/glyph_image.h"
#include "tests/ui/ui_fixture.h"
#include "ui/styles/style_table.h"

namespace {

// Checks how a parsed configuration block turns into a button or window style, and how the style
// table gives styles back by name. Each test passes its lines to Load, which parses them and runs
// LoadStyle against the fixture's host, then casts the result to the kind its type line asked for.
// Styles loaded within one test gather in the same host->styles, so the count and lookup checks
// depend on the order of the loads before them. The images written at set-up are what the texture
// keys name, and their sizes feed the expected margins and aspect.
class StyleTest : public UiTest {
 protected:
  // The base set-up has to run first: it creates the scratch folder that Scratch() points into.
  // The sizes matter to the tests: 128 x 64 gives the frame's right and bottom margins, 256 x 64
  // the fill's aspect.
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_TRUE(WriteFilledImage(Scratch("frame.png"), 128, 64, 0xFFFFFFFFu));
    ASSERT_TRUE(WriteFilledImage(Scratch("fill.png"), 256, 64, 0xFFFFFFFFu));
    ASSERT_TRUE(WriteFilledImage(Scratch("left.png"), 8, 8, 0xFFFFFFFFu));
  }
  // The parsed block is a temporary that is destroyed when the return statement ends, so the tests
  // read the style after its block is gone. An unknown type gives null, and the static_cast in the
  // callers is right only if it matches the type line.
  UIStyle* Load(std::initializer_list<const char*> lines) {
    return LoadStyle(*host, Block(lines).get());
  }
};

TEST_F(StyleTest, ButtonStyleDefaultsAndKeys) {
  // With nothing but the type given, the checks below read defaults.
  auto* plain = static_cast<ButtonStyle*>(Load({"type=buttonstyle"}));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->kind, UIStyle::kButton);
  EXPECT_STREQ(plain->name.GetText(), "default");
  EXPECT_TRUE(plain->visible);
  EXPECT_FLOAT_EQ(plain->hoverColor.r, 0.5f);
  EXPECT_FLOAT_EQ(plain->clickColor.g, 0.0f);
  EXPECT_EQ(plain->leftMaterial, nullptr);

  // Colours are nine digits, three to a channel: 000000255 is r 0, g 0, b 255, and 255 reads back
  // as 1.0.
  auto* style = static_cast<ButtonStyle*>(Load(
      {"type=buttonstyle", "name=button-blue", "texture-left=left.png", "texture-middle=left.png",
       "alpha-blendmode=tex", "color=000000255", "hover-color=255255000", "click-color=000255000",
       "text-color=128128128", "transparency=0.3", "visible=0"}));
  EXPECT_STREQ(style->name.GetText(), "button-blue");
  ASSERT_NE(style->leftMaterial, nullptr);
  EXPECT_STREQ(style->leftMaterial->GetName(), "left.png-buttonleft");
  EXPECT_NE(style->leftMaterial->GetTexture(), nullptr);
  EXPECT_EQ(style->leftMaterial->GetAlphaBlendMode(), 2);
  // The middle texture's material also gets the "-buttonleft" ending, as its name is made from the
  // image and not from the place it fills.
  EXPECT_STREQ(style->middleMaterial->GetName(), "left.png-buttonleft");
  EXPECT_EQ(style->rightMaterial, nullptr);
  EXPECT_FLOAT_EQ(style->color.b, 1.0f);
  EXPECT_FLOAT_EQ(style->hoverColor.g, 1.0f);
  EXPECT_FLOAT_EQ(style->clickColor.g, 1.0f);
  // 128 / 255 is about 0.50196, hence a tolerance instead of an exact match.
  EXPECT_NEAR(style->textColor.r, 0.502f, 0.001f);
  EXPECT_FLOAT_EQ(style->transparency, 0.3f);
  EXPECT_FALSE(style->visible);
}

TEST_F(StyleTest, VisibilityAndBlendWords) {
  struct Case {
    const char* visible;
    bool shown;
  };
  // The -1 and 7 cases pin the rule to "above zero": a plain test for non-zero would show the
  // style at -1.
  for (const Case& c : {Case{"visible=0", false}, Case{"visible=-1", false},
                        Case{"visible=1", true}, Case{"visible=7", true}}) {
    EXPECT_EQ(Load({"type=buttonstyle", c.visible})->visible, c.shown) << c.visible;
  }
  // "transmul" is a material's word only.
  auto* style = static_cast<ButtonStyle*>(
      Load({"type=buttonstyle", "texture-right=left.png", "alpha-blendmode=transmul"}));
  EXPECT_EQ(style->rightMaterial->GetAlphaBlendMode(), 0);
}

TEST_F(StyleTest, WindowStyleWithGraphicBuildsItsFrameQuad) {
  // The tile corners are texture pixels. From 16,8 to 48,40 the middle tile is 32 x 32, and what
  // is left of the 128 x 64 image makes the right margin 80 and the bottom margin 24.
  auto* style = static_cast<WindowStyle*>(
      Load({"type=windowstyle", "name=panel", "graphic=frame.png", "tile-top-left=16,8",
            "tile-bottom-right=48,40", "texture-origin=0,4", "grid-tile=1", "margin-top-left=4,5",
            "margin-bottom-right=6,7", "title-position=10,2", "alpha-blendmode=trans"}));
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(style->kind, UIStyle::kWindow);
  ASSERT_NE(style->frameQuad, nullptr);
  EXPECT_FLOAT_EQ(style->frameQuad->GetTopLeftMargin().x, 16.0f);
  EXPECT_FLOAT_EQ(style->frameQuad->GetTileSize().x, 32.0f);
  EXPECT_FLOAT_EQ(style->frameQuad->GetTileSize().y, 32.0f);
  // texture-size defaults to the texture's own size.
  EXPECT_FLOAT_EQ(style->frameQuad->GetBottomRightMargin().x, 128.0f - 48.0f);
  EXPECT_FLOAT_EQ(style->frameQuad->GetBottomRightMargin().y, 64.0f - 40.0f);
  EXPECT_FLOAT_EQ(style->frameQuad->GetTextureOrigin().y, 4.0f);
  EXPECT_TRUE(style->frameQuad->GetSnap());
  ASSERT_NE(style->fillMaterial, nullptr);
  // Fill and frame share one material, so a change to its blend mode through either pointer shows
  // in both.
  EXPECT_EQ(style->fillMaterial, style->frameQuad->GetMaterial());
  EXPECT_STREQ(style->fillMaterial->GetName(), "frame.png-graphictxt");
  EXPECT_EQ(style->fillMaterial->GetAlphaBlendMode(), 1);
  EXPECT_FLOAT_EQ(style->marginTopLeft.y, 5.0f);
  EXPECT_FLOAT_EQ(style->marginBottomRight.x, 6.0f);
  EXPECT_FLOAT_EQ(style->titlePosition.x, 10.0f);
}

TEST_F(StyleTest, WindowStyleWithoutGraphicReadsOnlyItsTopLeftMargin) {
  auto* style = static_cast<WindowStyle*>(
      Load({"type=windowstyle", "margin-top-left=4,5", "margin-bottom-right=6,7",
            "title-position=10,2", "texture-fill=fill.png", "texture-corner=left.png"}));
  EXPECT_EQ(style->frameQuad, nullptr);
  EXPECT_FLOAT_EQ(style->marginTopLeft.x, 4.0f);
  EXPECT_FLOAT_EQ(style->marginBottomRight.x, 0.0f);
  // The title-position line is in the block, yet without a graphic the field keeps its default of
  // -99999.
  EXPECT_FLOAT_EQ(style->titlePosition.x, -99999.0f);
  ASSERT_NE(style->fillMaterial, nullptr);
  EXPECT_STREQ(style->fillMaterial->GetName(), "fill.png-buttonleft");
  // Height over width of the fill image: 64 / 256 = 0.25. Without a fill texture it stays 1, as
  // the bare style below shows.
  EXPECT_FLOAT_EQ(style->fillAspect, 0.25f);
  EXPECT_NE(style->cornerMaterial, nullptr);
  EXPECT_EQ(style->edgeMaterial, nullptr);

  auto* bare = static_cast<WindowStyle*>(Load({"type=windowstyle"}));
  EXPECT_EQ(bare->fillMaterial, nullptr);
  EXPECT_FLOAT_EQ(bare->fillAspect, 1.0f);
}

// Margins become whole pixels where windows are drawn: out-of-range ones are clamped as they
// are read, and a part that is no number counts 0.
TEST_F(StyleTest, WindowMarginsAreClampedAsTheyAreRead) {
  struct Case {
    const char* margins;
    float x, y;
  };
  // Values within 10000 either way pass unchanged, fractions included: -12.5 is not rounded at
  // this stage.
  const Case cases[] = {{"30000000000,-30000000000", 10000.0f, -10000.0f},
                        {"nan,5", 0.0f, 5.0f},
                        {"-12.5,9999", -12.5f, 9999.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.margins);
    const std::string pair = c.margins;
    // The graphic is needed here, since a style without one ignores margin-bottom-right. The
    // joined strings are temporaries that live until the whole statement ends, long enough for
    // Load to parse them.
    auto* style = static_cast<WindowStyle*>(
        Load({"type=windowstyle", "graphic=frame.png", ("margin-top-left=" + pair).c_str(),
              ("margin-bottom-right=" + pair).c_str()}));
    ASSERT_NE(style, nullptr);
    for (const Vector2D& margin : {style->marginTopLeft, style->marginBottomRight}) {
      EXPECT_FLOAT_EQ(margin.x, c.x);
      EXPECT_FLOAT_EQ(margin.y, c.y);
    }
  }
}

TEST_F(StyleTest, GraphicThatDoesNotLoadStillMakesTheStyle) {
  auto* style =
      static_cast<WindowStyle*>(Load({"type=windowstyle", "graphic=missing.png", "name=broken"}));
  ASSERT_NE(style, nullptr);
  ASSERT_NE(style->frameQuad, nullptr);
  EXPECT_FLOAT_EQ(style->frameQuad->GetBottomRightMargin().x, -64.0f);  // size 0 - corner 64
  // The style is also entered in the table under its name, so a lookup finds it despite the
  // missing image.
  EXPECT_EQ(GetStyle(host->styles, "broken"), style);
}

TEST_F(StyleTest, TableFindsTheFirstDefinitionOfAName) {
  // The type word is matched with its case, so "Buttonstyle" is refused just as a type that is no
  // style, and neither adds an entry.
  EXPECT_EQ(Load({"type=Buttonstyle", "name=x"}), nullptr);
  EXPECT_EQ(Load({"type=font", "name=x"}), nullptr);
  EXPECT_EQ(host->styles.GetTotalCount(), 0);
  UIStyle* first = Load({"type=buttonstyle", "name=twice", "transparency=0.1"});
  UIStyle* second = Load({"type=windowstyle", "name=twice"});
  EXPECT_NE(second, nullptr);
  // The second definition is stored as well, but a lookup by name keeps returning the first.
  EXPECT_EQ(host->styles.GetTotalCount(), 2);
  EXPECT_EQ(GetStyle(host->styles, "twice"), first);
  EXPECT_EQ(GetStyle(host->styles, "Twice"), nullptr);
  EXPECT_EQ(GetStyle(host->styles, nullptr), nullptr);
}

TEST_F(StyleTest, IconStylesAreMadeOnceForButtonsOnly) {
  RenderMaterial* icon = renderer->CreateMaterial("icon-crate");
  // A mode set beforehand, so that the check further down can tell whether making the style
  // altered the caller's material.
  icon->SetAlphaBlendMode(6);
  EXPECT_EQ(GetIconButtonStyle(host->styles, nullptr, 1), nullptr);
  EXPECT_EQ(GetIconButtonStyle(host->styles, icon, 2), nullptr);
  EXPECT_EQ(host->styles.GetTotalCount(), 0);
  auto* style = static_cast<ButtonStyle*>(GetIconButtonStyle(host->styles, icon, 1));
  ASSERT_NE(style, nullptr);
  // The name is the material's name followed by the number passed in: "icon-crate" and 1 give
  // "icon-crate1".
  EXPECT_STREQ(style->name.GetText(), "icon-crate1");
  EXPECT_EQ(style->middleMaterial, icon);
  EXPECT_EQ(style->leftMaterial, nullptr);
  EXPECT_EQ(icon->GetAlphaBlendMode(), 6);
  // Asking again returns the style already made, and the count stays at 1.
  EXPECT_EQ(GetIconButtonStyle(host->styles, icon, 1), style);
  EXPECT_EQ(host->styles.GetTotalCount(), 1);
}

}  // namespace
