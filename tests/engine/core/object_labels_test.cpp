// Object labels and target brackets: distance texts, the bracket corners and the lock fly-in,
// the arrow of an object behind the camera, keeping a label on the screen and off the HUD's
// framed windows, the label list and the lock sounds.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/sound/sound_driver.h"
#include "engine_fixture.h"

namespace {

using plat::render::Item2D;

// A world object with a view position, a shield and, for the player, a targeting computer
// that reports a fixed lock value.
class LabelledObject : public TestWorldObject {
 public:
  explicit LabelledObject(const char* objectName, bool craft = false)
      : TestWorldObject(objectName, craft) {}
  const Vector& GetViewPosition() const override { return view; }
  bool IsPlanet() const override { return planet; }
  double GetDistanceTo(WorldObjectPort*) override { return planetDistance; }
  float GetShieldHp() const override { return shield; }
  float GetShieldMaxHp() const override { return maxShield; }
  zObject* GetTargetingComputerObject() const override { return computer; }
  float GetLockProgress(zObject*) override { return lock; }
  void GetHandleInto(ObjectHandle& out) override { out = ObjectHandle{GetId(), 7}; }

  Vector view;
  bool planet = false;
  double planetDistance = 0.0;
  float shield = 0.0f, maxShield = 0.0f;
  zObject* computer = nullptr;
  float lock = 0.0f;
};

// A sound driver that records the interface sounds.
class LockSounds : public SoundDriver {
 public:
  LockSounds() : SoundDriver(nullptr) {}
  std::int32_t PlayOnFreeChannel(std::int32_t sample, float, float) override {
    played.push_back(sample);
    return 0;
  }
  void PlaySample(std::int32_t sample, std::int32_t owner, float, float, float) override {
    played.push_back(sample);
    owners.push_back(owner);
  }
  std::vector<std::int32_t> played, owners;
};

class ObjectLabelTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    scene = engine->renderer->CreateScene();
    engine->SetActiveScene(scene);
    world = new TestDimension("world", nullptr, scene, scene);
    corner = engine->renderer->CreateMaterial("corner");
    engine->playerCraft = &player;
    engine->activeSoundDriver = &sounds;
    player.computer = &computer;
    target.fullName = "Target";
    target.dimension = world;
    target.radius = 10.0f;
    target.position = Position::FromDoubles(0.0, 0.0, 1000.0);
    target.view = Vector(0.0f, 0.0f, 1000.0f);
  }
  void TearDown() override {
    engine->playerCraft = nullptr;
    engine->activeSoundDriver = nullptr;
    delete world;
    EngineTest::TearDown();
  }

  // Each drawing is a frame of its own: its labels make way for none of an earlier one.
  template <typename Draw>
  std::vector<Item2D> DrawnItems(RenderScene* frameScene, Draw draw) {
    engine->flightLabels.Clear();
    return EngineTest::DrawnItems(frameScene, draw);
  }
  // The label texts printed, without their shadows.
  std::vector<TestFont::Printed> Texts() const {
    std::vector<TestFont::Printed> texts;
    for (const TestFont::Printed& p : font.printed) {
      if (p.color.r + p.color.g + p.color.b > 0.0f) texts.push_back(p);
    }
    return texts;
  }
  // The sprites (corners and arrows) among the drawn items.
  static std::vector<Item2D> Sprites(const std::vector<Item2D>& items, RenderMaterial* image) {
    std::vector<Item2D> sprites;
    for (const Item2D& item : items) {
      if (item.kind == Item2D::Kind::Sprite && item.material == image) sprites.push_back(item);
    }
    return sprites;
  }
  std::vector<Item2D> Bracket(const Vector& v, float progress, int edgeMode) {
    return Sprites(DrawnItems(scene,
                              [&] {
                                engine->DrawTargetBracket(v, 10.0f, corner, Color(0, 1, 0),
                                                          progress, edgeMode);
                              }),
                   corner);
  }

  RenderScene* scene = nullptr;
  TestDimension* world = nullptr;
  RenderMaterial* corner = nullptr;
  LabelledObject player{"player", true};
  LabelledObject target{"target", true};
  TestWorldObject computer{"computer"};
  LockSounds sounds;
  TestFont font;
};

