// Command files such as "autoexec.cfg": text files of console lines, run line by line through
// the interpreter as if each had been typed.
#include <string>
#include <vector>

#include "core/config_file.h"
#include "core/string.h"
#include "core/text_lines.h"
#include "engine/console/nesting_depth.h"
#include "engine/core/engine.h"

namespace {

// Command files may run others (exec); a file that runs itself, directly or through others,
// stops at this depth instead of running until the stack is gone.
constexpr int kMaxCommandFileDepth = 16;
int gCommandFileDepth = 0;
// A file run from outside (typed, or the start-up file) runs at most this many others in all:
// files that run each other more than once would otherwise run exponentially many files within
// the depth limit (each running the next twice, sixteen deep: 65,535 files).
constexpr int kMaxNestedCommandFiles = 1000;
int gNestedCommandFiles = 0;

// "Command file NAME not run: REASON LIMIT TAIL"
String NotRunMessage(const char* fileName, const char* reason, int limit, const char* tail) {
  return (String("Command file ") + (fileName ? fileName : "") + " not run: " + reason)
             .ConcatInt(limit) +
         tail;
}

}  // namespace

void Engine::ExecuteConsoleFile(const char* fileName, const std::vector<std::string>& lastLines) {
  if (gCommandFileDepth >= kMaxCommandFileDepth) {
    PrintError(NotRunMessage(fileName, "command files nest at most ", kMaxCommandFileDepth, " deep")
                   .GetText());
    return;
  }
  if (gCommandFileDepth == 0) {
    gNestedCommandFiles = 0;
  } else if (++gNestedCommandFiles > kMaxNestedCommandFiles) {
    if (gNestedCommandFiles == kMaxNestedCommandFiles + 1) {
      PrintError(
          NotRunMessage(fileName, "a command file runs at most ", kMaxNestedCommandFiles, " others")
              .GetText());
    }
    return;
  }
  const NestingDepth depth(gCommandFileDepth);
  // Once the player has quit (the window closed, a quit signal) the lines left are not run: the
  // game ends without first loading what they would load.
  // The file reader reads lone LF line ends as CR LF, so LF files run line by line too.
  for (const String& line : SplitTextLines(ReadTextFile(fileName, -1))) {
    if (quitRequested) return;
    if (line.GetLength() > 0) ExecuteConsoleCommand(line.GetText());
  }
  for (const std::string& line : lastLines) {
    if (quitRequested) return;
    if (!line.empty()) ExecuteConsoleCommand(line.c_str());
  }
}
