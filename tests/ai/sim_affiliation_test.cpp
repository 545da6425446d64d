// Simulated affiliations: group templates, the home area and its fleets, the weights and the
// budgets spent when the simulation starts, and the unit names.
#include <gtest/gtest.h>

#include <cstdio>
#include <numeric>
#include <set>

#include "ai/affiliation.h"
#include "ai/affiliation_factories.h"
#include "platform/random/random.h"
#include "platform/win/exit.h"
#include "platform/win/messagebox.h"
#include "tests/ai/world_sim_fixture.h"

namespace {

// Scripts have to be written before MakeManager, because the manager reads them as it is built.
// Anything Side returns belongs to the manager made last, since MakeManager deletes the one before
// it.
class SimAffiliationTest : public WorldSimTest {
 protected:
  // A unit type of the given cost and level.
  void WriteUnitType(const std::string& name, float tu, float tl = 1.0f) {
    // Scripts name this file with a dot for the folder: "big" is written to crafts/big.ini and
    // used as "craft=crafts.big".
    WriteScript("crafts/" + name + ".ini",
                "class=craft\ntype=head\nBLOCK\ntype=worldsim\ntu=" + std::to_string(tu) +
                    "\ntl=" + std::to_string(tl) + "\n");
  }
  // Adds a block to the text gathered so far and writes all of it again, so a second call keeps
  // the home area of the first side.
  void WriteHome(const std::string& side, int x, int y, int radius) {
    homeAreas += "BLOCK\nname=" + side + "\nx=" + std::to_string(x) + "\ny=" + std::to_string(y) +
                 "\nradius=" + std::to_string(radius) + "\n";
    WriteScript("homearea.ini", homeAreas);
  }
  // Valid only after MakeManager. Tests with several sides write them in alphabetical order, so
  // index 0 is the side written first.
  SimAffiliation* Side(std::size_t i) { return manager->GetAffiliations()[i]; }
  // Names come in the order of side.fleets, so comparing with a vector checks the order of the
  // fleets as well as which ones exist.
  static std::vector<std::string> FleetNames(const SimAffiliation& side) {
    std::vector<std::string> names;
    for (Fleet* fleet : side.fleets) names.emplace_back(fleet->GetName());
    return names;
  }
  // A fleet without groups still gives an entry of 0, which tells an empty fleet apart from a
  // missing one.
  static std::vector<std::size_t> GroupCounts(const SimAffiliation& side) {
    std::vector<std::size_t> counts;
    for (Fleet* fleet : side.fleets) counts.push_back(fleet->groups.size());
    return counts;
  }

