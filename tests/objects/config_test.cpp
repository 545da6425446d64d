// Building world objects from configuration, the shared model prototypes and LoadConfig.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "objects/clone_object.h"
#include "objects/model_object.h"
#include "objects/object_info.h"
#include "platform/render/halcyx3d.h"
#include "platform/render/inspect.h"
#include "tests/world/world_fixture.h"

namespace {

// Adds nothing to WorldTest, from which the tests take the world, the engine and AddObject.
class ConfigTest : public WorldTest {};

// The object's own keys are read first and those of the "objects.box" head after them, so for a
// key in both the later one counts: "hp" ends at 100, not 200. Keys the head does not override,
// such as "fullname" and "x", keep the object's value.
TEST_F(ConfigTest, HeadKeysFollowTheObjectsOwnAndWinTheKeyWalk) {
  WorldObject object("crate", "config=objects.box|hp=200|x=25000|fullname=Big crate");
  // The head's "hp" comes after the object's own in the walk.
  EXPECT_FLOAT_EQ(object.GetHitpoints(), 100.0f);
  EXPECT_FLOAT_EQ(object.GetMass(), 20.0f);
  EXPECT_STREQ(object.GetFullName(), "Big crate");
  // A coordinate is split into whole cells of 10000 and a remainder: 25000 gives 2 cells and an
  // offset of 5000.
  EXPECT_EQ(object.GetPositionRef().x.cells, 2);
  EXPECT_DOUBLE_EQ(object.GetPositionRef().x.offset, 5000.0);
  EXPECT_STREQ(object.GetTypeName().GetText(), "Box");
  EXPECT_FLOAT_EQ(object.GetCountdown(), -1.0f);
  EXPECT_FALSE(object.HasNoCollision());
}

TEST_F(ConfigTest, BlocksGiveInfoDebrisSymbolsAndModels) {
  WorldObject object("crate", "config=objects.box");
  ASSERT_NE(object.GetInfo(), DefaultObjectInfo());
  EXPECT_STREQ(object.GetInfo()->GetDescription().GetText(), "A test box.");
  EXPECT_EQ(object.GetDebrisCount(), 2);
  EXPECT_STREQ(object.GetText("cargo").GetText(), "ore");
  ASSERT_EQ(object.GetModelCount(), 1);
  EXPECT_NE(object.GetRenderModel(0), nullptr);
  // The render model carries the id of the object that owns it, which links the drawn model back
  // to the object.
  EXPECT_EQ(object.GetRenderModel(0)->GetId(), object.GetId());
}

// The expected values belong to the "objects.keys" block in the test data, so the two have to be
// changed together.
TEST_F(ConfigTest, ScalarKeysAreReadTheirOwnWay) {
  WorldObject object("keys", "config=objects.keys");
  EXPECT_FLOAT_EQ(object.GetExplosiveStrength(), 2.0f);
  EXPECT_FALSE(object.IsNavigable());
  EXPECT_TRUE(object.HasNoCollision());
  EXPECT_EQ(object.GetTargetable(), 3);
  EXPECT_FLOAT_EQ(object.GetDestroyTime(), 2.0f);
}

// With no "config" key no head is read, yet the object's own "x" still applies; everything else
// stays at the constructor's values.
TEST_F(ConfigTest, AnObjectWithoutConfigurationKeepsItsDefaults) {
  WorldObject object("bare", "x=10");
  EXPECT_FLOAT_EQ(object.GetHitpoints(), 900.0f);
  EXPECT_FLOAT_EQ(object.GetMass(), 10.0f);
  EXPECT_EQ(object.GetModelCount(), 0);
  EXPECT_DOUBLE_EQ(object.GetPositionRef().x.ToDouble(), 10.0);
}

TEST_F(ConfigTest, LoadConfigReadsCollisionHelpersAndDropsTheConfiguration) {
  WorldObject* object = AddObject("objects.box");
  // "zcollision" and "zcollision-aft" count; "zcollisio" is too short.
  ASSERT_EQ(object->GetCollisionSphereCount(), 2);
  EXPECT_FLOAT_EQ(object->GetSphereRadius(0), 10.0f);
  EXPECT_FLOAT_EQ(object->GetSphereCentre(1).z, -5.0f);
  // The block is gone once AddObject returns, so anything needed from the configuration has to be
  // read before that.
  EXPECT_EQ(object->GetConfig(), nullptr);
  EXPECT_EQ(engine->FindNamedEntry("config-objects.box"), object);
}

// A clone copies the debris pieces and the collision spheres into lists of its own; an object
// without them gives a clone without them.
TEST_F(ConfigTest, ACloneCopiesTheDebrisAndCollisionSpheresIntoItsOwnLists) {
  WorldObject* object = AddObject("objects.box");
  // CloneObject hands back a new object that belongs to the caller; the unique_ptr deletes it at
  // the end of the test.
  std::unique_ptr<WorldObject> copy(AsWorld(CloneObject(object, nullptr)));
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetDebrisCount(), 2);
  ASSERT_EQ(copy->GetCollisionSphereCount(), 2);
  EXPECT_FLOAT_EQ(copy->GetSphereRadius(0), 10.0f);
  EXPECT_FLOAT_EQ(copy->GetSphereCentre(1).z, -5.0f);
  // Growing the original's list after the clone was made tells a real copy from a shared list: the
  // clone must stay at 2.
  object->AddCollisionSphere(Vector(), 1.0f);
  EXPECT_EQ(copy->GetCollisionSphereCount(), 2);
  WorldObject bare("bare", "x=10");
  std::unique_ptr<WorldObject> bareCopy(AsWorld(CloneObject(&bare, nullptr)));
  ASSERT_NE(bareCopy, nullptr);
  EXPECT_EQ(bareCopy->GetDebrisCount(), 0);
  EXPECT_EQ(bareCopy->GetCollisionSphereCount(), 0);
}

