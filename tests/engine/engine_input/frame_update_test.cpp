// The per-frame Engine work around the input pass: HUD message lines, waiting conversations,
// changed settings, the draw queue with its overlays, and the sound and music ticks.
#include <string>
#include <vector>

#include "engine/input/message_line.h"
#include "engine/sound/sound_driver.h"
#include "platform/render/backend.h"
#include "platform/render/renderer_state.h"
#include "tests/engine/engine_input/input_fixture.h"

namespace {

bool SameColor(const Color& a, const Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b; }

class MessageLineTest : public EngineInputTest {
 protected:
  void SetUp() override {
    EngineInputTest::SetUp();
    messageWindow.disabled = true;
    engine->hudMessageWindow = &messageWindow;
    engine->hudTextWindow = &textWindow;
    engine->hudSpeakerNameWindow = &nameWindow;
    engine->hudSpeakerPicture = &portrait;
    engine->conversationWindow = &conversationWindow;
  }
  void TearDown() override {
    engine->hudMessageWindow = engine->hudTextWindow = nullptr;
    engine->hudSpeakerNameWindow = engine->hudSpeakerPicture = nullptr;
    EngineInputTest::TearDown();
  }
  void Frame(float gameStep) {
    engine->gameStep = gameStep;
    engine->UpdateInput(0.0f);
  }

