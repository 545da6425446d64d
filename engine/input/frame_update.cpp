#include "engine/input/frame_update.h"

#include <algorithm>
#include <cmath>

#include "engine/console/console.h"
#include "engine/core/engine.h"
#include "engine/input/message_line.h"
#include "engine/ports/missions.h"
#include "engine/ports/objects.h"
#include "engine/ports/presentation.h"
#include "engine/sound/music_manager.h"
#include "engine/sound/sound_driver.h"
#include "platform/random/random.h"
#include "platform/render/halcyx3d.h"

namespace engine_frame {
namespace {

constexpr const char* kDefaultPortrait = "icon-default";
constexpr float kSoundTickChance = 0.33f;
constexpr float kMusicTickChance = 0.05f;

// Gives a text widget its text on one line and fits the widget to it.
void ShowText(UIWidgetPort* widget, const char* text) {
  if (String* widgetText = widget->GetWidgetText()) {
    *widgetText = text;
    widgetText->ReplaceAll("\n", " ");
  }
  widget->Resize(-1, -1);
}

void SetCaption(UIWidgetPort* widget, const char* text) {
  if (String* widgetText = widget->GetWidgetText()) *widgetText = text;
}

bool ConversationOpen(const Engine& engine) {
  return engine.conversationWindow && engine.conversationWindow->GetOpenConversation();
}

void EndShownLine(Engine& engine) {
  engine.lineDisplayTime = 0.0f;
  if (engine.hudTextWindow) {
    ShowText(engine.hudTextWindow, "");
    if (engine.hudSpeakerNameWindow) ShowText(engine.hudSpeakerNameWindow, "");
  }
  if (engine.hudMessageWindow && !engine.hudMessageWindow->IsDisabled()) {
    engine.hudMessageWindow->SetDisabled(true);
  }
  if (engine.hudSpeakerPicture) engine.hudSpeakerPicture->SetImage(nullptr);
}

void ShowSpeaker(Engine& engine, const ObjectInfoPort* speaker) {
  if (UIWidgetPort* nameWindow = engine.hudSpeakerNameWindow) {
    nameWindow->SetTextColor(speaker ? speaker->GetColor() : Color(1.0f, 1.0f, 1.0f));
    ShowText(nameWindow, speaker ? speaker->GetName().GetText() : "");
  }
  if (UIWidgetPort* portrait = engine.hudSpeakerPicture) {
    if (speaker) {
      portrait->SetImage(speaker->GetIcon());
    } else {
      RenderMaterial* fallback = engine.FindMaterial(kDefaultPortrait);
      portrait->SetImage(fallback ? fallback->GetTexture() : nullptr);
    }
    SetCaption(portrait, speaker ? speaker->GetName().GetText() : "");
  }
}

void ShowNextLine(Engine& engine) {
  MessageLine* line = engine.messageLines.front();
  if (!line) return;
  std::erase(engine.messageLines, line);
  if (engine.hudTextWindow) ShowText(engine.hudTextWindow, line->text.GetText());
  engine.currentSpeaker = line->sender;
  if (engine.hudMessageWindow && engine.hudMessageWindow->IsDisabled()) {
    engine.hudMessageWindow->SetDisabled(false);
  }
  ShowSpeaker(engine, line->speaker);
  engine.lineDisplayTime = line->displayTime;
  delete line;
}

}  // namespace

void UpdateMessageLines(Engine& engine) {
  if (engine.gameStep <= 0.0f) return;
  // The conversation window stands where the message window does: a line shown when a
  // conversation opens is hidden, its time held, and comes back once the conversation is over.
  const bool talking = ConversationOpen(engine);
  if (engine.lineDisplayTime > 0.0f && engine.hudMessageWindow &&
      engine.hudMessageWindow->IsDisabled() != talking) {
    engine.hudMessageWindow->SetDisabled(talking);
  }
  if (talking && engine.lineDisplayTime > 0.0f) return;
  if (engine.lineDisplayTime > 0.0f) {
    engine.lineDisplayTime -= engine.gameStep;
    if (engine.lineDisplayTime <= 0.0f) EndShownLine(engine);
  } else if (!engine.messageLines.empty() && !ConversationOpen(engine)) {
    ShowNextLine(engine);
  }
}

void StartQueuedConversation(Engine& engine) {
  if (engine.conversationQueue.empty() || !engine.conversationWindow ||
      engine.conversationWindow->GetOpenConversation()) {
    return;
  }
  ConversationPort* conversation = engine.PopListEntry();
  if (!conversation) return;
  // It opens at the branch it was queued with, whatever that branch's title.
  conversation->Start(conversation->GetForcedBranch());
}

void ApplyChangedSettings(Engine& engine) {
  if (!engine.console || !engine.console->settingsChanged) return;
  if (engine.activeScene) {
    engine.activeScene->SetAnisotropy(engine.anisotropyLevel);
    engine.activeScene->SetLineAntialiasing(engine.lineAntialiasing > 0);
  }
  if (engine.renderer) engine.renderer->SetGlow(engine.glowAmount, 5.0f, 256, 1);
  if (engine.activeSoundDriver && engine.soundSystem) {
    engine.activeSoundDriver->SetMusicVolume(engine.soundSystem->musicVolume);
  }
  engine.console->settingsChanged = false;
}

void DrawFrameQueue(Engine& engine) {
  RenderScene* scene = engine.activeScene;
  if (!scene) return;
  // Positions and sizes are fractions of the screen width on both axes.
  const float width = engine.screenWidthF;
  for (const DrawQueueEntry& entry : engine.drawQueue) {
    if (!entry.inUse || !entry.material) continue;
    entry.material->SetColor(entry.color);
    entry.material->SetTransparency(entry.transparency);
    if (entry.kind == 0 && entry.z != 0.0f) {
      // The renderer's billboards are square: the width's size stands for both.
      scene->DrawSprite3D(entry.material, Vector(entry.x, entry.y, entry.z), 100.0f * entry.width,
                          0.0f);
      continue;
    }
    const float w = std::ceil(width * entry.width);
    const float h = std::ceil(width * entry.height);
    float x = width * entry.x - w / 2.0f;
    float y = width * entry.y - h / 2.0f;
    if (entry.kind == 0) {
      x = std::floor(x);
      y = std::floor(y);
    }
    if (x <= -w || y <= -h) continue;
    scene->DrawSprite(entry.material, Vector2D(x, y), Vector2D(w, h), 0.0f, entry.flag);
  }
  const Vector2D screen(engine.screenWidthF, engine.screenHeightF);
  if (engine.flatOverlayActive && engine.flatMaterial) {
    scene->DrawSprite(engine.flatMaterial, Vector2D(), screen, 0.0f, 0);
  }
  if (engine.screenFlashActive && engine.flashMaterial) {
    scene->DrawSprite(engine.flashMaterial, Vector2D(), screen, 0.0f, 0);
  }
}

void RunSoundTicks(Engine& engine, float seconds) {
  if (engine.activeSoundDriver && engine.currentDimension &&
      plat::RandFraction() < kSoundTickChance) {
    engine.activeSoundDriver->Update(3.0f * seconds);
  }
  if (engine.musicManager && plat::RandFraction() < kMusicTickChance) engine.musicManager->Update();
}

}  // namespace engine_frame
