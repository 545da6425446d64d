// The Engine: the one root object of the running game. It holds the renderer, the screens and
// their windows, the console, sound and music, the per-frame draw queue, the key tables, the
// frame clock, the game-wide lists (objectives, conversations, timers, running scripts, screen
// messages), the movie queue, the current menu and world, and the player's craft.
//
// Several areas implement its operations in their own files: engine/core (construction, named
// table, frame services, video mode, drawing, effects, game lists, screens, message routing),
// engine/console (console output and commands), engine/input (input state, bindings and the
// per-frame update) and the higher subsystems through engine/ports.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/label_layout.h"
#include "core/position.h"
#include "core/string.h"
#include "engine/core/engine_records.h"
#include "engine/core/label_rect.h"
#include "engine/ports/object_handle.h"
#include "object/zobject.h"
#include "platform/math/math.h"
#include "platform/win/messages.h"

class IHalcyx3D;
class RenderScene;
class RenderMaterial;
class RenderTexture;
class RenderImage;
struct CameraTransform;

template <class T>
class NamedList;
template <class T>
class NamedHashTable;
class LabelledBlockCache;
class Message;
class ScriptThread;
class ScriptProgram;

class Console;
class SoundDriver;
class MusicManager;
struct KeyBinding;
struct ActionEntry;
struct ItemActionEntry;
struct MessageLine;

class FontPort;
class UIWidgetPort;
class MenuPort;
class MessageWindowPort;
class DimensionPort;
class GalaxyPort;
class WorldSimObjectPort;
class AffiliationPort;
class ObjectivePort;
class ConversationPort;
class ConversationBranchPort;
class ObjectInfoPort;
class WorldObjectPort;

class Engine : public zObject {
 public:
  static constexpr std::int32_t kTypeCode = 9901;
  static constexpr int kKeyCount = 512;
  static constexpr int kReflectionSlots = 20;

  // The player-action dispatcher: request or action code and two values.
  using ActionCallback = std::function<void(std::int32_t, std::int32_t, std::int32_t)>;

  // ---- Construction and shut-down (engine/core) -------------------------------------------
  Engine(std::int32_t width, std::int32_t height);
  ~Engine() override;
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;
  // Shuts the input library down and releases the renderer.
  void ShutdownDevices();

  // ---- Named table (engine/core) -----------------------------------------------------------
  virtual std::int32_t GetReflectionMaterialCount() const;
  // Registers an object under a name (its own name when the name is empty); no duplicate check.
  virtual void AddNamedEntry(zObject* object, const char* name);
  // The first object registered under the name, or null.
  virtual zObject* FindNamedEntry(const char* name);
  // Removes the first entry of the object from every bucket; the object is not deleted.
  virtual void RemoveNamedEntry(zObject* object);

  // ---- Scripts and configuration caches (engine/core, from the object model) --------------
  // The parsed blocks of a dotted configuration name, cached; the list belongs to the cache.
  NamedList<NamedList<String>>* LoadLabelledBlocks(const char* dottedName);
  // The compiled script of a dotted name (or of the given text), compiled once; null when none.
  ScriptProgram* LoadScriptObject(const char* name, const char* text);

  // ---- Movie queue and frame services (engine/core) ----------------------------------------
  void QueueMovie(const char* fileName);
  // The first queued movie (it leaves the queue), or the empty text.
  String PopQueuedMovie();
  // Selects a mouse cursor by index (negative: none); nothing for an index out of range.
  void SelectCursor(std::int32_t index);
  // Once per frame before anything is queued: empties the draw queue and the overlays.
  void ResetFrameQueues();
  void Destroy() override;  // the Engine's per-frame reset, as the base operation's override
  // Plays a sample on the active sound driver: the channel, or -1 without a driver.
  std::int32_t PlaySound(std::int32_t sampleId, float volume, float pan);
  // The id of the sound system's sample of that name, or 0.
  std::int32_t FindSampleId(const char* name);
  // Takes at most one window message; true when one was taken (and dispatched).
  bool PeekAndDispatchMessage();

