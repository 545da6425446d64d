// The star-system loader: the frame of console lines, block selection by label, and the head,
// sun, fog, background, script and console blocks.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "objects/light.h"
#include "objects/model_object.h"
#include "tests/world/star_system_fixture.h"

namespace {

using ::testing::ElementsAre;

// The tests load small star-system files, written into the fixture's scratch folder, and check
// what the load changed in the world, the engine and the console. A file has to be written before
// its load, and the console mark taken before it too, since LinesSince returns only what was
// printed from the mark on. Loads within one test share one world, so what an earlier load set
// stays until something sets it again; several loops therefore reset a field before each case.
class LoaderTest : public StarSystemTest {};

TEST_F(LoaderTest, ProcessingLinesFrameTheLoadWithTheNameAsGiven) {
  WriteSystem("mini", "type=head\nclass=system\nname=mini\n");
  // Both spellings reach the same mini.ini, and the first console line repeats whichever one was
  // passed, without adding or dropping the extension.
  for (const char* name : {"starsystems.mini.ini", "starsystems.mini"}) {
    const std::int32_t mark = Mark();
    EXPECT_TRUE(world->LoadObjectFile(name, nullptr));
    const auto lines = LinesSince(mark);
    // Fatal on a mismatch, because front() and back() on an empty vector would be undefined.
    ASSERT_EQ(lines.size(), 2u) << name;
    EXPECT_EQ(lines.front(), std::string("Processing file ") + name);
    EXPECT_EQ(lines.back(), "File processed.");
    EXPECT_STREQ(world->GetName(), "mini");
  }
  EXPECT_TRUE(engine->worldLoaded);
  EXPECT_FALSE(engine->console->loading);
}

TEST_F(LoaderTest, AFileOfOnlyLabelledBlocksLoadsNothingYetIsProcessed) {
  // Neither block is picked by a load without a selector, since both carry a label. The load still
  // returns true: success means the file was processed, not that a block was taken.
  WriteSystem("labelled",
              "type=obj\nlabel=a\nname=rock\nconfig=objects.plain\nBLOCK\n"
              "type=head\nlabel=b\nclass=system\nname=other\n");
  const std::int32_t mark = Mark();
  EXPECT_TRUE(world->LoadObjectFile("starsystems.labelled", nullptr));
  EXPECT_THAT(LinesSince(mark),
              ElementsAre("Processing file starsystems.labelled", "File processed."));
  // The fixture puts no objects in the world, so zero shows that the rock was not built.
  EXPECT_EQ(world->GetTableCount(), 0);
  // This is the name the fixture gave the world at construction, so the labelled head did not
  // touch it.
  EXPECT_STREQ(world->GetName(), "dimension-test");
  // A selector takes only the blocks of its label.
  EXPECT_TRUE(world->LoadObjectFile("starsystems.labelled.b", nullptr));
  EXPECT_STREQ(world->GetName(), "other");
}

TEST_F(LoaderTest, AMissingFilePrintsNothingAndFails) {
  const std::int32_t mark = Mark();
  EXPECT_FALSE(world->LoadObjectFile("starsystems.nowhere.ini", nullptr));
  EXPECT_TRUE(LinesSince(mark).empty());
  // The fixture makes a new Engine for each test, so no earlier load can have raised this flag.
  EXPECT_FALSE(engine->worldLoaded);
  EXPECT_FALSE(engine->console->loading);
}

TEST_F(LoaderTest, ExtraBlocksFollowTheFilesOwn) {
  WriteSystem("mini", "type=head\nclass=system\nname=mini\n");
  // The extra block ends its lines with \r\n while the file uses \n; both forms must parse. Each
  // head sets the name, so the one applied last shows: "extra" proves the order.
  const ExtraBlocks extra{String("scripts\\campaigns\\mini.ini"),
                          {String("type=head\r\nclass=system\r\nname=extra\r\n")}};
  EXPECT_TRUE(world->LoadObjectFile("starsystems.mini", &extra));
  EXPECT_STREQ(world->GetName(), "extra");
}

TEST_F(LoaderTest, AHeadCountsOnlyWhenItsClassBeginsWithSystem) {
  struct Case {
    const char* kind;
    bool taken;
  };
  // The match is a case-sensitive prefix test: "systems" passes, while "syst" is too short and
  // "System" differs in its first letter.
  for (const Case& c : {Case{"system", true}, Case{"systems", true}, Case{"syst", false},
                        Case{"System", false}, Case{"", false}}) {
    // Without this reset a refused head would find "after" left by the case before it.
    world->SetName("before");
    WriteSystem("kind", std::string("type=head\nclass=") + c.kind + "\nname=after\n");
    world->LoadObjectFile("starsystems.kind", nullptr);
    EXPECT_STREQ(world->GetName(), c.taken ? "after" : "before") << c.kind;
  }
}

TEST_F(LoaderTest, TheHyperspaceFlagIsSetOnlyByAPositiveValue) {
  struct Case {
    const char* value;
    bool set;
  };
  for (const Case& c : {Case{"0", false}, Case{"-1", false}, Case{"2", true}, Case{"1", true}}) {
    // The flag starts as the opposite of the expected result, so the load has to write it in both
    // directions: "0" and "-1" must clear a true flag, not merely leave it alone.
    world->hyperspace = !c.set;
    WriteSystem("hs", std::string("type=head\nclass=system\nname=hs\nhyperspace=") + c.value +
                          "\nsection=nowhere\n");
    world->LoadObjectFile("starsystems.hs", nullptr);
    EXPECT_EQ(world->hyperspace, c.set) << c.value;
    EXPECT_EQ(std::string(world->section.GetText()), "nowhere");
  }
  // Without the key the flag stays.
  world->hyperspace = true;
  // The same file name is written again, so the load must read the new text from disk.
  WriteSystem("hs", "type=head\nclass=system\nname=hs\n");
  world->LoadObjectFile("starsystems.hs", nullptr);
  EXPECT_TRUE(world->hyperspace);
}

TEST_F(LoaderTest, AHeadWithoutANameShowsTheBoxAndLoadingGoesOn) {
  WriteSystem("noname",
              "type=head\nclass=system\nfullname=No Name\nBLOCK\n"
              "type=obj\nname=rock\nconfig=objects.plain\n");
  EXPECT_TRUE(world->LoadObjectFile("starsystems.noname.ini", nullptr));
  // The fixture's message box hook collects caption and text pairs; the text is the second of the
  // pair. The check is fatal because boxes[0] needs an entry.
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].second,
            "Error: star system starsystems.noname.ini does not contain a 'name' attribute in "
            "it's header block");
  EXPECT_STREQ(world->GetName(), "dimension-test");
  // The missing name does not void the rest of the head: the full name is still taken.
  EXPECT_STREQ(world->GetFullName(), "No Name");
  EXPECT_NE(Find("rock"), nullptr);
}

