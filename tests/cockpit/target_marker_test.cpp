// The HUD's scanner: set-up and placement, the messages it follows, the contacts of the objects
// near the player craft, the clipped drawing inside a parent and what it draws.
#include <cmath>
#include <memory>
#include <vector>

#include "cockpit/hud/target_marker.h"
#include "object/message.h"
#include "platform/render/inspect.h"
#include "tests/cockpit/cockpit_fixture.h"

namespace {

// An object of a fixed size (and type code) in the world.
class Blip : public WorldObject {
 public:
  Blip(float size, std::int32_t code) : size_(size) { typeCode = code; }
  float GetRadius() override { return size_; }

 private:
  float size_;
};

// A window frame (a widget parent: type code 2002).
class Frame : public UIWidget {
 public:
  Frame() { typeCode = 2002; }
};

// A craft of a fixed size.
class ScannedCraft : public Craft {
 public:
  ScannedCraft() : Craft("", "", nullptr) {}
  float GetRadius() override { return 20.0f; }
};

// A marker that records the numeric messages that reach it and its own drawings.
class RecordingMarker : public TargetMarker {
 public:
  void SendMessage(zObject* sender, std::int32_t code, std::int32_t hops, std::int32_t p1,
                   std::int32_t p2, std::int32_t p3, std::int32_t p4) override {
    codes.push_back(code);
    TargetMarker::SendMessage(sender, code, hops, p1, p2, p3, p4);
  }
  void DrawSelf(Engine* engine) override {
    ++drawn;
    TargetMarker::DrawSelf(engine);
  }
  std::vector<std::int32_t> codes;
  int drawn = 0;
};

class TargetMarkerTest : public CockpitTest {
 protected:
  void SetUp() override {
    CockpitTest::SetUp();
    for (const char* name :
         {"default-scanner", "default-scanner-mask", "default-scanner-icon", "xhair1"}) {
      engine->renderer->CreateMaterial(name);
    }
    marker = std::make_unique<RecordingMarker>();
    marker->width = marker->height = 256;
    player = AddCraft(nullptr, 0, 0, 0);
    SetUpMarker(world);
    marker->x = 500;
    marker->y = 300;
    marker->SendMessage(engine, 100305, 5, player->GetId(), 0, 0, 0);
  }
  void TearDown() override {
    marker.reset();
    CockpitTest::TearDown();
  }

  void SetUpMarker(zObject* newWorld) {
    marker->Setup(engine, newWorld, "default-scanner", "default-scanner-mask",
                  "default-scanner-icon", "xhair1");
  }
  Blip* AddBlip(float size, double x, double y, double z, std::int32_t code = 1) {
    auto* blip = new Blip(size, code);
    blip->SetPosition(Position::FromDoubles(x, y, z));
    blip->JoinDimension(world);
    return blip;
  }
  // The contact's centre relative to the scanner's centre, and its half size.
  Vector2D Offset(std::int32_t i) const {
    const TargetMarker::Contact& c = marker->GetContact(i);
    return Vector2D(c.position.x + c.size.x / 2 - 500.0f, c.position.y + c.size.y / 2 - 300.0f);
  }
  float HalfSize(std::int32_t i) const { return marker->GetContact(i).size.x / 2; }