// The first object built from a configuration is registered as its prototype, and a second one
// does not replace it. When the first leaves the world the entry is cleared, not passed on to the
// second, although that one is still there.
TEST_F(ConfigTest, TheConfigurationPrototypeEntryEndsWithItsObject) {
  WorldObject* first = AddObject("objects.box");
  WorldObject* second = AddObject("objects.box");
  EXPECT_EQ(engine->FindNamedEntry("config-objects.box"), first);
  first->RemoveFromWorld(false);
  world->LateUpdate(0.02f);
  EXPECT_EQ(engine->FindNamedEntry("config-objects.box"), nullptr);
  EXPECT_NE(second, nullptr);
}

TEST_F(ConfigTest, ModelsOfOneFileShareTheFirstOnesMeshes) {
  WorldObject first("a", "config=objects.box");
  WorldObject second("b", "config=objects.box");
  RenderModel* a = first.GetRenderModel(0);
  RenderModel* b = second.GetRenderModel(0);
  // Each object has a render model of its own; what they share is the geometry below it, compared
  // here by pointer.
  ASSERT_NE(a, b);
  // The companion "body-map2" was merged into "body" and is gone.
  ASSERT_EQ(a->Meshes().size(), 1u);
  ASSERT_EQ(b->Meshes().size(), 1u);
  EXPECT_EQ(a->Meshes()[0]->GetGeometry(), b->Meshes()[0]->GetGeometry());
  const Halcyx3D_Vertex* v = a->Meshes()[0]->GetGeometry()->GetVertices();
  // The second pair of texture coordinates on the merged "body" mesh, which has to survive the
  // merge.
  EXPECT_FLOAT_EQ(v[1].u2, 2.0f);
  EXPECT_EQ(engine->FindNamedEntry("model-objects.box"), first.GetModel(0));
}

TEST_F(ConfigTest, ASecondModelFileOfOneConfigurationLoadsItsOwnModel) {
  WorldObject object("two", "config=objects.twomodels");
  ASSERT_EQ(object.GetModelCount(), 2);
  // The second block names another file: it shows that file, not the first model again.
  EXPECT_NE(object.GetRenderModel(0)->Meshes()[0]->GetGeometry(),
            object.GetRenderModel(1)->Meshes()[0]->GetGeometry());
  // The radii are equal although the geometry differs, so the radius cannot tell the two models
  // apart; only the geometry pointers can.
  EXPECT_EQ(object.GetModel(1)->GetModelRadius(), object.GetModel(0)->GetModelRadius());
  // The entry is named after the configuration, not the model file, and keeps the first model. A
  // lookup by that name alone would therefore give the wrong model for the second block.
  EXPECT_EQ(engine->FindNamedEntry("model-objects.twomodels"), object.GetModel(0));
}

// The materials named "icon-rendered" so far.
int RenderedIconCount(IHalcyx3D& renderer) {
  int count = 0;
  RenderIterator<RenderMaterial>* it = renderer.GetMaterialIterator();
  for (; !it->AtEnd(); it->Next())
    count += std::string(it->Current()->GetName()) == "icon-rendered";
  // The iterator is released through its own Delete call once the walk is done.
  it->Delete(1);
  return count;
}

