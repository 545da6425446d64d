// The status windows: the shot-type strip, the weapon bars, the texts of another object and of
// the player's own craft, the messages that bring an object by id, the companions made on the
// first drawing, and objects that leave their world or stand in none.
#include <gtest/gtest.h>

#include "cockpit/hud/hud_text.h"
#include "cockpit/hud/object_list_entry.h"
#include "cockpit/hud/shield_display.h"
#include "cockpit/hud/status_window.h"
#include "tests/cockpit/hud/hud_panel_fixture.h"
#include "ui/styles/style_table.h"
#include "ui/styles/ui_style.h"
#include "ui/widgets/button.h"

namespace {

using Kind = plat::render::Item2D::Kind;

class StatusWindowTest : public HudPanelTest {
 protected:
  // A panel as the HUD builder makes it, at (5, 5) in the parent window (at the screen's corner).
  StatusWindow* Panel(std::int32_t code = StatusWindow::kTargetChanged) {
    auto* panel = new StatusWindow(engine, font, 5, 5, 260, 140);
    panel->SetContext(engine, world, "", "");
    panel->SetMessageCode(code);
    panel->SetParent(parent);
    return panel;
  }
  // The weapon bars of a frame: its flat rectangles but the icons' green highlights.
  std::vector<plat::render::Item2D> Bars(const std::vector<plat::render::Item2D>& items) {
    std::vector<plat::render::Item2D> bars;
    for (const auto& item : ItemsOf(items, Kind::Sprite, engine->flatMaterial)) {
      if (item.color.r == 1.0f) bars.push_back(item);
    }
    return bars;
  }
  void DefineUnknownShotStyle() {
    auto* style = new ButtonStyle();
    style->name = "button-unknown";
    AddStyle(EngineStyleTable(*engine), style);
  }
};

TEST_F(StatusWindowTest, UnitTextsChangeStrictlyAboveTheirThresholds) {
  struct Case {
    std::string text, expected;
  };
  const Case cases[] = {
      {DistanceText(10000.0), "10000.00 m"},    {DistanceText(10000.5), "10.00 km"},
      {DistanceText(1e6), "1000.00 km"},        {DistanceText(1e6 + 1.0), "1.00K km"},
      {DistanceText(1e9), "1000.00K km"},       {DistanceText(2.5e9), "2.50M km"},
      {DistanceText(-3.0), "0.00 m"},           {KiloText(10000.0, "m"), "10000.00 m"},
      {KiloText(10020.0, "m"), "10.02 km"},     {KiloText(10000.0, "m/s"), "10000.00 m/s"},
      {KiloText(25000.0, "m/s"), "25.00 km/s"}, {PercentText(49.6), "50%"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.text, c.expected);
}

TEST_F(StatusWindowTest, TheStripHasOneIconPerShotTypeFromX107) {
  Craft* craft = AddCraft("crafts.hudship", 0, 0, 800);
  Arm(craft, "hudlaser", 0);
  Arm(craft, "hudplasma", 1);
  Arm(craft, "hudlaser", 0);
  Arm(craft, "hudplain", 1);
  StatusWindow* panel = Panel();
  panel->SetObject(craft);
  EXPECT_FALSE(panel->IsListBuilt());
  DrawFrame(parent);
  EXPECT_TRUE(panel->IsListBuilt());
  // The plain shot type has no small icon and there is no "button-unknown" style: no icon.
  ASSERT_EQ(panel->GetEntries().size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const ObjectListEntry* entry = panel->GetEntries()[i];
    EXPECT_EQ(entry->GetX(), 107 + 17 * static_cast<std::int32_t>(i));
    EXPECT_EQ(entry->GetY(), 70);
    EXPECT_EQ(entry->GetWidth(), 17);
    EXPECT_EQ(entry->GetHeight(), 17);
    EXPECT_EQ(entry->GetParent(), panel);
  }
  EXPECT_STREQ(panel->GetEntries()[0]->GetCountText().GetText(), "2");
  // The icons are drawn with the panel: at its screen place plus their own.
  const auto items = DrawFrame(parent);
  const auto icons = ItemsOf(items, Kind::Sprite, engine->FindMaterial("hudlaser-icon"));
  ASSERT_EQ(icons.size(), 1u);
  EXPECT_FLOAT_EQ(icons[0].x, 5.0f + 107.0f + 0.5f);
  EXPECT_FLOAT_EQ(icons[0].y, 5.0f + 70.0f + 0.5f);
  // With the unknown shot style the plain shot type gets its icon too.
  DefineUnknownShotStyle();
  panel->SetObject(craft);
  DrawFrame(parent);
  ASSERT_EQ(panel->GetEntries().size(), 3u);
  EXPECT_EQ(panel->GetEntries()[2]->GetX(), 141);
  EXPECT_EQ(panel->GetEntries()[2]->GetIcon(), nullptr);
}

TEST_F(StatusWindowTest, SelectedGroupBarsAlternateYellowAndRedAndAnEmptyCapacityHasNone) {
  Craft* craft = AddCraft("crafts.hudship", 0, 0, 800);
  Arm(craft, "hudlaser", 0, 100.0f, 100.0f);
  Arm(craft, "hudplasma", 1, 100.0f, 100.0f);  // another group: no bar
  Arm(craft, "hudlaser", 0, 50.0f, 100.0f);
  Arm(craft, "hudlaser", 0, 25.0f, 100.0f);
  Arm(craft, "hudlaser", 0, 10.0f, 0.0f);     // no capacity: no bar
  Arm(craft, "hudlaser", 0, 300.0f, 100.0f);  // overcharged: a full bar
  craft->selectedWeaponGroup = 0;
  StatusWindow* panel = Panel();
  panel->SetObject(craft);
  const auto bars = Bars(DrawFrame(parent));
  struct Expected {
    float y, length;
    bool yellow;
  };
  // Under the group's line (from 46, 10 rows high) and a gap.
  const Expected expected[] = {
      {57.5f, 80.0f, true}, {59.5f, 40.0f, false}, {61.5f, 20.0f, true}, {65.5f, 80.0f, true}};
  ASSERT_EQ(bars.size(), 4u);
  for (std::size_t i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(bars[i].x, 95.5f) << i;
    EXPECT_FLOAT_EQ(bars[i].y, expected[i].y) << i;
    EXPECT_FLOAT_EQ(bars[i].w, expected[i].length) << i;
    EXPECT_FLOAT_EQ(bars[i].h, 2.0f) << i;
    EXPECT_FLOAT_EQ(bars[i].color.r, 1.0f) << i;
    EXPECT_FLOAT_EQ(bars[i].color.g, expected[i].yellow ? 1.0f : 0.0f) << i;
  }
}

TEST_F(StatusWindowTest, AnotherObjectShowsItsHeadingRangeDiameterAndVelocity) {
  ASSERT_NEAR(world->ToCameraSpace(Position::FromDoubles(0, 0, 0)).GetLength(), 0.0f, 1e-3f);
  Ball* ball = AddBall(0, 0, 1010, 10.0f, "buoy");
  ball->SetFullName("Buoy One");
  StatusWindow* panel = Panel();
  panel->SetObject(ball);
  DrawFrame(parent);
  const std::string heading =
      std::string(ball->GetInfo()->GetDescription().GetText()) + "\nBuoy One";
  EXPECT_EQ(panel->GetHeading().GetText(), heading);
  // Each line on its own, the name one line (10 rows and a gap of 2) under the description.
  const PrintedFont::Printed* shown = font->Find(ball->GetInfo()->GetDescription().GetText());
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->x, 95);
  EXPECT_EQ(shown->y, 12);
  const PrintedFont::Printed* name = font->Find("Buoy One");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->x, 95);
  EXPECT_EQ(name->y, 24);
  const PrintedFont::Printed* range = font->Find("Range: 1000.00 m");
  ASSERT_NE(range, nullptr);
  EXPECT_EQ(range->x, 10);
  EXPECT_EQ(range->y, 93);  // a line of 10 rows and a gap of 2 above the velocity
  const PrintedFont::Printed* diameter = font->Find("Diameter: 20.00 m");
  ASSERT_NE(diameter, nullptr);
  EXPECT_EQ(diameter->x, 135);
  EXPECT_EQ(diameter->y, 93);
  const PrintedFont::Printed* velocity =
      font->Find("Velocity: " + KiloText(ball->GetSpeed(), "m/s"));
  ASSERT_NE(velocity, nullptr);
  EXPECT_EQ(velocity->y, 105);
  // Not a craft: no weapon state.
  EXPECT_EQ(font->Find("Weapons cold"), nullptr);
}