  // Googletest builds a new fixture object for each test, so home areas do not carry over from one
  // test to the next.
  std::string homeAreas = "# home areas\n";
};

TEST_F(SimAffiliationTest, CraftEntriesMakeOneUnitPerCountWithTheTypeBeforeTheComma) {
  // The four craft lines of "t" give 1 + 3 + 1 + 1 = 6 units. A count of 0 still gives one unit,
  // and a comma with nothing before it is no separator, so ",2" stays whole as the configuration
  // of a single unit.
  WriteSide("s",
            "BLOCK\ntype=fleet\nname=t\nweight=3\ncraft=crafts.x\ncraft=crafts.x,3\n"
            "craft=crafts.x,0\ncraft=,2\nBLOCK\ntype=fleet\nname=plain\ncraft=crafts.x\n");
  MakeManager();
  ASSERT_EQ(Side(0)->templates.size(), 2u);
  const SimGroup& group = *Side(0)->templates[0];
  std::vector<std::string> configs;
  for (SimUnit* unit : group.units) configs.emplace_back(unit->unitConfig.GetText());
  // Copies take their first unit's configuration.
  EXPECT_EQ(configs, (std::vector<std::string>{"crafts.x", "crafts.x", "crafts.x", "crafts.x",
                                               "crafts.x", ",2"}));
  // Unit 1 is the first of the three from "crafts.x,3" and stays unnamed; unit 2 is its first copy
  // and takes the block's name with the number 1.
  EXPECT_EQ(group.units[1]->GetName(), std::string(""));
  EXPECT_EQ(group.units[2]->GetName(), std::string("t-1"));
  EXPECT_FLOAT_EQ(group.weight, 3.0f);
  EXPECT_FLOAT_EQ(Side(0)->templates[1]->weight, 1.0f);  // no "weight": 1
}

// A count beyond any sane fleet (two billion would exhaust the memory) skips its line with a
// console line naming the file and the line; the other lines of the block still count.
TEST_F(SimAffiliationTest, ACraftCountBeyondTheBoundSkipsItsLineWithAWarning) {
  // Two billion still fits a signed 32-bit integer, so the bound is what stops it and not an
  // overflow. The counts 1000 and 1001 pin the bound as inclusive.
  WriteSide("s",
            "BLOCK\ntype=fleet\nname=t\ncraft=crafts.x,2000000000\ncraft=crafts.y,1000\n"
            "craft=crafts.z,1001\n");
  // Taken before MakeManager, because the warnings come while the affiliation files are being
  // read.
  const std::int32_t mark = Mark();
  MakeManager();
  ASSERT_EQ(Side(0)->templates.size(), 1u);
  const SimGroup& group = *Side(0)->templates[0];
  ASSERT_EQ(group.units.size(), 1000u);
  // The first unit is already a crafts.y, so the refused line before it left no partial units
  // behind.
  EXPECT_STREQ(group.units[0]->unitConfig.GetText(), "crafts.y");
  std::vector<std::string> warnings;
  for (const std::string& line : LinesSince(mark)) {
    // Keeps lines that start with this prefix, so other console output of the load cannot upset
    // the comparison.
    if (line.rfind("Affiliation file", 0) == 0) warnings.push_back(line);
  }
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          "Affiliation file affiliations.s: \"craft=crafts.x,2000000000\" skipped: "
                          "at most 1000 crafts per line",
                          "Affiliation file affiliations.s: \"craft=crafts.z,1001\" skipped: at "
                          "most 1000 crafts per line"}));
}

TEST_F(SimAffiliationTest, LinesTakingAFleetBlockPastTheDrawnBoundAreSkippedWithAWarning) {
  std::string block = "BLOCK\ntype=fleet\nname=t\n";
  // Every line is within the bound of 1000 per line. Ten of them fill the block to 10000, and the
  // eleventh is the first to go past it.
  for (int line = 0; line < 11; ++line) block += "craft=crafts.x,1000\n";
  // A full block refuses even a single craft, as this would make 10001.
  block += "craft=crafts.y,1\n";
  WriteSide("s", block);
  const std::int32_t mark = Mark();
  MakeManager();
  ASSERT_EQ(Side(0)->templates.size(), 1u);
  EXPECT_EQ(Side(0)->templates[0]->units.size(), 10000u);
  std::vector<std::string> warnings;
  for (const std::string& line : LinesSince(mark)) {
    if (line.rfind("Affiliation file", 0) == 0) warnings.push_back(line);
  }
  const std::string skipped =
      "Affiliation file affiliations.s: \"craft=crafts.x,1000\" skipped: "
      "at most 10000 crafts per fleet block";
  // Two lines were refused, so two warnings are expected, in file order; the ten accepted lines
  // are silent.
  EXPECT_EQ(warnings, (std::vector<std::string>{
                          skipped,
                          "Affiliation file affiliations.s: \"craft=crafts.y,1\" skipped: "
                          "at most 10000 crafts per fleet block"}));
}

