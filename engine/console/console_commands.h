// The console commands that the interpreter runs, one function per command. Each takes the
// Engine, the arguments of the line and the whole line, reports only through console lines and
// never fails to its caller.
#pragma once

#include <vector>

class ConsoleArguments;
class Engine;

using ConsoleCommandHandler = void (*)(Engine& engine, const ConsoleArguments& args,
                                       const char* line);

// The interpreter's command names, in the order they are tried.
std::vector<const char*> ConsoleCommandNames();

namespace console_commands {

// Resource and settings commands.
void Exec(Engine& engine, const ConsoleArguments& args, const char* line);
void Process(Engine& engine, const ConsoleArguments& args, const char* line);
void LoadCodes(Engine& engine, const ConsoleArguments& args, const char* line);
void AddCursor(Engine& engine, const ConsoleArguments& args, const char* line);
void AddReflectionMaterial(Engine& engine, const ConsoleArguments& args, const char* line);
void Set(Engine& engine, const ConsoleArguments& args, const char* line);
void Keys(Engine& engine, const ConsoleArguments& args, const char* line);
void Actions(Engine& engine, const ConsoleArguments& args, const char* line);
void Bind(Engine& engine, const ConsoleArguments& args, const char* line);
void LoadMusicStyles(Engine& engine, const ConsoleArguments& args, const char* line);
void LoadSfx(Engine& engine, const ConsoleArguments& args, const char* line);
void Vars(Engine& engine, const ConsoleArguments& args, const char* line);
void Symbols(Engine& engine, const ConsoleArguments& args, const char* line);

// Video and sound commands.
void VidMode(Engine& engine, const ConsoleArguments& args, const char* line);
void VidRestart(Engine& engine, const ConsoleArguments& args, const char* line);
void SndRestart(Engine& engine, const ConsoleArguments& args, const char* line);
void BgMusic(Engine& engine, const ConsoleArguments& args, const char* line);
void PlayMovie(Engine& engine, const ConsoleArguments& args, const char* line);

// Game commands.
void LoadScene(Engine& engine, const ConsoleArguments& args, const char* line);
void LoadStarSystem(Engine& engine, const ConsoleArguments& args, const char* line);
void LoadCampaign(Engine& engine, const ConsoleArguments& args, const char* line);
void LoadMission(Engine& engine, const ConsoleArguments& args, const char* line);
void SetPlayer(Engine& engine, const ConsoleArguments& args, const char* line);
void EndGame(Engine& engine, const ConsoleArguments& args, const char* line);
void UnloadMenu(Engine& engine, const ConsoleArguments& args, const char* line);
void ShowMenuPanel(Engine& engine, const ConsoleArguments& args, const char* line);
void SetContext(Engine& engine, const ConsoleArguments& args, const char* line);
void LoadGalaxy(Engine& engine, const ConsoleArguments& args, const char* line);

// Objects and menus.
void LoadObject(Engine& engine, const ConsoleArguments& args, const char* line);
void LoadMenu(Engine& engine, const ConsoleArguments& args, const char* line);

}  // namespace console_commands
