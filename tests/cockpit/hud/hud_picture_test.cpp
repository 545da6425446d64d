// The HUD of the bundled game as the null renderer records it after "flight.cfg" and a target
// pick: the scanner's disc and mask over its whole square, and the status windows' texts inside
// their frames, the heading's lines apart.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "ai/affiliation.h"
#include "cockpit/cockpit_state.h"
#include "cockpit/hud/shield_display.h"
#include "cockpit/hud/status_window.h"
#include "cockpit/hud/target_marker.h"
#include "core/config_block.h"
#include "craft/craft.h"
#include "engine/core/engine.h"
#include "engine/core/label_rect.h"
#include "objects/object_info.h"
#include "platform/render/halcyx3d.h"
#include "platform/render/inspect.h"
#include "tests/cockpit/game_flight_fixture.h"
#include "ui/drawing/drawing_helpers.h"
#include "ui/font/font.h"
#include "ui/styles/ui_style.h"
#include "ui/widgets/button.h"
#include "ui/widgets/image_widget.h"
#include "ui/widgets/ui_widget.h"
#include "world/dimension.h"
#include "world/nav_point.h"

namespace {

using Item = plat::render::Item2D;

constexpr int kTargetKey = 20;  // T

class FlightHudPicture : public CockpitFlight {
 protected:
  // The character each of the font's glyph pictures prints.
  static std::map<RenderMaterial*, char> GlyphsOf(const Font& font) {
    std::map<RenderMaterial*, char> glyphs;
    for (int c = 33; c < 127; ++c) {
      if (RenderMaterial* m = font.GetGlyphMaterial(static_cast<char>(c))) {
        glyphs[m] = static_cast<char>(c);
      }
    }
    return glyphs;
  }
  // The 2D items that one widget tree draws in a frame of its own.
  std::vector<Item> DrawnBy(UIWidget& widget) {
    RenderScene* scene = gEngine->activeScene;
    scene->BeginFrame();
    widget.Draw(gEngine);
    scene->EndFrame();
    const plat::render::Frame* frame = plat::render::LastFrame(gEngine->renderer);
    return frame ? frame->items : std::vector<Item>();
  }
};

TEST_F(FlightHudPicture, TheScannerDrawsItsDiscAndMaskOverItsWholeSquare) {
  Run(10);
  ASSERT_NE(HudTargetMarker, nullptr);
  const std::vector<Item> items = DrawnBy(*HudTargetMarker);
  for (RenderMaterial* picture : {HudTargetMarker->scannerPicture, HudTargetMarker->maskPicture}) {
    ASSERT_NE(picture, nullptr);
    const auto drawn = std::find_if(items.begin(), items.end(), [picture](const Item& item) {
      return item.material == picture;
    });
    ASSERT_NE(drawn, items.end());
    EXPECT_NE(drawn->texture, nullptr);
    EXPECT_FLOAT_EQ(drawn->w, 256.0f);
    EXPECT_FLOAT_EQ(drawn->h, 256.0f);
    // Centred on the scanner's point, 80 pixels in from the top right corner.
    EXPECT_NEAR(drawn->x + drawn->w / 2, static_cast<float>(gEngine->screenWidth - 86), 1.0f);
    EXPECT_NEAR(drawn->y + drawn->h / 2, 83.0f, 1.0f);
  }
}

TEST_F(FlightHudPicture, StatusWindowTextsStayInsideTheirFramesAndTheHeadingsLinesApart) {
  Run(10);
  Tap(kTargetKey);
  ASSERT_NE(TargetStatusPanel->GetShownObject(), nullptr);
  auto* font = static_cast<Font*>(SmallFont);
  ASSERT_NE(font, nullptr);
  const std::map<RenderMaterial*, char> glyphs = GlyphsOf(*font);
  for (StatusWindow* panel : {PlayerStatusPanel, TargetStatusPanel}) {
    UIWidget* frame = AsUIWidget(panel->parent);
    ASSERT_NE(frame, nullptr);
    const float left = static_cast<float>(frame->GetScreenX());
    const float right = left + static_cast<float>(frame->width);
    // The heading stands above the selected group's text (41 rows down) and the bars.
    const float headingBottom = static_cast<float>(panel->GetScreenY() + 30);
    std::set<float> headingRows;
    std::string outside;  // the letters that stand (partly) outside the frame
    int letters = 0;
    for (const Item& item : DrawnBy(*frame)) {
      const auto glyph = glyphs.find(item.material);
      if (glyph == glyphs.end()) continue;
      ++letters;
      const float advance = static_cast<float>(font->GetGlyphWidth(glyph->second));
      if (item.x < left || item.x + advance > right) outside += glyph->second;
      if (item.x >= static_cast<float>(panel->GetScreenX() + 90) && item.y < headingBottom) {
        headingRows.insert(item.y);
      }
    }
    EXPECT_GT(letters, 0) << frame->GetTitleText();
    EXPECT_EQ(outside, "") << frame->GetTitleText();
    // Description and name, each on its own row at least a line apart.
    ASSERT_EQ(headingRows.size(), 2u) << frame->GetTitleText();
    EXPECT_GE(*headingRows.rbegin() - *headingRows.begin(), static_cast<float>(font->GetHeight()))
        << frame->GetTitleText();
  }
}

TEST_F(FlightHudPicture, TheCommButtonIsDrawnInsideTheTargetFrameUnderThePanelsTexts) {
  Run(10);
  Tap(kTargetKey);
  Run(2);
  Button* comm = TargetStatusPanel->GetCommButton();
  ASSERT_NE(comm, nullptr);
  ASSERT_NE(comm->style, nullptr);
  UIWidget* frame = AsUIWidget(TargetStatusPanel->parent);
  ASSERT_NE(frame, nullptr);
  // Within the frame's margins: a button is drawn only inside its parent's rows.
  const std::int32_t fx = frame->GetScreenX(), fy = frame->GetScreenY();
  const std::int32_t cx = comm->GetScreenX(), cy = comm->GetScreenY();
  EXPECT_GE(cy, fy + static_cast<std::int32_t>(frame->marginTop));
  EXPECT_LE(cy + comm->height, fy + frame->height - static_cast<std::int32_t>(frame->marginBottom));
  EXPECT_LE(cx + comm->width, fx + frame->width - static_cast<std::int32_t>(frame->marginRight));
  // Its left cap is drawn where it stands, and no letter of the panel lies under it.
  auto* font = static_cast<Font*>(SmallFont);
  ASSERT_NE(font, nullptr);
  const std::map<RenderMaterial*, char> glyphs = GlyphsOf(*font);
  bool capDrawn = false;
  std::string covered;
  for (const Item& item : DrawnBy(*frame)) {
    if (item.material == comm->style->leftMaterial &&
        std::abs(item.x - static_cast<float>(cx)) <= 1.0f &&
        std::abs(item.y - static_cast<float>(cy)) <= 1.0f) {
      capDrawn = true;
    }
    const auto glyph = glyphs.find(item.material);
    if (glyph == glyphs.end()) continue;
    const float advance = static_cast<float>(font->GetGlyphWidth(glyph->second));
    if (item.x < static_cast<float>(cx + comm->width) &&
        item.x + advance > static_cast<float>(cx) &&
        item.y < static_cast<float>(cy + comm->height) &&
        item.y + static_cast<float>(font->GetHeight()) > static_cast<float>(cy)) {
      covered += glyph->second;
    }
  }
  EXPECT_TRUE(capDrawn);
  EXPECT_EQ(covered, "");
}

TEST_F(FlightHudPicture, ALongRadioLineWrapsInsideTheFrameWhichGrowsToShowEveryLetter) {
  Run(10);
  UIWidget* frame = AsUIWidget(gEngine->GetMessageFrame());
  ASSERT_NE(frame, nullptr);
  const std::int32_t ownHeight = frame->height;
  // Two lines' worth of words and a word longer than the frame is wide.
  const std::string line =
      "Vigilant Control: all flights, the raiders have turned for the gate and their carrier is "
      "launching a second wave; hold at high orbit until the convoy is clear " +
      std::string(80, 'M') + " out.";
  gEngine->PrintText(line.c_str(), nullptr, nullptr);
  Run(2);
  EXPECT_GT(frame->height, ownHeight);
  auto* font = static_cast<Font*>(gEngine->GetFont("arial18"));
  ASSERT_NE(font, nullptr);
  const std::map<RenderMaterial*, char> glyphs = GlyphsOf(*font);
  // Every letter is drawn, each inside the frame's picture border.
  const float left = static_cast<float>(frame->GetScreenX());
  const float top = static_cast<float>(frame->GetScreenY());
  const float right = left + static_cast<float>(frame->width) - 16.0f;
  const float bottom = top + static_cast<float>(frame->height) - 16.0f;
  std::string drawn, outside;
  for (const Item& item : DrawnBy(*frame)) {
    const auto glyph = glyphs.find(item.material);
    if (glyph == glyphs.end()) continue;
    drawn += glyph->second;
    const float advance = static_cast<float>(font->GetGlyphWidth(glyph->second));
    if (item.x < left || item.x + advance > right ||
        item.y + static_cast<float>(font->GetHeight()) > bottom) {
      outside += glyph->second;
    }
  }
  std::string letters = line;
  std::erase(letters, ' ');
  EXPECT_EQ(drawn, letters);
  EXPECT_EQ(outside, "");
}

// The star systems' markers and gates (a nav beacon, a jump gate, a hyperspace portal) have a
// hull and no shield: the target window shows the hull's percentage and neither shield rings nor
// shield percentages (no red "0%").
TEST_F(FlightHudPicture, MarkersAndGatesInTheTargetWindowShowTheirHullAndNoShield) {
  Run(10);
  // A portal stands only in hyperspace: one is made here beside the player, as hyperspace
  // makes its portals.
  auto* portal = new JumpPoint("belvas", "x=0|y=0|z=0|fullname=Belvas|config=items.hspc_portal");
  portal->SetPosition(PlayerCraft->GetPosition() + Position::FromDoubles(0.0, 0.0, 5000.0));
  portal->JoinDimension(CurrentDimension);
  struct Case {
    const char* kind;
    WorldObject* object;
  };
  const Case cases[] = {{"nav beacon", AsWorld(CurrentDimension->FindObjectByName("nav1"))},
                        {"jump gate", AsWorld(CurrentDimension->FindObjectByName("jp1"))},
                        {"hyperspace portal", portal}};
  auto* font = static_cast<Font*>(SmallFont);
  ASSERT_NE(font, nullptr);
  const std::map<RenderMaterial*, char> glyphs = GlyphsOf(*font);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    ASSERT_NE(c.object, nullptr);
    PlayerCraft->SetTarget(c.object, false);
    Run(3);
    ASSERT_EQ(TargetStatusPanel->GetShownObject(), c.object);
    ShieldDisplay* display = TargetStatusPanel->GetShieldDisplay();
    ASSERT_NE(display, nullptr);
    EXPECT_TRUE(display->AreRingsHidden());
    EXPECT_EQ(display->GetHullText(), "100%");
    ASSERT_NE(display->GetIcon(), nullptr);
    EXPECT_FLOAT_EQ(display->GetIcon()->GetColor().r, GetLevelColorGreen(1.0f).r);
    // Nothing the display draws reads 0 %.
    std::string texts;
    for (const Item& item : DrawnBy(*display)) {
      const auto glyph = glyphs.find(item.material);
      if (glyph != glyphs.end()) texts += glyph->second;
    }
    EXPECT_EQ(texts, "100%");
  }
}