// From the centre (10, 10), a_west and b_east are both 2 away, and the tie goes to a_west. d_far
// is about 28.3 away, outside the radius of 20. c_origin is only about 14.1 away, yet a star
// system at (0, 0) gets no fleet.
TEST_F(SimAffiliationTest, TheHomeFleetIsTheNearestSystemOfTheAreaTheEarlierOnATie) {
  WriteStar("a_west", 8, 10);
  WriteStar("b_east", 12, 10);
  WriteStar("c_origin", 0, 0);
  WriteStar("d_far", 30, 30);
  LoadGalaxy();
  WriteSide("s");
  WriteHome("s", 10, 10, 20);
  MakeManager();
  EXPECT_EQ(FleetNames(*Side(0)), (std::vector<std::string>{"a_west", "b_east"}));
  ASSERT_NE(Side(0)->homeFleet, nullptr);
  EXPECT_EQ(Side(0)->homeFleet->GetName(), std::string("a_west"));
  // The manager publishes the home system's name and the side's id as campaign variables prefixed
  // with the side's name.
  EXPECT_EQ(Text("s_home"), "a_west");
  EXPECT_EQ(Number("s_id"), std::to_string(Side(0)->GetId()));
  EXPECT_EQ(Side(0)->battleAffiliation->homeStarSystem, Side(0)->homeFleet->starSystem);
}

// a_home is 4 away from the centre of the second side's area, well within its radius of 10, but it
// is the first side's home and so gets no fleet of the second. The third side has no home area, so
// its template is not placed anywhere.
TEST_F(SimAffiliationTest, AnotherSidesHomeIsLeftOutAndASideWithoutHomePlacesNothing) {
  WriteStar("a_home", 10, 10);
  WriteStar("b_home", 14, 10);
  LoadGalaxy();
  WriteSide("first");
  WriteSide("second", "BLOCK\ntype=fleet\ncraft=crafts.x\n");
  WriteSide("third", "BLOCK\ntype=fleet\ncraft=crafts.x\n");
  WriteHome("first", 10, 10, 1);
  WriteHome("second", 14, 10, 10);
  MakeManager();
  EXPECT_EQ(FleetNames(*Side(1)), (std::vector<std::string>{"b_home"}));
  EXPECT_EQ(Side(2)->homeFleet, nullptr);
  EXPECT_EQ(Text("third_home"), "");
  manager->StartSimulation();
  EXPECT_TRUE(Side(2)->fleets.empty());
}

// From h the walk takes a first and reaches b through it, so b gets the 0.5 of a second step
// although h also connects to it directly. Swapping the connection lines of h would change which
// of the two comes second.
TEST_F(SimAffiliationTest, WeightsFollowTheFirstPathOfTheDepthFirstWalk) {
  WriteStar("a", 11, 10, "connection=h\nconnection=b\n");
  WriteStar("b", 10, 11, "connection=h\nconnection=a\n");
  WriteStar("h", 10, 10, "connection=a\nconnection=b\n");
  LoadGalaxy();
  WriteSide("s");
  WriteHome("s", 10, 10, 5);
  MakeManager();
  EXPECT_FLOAT_EQ(Side(0)->FindFleetByName("h")->weight, 1.0f);
  EXPECT_FLOAT_EQ(Side(0)->FindFleetByName("a")->weight, 1.0f);
  EXPECT_FLOAT_EQ(Side(0)->FindFleetByName("b")->weight, 0.5f);
}

