// The console command language: one command per line, a name and its arguments in
// parentheses, "#" comment lines. The first command of the table whose name matches runs; a
// name that is no command prints the console variable of that name, or is reported unknown.
#include <cstring>

#include "core/string.h"
#include "core/tokenizer.h"
#include "engine/console/console.h"
#include "engine/console/console_arguments.h"
#include "engine/console/console_commands.h"
#include "engine/console/console_output.h"
#include "engine/console/nesting_depth.h"
#include "engine/core/engine.h"

ConsoleArguments::ConsoleArguments(const char* line) {
  const String text(line);
  SplitCallArguments(&list_, &text);
  for (const auto* node = list_.FirstNode(); node; node = node->next) texts_.push_back(node->value);
}

namespace {

// A command may run further lines (exec, process, loadmenu, set, vid_mode), and data can make
// them run each other for ever; lines stop at this depth instead of running until the stack is
// gone.
constexpr int kMaxLineDepth = 64;
int gLineDepth = 0;

const Color kEchoGrey{0.7f, 0.7f, 0.7f};
const Color kArgumentGrey{0.5f, 0.5f, 0.5f};

// The text after the word "echo" and one blank.
void Echo(Engine& engine, const ConsoleArguments&, const char* line) {
  const char* text = line;
  while (IsBlankChar(*text)) ++text;
  text += 4;
  if (IsBlankChar(*text)) ++text;
  ConsoleColorScope(engine.console, kEchoGrey).Print(text);
}

void Exit(Engine& engine, const ConsoleArguments&, const char*) {
  engine.HandleExitMessage(990001, 1, 0, 0, 0, 0);
}

struct ConsoleCommand {
  const char* name;
  ConsoleCommandHandler run;
  // Matched on the line's first word instead of the text before the first "(".
  bool byFirstWord = false;
  // What its first argument names, for a command that cannot run without it: an empty one is
  // reported on one line instead.
  const char* needs = nullptr;
};

// In the order of the tests: the first match wins. echo is matched on the line's first word,
// every other command on the text before the first "(".
const ConsoleCommand kCommands[] = {
    {"echo", Echo, true},
    {"exit", Exit},
    {"loadobject", console_commands::LoadObject},
    {"exec", console_commands::Exec, false, "command file"},
    {"process", console_commands::Process, false, "interface file"},
    {"loadcodes", console_commands::LoadCodes, false, "key file"},
    {"addcursor", console_commands::AddCursor, false, "texture"},
    {"addreflectionmaterial", console_commands::AddReflectionMaterial, false, "texture"},
    {"set", console_commands::Set},
    {"keys", console_commands::Keys},
    {"actions", console_commands::Actions},
    {"bind", console_commands::Bind},
    {"loadmusicstyles", console_commands::LoadMusicStyles},
    {"loadsfx", console_commands::LoadSfx},
    {"vars", console_commands::Vars},
    {"symbols", console_commands::Symbols},
    {"vid_mode", console_commands::VidMode},
    {"vid_restart", console_commands::VidRestart},
    {"snd_restart", console_commands::SndRestart},
    {"bgmusic", console_commands::BgMusic, false, "music file"},
    {"loadscene", console_commands::LoadScene, false, "object file"},
    {"loadstarsystem", console_commands::LoadStarSystem, false, "star system file"},
    {"loadcampaign", console_commands::LoadCampaign, false, "campaign"},
    {"loadmission", console_commands::LoadMission, false, "mission"},
    {"setplayer", console_commands::SetPlayer, false, "craft name"},
    {"endgame", console_commands::EndGame},
    {"unloadmenu", console_commands::UnloadMenu},
    {"showmenupanel", console_commands::ShowMenuPanel},
    {"setcontext", console_commands::SetContext},
    {"playmovie", console_commands::PlayMovie, false, "movie file"},
    {"loadmenu", console_commands::LoadMenu, false, "menu file"},
    {"loadgalaxy", console_commands::LoadGalaxy},
};

// The variable's value in green, or the unknown-name line in red with the arguments below it
// in grey.
void ReportUnmatched(Engine& engine, const String& name, const ConsoleArguments& args) {
  Console* console = engine.console;
  if (console && console->FindVariable(name.GetText())) {
    ConsoleColorScope(console, kConsoleGreen)
        .Print(console->GetVariableText(name.GetText()).GetText());
    return;
  }
  ConsoleColorScope scope(console, kConsoleRed);
  scope.Print((String("Unknown command or identifier: '") + name + "'").GetText());
  scope.SetColor(kArgumentGrey);
  for (std::int32_t n = 1; n <= args.Count(); ++n) scope.Print(args.Get(n));
}

}  // namespace

std::vector<const char*> ConsoleCommandNames() {
  std::vector<const char*> names;
  for (const ConsoleCommand& command : kCommands) names.push_back(command.name);
  return names;
}

void Engine::ExecuteConsoleCommand(const char* line) {
  if (!line) return;
  const String word = FirstWord(line);
  if (word.GetLength() == 0) return;
  if (line[0] == '#') return;
  if (gLineDepth >= kMaxLineDepth) {
    PrintError(NestingLimitMessage(String("Console line '") + line + "'", "run", "console lines",
                                   kMaxLineDepth)
                   .GetText());
    return;
  }
  const NestingDepth depth(gLineDepth);
  const ConsoleArguments args(line);
  const char* open = std::strchr(line, '(');
  const String name =
      open ? String::FromBytes(line, static_cast<std::int32_t>(open - line)) : String(line);
  for (const ConsoleCommand& command : kCommands) {
    const String& subject = command.byFirstWord ? word : name;
    if (subject == command.name) {
      if (command.needs && !*args.Get(1)) {
        ConsoleColorScope(console, kConsoleYellow)
            .Print((String(command.name) + ": no " + command.needs + " given").GetText());
        return;
      }
      command.run(*this, args, line);
      return;
    }
  }
  ReportUnmatched(*this, name, args);
}
