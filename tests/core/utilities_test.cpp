#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "core/char_util.h"
#include "core/engine_hooks.h"
#include "core/error_box.h"
#include "core/geometry.h"
#include "core/math_text.h"
#include "platform/win/messagebox.h"

namespace {

constexpr float kTol = 1e-4f;

void ExpectNear(const Vector& actual, const Vector& expected, float tol = kTol) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

Vector Turned(Vector v, const Rotation& r) { return v.Rotate(r); }

const Vector kForward(0.0f, 0.0f, -1.0f);
const Vector kUp(0.0f, 1.0f, 0.0f);

TEST(UtilitiesTest, ShowErrorUsesTheGameCaption) {
  std::vector<std::pair<std::string, std::string>> boxes;
  plat::win::SetMessageBoxHook(
      [&](const char* caption, const char* text) { boxes.emplace_back(caption, text); });
  EXPECT_EQ(ShowError("bad data"), 1);
  plat::win::SetMessageBoxHook({});
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, "OV:V error");
  EXPECT_EQ(boxes[0].second, "bad data");
}

TEST(UtilitiesTest, CharactersAndCase) {
  EXPECT_EQ(CountChars("abc"), 3);
  EXPECT_EQ(CountChars(""), 0);
  EXPECT_EQ(CountChars(nullptr), 0);
  using Map = std::pair<unsigned char, unsigned char>;
  const Map lower[] = {{'Q', 'q'},   {'q', 'q'},   {'5', '5'}, {0xC4, 0xE4}, {0xC5, 0xE5},
                       {0xD6, 0xF6}, {0xC6, 0xC6}, {'@', '@'}, {'[', '['}};
  const Map upper[] = {{'q', 'Q'},   {'Q', 'Q'},   {'5', '5'}, {0xE4, 0xC4}, {0xE5, 0xC5},
                       {0xF6, 0xD6}, {0xE6, 0xE6}, {'`', '`'}, {'{', '{'}};
  for (const auto& [c, expected] : lower) {
    EXPECT_EQ(static_cast<unsigned char>(CharToLower(static_cast<char>(c))), expected) << int(c);
  }
  for (const auto& [c, expected] : upper) {
    EXPECT_EQ(static_cast<unsigned char>(CharToUpper(static_cast<char>(c))), expected) << int(c);
  }
}

TEST(UtilitiesTest, ColoursFromNineDigits) {
  struct Case {
    const char* text;
    Color expected;
  };
  const Case cases[] = {
      {"255128000", {1.0f, 128.0f / 255.0f, 0.0f}},
      {"255", {1.0f, 0.0f, 0.0f}},
      {"", {0.0f, 0.0f, 0.0f}},
      {"25512", {1.0f, 12.0f / 255.0f, 0.0f}},
      {"000000255", {0.0f, 0.0f, 1.0f}},
      {"255255255999", {1.0f, 1.0f, 1.0f}},  // only nine digits count
  };
  for (const auto& c : cases) {
    const Color got = ParseColor(c.text);
    EXPECT_FLOAT_EQ(got.r, c.expected.r) << c.text;
    EXPECT_FLOAT_EQ(got.g, c.expected.g) << c.text;
    EXPECT_FLOAT_EQ(got.b, c.expected.b) << c.text;
  }
  EXPECT_FLOAT_EQ(ParseColor(nullptr).r, 0.0f);
  for (const char* white : {static_cast<const char*>(nullptr), ""}) {
    const Color c = ParseColorOrWhite(white);
    EXPECT_EQ(c.r + c.g + c.b, 3.0f);
  }
  EXPECT_FLOAT_EQ(ParseColorOrWhite("000000000").r, 0.0f);
}

TEST(UtilitiesTest, TwoComponentVectors) {
  const String a("3.5,-2");
  EXPECT_FLOAT_EQ(TextToVector2D(&a).x, 3.5f);
  EXPECT_FLOAT_EQ(TextToVector2D(&a).y, -2.0f);
  const String b("7");
  EXPECT_FLOAT_EQ(TextToVector2D(&b).x, 7.0f);
  EXPECT_FLOAT_EQ(TextToVector2D(&b).y, 0.0f);
  const String c("1, 2");  // a number ends at its first blank: " 2" reads as 0
  EXPECT_FLOAT_EQ(TextToVector2D(&c).x, 1.0f);
  EXPECT_FLOAT_EQ(TextToVector2D(&c).y, 0.0f);
  EXPECT_FLOAT_EQ(TextToVector2D(nullptr).x, 0.0f);
}

TEST(UtilitiesTest, MoveVectorTowardsStepsEachComponent) {
  ExpectNear(MoveVectorTowards({0, 0, 0}, {10, 0.5f, 0}, 1.0f), {1, 0.5f, 0});
  ExpectNear(MoveVectorTowards({0, 0, 0}, {-10, 10, -0.25f}, 2.0f), {-2, 2, -0.25f});
  ExpectNear(MoveVectorTowards({1, 1, 1}, {1.5f, 0.8f, 1.2f}, 1.0f), {1.5f, 0.8f, 1.2f});
  // A component whose difference is fractional still snaps only within step (the absolute
  // difference, not a truncated one).
  ExpectNear(MoveVectorTowards({5.9f, 0, 0}, {0, 0, 0}, 5.5f), {0.4f, 0, 0});
  EXPECT_FLOAT_EQ(Abs(-2.5f), 2.5f);
  EXPECT_FLOAT_EQ(Abs(2.5f), 2.5f);
}