TEST_F(StatusWindowTest, ATargetCraftsTextsEachHaveTheirLineInATallFont) {
  // The bundled small font is 13 rows high: the range, the weapon state, the diameter and the
  // velocity must not touch.
  font->height = 13;
  Player(nullptr, 0, 0, 0, "crafts.hudship");
  Craft* target = AddCraft("crafts.hudship", 0, 0, 800);
  Arm(target, "hudlaser", 1);
  StatusWindow* panel = Panel();
  panel->SetObject(target);
  DrawFrame(parent);
  ASSERT_NE(font->Find("Weapons cold"), nullptr);
  int measures = 0;
  for (const PrintedFont::Printed& p : font->printed) {
    if (p.text.starts_with("Range: ") || p.text.starts_with("Velocity: ")) ++measures;
  }
  EXPECT_EQ(measures, 2);
  const auto width = [&](const PrintedFont::Printed& p) {
    return static_cast<int>(font->GetTextWidth(p.text.c_str(), 1.0f));
  };
  for (std::size_t i = 0; i < font->printed.size(); ++i) {
    const PrintedFont::Printed& a = font->printed[i];
    for (std::size_t j = 0; j < i; ++j) {
      const PrintedFont::Printed& b = font->printed[j];
      const bool apart = a.y >= b.y + font->height || b.y >= a.y + font->height ||
                         a.x >= b.x + width(b) || b.x >= a.x + width(a);
      EXPECT_TRUE(apart) << a.text << " touches " << b.text;
    }
  }
}