  std::unique_ptr<RecordingMarker> marker;
  Craft* player = nullptr;
};

TEST_F(TargetMarkerTest, ConstructionValuesAndSetup) {
  TargetMarker fresh;
  EXPECT_FLOAT_EQ(fresh.radius, 60.0f);
  EXPECT_FLOAT_EQ(fresh.inset, 80.0f);
  EXPECT_EQ(fresh.owner.id, -1);
  EXPECT_EQ(fresh.targetId, 0);
  EXPECT_EQ(fresh.contactCapacity, 500);
  EXPECT_EQ(fresh.contacts.size(), 500u);
  EXPECT_EQ(fresh.GetTypeCode(), 2);
  EXPECT_FALSE(fresh.visible);

  // Only the Engine sets it up.
  fresh.Setup(world, world, "default-scanner", "", "", "");
  EXPECT_EQ(fresh.world, nullptr);
  EXPECT_FALSE(fresh.visible);

  EXPECT_EQ(marker->world, world);
  EXPECT_TRUE(marker->visible);
  EXPECT_TRUE(marker->refreshPending);
  EXPECT_EQ(marker->scannerPicture, engine->FindMaterial("default-scanner"));
  EXPECT_EQ(marker->framePicture, engine->FindMaterial("xhair1"));
  // A null world keeps the old one; an object that is no world clears it.
  SetUpMarker(nullptr);
  EXPECT_EQ(marker->world, world);
  SetUpMarker(player);
  EXPECT_EQ(marker->world, nullptr);
}

TEST_F(TargetMarkerTest, AlignmentMovesThePointToTheScannerCentre) {
  marker->SetAlignment(engine, 2, 0);
  EXPECT_EQ(marker->x, 1024 - 86);
  EXPECT_EQ(marker->y, 83);
  marker->SetAlignment(engine, 0, 2);
  const std::int32_t leftX = marker->x, bottomY = marker->y;
  marker->SetAlignment(engine, -1, -1);
  EXPECT_EQ(marker->x, leftX);  // no alignment: unchanged
  marker->SetAlignment(engine, 1, 1);
  TargetMarker plain;
  plain.width = plain.height = 256;
  plain.UIWidget::SetAlignment(engine, 1, 1);
  EXPECT_EQ(marker->x, plain.x + 128);
  EXPECT_EQ(marker->y, plain.y + 128);
  plain.UIWidget::SetAlignment(engine, 0, 2);
  EXPECT_EQ(leftX, plain.x + 80);
  EXPECT_EQ(bottomY, plain.y + 256 - 80);
}

TEST_F(TargetMarkerTest, MessagesOfTheScannerHundredReachItsOwnHandling) {
  Message inRange(100399, 1);
  Message beyond(100400, 1);
  marker->codes.clear();
  marker->HandleEvent(&inRange);
  marker->HandleEvent(&beyond);
  EXPECT_EQ(marker->codes, std::vector<std::int32_t>{100399});

  Message target(100303, 1);
  target.SetParam1(42);
  marker->HandleEvent(&target);
  EXPECT_EQ(marker->targetId, 42);
}

TEST_F(TargetMarkerTest, FocusAndWorldMessages) {
  EXPECT_EQ(marker->owner.id, player->GetId());
  Blip* rock = AddBlip(5.0f, 0, 0, 100);
  marker->SendMessage(engine, 100305, 5, rock->GetId(), 0, 0, 0);  // not a craft
  EXPECT_EQ(marker->owner.id, -1);
  marker->SendMessage(engine, 100305, 5, player->GetId(), 0, 0, 0);
  marker->SendMessage(engine, 100305, 5, 0, 0, 0, 0);  // no focus
  EXPECT_EQ(marker->owner.id, -1);

  marker->world = nullptr;
  marker->SendMessage(player, 100306, 1, 0, 0, 0, 0);  // not from the Engine
  EXPECT_EQ(marker->world, nullptr);
  marker->SendMessage(engine, 100306, 1, 0, 0, 0, 0);
  EXPECT_EQ(marker->world, world);
}

TEST_F(TargetMarkerTest, ContactsByBearing) {
  Blip* ahead = AddBlip(10.0f, 0, 0, 1000);
  Blip* right = AddBlip(10.0f, 1000, 0, 1000);
  Blip* behindAbove = AddBlip(10.0f, 0, 500, -1000);
  Blip* big = AddBlip(200.0f, 0, 0, 1000);
  AddBlip(0.0f, 0, 0, 500);                       // no size: never shown
  AddBlip(0.001f, 0, 0, 1000);                    // beyond its visual range (100 units)
  AddBlip(10.0f, 0, 0, 700)->SetSuspended(true);  // suspended
  marker->targetId = ahead->GetId();
  marker->ProjectToScreen();
  ASSERT_EQ(marker->GetContactCount(), 5);  // four objects and the target's frame

  // Ahead in the middle, at least 2 x 2; the target's frame 7 (at least) around it.
  EXPECT_NEAR(Offset(0).x, 0.0f, 1e-4f);
  EXPECT_NEAR(Offset(0).y, 0.0f, 1e-4f);
  EXPECT_FLOAT_EQ(HalfSize(0), 1.0f);
  EXPECT_EQ(marker->GetContact(0).picture, marker->iconPicture);
  EXPECT_FLOAT_EQ(HalfSize(1), 7.0f);
  EXPECT_EQ(marker->GetContact(1).picture, marker->framePicture);
  EXPECT_FLOAT_EQ(marker->GetContact(1).color.g, 1.0f);
  // Right and ahead: by its bearing, inside the disc.
  EXPECT_NEAR(Offset(2).x, 60.0f * std::sqrt(0.5f), 1e-3f);
  EXPECT_NEAR(Offset(2).y, 0.0f, 1e-4f);
  // Behind and above: on the rim, drawn upward.
  EXPECT_NEAR(Offset(3).x, 0.0f, 1e-4f);
  EXPECT_NEAR(Offset(3).y, -60.0f, 1e-3f);
  // A large object near by: sin(r / d) x 32.
  EXPECT_NEAR(HalfSize(4), std::sin(200.0f / 1000.0f) * 32.0f, 1e-4f);
  (void)right;
  (void)behindAbove;
  (void)big;
}

TEST_F(TargetMarkerTest, TargetFrameAroundALargeContact) {
  Blip* huge = AddBlip(9000.0f, 0, 0, 10000);  // sin(0.9) x 32 = 25.1
  marker->targetId = huge->GetId();
  marker->ProjectToScreen();
  ASSERT_EQ(marker->GetContactCount(), 2);
  EXPECT_NEAR(HalfSize(0), std::sin(0.9f) * 32.0f, 1e-3f);
  EXPECT_NEAR(HalfSize(1), std::sin(0.9f) * 32.0f + 3.0f, 1e-3f);
}

TEST_F(TargetMarkerTest, ContactColours) {
  Affiliation* redSide = Side("red");
  auto* enemy = Member<ScannedCraft>(redSide, nullptr, 0, 0, 1000);
  auto* loner = new ScannedCraft();
  loner->SetPosition(Position::FromDoubles(0, 0, 1100));
  loner->JoinDimension(world);
  AddBlip(10.0f, 0, 0, 1200, kTypeShot);
  AddBlip(10.0f, 0, 0, 1300, kTypeHyperspaceTunnel);
  AddBlip(10.0f, 0, 0, 1400);
  marker->ProjectToScreen();
  ASSERT_EQ(marker->GetContactCount(), 5);
  const Color expected[] = {redSide->GetThemeColor(), Color(1, 1, 1), Color(0.7f, 0.3f, 0.0f),
                            Color(0.0f, 0.3f, 0.7f), Color(0.5f, 0.5f, 0.5f)};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(i);
    EXPECT_FLOAT_EQ(marker->GetContact(i).color.r, expected[i].r);
    EXPECT_FLOAT_EQ(marker->GetContact(i).color.g, expected[i].g);
    EXPECT_FLOAT_EQ(marker->GetContact(i).color.b, expected[i].b);
  }
  EXPECT_FLOAT_EQ(expected[0].r, 1.0f);
  (void)enemy;
}