TEST(ObjectLabelDistance, StrictThresholdsAndUnits) {
  const struct {
    float distance;
    const char* text;
  } cases[] = {
      {1500.0f, "1500.00 m"}, {10000.0f, "10000.00 m"}, {10000.5f, "10.00 km"},
      {25000.0f, "25.00 km"}, {1e6f, "1000.00 km"},     {3.5e6f, "3.50K km"},
      {1e9f, "1000.00K km"},  {2.5e9f, "2.50M km"},     {-10.0f, "0.00 m"},
  };
  for (const auto& c : cases) {
    EXPECT_STREQ(FormatLabelDistance(c.distance).GetText(), c.text) << c.distance;
  }
}

TEST_F(ObjectLabelTest, CornersFlyInFromTheScreenCornersWithProgress) {
  const Vector v(0.0f, 0.0f, 1000.0f);
  const auto onObject = Bracket(v, -1.0f, 0);
  const auto atStart = Bracket(v, 0.0f, 0);
  const auto halfway = Bracket(v, 0.5f, 0);
  const auto closed = Bracket(v, 1.0f, 0);
  ASSERT_EQ(onObject.size(), 4u);
  ASSERT_EQ(atStart.size(), 4u);
  ASSERT_EQ(halfway.size(), 4u);
  ASSERT_EQ(closed.size(), 4u);
  // Screen corners: top left, top right, bottom right, bottom left; 32 pixel sprites centred.
  const float cornerX[4] = {0.0f, 1024.0f, 1024.0f, 0.0f};
  const float cornerY[4] = {0.0f, 0.0f, 768.0f, 768.0f};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(atStart[i].orientation, i);
    EXPECT_FLOAT_EQ(atStart[i].w, 32.0f);
    EXPECT_FLOAT_EQ(atStart[i].x, cornerX[i] - 16.0f);
    EXPECT_FLOAT_EQ(atStart[i].y, cornerY[i] - 16.0f);
    EXPECT_FLOAT_EQ(closed[i].x, onObject[i].x);
    EXPECT_FLOAT_EQ(closed[i].y, onObject[i].y);
    EXPECT_NEAR(halfway[i].x, (atStart[i].x + onObject[i].x) / 2.0f, 1.0f);
    EXPECT_NEAR(halfway[i].y, (atStart[i].y + onObject[i].y) / 2.0f, 1.0f);
  }
  // The object's corners surround it: the first top left, the third bottom right.
  EXPECT_LT(onObject[0].x, 512.0f - 16.0f);
  EXPECT_LT(onObject[0].y, 384.0f - 16.0f);
  EXPECT_GT(onObject[2].x, 512.0f - 16.0f);
  EXPECT_GT(onObject[2].y, 384.0f - 16.0f);
  // The bracket box holds the last bracket's corners (normalised).
  EXPECT_LT(engine->bracketCornerA.x, 0.5f);
  EXPECT_GT(engine->bracketCornerB.x, 0.5f);
}

TEST_F(ObjectLabelTest, BehindTheCameraOnlyTheArrowShows) {
  const Vector v(30.0f, 0.0f, -1000.0f);
  const auto sprites = Bracket(v, -1.0f, 1);
  ASSERT_EQ(sprites.size(), 1u);
  Vector edge;
  float angle = 0.0f, depth = 0.0f;
  engine->ProjectToScreenEdge(v.GetNormalized() * 10.0f, engine->currentCamera, edge, angle, depth);
  EXPECT_FLOAT_EQ(sprites[0].rotation, 3.9269909f - angle);
  EXPECT_EQ(sprites[0].orientation, 0);
  EXPECT_FLOAT_EQ(sprites[0].x, std::floor((std::cos(angle) * 0.25f + 0.5f) * 1024.0f));
  EXPECT_FLOAT_EQ(sprites[0].y, std::floor((std::sin(angle) * 0.25f + 0.5f) * 768.0f));
  EXPECT_FLOAT_EQ(sprites[0].w, 32.45f);
  // Without edge mode an object behind the camera shows nothing.
  EXPECT_TRUE(Bracket(v, -1.0f, 0).empty());
  // In edge mode an object off the central view gets the arrow and its corners.
  EXPECT_EQ(Bracket(Vector(700.0f, 0.0f, 1000.0f), -1.0f, 1).size(), 5u);
  EXPECT_EQ(Bracket(Vector(0.0f, 0.0f, 1000.0f), -1.0f, 1).size(), 4u);
}