TEST(UtilitiesTest, RotationFromDirectionTurnsTheReferenceForward) {
  // The checked cases of the math conventions: direction, then where up goes.
  const std::pair<Vector, Vector> cases[] = {
      {{0, 0, -1}, {0, 1, 0}},
      {{1, 0, 0}, {0, 1, 0}},
      {{0, 1, 0}, {-1, 0, 0}},
      {{1, 0, 1}, {0, 1, 0}},
  };
  for (const auto& [d, up] : cases) {
    const Rotation r = RotationFromDirection(d, 0.0f);
    ExpectNear(Turned(kForward, r), d.GetNormalized());
    ExpectNear(Turned(kUp, r), up);
  }
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  for (int i = 0; i < 100; ++i) {
    const Vector d(u(rng), u(rng), u(rng));
    if (d.GetLength() < 0.1f) continue;
    ExpectNear(Turned(kForward, RotationFromDirection(d, 0.3f, 0.0f)), d.GetNormalized(), 1e-3f);
  }
}

TEST(UtilitiesTest, RotationBetweenTurnsForwardAndUp) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  for (int i = 0; i < 200; ++i) {
    const Vector f = Vector(u(rng), u(rng), u(rng)).GetNormalized();
    const Vector side = f.GetCrossWith(Vector(u(rng), u(rng), u(rng))).GetNormalized();
    if (f.GetLength() < 0.5f || side.GetLength() < 0.5f) continue;
    const Vector up = side.GetCrossWith(f).GetNormalized();
    const Rotation r = RotationBetween(f * 3.0f, up * 2.0f);
    ExpectNear(Turned(kForward, r), f, 1e-3f);
    ExpectNear(Turned(kUp, r), up, 1e-3f);
  }
  // Within the thresholds: no turn.
  EXPECT_TRUE(RotationBetween(kForward, kUp).IsIdentity());
  // Exactly opposite forward with the reference up: the up must still come out right.
  const Rotation back = RotationBetween({0, 0, 1}, kUp);
  ExpectNear(Turned(kForward, back), {0, 0, 1});
  ExpectNear(Turned(kUp, back), kUp);
  // A forward that needs no turn and an up that is exactly reversed.
  const Rotation upsideDown = RotationBetween(kForward, {0, -1, 0});
  ExpectNear(Turned(kForward, upsideDown), kForward);
  ExpectNear(Turned(kUp, upsideDown), {0, -1, 0});
  // An up that is not square to the forward never moves the forward; the up comes out as its
  // part across the forward, also when that part points nearly against the turned up.
  const struct {
    Vector forward, up;
  } slanted[] = {{{0.76f, 0.01f, 0.64f}, {0, -1, 0}},
                 {{0.0f, 0.6f, -0.8f}, {0, 1, 0}},
                 {{0.3f, -0.2f, 0.9f}, {1, 1, 0}}};
  for (const auto& c : slanted) {
    const Vector f = c.forward.GetNormalized();
    const Rotation r = RotationBetween(c.forward, c.up);
    ExpectNear(Turned(kForward, r), f, 1e-3f);
    const Vector u = c.up.GetNormalized();
    ExpectNear(Turned(kUp, r), (u - f * f.GetDotWith(u)).GetNormalized(), 1e-3f);
  }
}

class FakeCone : public ConeView {
 public:
  FakeCone(bool inside, float angleToPoint, float coneAngle)
      : inside_(inside), angle_(angleToPoint), cone_(coneAngle) {}
  bool IsInsideCone(const Vector&) const override { return inside_; }
  Vector GetViewDirection() const override { return {0, 0, 1}; }
  Vector GetDirectionTo(const Vector&) const override {
    return {std::sin(angle_), 0.0f, std::cos(angle_)};
  }
  float GetConeAngle() const override { return cone_; }

 private:
  bool inside_;
  float angle_;
  float cone_;
};

TEST(UtilitiesTest, ConeAttenuation) {
  const Vector p(1, 2, 3);
  EXPECT_FLOAT_EQ(ConeAttenuation(FakeCone(true, 2.0f, 1.0f), p), 1.0f);
  EXPECT_NEAR(ConeAttenuation(FakeCone(false, 1.0f, 1.0f), p), 0.975f, 1e-5f);  // a = 2h
  EXPECT_NEAR(ConeAttenuation(FakeCone(false, 3.0f, 1.0f), p), 1.0f - 0.05f * 2.5f / 3.0f, 1e-5f);
  EXPECT_FLOAT_EQ(ConeAttenuation(FakeCone(false, 0.0f, 1.0f), p), 1.0f);
}

TEST(UtilitiesTest, MenuLoadingGoesThroughTheHelperEngine) {
  int engineToken = 0;
  int objectToken = 0;
  auto* engine = reinterpret_cast<Engine*>(&engineToken);
  auto* object = reinterpret_cast<zObject*>(&objectToken);
  static std::vector<std::pair<Engine*, zObject*>> calls;
  calls.clear();
  SetHelperEnginePointer(nullptr);
  SetMenuLoader([](Engine* e, zObject* o) { calls.emplace_back(e, o); });
  LoadMenuWithGlobalEngine(object);  // no Engine yet: nothing
  SetHelperEnginePointer(engine);
  EXPECT_EQ(GetHelperEnginePointer(), engine);
  LoadMenuWithGlobalEngine(object);
  SetMenuLoader(nullptr);
  LoadMenuWithGlobalEngine(object);  // no loader: nothing
  SetHelperEnginePointer(nullptr);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0], std::make_pair(engine, object));
}

}  // namespace
