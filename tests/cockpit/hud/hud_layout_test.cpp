// The bundled game as a player sees it from the smallest screen up: the maps' buttons stand
// apart on the screen and hold their captions, the status panels stand clear of the gauges and
// hold their texts whole, map labels stand beside their objects' brackets and off the other
// markings' corners, and planets and suns carry their own names and descriptions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "cockpit/cockpit_state.h"
#include "cockpit/hud/gauge_panel.h"
#include "cockpit/hud/object_list_entry.h"
#include "cockpit/hud/status_window.h"
#include "cockpit/maps/map_handlers.h"
#include "cockpit/maps/map_labels.h"
#include "cockpit/maps/star_map.h"
#include "cockpit/maps/system_map.h"
#include "core/label_layout.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "engine/core/label_rect.h"
#include "objects/object_info.h"
#include "objects/world_object.h"
#include "platform/render/image_codec.h"
#include "tests/cockpit/game_flight_fixture.h"
#include "tests/support/test_paths.h"
#include "ui/widgets/button.h"
#include "world/dimension.h"

namespace {

struct LayoutScreen {
  int width, height;
};

// The map markings drawn, in order.
std::vector<MapLabel>& DrawnLabels() {
  static std::vector<MapLabel> labels;
  return labels;
}

class ScreenLayout : public CockpitFlight, public ::testing::WithParamInterface<LayoutScreen> {
 protected:
  std::vector<std::string> ExecLines() const override {
    return {"vid_mode(" + std::to_string(GetParam().width) + "," +
                std::to_string(GetParam().height) + ",0)",
            "exec(flight.cfg)"};
  }
  void TearDown() override {
    SetMapLabelDrawer(nullptr);
    DrawnLabels().clear();
    CockpitFlight::TearDown();
  }
};

struct Box {
  int left, top, right, bottom;
};

Box BoxOf(const Button& button) {
  return {button.x, button.y, button.x + button.width, button.y + button.height};
}

bool Overlap(const Box& a, const Box& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

TEST_P(ScreenLayout, MapButtonsStandApartOnTheScreenAndHoldTheirCaptions) {
  const int w = GetParam().width, h = GetParam().height;
  ASSERT_EQ(gEngine->screenWidth, w);
  for (const MapView* map :
       {static_cast<MapView*>(TheSystemMap), static_cast<MapView*>(TheStarMap)}) {
    ASSERT_NE(map, nullptr);
    std::vector<const Button*> buttons;
    for (UIWidgetPort* port :
         gEngine->screens[static_cast<std::size_t>(map->GetScreenIndex())]->windows) {
      const UIWidget* widget = AsUIWidget(port);
      if (widget && widget->typeCode == Button::kTypeCode) {
        buttons.push_back(static_cast<const Button*>(widget));
      }
    }
    ASSERT_GE(buttons.size(), 4u);
    for (std::size_t i = 0; i < buttons.size(); ++i) {
      const Button& button = *buttons[i];
      SCOPED_TRACE(button.GetText());
      const Box box = BoxOf(button);
      EXPECT_GE(box.left, 0);
      EXPECT_GE(box.top, 0);
      EXPECT_LE(box.right, w);
      EXPECT_LE(box.bottom, h);
      ASSERT_NE(button.font, nullptr);
      EXPECT_LE(button.font->GetTextWidth(button.GetText(), 1.0f),
                static_cast<float>(button.width));
      for (std::size_t j = 0; j < i; ++j) {
        EXPECT_FALSE(Overlap(box, BoxOf(*buttons[j]))) << "covers " << buttons[j]->GetText();
      }
    }
  }
}

TEST_P(ScreenLayout, SystemMapLabelsStandBesideTheirBrackets) {
  SetMapLabelDrawer([](const MapLabel& label) { DrawnLabels().push_back(label); });
  OpenSystemMap(nullptr);
  Run(30);
  DrawnLabels().clear();
  Run(1);  // one frame: the labels drawn are the layout's
  const LabelLayout& kept = TheSystemMap->GetLabels();
  int named = 0;
  for (const MapLabel& label : DrawnLabels()) {
    if (!label.font) continue;
    SCOPED_TRACE(label.object->GetFullName());
    // The name is printed 2 pixels into its label: right of the bracket.
    EXPECT_GE(label.label.x + 2.0f, label.anchor.x + label.size * 0.5f);
    // The layout keeps the lines as drawn, the name 5 pixels below the label's point, so that
    // no other label lands on them.
    ASSERT_LT(named, kept.GetCount());
    const LabelLayout::Rect& r = kept.GetRect(named++);
    const float top = label.label.y + 5.0f;
    EXPECT_LE(r.y, top);
    EXPECT_GE(r.y + r.height,
              top + LabelLinesHeight(static_cast<float>(label.font->GetHeight()), label.details));
  }
  EXPECT_GT(named, 0);
}

TEST_P(ScreenLayout, SystemMapLabelsOfACrowdAtOneSpotCoverNeitherEachOtherNorTheCorners) {
  // A carrier and its wing a few metres apart: one spot on the map.
  Dimension* world = CurrentDimension;
  ASSERT_NE(world, nullptr);
  std::vector<Craft*> crowd;
  for (std::int32_t i = 0; i < world->GetTableCount() && crowd.size() < 6; ++i) {
    Craft* craft = AsCraftObject(world->GetObjectAt(i));
    if (craft && craft != PlayerCraft && !craft->GetParent()) crowd.push_back(craft);
  }
  ASSERT_GE(crowd.size(), 5u);
  const Position spot = crowd[0]->GetPosition();
  for (std::size_t i = 1; i < crowd.size(); ++i) {
    const float step = static_cast<float>(i) * 3.0f;
    crowd[i]->SetPosition(Position::AddVector(spot, Vector(step, -step, step)));
  }
  SetMapLabelDrawer([](const MapLabel& label) { DrawnLabels().push_back(label); });
  OpenSystemMap(nullptr);
  Run(2);
  const LabelLayout& labels = TheSystemMap->GetLabels();
  ASSERT_GE(labels.GetCount(), static_cast<std::int32_t>(crowd.size()));
  const auto boxOf = [](const LabelLayout::Rect& r) {
    return Box{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.x + r.width),
               static_cast<int>(r.y + r.height)};
  };
  for (std::int32_t i = 0; i < labels.GetCount(); ++i) {
    for (std::int32_t j = 0; j < i; ++j) {
      EXPECT_FALSE(Overlap(boxOf(labels.GetRect(i)), boxOf(labels.GetRect(j))))
          << "label " << i << " covers label " << j;
    }
  }
  // Nor a marking's corners, drawn in a square round its point: each label stands beside its
  // own corners and off the others'.
  int corners = 0;
  for (const MapLabel& drawn : DrawnLabels()) {
    if (!drawn.corner) continue;
    ++corners;
    const float half = kLabelCornerPixels / 2.0f;
    for (std::int32_t i = 0; i < labels.GetCount(); ++i) {
      const LabelLayout::Rect& r = labels.GetRect(i);
      EXPECT_FALSE(r.x < drawn.anchor.x + half && drawn.anchor.x - half < r.x + r.width &&
                   r.y < drawn.anchor.y + half && drawn.anchor.y - half < r.y + r.height)
          << "label " << i << " covers the corners of " << drawn.object->GetFullName();
    }
  }
  EXPECT_GE(corners, static_cast<int>(crowd.size()));
}

// From 800 pixels wide up the target panel has its full width (a smaller screen narrows it and
// long headings wrap shorter there).
class TargetHeadingLayout : public ScreenLayout {};

TEST_P(TargetHeadingLayout, EveryCraftsHeadingFitsTheTargetPanelUncut) {
  ASSERT_NE(TargetStatusPanel, nullptr);
  Dimension* world = CurrentDimension;
  ASSERT_NE(world, nullptr);
  int shown = 0;
  for (std::int32_t i = 0; i < world->GetTableCount(); ++i) {
    Craft* craft = AsCraftObject(world->GetObjectAt(i));
    if (!craft || craft == PlayerCraft || craft->GetParent() || !craft->GetInfo()) continue;
    SCOPED_TRACE(craft->GetFullName());
    PlayerCraft->SetTarget(craft, false);
    Run(3);
    const std::vector<std::string>& lines = TargetStatusPanel->GetHeadingLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), craft->GetFullName());
    for (const std::string& line : lines) EXPECT_FALSE(line.ends_with("...")) << line;
    ++shown;
  }
  EXPECT_GT(shown, 3);
}

