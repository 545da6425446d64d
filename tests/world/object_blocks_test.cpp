// The object blocks of star-system files: the configuration texts each object is given, the
// console line per object, craft prototypes, places relative to nav points, orbits and parents.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "ai/ai_mind.h"
#include "craft/cargo_bay.h"
#include "craft/craft.h"
#include "object/type_codes.h"
#include "objects/object_info.h"
#include "objects/planet.h"
#include "platform/win/messages.h"
#include "script/script_holder.h"
#include "script/script_thread.h"
#include "tests/world/star_system_fixture.h"
#include "world/nav_point.h"

namespace {

using ::testing::ElementsAre;

// Each case writes a small star system file, loads it into the fixture's world and then looks its
// objects up by name. The expected values are either the lines printed during the load or the
// state the objects are left with.
class ObjectBlocksTest : public StarSystemTest {
 protected:
  // Loads the blocks (after a head naming the world "mini") and gives the object lines.
  std::vector<std::string> Load(const std::string& blocks) {
    // The head closes with its own BLOCK line, so the text given starts straight with its first
    // block and needs no BLOCK after its last.
    WriteSystem("mini", "type=head\nclass=system\nname=mini\nBLOCK\n" + blocks);
    const std::int32_t mark = Mark();
    world->LoadObjectFile("starsystems.mini", nullptr);
    std::vector<std::string> lines = LinesSince(mark);
    // The first and last lines printed belong to the load as a whole, not to an object. Taking
    // them off needs at least two lines since the mark.
    lines.erase(lines.begin());
    lines.pop_back();
    return lines;
  }
  static std::string Text(WorldObject* object, const char* key) {
    return object ? object->GetText(key).GetText() : "<none>";
  }
};

TEST_F(ObjectBlocksTest, EachObjectPrintsItsWorldAndConfiguration) {
  // Ships, plain objects, fields and planets print the bare name of their configuration; nav
  // points and jump points print a "config=" text. With no config line a nav point's text is
  // empty, while a jump point falls back to items.default_jumppoint.
  const auto lines = Load(
      "type=ship\nname=s1\nconfig=crafts.bare\nBLOCK\n"
      "type=obj\nname=o1\nconfig=objects.plain\nBLOCK\n"
      "type=field\nname=f1\nconfig=objects.boxfield\nBLOCK\n"
      "type=planet\nname=p1\nconfig=objects.sized_planet\nBLOCK\n"
      "type=navpoint\nname=n1\nBLOCK\n"
      "type=navpoint\nname=n2\nconfig=objects.plain\nBLOCK\n"
      "type=jumppoint\nname=j1\nBLOCK\n"
      "type=jumppoint\nname=j2\nconfig=objects.plain\n");
  EXPECT_THAT(
      lines, ElementsAre("mini -> crafts.bare", "mini -> objects.plain", "mini -> objects.boxfield",
                         "mini -> objects.sized_planet", "mini -> ", "mini -> config=objects.plain",
                         "mini -> config=items.default_jumppoint", "mini -> config=objects.plain"));
  for (const char* name : {"s1", "o1", "f1", "p1", "n1", "n2", "j1", "j2"}) {
    EXPECT_NE(Find(name), nullptr) << name;
  }
}

// A configuration file that a block names and the game folder lacks: its box says which file
// and block named it, the star system's own block or a campaign's block placed after them.
TEST_F(ObjectBlocksTest, AMissingFileIsNamedWithTheBlockThatNamedIt) {
  WriteSystem(
      "mini",
      "type=head\nclass=system\nname=mini\nBLOCK\ntype=ship\nname=s1\nconfig=crafts.nothere\n");
  // The extra blocks carry the path that the box must quote for them, and their lines end in \r\n,
  // unlike those of the file written above.
  const ExtraBlocks extra{String("scripts\\campaigns\\tour.ini"),
                          {String("type=ship\r\nname=s3\r\nconfig=crafts.gone\r\n")}};
  world->LoadObjectFile("starsystems.mini", &extra);
  std::vector<std::string> missing;
  for (const auto& [caption, text] : boxes) {
    // From the file's own name on (the folder before it is the test's).
    const std::size_t name = text.rfind('\\', text.find(" not found!"));
    // The search runs backwards from " not found!" because the text has more backslashes after it,
    // in the path of the file that named the missing one. A plain search from the end would stop
    // there and keep only "mini.ini, ship s1)".
    if (caption == "Script read failed") missing.push_back(text.substr(name + 1));
  }
  EXPECT_THAT(
      missing,
      ElementsAre("nothere.ini not found! (named in scripts\\starsystems\\mini.ini, ship s1)",
                  "gone.ini not found! (named in scripts\\campaigns\\tour.ini, ship s3)"));
}

TEST_F(ObjectBlocksTest, PlanetsAndJumpPointsAreGivenTheirNumbersAsTwoDecimals) {
  // With orbit=0 and angle 0 the planet stands (0 + 1) * 1000000 out on x, hence "1000000.00".
  // Only x and z come from the orbit and get two decimals; y stays "0".
  Load(
      "type=planet\nname=p1\nconfig=objects.sized_planet\norbit=0\nangle-offset=0\n"
      "colour=blue\nBLOCK\n"
      "type=jumppoint\nname=j1\nfullname=Gate one\nx=12.5\ny=-3\nz=0.004\nstarsystem=far\n"
      "jumppoint=jp9\n");
  WorldObject* planet = Find("p1");
  EXPECT_EQ(Text(planet, "x"), "1000000.00");
  EXPECT_EQ(Text(planet, "y"), "0");
  EXPECT_EQ(Text(planet, "z"), "0.00");
  EXPECT_EQ(Text(planet, "colour"), "blue");
  // The orbit and its angle are used up in working out the place: the planet's own texts don't
  // keep them.
  EXPECT_EQ(planet->FindIndex("orbit"), -1);
  EXPECT_EQ(planet->FindIndex("angle-offset"), -1);
  WorldObject* gate = Find("j1");
  EXPECT_EQ(Text(gate, "x"), "12.50");
  EXPECT_EQ(Text(gate, "y"), "-3.00");
  EXPECT_EQ(Text(gate, "z"), "0.00");
  EXPECT_EQ(Text(gate, "fullname"), "Gate one");
  EXPECT_EQ(Text(gate, "config"), "items.default_jumppoint");
  JumpPoint* jumpPoint = AsJumpPoint(gate);
  ASSERT_NE(jumpPoint, nullptr);
  // The load only stores the destination's names; the pointer to the system itself is still null
  // afterwards.
  EXPECT_STREQ(jumpPoint->destinationSystemName.GetText(), "far");
  EXPECT_STREQ(jumpPoint->destinationJumpPointName.GetText(), "jp9");
  EXPECT_EQ(jumpPoint->destinationSystem, nullptr);
  EXPECT_EQ(jumpPoint->GetTargetable(), 1);
  EXPECT_TRUE(gate->HasNoCollision());
}

TEST_F(ObjectBlocksTest, ShipsOfOneConfigurationAreClonesOfThePrototypeOfTheFirstBlock) {
  // Only the first block has "first", so finding it on s2 shows that s2 was cloned from a
  // prototype made with the whole of s1's block. The second block's own keys are then laid over
  // the clone.
  Load(
      "type=ship\nname=s1\nconfig=crafts.bare\nfirst=only here\nBLOCK\n"
      "type=ship\nname=s2\nfullname=Second\nconfig=crafts.bare\nx=10\nsecond=yes\n");
  // The prototype is kept by the engine under "craft-" and the configuration's name. It must stay
  // out of the world's table, or it would be there as a third ship.
  WorldObject* prototype = AsWorld(engine->FindNamedEntry("craft-crafts.bare"));
  ASSERT_NE(prototype, nullptr);
  EXPECT_FALSE(world->IsInTable(prototype));
  WorldObject* s2 = Find("s2");
  ASSERT_NE(s2, nullptr);
  EXPECT_EQ(s2->GetTypeCode(), 1001);
  EXPECT_EQ(Text(s2, "first"), "only here");
  EXPECT_EQ(Text(s2, "second"), "yes");
  EXPECT_STREQ(s2->GetFullName(), "Second");
  EXPECT_STREQ(Find("s1")->GetFullName(), "s1");
  EXPECT_EQ(Coordinates(s2->GetPosition()), (std::vector<double>{10, 0, 0}));
}

TEST_F(ObjectBlocksTest, TheSharedDefaultSpeakerIsNotNamedAfterAShip) {
  // Neither ship names a speaker, so both get the one shared default. Writing a ship's full name
  // through it would rename the speaker of every other ship that uses it; the name taken before
  // the load shows that this did not happen.
  const String before = DefaultSpeakerInfo()->GetName();
  Load(
      "type=ship\nname=s1\nfullname=Grin\nconfig=crafts.bare\nBLOCK\n"
      "type=ship\nname=s2\nfullname=Drayhorse\nconfig=crafts.bare\n");
  EXPECT_EQ(Find("s1")->GetSpeaker(), DefaultSpeakerInfo());
  EXPECT_STREQ(DefaultSpeakerInfo()->GetName(), before.GetText());
}

// The loader takes a window message before each block: once it has taken the quit, the blocks
// left are not loaded.
TEST_F(ObjectBlocksTest, AQuitTakenWhileLoadingLeavesTheBlocksLeft) {
  // The quit is already waiting when the load starts, so it is taken before the first ship's block
  // and neither ship is made.
  PostQuitMessage(0);
  Load("type=ship\nname=s1\nconfig=crafts.bare\nBLOCK\ntype=ship\nname=s2\nconfig=crafts.bare\n");
  EXPECT_TRUE(engine->quitRequested);
  EXPECT_EQ(Find("s1"), nullptr);
  EXPECT_EQ(Find("s2"), nullptr);
}

TEST_F(ObjectBlocksTest, ShipCoordinatesAreRoundedToSinglePrecision) {
  // 16777217 is 2^24 + 1, which single precision can't hold, so it becomes 16777216. The other two
  // land on the nearest float, 1000000.1 on 1000000.125, and the expected values are widened from
  // floats to match exactly.
  Load("type=ship\nname=s1\nconfig=crafts.bare\nx=1000000.1\ny=-0.1\nz=16777217\n");
  EXPECT_EQ(Coordinates(Find("s1")->GetPosition()),
            (std::vector<double>{static_cast<double>(1000000.1f), static_cast<double>(-0.1f),
                                 16777216.0}));
}

TEST_F(ObjectBlocksTest, AShipByANavPointThatIsNotNavigableTakesTheNearestNavigableOne) {
  // An orbit of -0.999 puts the beacon (-0.999 + 1) * 1000000 = 1000 units out. The rock is found
  // by name but is not navigable, so s1 is placed from the beacon; s3 names nothing that exists
  // and keeps its own coordinates.
  Load(
      "type=navpoint\nname=beacon\norbit=-0.999\nBLOCK\n"
      "type=obj\nname=rock\nconfig=objects.plain\nx=1200\nBLOCK\n"
      "type=ship\nname=s1\nconfig=crafts.bare\nnavpoint=rock\nz=50\nBLOCK\n"
      "type=ship\nname=s2\nconfig=crafts.bare\nnavpoint=beacon\nz=50\nBLOCK\n"
      "type=ship\nname=s3\nconfig=crafts.bare\nnavpoint=nothing\nz=50\n");
  // The beacon stands 1000 units out on x.
  const Position beacon = Find("beacon")->GetPosition();
  EXPECT_TRUE(Near(beacon, {1000, 0, 0}));
  const Position offset = Position::FromDoubles(0, 0, 50);
  // Measured from the beacon's actual place, not from 1000, so that rounding in the orbit can't
  // upset an exact comparison.
  EXPECT_EQ(Find("s1")->GetPosition(), beacon + offset);
  EXPECT_EQ(Find("s2")->GetPosition(), beacon + offset);
  EXPECT_EQ(Coordinates(Find("s3")->GetPosition()), (std::vector<double>{0, 0, 50}));
}

TEST_F(ObjectBlocksTest, WingCommandersAndParentsAreFoundAmongEarlierObjects) {
  Load(
      "type=ship\nname=lead\nconfig=crafts.bare\nBLOCK\n"
      "type=ship\nname=wing\nconfig=crafts.bare\nwingcommander=lead\nparent=lead\nBLOCK\n"
      "type=ship\nname=early\nconfig=crafts.bare\nwingcommander=late\nBLOCK\n"
      "type=ship\nname=late\nconfig=crafts.bare\n");
  auto* wing = AsCraftObject(Find("wing"));
  ASSERT_NE(wing, nullptr);
  EXPECT_EQ(wing->wingCommander.id, Find("lead")->GetId());
  EXPECT_EQ(wing->GetParent(), Find("lead"));
  // Blocks are loaded in order and names are looked up at once: when "early" is made, "late" does
  // not exist yet, and the link is not filled in afterwards.
  EXPECT_NE(AsCraftObject(Find("early"))->wingCommander.id, Find("late")->GetId());
}

TEST_F(ObjectBlocksTest, AShipsLoadoutFillsItsBays) {
  // The tender has one bay and a loadout called "wing" of two pods. A ship gets them docked only
  // if its block asks for that loadout by name; an unknown name leaves the bay empty.
  WriteScript("crafts/tender.ini",
              "class=craft\ntype=head\nhp=100\nmass=100\nBLOCK\n"
              "type=model\nfile=testship\nBLOCK\n"
              "type=object\nsubtype=cargobay\nname=bay1\ncapacity=50\nBLOCK\n"
              "type=object\nsubtype=cargo-input-point\nname=in1\nBLOCK\n"
              "type=loadout\nname=wing\ncraft=crafts.pod\ncount=2\n");
  Load(
      "type=ship\nname=t\nconfig=crafts.tender\nloadout=wing\nBLOCK\n"
      "type=ship\nname=plain\nconfig=crafts.tender\nloadout=nothing\n");
  for (const auto& [name, docked] : {std::pair{"t", 2}, std::pair{"plain", 0}}) {
    auto* tender = AsCraftObject(Find(name));
    ASSERT_NE(tender, nullptr) << name;
    ASSERT_EQ(tender->cargoBays.size(), 1u) << name;
    EXPECT_EQ(tender->cargoBays[0]->GetDockedCount(), docked) << name;
  }
}

// "ai" gives the ship a mind running the script in this world; the compiled script is kept
// under "ai-" + its name and shared; a missing script gives no mind and a warning.
TEST_F(ObjectBlocksTest, AShipsAIScriptRunsInItsMind) {
  // The script's name is made of folder, file and label: ai.pilots.calm is the label "calm" in
  // ai/pilots.ini.
  WriteScript("ai/pilots.ini", "label=calm\nSCRIPT\n$calm = 1\nEND SCRIPT\n");
  const std::vector<std::string> lines = Load(
      "type=ship\nname=one\nconfig=crafts.bare\nai=ai.pilots.calm\nBLOCK\n"
      "type=ship\nname=two\nconfig=crafts.bare\nai=ai.pilots.calm\nBLOCK\n"
      "type=ship\nname=lost\nconfig=crafts.bare\nai=ai.pilots.absent\n");
  zObject* holder = engine->FindNamedEntry("ai-ai.pilots.calm");
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->GetTypeCode(), kTypeScriptHolder);
  for (const char* name : {"one", "two"}) {
    auto* ship = AsCraftObject(Find(name));
    ASSERT_NE(ship, nullptr) << name;
    AIMind* mind = AsAIMind(ship->aiMind);
    ASSERT_NE(mind, nullptr) << name;
    ScriptThread* thread = mind->GetScriptThread();
    ASSERT_NE(thread, nullptr) << name;
    EXPECT_EQ(thread->GetOwner(), ship);
    EXPECT_EQ(thread->GetGlobalStore(), world);
    // Both ships' threads must point at the very program the holder keeps, which shows that the
    // script was not compiled again for the second ship.
    EXPECT_EQ(thread->GetProgram(), ScriptOfEntry(holder)) << name;
  }
  EXPECT_EQ(AsCraftObject(Find("lost"))->aiMind, nullptr);
  // The warning stands among the ships' own lines, so it is looked for anywhere in the list.
  EXPECT_THAT(lines, ::testing::Contains("Warning: AI script ai.pilots.absent of craft lost not "
                                         "found"));
}