TEST_F(StatusWindowTest, AViewerInsideTheObjectsRadiusReadsRangeZero) {
  // 500 m from the centre of a body 1011.98 m in radius, as on arriving at a portal.
  Ball* portal = AddBall(0, 0, 500, 1011.98f, "portal");
  StatusWindow* panel = Panel();
  panel->SetObject(portal);
  DrawFrame(parent);
  EXPECT_NE(font->Find("Range: 0.00 m"), nullptr);
}

TEST_F(StatusWindowTest, HeadingLinesWrapToWhatThePanelShowsOfItsWidth) {
  Ball* ball = AddBall(0, 0, 1010, 10.0f, "buoy");
  ball->SetFullName("Buoy One");
  // The test font is 6 pixels a character; the heading starts 90 pixels into the panel and
  // keeps 4 free at the right.
  struct Case {
    const char* what;
    std::int32_t x;  // the panel's place (no widget parent: on the screen)
    const char* description;
    std::vector<std::string> lines;
  } cases[] = {
      {"short lines stay whole", 5, "A buoy.", {"A buoy.", "Buoy One"}},
      // Room 265 - 4 - 95 = 166 pixels.
      {"wrapped at the panel's edge",
       5,
       "A navigation buoy that marks the lane's end.",
       {"A navigation buoy that", "marks the lane's end.", "Buoy One"}},
      // At x 874 the screen ends first: 1024 - 4 - 964 = 56 pixels; a longer word is cut.
      {"wrapped at the screen's edge",
       874,
       "A navigation buoy.",
       {"A", "navigatio", "n buoy.", "Buoy One"}},
  };
  for (const Case& c : cases) {
    ball->GetInfo()->SetDescription(c.description);
    StatusWindow* panel = Panel();
    panel->x = c.x;
    panel->SetObject(ball);
    DrawFrame(parent);
    const std::int32_t sx = panel->GetScreenX();
    std::vector<const PrintedFont::Printed*> heading;
    for (const PrintedFont::Printed& p : font->printed) {
      if (p.x == sx + 90 && p.y < 90) heading.push_back(&p);
    }
    ASSERT_EQ(heading.size(), c.lines.size()) << c.what;
    for (std::size_t i = 0; i < heading.size(); ++i) {
      EXPECT_EQ(heading[i]->text, c.lines[i]) << c.what;
      EXPECT_EQ(heading[i]->y, heading[0]->y + 12 * static_cast<int>(i)) << c.what;
      EXPECT_LE(sx + 90 + font->GetTextWidth(heading[i]->text.c_str(), 1.0f),
                std::min(sx + 260, engine->screenWidth) - 4)
          << c.what;
    }
    delete panel;
  }
}