// Every speaker of the demo campaign shows its own generated portrait (by side and role), a
// speaker whose icon names no picture shows none, and a line without a speaker shows the radio.
TEST_F(FlightHudPicture, RadioLinesShowTheSpeakersPortraitElseTheRadio) {
  Run(10);
  auto* picture = static_cast<ImageWidget*>(gEngine->hudSpeakerPicture);
  ASSERT_NE(picture, nullptr);
  // The picture file the line shows, "" for none.
  const auto shownFor = [&](ObjectInfo* speaker) {
    gEngine->lineDisplayTime = 0.0f;
    gEngine->PrintText("Copy that.", speaker ? speaker->AsPort() : nullptr, nullptr);
    Run(1);
    RenderTexture* texture = picture->GetPicture() ? picture->GetPicture()->GetTexture() : nullptr;
    return std::string(texture ? texture->GetName() : "");
  };
  struct Case {
    const char* side;
    const char* person;  // null: the side's system speaker
    const char* file;
  };
  const Case cases[] = {
      {"coalition", nullptr, "hud\\control-coalition.png"},
      {"coalition", "default", "hud\\portrait-coalition.png"},
      {"coalition", "Kestrel Two", "hud\\portrait-coalition.png"},
      {"coalition", "Ilse Marr", "hud\\captain-coalition.png"},
      {"coalition", "Warden Lead", "hud\\portrait-coalition.png"},
      {"raiders", nullptr, "hud\\control-raiders.png"},
      {"raiders", "default", "hud\\portrait-raiders.png"},
      {"raiders", "Skarn", "hud\\captain-raiders.png"},
      {"raiders", "Vask", "hud\\portrait-raiders.png"},
      {"traders", nullptr, "hud\\control-traders.png"},
      {"traders", "default", "hud\\portrait-traders.png"},
      {"traders", "Oda Pell", "hud\\captain-traders.png"},
      {"traders", "Jory Tenn", "hud\\captain-traders.png"},
  };
  for (const Case& c : cases) {
    auto* side = AsAffiliationObject(gEngine->FindAffiliation(c.side));
    ASSERT_NE(side, nullptr) << c.side;
    ObjectInfo* speaker = c.person ? side->GetPerson(c.person, false) : side->GetSystemSpeaker();
    ASSERT_NE(speaker, nullptr) << c.side << " " << (c.person ? c.person : "system speaker");
    EXPECT_EQ(shownFor(speaker), c.file) << speaker->GetName();
  }
  SpeakerInfo missing;
  auto block = std::make_unique<ConfigBlock>(true);
  ParseConfigBlock(block.get(), String("type=person\r\nname=Lost\r\nicon-material=nothere\r\n"));
  missing.Load(block.get());
  EXPECT_EQ(shownFor(&missing), "");
  EXPECT_EQ(shownFor(nullptr), "hud\\speaker-default.png");
}

