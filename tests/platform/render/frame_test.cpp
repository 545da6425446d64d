// The frame model: explicit, implicit, nested and interleaved frames, queued 3D items, 2D items,
// vertex lists, counters and render targets.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

#include "render_fixture.h"

namespace {

using plat::render::Frame;
using plat::render::Item2D;

class FrameTest : public RenderTest {
 protected:
  void SetUp() override {
    RenderTest::SetUp();
    game_ = r_->CreateScene();
    console_ = r_->CreateScene();
    a_ = r_->CreateMaterial("a");
    b_ = r_->CreateMaterial("b");
    c_ = r_->CreateMaterial("c");
  }
  const plat::render::FrameLog& Log() { return plat::render::GetFrameLog(r_); }
  const Frame& Presented(std::size_t i) { return Log().frames.at(i); }
  static std::vector<RenderImage*> Images(const Frame& f) {
    std::vector<RenderImage*> out;
    for (const Item2D& i : f.items) out.push_back(i.image);
    return out;
  }

  RenderScene* game_ = nullptr;
  RenderScene* console_ = nullptr;
  RenderMaterial *a_ = nullptr, *b_ = nullptr, *c_ = nullptr;
};

TEST_F(FrameTest, AFrameOpenedInsideAnotherIsPresentedOnItsOwnFirst) {
  game_->BeginFrame();
  game_->DrawSprite(a_, {0, 0}, {10, 10});
  game_->Render();
  // The console redraws itself from inside a print.
  console_->BeginFrame();
  console_->DrawSprite(b_, {0, 0}, {5, 5});
  console_->EndFrame();
  game_->DrawSprite(c_, {0, 0}, {10, 10});
  game_->Present();

  ASSERT_EQ(Log().presented, 2u);
  EXPECT_EQ(Images(Presented(0)), std::vector<RenderImage*>({b_}));
  EXPECT_TRUE(Presented(0).passes.empty());
  EXPECT_EQ(Images(Presented(1)), std::vector<RenderImage*>({a_, c_}));
  ASSERT_EQ(Presented(1).passes.size(), 1u);
  EXPECT_EQ(Presented(1).passes[0].scene, game_);
  EXPECT_EQ(plat::render::OpenFrameCount(r_), 0);
}

TEST_F(FrameTest, TwoDItemsOfSeveralScenesKeepCallOrder) {
  game_->DrawSprite(a_, {0, 0}, {1, 1});
  console_->DrawSprite(b_, {0, 0}, {1, 1});
  game_->Render();
  console_->DrawLine2D(c_, 0, 0, 5, 5);
  game_->DrawSprite(a_, 1, 2, 3, 4, 0.5f, 5, 1, 0);
  game_->EndFrame();

  ASSERT_EQ(Log().presented, 1u);
  const Frame& f = Presented(0);
  EXPECT_TRUE(f.implicit);
  EXPECT_EQ(Images(f), std::vector<RenderImage*>({a_, b_, c_, a_}));
  EXPECT_EQ(f.items[2].kind, Item2D::Kind::Line);
  const Item2D& last = f.items[3];
  EXPECT_FLOAT_EQ(last.w, 3.0f);
  EXPECT_FLOAT_EQ(last.rotation, 0.5f);
  EXPECT_EQ(last.orientation, 1);  // 5 modulo 4
  EXPECT_EQ(last.optA, 1);
  EXPECT_EQ(game_->GetObjectCount(), 2);
  EXPECT_EQ(console_->GetObjectCount(), 2);
}

TEST_F(FrameTest, RenderingTheSameSceneAgainWithoutPresentingShowsEachFrame) {
  game_->Render();
  game_->DrawSprite(a_, {0, 0}, {1, 1});
  game_->Render();  // the inactive-window path never presents
  EXPECT_EQ(Log().presented, 1u);
  EXPECT_EQ(Presented(0).items.size(), 1u);
  game_->EndFrame();
  EXPECT_EQ(Log().presented, 2u);
  EXPECT_TRUE(Presented(1).items.empty());
  EXPECT_EQ(Presented(1).passes.size(), 1u);
}

TEST_F(FrameTest, EndWithoutAFrameDoesNothingAndAnEmptyFrameShowsTheBackground) {
  game_->EndFrame();
  EXPECT_EQ(Log().presented, 0u);
  game_->SetBackgroundColor({0.25f, 0.5f, 0.75f});
  game_->BeginFrame();
  game_->EndFrame();
  ASSERT_EQ(Log().presented, 1u);
  EXPECT_FLOAT_EQ(Presented(0).clearColor.g, 0.5f);
  EXPECT_TRUE(Presented(0).passes.empty());
  EXPECT_TRUE(Presented(0).items.empty());
}

TEST_F(FrameTest, QueuedThreeDItemsJoinTheScenesPassBeforeOrAfterItsRender) {
  game_->DrawLine3D(a_, {0, 0, 10}, {0, 0, 5}, 1, {1, 1, 1}, 0, 0, 1);
  console_->DrawLine3D(a_, {}, {1, 0, 0}, 1, {1, 1, 1}, 0, 0, 0);  // waits for its own pass
  game_->BeginFrame();
  game_->Render();
  // Only a 1 fades an end.
  game_->DrawLine3D(b_, {0, 0, 10}, {0, 0, 5}, 1, {1, 1, 1}, 0, 2, 2);
  game_->DrawSprite3D(c_, {0, 0, 20}, 2, 0);
  ParticleRecord live, dead;
  live.live = 1;
  live.size = 3;
  ParticleRecord* records[] = {&live, &dead, nullptr};
  game_->MakeParticleBatch(0, records, 3)->Draw();
  live.size = 99;  // the batch is a snapshot
  game_->EndFrame();

  const auto& pass = Presented(0).passes.at(0);
  ASSERT_EQ(pass.lines.size(), 2u);
  EXPECT_EQ(pass.lines[0].material, a_);
  EXPECT_TRUE(pass.lines[0].fadeBoth);
  EXPECT_EQ(pass.lines[1].material, b_);
  EXPECT_FALSE(pass.lines[1].fadeStart);
  EXPECT_FALSE(pass.lines[1].fadeBoth);
  ASSERT_EQ(pass.sprites.size(), 1u);
  ASSERT_EQ(pass.particles.size(), 1u);
  ASSERT_EQ(pass.particles[0].records.size(), 1u);
  EXPECT_FLOAT_EQ(pass.particles[0].records[0].size, 3.0f);
  EXPECT_EQ(game_->GetLineCount(), 2);

  console_->Render();
  console_->EndFrame();
  EXPECT_EQ(Presented(1).passes.at(0).lines.size(), 1u);
  EXPECT_EQ(console_->GetLineCount(), 1);
}

// The queue keeps a line's look apart from its ends and shares it between lines: every line
// comes out whole and in order, whatever looks come between two alike, and looks that differ
// only in the sign of a zero or in a NaN's bits stay apart.
TEST_F(FrameTest, QueuedLinesComeOutWholeInOrder) {
  const float nan = std::nanf("1"), otherNan = std::nanf("2");
  struct Look {
    RenderMaterial* material;
    float width;
    Color color;
    float transparency;
    int fadeStart, fadeBoth;
  };
  std::vector<Look> looks = {
      {a_, 1.0f, {1, 0, 0}, 0.0f, 1, 0},  {a_, 1.0f, {1, 0, 0}, 0.0f, 1, 0},
      {a_, -0.0f, {1, 0, 0}, 0.0f, 1, 0}, {a_, 0.0f, {1, 0, 0}, 0.0f, 1, 0},
      {b_, 1.0f, {1, 0, 0}, 0.0f, 1, 0},  {a_, 1.0f, {1, 0, 0}, 0.5f, 0, 1},
      {a_, nan, {0, 1, nan}, 0.0f, 0, 0}, {a_, otherNan, {0, 1, nan}, 0, 0, 0},
      {a_, 1.0f, {1, 0, 0}, 0.0f, 0, 0},  {nullptr, 2.0f, {0, 0, 1}, 0, 1, 1}};
  // Ten lines of as many looks, then the first ones again, beyond the looks last queued.
  for (int i = 0; i < 10; ++i) looks.push_back(looks[static_cast<std::size_t>(i % 3)]);
  looks.push_back(looks.back());
  for (std::size_t i = 0; i < looks.size(); ++i) {
    const Look& l = looks[i];
    const auto at = static_cast<float>(i);
    game_->DrawLine3D(l.material, {at, 0, 1}, {0, at, 2}, l.width, l.color, l.transparency,
                      l.fadeStart, l.fadeBoth);
  }
  game_->Render();
  game_->EndFrame();

  const auto bits = [](float value) { return std::bit_cast<std::uint32_t>(value); };
  const auto& lines = Presented(0).passes.at(0).lines;
  ASSERT_EQ(lines.size(), looks.size());
  for (std::size_t i = 0; i < looks.size(); ++i) {
    const Look& l = looks[i];
    const plat::render::PassLine& line = lines[i];
    const auto at = static_cast<float>(i);
    EXPECT_EQ(line.material, l.material) << i;
    EXPECT_EQ(bits(line.width), bits(l.width)) << i;
    EXPECT_EQ(bits(line.color.r), bits(l.color.r)) << i;
    EXPECT_EQ(bits(line.color.g), bits(l.color.g)) << i;
    EXPECT_EQ(bits(line.color.b), bits(l.color.b)) << i;
    EXPECT_EQ(bits(line.transparency), bits(l.transparency)) << i;
    EXPECT_EQ(line.fadeStart, l.fadeStart == 1) << i;
    EXPECT_EQ(line.fadeBoth, l.fadeBoth == 1) << i;
    EXPECT_EQ(line.start.x, at) << i;
    EXPECT_EQ(line.extent.y, at) << i;
    EXPECT_EQ(line.extent.z, 2.0f) << i;
  }
}

TEST_F(FrameTest, APassHoldsTheVisibleModelsWithTheirTransformsAndLights) {
  RenderModel* near = LoadBox();
  RenderModel* behind = LoadBox();
  RenderModel* hidden = LoadBox();
  near->SetPosition({0, 0, 100});
  near->SetScale({2, 2, 2});
  behind->SetPosition({0, 0, -100});
  hidden->SetPosition({0, 0, 100});
  hidden->SetVisible(false);
  RenderLight* sun = r_->CreateLight();
  sun->Set("sun", {1, 1, 0.9f}, 1.5f, {0, 0, 1});
  for (RenderItem* i : std::initializer_list<RenderItem*>{near, behind, hidden, sun}) {
    EXPECT_TRUE(game_->AddItem(i));
  }
  EXPECT_FALSE(game_->AddItem(near));  // once per scene
  near->SetLightSwitch(sun, true);
  game_->SetFog(true, {0.1f, 0.1f, 0.1f}, 10, 1000);
  game_->Render();
  game_->Present();

  const auto& pass = Presented(0).passes.at(0);
  ASSERT_EQ(pass.nodes.size(), 1u);
  EXPECT_EQ(pass.nodes[0].model, near);
  EXPECT_EQ(pass.culledNodes, 1);  // the box behind the camera
  EXPECT_TRUE(pass.fog);
  EXPECT_FLOAT_EQ(pass.fogMax, 1000.0f);
  const Vector corner = pass.nodes[0].transform.Apply({5, 2, -8});
  EXPECT_NEAR(corner.x, 10.0f, 1e-4f);
  EXPECT_NEAR(corner.z, 84.0f, 1e-4f);
  // Model lights of every visible model (culling does not drop lights), then the scene's sun,
  // which does not light the first model.
  ASSERT_EQ(pass.lights.size(), 3u);
  EXPECT_EQ(pass.lights[0].name, "navlight red");
  EXPECT_EQ(pass.lights[0].model, near);
  EXPECT_NEAR(pass.lights[0].position.x, -10.0f, 1e-4f);
  EXPECT_EQ(pass.lights[1].model, behind);
  EXPECT_EQ(pass.lights[2].name, "sun");
  EXPECT_EQ(pass.lights[2].kind, 2);
  EXPECT_EQ(pass.nodes[0].lightMask & 4u, 0u);
  EXPECT_EQ(pass.nodes[0].lightMask & 3u, 3u);
}

TEST_F(FrameTest, ABeamLightsFrameRunsAlongItsRangeAndStretchesWithItsModel) {
  RenderModel* m = r_->CreateModel();
  RenderLight beam(4, "lightbeam");
  beam.SetRange(10.0f);
  beam.SetPosition({0, 0, 2});
  m->AddLight(4, beam);
  m->SetPosition({0, 0, 100});
  m->SetScale({1, 1, 3});
  m->SetRotation(Rotation({0, 1, 0}, 3.14159265f / 2));  // +z turns to -x
  game_->AddItem(m);
  game_->Render();
  game_->EndFrame();
  const auto& lights = Presented(0).passes.at(0).lights;
  ASSERT_EQ(lights.size(), 1u);
  const plat::render::Affine& frame = lights[0].beam;
  struct Point {
    Vector inBeam, inScene;
  };
  // The light sits 2 units along the model's stretched nose; the beam reaches 10 units further,
  // stretched three times, and is 10 units across on its sides.
  for (const Point& p : {Point{{0, 0, 0}, {-6, 0, 100}}, Point{{0, 0, 1}, {-36, 0, 100}},
                         Point{{0, 1, 0}, {-6, 10, 100}}}) {
    EXPECT_NEAR(frame.Apply(p.inBeam).GetRangeTo(p.inScene), 0.0f, 1e-4f)
        << p.inBeam.x << " " << p.inBeam.y << " " << p.inBeam.z;
  }
  EXPECT_NEAR(frame.ApplyLinear({1, 0, 0}).GetLength(), 10.0f, 1e-4f);
}

// A model with no lights of its own still brings those of the models attached to it, placed
// through both; a model with neither brings none.
TEST_F(FrameTest, LightsOfAttachedModelsArePlacedThroughTheirParents) {
  RenderModel* dark = r_->CreateModel();
  RenderModel* parent = r_->CreateModel();
  RenderModel* child = r_->CreateModel();
  RenderLight lamp(0, "lamp");
  lamp.SetPosition({0, 0, 2});
  child->AddLight(0, lamp);
  child->SetPosition({1, 0, 0});
  parent->AttachModel(child);
  parent->SetPosition({0, 0, 100});
  parent->SetScale({3, 3, 3});
  game_->AddItem(dark);
  game_->AddItem(parent);
  game_->Render();
  game_->EndFrame();
  const auto& lights = Presented(0).passes.at(0).lights;
  ASSERT_EQ(lights.size(), 1u);
  EXPECT_EQ(lights[0].model, child);
  EXPECT_NEAR(lights[0].position.GetRangeTo({3, 0, 106}), 0.0f, 1e-4f);
}

// Each part a model gains after it joined the scene (a light, a glow, a shell, an attached model
// with a light) shows in the next pass; a model attached and then taken away or released no
// longer does.
TEST_F(FrameTest, PartsGainedOrLostAfterJoiningTheSceneShowInTheNextPass) {
  RenderModel* box = LoadBox();  // the shell's geometry
  const RenderLight lamp(0, "lamp");
  struct Case {
    const char* part;
    std::function<void(RenderModel&)> add;
    std::size_t lights, glows, nodes;
  };
  const Case cases[] = {
      {"light", [&](RenderModel& m) { m.AddLight(0, lamp); }, 1, 0, 0},
      {"glow", [&](RenderModel& m) { m.AddAux(0, RenderEffect(0, "glow")); }, 0, 1, 0},
      {"shell",
       [&](RenderModel& m) { m.MakeElement("shell", box->Meshes()[0].get())->SetEnabled(true); }, 0,
       0, 1},
      {"attached model",
       [&](RenderModel& m) {
         RenderModel* lit = r_->CreateModel();
         lit->AddLight(0, lamp);
         m.AttachModel(lit);
       },
       1, 0, 0},
  };
  const auto passOf = [&](RenderScene* scene) {
    scene->Render();
    scene->EndFrame();
    return Log().frames.back().passes.at(0);
  };
  for (const Case& c : cases) {
    RenderScene* scene = r_->CreateScene();
    RenderModel* model = r_->CreateModel();
    model->SetPosition({0, 0, 100});
    scene->AddItem(model);
    EXPECT_TRUE(passOf(scene).lights.empty()) << c.part;
    c.add(*model);
    const plat::render::Pass3D pass = passOf(scene);
    EXPECT_EQ(pass.lights.size(), c.lights) << c.part;
    EXPECT_EQ(pass.glows.size(), c.glows) << c.part;
    EXPECT_EQ(pass.nodes.size(), c.nodes) << c.part;
  }

  RenderModel* holder = r_->CreateModel();
  RenderModel* lit = r_->CreateModel();
  lit->AddLight(0, lamp);
  game_->AddItem(holder);
  holder->AttachModel(lit);
  EXPECT_EQ(passOf(game_).lights.size(), 1u);
  holder->DetachModel(lit);
  EXPECT_TRUE(passOf(game_).lights.empty());
  holder->AttachModel(lit);
  r_->ReleaseModel(lit);
  EXPECT_TRUE(passOf(game_).lights.empty());
}

// Models and their nodes start on cache lines (the line arena): the frame reads each on as few
// lines as their fields are grouped for.
TEST_F(FrameTest, ModelsAndTheirNodesStartOnCacheLines) {
  RenderModel* model = r_->CreateModel();
  const void* records[] = {model, model->AddMesh("hull"), r_->CreateLight(), r_->CreateEffect()};
  for (const void* record : records) {
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(record) % 64, 0u);
  }
}

