// The material list, iterators, material and node state, effects attached to nodes.
#include <gtest/gtest.h>

#include "render_fixture.h"

namespace {

using MaterialTest = RenderTest;

// FindMaterial compares the whole first word of a name, case included, and the earliest material
// wins. So "hull" gives the first one made, and hull2, which shares that word, can be reached only
// by walking the list.
TEST_F(MaterialTest, TheListKeepsCreationOrderAndFindsByTheFirstWord) {
  RenderMaterial* hull = r_->CreateMaterial("hull hull2");
  RenderMaterial* engine = r_->CreateMaterial("engine");
  RenderMaterial* hull2 = r_->CreateMaterial("hull");
  RenderMaterial* unnamed = r_->CreateMaterial("");
  // A null name still makes a material, and the walk below expects it at the end of the list.
  RenderMaterial* nullName = r_->CreateMaterial(nullptr);
  struct Find {
    const char* name;
    RenderMaterial* found;
  };
  // The nulls cover the near misses: "hull2" is only a second word, "Engine" differs in case, and
  // "eng" is just the start of a word.
  for (const Find& f : {Find{"hull", hull}, Find{"hull2", nullptr}, Find{"engine", engine},
                        Find{"Engine", nullptr}, Find{"", unnamed}, Find{"eng", nullptr}}) {
    EXPECT_EQ(r_->FindMaterial(f.name), f.found) << f.name;
  }
  // Unlike FindMaterial, HasNameWord looks past the first word, but it too wants a whole word, so
  // "hul" fails.
  EXPECT_TRUE(hull->HasNameWord("hull2"));
  EXPECT_FALSE(hull->HasNameWord("hul"));

  RenderIterator<RenderMaterial>* it = r_->GetMaterialIterator();
  std::vector<RenderMaterial*> walked;
  for (; !it->AtEnd(); it->Next()) walked.push_back(it->Current());
  EXPECT_EQ(it->Current(), nullptr);
  it->Next();  // past the end stays at the end
  EXPECT_TRUE(it->AtEnd());
  // The caller ends an iterator with Delete once the walk is over, and must not touch it
  // afterwards.
  it->Delete(1);
  EXPECT_EQ(walked, std::vector<RenderMaterial*>({hull, engine, hull2, unnamed, nullName}));
}

// CopyFrom is the narrow copy: the glow amount and the reflection layer of the target stay as they
// were. CopySurfaceFrom, tested next, takes those too.
TEST_F(MaterialTest, StatePersistsAndCopyTakesColourBlendTextureAndTransparency) {
  RenderMaterial* m = r_->CreateMaterial("m");
  RenderTexture* t = r_->CreateTexture(4, 4, 0);
  m->SetColor({0.1f, 0.2f, 0.3f});
  // Mode 6 is read back below as the alpha blend mode, and a material in this mode reports itself
  // additive.
  m->SetMode(6);
  m->SetTransparency(0.4f);
  m->SetTexture(t);
  m->SetReflectionTexture(t, 0, 3, 0.5f);
  m->SetTiling(1, 2.0f);
  m->SetTiling(9, 3.0f);  // no such layer: ignored
  EXPECT_TRUE(m->IsAdditive());
  EXPECT_EQ(m->GetLayerTexture(RenderMaterial::Reflection), t);
  EXPECT_FLOAT_EQ(m->GetLayerWeight(RenderMaterial::Reflection), 0.5f);
  EXPECT_FLOAT_EQ(m->GetTiling(1), 2.0f);
  // Reading a layer that does not exist answers null, just as setting one is ignored.
  EXPECT_EQ(m->GetLayerTexture(42), nullptr);

  RenderMaterial* copy = r_->CreateMaterial("copy");
  // Set before the copy and never set on m, so a CopyFrom that took the glow as well would lose
  // the 0.7 and fail below.
  copy->SetGlowAmount(0.7f);
  copy->CopyFrom(m);
  EXPECT_FLOAT_EQ(copy->GetColor().b, 0.3f);
  EXPECT_EQ(copy->GetAlphaBlendMode(), 6);
  EXPECT_EQ(copy->GetTexture(), t);
  EXPECT_FLOAT_EQ(copy->GetTransparency(), 0.4f);
  EXPECT_FLOAT_EQ(copy->GetGlowAmount(), 0.7f);
  // Only the main texture came over, although m has the same texture on its reflection layer.
  EXPECT_EQ(copy->GetLayerTexture(RenderMaterial::Reflection), nullptr);
}

// A model made from a loaded one copies its materials whole: an unlit sky face (colour 0, lit
// only by bcolor, seen from inside) must not come out black or culled.
TEST_F(MaterialTest, ASurfaceCopyTakesEverythingButTheName) {
  RenderMaterial* sky = r_->CreateMaterial("sky-px");
  RenderTexture* t = r_->CreateTexture(4, 4, 0);
  sky->SetColor({0.0f, 0.0f, 0.0f});
  sky->SetBColor({1.0f, 1.0f, 1.0f});
  sky->SetTwoSidedWireframe(true, false);
  sky->SetLevel(0.25f);
  sky->SetGlowAmount(0.3f);
  sky->SetTexture(t);
  sky->SetReflectionTexture(t, 0, 3, 0.5f);
  // The name differs from the source's, so the name check below can tell a kept name from a copied
  // one.
  RenderMaterial* copy = r_->CreateMaterial("sky-px copy");
  copy->CopySurfaceFrom(*sky);
  EXPECT_STREQ(copy->GetName(), "sky-px copy");
  EXPECT_FLOAT_EQ(copy->GetColor().r, 0.0f);
  EXPECT_FLOAT_EQ(copy->GetBColor().g, 1.0f);
  EXPECT_TRUE(copy->IsTwoSided());
  EXPECT_FLOAT_EQ(copy->GetLevel(), 0.25f);
  EXPECT_FLOAT_EQ(copy->GetGlowAmount(), 0.3f);
  EXPECT_EQ(copy->GetTexture(), t);
  EXPECT_EQ(copy->GetLayerTexture(RenderMaterial::Reflection), t);
}

// A material shares ownership of its texture: ReleaseTexture gives up the renderer's hold, and the
// pixels stay until the material lets go as well.
TEST_F(MaterialTest, AReleasedTextureLivesOnWhileAMaterialUsesIt) {
  RenderMaterial* m = r_->CreateMaterial("m");
  RenderTexture* t = r_->LoadTexture("nothing-here.png", 1, 0, 0);
  EXPECT_EQ(t, nullptr);
  t = r_->CreateTexture(2, 1, 0);
  const std::uint32_t px[2] = {0xFF102030u, 0x80405060u};
  t->SetPixels(px);
  m->SetTexture(t);
  r_->ReleaseTexture(t);
  std::uint32_t out[2] = {};
  // The pixels are read through the material, whose share is what keeps the texture alive after
  // the release.
  m->GetTexture()->GetPixels(out);
  EXPECT_EQ(out[1], 0x80405060u);
}

// The element iterator gives the meshes in the order they were added, then the attached models.
// The casts below rely on that order: items 0 and 1 are meshes, item 2 is the child.
TEST_F(MaterialTest, ModelIteratorsWalkNodesInFileOrderAndElementsAfterMeshes) {
  RenderModel* m = LoadBox();
  RenderModel* child = r_->CreateModel();
  m->AddMesh("second");
  m->AttachModel(child);
  m->AttachModel(child);  // once
  child->AttachModel(m);  // a cycle is refused
  EXPECT_TRUE(child->Children().empty());
  RenderIterator<RenderItem>* it = m->GetElementIterator();
  std::vector<RenderItem*> items;
  for (; !it->AtEnd(); it->Next()) items.push_back(it->Current());
  it->Delete(1);
  // Two meshes and one child: the repeated AttachModel added nothing.
  ASSERT_EQ(items.size(), 3u);
  EXPECT_STREQ(static_cast<RenderMesh*>(items[0])->GetName(), "body");
  EXPECT_STREQ(static_cast<RenderMesh*>(items[1])->GetName(), "second");
  EXPECT_EQ(items[2], child);
  // AddMesh makes a named mesh without geometry, so code that walks meshes has to expect a null
  // there.
  EXPECT_FALSE(static_cast<RenderMesh*>(items[1])->HasGeometry());

  RenderElement* atmo = m->MakeElement("atmo", m->Meshes()[0].get());
  // The element refers to the mesh's own geometry object, not to a copy of it.
  EXPECT_EQ(atmo->GetGeometryRef().get(), m->Meshes()[0]->GetGeometry());
  // Strength is held to at most 1, so 4 reads back as 1.
  atmo->SetStrength(4.0f);
  EXPECT_FLOAT_EQ(atmo->GetStrength(), 1.0f);
  // Releasing a model also takes it off the parent it is attached to, so the parent keeps no
  // pointer to it.
  r_->ReleaseModel(child);
  EXPECT_TRUE(m->Children().empty());
}

TEST_F(MaterialTest, EffectsMadeByTheRendererMoveToTheNodeTheyAreAttachedTo) {
  RenderModel* m = r_->CreateModel();
  ASSERT_TRUE(m->Load("columns.h3d"));
  RenderNode* mount = m->FindNode("mount | left");
  // The mount comes from the file with an effect already attached. Its material is borrowed before
  // the flame takes its place.
  RenderEffect* templ = mount->GetAttached();
  RenderEffect* flame = r_->CreateEffect();
  flame->SetMaterial(templ->GetMaterial());
  flame->SetValue(0, 1.0f);
  mount->Attach(flame);
  mount->SetSetting(1);
  EXPECT_EQ(mount->GetAttached(), flame);
  EXPECT_EQ(flame->GetHolder(), mount);

  RenderEffect stackEffect;
  mount->Attach(&stackEffect);  // not the renderer's: ignored
  EXPECT_EQ(mount->GetAttached(), flame);
  flame->Attach(static_cast<RenderEffect*>(mount));  // would make a cycle: ignored
  EXPECT_EQ(flame->GetAttached(), nullptr);

  // Copies made for an instance carry a copy of the attached effect.
  RenderModel* inst = r_->CreateModel();
  // The attached effect is copied along with its node: the copy has an object of its own with the
  // same value 0, so changing one flame leaves the other alone.
  RenderEffect* copy = inst->AddAux(0, *static_cast<RenderEffect*>(mount));
  ASSERT_NE(copy->GetAttached(), nullptr);
  EXPECT_NE(copy->GetAttached(), flame);
  EXPECT_FLOAT_EQ(copy->GetAttached()->GetValue(0), 1.0f);

  // With value 0 = 0 the flame shows as a glow at the mount when the scene renders.
  flame->SetValue(0, 0.0f);
  RenderScene* s = r_->CreateScene();
  s->AddItem(m);
  s->Render();
  s->EndFrame();
  // The frame is looked at after EndFrame. The size is asserted first because the lines after it
  // index the list.
  const auto& glows = plat::render::LastFrame(r_)->passes.at(0).glows;
  ASSERT_EQ(glows.size(), 2u);  // the mount's own glow and its flame
  EXPECT_FLOAT_EQ(glows[0].position.z, -8.0f);
  // The flame is listed ahead of the mount's own glow.
  EXPECT_EQ(glows[0].effect, flame);
}

TEST_F(MaterialTest, SceneLightsAnswerTheirLightElementAndKeepTheirSettings) {
  RenderLight* l = r_->CreateLight();
  l->SetPointLight("lamp", {1, 0.5f, 0}, 40, 2);
  l->SetFalloff(0.5f);
  RenderIterator<RenderItem>* it = l->GetItemIterator();
  // A light's item iterator starts at the light itself.
  EXPECT_EQ(it->Current(), l);
  it->Delete(1);
  l->Set("sun", {1, 1, 1}, 1, {0, 0, 1});
  // With this Rotation a quarter turn about y carries +z to -x. The tolerance takes up the
  // rounding of the turn.
  l->SetOrientation(Rotation({0, 1, 0}, 3.14159265f / 2));
  EXPECT_NEAR(l->GetDirection().x, -1.0f, 1e-5f);
  EXPECT_EQ(l->GetKind(), 2);
  // Reset undoes the turn as well as the kind: the direction is +z again.
  l->Reset();
  EXPECT_EQ(l->GetKind(), 0);
  EXPECT_FLOAT_EQ(l->GetDirection().z, 1.0f);
}

}  // namespace