  // ---- Video mode and materials (engine/core) ----------------------------------------------
  // Opens the display, creates the environment cube and the console, registers the Engine's
  // console variables. A failed mode ends the process (exit code 1).
  void SetVideoMode(bool fullScreen, const char* title);
  void LoadVideoGrain();
  // The first renderer material whose first word is the name; loads nothing.
  RenderMaterial* FindMaterial(const char* name, int unused = 0);
  // The font of that name, or null (no such font, or no font table yet).
  FontPort* GetFont(const char* name);

  // ---- Drawing services (engine/core) ------------------------------------------------------
  void DrawQuad2D(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                  const Color& color, float transparency, RenderMaterial* material = nullptr,
                  std::uint8_t flag = 0);
  void DrawMaterialRect(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                        float unused1, float unused2, float unused3, float unused4,
                        RenderMaterial* material, std::uint8_t flag);
  // Draws the material over the rectangle as it is (its colour is not set); nothing without a
  // material or for an empty rectangle.
  void DrawPicture(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2,
                   const Color& color, float transparency, RenderMaterial* material,
                   std::uint8_t flag);
  // Queues one sprite for this frame (dropped when the queue is full).
  void DrawTexturedRect(float x, float y, float z, float width, float height, float transparency,
                        float red, float green, float blue, RenderMaterial* source,
                        std::uint8_t flag);
  void DrawTexturedQuad(std::uint8_t kind, float x, float y, float z, float width, float height,
                        float transparency, float red, float green, float blue,
                        RenderMaterial* source, std::uint8_t flag);
  void DrawAtWorldPosition(const Vector& position, float width, float height,
                           RenderMaterial* material, std::uint8_t flag, int optionA, int optionB);
  void ProjectToScreenEdge(const Vector& position, const CameraTransform* transform, Vector& screen,
                           float& angle, float& depth);
  void DrawVideoGrain(float amount);

  // ---- Object labels and target brackets (engine/core/object_labels.cpp) ------------------
  // Four corner pictures around a camera-relative position (size: the object's radius), tinted
  // with the colour. progress 0..1 flies them in from the screen corners (-1: none); edge mode
  // 1 shows an arrow on an ellipse round the centre for a point out of the central view, and
  // only the arrow for a point behind the camera. Leaves the corners' extent in the bracket box.
  void DrawTargetBracket(const Vector& position, float size, RenderMaterial* corner,
                         const Color& color, float progress, std::int32_t edgeMode);
  // One object's in-flight marking: its bracket, the player's lock brackets (red complete,
  // yellow closing in) with their sounds, its label rectangle (with a corner picture) and,
  // with a font, its name, distance and shield and hull bars.
  void DrawHud(WorldObjectPort* object, FontPort* font, RenderMaterial* corner, const Color& color);
  // The maps' marking at screen positions: corners at the anchor and the name at the label
  // position, shadowed; details adds the distance and the bars. The size argument is not used.
  void DrawObjectLabels(float anchorX, float anchorY, float labelX, float labelY, float unused,
                        WorldObjectPort* object, FontPort* font, RenderMaterial* corner,
                        const Color& color, bool details);
  // Appends a label rectangle to this frame's list, growing the list first when it is full.
  void AddLabelRect(const LabelRect& rect);
  // The label-free panels that brackets and labels keep off, found once and held until
  // ReleaseLabelFreePanels (a pass that marks many objects while the windows stay as they are);
  // otherwise found again at each marking.
  void HoldLabelFreePanels();
  void ReleaseLabelFreePanels() { labelFreePanelsHeld = false; }
  // The boxes of the label-free panels: the held ones, or those of the windows now.
  const std::vector<PanelBox>& LabelFreePanels();
  // Moves the player's craft into another world.
  void SwitchToDimension(DimensionPort* dimension);

  // ---- Reflection materials, screen flash, environment cube, icons (engine/core) ----------
  void AddReflectionMaterial(const char* fileName);
  void AddScreenFlash(float red, float green, float blue, float weight);
  void RenderEnvironmentCube(RenderScene* scene);
  void UpdateEnvironmentCube(RenderScene* scene);
  // Renders the object's models into the icon as grey with an alpha mask; false without models.
  bool RenderObjectIcon(RenderTexture* icon, zObject* object, Rotation rotation);