// Each scene keeps its own items in the order they came; an item may be in several scenes.
TEST_F(FrameTest, ScenesHoldTheirItemsApartAndInOrder) {
  RenderModel* a = LoadBox();
  RenderModel* b = LoadBox();
  RenderModel* c = LoadBox();
  for (RenderModel* m : {a, b, c}) EXPECT_TRUE(game_->AddItem(m));
  EXPECT_TRUE(console_->AddItem(b));
  EXPECT_TRUE(game_->RemoveItem(b));
  EXPECT_FALSE(game_->RemoveItem(b));
  EXPECT_EQ(game_->Items(), (std::vector<RenderItem*>{a, c}));
  EXPECT_EQ(console_->Items(), (std::vector<RenderItem*>{b}));
  EXPECT_TRUE(game_->AddItem(b));  // back, at the end
  EXPECT_EQ(game_->Items(), (std::vector<RenderItem*>{a, c, b}));
  // A released scene forgets its items: a new scene takes them.
  r_->ReleaseScene(console_);
  console_ = r_->CreateScene();
  EXPECT_TRUE(console_->AddItem(b));
  r_->ReleaseModel(b);
  EXPECT_EQ(game_->Items(), (std::vector<RenderItem*>{a, c}));
  EXPECT_TRUE(console_->Items().empty());
}

