// Loading ".h3d" models: the reference box, every column and block, and broken files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "platform/render/h3d_parser.h"
#include "render_fixture.h"

namespace {

using H3dTest = RenderTest;

// Drains the iterator into a vector, then ends its life with Delete(1), so the caller must not use
// the iterator again. The collected pointers are still used after that, so deleting the iterator
// has to leave the items themselves alive. An iterator that starts at its end gives an empty
// vector.
template <class T>
std::vector<T*> Walk(RenderIterator<T>* it) {
  std::vector<T*> out;
  for (; !it->AtEnd(); it->Next()) out.push_back(it->Current());
  it->Delete(1);
  return out;
}

TEST_F(H3dTest, TheBoxCraftLoadsWithItsBoundsHelpersLightAndMaterial) {
  RenderModel* m = LoadBox();
  // The radius is half the box's diagonal: the sizes 10, 4 and 16 below halve to 5, 2 and 8, and
  // 25 + 4 + 64 = 93.
  EXPECT_NEAR(m->GetRadius(), std::sqrt(93.0f), 1e-4f);
  EXPECT_FLOAT_EQ(m->GetSizeX(), 10.0f);
  EXPECT_FLOAT_EQ(m->GetSizeY(), 4.0f);
  EXPECT_FLOAT_EQ(m->GetSizeZ(), 16.0f);

  const auto meshes = Walk(m->GetMeshIterator());
  // The size check has to be an ASSERT here and for the lists below: it leaves the test before an
  // index could run past a short vector.
  ASSERT_EQ(meshes.size(), 1u);
  EXPECT_STREQ(meshes[0]->GetName(), "body");
  const RenderGeometry* g = meshes[0]->GetGeometry();
  ASSERT_NE(g, nullptr);
  EXPECT_EQ(g->GetVertexCount(), 8);
  // Six sides of two triangles each, sharing the eight corners.
  EXPECT_EQ(g->GetFaceCount(), 12);

  const auto helpers = Walk(m->GetHelperIterator());
  // The helpers are checked by index, so their order in the iterator is part of what is tested.
  ASSERT_EQ(helpers.size(), 3u);
  EXPECT_EQ(helpers[0]->GetKind(), 0);
  EXPECT_STREQ(helpers[0]->GetName(), "scoop1");
  EXPECT_FLOAT_EQ(helpers[0]->GetPosition().y, -2.5f);
  EXPECT_EQ(helpers[1]->GetKind(), 0);
  EXPECT_STREQ(helpers[1]->GetName(), "zcollision-core");
  EXPECT_FLOAT_EQ(helpers[1]->GetRadius(), 6.0f);
  EXPECT_EQ(helpers[2]->GetKind(), 1);
  EXPECT_STREQ(helpers[2]->GetName(), "camera_1 x=0");
  EXPECT_FLOAT_EQ(helpers[2]->GetDirection().z, 1.0f);

  const auto lights = Walk(m->GetLightIterator());
  ASSERT_EQ(lights.size(), 1u);
  EXPECT_EQ(lights[0]->GetKind(), 0);
  EXPECT_STREQ(lights[0]->GetName(), "navlight red");
  EXPECT_FLOAT_EQ(lights[0]->GetColor(0).g, 0.1f);
  EXPECT_FLOAT_EQ(lights[0]->GetIntensity(), 2.0f);
  EXPECT_FLOAT_EQ(lights[0]->GetRange(), 30.0f);
  // Compares pointers, not names: the lookup must give the very object the light iterator gave,
  // not a copy.
  EXPECT_EQ(m->FindNode("navlight red"), lights[0]);

  RenderMaterial* hull = r_->FindMaterial("hull");
  ASSERT_NE(hull, nullptr);
  // One material answers to two names. The stored name keeps both, separated by a space, while the
  // renderer finds it by "hull" and the model by "hull2", each time as the same object.
  EXPECT_STREQ(hull->GetName(), "hull hull2");
  EXPECT_EQ(meshes[0]->GetMaterial(), hull);
  EXPECT_EQ(m->FindMaterial("hull2"), hull);
  Color spec;
  // Starts at zero so that the 0.3 checked below can only have come from GetSpecular, which
  // returns its results through both arguments.
  float amount = 0;
  hull->GetSpecular(spec, amount);
  EXPECT_FLOAT_EQ(amount, 0.3f);
}

TEST_F(H3dTest, MissingColumnsGetNormalsFromFacesAndTheFirstTexturePairTwice) {
  RenderModel* m = LoadBox();
  RenderMesh* body = static_cast<RenderMesh*>(m->FindNode("body"));
  const RenderGeometry* g = body->GetGeometry();
  const Halcyx3D_Vertex* v = g->GetVertices();
  // Vertex 0 is a corner: its normal leans out along -x, -y and -z.
  EXPECT_NEAR(v[0].normal.GetLength(), 1.0f, 1e-5f);
  // All three parts must be strictly negative, which takes faces from all three sides that meet at
  // the corner. The normal of a single side, such as (0, 0, -1), would fail on x and y.
  EXPECT_LT(v[0].normal.x, 0.0f);
  EXPECT_LT(v[0].normal.y, 0.0f);
  EXPECT_LT(v[0].normal.z, 0.0f);
  EXPECT_FLOAT_EQ(v[1].u2, v[1].u);
  EXPECT_FLOAT_EQ(v[1].v2, v[1].v);
  EXPECT_FLOAT_EQ(v[1].alpha, 1.0f);
  // Face 0 (0 2 1) is the back face seen from behind: its normal is -z.
  const Halcyx3D_Face& f = g->GetFaces()[0];
  EXPECT_NEAR(f.normal.z, -1.0f, 1e-6f);
}

TEST_F(H3dTest, EveryColumnAndBlockIsRead) {
  RenderModel* m = r_->CreateModel();
  ASSERT_TRUE(m->Load("columns.h3d"));
  EXPECT_FLOAT_EQ(m->GetRadius(), 20.0f);
  EXPECT_FLOAT_EQ(m->GetSizeY(), 2.0f);
  const Halcyx3D_Vertex& v =
      static_cast<RenderMesh*>(m->FindNode("tri"))->GetGeometry()->GetVertices()[0];
  EXPECT_FLOAT_EQ(v.normal.z, -1.0f);
  EXPECT_FLOAT_EQ(v.color.r, 1.0f);
  EXPECT_FLOAT_EQ(v.alpha, 0.5f);
  EXPECT_FLOAT_EQ(v.u2, 0.25f);
  EXPECT_FLOAT_EQ(v.v2, 0.75f);

  RenderNode* mount = m->FindNode("mount | left");
  ASSERT_NE(mount, nullptr);
  EXPECT_EQ(mount->GetItemType(), RenderItem::Type::Effect);
  ASSERT_NE(mount->GetAttached(), nullptr);
  EXPECT_FLOAT_EQ(mount->GetAttached()->GetSize(), 40.0f);
  ASSERT_NE(mount->GetAttached()->GetMaterial(), nullptr);
  EXPECT_TRUE(mount->GetAttached()->GetMaterial()->IsAdditive());

  RenderLight* beam = static_cast<RenderLight*>(m->FindNode("lightbeam"));
  // The null check works after the cast because a static_cast of a null pointer stays null.
  ASSERT_NE(beam, nullptr);
  EXPECT_EQ(beam->GetKind(), 4);
  EXPECT_FLOAT_EQ(beam->GetValue(0), 0.5f);
  EXPECT_FLOAT_EQ(beam->GetValue(1), 0.25f);
  EXPECT_FLOAT_EQ(beam->GetColor(1).b, 1.0f);
}

// One row per broken file: its name inside the "broken" folder, the line the error must name,
// counted from 1, and a piece of text the message must contain. Adding or removing lines above the
// fault in a data file shifts the number expected here.
struct BrokenCase {
  const char* file;
  int line;
  const char* says;
};

class H3dBrokenTest : public RenderTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(H3dBrokenTest, FailsNamingTheFileAndLineAndLeavesTheModelAlone) {
  const BrokenCase& c = GetParam();
  RenderModel* m = r_->CreateModel();
  // Gives the material list one known entry, so a material left behind by the failed load would
  // show up as a second one in the walk at the end.
  RenderMaterial* before = r_->CreateMaterial("before");
  const std::string file = std::string("broken\\") + c.file;
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(m->Load(file.c_str()));
  const std::string err = ::testing::internal::GetCapturedStderr();
  // The path must come back just as it was passed to Load, backslash included, for example "h3d:
  // broken\bad_header.h3d:1: ".
  const std::string prefix = "h3d: " + file + ":" + std::to_string(c.line) + ": ";
  // Searching backwards from position 0 can only match at the very start, so this checks that the
  // output begins with the prefix.
  EXPECT_EQ(err.rfind(prefix, 0), 0u) << err;
  EXPECT_NE(err.find(c.says), std::string::npos) << err;
  // Nothing half-built: no meshes, helpers or lights, and no materials added to the list.
  EXPECT_TRUE(m->Meshes().empty());
  EXPECT_TRUE(m->GetSharedData()->GetHelpers().empty());
  EXPECT_TRUE(m->Lights().empty());
  const auto all = Walk(r_->GetMaterialIterator());
  ASSERT_EQ(all.size(), 1u);
  EXPECT_EQ(all[0], before);
}

INSTANTIATE_TEST_SUITE_P(Files, H3dBrokenTest,
                         ::testing::Values(BrokenCase{"bad_header.h3d", 1, "h3d 1"},
                                           BrokenCase{"unknown_keyword.h3d", 5, "frobnicate"},
                                           BrokenCase{"index_out_of_range.h3d", 9, "out of range"},
                                           BrokenCase{"too_few_vertices.h3d", 8, "vertices 4"},
                                           BrokenCase{"too_many_vertices.h3d", 7,
                                                      "beyond the count"},
                                           BrokenCase{"missing_end.h3d", 3, "no 'end'"},
                                           BrokenCase{"unknown_material.h3d", 3, "nowhere"},
                                           BrokenCase{"bad_number.h3d", 5, "'x'"},
                                           BrokenCase{"extra_value.h3d", 5, "'7'"},
                                           BrokenCase{"unknown_light_kind.h3d", 2, "torch"}));

// A corrupt file's bytes reach the message escaped and shortened: the keyword, a material
// property, a number and a block name.
TEST(H3dCorrupt, MessagesQuoteTheBytesEscapedAndShort) {
  const std::string junk = std::string("\x01\xff\x1b[2J") + std::string(100, 'z');
  // The cut is counted in source bytes, not in printed characters: 3 escaped bytes, the 3
  // characters "[2J" and 54 of the 100 z's make 60, and then the dots follow. The escapes print as
  // four characters each but count as one.
  const std::string shown = "\\x01\\xFF\\x1B[2J" + std::string(54, 'z') + "...";
  const struct {
    const char* name;
    std::string text;
    std::string says;
  } cases[] = {
      {"keyword", "h3d 1\n" + junk + "\n", "unknown keyword '" + shown + "'"},
      {"material property", "h3d 1\nmaterial m\n" + junk + " 1\nend\n",
       "unknown material property '" + shown + "'"},
      {"number", "h3d 1\nradius " + junk + "\n", "bad number '" + shown + "'"},
      {"block name", "h3d 1\nmaterial " + junk + "\n", "material '" + shown + "'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    plat::render::h3d::ModelDef model;
    plat::render::h3d::ParseError error;
    EXPECT_FALSE(plat::render::h3d::Parse(c.text, model, error));
    EXPECT_NE(error.message.find(c.says), std::string::npos) << error.message;
    for (const char byte : error.message) {
      // Holds whether char is signed or not: a raw 0xFF is either -1 and fails the lower bound, or
      // 255 and fails the upper one. A line break inside the message would fail as well.
      EXPECT_TRUE(byte >= 0x20 && byte < 0x7F) << "raw byte " << static_cast<int>(byte);
    }
  }
}

// Numbers as data authors write them: plain decimals, a sign, exponents, C's hexadecimal form;
// what is no number, or out of a float's or an int's range, fails naming the token.
TEST(H3dNumbers, ReadAsTheCLibraryReadsThem) {
  // The failing rows cover different faults: "1e" has no exponent digits, "1.5.2" has text left
  // over after a valid start, and 1e40 is too large. 1e-50 is too small and must fail rather than
  // become zero, and "inf" is refused although it is a word the C library can read. 3.4028235e38,
  // the largest float, must still pass.
  const struct {
    const char* token;
    float radius;  // < 0: fails
  } floats[] = {{"2", 2.0f},
                {"0.1", 0.1f},
                {"+1.5", 1.5f},
                {"1e3", 1000.0f},
                {".25", 0.25f},
                {"0x10", 16.0f},
                {"3.4028235e38", 3.4028235e38f},
                {"1e", -1.0f},
                {"x", -1.0f},
                {"inf", -1.0f},
                {"1e40", -1.0f},
                {"1e-50", -1.0f},
                {"1.5.2", -1.0f}};
  for (const auto& c : floats) {
    plat::render::h3d::ModelDef model;
    plat::render::h3d::ParseError error;
    const bool ok =
        plat::render::h3d::Parse(std::string("h3d 1\nradius ") + c.token + "\n", model, error);
    if (c.radius < 0.0f) {
      EXPECT_FALSE(ok) << c.token;
      // The quotes make this look for the whole token, so a message quoting only the unread rest
      // of "1.5.2" would not match.
      EXPECT_NE(error.message.find(std::string("'") + c.token + "'"), std::string::npos)
          << error.message;
    } else {
      ASSERT_TRUE(ok) << c.token << ": " << error.message;
      // Compared exactly, without tolerance: reading "0.1" must give the same float as the literal
      // 0.1f.
      EXPECT_EQ(model.radius, c.radius) << c.token;
    }
  }
  // Whole numbers are read more strictly than floats: "0x1" and "3.0" fail here, though
  // hexadecimal and decimal points are fine for a radius. 2147483647 is the largest 32-bit int,
  // and one more must fail rather than wrap. The value in a failing row is not looked at.
  const struct {
    const char* token;
    bool ok;
    int value;
  } ints[] = {{"7", true, 7},           {"+3", true, 3},
              {"-2", true, -2},         {"2147483647", true, 2147483647},
              {"2147483648", false, 0}, {"3.0", false, 0},
              {"0x1", false, 0}};
  for (const auto& c : ints) {
    plat::render::h3d::ModelDef model;
    plat::render::h3d::ParseError error;
    // Wraps the token in a mesh block that holds nothing but the switch, so an accepted token also
    // shows that a mesh without vertices or faces parses.
    const bool ok = plat::render::h3d::Parse(
        std::string("h3d 1\nmesh m\n  switch ") + c.token + "\nend\n", model, error);
    EXPECT_EQ(ok, c.ok) << c.token << ": " << error.message;
    // Looks at the value only when success was both expected and reported, so a token accepted by
    // mistake is reported once and not also compared with its filler 0.
    if (ok && c.ok) {
      ASSERT_EQ(model.meshes.size(), 1u);
      EXPECT_EQ(model.meshes[0].switchValue, c.value) << c.token;
    }
  }
}

TEST_F(H3dTest, AMissingFileFailsWithAMessage) {
  RenderModel* m = r_->CreateModel();
  ::testing::internal::CaptureStderr();
  EXPECT_FALSE(m->Load("nowhere.h3d"));
  // Compares the whole output: one line with no line number, unlike the errors found inside a
  // file.
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "h3d: nowhere.h3d: file not found\n");
}

TEST_F(H3dTest, FilesAreFoundCaseInsensitivelyWithWindowsPaths) {
  RenderModel* m = r_->CreateModel();
  // The path enters the "broken" folder and leaves it again through "..", so backslashes, parent
  // steps and letter case must all be resolved to reach the box file.
  EXPECT_TRUE(m->Load("BROKEN\\..\\Box.H3D"));
  EXPECT_EQ(m->Meshes().size(), 1u);
}

}  // namespace
