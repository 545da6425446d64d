// Interface definition files: fonts, materials, console lines and styles, in file order.
#include <gtest/gtest.h>

#include <string>

#include "core/config_block.h"
#include "tests/ui/glyph_image.h"
#include "tests/ui/ui_fixture.h"
#include "ui/font/font.h"
#include "ui/interface/interface_definitions.h"
#include "ui/styles/style_table.h"

namespace {

class InterfaceDefinitionsTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ASSERT_TRUE(WriteGlyphImage(
        Scratch("fonts/tiny.png"),
        {"...........", ".##.#..###.", ".##.#..###.", "...........", ".#.##......", "..........."},
        {{'#', 0xFFFFFFFFu}}));
    ASSERT_TRUE(WriteFilledImage(Scratch("base.png"), 4, 4, 0xFFFFFFFFu));
  }
  Font* FontNamed(const char* name) {
    return host->fonts ? static_cast<Font*>(host->fonts->FindByName(name)) : nullptr;
  }
};

TEST_F(InterfaceDefinitionsTest, FileDefinesFontsMaterialsStylesAndRunsConsoleLines) {
  RenderMaterial* existing = renderer->CreateMaterial("console-default");
  LoadInterfaceDefinitions(*host, "interface.ini");

  ASSERT_NE(host->fonts, nullptr);
  EXPECT_EQ(host->fonts->GetTotalCount(), 3);
  Font* tiny = FontNamed("tiny");
  ASSERT_NE(tiny, nullptr);
  EXPECT_EQ(tiny->GetGlyphCount(), 3);
  EXPECT_FLOAT_EQ(tiny->GetKern(), 1.5f);  // "kern" before "file" and "letters" stays
  EXPECT_EQ(tiny->GetScene(), scene);
  // "file" not directly followed by "letters" loads nothing, but the font is still added.
  Font* gap = FontNamed("gap");
  ASSERT_NE(gap, nullptr);
  EXPECT_EQ(gap->GetGlyphCount(), 0);
  Font* unnamed = FontNamed("unnamed");
  ASSERT_NE(unnamed, nullptr);
  EXPECT_FLOAT_EQ(unnamed->GetKern(), 2.0f);
  EXPECT_EQ(unnamed->GetGlyphCount(), 0);

  // A material block always makes a new material, whatever has the name already.
  EXPECT_EQ(renderer->FindMaterial("console-default"), existing);
  EXPECT_EQ(existing->GetAlphaBlendMode(), 0);
  int defined = 0;
  auto* it = renderer->GetMaterialIterator();
  for (; !it->AtEnd(); it->Next()) {
    if (std::string(it->Current()->GetName()) == "console-default" && it->Current() != existing) {
      ++defined;
      EXPECT_EQ(it->Current()->GetAlphaBlendMode(), 3);
      EXPECT_NE(it->Current()->GetTexture(), nullptr);
    }
  }
  it->Delete(1);
  EXPECT_EQ(defined, 1);

  EXPECT_EQ(host->commands,
            (std::vector<std::string>{"echo one", "echo two", "process(more.ini)"}));

  // The style table finds the first of two styles of one name; capitalised and untyped blocks
  // do nothing.
  EXPECT_EQ(host->styles.GetTotalCount(), 2);
  UIStyle* button = GetStyle(host->styles, "button");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->kind, UIStyle::kButton);
  EXPECT_EQ(FontNamed("capital"), nullptr);
}

TEST_F(InterfaceDefinitionsTest, ReadingAFileTwiceDefinesEverythingAgain) {
  LoadInterfaceDefinitions(*host, "interface.ini");
  Font* first = FontNamed("tiny");
  LoadInterfaceDefinitions(*host, "interface.ini");
  EXPECT_EQ(host->fonts->GetTotalCount(), 6);
  EXPECT_EQ(FontNamed("tiny"), first);
  EXPECT_EQ(host->styles.GetTotalCount(), 4);
}

TEST_F(InterfaceDefinitionsTest, MissingFileStillMakesTheFontTable) {
  LoadInterfaceDefinitions(*host, "missing.ini");
  ASSERT_NE(host->fonts, nullptr);
  EXPECT_EQ(host->fonts->GetTotalCount(), 0);
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, "Script read failed");
}

// A kern of plus or minus 2e9 (written out in digits) (found by fuzzing) makes widths and pen
// positions beyond the int range: they clamp to its ends instead of converting out of range.
TEST_F(InterfaceDefinitionsTest, HugeKernValuesClampWidthsAndPositions) {
  ::testing::internal::CaptureStderr();
  LoadInterfaceDefinitions(*host, "huge_kern.ini");
  ::testing::internal::GetCapturedStderr();
  struct Case {
    const char* font;
    float width;
  };
  for (const Case& c : {Case{"far", 2147483647.0f}, Case{"back", -2147483648.0f}}) {
    Font* font = FontNamed(c.font);
    ASSERT_NE(font, nullptr) << c.font;
    EXPECT_EQ(font->GetTextWidth("AB", 1.0f), c.width) << c.font;
    for (int align : {0, 1, 2}) {
      DrawnItems([&] { font->Print(0, 0, 1.0f, Color(1, 1, 1), "AB\nBA", 0.0f, align, 1); });
    }
  }
}

TEST_F(InterfaceDefinitionsTest, SingleBlocksFromMenuFiles) {
  // A menu file's font block may come before any definition file made the table.
  ConfigBlock font(true);
  ParseConfigBlock(&font, String("type=font\r\nname=menu\r\nfile=fonts\\tiny.png\r\n"
                                 "letters=A i B|x y\r\n"));
  LoadInterfaceBlock(*host, &font);
  ASSERT_NE(FontNamed("menu"), nullptr);
  EXPECT_EQ(FontNamed("menu")->GetGlyphCount(), 3);

  ConfigBlock nameless(true);
  ParseConfigBlock(&nameless, String("type=material\r\ncolor=255000000\r\n"));
  LoadInterfaceBlock(*host, &nameless);
  ConfigBlock other(true);
  ParseConfigBlock(&other, String("type=select\r\nname=x\r\n"));
  LoadInterfaceBlock(*host, &other);
  LoadInterfaceBlock(*host, nullptr);
  EXPECT_EQ(host->styles.GetTotalCount(), 0);
  EXPECT_TRUE(host->commands.empty());
}

}  // namespace