TEST_F(FrameTest, AReleasedModelLeavesItsScenesAndPendingFramesStayDrawable) {
  RenderModel* m = LoadBox();
  m->SetPosition({0, 0, 100});
  game_->AddItem(m);
  game_->SetBackground(m);
  game_->BeginFrame();
  game_->Render();
  r_->ReleaseModel(m);
  r_->ReleaseModel(nullptr);
  EXPECT_TRUE(game_->Items().empty());
  EXPECT_EQ(game_->GetBackground(), nullptr);
  game_->EndFrame();
  const auto& pass = Presented(0).passes.at(0);
  ASSERT_EQ(pass.nodes.size(), 1u);
  EXPECT_EQ(pass.nodes[0].geometry->GetFaceCount(), 12);  // still held by the frame
}

// Frames that leave the log hand their storage to the next frames: a frame shows only its own
// items, vertices and passes, implicit or explicit, after bigger frames have gone before it.
TEST_F(FrameTest, AFrameOnTheStorageOfAnOldOneShowsOnlyItsOwnItems) {
  plat::render::MutableFrameLog(r_).capacity = 1;
  Halcyx3D_Vertex v[3];
  for (int i = 0; i < 3; ++i) v[i].position = {float(i), 0, 0};
  const int big = game_->CreateVertexList(v, 3, 4);
  const int small = game_->CreateVertexList(v, 2, 2);
  for (int frame = 0; frame < 2; ++frame) {
    game_->BeginFrame();
    game_->Render();
    for (int i = 0; i < 5; ++i) game_->DrawVertexList(big, a_, 0, 0);
    game_->DrawSprite(b_, {0, 0}, {5, 5});
    game_->EndFrame();
  }
  game_->SetVertexListProperty(small, 1, 10, 20, 0);
  game_->DrawVertexList(small, c_, 0, 0);  // an implicit frame
  game_->Present();
  const Frame& f = Presented(0);
  EXPECT_EQ(f.serial, 3u);
  EXPECT_TRUE(f.implicit);
  EXPECT_TRUE(f.passes.empty());
  EXPECT_EQ(Images(f), std::vector<RenderImage*>({c_}));
  ASSERT_EQ(f.vertices.size(), 2u);
  const auto shown = f.VerticesOf(f.items[0]);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_FLOAT_EQ(shown[1].position.x, 11.0f);
  EXPECT_FLOAT_EQ(shown[1].position.y, 20.0f);
}