  RecordingWidget messageWindow, textWindow, nameWindow, portrait;
  RecordingConversationWindow conversationWindow;
};

struct LineFrame {
  const char* name;
  float gameStep;
  const char* text;    // of the text window after the frame
  float timeLeft;      // display time left after the frame
  bool windowHidden;   // the message window is disabled
  bool portraitShown;  // the portrait has a picture
};

TEST_F(MessageLineTest, LinesShowOneAtATimeForTheirDisplayTime) {
  RenderTexture* face = engine->renderer->CreateTexture(8, 8);
  SpeakerInfo wingman("Wing\nman", Color(0.2f, 0.8f, 0.4f), face);
  engine->messageLines.push_back(new MessageLine("abc", &wingman, ObjectHandle{7, 3}));
  engine->messageLines.push_back(new MessageLine("two\nlines", nullptr, ObjectHandle{}));
  ASSERT_FLOAT_EQ(engine->messageLines[0]->displayTime, 1.65f);

  const LineFrame frames[] = {
      {"paused: nothing starts", 0.0f, "", 0.0f, true, false},
      {"the first line shows", 0.5f, "abc", 1.65f, false, true},
      {"it counts down", 0.5f, "abc", 1.15f, false, true},
      {"paused: nothing ends", 0.0f, "abc", 1.15f, false, true},
      {"still on", 0.5f, "abc", 0.65f, false, true},
      {"still on", 0.5f, "abc", 0.15f, false, true},
      {"its time is up: window fades, texts empty", 0.5f, "", 0.0f, true, false},
      {"the next line shows on one line (no default portrait here)", 0.5f, "two lines", 1.95f,
       false, false},
  };
  for (const LineFrame& frame : frames) {
    SCOPED_TRACE(frame.name);
    Frame(frame.gameStep);
    EXPECT_EQ(std::string(textWindow.text.GetText()), frame.text);
    EXPECT_NEAR(engine->lineDisplayTime, frame.timeLeft, 1e-5f);
    EXPECT_EQ(messageWindow.disabled, frame.windowHidden);
    EXPECT_EQ(portrait.image != nullptr, frame.portraitShown);
    if (std::string(frame.text) == "abc") {
      EXPECT_STREQ(nameWindow.text.GetText(), "Wing man");
      EXPECT_TRUE(SameColor(nameWindow.color, Color(0.2f, 0.8f, 0.4f)));
      EXPECT_EQ(portrait.image, face);
      EXPECT_STREQ(portrait.text.GetText(), "Wing\nman");
      EXPECT_EQ(engine->currentSpeaker.id, 7);
      EXPECT_EQ(engine->currentSpeaker.index, 3);
    }
  }
  EXPECT_TRUE(engine->messageLines.empty());
  EXPECT_GT(textWindow.fits, 0);
}

TEST_F(MessageLineTest, ALineWithoutSpeakerShowsTheDefaultPortraitAndAWhiteEmptyName) {
  RenderTexture* fallback = engine->renderer->CreateTexture(16, 16);
  engine->renderer->CreateMaterial("icon-default")->SetTexture(fallback);
  nameWindow.text = "old name";
  portrait.text = "old caption";
  engine->messageLines.push_back(new MessageLine("hello", nullptr, ObjectHandle{}));
  Frame(0.1f);
  EXPECT_STREQ(nameWindow.text.GetText(), "");
  EXPECT_TRUE(SameColor(nameWindow.color, Color(1.0f, 1.0f, 1.0f)));
  EXPECT_EQ(portrait.image, fallback);
  EXPECT_STREQ(portrait.text.GetText(), "");
  EXPECT_EQ(engine->currentSpeaker.id, -1);
}

TEST_F(MessageLineTest, LinesWaitWhileAConversationIsOpen) {
  RecordingConversation conversation(&conversationWindow);
  conversationWindow.open = &conversation;
  engine->messageLines.push_back(new MessageLine("later", nullptr, ObjectHandle{}));
  Frame(0.5f);
  EXPECT_EQ(engine->messageLines.size(), 1u);
  EXPECT_STREQ(textWindow.text.GetText(), "");
  conversationWindow.open = nullptr;
  Frame(0.5f);
  EXPECT_STREQ(textWindow.text.GetText(), "later");
}

// The conversation window takes the message window's place: a line on show when a
// conversation opens is hidden with its time held, and shows again for the rest of its time
// once the conversation is over.
TEST_F(MessageLineTest, ALineOnShowIsHeldWhileAConversationIsOpen) {
  engine->messageLines.push_back(new MessageLine("abc", nullptr, ObjectHandle{}));
  Frame(0.5f);
  ASSERT_FALSE(messageWindow.disabled);
  RecordingConversation conversation(&conversationWindow);
  conversationWindow.open = &conversation;
  for (int frame = 0; frame < 10; ++frame) Frame(0.5f);
  EXPECT_TRUE(messageWindow.disabled) << "the line shows through the conversation";
  EXPECT_NEAR(engine->lineDisplayTime, 1.65f, 1e-5f);
  EXPECT_STREQ(textWindow.text.GetText(), "abc");
  conversationWindow.open = nullptr;
  Frame(0.5f);
  EXPECT_FALSE(messageWindow.disabled);
  EXPECT_NEAR(engine->lineDisplayTime, 1.15f, 1e-5f);
  EXPECT_STREQ(textWindow.text.GetText(), "abc");
}

TEST_F(MessageLineTest, ALineQueuedTwiceShowsOnce) {
  auto* line = new MessageLine("twice", nullptr, ObjectHandle{});
  engine->messageLines = {line, line};
  Frame(0.5f);
  EXPECT_TRUE(engine->messageLines.empty());
  EXPECT_STREQ(textWindow.text.GetText(), "twice");
}

TEST_F(MessageLineTest, MissingHudWidgetsSkipOnlyTheirOwnPart) {
  engine->hudTextWindow = nullptr;
  engine->hudSpeakerPicture = nullptr;
  engine->messageLines.push_back(new MessageLine("ab", nullptr, ObjectHandle{}));
  Frame(0.5f);
  EXPECT_FALSE(messageWindow.disabled);
  nameWindow.text = "kept";
  Frame(5.0f);
  EXPECT_TRUE(messageWindow.disabled);
  EXPECT_STREQ(nameWindow.text.GetText(), "kept") << "cleared only with a text window";
}

TEST_F(MessageLineTest, LinesLeftInTheQueueGoWithTheEngine) {
  auto* line = new MessageLine("never shown", nullptr, ObjectHandle{});
  engine->messageLines = {line, line, new MessageLine("nor this", nullptr, ObjectHandle{})};
  // Freed once each by the Engine's destruction (the sanitizer run checks it).
}

TEST_F(MessageLineTest, AWaitingConversationStartsOnceTheWindowIsFree) {
  RecordingConversation first(&conversationWindow), second(&conversationWindow);
  NamedBranch greeting("greeting");
  engine->conversationQueue.push_back({&first, &greeting});
  engine->conversationQueue.push_back({&second, nullptr});

  Frame(0.0f);
  EXPECT_EQ(first.starts, std::vector<std::string>{"greeting"});
  EXPECT_EQ(first.branch, &greeting);
  EXPECT_EQ(conversationWindow.open, &first);

  Frame(0.0f);
  EXPECT_TRUE(second.starts.empty()) << "the window is busy";

  conversationWindow.open = nullptr;
  Frame(0.0f);
  EXPECT_EQ(second.starts, std::vector<std::string>{""}) << "queued without a branch";
  EXPECT_TRUE(engine->conversationQueue.empty());
}

class CountingDriver : public SoundDriver {
 public:
  using SoundDriver::SoundDriver;
  void Update(float elapsed) override { updates.push_back(elapsed); }
  std::vector<float> updates;
};

TEST_F(EngineInputTest, ChangedSettingsReachTheSceneRendererAndSoundDriver) {
  CountingDriver driver(engine->soundSystem);
  engine->activeSoundDriver = &driver;
  engine->anisotropyLevel = 4;
  engine->lineAntialiasing = 1;
  engine->glowAmount = 0.6f;
  engine->soundSystem->musicVolume = 0.25f;
  engine->console->settingsChanged = true;
  engine->UpdateInput(0.0f);

  EXPECT_FALSE(engine->console->settingsChanged);
  EXPECT_EQ(scene->GetAnisotropy(), 4);
  EXPECT_TRUE(scene->GetLineAntialiasing());
  const plat::render::GlowSettings& glow = engine->renderer->State().glow;
  EXPECT_FLOAT_EQ(glow.amount, 0.6f);
  EXPECT_FLOAT_EQ(glow.radius, 5.0f);
  EXPECT_EQ(glow.size, 256);
  EXPECT_TRUE(glow.enabled);
  EXPECT_FLOAT_EQ(driver.musicVolume, 0.25f);

  engine->anisotropyLevel = 8;
  engine->lineAntialiasing = 0;
  engine->UpdateInput(0.0f);
  EXPECT_EQ(scene->GetAnisotropy(), 4) << "nothing changed since";
  EXPECT_TRUE(scene->GetLineAntialiasing());
}

struct QueueCase {
  const char* name;
  std::uint8_t kind;
  float x, y;
  float size;
  bool drawn;
  float drawnX, drawnY;
};

TEST_F(EngineInputTest, QueuedSpritesScaleByTheScreenWidthAndSkipWhatLiesOffTheTopLeft) {
  const QueueCase cases[] = {
      {"rounded, centred", 0, 0.5f, 0.5f, 0.1f, true, 460.0f, 460.0f},
      {"unrounded", 1, 0.5f, 0.5f, 0.1f, true, 460.5f, 460.5f},
      {"right of the screen is still handed over", 0, 1.5f, 0.5f, 0.1f, true, 1484.0f, 460.0f},
      {"partly left of the screen", 0, -0.02f, 0.5f, 0.1f, true, -72.0f, 460.0f},
      {"wholly left of the screen", 0, -0.1f, 0.5f, 0.1f, false, 0.0f, 0.0f},
      {"wholly above the screen", 0, 0.5f, -0.06f, 0.1f, false, 0.0f, 0.0f},
  };
  for (const QueueCase& c : cases) {
    SCOPED_TRACE(c.name);
    DrawQueueEntry& entry = engine->drawQueue[1];
    entry.inUse = true;
    entry.kind = c.kind;
    entry.flag = 2;
    entry.x = c.x;
    entry.y = c.y;
    entry.z = 0.0f;
    entry.width = entry.height = c.size;
    entry.color = Color(0.2f, 0.4f, 0.6f);
    entry.transparency = 0.25f;
    const auto& items = DrawFrame([&] { engine->UpdateInput(0.0f); }).items;
    ASSERT_EQ(items.size(), c.drawn ? 1u : 0u);
    if (!c.drawn) continue;
    EXPECT_EQ(items[0].image, entry.material);
    EXPECT_FLOAT_EQ(items[0].x, c.drawnX);
    EXPECT_FLOAT_EQ(items[0].y, c.drawnY);
    EXPECT_FLOAT_EQ(items[0].w, 103.0f);
    EXPECT_FLOAT_EQ(items[0].h, 103.0f);
    EXPECT_EQ(items[0].orientation, 2);
    EXPECT_TRUE(SameColor(items[0].color, Color(0.2f, 0.4f, 0.6f)));
    EXPECT_FLOAT_EQ(items[0].alpha, 0.75f);
  }
}

TEST_F(EngineInputTest, ADepthMakesAQueuedSpriteAThreeDimensionalOne) {
  DrawQueueEntry& entry = engine->drawQueue[5];
  entry.inUse = true;
  entry.x = 0.1f;
  entry.y = 0.2f;
  entry.z = 50.0f;
  entry.width = entry.height = 0.3f;
  const plat::render::Frame& frame = DrawFrame([&] { engine->UpdateInput(0.0f); });
  EXPECT_TRUE(frame.items.empty());
  ASSERT_EQ(frame.passes.size(), 1u);
  ASSERT_EQ(frame.passes[0].sprites.size(), 1u);
  const plat::render::PassSprite& sprite = frame.passes[0].sprites[0];
  EXPECT_EQ(sprite.image, entry.material);
  EXPECT_FLOAT_EQ(sprite.position.z, 50.0f);
  EXPECT_FLOAT_EQ(sprite.size, 30.0f);
}

TEST_F(EngineInputTest, TheOverlaysCoverTheScreenAfterTheQueue) {
  DrawQueueEntry& entry = engine->drawQueue[1];
  entry.inUse = true;
  entry.x = entry.y = 0.5f;
  entry.width = entry.height = 0.1f;
  engine->flatOverlayActive = true;
  engine->screenFlashActive = true;
  const auto& items = DrawFrame([&] { engine->UpdateInput(0.0f); }).items;
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].image, entry.material);
  for (std::size_t i : {1u, 2u}) {
    EXPECT_FLOAT_EQ(items[i].x, 0.0f);
    EXPECT_FLOAT_EQ(items[i].y, 0.0f);
    EXPECT_FLOAT_EQ(items[i].w, 1024.0f);
    EXPECT_FLOAT_EQ(items[i].h, 768.0f);
  }
  EXPECT_EQ(items[1].image, engine->flatMaterial);
  EXPECT_EQ(items[2].image, engine->flashMaterial);
}