// A file of more than 800 blocks loads every one of them, none merged into another.
TEST_F(ObjectBlocksTest, EveryBlockOfALongFileLoads) {
  std::string blocks;
  for (int i = 1; i <= 805; ++i) {
    blocks += "type=navpoint\nname=n" + std::to_string(i) + "\n";
    // No BLOCK follows the last one, so the file holds exactly 805 blocks after the head and
    // prints as many lines.
    if (i < 805) blocks += "BLOCK\n";
  }
  EXPECT_EQ(Load(blocks).size(), 805u);
  // The names checked lie on both sides of the 800th block, and the last one shows that the load
  // ran to the end.
  for (const char* name : {"n799", "n800", "n801", "n805"}) {
    ASSERT_NE(Find(name), nullptr) << name;
  }
}

TEST_F(ObjectBlocksTest, OrbitsCountInMillionsOfUnitsOrInRadiiOfAParent) {
  // Without a parent the distance is (orbit + 1) * 1000000, so home stands 2000000 out, turned a
  // quarter circle onto z. With a parent the unit is the parent's radius instead. A missing orbit
  // counts as 0, which puts "far" at 1000000, and a parent that isn't found leaves the plain unit,
  // as for "byrock".
  Load(
      "type=planet\nname=home\nconfig=objects.sized_planet\norbit=1\nangle-offset=1.5707963\n"
      "day=1\nBLOCK\n"
      "type=planet\nname=moon\nconfig=objects.sized_planet\nparent=home\norbit=0\nBLOCK\n"
      "type=planet\nname=centre\nconfig=objects.sized_planet\norbit=-1\nBLOCK\n"
      "type=navpoint\nname=far\nangle-offset=3.14159265\nBLOCK\n"
      "type=navpoint\nname=low\nparent=home\norbit=1\nBLOCK\n"
      "type=navpoint\nname=byrock\nparent=rockless\norbit=1\n");
  WorldObject* home = Find("home");
  // The angle is given in the file to a few decimals only, so a place this far out may be off by a
  // fraction of a unit.
  EXPECT_TRUE(Near(home->GetPosition(), {0, 0, 2000000}, 1.0));
  // One day gives a turn rate of 1/86400 about z; a planet without "day" does not turn.
  EXPECT_NEAR(home->GetAngleDelta().z, 1.0f / 86400.0f, 1e-9f);
  EXPECT_EQ(Find("centre")->GetAngleDelta().z, 0.0f);
  // The moon orbits one radius of its parent out, relative to it.
  const double radius = home->GetRadius();
  WorldObject* moon = Find("moon");
  EXPECT_EQ(moon->GetParent(), home);
  char x[32];
  std::snprintf(x, sizeof x, "%2.2f", radius);
  EXPECT_EQ(Text(moon, "x"), x);
  EXPECT_TRUE(Near(Find("centre")->GetPosition(), {0, 0, 0}));
  EXPECT_TRUE(Near(Find("far")->GetPosition(), {-1000000, 0, 0}, 1.0));
  EXPECT_TRUE(Find("far")->IsNavigable());
  // Two radii of the planet, relative to it.
  WorldObject* low = Find("low");
  EXPECT_EQ(low->GetParent(), home);
  // The stored position is the offset from the parent, which itself stands 2000000 out on z.
  EXPECT_TRUE(Near(low->GetPositionRef(), {2 * radius, 0, 0}, 0.01));
  EXPECT_TRUE(Near(Find("byrock")->GetPosition(), {2000000, 0, 0}));
}

