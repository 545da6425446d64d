// The lines of an object that the world's passes ask for ahead: counted from the line the object
// starts in (objects from the heap need not start on one), the update's without the turn and
// axes of an object that rides at rest, and a craft's with the devices its update calls; what
// the scan writes in the line of the motion; and a bolt's place and view in one line.
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

#include "craft/craft.h"
#include "craft/shot.h"
#include "craft/targeting_computer.h"
#include "objects/light.h"
#include "tests/world/world_fixture.h"
#include "world/prefetch_ahead.h"

namespace {

using prefetch_ahead::LinesSpanning;

// The bit of the line (counted from the line the object starts in) that the byte lies in.
std::uint32_t LineOf(const void* object, const void* byte, std::ptrdiff_t first = 0) {
  return LinesSpanning(object, byte, static_cast<const char*>(byte) + 1, first);
}

TEST(FrameLinesTest, LinesCountFromTheLineTheObjectStartsIn) {
  alignas(64) static char memory[64 * 40];
  struct Case {
    std::ptrdiff_t start, from, to, first;
    std::uint32_t lines;
  };
  // Offsets from the object's start; the object starts that far into an aligned block.
  const Case cases[] = {{0, 0, 64, 0, 0b1},       {0, 60, 68, 0, 0b11},
                        {16, 0, 48, 0, 0b1},      {16, 48, 56, 0, 0b10},
                        {48, 0, 32, 0, 0b11},     {48, 100, 120, 0, 0b100},
                        {0, 2048, 2112, 32, 0b1}, {16, 2100, 2120, 32, 0b10},
                        {0, 0, 64, 32, 0},        {0, 64 * 31, 64 * 33, 0, 1u << 31},
                        {0, 10, 10, 0, 0}};
  for (const Case& c : cases) {
    const char* object = memory + c.start;
    EXPECT_EQ(LinesSpanning(object, object + c.from, object + c.to, c.first), c.lines)
        << "object at +" << c.start << ", bytes " << c.from << " to " << c.to;
  }
}

class FrameLinesWorldTest : public WorldTest {};

TEST_F(FrameLinesWorldTest, ARidingObjectAtRestUpdatesWithoutItsAxesAndAMovingOneWithThem) {
  auto* craft = new Craft("gunship", "config=crafts.gunship", nullptr);
  craft->JoinDimension(world);
  auto* rock = new WorldObject("rock", "config=objects.box");
  rock->SetVelocity(Vector(5.0f, 0.0f, 0.0f));
  rock->JoinDimension(world);
  int cameras = 0;
  for (std::int32_t i = 0; i < world->GetTableCount(); ++i) {
    WorldObject* object = world->GetObjectAt(i);
    const WorldObject::FrameLines lines = object->GetFrameLines();
    const std::uint32_t place = LineOf(object, &object->GetPositionRef());
    // The line of the axes' last byte: the turn and the axes come after the motion.
    const std::uint32_t axes =
        LineOf(object, reinterpret_cast<const char*>(&object->GetForwardAxis() + 1) - 1);
    EXPECT_EQ(lines.update & ~lines.any, 0u) << object->GetName();
    EXPECT_NE(lines.any & place, 0u) << object->GetName();
    const bool ridesAtRest = object->IsPlain() && object->GetParent();
    if (!ridesAtRest) {
      EXPECT_NE(lines.update & place, 0u) << object->GetName();
    }
    EXPECT_EQ((lines.update & axes) == 0, ridesAtRest) << object->GetName();
    if (ridesAtRest) ++cameras;
  }
  EXPECT_EQ(cameras, 3);
  // A riding object that moves of its own is prefetched with its place and axes, as one that
  // flies.
  WorldObject* camera = nullptr;
  for (std::int32_t i = 0; i < world->GetTableCount() && !camera; ++i) {
    WorldObject* object = world->GetObjectAt(i);
    if (object->IsPlain() && object->GetParent()) camera = object;
  }
  ASSERT_NE(camera, nullptr);
  camera->SetYawRate(1.0f);
  const WorldObject::FrameLines moving = camera->GetFrameLines();
  EXPECT_NE(moving.update & LineOf(camera, &camera->GetPositionRef()), 0u);
  EXPECT_NE(moving.update &
                LineOf(camera, reinterpret_cast<const char*>(&camera->GetForwardAxis() + 1) - 1),
            0u);
  EXPECT_EQ(moving.update & ~moving.any, 0u);
}

TEST_F(FrameLinesWorldTest, ACraftsUpdateLinesNameItsTargetingComputerMadeJustAfterIt) {
  auto* craft = new Craft("gunship", "config=crafts.gunship", nullptr);
  craft->JoinDimension(world);
  const TargetingComputer* computer = craft->GetTargetingComputer();
  ASSERT_NE(computer, nullptr);
  const WorldObject::FrameLines lines = craft->GetFrameLines();
  const std::uint32_t locks = LineOf(craft, &computer->GetLocks(), prefetch_ahead::kPartLinesFrom);
  const auto distance =
      reinterpret_cast<const char*>(&computer->GetLocks()) - prefetch_ahead::LineStart(craft);
  // Within the part lines after the craft (its devices are made just after it), the computer's
  // lock list is asked for; elsewhere nothing is.
  if (distance >= 64 * prefetch_ahead::kPartLinesFrom &&
      distance < 64 * (prefetch_ahead::kPartLinesFrom + 31)) {
    EXPECT_NE(lines.parts & locks, 0u);
  } else {
    EXPECT_EQ(locks, 0u);
  }
  // The late update and the other passes never read the devices.
  EXPECT_EQ(lines.late & ~lines.any, 0u);
  EXPECT_EQ(lines.update & ~lines.any, 0u);
  // The late update of a craft that is no mount reads its target and sensors, not the fields
  // only its update reads nor a mount's aiming.
  EXPECT_NE(lines.late & LineOf(craft, &craft->targetHandle), 0u);
  EXPECT_EQ(lines.late & LineOf(craft, &craft->targetingComputer), 0u);
  EXPECT_EQ(lines.late & LineOf(craft, &craft->frameForward), 0u);
  EXPECT_EQ(lines.update & LineOf(craft, &craft->frameForward), 0u);
  // A moving craft notes its velocity at each assisted turn: in the lines its update reads.
  EXPECT_NE(lines.update & LineOf(craft, &craft->lastVelocity), 0u);
  // A mount's aiming (frame, rest direction, track speed and limits) reads one line.
  EXPECT_EQ(std::popcount(LinesSpanning(craft, &craft->frameUp, &craft->frameAngleHigh + 1)), 1);
}

TEST_F(FrameLinesWorldTest, AMountsLateUpdateReadsItsLateLineAndItsFrameLine) {
  // Whether the mount holds weapons lies in its late line: its aiming leaves the list unread.
  auto* craft = new Craft("gunship", "config=crafts.gunship", nullptr);
  craft->JoinDimension(world);
  Craft* mount = nullptr;
  for (zObject* child : craft->children) {
    if (Craft* part = AsCraftObject(child); part && part->mounted) mount = part;
  }
  ASSERT_NE(mount, nullptr);
  const std::uint32_t late = LineOf(mount, &mount->targetHandle);
  // The flag lies in the byte after inHyperspace (a bit field has no address).
  EXPECT_EQ(LineOf(mount, &mount->inHyperspace + 1), late);
  const std::uint32_t own =
      late | LinesSpanning(mount, &mount->frameUp, &mount->frameAngleHigh + 1);
  const std::uint32_t list = LineOf(mount, &mount->weapons);
  EXPECT_EQ(list & own, 0u);
  EXPECT_EQ(mount->GetFrameLines().late & list, 0u);
  EXPECT_EQ(mount->GetFrameLines().late & own, own);
}

TEST_F(FrameLinesWorldTest, ACraftsRecordAndFrameFieldsFillFourLines) {
  // A craft starts on a line: its table fields and the frame fields up to its axes (all that
  // its update reads of the world object) fill lines 4 to 7, the place line 6 alone.
  auto* craft = new Craft("gunship", "config=crafts.gunship", nullptr);
  craft->JoinDimension(world);
  ASSERT_EQ(reinterpret_cast<std::uintptr_t>(craft) % 64, 0u);
  EXPECT_EQ(LineOf(craft, &craft->id), 0b10000u);
  EXPECT_EQ(LinesSpanning(craft, &craft->id, &craft->GetForwardAxis() + 1), 0b11110000u);
  const auto* place = reinterpret_cast<const char*>(&craft->GetPositionRef());
  EXPECT_EQ(LinesSpanning(craft, place, &craft->GetViewPosition() + 1), 0b1000000u);
  EXPECT_EQ(craft->GetFrameLines().update & 0b111111111u, 0b11110001u);
}

// Every world object starts on a line, a plain one and a light as a craft does: its table fields
// start the fifth, and the lines its passes read are the same for each of a kind, whatever was
// made before it (a thousand rocks, each with the strings and settings made with it).
TEST_F(FrameLinesWorldTest, PlainObjectsAndLightsStartOnALineAsCraftsDo) {
  for (int n = 0; n < 3; ++n) {
    auto* rock = new WorldObject("rock", "config=objects.rock");
    rock->JoinDimension(world);
    auto* light = new Light();
    light->JoinDimension(world);
    const WorldObject* objects[] = {rock, light};
    for (const WorldObject* object : objects) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(object) % 64, 0u);
      EXPECT_EQ(LineOf(object, &object->id), 0b10000u);
    }
  }
}