// One group of 3000 fits in 5000 and leaves 2000; two fit in 7000 and leave 1000; the last budget
// of -4000 buys none. c_lone is inside the area but has no connection, hence its weight of -1.
TEST_F(SimAffiliationTest, BudgetsShareTheStrengthByWeightAndCarryWhatIsLeft) {
  WriteStar("a_home", 10, 10, "connection=b_near\n");
  WriteStar("b_near", 12, 10, "connection=a_home\n");
  WriteStar("c_lone", 10, 13);
  LoadGalaxy();
  WriteUnitType("big", 3000.0f);
  WriteSide("s", "BLOCK\ntype=worldsim\ncms=5000\nBLOCK\ntype=fleet\ncraft=crafts.big\n");
  WriteHome("s", 10, 10, 5);
  MakeManager();
  // Weights 1, 1, -1: budgets 5000, 5000 + 2000 carried, -5000 + 1000 carried.
  manager->StartSimulation();
  EXPECT_EQ(GroupCounts(*Side(0)), (std::vector<std::size_t>{1, 2, 0}));
  // Each drawn group is named after its template (here nameless) and its number.
  const SimGroup& group = *Side(0)->fleets[1]->groups[1];
  // Numbers run on through the fleets of the side: group.1 is in the first fleet, group.2 and
  // group.3 in the second. Units of a drawn group are numbered from 1, so here even the first unit
  // has a name.
  EXPECT_EQ(group.GetName(), std::string("group.3"));
  EXPECT_EQ(group.units[0]->GetName(), std::string("group.3-1"));
  EXPECT_EQ(Side(0)->fleets[0]->groups[0]->GetName(), std::string("group.1"));
}

// Each of the other three templates fails one condition: "never" has weight 0, "free" costs
// nothing, and "advanced" is level 3 against the side's 2.
TEST_F(SimAffiliationTest, LevelCostAndWeightDecideWhichTemplatesAreDrawn) {
  WriteStar("home", 10, 10);
  LoadGalaxy();
  // Cost and level equal the side's strength of 100 and level of 2, so both limits have to be
  // inclusive for this one to be drawn.
  WriteUnitType("exact", 100.0f, 2.0f);
  WriteUnitType("free", 0.0f);
  WriteUnitType("advanced", 10.0f, 3.0f);
  // Cheap enough to fit the budget ten times, so that its template's weight of 0 is what keeps it
  // out.
  WriteUnitType("cheap", 10.0f);
  WriteSide("s",
            "BLOCK\ntype=worldsim\ncms=100\ntl=2\n"
            "BLOCK\ntype=fleet\nname=never\nweight=0\ncraft=crafts.cheap\n"
            "BLOCK\ntype=fleet\nname=free\ncraft=crafts.free\n"
            "BLOCK\ntype=fleet\nname=advanced\ncraft=crafts.advanced\n"
            "BLOCK\ntype=fleet\nname=exact\ncraft=crafts.exact\n");
  WriteHome("s", 10, 10, 1);
  MakeManager();
  manager->StartSimulation();
  // Only the template of cost 100 at level 2 can be drawn (a cost of 0 would never end); it
  // takes the whole budget.
  ASSERT_EQ(GroupCounts(*Side(0)), (std::vector<std::size_t>{1}));
  EXPECT_EQ(Side(0)->fleets[0]->groups[0]->units[0]->unitConfig, "crafts.exact");
}

// A strength far beyond the crafts' cost (a typing slip of a few zeros) would fill the memory
// with groups: the side stops at the bound with one console line.
TEST_F(SimAffiliationTest, AStrengthBuyingMoreThanTheBoundStopsThereWithOneLine) {
  // With a single star system the whole strength goes to one fleet: 100000 at a cost of 1 would
  // buy ten times the bound.
  WriteStar("home", 10, 10);
  LoadGalaxy();
  WriteUnitType("cheap", 1.0f);
  WriteSide("s", "BLOCK\ntype=worldsim\ncms=100000\nBLOCK\ntype=fleet\ncraft=crafts.cheap\n");
  WriteHome("s", 10, 10, 1);
  MakeManager();
  // Taken after MakeManager, since this warning comes from StartSimulation and not from reading
  // the files.
  const std::int32_t mark = Mark();
  manager->StartSimulation();
  std::size_t crafts = 0;
  // The template holds one craft, so counting groups counts crafts.
  for (const std::size_t count : GroupCounts(*Side(0))) crafts += count;
  EXPECT_EQ(crafts, SimAffiliation::kMaxDrawnCrafts);
  std::vector<std::string> warnings;
  for (const std::string& line : LinesSince(mark)) {
    if (line.rfind("Affiliation s", 0) == 0) warnings.push_back(line);
  }
  EXPECT_EQ(warnings, (std::vector<std::string>{"Affiliation s: its strength (cms) buys more "
                                                "than 10000 crafts; the rest is left unspent"}));
}

