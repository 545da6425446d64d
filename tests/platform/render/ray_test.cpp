// Ray tests against model geometry: distances, misses, grazing rays, the nearest-hit rule, the
// model transform, vertex edits and instancing; the bounding radius a model keeps between walks.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <vector>

#include "platform/render/frame.h"
#include "render_fixture.h"

namespace {

constexpr float kPi = 3.14159265f;

// One row of the table: how the box is placed, the ray in world space, and the outcome. The
// distance counts only where hits is true; rows that miss leave it 0.
struct RayCase {
  const char* what;
  Vector position;
  Rotation rotation;
  Scale scale;
  Vector origin;
  Vector dir;
  // The reach of the ray. The wall at 92 is missed with 91.9 and hit with 92.01.
  float length;
  bool hits;
  float distance;
};

// Joins the renderer fixture with the table, so each row runs with a renderer and a box of its
// own.
class RayTest : public RenderTest, public ::testing::WithParamInterface<RayCase> {};

// The box is 10 wide (x), 4 high (y) and 16 long (z), centred on its origin.
TEST_P(RayTest, HitsWhereTheTransformedBoxIs) {
  const RayCase& c = GetParam();
  RenderModel* m = LoadBox();
  m->SetPosition(c.position);
  m->SetRotation(c.rotation);
  m->SetScale(c.scale);
  // A fresh record starts with hit 0 and distance 1e38. The miss branch depends on that to show
  // that nothing was written.
  RayHit hit;
  const bool got = m->RayTest(c.origin, c.dir, c.length, hit);
  EXPECT_EQ(got, c.hits);
  EXPECT_EQ(hit.hit, c.hits ? 1 : 0);
  if (c.hits) {
    EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
    // Distances are measured along the normalised direction: for {0, 0, 7} the point is still 92
    // units away, not 644. The row with a zero direction expects a miss, so it never gets here to
    // be normalised.
    const Vector expected = c.origin + c.dir.GetNormalized() * c.distance;
    EXPECT_NEAR(hit.point.GetRangeTo(expected), 0.0f, 1e-3f);
    EXPECT_EQ(hit.model, m);
    EXPECT_EQ(hit.mesh, m->Meshes()[0].get());
    EXPECT_GE(hit.face, 0);
  } else {
    EXPECT_FLOAT_EQ(hit.distance, 1e38f);  // a miss leaves the record alone
  }
}

const Rotation kNone;
const Scale kUnit;

// The distances follow from the half sizes 5, 2 and 8. Straight on it is 100 - 8 = 92, scaled
// twice 100 - 16 = 84, and stretched three times along z 100 - 24 = 76. A quarter turn puts the
// half width 5 on the ray, giving 95, and the half length 8 across it, so x = 7 still hits. Edges
// belong to the box: x = 5 hits, 5.01 does not.
INSTANTIATE_TEST_SUITE_P(
    Cases, RayTest,
    ::testing::Values(
        RayCase{"straight on", {0, 0, 100}, kNone, kUnit, {}, {0, 0, 1}, 1000, true, 92},
        RayCase{"unnormalised direction", {0, 0, 100}, kNone, kUnit, {}, {0, 0, 7}, 1000, true, 92},
        RayCase{"passes beside", {0, 0, 100}, kNone, kUnit, {6, 0, 0}, {0, 0, 1}, 1000, false, 0},
        RayCase{"grazes the side edge",
                {0, 0, 100},
                kNone,
                kUnit,
                {5, 0, 0},
                {0, 0, 1},
                1000,
                true,
                92},
        RayCase{"grazes a corner", {0, 0, 100}, kNone, kUnit, {5, 2, 0}, {0, 0, 1}, 1000, true, 92},
        RayCase{"just outside the edge",
                {0, 0, 100},
                kNone,
                kUnit,
                {5.01f, 0, 0},
                {0, 0, 1},
                1000,
                false,
                0},
        RayCase{"too short", {0, 0, 100}, kNone, kUnit, {}, {0, 0, 1}, 91.9f, false, 0},
        RayCase{"just long enough", {0, 0, 100}, kNone, kUnit, {}, {0, 0, 1}, 92.01f, true, 92},
        RayCase{"pointing away", {0, 0, 100}, kNone, kUnit, {}, {0, 0, -1}, 1000, false, 0},
        RayCase{"from inside hits the far wall",
                {0, 0, 100},
                kNone,
                kUnit,
                {0, 0, 100},
                {0, 0, 1},
                1000,
                true,
                8},
        RayCase{"scaled twice", {0, 0, 100}, kNone, {2, 2, 2}, {}, {0, 0, 1}, 1000, true, 84},
        RayCase{
            "stretched along z only", {0, 0, 100}, kNone, {1, 1, 3}, {}, {0, 0, 1}, 1000, true, 76},
        RayCase{"turned a quarter about y",
                {0, 0, 100},
                Rotation({0, 1, 0}, kPi / 2),
                kUnit,
                {},
                {0, 0, 1},
                1000,
                true,
                95},
        RayCase{"turned: beside the short side",
                {0, 0, 100},
                Rotation({0, 1, 0}, kPi / 2),
                kUnit,
                {7, 0, 0},
                {0, 0, 1},
                1000,
                true,
                95},
        RayCase{"from the side", {100, 0, 0}, kNone, kUnit, {}, {1, 0, 0}, 1000, true, 95},
        RayCase{"zero direction", {0, 0, 100}, kNone, kUnit, {}, {0, 0, 0}, 1000, false, 0}),
    [](const auto& info) {
      // GoogleTest accepts only letters, digits and underscores in a parameter name, and names
      // must differ. "too short" becomes "too_short"; a new row needs a text that is still unique
      // after this.
      std::string n = info.param.what;
      for (char& ch : n) {
        // The cast is needed because isalnum is undefined for negative values, which a plain char
        // may hold.
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
      }
      return n;
    });

TEST_F(RenderTest, TheHitCarriesTheFaceNormalAndTheMeshPoint) {
  RenderModel* m = LoadBox();
  m->SetPosition({0, 0, 100});
  RayHit hit;
  ASSERT_TRUE(m->RayTest({1, 1, 0}, {0, 0, 1}, 1000, hit));
  // The ray travels towards +z and meets the wall at the box's -z end, whose normal points back at
  // it.
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
  EXPECT_NEAR(hit.localPoint.x, 1.0f, 1e-4f);
  EXPECT_NEAR(hit.localPoint.y, 1.0f, 1e-4f);
  // The local point is in the mesh's own space: world z 92 less the model's 100 is -8.
  EXPECT_NEAR(hit.localPoint.z, -8.0f, 1e-4f);
}

// One record can be passed to many models in any order and ends up with the nearest hit. The
// return value tells whether this call changed the record, not whether the ray meets the model at
// all.
TEST_F(RenderTest, OnlyANearerHitReplacesTheRecord) {
  RenderModel* near = LoadBox();
  RenderModel* far = LoadBox();
  near->SetPosition({0, 0, 50});
  far->SetPosition({0, 0, 100});
  RayHit hit;
  // The far box is tried first and sets 92, so the near one at 50 - 8 = 42 has something to
  // replace.
  EXPECT_TRUE(far->RayTest({}, {0, 0, 1}, 1000, hit));
  EXPECT_TRUE(near->RayTest({}, {0, 0, 1}, 1000, hit));
  EXPECT_EQ(hit.model, near);
  EXPECT_NEAR(hit.distance, 42.0f, 1e-3f);
  EXPECT_FALSE(far->RayTest({}, {0, 0, 1}, 1000, hit));  // farther than the record
  EXPECT_EQ(hit.model, near);
}

// The no-collision flag turns off both the exact test and the bounds test. Visibility has no say
// in either, so a model that must not be hit needs the flag, not just hiding.
TEST_F(RenderTest, NoCollisionModelsNeverHitAndHiddenOnesDo) {
  RenderModel* m = LoadBox();
  m->SetPosition({0, 0, 100});
  RayHit hit;
  m->SetNoCollision(true);
  EXPECT_FALSE(m->RayTest({}, {0, 0, 1}, 1000, hit));
  EXPECT_FALSE(m->BoundsTest({}, {0, 0, 1}, 1000, hit));
  m->SetNoCollision(false);
  m->SetVisible(false);
  EXPECT_TRUE(m->RayTest({}, {0, 0, 1}, 1000, hit));
}

TEST_F(RenderTest, TheBoundsTestUsesTheScaledSphere) {
  RenderModel* m = LoadBox();
  m->SetPosition({0, 0, 100});
  m->SetScale({2, 2, 2});
  // The box's corners lie sqrt(25 + 4 + 64) = sqrt(93), about 9.64, from its centre. Scaled twice
  // the sphere has a radius of about 19.29, so the ray enters it near 80.71.
  const float r = 2 * std::sqrt(93.0f);
  RayHit hit;
  EXPECT_TRUE(m->BoundsTest({}, {0, 0, 1}, 1000, hit));
  EXPECT_NEAR(hit.distance, 100 - r, 1e-3f);
  // A record of its own, so that the miss can only come from the ray passing outside the sphere
  // and not from the nearer hit already stored.
  RayHit miss;
  EXPECT_FALSE(m->BoundsTest({r + 0.1f, 0, 0}, {0, 0, 1}, 1000, miss));
}

TEST_F(RenderTest, VertexEditsChangeTheRadiusAndTheRayTest) {
  RenderModel* m = LoadBox();
  m->SetPosition({0, 0, 100});
  RayHit before;
  // The ray test before the edit gives the geometry a chance to keep derived data, which the edit
  // must then make stale.
  ASSERT_TRUE(m->RayTest({}, {0, 0, 1}, 1000, before));
  RenderGeometry* g = m->Meshes()[0]->GetGeometry();
  // Vertices are edited in place through this pointer. No further call announces the change, yet
  // the radius, the size and the ray test below all have to follow it.
  Halcyx3D_Vertex* v = g->GetVertices();
  for (int i = 0; i < g->GetVertexCount(); ++i) v[i].position *= 2.0f;
  EXPECT_NEAR(g->GetRadius(), 2 * std::sqrt(93.0f), 1e-3f);
  EXPECT_NEAR(m->GetRadius(), 2 * std::sqrt(93.0f), 1e-3f);
  EXPECT_FLOAT_EQ(m->GetSizeZ(), 32.0f);
  RayHit after;
  ASSERT_TRUE(m->RayTest({}, {0, 0, 1}, 1000, after));
  // The half length is now 16, so the wall is met at 100 - 16 = 84.
  EXPECT_NEAR(after.distance, 84.0f, 1e-3f);
  // A face index edited out of range is skipped, never read.
  g->GetFaces()[0].index[1] = 1000;
  // A new record again, as the last one already holds a hit. Other faces still lie in the ray's
  // way when face 0 is left out.
  RayHit again;
  EXPECT_TRUE(m->RayTest({}, {0, 0, 1}, 1000, again));
}

TEST_F(RenderTest, FacesTakenAfterAVertexEditCarryTheNewNormals) {
  RenderModel* m = LoadBox();
  RenderGeometry* g = m->Meshes()[0]->GetGeometry();
  // Reading the normals before the edit makes sure that the later call cannot pass by handing out
  // the old ones.
  EXPECT_NEAR(g->GetFaces()[0].normal.z, -1.0f, 1e-6f);  // face 0 1 2 of the back wall
  // Turn the box a quarter about y, (x, y, z) to (z, y, -x): the back wall now faces -x.
  Halcyx3D_Vertex* v = g->GetVertices();
  for (int i = 0; i < g->GetVertexCount(); ++i) {
    const Vector p = v[i].position;
    // The corner (-5, -2, -8) goes to (-8, -2, 5), so the wall at z = -8 ends up at x = -8.
    v[i].position = {p.z, p.y, -p.x};
  }
  // The faces are asked for anew: it is this call that has to bring the normals up to date.
  EXPECT_NEAR(g->GetFaces()[0].normal.x, -1.0f, 1e-6f);
}

// An instance shares the geometry objects and the model-wide data but has meshes of its own.
// Either model may be released first.
TEST_F(RenderTest, InstancesShareGeometryAndHelpersAndOutliveThePrototype) {
  RenderModel* proto = LoadBox();
  RenderModel* inst = r_->CreateModel();
  inst->SetSharedData(proto->GetSharedData());
  for (const auto& mesh : proto->Meshes()) {
    RenderMesh* copy = inst->AddMesh(mesh->GetName());
    copy->SetGeometry(mesh->GetGeometry());
    copy->SetMaterial(mesh->GetMaterial());
  }
  EXPECT_EQ(inst->Meshes()[0]->GetGeometry(), proto->Meshes()[0]->GetGeometry());
  EXPECT_EQ(inst->GetSharedData()->GetHelpers().size(), 3u);
  EXPECT_FLOAT_EQ(inst->GetRadius(), proto->GetRadius());
  // Helpers added through either model are seen by both.
  RenderHelper* h = inst->AddPointHelper("gun", {1, 2, 3});
  RenderIterator<RenderHelper>* it = proto->GetHelperIterator();
  int count = 0;
  bool sawGun = false;
  for (; !it->AtEnd(); it->Next(), ++count) sawGun = sawGun || it->Current() == h;
  it->Delete(1);
  EXPECT_EQ(count, 4);
  EXPECT_TRUE(sawGun);

  // From here the instance alone holds the geometry and the helpers. The prototype's pointer must
  // not be used again.
  r_->ReleaseModel(proto);
  inst->SetPosition({0, 0, 100});
  RayHit hit;
  EXPECT_TRUE(inst->RayTest({}, {0, 0, 1}, 1000, hit));
  EXPECT_NEAR(hit.distance, 92.0f, 1e-3f);
  EXPECT_EQ(inst->GetSharedData()->GetHelpers().size(), 4u);
}

// The radius a walk of the model's meshes finds as they stand: the file's radius, else the
// farthest reach (position length + geometry radius) of a mesh with geometry.
float WalkedRadius(const RenderModel& m) {
  const float file = m.GetSharedData()->GetFileRadius();
  // A negative file radius means that none was given; 0 counts as given and ends the walk here.
  if (file >= 0.0f) return file;
  float r = 0.0f;
  for (const auto& mesh : m.Meshes()) {
    // A mesh without geometry is passed over wherever it stands, so its position adds nothing to
    // the reach.
    if (mesh->GetGeometry()) r = std::max(r, mesh->GetRadius());
  }
  return r;
}

// Eight corners, no faces: enough for a radius, which is half * sqrt(3). The bits of i pick the
// signs of x, y and z, so corner 5 (binary 101) is (half, -half, half).
std::shared_ptr<RenderGeometry> Cube(float half) {
  auto g = std::make_shared<RenderGeometry>(8, 0);
  Halcyx3D_Vertex* v = g->GetVertices();
  for (int i = 0; i < 8; ++i) {
    v[i].position = {i & 1 ? half : -half, i & 2 ? half : -half, i & 4 ? half : -half};
  }
  return g;
}

// A prototype (a body at its origin, a fin out to the side, a mount without geometry) and a copy
// made mesh by mesh that shares its geometry and its model-wide data, as clones are made.
struct RadiusModels {
  RenderModel* proto = nullptr;
  RenderModel* copy = nullptr;
  RenderModel* other = nullptr;  // a model a case makes, checked with the two
  // The radii are about 3.46, 1.73 and 15.59. These shares keep each geometry alive for the whole
  // case, even after a mesh has dropped it.
  std::shared_ptr<RenderGeometry> body = Cube(2.0f), fin = Cube(1.0f), big = Cube(9.0f);