// Each frame's pass is built on the storage of a pass of a frame that left the log, not on
// storage allocated again each frame, and holds only what this frame drew: fewer models and
// lines than the old pass held, the fog and camera of its own.
TEST_F(FrameTest, APassOnTheStorageOfAnOldOneShowsOnlyItsOwnModelsAndLines) {
  plat::render::MutableFrameLog(r_).capacity = 1;
  RenderModel* boxes[3] = {LoadBox(), LoadBox(), LoadBox()};
  for (int i = 0; i < 3; ++i) {
    boxes[i]->SetPosition({static_cast<float>(i), 0, 100});
    ASSERT_TRUE(game_->AddItem(boxes[i]));
  }
  const auto draw = [&](int lines) {
    game_->BeginFrame();
    for (int i = 0; i < lines; ++i)
      game_->DrawLine3D(a_, {0, 0, 10}, {0, 0, 5}, 1, {1, 1, 1}, 0, 0, 0);
    game_->Render();
    game_->EndFrame();
  };
  game_->SetFog(true, {0.1f, 0.1f, 0.1f}, 10, 1000);
  draw(3);
  const plat::render::DrawnNode* firstNodes = Presented(0).passes.at(0).nodes.data();
  const plat::render::PassLine* firstLines = Presented(0).passes.at(0).lines.data();
  draw(3);  // the first frame's storage is the spare one now
  boxes[1]->SetVisible(false);
  game_->SetFog(false, {}, 0, 0);
  draw(1);  // on the first frame's storage

  const auto& pass = Presented(0).passes.at(0);
  EXPECT_EQ(Presented(0).serial, 3u);
  EXPECT_EQ(pass.nodes.data(), firstNodes);
  EXPECT_EQ(pass.lines.data(), firstLines);
  ASSERT_EQ(pass.nodes.size(), 2u);
  EXPECT_EQ(pass.nodes[0].model, boxes[0]);
  EXPECT_EQ(pass.nodes[1].model, boxes[2]);
  EXPECT_EQ(pass.lines.size(), 1u);
  EXPECT_EQ(pass.lights.size(), 2u);  // the two visible boxes' navigation lights
  EXPECT_FALSE(pass.fog);
  EXPECT_EQ(pass.culledNodes, 0);
}