// A nav point built from a planet's file, and a nav point on that planet: the worlds' deletion
// deletes both (the sanitizer build's leak check at exit).
TEST_F(ObjectBlocksTest, NavPointsOfAPlanetsFileAndOnThePlanetGoWithTheWorld) {
  Load(
      "type=planet\nname=home\nconfig=objects.sized_planet\nBLOCK\n"
      "type=navpoint\nname=shaped\nconfig=objects.sized_planet\nBLOCK\n"
      "type=navpoint\nname=low\nparent=home\n");
  WorldObject* shaped = Find("shaped");
  ASSERT_NE(shaped, nullptr);
  EXPECT_TRUE(world->IsInTable(shaped));
  EXPECT_EQ(Find("low")->GetParent(), Find("home"));
  // A few frames run before the world is deleted, so the nav points also go through updates with
  // the planet as parent.
  for (int frame = 0; frame < 3; ++frame) {
    world->Update(0.02f);
    world->LateUpdate(0.02f);
  }
}

TEST_F(ObjectBlocksTest, AnObjectByANavPointIgnoresItsOrbit) {
  // A plain object's orbit is not raised by one as a planet's is: 0.5 gives 500000. Naming a nav
  // point turns the orbit off even if that nav point doesn't exist, so "lost" stands at its own x
  // of 5.
  Load(
      "type=navpoint\nname=beacon\norbit=-0.999\nangle-offset=1.5707963\nBLOCK\n"
      "type=obj\nname=by\nconfig=objects.plain\nnavpoint=beacon\norbit=3\nx=5\nBLOCK\n"
      "type=obj\nname=out\nconfig=objects.plain\norbit=0.5\nangle-offset=0\nBLOCK\n"
      "type=obj\nname=lost\nconfig=objects.plain\nnavpoint=nothing\norbit=3\nx=5\n");
  EXPECT_EQ(Find("by")->GetPosition(),
            Find("beacon")->GetPosition() + Position::FromDoubles(5, 0, 0));
  EXPECT_EQ(Coordinates(Find("out")->GetPosition()), (std::vector<double>{500000, 0, 0}));
  EXPECT_EQ(Coordinates(Find("lost")->GetPosition()), (std::vector<double>{5, 0, 0}));
}