// The scan's cursor and the speed, which only the world object's own passes read and write.
struct MotionFields : WorldObject {
  static constexpr std::int32_t WorldObject::*kCursor = &MotionFields::scanCursor_;
  static constexpr float WorldObject::*kSpeed = &MotionFields::speed_;
};

TEST_F(FrameLinesWorldTest, WhatAMovingObjectWritesLiesWithTheMotionNotWithTheFlags) {
  // A moving craft's update writes its scan cursor, nearest handle, velocity and speed every
  // frame: one line, apart from the record and flags that stand in flight.
  auto* craft = new Craft("gunship", "config=crafts.gunship", nullptr);
  craft->JoinDimension(world);
  const std::uint32_t motion = LineOf(craft, &craft->GetVelocityRef());
  EXPECT_EQ(LineOf(craft, &(craft->*MotionFields::kCursor)), motion);
  EXPECT_EQ(LineOf(craft, &(craft->*MotionFields::kSpeed)), motion);
  EXPECT_EQ(LineOf(craft, &craft->GetNearestHandle()), motion);
  EXPECT_NE(LineOf(craft, &craft->id), motion);
}

TEST_F(FrameLinesWorldTest, ABoltsPlaceAndViewLieInOneLine) {
  // A flying bolt's update writes its place and view and reads no other field of the world
  // object: one line of them. The pool's shots start on a line.
  Shot* shot = world->AllocateShot();
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(shot) % 64, 0u);
  const auto* place = reinterpret_cast<const char*>(&shot->GetPositionRef());
  const auto* viewEnd = reinterpret_cast<const char*>(&shot->GetViewPosition() + 1);
  EXPECT_EQ(LinesSpanning(shot, place, viewEnd), LineOf(shot, place));
  EXPECT_NE(shot->GetPassLines().update & LineOf(shot, place), 0u);
}

}  // namespace