// The home system still gets its fleet, so the expected list is a single 0 and not empty.
TEST_F(SimAffiliationTest, OnlyWeightZeroCandidatesPlaceNothing) {
  WriteStar("home", 10, 10);
  LoadGalaxy();
  WriteSide("s", "BLOCK\ntype=fleet\nweight=0\ncraft=crafts.x\n");
  WriteHome("s", 10, 10, 1);
  MakeManager();
  manager->StartSimulation();
  EXPECT_EQ(GroupCounts(*Side(0)), (std::vector<std::size_t>{0}));
}

TEST_F(SimAffiliationTest, PickNameGivesUnknownOnlyForTheLargestDraw) {
  WriteSide("s", "BLOCK\ntype=names\nship=Only\n");
  MakeManager();
  unsigned seed = 1;
  // Looks for a seed whose first draw is 32767. The loop has no upper limit and relies on such a
  // seed existing.
  for (;; ++seed) {
    plat::Srand(seed);
    if (plat::Rand() == 32767) break;
  }
  // Seeds again because the search has already used up the draw that PickName must get.
  plat::Srand(seed);
  EXPECT_EQ(Side(0)->PickName(), "Unknown");
  plat::Srand(seed + 1);
  EXPECT_EQ(Side(0)->PickName(), "Only");
  SimAffiliation* bare = Side(0);
  // The two lists run in parallel, one use count per name, so they are emptied together.
  bare->names.clear();
  bare->nameUses.clear();
  // With no names to choose from the answer is "Unknown" whatever the draw.
  EXPECT_EQ(bare->PickName(), "Unknown");
}

TEST_F(SimAffiliationTest, PickedNamesNeverRepeatANameDrawnAgainCarriesItsUseNumber) {
  WriteSide("s", "BLOCK\ntype=names\nship=Harrier\nship=Lance\nship=Lance of Vessen\n");
  MakeManager();
  const std::set<std::string> names = {"Harrier", "Lance", "Lance of Vessen"};
  std::set<std::string> drawn;
  // Nine picks from three names force at least six repeats, so the numbering is sure to be
  // exercised.
  for (int pick = 0; pick < 9; ++pick) {
    const std::string name = Side(0)->PickName().GetText();
    EXPECT_TRUE(drawn.insert(name).second) << name;
    // Splits at the last space, because a name may hold spaces itself: "Lance of Vessen 2" gives
    // "Lance of Vessen" and 2.
    const std::size_t space = name.rfind(' ');
    // The whole name is tried first. That keeps std::stoi away from an unnumbered name, where it
    // would throw on text such as "Vessen".
    EXPECT_TRUE(names.contains(name) ||
                (names.contains(name.substr(0, space)) && std::stoi(name.substr(space + 1)) >= 2))
        << name;
  }
  const std::vector<std::int32_t>& uses = Side(0)->nameUses;
  // Every pick adds one use to some name, so the counts sum to the number of picks.
  EXPECT_EQ(std::accumulate(uses.begin(), uses.end(), 0), 9);
}

// The head's relations hold from the simulation's start, and through a later reset of the sides
// (a second star system loaded in the run keeps the world simulation it has).
TEST_F(SimAffiliationTest, RelationsOfTheHeadHoldAlsoAfterTheSidesAreReset) {
  // No side is called "nobody"; that line must not disturb the relations before it.
  WriteSide("a", "enemy=b\nally=c\nenemy=nobody\n");
  WriteSide("b");
  WriteSide("c");
  MakeManager();
  // The first pass checks the relations as the manager set them, the second after
  // ResetAffiliations, with the same manager still in place.
  for (int reset = 0; reset < 2; ++reset) {
    SCOPED_TRACE(reset);
    // Fetched anew in each pass, because the reset between them may replace the battle-level
    // sides.
    const Affiliation* a = Side(0)->battleAffiliation;
    EXPECT_TRUE(a->IsEnemy(Side(1)->battleAffiliation));
    EXPECT_FALSE(Side(1)->battleAffiliation->IsEnemy(a));  // one-way
    EXPECT_TRUE(a->IsAlly(Side(2)->battleAffiliation));
    EXPECT_FALSE(a->IsEnemy(Side(2)->battleAffiliation));
    ResetAffiliations(*engine);
  }
}