// The Hyperdrive list's destinations, names short and long, start at one left edge: each name's
// first letter is drawn at its button's left.
TEST_F(FlightHudPicture, TheHyperdriveDestinationsLineUpOnTheLeft) {
  Run(5);
  ASSERT_NE(HyperdriveWindow, nullptr);
  HyperdriveWindow->SetDisabled(false);
  Run(3);
  ASSERT_GE(HyperdriveButtons.size(), 2u);
  for (UIWidget* destination : HyperdriveButtons) {
    SCOPED_TRACE(static_cast<Button*>(destination)->GetText());
    EXPECT_EQ(destination->GetScreenX(), HyperdriveButtons.front()->GetScreenX());
    const std::vector<Item> items = DrawnBy(*destination);
    const auto letter = std::find_if(items.begin(), items.end(), [](const Item& item) {
      return item.kind == Item::Kind::Sprite;
    });
    ASSERT_NE(letter, items.end());
    EXPECT_EQ(static_cast<int>(letter->x), destination->GetScreenX());
  }
}

// A label never covers the radio line or a status panel: a label box over a shown framed window
// moves below it (a window higher up, or one with no room above it on the screen) or above it
// (one lower down); elsewhere, or over a frame that is not shown, it stays.
TEST_F(FlightHudPicture, LabelsStayOffTheRadioFrameAndTheStatusPanels) {
  Run(10);
  gEngine->PrintText("Vigilant Control: Kestrel Lead, you are clear to launch.", nullptr, nullptr);
  Run(2);
  auto* radio = AsUIWidget(gEngine->GetMessageFrame());
  auto* panel = AsUIWidget(TargetStatusPanel->parent);
  ASSERT_NE(radio, nullptr);
  ASSERT_NE(panel, nullptr);
  ASSERT_FALSE(radio->disabled);
  const float radioBottom = static_cast<float>(radio->GetScreenY() + radio->height);
  const float panelTop = static_cast<float>(panel->GetScreenY());
  const float panelLeft = static_cast<float>(panel->GetScreenX());
  constexpr float kWidth = 90.0f, kHeight = 34.0f;
  const float screenHeight = gEngine->screenHeightF;
  constexpr float kStays = -1.0f;
  struct Case {
    const char* what;
    float left, top;
    float expected;  // the new top, or kStays
  };
  const Case cases[] = {
      {"over the radio line", 300.0f, 20.0f, radioBottom},
      {"over the radio line's upper half: no room above", 300.0f, 2.0f, radioBottom},
      {"across the radio frame's lower edge", 40.0f, radioBottom - 10.0f, radioBottom},
      {"just below the radio frame", 300.0f, radioBottom, kStays},
      {"right of the radio frame", static_cast<float>(radio->GetScreenX() + radio->width) + 1.0f,
       20.0f, kStays},
      {"mid screen", 480.0f, 300.0f, kStays},
      {"over the target panel", panelLeft + 20.0f, panelTop + 30.0f, panelTop - kHeight},
      {"across the target panel's upper edge", panelLeft - 40.0f, panelTop - 10.0f,
       panelTop - kHeight},
  };
  for (const Case& c : cases) {
    const float top = KeepLabelOffPanels(gEngine->LabelFreePanels(), c.left, c.top, kWidth, kHeight,
                                         screenHeight);
    EXPECT_FLOAT_EQ(top, c.expected == kStays ? c.top : c.expected) << c.what;
  }
  // Once the line has gone the frame fades out, and a label may stand where it was.
  Run(500);
  ASSERT_TRUE(radio->disabled);
  EXPECT_FLOAT_EQ(
      KeepLabelOffPanels(gEngine->LabelFreePanels(), 300.0f, 20.0f, kWidth, kHeight, screenHeight),
      20.0f);
}

}  // namespace