TEST_F(ObjectBlocksTest, AJumpPointByANavPointStandsRelativeToIt) {
  // A jump point takes no place from an orbit, even without a nav point: "orbiting" stays at its x
  // of 7.
  Load(
      "type=navpoint\nname=np\norbit=-0.999\nBLOCK\n"
      "type=jumppoint\nname=jp\nnavpoint=np\nz=300\nBLOCK\n"
      "type=jumppoint\nname=orbiting\norbit=2\nx=7\n");
  EXPECT_EQ(Find("jp")->GetPosition(),
            Find("np")->GetPosition() + Position::FromDoubles(0, 0, 300));
  EXPECT_EQ(Coordinates(Find("orbiting")->GetPosition()), (std::vector<double>{7, 0, 0}));
}

TEST_F(ObjectBlocksTest, AWorldshipInAWorldWithoutAStarSystemEndsTheGame) {
  // Load would put a head in front and so give the world a star system; this file is written and
  // loaded directly to leave it without one. The load runs in a child process, so its exit with
  // code 2 doesn't end the test run.
  WriteSystem("ws", "type=worldship\nname=w\nconfig=crafts.bare\n");
  EXPECT_EXIT(world->LoadObjectFile("starsystems.ws", nullptr), ::testing::ExitedWithCode(2), "");
}