// A font that draws with the game's and keeps the box of each text: from its point, or round
// it for a centred one.
class TextBoxFont : public FontPort {
 public:
  struct Drawn {
    Box box;
    std::string text;
  };
  explicit TextBoxFont(FontPort* drawing) : real(drawing) {}
  int GetHeight() const override { return real->GetHeight(); }
  float GetTextWidth(const char* text, float scale) const override {
    return real->GetTextWidth(text, scale);
  }
  void Print(int x, int y, float scale, const Color& color, const char* text, float transparency,
             int align, int highlight) override {
    const int w = static_cast<int>(std::ceil(GetTextWidth(text, scale))), h = GetHeight();
    const int left = align == 1 ? x - w / 2 : align == 2 ? x - w : x;
    const int top = align == 1 ? y - h / 2 : y;
    drawn.push_back({{left, top, left + w, top + h}, text});
    real->Print(x, y, scale, color, text, transparency, align, highlight);
  }
  void SetScene(RenderScene* scene) override { real->SetScene(scene); }

  FontPort* real;
  std::vector<Drawn> drawn;
};

// The target panel's texts for every object of the flight that has a description, as the
// panel draws them: each inside its frame, whole, none over another or over the COMM button,
// and texts side by side at least 4 pixels apart; the demo's descriptions uncut.
class TargetPanelLayout : public ScreenLayout {
 protected:
  // The panel draws with the recording font.
  void Record(StatusWindow* panel) {
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(SmallFont, nullptr);
    font.real = SmallFont;
    panel->SetFont(&font);
  }
  // The flight's top-level objects that have a description.
  static std::vector<WorldObject*> DescribedObjects() {
    std::vector<WorldObject*> described;
    Dimension* world = CurrentDimension;
    for (std::int32_t i = 0; world && i < world->GetTableCount(); ++i) {
      WorldObject* object = AsWorld(world->GetObjectAt(i));
      if (object && !object->GetParent() && object->GetInfo()) described.push_back(object);
    }
    return described;
  }