  // ---- Game lists (engine/core) ------------------------------------------------------------
  void AddObjective(ObjectivePort* objective);
  ObjectivePort* FindObjective(const char* name);
  // Deletes the objectives; each takes its sub-objectives and its script threads with it, and
  // the threads leave the running scripts first.
  void DestroyObjectives();
  void AddConversation(ConversationPort* conversation);
  // Deletes the listed conversations of the game that ends (and empties the waiting queue);
  // each takes its branches' waiting script threads off the running scripts.
  void DestroyConversations();
  ConversationPort* FindConversation(const char* name);
  // Takes the first waiting conversation (its branch becomes the one it starts with), or null.
  ConversationPort* PopListEntry();
  // ---- Starting conversations (engine/core/conversation_start.cpp) -------------------------
  // Starts the conversation at the branch of that title (empty or unknown: its first open
  // top-level branch): true when the conversation window shows it now; false when it was
  // queued, is shown already from that branch, or there is no conversation or window.
  bool StartConversation(ConversationPort* conversation, const char* title);
  // The conversation of a world-simulation object (a unit or group, else its owner's); false
  // for another object, none or without a conversation window.
  bool StartConversationByObject(zObject* object, const char* title);
  // The listed conversation of that name.
  bool StartConversationByName(const char* name, const char* title);
  AffiliationPort* FindAffiliation(const char* name);
  // Appends a thread to the running scripts, unless it is already there (it is stepped once
  // per tick).
  void AddRunningScript(ScriptThread* thread);
  // Takes the thread off the running scripts (it is not deleted).
  void RemoveRunningScript(ScriptThread* thread);
  void AddTimer(const char* eventName, float seconds);
  void UpdateTimersAndScripts(float gameDt);
  // The centre texts of the frame: the first one counts down and is drawn in the middle of the
  // screen, at a scale that fits it within the screen's width. While held (a camera sequence
  // runs) it waits, neither drawn nor counted down, so a text printed as a cut scene starts
  // (the campaign's arrival line) shows when the flight begins.
  void UpdateScreenMessages(bool held = false);

  // ---- Screens and window sets (engine/core) -----------------------------------------------
  std::int32_t CreateScreen(const char* name);
  void SelectScreen(std::int32_t index);
  std::int32_t GetCurrentScreen() const { return currentScreen; }
  void AddWindow(UIWidgetPort* window);
  void BringToFront(UIWidgetPort* widget);
  UIWidgetPort* FindWidgetAt(UIWidgetPort* level);
  void ClearHoverFlags(UIWidgetPort* widget);
  // Called by every widget as it goes: the Engine drops each pointer it keeps to it (the
  // hovered widget, the window lists of the screens, the HUD's message windows).
  void ForgetWidget(const UIWidgetPort* widget);
  void UpdateWindows();
  void DrawWindows(UIWidgetPort* window);
  void DrawTooltip(FontPort* font, std::int32_t x, std::int32_t y, const char* text);
  UIWidgetPort* FindWindowByName(const char* title, UIWidgetPort* parent);
  UIWidgetPort* FindWindowById(std::int32_t id, UIWidgetPort* parent);
  bool IsDirectionActive(std::int32_t direction) const;

  // ---- Message routing, focus and target (engine/core) -------------------------------------
  void HandleEvent(Message* message) override;  // the Engine's message handler
  void HandleMessage(Message* message) { HandleEvent(message); }
  // Code 990001 ends the program through the normal shut-down (exit code 0).
  void HandleExitMessage(std::int32_t code, std::int32_t p1, std::int32_t p2, std::int32_t p3,
                         std::int32_t p4, std::int32_t extra);
  void RunMenuScript(std::int32_t senderId);
  void SetFocus(zObject* object);
  void SetTarget(zObject* object);
  void SetActiveScene(RenderScene* scene);
  void PerformAction(std::int32_t action, std::int32_t value1, std::int32_t value2);
  RenderMaterial* CreateRendererObjectFor(RenderTexture* texture);
  void StartWorldScript(const char* scriptName);

