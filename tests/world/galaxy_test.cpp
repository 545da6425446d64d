// The galaxy of the star-system folder, the hyperspace portals and the hyperspace link.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/world/star_system_fixture.h"
#include "world/nav_point.h"

namespace {

using ::testing::ElementsAre;

// Tests write small star-system files, load the galaxy from them and compare the records, the
// world's objects or the console lines printed after a Mark.
class GalaxyTest : public StarSystemTest {
 protected:
  // Builds the head block of a star-system file. The full name is the name plus " system", which
  // is the line a load prints for it. The text in more is appended to the same block, so its keys
  // belong to the head until a BLOCK line, and it must end in a newline if a BLOCK follows.
  static std::string Head(const std::string& name, const std::string& more = "") {
    return "type=head\nclass=system\nname=" + name + "\nfullname=" + name + " system\n" + more;
  }
  // Counts the lines since the mark that equal the text in full; a line that merely contains it
  // does not count.
  std::int32_t CountLines(std::int32_t mark, const std::string& text) const {
    const auto lines = LinesSince(mark);
    return static_cast<std::int32_t>(std::count(lines.begin(), lines.end(), text));
  }
};

// With no record at all, even the empty name finds nothing. That differs from a folder with a
// nameless file, where the empty name finds that file's record.
TEST_F(GalaxyTest, AnEmptyFolderMakesAGalaxyWithoutStarSystems) {
  Galaxy* galaxy = LoadGalaxy();
  EXPECT_TRUE(galaxy->GetStarSystems().empty());
  EXPECT_EQ(galaxy->FindStarSystem("anything"), nullptr);
  EXPECT_EQ(galaxy->FindStarSystem(""), nullptr);
  EXPECT_EQ(world->GetHyperspaceLink(), nullptr);
}

TEST_F(GalaxyTest, EachFileGivesAStarSystemAndItsFullNameInWhite) {
  // The file b is written before a, yet the lines are expected as alpha, then beta: the order of
  // writing does not decide the order of the load.
  WriteSystem("b", Head("beta",
                        "x=3.5\ny=-2\nsection=outer\nsection-name=Outer\ncluster=c1\n"
                        "discovered=0\nvisible=0\nhyperspace=1\n") +
                       "BLOCK\ntype=sun\nsize=2.5\nsun-color=255000000\n");
  WriteSystem("a", Head("alpha"));
  // Green is set first so that the test can tell the load's own white from a colour left over, and
  // can see the console's colour put back afterwards.
  engine->console->SetColor(Color(0.0f, 1.0f, 0.0f));
  const std::int32_t mark = Mark();
  Galaxy* galaxy = LoadGalaxy();
  EXPECT_THAT(LinesSince(mark), ElementsAre("alpha system", "beta system"));
  EXPECT_FLOAT_EQ(engine->console->GetLine(mark).color.g, 1.0f);
  // White and the green set above share a green channel of 1, so red is the channel that tells
  // them apart: 1 in the printed line, 0 again in the console's colour after the load.
  EXPECT_FLOAT_EQ(engine->console->GetLine(mark).color.r, 1.0f);
  EXPECT_FLOAT_EQ(engine->console->GetColor().r, 0.0f);
  StarSystem* beta = galaxy->FindStarSystem("beta");
  ASSERT_NE(beta, nullptr);
  EXPECT_STREQ(beta->fileName.GetText(), "b");
  // The head gives x and y but no z, which stays 0.
  EXPECT_EQ(Parts(beta->galaxyPosition), (std::vector<float>{3.5f, -2.0f, 0.0f}));
  EXPECT_STREQ(beta->section.GetText(), "outer");
  EXPECT_STREQ(beta->sectionName.GetText(), "Outer");
  EXPECT_STREQ(beta->cluster.GetText(), "c1");
  EXPECT_EQ(beta->discovered, 0);
  EXPECT_EQ(beta->visible, 0);
  EXPECT_EQ(beta->hyperspace, 1);
  EXPECT_FLOAT_EQ(beta->sunSize, 2.5f);
  ASSERT_NE(beta->flareMaterial, nullptr);
  // The sun colour 255000000 comes out as pure red: 1, 0, 0.
  EXPECT_EQ(Parts(beta->flareMaterial->GetColor()), (std::vector<float>{1.0f, 0.0f, 0.0f}));
  StarSystem* alpha = galaxy->FindStarSystem("alpha");
  // The alpha file has no sun block and no section key, so its sun size is 0 and its section is
  // the default "unnamed".
  EXPECT_FLOAT_EQ(alpha->sunSize, 0.0f);
  EXPECT_STREQ(alpha->section.GetText(), "unnamed");
}

TEST_F(GalaxyTest, AFileWithoutAHeadKeepsTheDefaults) {
  // The file starts straight with a sun, so no head key is ever given. It still makes a record,
  // and every value checked below is a default.
  WriteSystem("bare", "type=sun\nsize=1\n");
  Galaxy* galaxy = LoadGalaxy();
  ASSERT_EQ(galaxy->GetStarSystems().size(), 1u);
  StarSystem* bare = galaxy->GetStarSystems()[0];
  EXPECT_STREQ(bare->GetName(), "");
  EXPECT_EQ(Parts(bare->galaxyPosition), (std::vector<float>{100.0f, 100.0f, 0.0f}));
  EXPECT_STREQ(bare->section.GetText(), "unnamed");
  EXPECT_STREQ(bare->cluster.GetText(), "unnamed");
  EXPECT_STREQ(bare->sectionName.GetText(), "Unnamed");
  EXPECT_EQ(bare->visible, 1);
  // The record's name is empty, so a lookup of the empty name matches it. Code that looks up a
  // name it may not have can therefore get a real system back.
  EXPECT_EQ(galaxy->FindStarSystem(""), bare);
}

TEST_F(GalaxyTest, TheFirstListedOfTwoSystemsWithOneNameIsFound) {
  // Both heads claim the name "twin", so the file name is what shows which record the lookup
  // returned.
  WriteSystem("one", Head("twin"));
  WriteSystem("two", Head("twin"));
  Galaxy* galaxy = LoadGalaxy();
  ASSERT_NE(galaxy->FindStarSystem("twin"), nullptr);
  EXPECT_STREQ(galaxy->FindStarSystem("twin")->fileName.GetText(), "one");
}

TEST_F(GalaxyTest, ConnectionsResolveToKnownSystemsAndAreAllDrawn) {
  // The link to beta names a system whose file is listed after alpha's, so targets cannot be
  // settled while alpha alone has been read. The link to "nowhere" has no file at all.
  WriteSystem("a", Head("alpha", "connection=beta\nconnection=nowhere\n"));
  WriteSystem("b", Head("beta", "connection=alpha\n"));
  Galaxy* galaxy = LoadGalaxy();
  StarSystem* alpha = galaxy->FindStarSystem("alpha");
  StarSystem* beta = galaxy->FindStarSystem("beta");
  const auto& connections = alpha->GetConnections();
  ASSERT_EQ(connections.size(), 2u);
  EXPECT_EQ(connections[0]->owner, alpha);
  EXPECT_EQ(connections[0]->target, beta);
  EXPECT_STREQ(connections[0]->ownerName.GetText(), "alpha");
  // A link to an unknown system stays in the list with a null target, so the list has 2 entries
  // and whoever walks it must check the target.
  EXPECT_EQ(connections[1]->target, nullptr);
  EXPECT_EQ(connections[0]->drawFlag, 1);
  EXPECT_EQ(beta->GetConnections()[0]->drawFlag, 1);
  // The result has three values, not two: 0 for no connection, 1 for a connection whose draw flag
  // is 0, and 2 for one whose flag is set. Clearing the flag below turns the 2 into a 1, and the
  // connection itself remains.
  EXPECT_EQ(alpha->HasConnectionTo("beta"), 2);
  EXPECT_EQ(alpha->HasConnectionTo("gamma"), 0);
  alpha->SetConnectionFlag("beta", 0);
  EXPECT_EQ(alpha->HasConnectionTo("beta"), 1);
}

// The renderer's materials.
std::int32_t MaterialCount(IHalcyx3D* renderer) {
  std::int32_t count = 0;
  RenderIterator<RenderMaterial>* it = renderer->GetMaterialIterator();
  for (; !it->AtEnd(); it->Next()) ++count;
  // The iterator is released through its own Delete once the walk is over, after the count has
  // been taken.
  it->Delete(1);
  return count;
}

// Each new game runs loadgalaxy again: the files are read into the records (and flare
// materials) the first reading made, which the worlds and jump points still point at.
TEST_F(GalaxyTest, RepeatedLoadsReuseTheRecordsAndTheirMaterials) {
  WriteSystem(
      "a", Head("alpha", "connection=beta\n") + "BLOCK\ntype=sun\nsize=2\nsun-color=255000000\n");
  WriteSystem("b", Head("beta", "connection=alpha\n"));
  // The console command makes its galaxy through this factory, so it has to be set before the
  // first loadgalaxy.
  Factories().createGalaxy = CreateGalaxy;
  engine->ExecuteConsoleCommand("loadgalaxy");
  StarSystem* alpha = FindStarSystem("alpha");
  ASSERT_NE(alpha, nullptr);
  // This entry is left on the record on purpose: the reading after it must empty the list, or a
  // new game would inherit the files of the old one.
  alpha->AddPendingObject("left-over");
  // Both counts are taken after the first load, so the later ones measure what repeated loads add.
  const std::int32_t materials = MaterialCount(engine->renderer);
  const std::size_t records = KeptStarSystemCount();
  EXPECT_EQ(records, 2u);
  // The next reading sees what changed in the files.
  WriteSystem("b", Head("beta", "connection=alpha\nconnection=gamma\nsection=edge\n"));
  WriteSystem("c", Head("gamma"));
  // The files were changed behind the file layer's cache. It is cleared so that the next load
  // reads the new b and finds c.
  plat::fs::ClearCache();
  engine->ExecuteConsoleCommand("loadgalaxy");
  const std::int32_t materialsAfterSecond = MaterialCount(engine->renderer);
  // One material more is gamma's: each new record brings one, even without a sun block. The
  // records grow from 2 to 3 in the same step, while alpha and beta add nothing.
  EXPECT_EQ(materialsAfterSecond, materials + 1);
  EXPECT_EQ(KeptStarSystemCount(), records + 1);
  // Eight more loads of unchanged files would show a leak of even one record or material a load as
  // a growth of 8.
  for (int i = 0; i < 8; ++i) engine->ExecuteConsoleCommand("loadgalaxy");
  EXPECT_EQ(MaterialCount(engine->renderer), materialsAfterSecond);
  EXPECT_EQ(KeptStarSystemCount(), records + 1);

  Galaxy* galaxy = CurrentGalaxy();
  // The pointer was taken after the first of ten loads and must still be the record the latest
  // galaxy finds.
  EXPECT_EQ(galaxy->FindStarSystem("alpha"), alpha);
  EXPECT_EQ(alpha->GetGalaxy(), galaxy);
  EXPECT_TRUE(alpha->GetPendingObjects().empty());
  EXPECT_EQ(Parts(alpha->flareMaterial->GetColor()), (std::vector<float>{1.0f, 0.0f, 0.0f}));
  // The list is filled anew by each reading. Were it appended to, alpha would have ten connections
  // by now instead of 1.
  ASSERT_EQ(alpha->GetConnections().size(), 1u);
  StarSystem* beta = galaxy->FindStarSystem("beta");
  EXPECT_EQ(alpha->GetConnections()[0]->target, beta);
  EXPECT_STREQ(beta->section.GetText(), "edge");
  ASSERT_EQ(beta->GetConnections().size(), 2u);
  EXPECT_EQ(beta->GetConnections()[1]->target, galaxy->FindStarSystem("gamma"));
}

TEST_F(GalaxyTest, JumpPointsStoreTheFileNameOfTheSystemTheyName) {
  WriteSystem("file-b", Head("beta"));
  LoadGalaxy();
  // This file is written after the galaxy was loaded, so the galaxy has no record for it. That is
  // why the world's star system is null at the end, although its gates can still find beta.
  WriteSystem("here", Head("here") +
                          "BLOCK\ntype=jumppoint\nname=j1\nstarsystem=beta\nBLOCK\n"
                          "type=jumppoint\nname=j2\nstarsystem=unknown\nBLOCK\n"
                          "type=jumppoint\nname=j3\n");
  world->LoadObjectFile("starsystems.here", nullptr);
  JumpPoint* j1 = AsJumpPoint(world->FindObjectByName("j1"));
  ASSERT_NE(j1, nullptr);
  // The gate names the system by its head name, "beta", but keeps the file name, "file-b", which
  // is what a world is loaded by.
  EXPECT_STREQ(j1->destinationSystemName.GetText(), "file-b");
  EXPECT_EQ(j1->destinationSystem, static_cast<Galaxy*>(engine->galaxy)->FindStarSystem("beta"));
  JumpPoint* j2 = AsJumpPoint(world->FindObjectByName("j2"));
  // A name that matches no record is kept as written, with a null system beside it.
  EXPECT_STREQ(j2->destinationSystemName.GetText(), "unknown");
  EXPECT_EQ(j2->destinationSystem, nullptr);
  JumpPoint* j3 = AsJumpPoint(world->FindObjectByName("j3"));
  EXPECT_STREQ(j3->destinationSystemName.GetText(), "");
  EXPECT_STREQ(j3->destinationJumpPointName.GetText(), "");
  // The world found its own star system by its head name.
  EXPECT_EQ(world->GetStarSystem(), nullptr);
}

// Loading the galaxy checks each gate's star system once: a head name or a file name leads
// somewhere; a gate to a system that does not exist gets one warning naming it and its file.
TEST_F(GalaxyTest, GatesToStarSystemsThatDoNotExistAreNamedWithTheirFile) {
  WriteSystem("file-b", Head("beta"));
  // Four gates cover the cases: a head name, a file name, a name that matches neither, and no star
  // system at all. The last is no error and gets no warning.
  WriteSystem("here", Head("here") +
                          "BLOCK\ntype=jumppoint\nname=by-name\nstarsystem=beta\nBLOCK\n"
                          "type=jumppoint\nname=by-file\nstarsystem=file-b\nBLOCK\n"
                          "type=jumppoint\nname=lost\nstarsystem=ghost\nBLOCK\n"
                          "type=jumppoint\nname=plain\n");
  const std::int32_t mark = Mark();
  LoadGalaxy();
  // The warning comes after the names of both systems, and its text gives the gate, the file and
  // the missing system, so the line can be acted on without the game running.
  EXPECT_EQ(LinesSince(mark),
            (std::vector<std::string>{"beta system", "here system",
                                      "Warning: gate 'lost' in starsystems\\here.ini leads to the "
                                      "star system 'ghost', which does not exist"}));
  // The warning goes to the console and raises no message box.
  EXPECT_TRUE(boxes.empty());
  // A second load reads the files afresh and warns once more, not twice.
  const std::int32_t again = Mark();
  LoadGalaxy();
  // Two system names and one warning make 3 lines; a check left over from the first load would add
  // a fourth.
  EXPECT_EQ(LinesSince(again).size(), 3u);
}

TEST_F(GalaxyTest, AHyperspaceWorldHasAPortalForEachVisibleSystemOfItsSection) {
  // Alpha and beta are the two that qualify. Gamma is in the section but hidden, delta is in
  // another section, epsilon has the default section, and the hyperspace system itself is hidden.
  WriteSystem("a", Head("alpha", "section=inner\nx=1\ny=2\n"));
  WriteSystem("b", Head("beta", "section=inner\nx=3\ny=4\n"));
  WriteSystem("c", Head("gamma", "section=inner\nvisible=0\n"));
  WriteSystem("d", Head("delta", "section=outer\n"));
  WriteSystem("e", Head("epsilon"));
  WriteSystem("hs", Head("hyperspace-inner", "hyperspace=1\nsection=inner\nvisible=0\n"));
  // The portals are made from the galaxy's records, so the galaxy must be loaded before the
  // hyperspace world.
  LoadGalaxy();
  world->LoadObjectFile("starsystems.hs", nullptr);
  JumpPoint* alpha = AsJumpPoint(world->FindObjectByName("alpha"));
  ASSERT_NE(alpha, nullptr);
  EXPECT_STREQ(alpha->GetFullName(), "alpha system");
  // A portal is named after the system's head name but leads to its file name, and it aims at the
  // gate "jp1" there.
  EXPECT_STREQ(alpha->destinationSystemName.GetText(), "a");
  EXPECT_STREQ(alpha->destinationJumpPointName.GetText(), "jp1");
  EXPECT_EQ(alpha->destinationSystem,
            static_cast<Galaxy*>(engine->galaxy)->FindStarSystem("alpha"));
  EXPECT_TRUE(alpha->IsNavigable());
  EXPECT_TRUE(alpha->HasNoCollision());
  EXPECT_EQ(alpha->GetPosition(), PositionFromVector(Vector(1.0f, 2.0f, 0.0f)));
  EXPECT_NE(world->FindObjectByName("beta"), nullptr);
  for (const char* skipped : {"gamma", "delta", "epsilon", "hyperspace-inner"}) {
    EXPECT_EQ(world->FindObjectByName(skipped), nullptr) << skipped;
  }
  // The sun and "middle" stand at the portals' centre.
  const Position centre = PositionFromVector(Vector(2.0f, 3.0f, 0.0f));
  EXPECT_EQ(world->GetSunPosition(), centre);
  WorldObject* middle = Find("middle");
  ASSERT_NE(middle, nullptr);
  EXPECT_EQ(middle->GetPosition(), centre);
  EXPECT_TRUE(middle->IsNavigable());
}

TEST_F(GalaxyTest, SystemsWithoutASectionBelongToTheSectionUnnamed) {
  WriteSystem("a", Head("alpha"));
  // Alpha gives no section and so gets the default "unnamed". The hyperspace file spells that word
  // out, and the two match like any other section.
  WriteSystem("hs", Head("hyperspace", "hyperspace=1\nsection=unnamed\nvisible=0\n"));
  LoadGalaxy();
  world->LoadObjectFile("starsystems.hs", nullptr);
  EXPECT_NE(world->FindObjectByName("alpha"), nullptr);
}

TEST_F(GalaxyTest, WithoutAPortalTheCentreIsTheOrigin) {
  // No system lies in the section "empty", so there are no portals to average. The centre must
  // then fall back to the origin, and "middle" is still made.
  WriteSystem("hs", Head("hyperspace", "hyperspace=1\nsection=empty\nvisible=0\n"));
  LoadGalaxy();
  world->LoadObjectFile("starsystems.hs", nullptr);
  EXPECT_EQ(world->GetSunPosition(), Position());
  ASSERT_NE(Find("middle"), nullptr);
  EXPECT_EQ(Find("middle")->GetPosition(), Position());
}

TEST_F(GalaxyTest, TheLinkIsTheSectionsHyperspaceLoadedOnce) {
  WriteSystem("a", Head("alpha", "section=inner\n"));
  WriteSystem("hsi", Head("hyperspace-inner", "hyperspace=1\nsection=inner\nvisible=0\n"));
  // This system gives no section of its own; it serves the worlds whose section has no hyperspace.
  WriteSystem("hs", Head("hyperspace", "hyperspace=1\nvisible=0\n"));
  LoadGalaxy();
  struct Case {
    const char* section;
    const char* file;
  };
  // The section "outer" has no hyperspace and the third case has an empty one, so both fall back
  // to "hs". The third case therefore meets a world the second has already loaded.
  for (const Case& c : {Case{"inner", "hsi"}, Case{"outer", "hs"}, Case{"", "hs"}}) {
    world->section = c.section;
    const std::int32_t mark = Mark();
    Dimension* link = world->GetHyperspaceLink();
    ASSERT_NE(link, nullptr) << c.section;
    // The world is registered under its file name, "dimension-hsi", not under the head name
    // "hyperspace-inner".
    EXPECT_EQ(engine->FindNamedEntry((std::string("dimension-") + c.file).c_str()), link);
    EXPECT_TRUE(link->hyperspace);
    EXPECT_FALSE(link->ScenesAdopted());
    // A hyperspace world is its own link.
    EXPECT_EQ(link->GetHyperspaceLink(), link);
    EXPECT_EQ(world->GetHyperspaceLink(), link);
    // At most one, not exactly one: the case with the empty section finds "hs" registered by the
    // case before it and reads no file.
    EXPECT_LE(CountLines(mark, std::string("Processing file starsystems.") + c.file + ".ini"), 1);
  }
  // Back to the first section after the link has changed: the earlier world is found again by its
  // registered name, so its file is not read a second time.
  world->section = "inner";
  const std::int32_t mark = Mark();
  world->GetHyperspaceLink();
  EXPECT_EQ(CountLines(mark, "Processing file starsystems.hsi.ini"), 0);
}

TEST_F(GalaxyTest, AHyperspaceWorldRegistersItselfForItsSystem) {
  WriteSystem("hs", Head("hyperspace", "hyperspace=1\nvisible=0\n"));
  LoadGalaxy();
  // The file is loaded straight into the test's world, not through a link. The world must still
  // register itself, or a later request for the link would load a second copy.
  world->LoadObjectFile("starsystems.hs", nullptr);
  EXPECT_EQ(world->GetHyperspaceLink(), world);
  EXPECT_EQ(engine->FindNamedEntry("dimension-hs"), world);
}

TEST_F(GalaxyTest, ASecondGalaxyReadsTheFileIntoTheRecordThatWorldsPointAt) {
  WriteSystem("a", Head("alpha"));
  LoadGalaxy();
  world->LoadObjectFile("starsystems.a", nullptr);
  // This pointer is held across the second load, as a living world would hold it.
  auto* first = AsStarSystem(world->GetStarSystem());
  ASSERT_NE(first, nullptr);
  LoadGalaxy();
  // The world's record is whole, and it is the new galaxy's.
  EXPECT_STREQ(first->GetName(), "alpha");
  EXPECT_STREQ(first->fileName.GetText(), "a");
  EXPECT_EQ(static_cast<Galaxy*>(engine->galaxy)->FindStarSystem("alpha"), first);
  // The record's way back to its galaxy must follow the reload, or it would still point at the
  // first one.
  EXPECT_EQ(first->GetGalaxy(), engine->galaxy);
}

TEST_F(GalaxyTest, PendingObjectFilesLoadIntoTheCurrentWorldOnce) {
  WriteSystem("a", Head("alpha"));
  WriteScript("extra.ini", "type=obj\nname=crate\nconfig=objects.plain\n");
  Galaxy* galaxy = LoadGalaxy();
  StarSystem* alpha = galaxy->FindStarSystem("alpha");
  // Flushing an empty list must leave the world's table as it is.
  alpha->FlushPendingObjects();
  EXPECT_EQ(world->GetTableCount(), 0);
  // The entry is the script's name without its ending: "extra" stands for extra.ini.
  alpha->AddPendingObject("extra");
  alpha->FlushPendingObjects();
  EXPECT_NE(Find("crate"), nullptr);
  EXPECT_TRUE(alpha->GetPendingObjects().empty());
  alpha->FlushPendingObjects();
  // A second flush that loaded the file again would make this 2.
  EXPECT_EQ(world->GetTableCount(), 1);
}

}  // namespace