TEST_F(StatusWindowTest, ACraftsHeadingEndsAboveItsWeaponGroupLine) {
  Craft* craft = AddCraft("crafts.hudship", 0, 0, 800);
  craft->SetFullName("Hud One");
  // Rows of 12 from y 7 above the group line at 41: three, the name keeping the last. Room 166.
  craft->GetInfo()->SetDescription(
      "A heavy escort with long range guns, thick armour and a crew of forty.");
  StatusWindow* panel = Panel();
  panel->SetObject(craft);
  DrawFrame(parent);
  const std::int32_t sx = panel->GetScreenX(), sy = panel->GetScreenY();
  std::vector<std::string> heading;
  for (const PrintedFont::Printed& p : font->printed) {
    if (p.x == sx + 90 && p.y < sy + 41) heading.push_back(p.text);
  }
  EXPECT_EQ(heading, (std::vector<std::string>{"A heavy escort with long",
                                               "range guns, thick armour...", "Hud One"}));
}

TEST_F(StatusWindowTest, DiameterAndVelocityMoveLeftToEndInsideThePanel) {
  Ball* ball = AddBall(0, 0, 1010, 10.0f, "buoy");
  const std::string velocityText = "Velocity: " + KiloText(ball->GetSpeed(), "m/s");
  const std::int32_t widest =
      6 * static_cast<std::int32_t>(
              std::max(velocityText.size(), std::string("Diameter: 20.00 m").size()));
  // At x 5 the column stands at 130; at x 874 it ends 4 pixels inside the screen.
  for (const std::int32_t x : {5, 874}) {
    StatusWindow* panel = Panel();
    panel->x = x;
    panel->SetObject(ball);
    DrawFrame(parent);
    const std::int32_t sx = panel->GetScreenX();
    const PrintedFont::Printed* diameter = font->Find("Diameter: 20.00 m");
    const PrintedFont::Printed* velocity = font->Find(velocityText);
    ASSERT_NE(diameter, nullptr) << x;
    ASSERT_NE(velocity, nullptr) << x;
    EXPECT_EQ(diameter->x, std::min(sx + 130, engine->screenWidth - 4 - widest)) << x;
    EXPECT_EQ(velocity->x, diameter->x) << x;
    EXPECT_LE(velocity->x + widest, engine->screenWidth - 4) << x;
    font->printed.clear();
    delete panel;
  }
}