  // ---- Console (engine/console) ------------------------------------------------------------
  // Runs one console command line.
  void ExecuteConsoleCommand(const char* line);
  // Runs a command file line by line, then lastLines as if they ended the file.
  void ExecuteConsoleFile(const char* fileName, const std::vector<std::string>& lastLines = {});
  // One red console line.
  void PrintError(const char* text);
  // Adds a mouse cursor; returns its index.
  std::int32_t AddCursor(const char* textureName, float hotSpotX, float hotSpotY);

  // ---- Input state, key bindings, per-frame update (engine/input) --------------------------
  void UpdateInput(float seconds);
  void PollInput();
  bool WasKeyPressed(std::int32_t code);
  void ClearKeyPresses();
  void SetMousePosition(std::int32_t x, std::int32_t y);
  // The world position under the mouse pointer for weapons aimed by it (the zero position
  // without a player craft in a world).
  Position GetMouseAimPosition();
  void DrawMouseCursor();
  void LoadKeyBindings(const char* fileName);
  std::int32_t BindKey(const char* keyName, const char* actionName, std::int32_t mode,
                       std::int32_t value1, std::int32_t value2);
  void SetBinding(std::int32_t keyCode, std::int32_t actionCode, std::int32_t mode,
                  std::int32_t value1, std::int32_t value2);

  // ---- Sound and music (engine/sound) ------------------------------------------------------
  // Reads a music style file and adds its styles to the music manager.
  void LoadMusicStyles(const char* fileName);

  // ---- Services of the higher subsystems, reached through engine/ports (engine/core) -------
  // Each does nothing (or answers none) while the subsystem that provides it is not built.
  void LoadInterfaceDefinitions(const char* fileName);
  void LoadInterfaceBlock(NamedList<String>* block);
  void LoadCampaign(const char* campaign, const char* saveFile);
  void LoadMission(const char* mission);
  void SendObjectiveEvent(const char* eventName);
  // A campaign variable (a symbol of the world simulation); nothing outside a campaign.
  void SetWorldSimSymbol(const char* name, const char* value);
  void SetWorldSimNumber(const char* name, float value);
  void ResetAffiliations();
  // Battle stations of the player: with a craft, its alarm, "Battlestations" and its weapons
  // armed; then normal time. The battle-stations flag guards both against repeats.
  void SetBattleStations();
  void LeaveBattleStations();
  void PrintMenuText(const char* text, const Color& color);
  // Queues a radio message line; the sender, when it is in a world, is remembered by handle.
  void PrintText(const char* text, ObjectInfoPort* speaker, zObject* sender);
  // Drops the centre texts and the queued radio lines: those of a game that has ended (the
  // death lines, its last messages) do not show over the next one.
  void DropQueuedTexts();
  // The HUD's radio message frame and its text, speaker name and speaker picture windows, kept
  // (not owned) for the display of the radio lines; null until the HUD is built.
  void SetMessageFrame(UIWidgetPort* frame);
  void SetMessageTextWindow(UIWidgetPort* window);
  void SetSpeakerTextWindow(UIWidgetPort* window);
  void SetSpeakerPicture(UIWidgetPort* picture);
  UIWidgetPort* GetMessageFrame() const { return hudMessageWindow; }

  // ---- Fields -------------------------------------------------------------------------------
  // Renderer and screen.
  IHalcyx3D* renderer = nullptr;  // owned; released by ShutdownDevices
  RenderScene* activeScene = nullptr;
  std::int32_t screenWidth = 0, screenHeight = 0;  // "vid_xres", "vid_yres"
  float screenWidthF = 0.0f, screenHeightF = 0.0f;
  std::int32_t layoutWidth = 0, layoutHeight = 0;  // wanted mode of vid_mode / vid_restart

  // Per-frame draw queue and overlays.
  std::vector<DrawQueueEntry> drawQueue;  // kDrawQueueSize slots
  std::int32_t drawQueueCounter = 0;
  bool flatOverlayActive = false;
  bool screenFlashActive = false;