  // Outlives the panel's drawings.
  TextBoxFont font{nullptr};
};

constexpr const char* kStripIcon = "an icon of the strip";

// The texts the panel draws for the object, with its COMM button (the target panel's) and,
// with strip set, its icon strip, checked.
void ExpectPanelClean(StatusWindow& panel, WorldObject* object, TextBoxFont& font, bool strip) {
  SCOPED_TRACE(object->GetFullName());
  constexpr int kGap = 4;
  font.drawn.clear();
  panel.DrawSelf(gEngine);
  UIWidget* frame = panel.ParentWidget();
  ASSERT_NE(frame, nullptr);
  const Box inside{frame->GetScreenX() + static_cast<int>(frame->marginLeft),
                   frame->GetScreenY() + static_cast<int>(frame->marginTop),
                   frame->GetScreenX() + frame->width - static_cast<int>(frame->marginRight),
                   frame->GetScreenY() + frame->height - static_cast<int>(frame->marginBottom)};
  std::vector<TextBoxFont::Drawn> texts = font.drawn;
  ASSERT_GE(texts.size(), 3u);
  const auto boxOf = [](UIWidget& widget) {
    return Box{widget.GetScreenX(), widget.GetScreenY(), widget.GetScreenX() + widget.width,
               widget.GetScreenY() + widget.height};
  };
  Button* comm = panel.GetCommButton();
  if (&panel == TargetStatusPanel) {
    ASSERT_NE(comm, nullptr);
    texts.push_back({boxOf(*comm), "COMM"});
  }
  for (ObjectListEntry* entry : panel.GetEntries()) {
    if (strip) texts.push_back({boxOf(*entry), kStripIcon});
  }
  for (std::size_t a = 0; a < texts.size(); ++a) {
    const Box& box = texts[a].box;
    EXPECT_TRUE(inside.left <= box.left && box.right <= inside.right && inside.top <= box.top &&
                box.bottom <= inside.bottom)
        << "\"" << texts[a].text << "\" off the frame's inside";
    EXPECT_FALSE(texts[a].text.ends_with("...")) << texts[a].text;
    for (std::size_t b = 0; b < a; ++b) {
      const Box& other = texts[b].box;
      // The strip's icons stand side by side.
      if (texts[a].text == kStripIcon && texts[b].text == kStripIcon) continue;
      // Side by side: the gap between them; one over the other: apart.
      const bool sameRows = box.top < other.bottom && other.top < box.bottom;
      const Box wider{box.left - (sameRows ? kGap : 0), box.top, box.right + (sameRows ? kGap : 0),
                      box.bottom};
      EXPECT_FALSE(Overlap(wider, other))
          << "\"" << texts[a].text << "\" at " << box.left << "," << box.top << " and \""
          << texts[b].text << "\" at " << other.left << "," << other.top;
    }
  }
}

