/*
 * Exercises a HyperspaceTunnel attached to a craft: its segment meshes and shared material, its
 * scrolling, its two lights and its hidden mode. The fixture builds a craft, makes it the camera's
 * target, then parents, joins and shows the element. The tests set the element's motion or send it
 * a message, step it by hand with Update and read the result back. Light levels are refreshed by
 * CallSyncModels, so the camera test calls that before it reads them.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "craft/hyperspace_tunnel.h"
#include "objects/light.h"
#include "platform/render/halcyx3d.h"
#include "tests/craft/craft_fixture.h"

namespace {

class HyperspaceTunnelTest : public CraftTest {
 protected:
  // An element of the configuration on a craft at the origin, shown, the craft the camera's.
  HyperspaceTunnel* Shown(const char* config = "config=effects.hyperspace-element",
                          bool lights = true) {
    craft = AddCraft();
    world->SetCameraTarget(craft, 0, 0);
    auto* element = new HyperspaceTunnel("hspct", config, lights, 1.0f);
    // Naming the base class calls zObject's SetParent directly, with no virtual dispatch.
    element->zObject::SetParent(craft);
    element->JoinDimension(world);
    element->SetShown(true);
    return element;
  }
  // The craft of the latest Shown() call; a second call in the same test replaces it, and it is
  // null before the first.
  Craft* craft = nullptr;
};

TEST_F(HyperspaceTunnelTest, OneSurfaceMeshBecomesSixSegmentsOfTheDynamicMaterial) {
  HyperspaceTunnel* element = Shown();
  RenderModel* model = element->GetRenderModel(0);
  ASSERT_NE(model, nullptr);
  std::set<std::string> names;
  for (const auto& mesh : model->Meshes()) {
    names.insert(mesh->GetName());
    EXPECT_EQ(mesh->GetMaterial(), element->GetDynamicMaterial());
    // The segments share one geometry, so a change to it through one mesh shows in them all.
    EXPECT_EQ(mesh->GetGeometryRef(), model->Meshes().front()->GetGeometryRef());
  }
  EXPECT_EQ(names, (std::set<std::string>{"tube", "-3", "-2", "-1", "1", "2"}));
  ASSERT_NE(element->GetDynamicMaterial(), nullptr);
  EXPECT_STREQ(element->GetDynamicMaterial()->GetName(), "hspc-dyn");
  EXPECT_FLOAT_EQ(element->GetSegmentLength(), 1000.0f);
  // Without a texture the tube's colour is white: the first light takes its complement.
  ASSERT_NE(element->GetFirstLight(), nullptr);
  EXPECT_FLOAT_EQ(element->GetFirstLight()->GetColor().r, 0.0f);
  EXPECT_FLOAT_EQ(element->GetSecondLight()->GetColor().r, 1.0f);

  HyperspaceTunnel* rings = Shown("config=effects.hyperspace-rings", false);
  EXPECT_EQ(rings->GetRenderModel(0)->Meshes().size(), 2u);
  EXPECT_EQ(rings->GetFirstLight(), nullptr);
  EXPECT_FLOAT_EQ(rings->GetSpeedMultiplier(), 0.001f);
}

TEST_F(HyperspaceTunnelTest, TheTubeScrollsAHundredUnitsASecondAtFullMotion) {
  HyperspaceTunnel* element = Shown();
  EXPECT_EQ(element->GetShowCount(), 1);
  EXPECT_FLOAT_EQ(element->GetDynamicMaterial()->GetLevel(), 0.5f);
  element->motion = Vector(0, 0, 90000000.0f);
  element->Update(0.5f);
  // 9e7 x 1.1111111e-06 is 100 units a second, so half a second scrolls 50.
  EXPECT_NEAR(element->GetScrollOffset(), 50.0f, 1e-2f);
  // t = 1 is capped at 0.4.
  EXPECT_NEAR(element->GetDynamicMaterial()->GetLevel(), 0.5f * 0.99f + 0.4f * 0.01f, 1e-6f);
  // The element slides back along the motion by what has scrolled.
  EXPECT_NEAR(WorldUnitsBetween(element->GetPositionRef(), Position()).z, 950.0f, 1e-2f);
}

TEST_F(HyperspaceTunnelTest, TheWrapKeepsTheIntegerRemainder) {
  HyperspaceTunnel* element = Shown();
  element->motion = Vector(0, 0, 90000000.0f);
  element->SetScrollOffset(2500.7f);
  // A step of zero time adds no scrolling, so only the wrap acts: 2500.7 loses its fraction, and
  // 2500 modulo the segment length of 1000 leaves 500.
  element->Update(0.0f);
  EXPECT_FLOAT_EQ(element->GetScrollOffset(), 500.0f);
}

TEST_F(HyperspaceTunnelTest, TheLightsFadeAtHalfASecondAroundOnePercentOfFullSpeed) {
  struct Case {
    float motionLength, start, after;
  };
  // 1.1111111e-06 x motion is the scrolling speed; 7.0 is 1% of 700.
  const Case cases[] = {{6.9f / 1.1111111e-06f, 1.0f, 0.9f},
                        {7.1f / 1.1111111e-06f, 0.5f, 0.6f},
                        {0.0f, 0.015f, 0.0f}};
  for (const Case& c : cases) {
    HyperspaceTunnel* element = Shown();
    element->SetIntensity(c.start);
    element->motion = Vector(0, 0, c.motionLength);
    // At 0.5 a second, 0.2 s moves the intensity by 0.1: down from 1.0 to 0.9 below the threshold,
    // up from 0.5 to 0.6 above it. The last case would reach -0.085 and stops at 0.
    element->Update(0.2f);
    EXPECT_NEAR(element->GetIntensity(), c.after, 1e-5f) << c.motionLength;
  }
}

TEST_F(HyperspaceTunnelTest, TheCameraChangeSetsHiddenModeByTheRoot) {
  HyperspaceTunnel* element = Shown();
  // The message carries the id of the camera's root. The id of the craft that holds the element
  // ends hidden mode, and 0, sent further down, starts it.
  element->SendMessage(nullptr, HyperspaceTunnel::kCameraChanged, 10, craft->GetId(), 0, 0, 0);
  EXPECT_FALSE(element->IsHiddenMode());
  EXPECT_STREQ(world->debugText.GetText(), "not hidden");
  element->GetFirstLight()->CallSyncModels(0.0f);
  EXPECT_FLOAT_EQ(element->GetFirstLight()->GetLevel(), 1.0f);
  element->SendMessage(nullptr, HyperspaceTunnel::kCameraChanged, 10, 0, 0, 0, 0);
  EXPECT_TRUE(element->IsHiddenMode());
  EXPECT_STREQ(world->debugText.GetText(), "hidden");
  // The lights stay with the element, dark.
  element->GetFirstLight()->CallSyncModels(0.0f);
  EXPECT_EQ(element->GetFirstLight()->GetLevel(), 0.0f);
  // Hidden mode is separate from SetShown: the element still counts as shown while its lights are
  // dark.
  EXPECT_TRUE(element->IsShown());
}

TEST_F(HyperspaceTunnelTest, HiddenElementsLeaveTheWorldAndOnlyLitOnesSpark) {
  HyperspaceTunnel* element = Shown();
  element->SetShown(false);
  EXPECT_FALSE(world->IsInTable(element));
  EXPECT_EQ(element->GetIntensity(), 0.0f);
  element->Update(1.0f);  // a hidden element does nothing
  element->SetShown(true);
  // Shown() made the first showing and the call above the second; hiding does not lower the count.
  EXPECT_EQ(element->GetShowCount(), 2);

  // Counted after the element is back, so the one extra light below can only come from Update.
  const std::int32_t lights = LightCount();
  element->Update(0.31f);
  EXPECT_EQ(LightCount(), lights + 1);
  HyperspaceTunnel* bare = Shown("config=effects.hyperspace-element", false);
  // Taken after the second element is built, so that nothing made during its set-up enters the
  // comparison.
  const std::int32_t before = LightCount();
  bare->Update(0.31f);
  EXPECT_EQ(LightCount(), before);
}

}  // namespace