// A burst of large frames (the loading screen redraws the console with each line it prints)
// followed by small ones: once the burst has left the log, the kept frames hold storage for
// frames of about the small size, not the burst's in each of them for the rest of the run.
TEST_F(FrameTest, StorageGrownByABurstOfLargeFramesIsLetGoOnceFramesAreSmallAgain) {
  constexpr int kBurstItems = 4000;
  Halcyx3D_Vertex v[3];
  const int list = game_->CreateVertexList(v, 3, 4);
  const auto draw = [&](int items) {
    game_->BeginFrame();
    for (int i = 0; i < items; ++i) game_->DrawVertexList(list, a_, 0, 0);
    game_->EndFrame();
  };
  const std::size_t kept = Log().capacity;
  for (std::size_t frame = 0; frame < kept; ++frame) draw(kBurstItems);
  for (std::size_t frame = 0; frame < 2 * kept; ++frame) draw(10);

  std::size_t items = 0, vertices = 0;
  for (const Frame& f : Log().frames) {
    EXPECT_EQ(f.items.size(), 10u);
    items += f.items.capacity();
    vertices += f.vertices.capacity();
  }
  EXPECT_LT(items, kept * kBurstItems / 4);
  EXPECT_LT(vertices, kept * 3 * kBurstItems / 4);
  draw(kBurstItems);  // a large frame again is drawn whole
  EXPECT_EQ(Log().frames.back().items.size(), static_cast<std::size_t>(kBurstItems));
}