TEST_F(ObjectLabelTest, LabelKeptOnScreenByTheFirstRuleThatHolds) {
  const struct {
    const char* what;
    Vector position;
    bool checkX, checkY;
    int x, y;
  } cases[] = {
      {"left and above: only x", Vector(-3000.0f, 3000.0f, 1000.0f), true, false, 0, 0},
      {"above", Vector(0.0f, 3000.0f, 1000.0f), false, true, 0, 0},
      {"right", Vector(3000.0f, 0.0f, 1000.0f), true, false, 1024 - 40, 0},
      {"below", Vector(0.0f, -3000.0f, 1000.0f), false, true, 0, 768 - 16},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    font.printed.clear();
    target.position = Position::FromVector(c.position);
    DrawnItems(scene, [&] { engine->DrawHud(&target, &font, corner, Color(1, 1, 1)); });
    ASSERT_EQ(Texts().size(), 2u);
    EXPECT_EQ(Texts()[0].text, "Target");
    if (c.checkX) {
      EXPECT_EQ(Texts()[0].x, c.x);
    }
    if (c.checkY) {
      EXPECT_EQ(Texts()[0].y, c.y);
    }
  }
  // Left and above at once: y is left where it was, off the top.
  target.position = Position::FromDoubles(-3000.0, 3000.0, 1000.0);
  font.printed.clear();
  DrawnItems(scene, [&] { engine->DrawHud(&target, &font, corner, Color(1, 1, 1)); });
  EXPECT_LT(Texts()[0].y, 0);
}

TEST_F(ObjectLabelTest, LabelMovesOffAShownFramedWindowOrGaugeOnly) {
  DrawnItems(scene, [&] { engine->DrawHud(&target, &font, corner, Color(1, 1, 1)); });
  ASSERT_EQ(Texts().size(), 2u);
  const int x = Texts()[0].x, y = Texts()[0].y;
  // A window over the label's top, reaching higher: the label goes below it.
  TestWidget window("frame", 2002);
  window.x = x - 20;
  window.y = y - 60;
  window.width = 200;
  window.height = 70;
  engine->windows.push_back(&window);
  const struct {
    const char* what;
    std::int32_t type;
    bool visible, disabled;
    int nameY;
  } cases[] = {
      {"shown framed window", 2002, true, false, y + 10},
      {"shown gauge (the speed dial, the fuel bar)", 2008, true, false, y + 10},
      {"framed window fading out", 2002, true, true, y},
      {"hidden framed window", 2002, false, false, y},
      {"other widget", 2000, true, false, y},
  };
  for (const auto& c : cases) {
    window.typeCode = c.type;
    window.visible = c.visible;
    window.disabled = c.disabled;
    font.printed.clear();
    DrawnItems(scene, [&] { engine->DrawHud(&target, &font, corner, Color(1, 1, 1)); });
    ASSERT_EQ(Texts().size(), 2u) << c.what;
    EXPECT_EQ(Texts()[0].x, x) << c.what;
    EXPECT_EQ(Texts()[0].y, c.nameY) << c.what;
  }
  engine->windows.clear();
}