using SimAffiliationDeathTest = SimAffiliationTest;

// ResetAffiliations is deliberately not called after the file is written, so the manager reads a
// head with no battle-level side to match. EXPECT_EXIT runs its statement in a child process,
// where the hook sends the box's text to stderr for the pattern to match.
TEST_F(SimAffiliationDeathTest, ASideWithoutItsBattleLevelAffiliationEndsWithTheFatalCode) {
  WriteSide("ghost");
  EXPECT_EXIT(
      {
        plat::win::SetMessageBoxHook(
            [](const char*, const char* text) { std::fprintf(stderr, "box: %s\n", text); });
        AffiliationManager lost;
      },
      ::testing::ExitedWithCode(2),
      R"(box: Affiliation ghost not found \(the head's name in scripts\\affiliations\\ghost\.ini;)");
}

// Battle-level sides are registered under their file names: a head "name" that differs from the
// file's is a fatal data error whose box names the file to mend.
TEST_F(SimAffiliationDeathTest, AHeadNameOtherThanTheFileNameEndsNamingTheFile) {
  // Written directly, because WriteSide gives the head the same name as the file.
  WriteScript("affiliations/raiders.ini", "type=head\nname=raider\n");
  // Registers the side as "raiders", so the lookup of "raider" fails on the name and not for want
  // of a reset.
  ResetAffiliations(*engine);
  EXPECT_EXIT(
      {
        plat::win::SetMessageBoxHook(
            [](const char*, const char* text) { std::fprintf(stderr, "box: %s\n", text); });
        AffiliationManager lost;
      },
      ::testing::ExitedWithCode(2),
      R"(box: Affiliation raider not found \(the head's name in scripts\\affiliations\\raiders\.ini;)");
}

// The same exit taken part way through the sides, after the second one's templates: with the exit
// turned into an exception (as the fuzz targets turn it), what was read before it goes with the
// unwinding. The sanitizer build's leak check sees anything left.
TEST_F(SimAffiliationTest, AFatalHeadAfterTheTemplatesLeavesNothingOfTheSidesRead) {
  WriteUnitType("x", 1.0f);
  WriteSide("a", "BLOCK\ntype=fleet\nname=first\ncraft=crafts.x,2\n");
  // The second head block renames the side to "nobody" after its template of three crafts is read,
  // and by then side "a" is complete.
  WriteScript("affiliations/b.ini",
              "type=head\nname=b\nBLOCK\ntype=fleet\nname=t\ncraft=crafts.x,3\n"
              "BLOCK\ntype=head\nname=nobody\n");
  ResetAffiliations(*engine);
  plat::win::SetMessageBoxHook([](const char*, const char*) {});
  // Throwing from the hook brings control back to this test, where a real exit would end the
  // process.
  plat::SetExitHook([](int code, plat::ExitKind) { throw code; });
  // Tells a run that raised no exit apart from one that ended with a code.
  int code = -1;
  try {
    // The exception leaves the constructor, so C++ does not run the destructor of this object;
    // what was read has to be released by its members and locals as the stack unwinds.
    AffiliationManager lost;
  } catch (int thrown) {
    code = thrown;
  }
  // The fixture does not remove these hooks, so leaving them set would affect the tests that
  // follow.
  plat::SetExitHook(nullptr);
  plat::win::SetMessageBoxHook(nullptr);
  EXPECT_EQ(code, 2);
}

}  // namespace