TEST_F(FrameTest, VertexListRangesClampToTheList) {
  Halcyx3D_Vertex v[5];
  for (int i = 0; i < 5; ++i) v[i].position = {float(i), 0, 0};
  const int id = game_->CreateVertexList(v, 5, 5);
  ASSERT_GE(id, 1);
  EXPECT_EQ(game_->CreateVertexList(v, 5, 9), 0);
  EXPECT_EQ(game_->CreateVertexList(nullptr, 5, 4), 0);
  game_->SetVertexListProperty(id, 1, 100, 50, 0);

  struct Range {
    float first, last;
    std::vector<float> xs;
  };
  const Range ranges[] = {
      {-3, 2, {100, 101, 102}}, {3, 100, {103, 104}},     {4, 1, {}}, {2, 2, {102}},
      {1e30f, -1e30f, {}},      {std::nanf(""), 0, {100}}};
  for (const Range& r : ranges) {
    game_->SetVertexListProperty(id, 2, r.first, r.last, 0);
    game_->DrawVertexList(id, a_, 0, 0);
  }
  game_->DeleteVertexList(id);
  game_->DrawVertexList(id, a_, 0, 0);  // gone: draws nothing
  game_->EndFrame();

  const Frame& f = Presented(0);
  ASSERT_EQ(f.items.size(), std::size(ranges));
  for (std::size_t i = 0; i < std::size(ranges); ++i) {
    std::vector<float> xs;
    for (const Halcyx3D_Vertex& vx : f.VerticesOf(f.items[i])) {
      xs.push_back(vx.position.x);
      EXPECT_FLOAT_EQ(vx.position.y, 50.0f);
    }
    EXPECT_EQ(xs, ranges[i].xs) << "range " << i;
    EXPECT_EQ(f.items[i].listKind, 5);
  }
}