TEST_F(ConfigTest, ObjectsOfOneConfigurationShareOneRenderedIcon) {
  WorldObject first("a", "config=objects.box");
  WorldObject second("b", "config=objects.box");
  WorldObject crate("c", "config=objects.crate");
  RenderMaterial* icon = first.GetInfo()->GetIcon();
  ASSERT_NE(icon, nullptr);
  EXPECT_STREQ(icon->GetName(), "icon-rendered");
  EXPECT_NE(icon->GetTexture(), nullptr);
  // Each object has its own record; the picture is drawn once per configuration.
  EXPECT_NE(second.GetInfo(), first.GetInfo());
  EXPECT_EQ(second.GetInfo()->GetIcon(), icon);
  ASSERT_NE(crate.GetInfo()->GetIcon(), nullptr);
  EXPECT_NE(crate.GetInfo()->GetIcon(), icon);
  // Three objects but two configurations, so two pictures: one for "objects.box" and one for
  // "objects.crate".
  EXPECT_EQ(RenderedIconCount(*engine->renderer), 2);
}

// The material a model shows on its first mesh.
RenderMaterial* Shown(WorldObject& object) {
  // Needs an object with at least one model and one mesh; front() on an empty list is undefined.
  // The material stays owned by the renderer's side, so the pointer is good only while something
  // still uses it.
  return object.GetRenderModel(0)->Meshes().front()->GetMaterial();
}

TEST_F(ConfigTest, ObjectsOfOnePrototypeShowItsMaterialsAndLeaveNoneBehind) {
  // Taken before any object exists, so the last check can show that the file's materials went with
  // their last user.
  const int before = plat::render::MaterialCount(engine->renderer);
  auto first = std::make_unique<WorldObject>("a", "config=objects.painted");
  RenderMaterial* paint = Shown(*first);
  ASSERT_NE(paint, nullptr);
  const int withFirst = plat::render::MaterialCount(engine->renderer);
  // Each copy dies at the end of its round, so a material left behind by any of them would raise
  // the count above withFirst.
  for (int i = 0; i < 3; ++i) {
    WorldObject copy("b", "config=objects.painted");
    EXPECT_EQ(Shown(copy), paint);
  }
  EXPECT_EQ(plat::render::MaterialCount(engine->renderer), withFirst);
  // The prototype goes first: the copy made from it still shows the file's material.
  auto copy = std::make_unique<WorldObject>("c", "config=objects.painted");
  first.reset();
  EXPECT_EQ(Shown(*copy), paint);
  // Read while copy is still alive: it is the last user of the material, and after its reset the
  // pointer must not be followed.
  EXPECT_FLOAT_EQ(paint->GetColor().r, 1.0f);
  copy.reset();
  EXPECT_EQ(plat::render::MaterialCount(engine->renderer), before);
}

// Both configurations name the same model file, but only one tints it. The objects are made in the
// order plain, tinted, tinted, plain, so the last one would show blue if the tint had changed the
// shared material or replaced the plain prototype.
TEST_F(ConfigTest, ATintedConfigurationOfAModelFileKeepsItsColourApartFromThePlainOne) {
  WorldObject plain("p", "config=objects.painted");
  WorldObject tinted("t", "config=objects.tinted");
  WorldObject tintedAgain("u", "config=objects.tinted");
  WorldObject plainAgain("q", "config=objects.painted");
  RenderMaterial* red = Shown(plain);
  RenderMaterial* blue = Shown(tinted);
  ASSERT_NE(red, blue);
  EXPECT_EQ(Shown(tintedAgain), blue);
  EXPECT_EQ(Shown(plainAgain), red);
  EXPECT_FLOAT_EQ(red->GetColor().r, 1.0f);
  EXPECT_FLOAT_EQ(red->GetBColor().r, 0.2f);
  EXPECT_FLOAT_EQ(red->GetBColor().b, 0.0f);
  EXPECT_FLOAT_EQ(blue->GetColor().r, 0.0f);
  EXPECT_FLOAT_EQ(blue->GetBColor().b, 1.0f);
  EXPECT_FLOAT_EQ(blue->GetBColor().r, 0.0f);
}

TEST_F(ConfigTest, AMissingModelFileIsFatal) {
  // The constructor itself ends the process, so EXPECT_EXIT runs it in a child process and checks
  // for exit code 2. The empty pattern accepts whatever is written to the error output.
  EXPECT_EXIT(ModelObject("nothing", "no-such-model", "", false), ::testing::ExitedWithCode(2), "");
}

}  // namespace
