#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "platform/fs/fs.h"
#include "platform/win/clock.h"
#include "platform/win/exit.h"
#include "platform/win/keyboard_text.h"
#include "platform/win/messagebox.h"
#include "platform/win/options.h"

namespace {

TEST(MessageBox, PrintsCaptionAndTextAndCallsHook) {
  std::vector<std::pair<std::string, std::string>> boxes;
  plat::win::SetMessageBoxHook(
      [&](const char* caption, const char* text) { boxes.emplace_back(caption, text); });
  testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBoxA(nullptr, "Script read failed", "OV:V error", MB_OK), IDOK);
  const std::string err = testing::internal::GetCapturedStderr();
  plat::win::SetMessageBoxHook(nullptr);
  EXPECT_EQ(err, "OV:V error: Script read failed\n");
  ASSERT_EQ(boxes.size(), 1u);
  EXPECT_EQ(boxes[0].first, "OV:V error");
  EXPECT_EQ(boxes[0].second, "Script read failed");
}

TEST(MessageBox, HeadlessRunsShowNoDialog) {
  plat::win::SetHeadless(true);
  EXPECT_FALSE(plat::win::DialogsAllowed());
  plat::win::SetHeadless(false);
}

TEST(MapVirtualKey, ScanCodesToVirtualKeysAndCharacters) {
  struct Case {
    UINT scan;
    UINT vk;
    UINT ch;
  } cases[] = {
      {0x01, VK_ESCAPE, 0},
      {0x02, '1', '1'},
      {0x0B, '0', '0'},
      {0x0C, VK_OEM_MINUS, '-'},
      {0x0D, VK_OEM_PLUS, '='},
      {0x0E, VK_BACK, 8},
      {0x0F, VK_TAB, 9},
      {0x10, 'Q', 'Q'},
      {0x1C, VK_RETURN, 13},
      {0x1D, VK_CONTROL, 0},
      {0x1E, 'A', 'A'},
      {0x26, 'L', 'L'},
      {0x27, VK_OEM_1, ';'},
      {0x28, VK_OEM_7, '\''},
      {0x29, VK_OEM_3, '`'},
      {0x2A, VK_SHIFT, 0},
      {0x2B, VK_OEM_5, '\\'},
      {0x2C, 'Z', 'Z'},
      {0x32, 'M', 'M'},
      {0x33, VK_OEM_COMMA, ','},
      {0x34, VK_OEM_PERIOD, '.'},
      {0x35, VK_OEM_2, '/'},
      {0x36, VK_SHIFT, 0},
      {0x37, VK_MULTIPLY, '*'},
      {0x38, VK_MENU, 0},
      {0x39, VK_SPACE, ' '},
      {0x1A, VK_OEM_4, '['},
      {0x1B, VK_OEM_6, ']'},
      {0x3B, VK_F1, 0},
      {0x47, VK_NUMPAD0 + 7, '7'},
      {0x4A, VK_SUBTRACT, '-'},
      {0x4E, VK_ADD, '+'},
      {0x52, VK_NUMPAD0, '0'},
      {0x53, VK_DECIMAL, '.'},
      {0x57, VK_F1 + 10, 0},
      {0x58, VK_F1 + 11, 0},
      {0x59, 0, 0},
      {0x80, 0, 0},
      {0xC8, 0, 0},
  };
  for (const Case& c : cases) {
    const UINT vk = MapVirtualKeyA(c.scan, MAPVK_VSC_TO_VK);
    EXPECT_EQ(vk, c.vk) << "scan " << c.scan;
    EXPECT_EQ(MapVirtualKeyA(vk, MAPVK_VK_TO_CHAR), c.ch) << "scan " << c.scan;
  }
  EXPECT_EQ(MapVirtualKeyA(0x1E, 0), 0u);
}

TEST(UsLayoutText, KeysTypeTheirCharactersWithAndWithoutShift) {
  struct Case {
    UINT scan;
    const char* plain;
    const char* shifted;
  } cases[] = {
      {0x02, "1", "!"}, {0x0A, "9", "("},  {0x0B, "0", ")"}, {0x0C, "-", "_"},  {0x0D, "=", "+"},
      {0x1E, "a", "A"}, {0x28, "'", "\""}, {0x29, "`", "~"}, {0x2B, "\\", "|"}, {0x33, ",", "<"},
      {0x35, "/", "?"}, {0x39, " ", " "},  {0x47, "7", "7"}, {0x4A, "-", "-"},  {0x0E, "", ""},
      {0x1C, "", ""},   {0x2A, "", ""},    {0x3B, "", ""},   {0x59, "", ""},    {0xC8, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(plat::win::UsLayoutText(c.scan, false), c.plain) << "scan " << c.scan;
    EXPECT_EQ(plat::win::UsLayoutText(c.scan, true), c.shifted) << "scan " << c.scan;
  }
}

TEST(Clock, ManualClockDrivesTimeAndSleep) {
  plat::ManualClock clock(1000);
  plat::SetClock(&clock);
  EXPECT_EQ(timeGetTime(), 1000u);
  Sleep(40);
  EXPECT_EQ(timeGetTime(), 1040u);
  clock.Advance(0xFFFFFFFFu - 1040u + 5u);  // wraps like the 32-bit counter
  EXPECT_EQ(timeGetTime(), 4u);
  plat::FixedStepClock fixed(16);
  plat::SetClock(&fixed);
  plat::GetClock().OnPoll();
  plat::GetClock().OnPoll();
  Sleep(5);
  EXPECT_EQ(timeGetTime(), 37u);
  plat::SetClock(nullptr);
  const DWORD a = timeGetTime();
  EXPECT_GE(timeGetTime(), a);
}

TEST(ExitDeathTest, FatalNeverReportsSuccess) {
  struct Case {
    int code;
    plat::ExitKind kind;
    int expected;
  } cases[] = {
      {0, plat::ExitKind::Normal, 0},
      {0, plat::ExitKind::Fatal, plat::kExitFatalData},
      {1, plat::ExitKind::Fatal, 1},
      {2, plat::ExitKind::Fatal, 2},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          plat::AtExit([] { std::fputs("handler ran\n", stderr); });
          plat::Exit(c.code, c.kind);
        },
        testing::ExitedWithCode(c.expected), "handler ran");
  }
}