// The selected group's line starts at the heading's column and ends inside the panel: whole
// where it fits, cut with an ellipsis in a panel narrowed on a small screen.
TEST_F(StatusWindowTest, TheSelectedGroupsLineEndsInsideThePanel) {
  Craft* craft = AddCraft("crafts.hudship", 0, 0, 800);
  craft->selectedWeaponGroup = 1;
  craft->weaponGroups[1]->SetDescription("Twin lasers, linked");  // 19 characters, 114 pixels
  struct Case {
    std::int32_t width;
    const char* line;
  };
  // The text ends 4 pixels inside the panel's right edge.
  for (const Case& c : {Case{260, "Twin lasers, linked"}, Case{207, "Twin lasers, li..."},
                        Case{150, "Twin l..."}, Case{100, ""}}) {
    StatusWindow* panel = Panel();
    panel->width = c.width;
    panel->SetObject(craft);
    DrawFrame(parent);
    const std::int32_t sx = panel->GetScreenX(), sy = panel->GetScreenY();
    const PrintedFont::Printed* line = nullptr;
    for (const PrintedFont::Printed& p : font->printed) {
      if (p.x == sx + 90 && p.y == sy + 41) line = &p;
    }
    ASSERT_NE(line, nullptr) << c.width;
    EXPECT_EQ(line->text, c.line) << c.width;
    font->printed.clear();
    delete panel;
  }
}

// In a panel narrowed on a small screen the right column keeps clear of the range (a gap of 4)
// and ends within the panel, in the room otherwise kept free at its right edge.
TEST_F(StatusWindowTest, DiameterAndVelocityKeepClearOfTheRangeInANarrowPanel) {
  Ball* ball = AddBall(0, 0, 1010, 10.0f, "buoy");
  const std::string range = "Range: " + DistanceText(1000.0f);
  const std::string velocity = "Velocity: " + KiloText(ball->GetSpeed(), "m/s");
  const int rangeWidth = 6 * static_cast<int>(range.size());
  const int widest =
      6 * static_cast<int>(std::max(velocity.size(), std::string("Diameter: 20.00 m").size()));
  StatusWindow* panel = Panel();
  // Two pixels short of the range, the gap and the column with the right gap kept.
  panel->width = 5 + rangeWidth + 4 + widest + 2;
  panel->SetObject(ball);
  DrawFrame(parent);
  const PrintedFont::Printed* shownRange = font->Find(range);
  const PrintedFont::Printed* diameter = font->Find("Diameter: 20.00 m");
  ASSERT_NE(shownRange, nullptr);
  ASSERT_NE(diameter, nullptr);
  EXPECT_EQ(diameter->x, shownRange->x + rangeWidth + 4);
  EXPECT_LE(diameter->x + widest, panel->GetScreenX() + panel->width);
}

TEST_F(StatusWindowTest, ThePlayersOwnCraftShowsItsWeaponStateButNoMeasures) {
  Craft* craft = Player(nullptr, 0, 0, 0, "crafts.hudship");
  Arm(craft, "hudlaser", 1);
  StatusWindow* panel = Panel(StatusWindow::kFocusChanged);
  struct Case {
    bool battle;
    std::int32_t group;
    const char* state;
    Color stateColor;
    const char* groupText;
    Color groupColor;
  };
  const Case cases[] = {
      {false, 1, "Weapons cold", {0.5f, 0.5f, 1.0f}, "Twin lasers", {0.5f, 0.5f, 0.5f}},
      {true, 0, "Weapons hot", {1.0f, 0.5f, 0.5f}, "Single laser", {0.0f, 0.6f, 1.0f}},
      {true, -1, "Weapons hot", {1.0f, 0.5f, 0.5f}, nullptr, {}},  // all weapons: no group
      {false, 9, "Weapons cold", {0.5f, 0.5f, 1.0f}, nullptr, {}},
  };
  for (const Case& c : cases) {
    craft->battleStations = c.battle;
    craft->selectedWeaponGroup = c.group;
    panel->SetObject(craft);
    const auto bars = Bars(DrawFrame(parent));
    EXPECT_EQ(bars.size(), c.group == 1 ? 1u : 0u) << c.group;
    for (const auto& p : font->printed) {
      EXPECT_NE(p.text.rfind("Range: ", 0), 0u) << p.text;
    }
    const PrintedFont::Printed* state = font->Find(c.state);
    ASSERT_NE(state, nullptr) << c.group;
    EXPECT_EQ(state->x, 15);
    EXPECT_EQ(state->y, 105);
    EXPECT_FLOAT_EQ(state->color.r, c.stateColor.r);
    EXPECT_FLOAT_EQ(state->color.b, c.stateColor.b);
    if (!c.groupText) {
      EXPECT_EQ(font->Find("Twin lasers"), nullptr) << c.group;
      EXPECT_EQ(font->Find("Single laser"), nullptr) << c.group;
      continue;
    }
    const PrintedFont::Printed* group = font->Find(c.groupText);
    ASSERT_NE(group, nullptr) << c.group;
    EXPECT_EQ(group->x, 95);
    EXPECT_EQ(group->y, 46);
    EXPECT_FLOAT_EQ(group->color.g, c.groupColor.g);
    EXPECT_FLOAT_EQ(group->transparency, 0.0f);
  }
}