// Parts fixed to their craft show only while the craft is the target (then after it, in the
// table's order); a part that turns on its own shows always.
TEST_F(TargetMarkerTest, FixedPartsShowOnlyOnTheirTarget) {
  auto* carrier = new ScannedCraft();
  carrier->SetPosition(Position::FromDoubles(0, 0, 1000));
  carrier->JoinDimension(world);
  Blip* fixed = AddBlip(10.0f, 0, 0, 1000);
  fixed->SetParent(carrier);
  Blip* loose = AddBlip(10.0f, 0, 0, 1000);
  loose->SetParent(carrier);
  loose->SetAlignToParent(false);
  Blip* other = AddBlip(10.0f, 0, 0, 1000);
  other->SetParent(player);

  marker->targetId = -1;
  marker->ProjectToScreen();
  ASSERT_EQ(marker->GetContactCount(), 2);  // the carrier and the loose part

  marker->targetId = carrier->GetId();
  marker->ProjectToScreen();
  // The carrier, its frame, then both parts; the player's own part stays off.
  ASSERT_EQ(marker->GetContactCount(), 4);
  const RenderMaterial* pictures[] = {marker->iconPicture, marker->framePicture,
                                      marker->iconPicture, marker->iconPicture};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(marker->GetContact(i).picture, pictures[i]);
  }
}