  // Input state (engine/input).
  std::int32_t keyStates[kKeyCount] = {};
  std::int32_t keyPressFlags[kKeyCount] = {};
  // Set while a key held down has been typing (it was down while the console had the keyboard):
  // it acts on no binding until released.
  std::uint8_t keyTyping[kKeyCount] = {};
  // How often keyStates were refreshed from the devices: a reader that acts once per refresh
  // compares it with the count it last acted on.
  std::uint32_t keyStateRefreshes = 0;
  bool inputStarted = false;
  bool gameMouseMoved = false;  // set by polls and SetVideoMode, cleared by the game frame
  std::int32_t mouseMoveX = 0, mouseMoveY = 0;
  Vector2D mousePosition;
  Vector2D cursorPosition;

  // Windows of the current screen, fonts, styles.
  std::vector<UIWidgetPort*> windows;
  NamedHashTable<FontPort>* fontTable = nullptr;  // null until the first font
  NamedHashTable<zObject>* styleTable = nullptr;  // 8 buckets
  LabelledBlockCache* labelledBlockCache = nullptr;

  // HUD message lines (engine/input).
  std::vector<MessageLine*> messageLines;
  UIWidgetPort* hudMessageWindow = nullptr;
  UIWidgetPort* hudTextWindow = nullptr;
  UIWidgetPort* hudSpeakerNameWindow = nullptr;
  UIWidgetPort* hudSpeakerPicture = nullptr;
  ObjectHandle currentSpeaker;
  float lineDisplayTime = 0.0f;

  // Timed screen messages and their font.
  std::vector<ScreenMessage> screenMessages;
  FontPort* messageFont = nullptr;

  // Tooltip handed over by widgets while they draw; drawn and cleared by DrawWindows.
  FontPort* tooltipFont = nullptr;
  std::int32_t tooltipX = 0, tooltipY = 0;
  const char* tooltipText = nullptr;

  NamedHashTable<zObject>* namedTable = nullptr;  // 128 buckets, not owning
  ActionCallback actionCallback;
  std::vector<ScriptThread*> runningScripts;

  // Reflection materials (at most kReflectionSlots; a slot may be null).
  std::vector<RenderMaterial*> reflectionMaterials;

  // The icon rendered for the objects of each configuration name, rendered once for the first
  // one; the materials belong to the renderer.
  std::unordered_map<std::string, RenderMaterial*> renderedIcons;

  UIWidgetPort* hoveredWidget = nullptr;
  // The primary button as the last mouse pass over the windows read it.
  bool windowsButtonHeld = false;
  // Counts the windows taken off the window lists: a walk over a copy of a list compares it
  // before and after each window's turn and skips the windows that went meanwhile.
  std::uint32_t windowsForgotten = 0;
  RenderMaterial* grainMultiplyMaterial = nullptr;
  RenderMaterial* grainAdditiveMaterial = nullptr;
  DimensionPort* pendingDimension = nullptr;

  // Screens.
  std::vector<std::unique_ptr<Screen>> screens;
  std::int32_t currentScreen = -1;

  MenuPort* currentMenu = nullptr;
  RenderMaterial* flatMaterial = nullptr;   // first "scrblend": flat rectangles
  RenderMaterial* flashMaterial = nullptr;  // second "scrblend": full-screen flash

  Vector2D cursorSize{32.0f, 32.0f};
  Vector2D bracketCornerA, bracketCornerB;  // extent of the last bracket (normalised)
  std::vector<std::unique_ptr<MouseCursor>> cursors;
  MouseCursor* currentCursor = nullptr;
  // The label rectangles of this frame: the first labelCount entries of labelRects, whose size
  // is the list's capacity (0, then 10, then doubled; kept from frame to frame).
  std::vector<LabelRect> labelRects;
  std::int32_t labelCount = 0;
  // The boxes of this frame's in-flight object labels, which keep them apart.
  LabelLayout flightLabels;
  // The label-free panels' boxes as last found, and whether they are held.
  std::vector<PanelBox> labelFreePanels;
  bool labelFreePanelsHeld = false;
  bool lockBeepLatch = false;  // the lock beep has sounded in this even second

  RenderTexture* environmentCube = nullptr;  // 32 x 32 cube target; null tolerated
  const CameraTransform* currentCamera = nullptr;

