// The game's full-screen text console: every line printed since it was made, drawn over a
// slowly turning star-box scene with the command prompt under them; its console variables;
// and the command line (TextPanel) with its history. Every printed line also goes to standard
// output, so a run without a window shows what happened.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "core/string.h"
#include "engine/console/console_variables.h"
#include "engine/console/still_backdrop.h"
#include "engine/console/text_panel.h"
#include "object/zobject.h"
#include "platform/math/math.h"

class Engine;
class FontPort;
class RenderMaterial;
class RenderScene;

// One printed line, with the console's colour, font and scale at the time of printing.
struct ConsoleLine {
  String text;
  Color color{1.0f, 1.0f, 1.0f};
  FontPort* font = nullptr;  // null when the console had no font yet
  float scale = 1.0f;
};

class Console : public zObject {
 public:
  static constexpr const char* kFontName = "arial18";
  // The lines kept: past this the oldest go, so that a script or command file printing
  // without end cannot use up the memory.
  static constexpr std::size_t kMaxLines = 10000;

  // Needs the global Engine with its renderer and screen size.
  Console();
  ~Console() override;

  // ---- Output ------------------------------------------------------------------------------
  // Appends a line in the current colour, font and scale, writes it to standard output and,
  // while the live-redraw or loading flag is set, draws the console and takes one window
  // message. Lines printed within kLiveRedrawMs of the end of the last such drawing share the
  // next one: a frame per line would make loads wait on the display.
  void Print(const char* text);
  static constexpr std::uint32_t kLiveRedrawMs = 100;
  void SetColor(const Color& color) { color_ = color; }
  const Color& GetColor() const { return color_; }

  // ---- Drawing -----------------------------------------------------------------------------
  // Line height, visible line count and, when the lines no longer fit, the scroll offset.
  void RecalcLines();
  // One frame of the console: camera turn, paging, backdrop, lines, command-line keys, prompt.
  void Draw();

  // ---- Messages ----------------------------------------------------------------------------
  // A plain Message is broadcast to the children; a CommandEvent 800011 is echoed, clears the
  // command line and runs as a console line.
  void HandleEvent(Message* message) override;
  virtual void BroadcastMessage(std::int32_t code, std::int32_t hops, std::int32_t a,
                                std::int32_t b, std::int32_t c, std::int32_t d);

  // ---- Variables ---------------------------------------------------------------------------
  void RegisterVariable(const char* name, void* storage, std::int32_t type);
  void RegisterIntVariable(const char* name, std::int32_t* storage);
  void RegisterFloatVariable(const char* name, float* storage);
  ConsoleVariable* FindVariable(const char* name) const;
  String GetVariableText(const char* name) const;
  // Sets (or creates) the variable and raises the settings-changed flag.
  void SetVariable(const char* name, const char* value);
  const ConsoleVariables& GetVariables() const { return variables_; }

  // ---- State read by other parts -----------------------------------------------------------
  std::int32_t GetLineCount() const { return static_cast<std::int32_t>(lines_.size()); }
  const ConsoleLine& GetLine(std::int32_t index) const;
  std::int32_t GetVisibleLineCount() const { return visibleLineCount_; }
  float GetLineHeight() const { return lineHeight_; }
  std::int32_t GetScrollOffset() const { return scrollOffset_; }
  FontPort* GetFont() const { return font_; }
  float GetScale() const { return scale_; }
  TextPanel& GetCommandLine() { return commandLine_; }

  // Every printed line redraws the console at once (start-up; cleared by the main loop).
  bool liveRedraw = true;
  // A load is under way: the loading picture shows, the camera stands still, and every printed
  // line redraws the console.
  bool loading = true;
  // A console variable was set since the settings were last applied.
  bool settingsChanged = true;
  // The console's own scene (start-up gives it the star-box model).
  RenderScene* scene = nullptr;
  // The model file added to the scene when the console is first drawn: the game starts into its
  // menu, and the console may never show.
  void SetBackdropModel(const char* file) { backdropModel_ = file ? file : ""; }

 private:
  void TurnCamera();
  void PageLines();
  // Draws the lines from the scroll offset on; returns the y of the last row drawn (-1 when
  // none was).
  std::int32_t DrawLines();
  void DrawPrompt(std::int32_t y);
  void DrawLoadingPicture();
  void LoadBackdropModel();

  Engine* engine_;
  std::deque<ConsoleLine> lines_;
  std::int32_t visibleLineCount_ = 20;
  Color color_{1.0f, 1.0f, 1.0f};
  FontPort* font_ = nullptr;
  float scale_ = 1.0f;
  float lineHeight_ = 10.0f;
  std::int32_t scrollOffset_ = 0;
  std::int32_t leftEdge_ = 0;
  RenderMaterial* defaultPicture_ = nullptr;
  RenderMaterial* loadingPicture_ = nullptr;
  StillBackdrop backdrop_;     // the scene while loading
  std::string backdropModel_;  // not loaded yet
  // The program clock at the end of the last drawing for a printed line (none yet: unset).
  std::optional<std::uint32_t> lastLiveDrawMs_;
  TextPanel commandLine_;
  ConsoleVariables variables_;
};
