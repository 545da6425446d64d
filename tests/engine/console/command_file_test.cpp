#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console_fixture.h"
#include "platform/win/messages.h"

namespace {

using CommandFileTest = ConsoleFixture;

// CR LF and LF files run the same lines; comments, empty lines and lines of blanks print
// nothing, and the line after the last line end is not an empty command.
TEST_F(CommandFileTest, CrLfAndLfFilesRunLineByLine) {
  const std::vector<std::string> expected = {"first", "file_var: set to '5'", "last", "5"};
  for (const char* file : {"crlf.cfg", "lf.cfg"}) {
    console->SetColor(kWhite);
    EXPECT_EQ(Texts(Run((std::string("exec(") + file + ")").c_str())), expected) << file;
  }
}

TEST_F(CommandFileTest, StartUpReaderRunsTheSameFile) {
  const std::int32_t first = console->GetLineCount();
  engine->ExecuteConsoleFile("crlf.cfg");
  EXPECT_EQ(Texts(LinesFrom(first)),
            (std::vector<std::string>{"first", "file_var: set to '5'", "last", "5"}));
}

TEST_F(CommandFileTest, LastLineWithoutLineEndRuns) {
  const std::vector<std::string> lines = Texts(Run("exec(noend.cfg)"));
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front(), "vid_xres: '1024'");
}

TEST_F(CommandFileTest, NestedFilesRunInPlace) {
  EXPECT_EQ(Texts(Run("exec(outer.cfg)")),
            (std::vector<std::string>{"outer start", "inner", "outer end"}));
}

// A file that runs itself stops at sixteen files deep with one red line, and the files below
// finish normally.
TEST_F(CommandFileTest, SelfRunningFileStopsAtTheNestingLimit) {
  const std::vector<PrintedLine> lines = Run("exec(self.cfg)");
  ASSERT_EQ(lines.size(), 17u);
  for (std::size_t i = 0; i < 16; ++i) EXPECT_EQ(lines[i].text, "again");
  EXPECT_EQ(lines[16].text, "Command file self.cfg not run: command files nest at most 16 deep");
  EXPECT_TRUE(SameColor(lines[16].color, kRed));
  // The limit counts open files only: the next exec starts from the top again.
  EXPECT_EQ(Run("exec(self.cfg)").size(), 17u);
}

// A file that runs itself twice would run 65,535 files within the depth limit: one file run
// from outside runs at most 1,000 others, says so once, and the next exec has its own count.
TEST_F(CommandFileTest, FilesThatRunEachOtherSeveralTimesStopAfterAThousand) {
  for (int pass = 0; pass < 2; ++pass) {
    const std::vector<PrintedLine> lines = Run("exec(twice.cfg)");
    int echoes = 0, budget = 0;
    for (const PrintedLine& line : lines) {
      echoes += line.text == "twice";
      if (line.text == "Command file twice.cfg not run: a command file runs at most 1000 others") {
        ++budget;
        EXPECT_TRUE(SameColor(line.color, kRed));
      }
    }
    EXPECT_EQ(echoes, 1001) << pass;
    EXPECT_EQ(budget, 1) << pass;
  }
}

// The console takes window messages between the lines it prints while loading: once it has
// taken the quit (the window closed, a quit signal), no further line of the file, of the files
// that run it, or of the lines run as its last, runs.
TEST_F(CommandFileTest, AQuitTakenWhileAFileRunsStopsTheLinesLeft) {
  console->loading = true;
  PostQuitMessage(0);
  const std::int32_t first = console->GetLineCount();
  engine->ExecuteConsoleFile("outer.cfg", {"echo after"});
  EXPECT_EQ(Texts(LinesFrom(first)), (std::vector<std::string>{"outer start"}));
  EXPECT_TRUE(engine->quitRequested);
}

TEST_F(CommandFileTest, MissingFileShowsTheReadBoxAndRunsNothing) {
  EXPECT_TRUE(Run("exec(missing.cfg)").empty());
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_NE(boxes[0].find("Script read failed"), std::string::npos);
}

}  // namespace