TEST_F(FrameTest, SpriteColoursComeFromTheMaterialOrTheTexture) {
  a_->SetColor({0.5f, 0.25f, 1});
  a_->SetTransparency(0.5f);
  a_->SetLevel(0.5f);
  a_->SetAlphaBlendMode(3);
  RenderTexture* t = r_->CreateTexture(2, 2, 0);
  t->SetColor({1, 0, 0});
  t->SetTransparency(0.25f);
  game_->DrawSprite(a_, {0, 0}, {1, 1});
  game_->DrawSprite(t, {0, 0}, {1, 1});
  game_->DrawSprite(nullptr, {0, 0}, {1, 1});  // nothing
  game_->EndFrame();
  const Frame& f = Presented(0);
  ASSERT_EQ(f.items.size(), 2u);
  EXPECT_FLOAT_EQ(f.items[0].color.g, 0.25f);
  EXPECT_FLOAT_EQ(f.items[0].alpha, 0.25f);
  EXPECT_EQ(f.items[0].blend, 3);
  EXPECT_EQ(f.items[1].texture, t);
  EXPECT_FLOAT_EQ(f.items[1].color.r, 1.0f);
  EXPECT_FLOAT_EQ(f.items[1].color.g, 0.0f);
  EXPECT_FLOAT_EQ(f.items[1].alpha, 0.75f);
}