TEST_F(LoaderTest, TheSunLightTakesTheIntensityReadBeforeItsColour) {
  struct Case {
    const char* keys;
    float intensity;
  };
  // Keys act in file order, and light-color applies the intensity read so far. Colour first gives
  // 0, intensity 2 before it gives 2, and a 5 read after it comes too late, so 2 stays.
  for (const Case& c :
       {Case{"light-color=255255255\nlight-intensity=2\n", 0.0f},
        Case{"light-intensity=2\nlight-color=255255255\n", 2.0f},
        Case{"light-intensity=2\nlight-color=255255255\nlight-intensity=5\n", 2.0f}}) {
    WriteSystem("sun", std::string("type=sun\n") + c.keys);
    world->LoadObjectFile("starsystems.sun", nullptr);
    ASSERT_NE(world->GetSunLight(), nullptr);
    EXPECT_FLOAT_EQ(world->GetSunLight()->GetIntensity(), c.intensity) << c.keys;
  }
}

TEST_F(LoaderTest, TheSunOfAStarSystemStandsAtTheOriginWhateverItsCoordinates) {
  // A colour is written as three digits for each channel: 051 gives 51/255 = 0.2, and the middle
  // 128 of 255128000 gives a green of about 0.502.
  WriteSystem("sun",
              "type=sun\nx=5000\ny=-300\nz=70000\nsun-color=255128000\nambient-color=051051051\n"
              "lens-flare=1\n");
  world->LoadObjectFile("starsystems.sun", nullptr);
  EXPECT_EQ(world->GetSunPosition(), Position());
  EXPECT_NEAR(world->GetAmbientColor().r, 0.2f, 1e-6f);
  Light* flare = world->GetLensFlare();
  ASSERT_NE(flare, nullptr);
  EXPECT_NEAR(flare->GetColor().g, 128.0f / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(flare->GetFlareSize(), 5.0f);
  EXPECT_FLOAT_EQ(world->lensFlareSize, 5.0f);
  // The flare stands at a fixed place of its own, neither at the sun's position nor at the
  // coordinates in the file.
  EXPECT_EQ(Coordinates(flare->GetPosition()), (std::vector<double>{-450.0, 0.0, 400.0}));
}

TEST_F(LoaderTest, ASecondSunBlockReusesTheLightAndTheFlare) {
  WriteSystem("suns",
              "type=sun\nlens-flare=1\nlight-intensity=1\nlight-color=255255255\nBLOCK\n"
              "type=sun\nlens-flare=1\nsun-color=000255000\n");
  world->LoadObjectFile("starsystems.suns", nullptr);
  RenderLight* light = world->GetSunLight();
  Light* flare = world->GetLensFlare();
  // The pointers were taken after one full load, so both sun blocks run again here and must keep
  // those objects.
  world->LoadObjectFile("starsystems.suns", nullptr);
  EXPECT_EQ(world->GetSunLight(), light);
  EXPECT_EQ(world->GetLensFlare(), flare);
  // Only the second block names a sun-color, and the kept flare shows it: pure green.
  EXPECT_NEAR(flare->GetColor().g, 1.0f, 1e-6f);
  EXPECT_NEAR(flare->GetColor().r, 0.0f, 1e-6f);
}

TEST_F(LoaderTest, ConsoleBlocksRunTheirLinesInFileOrder) {
  WriteSystem("talk",
              "type=console\nexec=echo one\nother=echo skipped\nexec=echo two\nexec=echo three\n");
  const std::int32_t mark = Mark();
  world->LoadObjectFile("starsystems.talk", nullptr);
  // The echoed lines fall between the two frame lines, so the commands run during the load; the
  // key that is not exec adds nothing.
  EXPECT_THAT(LinesSince(mark), ElementsAre("Processing file starsystems.talk", "one", "two",
                                            "three", "File processed."));
}

TEST_F(LoaderTest, FogAndBackgroundBlocksSetTheEnvironment) {
  WriteSystem("env",
              "type=fog\nfog-color=255000000\nfog-range-min=10\nfog-range-max=900\n"
              "fog-active=1\nBLOCK\ntype=background\nfile=plain\nBLOCK\n"
              "type=hyperspace-background\nfile=box\nBLOCK\ntype=script\n");
  // The world shows its scenes already: the fog and the background reach them at once.
  world->AdoptScenes(world->GetWorldScene(), world->GetScene2D());
  world->LoadObjectFile("starsystems.env", nullptr);
  EXPECT_TRUE(world->IsFogActive());
  ASSERT_NE(world->GetHyperspaceBackground(), nullptr);
  // The object's name is fixed and does not come from the block's file key.
  EXPECT_STREQ(world->GetHyperspaceBackground()->GetName(), "hspcbg");
  RenderScene* scene = world->GetWorldScene();
  Color fog;
  // GetFog fills these through references; starting at zero, a far range of 900 can only have come
  // from the scene.
  float nearest = 0.0f, farthest = 0.0f;
  EXPECT_TRUE(scene->GetFog(fog, nearest, farthest));
  EXPECT_FLOAT_EQ(farthest, 900.0f);
  EXPECT_NE(scene->GetBackground(), nullptr);
}

TEST_F(LoaderTest, TheFirstLoadMakesTheDefaultExplosion) {
  // Setting up the fixture alone registers no such entry, so the one found below comes from the
  // load.
  EXPECT_EQ(engine->FindNamedEntry("expl1"), nullptr);
  WriteSystem("mini", "type=head\nclass=system\nname=mini\n");
  world->LoadObjectFile("starsystems.mini", nullptr);
  zObject* explosion = engine->FindNamedEntry("expl1");
  ASSERT_NE(explosion, nullptr);
  world->LoadObjectFile("starsystems.mini", nullptr);
  // The same pointer after a second load shows that the entry is kept, not built again.
  EXPECT_EQ(engine->FindNamedEntry("expl1"), explosion);
}

}  // namespace
