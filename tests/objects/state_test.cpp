// Saved state, loading and cloning of world objects.
#include <gtest/gtest.h>

#include <memory>

#include "core/escaped_value.h"
#include "core/named_list.h"
#include "craft/shot.h"
#include "object/type_codes.h"
#include "objects/clone_object.h"
#include "objects/model_object.h"
#include "tests/world/world_fixture.h"

namespace {

using StateTest = WorldTest;

// One encoded entry, as a saved list holds it.
String Encoded(std::int32_t value) {
  // The encoder writes only into a list, so a temporary one takes the single entry. The result is
  // returned by value because the list ends with this function.
  NamedList<String> list(true);
  AddEncodedLongint(&list, value, "v");
  list.Rewind();
  return *list.GetCurrent();
}

TEST_F(StateTest, SavedStateLoadsBackWithEmptyModels) {
  WorldObject* source = AddObject("objects.twomodels", 10, 20, 30);
  source->SetVelocity(Vector(1, 2, 3));
  source->SetHitpoints(42.0f);
  source->SetAlignToParent(false);
  String blob;
  source->SaveState(blob);

  WorldObject copy;
  copy.LoadState(blob, nullptr, 0);
  EXPECT_EQ(copy.GetPosition(), Position::FromDoubles(10, 20, 30));
  EXPECT_FLOAT_EQ(copy.GetVelocityRef().y, 2.0f);
  EXPECT_FLOAT_EQ(copy.GetHitpoints(), 42.0f);
  EXPECT_FALSE(copy.GetAlignToParent());
  // Both model slots come back filled, but the models carry no renderer model: the state restores
  // their number, not what they draw.
  ASSERT_EQ(copy.GetModelCount(), 2);
  for (std::int32_t i = 0; i < 2; ++i) {
    ASSERT_NE(copy.GetModel(i), nullptr);
    EXPECT_EQ(copy.GetModel(i)->GetRendererModel(), nullptr);
  }
}

TEST_F(StateTest, LoadedModelsFitTheSavedCount) {
  WorldObject* source = AddObject("objects.twomodels");
  NamedList<String> saved(true);
  source->Save(saved);
  saved.Rewind();
  String models;
  // Only the "models" entry is picked out, so that it can be loaded below next to counts that
  // disagree with it.
  for (; !saved.IsAtEnd(); saved.Advance()) {
    if (saved.GetCurrentName() == "models") models = *saved.GetCurrent();
  }
  struct Case {
    std::int32_t count;  // -1: no "NumModels"
    const char* models;  // null: the saved list
    std::int32_t expected;
    std::int32_t present;
  };
  // The saved list holds two models. A count of 1 drops the second, 4 leaves two null slots, and
  // without a count there are no slots to fill. An unreadable list brings even a loaded count of 3
  // down to 0.
  for (const Case& c : {Case{1, nullptr, 1, 1}, Case{4, nullptr, 4, 2}, Case{-1, nullptr, 0, 0},
                        Case{3, "not a list", 0, 0}}) {
    SCOPED_TRACE(c.count);
    WorldObject copy;
    const String count = Encoded(c.count);
    // The count goes in before the models, because it decides how many slots the list may fill.
    if (c.count >= 0) copy.Load("NumModels", &count, nullptr, 0);
    const String value = c.models ? String(c.models) : models;
    copy.Load("models", &value, nullptr, 0);
    ASSERT_EQ(copy.GetModelCount(), c.expected);
    std::int32_t present = 0;
    for (std::int32_t i = 0; i < copy.GetModelCount(); ++i) present += copy.GetModel(i) ? 1 : 0;
    EXPECT_EQ(present, c.present);
  }
  WorldObject flags;
  // Set to true first, so the false below can only come from the load: -1 reads as false although
  // it is not zero.
  flags.SetAlignToParent(true);
  const String minusOne = Encoded(-1);
  flags.Load("alignToParent", &minusOne, nullptr, 0);
  EXPECT_FALSE(flags.GetAlignToParent());
}

TEST_F(StateTest, CloneCopiesPlaceAndModelsButNotTurnRatesOrLights) {
  WorldObject* source = AddObject("objects.box", 5, 6, 7);
  // Nonzero turn rates, so that the zero length checked on the copy shows they were left out.
  source->SetAngleDelta(0.1f, 0.2f, 0.3f);
  source->SetDirection(Rotation(0.5f, 0.0f, 0.0f));
  source->SetHitpoints(33.0f);
  auto* light = new WorldObject();
  // A plain object becomes a light for the clone by its type code alone. The second child, an
  // ordinary one, shows that the other children are still copied.
  light->typeCode = kTypeLight;
  light->SetParent(source);
  auto* part = new WorldObject();
  part->SetParent(source);

  std::unique_ptr<zObject> made(CloneObject(source, nullptr));
  auto* copy = AsWorld(made.get());
  ASSERT_NE(copy, nullptr);
  EXPECT_EQ(copy->GetPosition(), Position::FromDoubles(5, 6, 7));
  EXPECT_FLOAT_EQ(copy->GetDirection().x, source->GetDirection().x);
  EXPECT_FLOAT_EQ(copy->GetHitpoints(), 33.0f);
  EXPECT_EQ(copy->GetAngleDelta().GetLength(), 0.0f);
  EXPECT_EQ(copy->GetModelCount(), source->GetModelCount());
  std::int32_t children = 0;
  for (std::int32_t i = 0; i < copy->GetChildCount(); ++i) {
    zObject* child = copy->GetChildren()[i];
    // A child slot may be null, so the slot count is not the number of children.
    if (!child) continue;
    ++children;
    EXPECT_NE(child->GetTypeCode(), kTypeLight);
    EXPECT_EQ(child->GetParent(), copy);
  }
  EXPECT_EQ(children, 1);
  // The unique_ptr owns only the copy itself, so its cloned children are deleted by hand while
  // their parent still exists. The light and the part were never put into the world and are
  // deleted here as well.
  for (std::int32_t i = 0; i < copy->GetChildCount(); ++i) delete copy->GetChildren()[i];
  delete light;
  delete part;
}

// A child counts as an object of its own only under an active parent whose children do (level
// 5 of child dependency), the level read from the configuration or copied by a clone.
TEST_F(StateTest, AChildStandsOnItsOwnOnlyUnderAnActiveHolderConfiguredOrCloned) {
  WorldObject* holder = AddObject("objects.holder");
  WorldObject* box = AddObject("objects.box");
  std::unique_ptr<zObject> made(CloneObject(holder, nullptr));
  auto* copy = AsWorld(made.get());
  ASSERT_NE(copy, nullptr);
  // Set by hand, so this row tests only whether the clone took over the level. The idle object
  // below is the opposite case: same configuration as the holder, but not active.
  copy->active = 1;
  WorldObject idle("idle", "config=objects.holder");
  idle.active = 0;
  struct Case {
    const char* what;
    WorldObject* parent;
    bool independent;
  } cases[] = {
      {"no parent", nullptr, true},
      {"under a holder", holder, true},
      {"under the holder's clone", copy, true},
      {"under an ordinary object", box, false},
      {"under an inactive holder", &idle, false},
  };
  for (const Case& c : cases) {
    WorldObject child;
    child.SetParent(c.parent);
    EXPECT_EQ(child.IsIndependent(), c.independent) << c.what;
    // The parents outlive the child, which is destroyed at the end of each pass, so it is unhooked
    // first and no parent keeps a pointer to it.
    child.SetParent(nullptr);
  }
  EXPECT_FALSE(holder->IsIndependent()) << "a holder is no object of its own";
  EXPECT_FALSE(copy->IsIndependent()) << "nor its clone";
  EXPECT_TRUE(box->IsIndependent());
  // Without the level the parentless clone counts as an ordinary object again, like the box above.
  copy->ResetFields();
  EXPECT_TRUE(copy->IsIndependent()) << "the reset clears the level";
}

// Null is the answer both for a null source and for a class that is not cloned, such as a shot, so
// callers must check the result. A clone that is made belongs to the caller.
TEST_F(StateTest, CloneObjectKnowsItsClasses) {
  Shot shot;
  EXPECT_EQ(CloneObject(&shot, nullptr), nullptr);
  EXPECT_EQ(CloneObject(nullptr, nullptr), nullptr);
  WorldObject plain;
  plain.SetName("original");
  std::unique_ptr<zObject> copy(CloneObject(&plain, nullptr));
  ASSERT_NE(copy, nullptr);
  EXPECT_STREQ(copy->GetName(), "original");
  EXPECT_EQ(copy->GetTypeCode(), kTypePlainWorldObject);
}

}  // namespace