TEST_F(StatusWindowTest, TheMessageCodeBringsAnObjectByIdAndZeroClearsIt) {
  Craft* craft = AddCraft("crafts.hudship", 0, 0, 800);
  StatusWindow* panel = Panel();
  panel->UpdateScreenPosition(engine);  // the pending refresh of SetContext
  ASSERT_FALSE(panel->IsRefreshPending());
  panel->SendMessage(engine, 100303, 1, craft->GetId(), 0, 0, 0);
  EXPECT_EQ(panel->GetShownHandle().id, craft->GetId());
  EXPECT_EQ(panel->GetShownObject(), craft);
  EXPECT_TRUE(panel->IsRefreshPending());  // passed on to the widget base
  panel->UpdateScreenPosition(engine);
  panel->SendMessage(engine, 100303, 1, 0, 0, 0, 0);
  EXPECT_EQ(panel->GetShownHandle().id, 0);
  EXPECT_FALSE(panel->IsRefreshPending());  // not passed on
  const String heading = panel->GetHeading();
  panel->SendMessage(engine, 100303, 1, 987654, 0, 0, 0);
  EXPECT_EQ(panel->GetShownHandle().id, 0);
  EXPECT_STREQ(panel->GetHeading().GetText(), heading.GetText());
  // The left panel answers the focus code only.
  StatusWindow* left = Panel(StatusWindow::kFocusChanged);
  left->SendMessage(engine, 100303, 1, craft->GetId(), 0, 0, 0);
  EXPECT_EQ(left->GetShownObject(), nullptr);
  left->SendMessage(engine, 100305, 5, craft->GetId(), 0, 0, 0);
  EXPECT_EQ(left->GetShownObject(), craft);
}

TEST_F(StatusWindowTest, RealignmentFromTheEngineTakesItsCurrentWorld) {
  auto* panel = new StatusWindow(engine, font, 5, 5, 260, 140);
  panel->SetParent(parent);
  panel->SetContext(engine, nullptr, "", "");
  EXPECT_EQ(panel->GetDimension(), nullptr);
  panel->SendMessage(nullptr, 100306, 1, 0, 0, 0, 0);
  EXPECT_EQ(panel->GetDimension(), nullptr);
  panel->SendMessage(engine, 100306, 1, 0, 0, 0, 0);
  EXPECT_EQ(panel->GetDimension(), world);
  // A context of something that is no world clears it; one without the Engine does nothing.
  panel->SetContext(engine, engine, "", "");
  EXPECT_EQ(panel->GetDimension(), nullptr);
  panel->SetContext(world, world, "", "");
  EXPECT_EQ(panel->GetDimension(), nullptr);
}