struct TickCase {
  const char* name;
  bool withWorld;
  int drawsBefore;  // random values taken before the update
  std::vector<float> driverUpdates;
  int nextValue;  // the generator's next value after the update
};

TEST_F(EngineInputTest, SoundTicksDrawFromTheSharedGenerator) {
  // From state 1 the generator gives 41, 18467, 6334, ...: 41 / 32767 runs the driver, 18467
  // runs neither the driver nor the music manager.
  const TickCase cases[] = {
      {"driver and world: two draws", true, 0, {3.0f * 0.2f}, 6334},
      {"an unlucky draw skips the driver", true, 1, {}, 26500},
      {"no world: only the music draw", false, 0, {}, 18467},
  };
  QuietDimension world;
  for (const TickCase& c : cases) {
    SCOPED_TRACE(c.name);
    CountingDriver driver(engine->soundSystem);
    engine->activeSoundDriver = &driver;
    engine->currentDimension = c.withWorld ? &world : nullptr;
    plat::Srand(1);
    for (int i = 0; i < c.drawsBefore; ++i) plat::Rand();
    engine->UpdateInput(0.2f);
    EXPECT_EQ(driver.updates, c.driverUpdates);
    EXPECT_EQ(plat::Rand(), c.nextValue);
    engine->activeSoundDriver = nullptr;
  }
  engine->currentDimension = nullptr;
}

}  // namespace