TEST_P(TargetPanelLayout, EveryTextStandsInsideThePanelApartFromTheOthers) {
  Record(TargetStatusPanel);
  int shown = 0;
  WorldObject* largest = nullptr;
  for (WorldObject* object : DescribedObjects()) {
    if (object == PlayerCraft) continue;
    PlayerCraft->SetTarget(object, false);
    Run(3);
    ExpectPanelClean(*TargetStatusPanel, object, font, false);
    if (AsCraftObject(object) && (!largest || object->GetRadius() > largest->GetRadius())) {
      largest = object;
    }
    ++shown;
  }
  EXPECT_GT(shown, 5);
  // The carrier some kilometres off: the longest range beside the widest diameter.
  ASSERT_NE(largest, nullptr);
  largest->SetPosition(
      Position::AddVector(PlayerCraft->GetPosition(), Vector(0.0f, 0.0f, 9000.0f)));
  PlayerCraft->SetTarget(largest, false);
  Run(3);
  ExpectPanelClean(*TargetStatusPanel, largest, font, false);
}

// The player's panel shows every craft of the flight as its own (no measures): the texts, the
// COMM-less bottom and the icon strip inside the frame and apart, the descriptions uncut (on a
// narrow panel they wrap into the rows free below the strip).
class PlayerPanelLayout : public TargetPanelLayout {};

TEST_P(PlayerPanelLayout, EveryCraftsTextsStandInsideThePanelUncut) {
  Record(PlayerStatusPanel);
  zObject* player = gEngine->playerCraft;
  ASSERT_NE(player, nullptr);
  int shown = 0;
  for (WorldObject* object : DescribedObjects()) {
    Craft* craft = AsCraftObject(object);
    if (!craft) continue;
    gEngine->playerCraft = craft;
    PlayerStatusPanel->SetObject(craft);
    ExpectPanelClean(*PlayerStatusPanel, craft, font, true);
    ++shown;
  }
  gEngine->playerCraft = player;
  PlayerStatusPanel->SetObject(AsWorld(player));
  EXPECT_GT(shown, 3);
}