TEST_F(StatusWindowTest, OnlyTheTargetPanelGetsTheCommButtonBesideTheShieldDisplay) {
  Craft* craft = AddCraft("crafts.hudship", 0, 0, 800);
  StatusWindow* right = Panel(StatusWindow::kTargetChanged);
  StatusWindow* left = Panel(StatusWindow::kFocusChanged);
  right->SetObject(craft);
  left->SetObject(craft);
  DrawFrame(parent);
  for (StatusWindow* panel : {right, left}) {
    ShieldDisplay* display = panel->GetShieldDisplay();
    ASSERT_NE(display, nullptr);
    EXPECT_EQ(display->GetParent(), parent);
    EXPECT_EQ(display->GetX(), 50);
    EXPECT_EQ(display->GetY(), 50);
    EXPECT_FLOAT_EQ(display->GetRingSize(), 128.0f);
    EXPECT_TRUE(display->IsVisible());
  }
  EXPECT_EQ(left->GetCommButton(), nullptr);
  Button* comm = right->GetCommButton();
  ASSERT_NE(comm, nullptr);
  EXPECT_STREQ(comm->GetName(), "comm");
  EXPECT_STREQ(comm->GetText(), "COMM");
  EXPECT_EQ(comm->GetX(), 10);
  EXPECT_EQ(comm->GetY(), 120);
  EXPECT_EQ(comm->GetParent(), parent);
  EXPECT_TRUE(comm->IsVisible());
  // A craft that stands for no world-simulation unit has no one to talk to.
  EXPECT_FALSE(comm->IsInteractive());
  // A second drawing makes nothing more.
  const std::size_t children = parent->children.size();
  DrawFrame(parent);
  EXPECT_EQ(parent->children.size(), children);
}

TEST_F(StatusWindowTest, AnObjectInNoWorldKeepsTheHeadingAndStripButClearsTheHandle) {
  Craft* craft = AddCraft("crafts.hudship", 0, 0, 800);
  Arm(craft, "hudlaser", 0);
  StatusWindow* panel = Panel();
  panel->SetObject(craft);
  DrawFrame(parent);
  const std::string heading = panel->GetHeading().GetText();
  Ball outside("outside");
  outside.active = 1;
  panel->SetObject(&outside);
  EXPECT_EQ(panel->GetShownHandle().id, 0);
  EXPECT_EQ(panel->GetShownHandle().index, 0);
  EXPECT_EQ(panel->GetHeading().GetText(), heading);
  EXPECT_EQ(panel->GetEntries().size(), 1u);
  EXPECT_EQ(panel->GetShownObject(), craft);
}

// A panel whose handle names nothing (its object docked and left the world, or its target was
// cleared) shows nothing after its refresh, also where the world holds an object of id 0.
TEST_F(StatusWindowTest, ARefreshOfAPanelThatShowsNothingFindsNoObject) {
  Craft* craft = AddCraft("crafts.hudship", 0, 0, 800);
  Craft* stray = AddCraft("crafts.hudship", 0, 0, 900);
  stray->SetId(0);
  for (const bool cleared : {false, true}) {
    SCOPED_TRACE(cleared ? "target cleared" : "object in no world");
    StatusWindow* panel = Panel();
    panel->SetObject(craft);
    Ball outside("outside");
    outside.active = 1;
    if (cleared) {
      panel->SendMessage(engine, 100303, 1, 0, 0, 0, 0);
    } else {
      panel->SetObject(&outside);
    }
    panel->OnChange();
    panel->UpdateScreenPosition(engine);
    EXPECT_EQ(panel->GetShownObject(), nullptr);
    EXPECT_LT(panel->GetShownHandle().id, 1);
  }
}

TEST_F(StatusWindowTest, AnObjectThatLeavesTheWorldStopsThePanelAndDisablesItsShields) {
  Craft* craft = AddCraft("crafts.hudship", 0, 0, 800);
  StatusWindow* panel = Panel();
  panel->SetObject(craft);
  DrawFrame(parent);
  ASSERT_NE(panel->GetShieldDisplay(), nullptr);
  DrawFrame(parent);
  EXPECT_FALSE(panel->GetShieldDisplay()->IsDisabled());
  world->Clear();
  const auto items = DrawFrame(parent);
  EXPECT_TRUE(panel->GetShieldDisplay()->IsDisabled());
  EXPECT_TRUE(items.empty());
  EXPECT_TRUE(font->printed.empty());
  // A null object clears the strip and the shown object.
  panel->SetObject(nullptr);
  EXPECT_EQ(panel->GetShownObject(), nullptr);
  EXPECT_TRUE(panel->GetEntries().empty());
}

}  // namespace