  zObject* playerCraft = nullptr;  // the focus object: the object the player controls
  DimensionPort* currentDimension = nullptr;
  zObject* lastLoadedObject = nullptr;
  std::int32_t lastLoadedObjectId = -1;  // "g_last_loaded_object"

  Console* console = nullptr;
  SoundDriver* soundSystem = nullptr;  // owned: the null driver
  SoundDriver* activeSoundDriver = nullptr;
  MusicManager* musicManager = nullptr;  // owned

  // Frame clock.
  float frameSeconds = 0.1f;
  float gameStep = 0.0f;  // the game dt: game time step of the frame (scaled)
  float gameTime = 0.0f;

  // Console variables stored in the Engine.
  float keyRepeat = 0.7f;             // "kb_repeat"
  std::int32_t fullScreen = 0;        // "vid_fullscreen"
  std::int32_t fullScreenActive = 0;  // wanted full-screen flag of vid_mode / vid_restart
  bool worldLoaded = false;           // a star-system or scene file has been loaded
  bool mouseMoved = true;             // since the main loop's idle timer was reset
  std::int32_t anisotropyLevel = 0;   // "vid_anisolevel"
  std::int32_t lineAntialiasing = 0;  // "vid_line_aa"
  std::int32_t dynamicLighting = 1;   // "vid_dynamic_lighting"
  float glowAmount = 1.0f;            // "vid_glowamount"
  float soundMinDistance = 1.0f;      // "sfx_min_distance"
  float soundMaxDistance = 20000.0f;  // "sfx_max_distance"
  std::int32_t hardwareSound = 0;     // "sound_use_hw"

  // Key names and bindings (engine/input).
  String keyNames[kKeyCount];
  std::vector<KeyBinding*> bindings;
  std::vector<ActionEntry*> actions;
  std::vector<ItemActionEntry*> itemActions;
  // Frees the binding, action and item-action entries and the waiting message lines with the
  // Engine; declared after their arrays, so it runs before they go.
  struct InputTablesRelease {
    Engine& engine;
    ~InputTablesRelease();
  } inputTablesRelease{*this};

  // Campaign data.
  GalaxyPort* galaxy = nullptr;
  WorldSimObjectPort* worldSimulation = nullptr;
  std::vector<AffiliationPort*> affiliations;
  bool battleStations = false;
  std::vector<ObjectivePort*> objectives;  // owned
  std::vector<String> movieQueue;
  UIWidgetPort* inventoryView = nullptr;
  MessageWindowPort* conversationWindow = nullptr;
  std::vector<ConversationPort*> conversations;  // owned
  std::vector<ConversationQueueEntry> conversationQueue;
  std::vector<TimerRecord> timers;
  bool objectivesChanged = false;

  MSG windowMessage{};  // the message last taken by PeekAndDispatchMessage
  // Set for good once PeekAndDispatchMessage has taken the quit message: a quit taken while a
  // command file or a star system loads (the console and the loader take messages between
  // their lines) stops the rest of the loading and ends the main loop at its next pass.
  bool quitRequested = false;
  String deathCause;

 private:
  // A label's name line and, with its distance text (null: no details), its distance line and
  // shield and hull bars, from the label position (pixels). The texts have a dark shadow that
  // keeps them readable over bright backgrounds.
  void DrawLabelLines(float x, float y, WorldObjectPort& object, FontPort& font, const Color& color,
                      const String* distance);
  // The static over the HUD's speaker picture, stronger the more the speaker is damaged.
  void DrawSpeakerStatic();
  // The first top-level window or direct child of one (or child of parent) that matches.
  UIWidgetPort* FindWindow(const std::function<bool(UIWidgetPort*)>& matches, UIWidgetPort* parent);
  // Selects every screen in turn and sends each window the numeric message (and, with
  // alsoRealign, 100306 after it); the current screen is selected again at the end.
  void NotifyAllScreens(std::int32_t code, std::int32_t hops, std::int32_t value, bool alsoRealign);
};

// The one Engine of the running game (null before start-up and after shut-down).
extern Engine* gEngine;