TEST_F(TargetMarkerTest, ContactsCappedAtFiveHundred) {
  for (int i = 0; i < 520; ++i) AddBlip(10.0f, i, 0, 1000);
  marker->ProjectToScreen();
  EXPECT_EQ(marker->GetContactCount(), 500);
}

TEST_F(TargetMarkerTest, WithoutAPlayerTheLastContactsStay) {
  AddBlip(10.0f, 0, 0, 1000);
  marker->ProjectToScreen();
  ASSERT_EQ(marker->GetContactCount(), 1);
  marker->SendMessage(engine, 100305, 5, 0, 0, 0, 0);
  AddBlip(10.0f, 0, 0, 1100);
  marker->ProjectToScreen();
  EXPECT_EQ(marker->GetContactCount(), 1);
}

TEST_F(TargetMarkerTest, DrawnOnlyWhollyInsideItsParent) {
  Frame parent;
  parent.visible = true;
  marker->SetParent(&parent);
  parent.x = parent.y = 0;
  parent.width = parent.height = 300;
  const struct {
    std::int32_t offset;
    bool drawn;
  } cases[] = {{44, true}, {0, true}, {50, false}, {45, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.offset);
    marker->x = marker->y = c.offset;
    marker->drawn = 0;
    marker->Draw(engine);
    EXPECT_EQ(marker->drawn, c.drawn ? 1 : 0);
  }
  marker->SetParent(nullptr);
  marker->x = marker->y = 5000;  // a top-level marker is always drawn
  marker->drawn = 0;
  marker->Draw(engine);
  EXPECT_EQ(marker->drawn, 1);
}

TEST_F(TargetMarkerTest, DrawsDiscMaskAndContacts) {
  Affiliation* redSide = Side("red");
  Member<ScannedCraft>(redSide, nullptr, 0, 0, 1000);
  marker->ProjectToScreen();
  ASSERT_EQ(marker->GetContactCount(), 1);
  RenderScene* scene = engine->activeScene;
  scene->BeginFrame();
  marker->DrawSelf(engine);
  scene->EndFrame();
  const plat::render::Frame* frame = plat::render::LastFrame(engine->renderer);
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->items.size(), 3u);
  EXPECT_EQ(frame->items[0].material, marker->scannerPicture);
  EXPECT_FLOAT_EQ(frame->items[0].x, 500.0f - 128.0f + 0.5f);
  EXPECT_FLOAT_EQ(frame->items[0].w, 256.0f);
  EXPECT_EQ(frame->items[1].material, marker->maskPicture);
  EXPECT_EQ(frame->items[2].material, marker->iconPicture);
  EXPECT_FLOAT_EQ(frame->items[2].color.r, 1.0f);
  EXPECT_FLOAT_EQ(frame->items[2].color.g, 0.0f);
}

}  // namespace