TEST_F(FrameTest, RenderTargetsReceiveTheBackgroundColourWithoutTouchingFrames) {
  RenderTexture* target = r_->CreateRenderTarget(4, 2, 0);
  RenderTexture* cube = r_->CreateCubeRenderTarget(32, 32);
  ASSERT_NE(cube, nullptr);
  EXPECT_TRUE(cube->IsCube());
  game_->SetBackgroundColor({1, 0, 0});
  game_->BeginFrame();
  game_->RenderToTexture(target, 0);
  game_->RenderToTexture(cube, 5);
  game_->RenderToTexture(cube, 6);  // no such face
  EXPECT_EQ(plat::render::OpenFrameCount(r_), 1);
  game_->EndFrame();
  std::vector<std::uint32_t> px(8);
  target->GetPixels(px.data());
  for (std::uint32_t p : px) EXPECT_EQ(p, 0xFFFF0000u);
  EXPECT_EQ(cube->Data(5)[0], 0xFFFF0000u);
  EXPECT_EQ(cube->Data(4)[0], 0u);
  EXPECT_EQ(Log().renderTargetPasses, 2u);
  EXPECT_TRUE(Presented(0).passes.empty());
}

TEST_F(FrameTest, CamerasFollowTheModeAndTheirSettings) {
  EXPECT_EQ(r_->GetActiveScene(), game_);  // the first scene created
  EXPECT_TRUE(r_->SetWindowedMode(800, 400, "t"));
  EXPECT_FALSE(r_->SetWindowedMode(0, 400, "t"));
  EXPECT_EQ(r_->GetScreenWidth(), 800);
  EXPECT_TRUE(r_->IsAppActive());
  EXPECT_NE(r_->GetWindowHandle(), nullptr);
  RenderCamera* cam = r_->GetActiveCamera();
  const CameraTransform* t = cam->GetTransform();
  EXPECT_FLOAT_EQ(t->widthOverHeight, 2.0f);
  cam->SetFieldOfView(3.14159265f / 2);
  EXPECT_NEAR(t->scale, 1.0f, 1e-5f);
  CameraProjection p;
  cam->GetProjection(p);
  EXPECT_NEAR(p.scale, 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(p.aspect, 0.5f);
  cam->SetPosition({0, 0, -5});
  cam->LookAt({10, 0, -5});
  EXPECT_NEAR(t->forward.x, 1.0f, 1e-6f);
  cam->SetUp({1, 0, 0});  // along the view: the basis stays usable
  EXPECT_NEAR(t->right.GetLength(), 1.0f, 1e-5f);
  Vector view;
  EXPECT_EQ(game_->GetCamera(&view), cam);
  EXPECT_NEAR(view.x, 1.0f, 1e-6f);
  game_->Reset(nullptr);
  EXPECT_FLOAT_EQ(cam->GetViewDirection().z, 1.0f);
  EXPECT_NE(console_->GetCamera()->GetValue(), cam->GetValue());
  r_->ReleaseScene(game_);
  EXPECT_EQ(r_->GetActiveScene(), console_);
}

}  // namespace

TEST_F(FrameTest, ScorchMarksOfAMeshAreKeptAndPlacedWithIt) {
  RenderModel* box = LoadBox();
  box->SetPosition({0, 0, 100});
  box->SetScale({2, 2, 2});
  RenderMesh* mesh = box->Meshes().front().get();
  ASSERT_NE(mesh, nullptr);
  // The latest marks are kept: the oldest make room.
  for (std::size_t i = 0; i < RenderMesh::kMaxScorchMarks + 3; ++i) {
    mesh->AddScorchMark({static_cast<float>(i), 0, -8}, 4.0f);
  }
  ASSERT_EQ(mesh->GetScorchMarks().size(), RenderMesh::kMaxScorchMarks);
  EXPECT_FLOAT_EQ(mesh->GetScorchMarks().front().point.x, 3.0f);
  game_->AddItem(box);
  game_->Render();
  game_->Present();
  const auto& scorches = Presented(0).passes.at(0).scorches;
  ASSERT_EQ(scorches.size(), RenderMesh::kMaxScorchMarks);
  // In the scene with the mesh's transform; the size grows with the model's scale.
  EXPECT_NEAR(scorches.front().position.x, 6.0f, 1e-4f);
  EXPECT_NEAR(scorches.front().position.z, 84.0f, 1e-4f);
  EXPECT_FLOAT_EQ(scorches.front().size, 8.0f);
}