// The exit hook sees the final code before any handler runs, and may throw past the exit.
TEST(Exit, TheHookRunsFirstAndMayThrow) {
  static int seen = -1;
  plat::SetExitHook([](int code, plat::ExitKind) {
    seen = code;
    throw code;
  });
  bool handlerRan = false;
  plat::AtExit([&] { handlerRan = true; });
  EXPECT_THROW(plat::Exit(0, plat::ExitKind::Fatal), int);
  EXPECT_EQ(seen, plat::kExitFatalData);
  EXPECT_FALSE(handlerRan);
  plat::SetExitHook(nullptr);
  plat::RunExitHandlers();
  EXPECT_TRUE(handlerRan);
}

TEST(Options, EveryOptionIsRead) {
  const char* args[] = {"orvalon", "--headless", "--data",       "/tmp", "--frames",     "3",
                        "--seed",  "7",          "--fixed-step", "20",   "--screenshot", "a.png"};
  plat::Options o;
  const plat::CommandLine line = plat::ParseOptions(12, const_cast<char**>(args), o);
  EXPECT_EQ(line.error, "");
  EXPECT_FALSE(line.help);
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.renderer, "null");
  EXPECT_EQ(o.audio, "none");
  EXPECT_EQ(o.dataDir, "/tmp");
  EXPECT_EQ(o.passLimit, 3);
  EXPECT_TRUE(o.seedGiven);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_EQ(o.fixedStepMs, 20);
  EXPECT_EQ(o.screenshot, "a.png");
  EXPECT_EQ(o.screenshotFrame, 10);
}

TEST(Options, ExecLinesAreKeptInOrder) {
  const char* args[] = {"orvalon", "--exec", "echo one", "--frames", "2", "--exec", "vid_xres"};
  plat::Options o;
  EXPECT_EQ(plat::ParseOptions(7, const_cast<char**>(args), o).error, "");
  EXPECT_EQ(o.execLines, (std::vector<std::string>{"echo one", "vid_xres"}));
}

TEST(Options, WhatIsWrongWithACommandLineIsNamed) {
  struct Case {
    std::vector<const char*> args;
    const char* error;
  };
  const Case cases[] = {
      {{"--bogus"}, "unknown option '--bogus'"},
      {{"--headless", "stray"}, "unexpected argument 'stray'"},
      {{"--data"}, "option '--data' needs a value: DIR"},
      {{"--seed", "1", "--exec"}, "option '--exec' needs a value: LINE"},
      {{"--frames", "ten"}, "option '--frames': 'ten' is not a whole number"},
      {{"--fixed-step", "5ms"}, "option '--fixed-step': '5ms' is not a whole number"},
      {{"--help", "--bogus"}, "unknown option '--bogus'"},
      {{"--help"}, ""},
  };
  for (const Case& c : cases) {
    std::vector<const char*> args = {"orvalon"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    SCOPED_TRACE(args.back());
    plat::Options o;
    const plat::CommandLine line =
        plat::ParseOptions(static_cast<int>(args.size()), const_cast<char**>(args.data()), o);
    EXPECT_EQ(line.error, c.error);
    EXPECT_EQ(line.help, std::string(c.error).empty());
  }
  // The help names every option with its value.
  const std::string help = plat::OptionsHelp();
  for (const char* option : {"--headless", "--renderer gl|null", "--nosound", "--data DIR",
                             "--frames N", "--exec LINE", "--help"}) {
    EXPECT_NE(help.find(option), std::string::npos) << option;
  }
}

// A data folder that does not exist changes nothing and is reported.
TEST(Options, AMissingDataFolderIsNotApplied) {
  const std::string before = plat::fs::CurrentDirectory();
  plat::Options o;
  o.dataDir = "/nonexistent/ov-data";
  testing::internal::CaptureStderr();
  EXPECT_FALSE(plat::ApplyOptions(o));
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "data folder not found: /nonexistent/ov-data\n");
  EXPECT_EQ(plat::fs::CurrentDirectory(), before);
}

}  // namespace