TEST_F(ObjectBlocksTest, AWorldshipOfThisSystemIsPlacedAndOneForAnotherIsNot) {
  // The system is first written with its head alone, so that it is on disk when the galaxy loads.
  // Load then writes it again with the ships.
  WriteSystem("mini", "type=head\nclass=system\nname=mini\n");
  LoadGalaxy();
  Load(
      "type=worldship\nname=here\nconfig=crafts.bare\nBLOCK\n"
      "type=worldship\nname=named\nconfig=crafts.bare\nstarsystem=mini\nBLOCK\n"
      "type=worldship\nname=away\nconfig=crafts.bare\nstarsystem=elsewhere\n");
  EXPECT_NE(Find("here"), nullptr);
  EXPECT_NE(Find("named"), nullptr);
  EXPECT_EQ(Find("away"), nullptr);
  // Asserted before the box is read, and it also shows that the two ships that were placed raised
  // none.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].second,
            "Craft away: this is not a world craft, yet a starsystem was specified");
}

TEST_F(ObjectBlocksTest, NavPointsDoNoneOfACraftsOwnWork) {
  Load("type=navpoint\nname=np\nBLOCK\ntype=ship\nname=s\nconfig=crafts.bare\n");
  auto* navPoint = static_cast<NavPoint*>(Find("np"));
  // Full throttle and some hydrogen would make a flying craft move and burn fuel within the second
  // that follows; a nav point must keep both its place and its hydrogen.
  navPoint->throttle = 1.0f;
  navPoint->hydrogen = 3.0f;
  const Position before = navPoint->GetPosition();
  navPoint->Update(1.0f);
  navPoint->LateUpdate(1.0f);
  EXPECT_EQ(navPoint->GetPosition(), before);
  EXPECT_FLOAT_EQ(navPoint->hydrogen, 3.0f);
  // A nav point has the same type code as a ship, so the code alone does not tell the two apart.
  EXPECT_EQ(navPoint->GetTypeCode(), 1001);
}

}  // namespace