  // Meshes are in the order the test adds them: 0 is the body, 1 the fin, 2 the mount.
  RenderMesh* Mesh(RenderModel* m, int i) const { return m->Meshes()[i].get(); }
  // A model made by a case comes last, so the places of the first two match the radii noted before
  // the change.
  std::vector<RenderModel*> All() const {
    std::vector<RenderModel*> all{proto, copy};
    if (other) all.push_back(other);
    return all;
  }
};

struct RadiusChange {
  const char* what;
  std::function<void(RadiusModels&, IHalcyx3D&)> apply;
};

// Each change is made after both models' radii were read: the radius each then gives (and the
// scaled one) equals a fresh walk to the bit, and the change moved at least one of them (a model
// a case makes is read while it has no meshes).
TEST_F(RenderTest, AModelKeepsItsRadiusUntilWhatItWalksChanges) {
  // At the start the fin reaches farthest, 6 + 1.73 = 7.73, against 3.46 for the body, and the
  // mount counts for nothing. Each change has to move that figure, or the scaled one, in at least
  // one model.
  const std::vector<RadiusChange> changes{
      {"a mesh moved",
       [](RadiusModels& w, IHalcyx3D&) {
         // The reach grows to 20 + 1.73 = 21.73 in the prototype only, as the copy's meshes have
         // positions of their own.
         w.Mesh(w.proto, 1)->SetPosition({20, 0, 0});
       }},
      {"a mesh given other geometry",
       [](RadiusModels& w, IHalcyx3D&) { w.Mesh(w.proto, 1)->SetGeometry(w.big.get()); }},
      {"a mesh's geometry taken away",
       [](RadiusModels& w, IHalcyx3D&) { w.Mesh(w.proto, 1)->SetGeometry(nullptr); }},
      {"a geometry both share edited",
       [](RadiusModels& w, IHalcyx3D&) {
         // The edit goes through the geometry and not through either model, yet both must notice
         // it: the corner is now about 30.03 out, so each fin reaches 36.03.
         w.fin->GetVertices()[7].position = {1, 1, 30};
       }},
      {"a mesh added and given geometry",
       [](RadiusModels& w, IHalcyx3D&) { w.proto->AddMesh("wing")->SetGeometry(w.big.get()); }},
      {"a mesh removed",
       [](RadiusModels& w, IHalcyx3D&) { w.proto->RemoveMesh(w.Mesh(w.proto, 1)); }},
      {"a mesh without geometry copied over",
       [](RadiusModels& w, IHalcyx3D& r) {
         RenderModel* source = r.CreateModel();
         RenderMesh* far = source->AddMesh("far");
         far->SetGeometry(w.big.get());
         far->SetPosition({30, 0, 0});
         // The mount takes over geometry and position together and so begins to count: 30 + 15.59
         // = 45.59.
         w.Mesh(w.proto, 2)->CopyFrom(*far);
         r.ReleaseModel(source);
       }},
      {"a model copied mesh by mesh after its radius was read",
       [](RadiusModels& w, IHalcyx3D& r) {
         w.other = r.CreateModel();
         // Reading the radius of the empty model makes it keep 0, which the meshes copied in next
         // must make stale.
         w.other->GetRadius();
         for (const auto& mesh : w.proto->Meshes()) {
           w.other->AddMesh(mesh->GetName())->CopyFrom(*mesh);
         }
       }},
      {"the prototype's mesh moved under its copy",
       [](RadiusModels& w, IHalcyx3D&) {
         w.Mesh(w.proto, 0)->SetPosition({0, 0, 40});
       }},
      {"the scale changed",
       [](RadiusModels& w, IHalcyx3D&) {
         // The plain radius stays at 7.73, since it leaves the scale out; only the scaled one can
         // move.
         w.copy->SetScale({1, -3, 2});
       }},
      {"other model-wide data shared",
       [](RadiusModels& w, IHalcyx3D& r) {
         RenderModel* filed = r.CreateModel();
         filed->GetSharedData()->SetFileRadius(50.0f);
         w.proto->GetRadius();  // read after that shared edit
         // The file radius of 50 now stands in place of the walk for the prototype, while the copy
         // goes on with the old data and its 7.73.
         w.proto->SetSharedData(filed->GetSharedData());
         r.ReleaseModel(filed);
       }},
      {"the shared file radius given",
       [](RadiusModels& w, IHalcyx3D&) { w.proto->GetSharedData()->SetFileRadius(50.0f); }},
      {"the count of shared edits wrapping round",
       [](RadiusModels& w, IHalcyx3D&) {
         // A model whose own mesh moved holds stamp 0: the count must never come back to it.
         plat::render::gSharedShapeEdits = std::numeric_limits<std::uint32_t>::max();
         w.proto->GetRadius();
         w.Mesh(w.proto, 1)->SetPosition({20, 0, 0});
         // Made only for its side effect: taking its vertices counts as a shared edit and carries
         // the count past its maximum. Were it to land on 0, the prototype would take its old 7.73
         // for current instead of 21.73.
         Cube(1.0f);
       }},
  };
  for (const RadiusChange& change : changes) {
    SCOPED_TRACE(change.what);
    // New models for every change, so that no case builds on the one before.
    RadiusModels w;
    w.proto = r_->CreateModel();
    RenderMesh* body = w.proto->AddMesh("body");
    body->SetGeometry(w.body.get());
    RenderMesh* fin = w.proto->AddMesh("fin");
    fin->SetGeometry(w.fin.get());
    fin->SetPosition({6, 0, 0});
    w.proto->AddMesh("mount");
    w.copy = r_->CreateModel();
    w.copy->SetSharedData(w.proto->GetSharedData());
    for (const auto& mesh : w.proto->Meshes()) w.copy->AddMesh(mesh->GetName())->CopyFrom(*mesh);
    std::vector<float> before;
    for (RenderModel* m : w.All()) {
      // This first read also makes each model keep its radius, without which the change would have
      // nothing to make stale. Comparing bits asks for the same float, with no tolerance.
      ASSERT_EQ(std::bit_cast<std::uint32_t>(m->GetRadius()),
                std::bit_cast<std::uint32_t>(WalkedRadius(*m)));
      // The scaled radius is noted because it moves with the scale as well as with the meshes.
      before.push_back(m->GetScaledRadius());
    }
    change.apply(w, *r_);
    bool moved = false;
    for (std::size_t i = 0; i < w.All().size(); ++i) {
      RenderModel* m = w.All()[i];
      const float walked = WalkedRadius(*m);
      EXPECT_EQ(std::bit_cast<std::uint32_t>(m->GetRadius()), std::bit_cast<std::uint32_t>(walked))
          << "model " << i;
      const float scaled = walked * plat::render::MaxScale(m->GetScale());
      EXPECT_EQ(std::bit_cast<std::uint32_t>(m->GetScaledRadius()),
                std::bit_cast<std::uint32_t>(scaled))
          << "model " << i;
      // A model made by the case has no earlier entry and is compared with 0, the radius it had
      // while empty.
      moved = moved || (i < before.size() ? before[i] : 0.0f) != scaled;
    }
    // Guards the case itself: a change that moved nothing would let a stale radius pass the
    // comparisons above.
    EXPECT_TRUE(moved);
    for (RenderModel* m : w.All()) r_->ReleaseModel(m);
  }
}

}  // namespace