// The first column of the picture with any coverage (the fuel bar's pictures are drawn as wide
// as the bar widget, from its anchor), -1 without a picture.
int FirstCoveredColumn(const char* file) {
  std::ifstream in(testpaths::GameDir() + "/gfx/hud/" + file, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  const auto image = plat::render::DecodeImage(bytes);
  if (!image) return -1;
  int first = image->width;
  for (int y = 0; y < image->height; ++y) {
    for (int x = 0; x < first; ++x) {
      if (image->pixels[static_cast<std::size_t>(y) * image->width + x] >> 24) first = x;
    }
  }
  return first;
}

// The two status frames in the bottom corners stand inside the screen and clear of the drawn
// fuel bar and speed dial between them, the panels inside their frames; from 1024 pixels wide up
// they keep the size they were built with.
void ExpectStatusPanelsClearOfTheGauges(int screenWidth, int screenHeight) {
  SCOPED_TRACE(std::to_string(screenWidth) + "x" + std::to_string(screenHeight));
  ASSERT_NE(FuelGauge, nullptr);
  ASSERT_NE(FunctionPanel, nullptr);
  const int column = std::min(FirstCoveredColumn("vgauge.png"), FirstCoveredColumn("vnogauge.png"));
  ASSERT_GE(column, 0);
  const float barLeft = FuelGauge->GetAnchor().x + static_cast<float>(column);
  const float dialRight = FunctionPanel->GetAnchor().x + FunctionPanel->GetSpan() / 2.0f;
  ASSERT_LT(barLeft, dialRight);
  for (StatusWindow* panel : {PlayerStatusPanel, TargetStatusPanel}) {
    ASSERT_NE(panel, nullptr);
    UIWidget* frame = panel->ParentWidget();
    ASSERT_NE(frame, nullptr);
    SCOPED_TRACE(frame->GetTitleText());
    const int left = frame->GetScreenX(), right = left + frame->width;
    EXPECT_GE(left, 0);
    EXPECT_LE(right, screenWidth);
    EXPECT_LE(frame->GetScreenY() + frame->height, screenHeight);
    EXPECT_TRUE(static_cast<float>(right) <= barLeft || static_cast<float>(left) >= dialRight)
        << "frame " << left << ".." << right << ", gauges " << barLeft << ".." << dialRight;
    EXPECT_LE(panel->x + panel->width + static_cast<int>(frame->marginLeft + frame->marginRight),
              frame->width);
    if (screenWidth >= 1024) {
      EXPECT_EQ(panel->width, 260);
    }
  }
}

TEST_P(ScreenLayout, StatusPanelsStandClearOfTheFuelBarAndTheSpeedDial) {
  Run(3);
  ExpectStatusPanelsClearOfTheGauges(GetParam().width, GetParam().height);
  // A change of screen size fits them again: a large screen gives the width back.
  const auto mode = [this](int w, int h) {
    gEngine->ExecuteConsoleCommand(
        ("vid_mode(" + std::to_string(w) + "," + std::to_string(h) + ",0)").c_str());
    Run(2);
  };
  mode(1920, 1080);
  ExpectStatusPanelsClearOfTheGauges(1920, 1080);
  mode(GetParam().width, GetParam().height);
  ExpectStatusPanelsClearOfTheGauges(GetParam().width, GetParam().height);
}

std::string LayoutScreenName(const ::testing::TestParamInfo<LayoutScreen>& info) {
  return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreenLayout,
                         ::testing::Values(LayoutScreen{640, 480}, LayoutScreen{800, 600},
                                           LayoutScreen{1024, 768}, LayoutScreen{1920, 1080}),
                         LayoutScreenName);
INSTANTIATE_TEST_SUITE_P(Screens, TargetPanelLayout,
                         ::testing::Values(LayoutScreen{640, 480}, LayoutScreen{800, 600},
                                           LayoutScreen{1024, 768}),
                         LayoutScreenName);
INSTANTIATE_TEST_SUITE_P(Screens, PlayerPanelLayout,
                         ::testing::Values(LayoutScreen{640, 480}, LayoutScreen{800, 600},
                                           LayoutScreen{1024, 768}),
                         LayoutScreenName);
INSTANTIATE_TEST_SUITE_P(Screens, TargetHeadingLayout,
                         ::testing::Values(LayoutScreen{800, 600}, LayoutScreen{1920, 1080}),
                         LayoutScreenName);

class VessenWorld : public CockpitFlight {
 protected:
  std::vector<std::string> ExecLines() const override {
    return {"loadstarsystem(starsystems.vessen)"};
  }
};

TEST_F(VessenWorld, PlanetsAndTheSunCarryTheirNamesAndDescriptions) {
  Dimension* world = AsDimension(gEngine->currentDimension);
  ASSERT_NE(world, nullptr);
  const struct {
    const char* name;
    const char* fullName;
    const char* description;
  } cases[] = {{"sun", "Vessen", "The system's sun."},
               {"vessen-prime", "Vessen Prime", "A blue world under a thick sky."},
               {"vessen-moon", "Halo", nullptr},
               {"vessen-major", "Vessen Major", nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    WorldObject* body = AsWorld(world->FindObjectByName(c.name));
    ASSERT_NE(body, nullptr);
    EXPECT_STREQ(body->GetFullName(), c.fullName);
    ASSERT_NE(body->GetInfo(), nullptr);
    const std::string description = body->GetInfo()->GetDescription().GetText();
    EXPECT_NE(description, "unknown");
    if (c.description) {
      EXPECT_EQ(description, c.description);
    }
  }
}

}  // namespace