// A bracket corner that would cover part of a HUD panel (a status window, a gauge) is left out;
// the others are drawn, and the label rectangle the pick reads still holds the whole bracket.
TEST_F(ObjectLabelTest, ABracketCornerOverAPanelIsLeftOut) {
  target.position = Position::FromDoubles(0.0, 0.0, 100.0);
  target.view = Vector(0.0f, 0.0f, 100.0f);
  const auto drawHud = [&] {
    return Sprites(
        DrawnItems(scene, [&] { engine->DrawHud(&target, nullptr, corner, Color(1, 1, 1)); }),
        corner);
  };
  const std::vector<Item2D> whole = drawHud();
  ASSERT_EQ(whole.size(), 4u);
  ASSERT_EQ(engine->labelCount, 1);
  const LabelRect rect = engine->labelRects[0];
  // A panel over the bottom left corner's lower half only.
  const Item2D& bottomLeft = whole[3];
  TestWidget panel("panel", 2002);
  panel.x = static_cast<std::int32_t>(bottomLeft.x) - 40;
  panel.y = static_cast<std::int32_t>(bottomLeft.y + bottomLeft.h / 2);
  panel.width = 60;
  panel.height = 100;
  engine->windows.push_back(&panel);
  const struct {
    const char* what;
    std::int32_t type;
    bool disabled;
    std::size_t corners;
  } cases[] = {
      {"framed window", 2002, false, 3},
      {"gauge", 2008, false, 3},
      {"framed window fading out", 2002, true, 4},
      {"other widget", 2000, false, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    panel.typeCode = c.type;
    panel.disabled = c.disabled;
    engine->ResetFrameQueues();
    const std::vector<Item2D> drawn = drawHud();
    // No assertion leaves the loop early: the panel must come off the Engine's list below.
    EXPECT_EQ(drawn.size(), c.corners);
    for (std::size_t i = 0; i < std::min(c.corners, drawn.size()); ++i) {
      EXPECT_EQ(drawn[i].orientation, whole[i].orientation);
    }
    EXPECT_EQ(engine->labelCount, 1);
    EXPECT_FLOAT_EQ(engine->labelRects[0].height, rect.height);
    EXPECT_FLOAT_EQ(engine->labelRects[0].width, rect.width);
  }
  engine->windows.clear();
}

TEST_F(ObjectLabelTest, LabelsOfObjectsAtOneSpotStandApartOverTheirShadows) {
  // A gate, its beacon and a craft a few metres apart: three labels in one frame.
  LabelledObject beacon("beacon"), craft("craft", true);
  beacon.fullName = "Nav Beacon";
  craft.fullName = "Heron One";
  for (LabelledObject* near : {&beacon, &craft}) {
    near->dimension = world;
    near->radius = 10.0f;
  }
  beacon.position = Position::FromDoubles(2.0, 1.0, 1000.0);
  craft.position = Position::FromDoubles(-1.0, 2.0, 1000.0);
  DrawnItems(scene, [&] {
    for (LabelledObject* object : {&target, &beacon, &craft}) {
      engine->DrawHud(object, &font, corner, Color(1, 1, 1));
    }
  });
  const std::vector<TestFont::Printed> texts = Texts();
  ASSERT_EQ(texts.size(), 6u);
  // Name and distance lines, then the bars: the label's height.
  const int labelHeight = 2 * (16 + 4) + 2 * 3;
  for (std::size_t i = 0; i < texts.size(); i += 2) {
    for (std::size_t j = 0; j < i; j += 2) {
      const bool apart = std::abs(texts[i].y - texts[j].y) >= labelHeight ||
                         texts[i].x >= texts[j].x + 8 * static_cast<int>(texts[j].text.size()) ||
                         texts[j].x >= texts[i].x + 8 * static_cast<int>(texts[i].text.size());
      EXPECT_TRUE(apart) << texts[i].text << " over " << texts[j].text;
    }
  }
  // Every text over a black copy a pixel down and right.
  ASSERT_EQ(font.printed.size(), 12u);
  for (std::size_t i = 0; i < font.printed.size(); i += 2) {
    const TestFont::Printed& shadow = font.printed[i];
    const TestFont::Printed& text = font.printed[i + 1];
    EXPECT_EQ(shadow.text, text.text);
    EXPECT_EQ(shadow.x, text.x + 1);
    EXPECT_EQ(shadow.y, text.y + 1);
    EXPECT_FLOAT_EQ(shadow.color.r + shadow.color.g + shadow.color.b, 0.0f);
  }
}

TEST_F(ObjectLabelTest, LabelTextsAndBars) {
  target.shield = 50.0f;
  target.maxShield = 100.0f;
  target.hitpoints = 150.0f;  // above the maximum: a full bar
  target.maxHitpoints = 100.0f;
  const auto items =
      DrawnItems(scene, [&] { engine->DrawHud(&target, &font, corner, Color(1, 0, 1)); });
  ASSERT_EQ(Texts().size(), 2u);
  const TestFont::Printed name = Texts()[0];
  const TestFont::Printed distance = Texts()[1];
  EXPECT_EQ(distance.text, "990.00 m");  // view distance minus the radius
  EXPECT_EQ(distance.x, name.x);
  EXPECT_EQ(distance.y, name.y + 16 + 4);
  EXPECT_FLOAT_EQ(distance.color.g, 1.0f);
  EXPECT_FLOAT_EQ(name.color.b, 1.0f);
  EXPECT_EQ(name.highlight, -999);

  std::vector<Item2D> quads = Sprites(items, engine->flatMaterial);
  ASSERT_EQ(quads.size(), 4u);  // shield: background, fill; hull: background, fill
  const float barTop = static_cast<float>(distance.y + 16 + 4) + 0.5f;
  EXPECT_FLOAT_EQ(quads[0].y, barTop);
  EXPECT_FLOAT_EQ(quads[0].w, 40.0f);
  EXPECT_FLOAT_EQ(quads[1].w, 20.0f);  // half the shield
  EXPECT_FLOAT_EQ(quads[1].color.b, 1.0f);
  EXPECT_FLOAT_EQ(quads[2].y, barTop + 3.0f);  // the hull bar under the shield bar
  EXPECT_FLOAT_EQ(quads[3].w, 40.0f);          // clamped to a full bar
  EXPECT_FLOAT_EQ(quads[3].color.g, 1.0f);
}

TEST_F(ObjectLabelTest, ZeroMaximaDrawNoBars) {
  TestWorldObject rock("rock");  // not a craft: no shield bar
  rock.dimension = world;
  rock.position = Position::FromDoubles(0.0, 0.0, 1000.0);
  rock.maxHitpoints = 0.0f;
  target.maxShield = 0.0f;
  target.maxHitpoints = 0.0f;
  for (WorldObjectPort* object :
       {static_cast<WorldObjectPort*>(&rock), static_cast<WorldObjectPort*>(&target)}) {
    const auto items =
        DrawnItems(scene, [&] { engine->DrawHud(object, &font, corner, Color(1, 1, 1)); });
    EXPECT_TRUE(Sprites(items, engine->flatMaterial).empty()) << object->GetName();
  }
}

TEST_F(ObjectLabelTest, PlanetDistanceIsToThePlayer) {
  target.planet = true;
  target.planetDistance = 2.5e6;
  DrawnItems(scene, [&] { engine->DrawHud(&target, &font, corner, Color(1, 1, 1)); });
  ASSERT_EQ(Texts().size(), 2u);
  EXPECT_EQ(Texts()[1].text, "2.50K km");
}

TEST_F(ObjectLabelTest, LabelRectangleOnlyWithACornerImage) {
  DrawnItems(scene, [&] { engine->DrawHud(&target, &font, nullptr, Color(1, 1, 1)); });
  EXPECT_EQ(Texts().size(), 2u);  // the label still shows
  EXPECT_EQ(engine->labelCount, 0);

  DrawnItems(scene, [&] { engine->DrawHud(&target, nullptr, corner, Color(1, 1, 1)); });
  ASSERT_EQ(engine->labelCount, 1);
  const LabelRect& rect = engine->labelRects[0];
  const float u = 32.45f / 1024.0f;
  EXPECT_FLOAT_EQ(rect.x, (engine->bracketCornerA.x - u / 2) * 1024.0f);
  EXPECT_FLOAT_EQ(rect.width, (u + engine->bracketCornerB.x - engine->bracketCornerA.x) * 1024.0f);
  EXPECT_EQ(rect.object.id, target.GetId());
  EXPECT_EQ(rect.object.index, 7);

  engine->ResetFrameQueues();
  EXPECT_EQ(engine->labelCount, 0);
}

TEST_F(ObjectLabelTest, LabelListGrowsToTenThenDoubles) {
  for (int i = 0; i < 10; ++i) engine->AddLabelRect(LabelRect{float(i), 0, 1, 1, {i, i}});
  EXPECT_EQ(engine->labelRects.size(), 10u);
  engine->AddLabelRect(LabelRect{10.0f, 0, 1, 1, {10, 10}});
  ASSERT_EQ(engine->labelRects.size(), 20u);
  EXPECT_EQ(engine->labelCount, 11);
  for (int i = 0; i < 11; ++i) {
    EXPECT_FLOAT_EQ(engine->labelRects[i].x, float(i));
    EXPECT_EQ(engine->labelRects[i].object.id, i);
  }
  EXPECT_EQ(engine->labelRects[11].object.id, -1);
  // The list keeps its capacity from frame to frame.
  engine->ResetFrameQueues();
  engine->AddLabelRect(LabelRect{});
  EXPECT_EQ(engine->labelRects.size(), 20u);
}

TEST_F(ObjectLabelTest, LockBracketsAndSounds) {
  // A complete lock: the caller's bracket and a red one; the first report of the player's own
  // lock sounds 9801.
  const struct {
    float lock;
    int brackets;
    std::vector<std::int32_t> sounds;
  } cases[] = {
      {-999.0f, 2, {9801}}, {999.0f, 2, {}}, {1.0f, 2, {}},
      {-1.0f, 2, {}},       {0.5f, 2, {}},   {0.0f, 1, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lock);
    sounds.played.clear();
    player.lock = c.lock;
    const auto items =
        DrawnItems(scene, [&] { engine->DrawHud(&target, nullptr, corner, Color(0, 1, 0)); });
    EXPECT_EQ(Sprites(items, corner).size(), 4u * c.brackets);
    EXPECT_EQ(sounds.played, c.sounds);
  }
  // Without a targeting computer there are no lock brackets.
  player.computer = nullptr;
  player.lock = 1.0f;
  const auto items =
      DrawnItems(scene, [&] { engine->DrawHud(&target, nullptr, corner, Color(0, 1, 0)); });
  EXPECT_EQ(Sprites(items, corner).size(), 4u);
}

TEST_F(ObjectLabelTest, LockingBeepsOncePerEvenSecond) {
  player.lock = -0.5f;
  const struct {
    float time;
    bool beep;
  } frames[] = {{2.0f, true}, {2.5f, false}, {2.9f, false}, {3.2f, false},
                {4.0f, true}, {4.7f, false}, {5.0f, false}, {6.1f, true}};
  for (const auto& frame : frames) {
    SCOPED_TRACE(frame.time);
    sounds.played.clear();
    engine->gameTime = frame.time;
    engine->DrawHud(&target, nullptr, corner, Color(0, 1, 0));
    EXPECT_EQ(sounds.played,
              frame.beep ? std::vector<std::int32_t>{9804} : std::vector<std::int32_t>{});
  }
  ASSERT_FALSE(sounds.owners.empty());
  EXPECT_EQ(sounds.owners[0], computer.GetId());
}

TEST_F(ObjectLabelTest, NothingWithoutObjectPlayerOrWorld) {
  TestWorldObject adrift("adrift");  // in no world
  const auto drawn = [&](WorldObjectPort* object) {
    return DrawnItems(scene, [&] { engine->DrawHud(object, &font, corner, Color(1, 1, 1)); });
  };
  EXPECT_TRUE(drawn(nullptr).empty());
  EXPECT_TRUE(drawn(&adrift).empty());
  engine->playerCraft = nullptr;
  EXPECT_TRUE(drawn(&target).empty());
  EXPECT_TRUE(Texts().empty());
}

TEST_F(ObjectLabelTest, MapLabelsAtGivenPositions) {
  target.maxHitpoints = 100.0f;
  target.hitpoints = 25.0f;
  const auto items = DrawnItems(scene, [&] {
    engine->DrawObjectLabels(200.0f, 100.0f, 300.0f, 150.0f, 123.0f, &target, &font, corner,
                             Color(1, 1, 0), false);
  });
  const auto corners = Sprites(items, corner);
  ASSERT_EQ(corners.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(corners[i].x, 200.0f - 16.225f);
    EXPECT_FLOAT_EQ(corners[i].w, 32.45f);
    EXPECT_EQ(corners[i].orientation, i);
  }
  // The name only, over a dark shadow a pixel down and right that keeps it readable on any sky.
  ASSERT_EQ(font.printed.size(), 2u);
  EXPECT_EQ(font.printed[0].x, 303);
  EXPECT_EQ(font.printed[0].y, 156);
  EXPECT_FLOAT_EQ(font.printed[0].color.r + font.printed[0].color.g + font.printed[0].color.b,
                  0.0f);
  EXPECT_EQ(font.printed[1].x, 302);
  EXPECT_EQ(font.printed[1].y, 155);
  EXPECT_EQ(font.printed[1].text, font.printed[0].text);
  EXPECT_EQ(engine->labelCount, 0);

  font.printed.clear();
  const auto detailed = DrawnItems(scene, [&] {
    engine->DrawObjectLabels(200.0f, 100.0f, 300.0f, 150.0f, 0.0f, &target, &font, nullptr,
                             Color(1, 1, 0), true);
  });
  ASSERT_EQ(font.printed.size(), 4u);
  EXPECT_EQ(font.printed[3].text, "990.00 m");
  const auto bars = Sprites(detailed, engine->flatMaterial);
  ASSERT_EQ(bars.size(), 2u);  // the hull bar only: no shield on the target
  EXPECT_FLOAT_EQ(bars[1].w, 10.0f);
}

}  // namespace
