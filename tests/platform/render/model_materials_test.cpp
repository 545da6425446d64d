// The materials of models: a file's belong to the data its copies share and go with the last of
// them; a model's own go with it; one found by name stays until Release.
#include <gtest/gtest.h>

#include "render_fixture.h"

namespace {

using ModelMaterialsTest = RenderTest;

// A model that shows the source's meshes and materials, as a copy of a prototype does.
RenderModel* CopyOf(IHalcyx3D& renderer, RenderModel& source) {
  RenderModel* copy = renderer.CreateModel();
  copy->SetSharedData(source.GetSharedData());
  for (const auto& mesh : source.Meshes()) {
    RenderMesh* made = copy->AddMesh(mesh->GetName());
    made->CopyFrom(*mesh);
    made->SetMaterial(mesh->GetMaterial());
  }
  return copy;
}

TEST_F(ModelMaterialsTest, AFilesMaterialsGoWithTheLastModelThatSharesThem) {
  const int before = plat::render::MaterialCount(r_);
  RenderModel* loaded = LoadBox();
  ASSERT_EQ(plat::render::MaterialCount(r_), before + 1);
  // Copies made and released over and over leave the list as it was.
  for (int i = 0; i < 3; ++i) r_->ReleaseModel(CopyOf(*r_, *loaded));
  EXPECT_EQ(plat::render::MaterialCount(r_), before + 1);
  // The loaded model goes first: its copy still shows the material.
  RenderModel* copy = CopyOf(*r_, *loaded);
  r_->ReleaseModel(loaded);
  ASSERT_EQ(plat::render::MaterialCount(r_), before + 1);
  EXPECT_TRUE(copy->Meshes()[0]->GetMaterial()->HasNameWord("hull"));
  r_->ReleaseModel(copy);
  EXPECT_EQ(plat::render::MaterialCount(r_), before);
}

TEST_F(ModelMaterialsTest, TheNameIndexGivesTheNextMaterialOfTheWordThatIsLeft) {
  RenderModel* first = LoadBox();
  RenderModel* second = LoadBox();
  RenderMaterial* secondHull = second->Meshes()[0]->GetMaterial();
  RenderMaterial* later = r_->CreateMaterial("hull");
  r_->ReleaseModel(first);
  EXPECT_EQ(r_->FindMaterial("hull"), secondHull);
  EXPECT_EQ(r_->FindMaterial("hull2"), nullptr);
  // Found by name, it outlives its model; the index keeps it.
  r_->ReleaseModel(second);
  EXPECT_EQ(r_->FindMaterial("hull"), secondHull);
  EXPECT_STREQ(secondHull->GetName(), "hull hull2");
  EXPECT_NE(later, nullptr);
}

TEST_F(ModelMaterialsTest, TheLastModelOfAWordLeavesTheIndexEmpty) {
  r_->ReleaseModel(LoadBox());
  EXPECT_EQ(r_->FindMaterial("hull"), nullptr);
  RenderIterator<RenderMaterial>* it = r_->GetMaterialIterator();
  EXPECT_TRUE(it->AtEnd());
  it->Delete(1);
}

TEST_F(ModelMaterialsTest, OwnMaterialsCopyTheSurfaceAndGoWithTheirModel) {
  RenderModel* loaded = LoadBox();
  RenderMaterial* shared = loaded->Meshes()[0]->GetMaterial();
  shared->SetColor({0.0f, 0.5f, 0.0f});
  RenderModel* copy = CopyOf(*r_, *loaded);
  const int withCopy = plat::render::MaterialCount(r_);
  copy->UseOwnMaterials();
  RenderMaterial* own = copy->Meshes()[0]->GetMaterial();
  ASSERT_NE(own, shared);
  EXPECT_TRUE(copy->OwnsMaterial(own));
  EXPECT_FALSE(loaded->OwnsMaterial(shared));
  EXPECT_STREQ(own->GetName(), "hull hull2");
  EXPECT_FLOAT_EQ(own->GetColor().g, 0.5f);
  // A change shows on that model only; a second call makes no more.
  own->SetTransparency(0.5f);
  EXPECT_FLOAT_EQ(shared->GetTransparency(), 0.0f);
  copy->UseOwnMaterials();
  EXPECT_EQ(copy->Meshes()[0]->GetMaterial(), own);
  EXPECT_EQ(plat::render::MaterialCount(r_), withCopy + 1);
  r_->ReleaseModel(copy);
  EXPECT_EQ(plat::render::MaterialCount(r_), withCopy);
  EXPECT_EQ(loaded->Meshes()[0]->GetMaterial(), shared);
}

TEST_F(ModelMaterialsTest, AModelTakingOtherDataKeepsTheMaterialsItShows) {
  RenderModel* loaded = LoadBox();
  RenderModel* other = LoadBox();
  RenderMaterial* shown = loaded->Meshes()[0]->GetMaterial();
  const int count = plat::render::MaterialCount(r_);
  loaded->SetSharedData(other->GetSharedData());
  EXPECT_EQ(plat::render::MaterialCount(r_), count);
  EXPECT_TRUE(shown->HasNameWord("hull"));
  r_->ReleaseModel(loaded);
  EXPECT_EQ(plat::render::MaterialCount(r_), count - 1);
}

TEST_F(ModelMaterialsTest, AReleasedModelsMaterialsLastWhileAFrameMayShowThem) {
  plat::render::MutableFrameLog(r_).capacity = 2;
  RenderScene* scene = r_->CreateScene();
  RenderModel* model = LoadBox();
  scene->AddItem(model);
  // The material's texture lives as long as the material does.
  RenderTexture* texture = r_->CreateTexture(2, 2, 0);
  model->Meshes()[0]->GetMaterial()->SetTexture(texture);
  const std::weak_ptr<RenderTexture> watched = texture->shared_from_this();
  r_->ReleaseTexture(texture);
  scene->BeginFrame();
  scene->Render();
  r_->ReleaseModel(model);
  EXPECT_EQ(r_->FindMaterial("hull"), nullptr);
  scene->EndFrame();
  // Presented, then kept by the log for two frames, and by the next one for queued sprites.
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_FALSE(watched.expired()) << frame;
    scene->BeginFrame();
    scene->EndFrame();
  }
  EXPECT_TRUE(watched.expired());
}

}  // namespace
