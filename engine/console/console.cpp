#include "engine/console/console.h"

#include <cstdio>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/input/key_codes.h"
#include "engine/input/keyb3.h"
#include "engine/ports/presentation.h"
#include "object/message.h"
#include "platform/math/float_to_int.h"
#include "platform/render/halcyx3d.h"
#include "platform/win/clock.h"

namespace {

const Color kPromptColor{0.8f, 0.8f, 0.5f};

}  // namespace

Console::Console() : engine_(gEngine) {
  commandLine_.SetTarget(this);
  font_ = engine_->GetFont(kFontName);
  RecalcLines();
  if (engine_->renderer) scene = engine_->renderer->CreateScene();
}

Console::~Console() {
  if (!engine_->renderer) return;
  backdrop_.Release(*engine_->renderer);
  if (scene) engine_->renderer->ReleaseScene(scene);
}

const ConsoleLine& Console::GetLine(std::int32_t index) const {
  return lines_.at(static_cast<std::size_t>(index));
}

// ---- Output --------------------------------------------------------------------------------

void Console::Print(const char* text) {
  if (!text) text = "";
  lines_.push_back(ConsoleLine{String(text), color_, font_, scale_});
  if (lines_.size() > kMaxLines) {
    // The view keeps showing the same lines.
    lines_.pop_front();
    if (scrollOffset_ > 0) --scrollOffset_;
  }
  // One line of standard output per printed line, also for texts that end in their own "\n".
  std::fputs(text, stdout);
  const std::size_t length = std::strlen(text);
  if (length == 0 || text[length - 1] != '\n') std::fputc('\n', stdout);
  if (GetLineCount() > visibleLineCount_) ++scrollOffset_;
  // Once the player has quit, what still prints while the game winds down draws no frame: on a
  // busy machine with a software renderer each loading frame costs a large part of a second.
  if ((liveRedraw || loading) && !engine_->quitRequested) {
    if (!lastLiveDrawMs_ || timeGetTime() - *lastLiveDrawMs_ >= kLiveRedrawMs) {
      Draw();
      lastLiveDrawMs_ = timeGetTime();
    }
    engine_->PeekAndDispatchMessage();
  }
}

// ---- Drawing -------------------------------------------------------------------------------

void Console::RecalcLines() {
  if (font_) lineHeight_ = static_cast<float>(font_->GetHeight()) * scale_ + 3.0f;
  visibleLineCount_ =
      plat::ToIntClamped(static_cast<float>(engine_->screenHeight) / lineHeight_ - 2.0f);
  if (GetLineCount() > visibleLineCount_) scrollOffset_ = GetLineCount() - visibleLineCount_;
}

void Console::Draw() {
  TurnCamera();
  PageLines();
  // The star box is loaded for the first frame that shows the console's own scene.
  if (scene && !loading) LoadBackdropModel();
  if (!font_) {
    font_ = engine_->GetFont(kFontName);
    if (!font_) return;
    RecalcLines();
  }
  if (!scene) return;
  scene->BeginFrame();
  if (loading && engine_->renderer) {
    backdrop_.Draw(*engine_->renderer, *scene, engine_->screenWidth, engine_->screenHeight);
  } else {
    if (engine_->renderer) backdrop_.Release(*engine_->renderer);
    scene->Render();
  }
  if (!defaultPicture_) defaultPicture_ = engine_->FindMaterial("console-default");
  if (defaultPicture_) {
    const std::int32_t w = engine_->screenWidth;
    engine_->DrawQuad2D(w - 260, 0, w - 4, 256, Color(1.0f, 1.0f, 1.0f), 0.0f, defaultPicture_);
  }
  const std::int32_t lastRow = DrawLines();
  // A line sent with Enter runs here, before the prompt; what it prints may redraw the console
  // from within.
  commandLine_.HandleKeyInput();
  DrawPrompt(plat::ToIntClamped(static_cast<float>(lastRow < 0 ? 0 : lastRow) + lineHeight_));
  DrawLoadingPicture();
  scene->EndFrame();
}

void Console::LoadBackdropModel() {
  if (backdropModel_.empty() || !engine_->renderer) return;
  RenderModel* model = engine_->renderer->CreateModel();
  model->Load(backdropModel_.c_str());
  scene->AddItem(model);
  backdropModel_.clear();
}

void Console::TurnCamera() {
  if (!scene) return;
  RenderCamera* camera = scene->GetCamera();
  Vector direction = camera->GetViewDirection();
  Vector up = camera->GetUp();
  if (!loading) {
    // A fixed turn per drawn frame.
    const Rotation turn(0.001f, 0.0001f, 0.0007f);
    direction.Rotate(turn);
    up.Rotate(turn);
  }
  camera->LookAt(camera->GetPosition() + direction);
  camera->SetUp(up);
}

void Console::PageLines() {
  if (!engine_->keyStates[key_code::kLeftAlt]) return;
  const auto step = plat::ToIntClamped(static_cast<float>(visibleLineCount_) * 0.25f);
  if (Keyb3PressedOnce(key_code::kUp)) scrollOffset_ -= step;
  if (Keyb3PressedOnce(key_code::kDown)) scrollOffset_ += step;
  if (scrollOffset_ > GetLineCount() - visibleLineCount_) {
    scrollOffset_ = GetLineCount() - visibleLineCount_;
  }
  if (scrollOffset_ < 0) scrollOffset_ = 0;
}

std::int32_t Console::DrawLines() {
  std::int32_t y = -1;
  const std::int32_t first = scrollOffset_ > 0 ? scrollOffset_ - 1 : 0;
  // Every line takes a row of its own, also one printed before the console had a font (it is
  // drawn in the console's font).
  for (std::int32_t i = first; i < GetLineCount(); ++i) {
    y = y < 0 ? 0 : plat::ToIntClamped(static_cast<float>(y) + lineHeight_);
    const ConsoleLine& line = lines_[static_cast<std::size_t>(i)];
    FontPort* font = line.font ? line.font : font_;
    font->Print(leftEdge_ + 5, y, line.scale, line.color, line.text.GetText(), 0.0f, 0, -999);
  }
  return y;
}

void Console::DrawPrompt(std::int32_t y) {
  const String prompt = String("cmd:") + commandLine_.GetCommandText();
  font_->Print(leftEdge_ + 5, y, scale_, kPromptColor, prompt.GetText(), 0.0f, 0,
               commandLine_.GetCursor() + 3);
}

void Console::DrawLoadingPicture() {
  if (!loadingPicture_) loadingPicture_ = engine_->FindMaterial("console-loading");
  if (loadingPicture_ && loadingPicture_->GetTexture() && loading) {
    scene->DrawSprite(loadingPicture_, 0.0f, 0.0f, static_cast<float>(engine_->screenWidth),
                      static_cast<float>(engine_->screenHeight));
  }
}

// ---- Messages ------------------------------------------------------------------------------

void Console::HandleEvent(Message* message) {
  if (!message) return;
  if (message->IsPlainMessage()) {
    BroadcastMessage(message->GetCode(), message->GetParam1(), message->GetParam2(),
                     message->GetParam3(), message->GetParam4(), 0);
    return;
  }
  if (message->GetCode() == TextPanel::kCommandCode) {
    const String line(message->GetParamText1());
    Print(line.GetText());
    commandLine_.ClearCommandLine();
    engine_->ExecuteConsoleCommand(line.GetText());
  }
  message->SetHops(message->GetHops() - 1);
  if (message->GetHops() <= 0) return;
  for (std::int32_t i = 0; i < GetChildCount(); ++i) {
    if (zObject* child = GetChildren()[i]) child->HandleEvent(message);
  }
}

void Console::BroadcastMessage(std::int32_t code, std::int32_t hops, std::int32_t a, std::int32_t b,
                               std::int32_t c, std::int32_t d) {
  if (hops <= 0) return;
  for (std::int32_t i = 0; i < GetChildCount(); ++i) {
    if (zObject* child = GetChildren()[i]) child->SendMessage(this, code, hops - 1, a, b, c, d);
  }
}

// ---- Variables -----------------------------------------------------------------------------

void Console::RegisterVariable(const char* name, void* storage, std::int32_t type) {
  variables_.Register(name, storage, type);
}

void Console::RegisterIntVariable(const char* name, std::int32_t* storage) {
  variables_.Register(name, storage, ConsoleVariable::kInteger);
}

void Console::RegisterFloatVariable(const char* name, float* storage) {
  variables_.Register(name, storage, ConsoleVariable::kFloat);
}

ConsoleVariable* Console::FindVariable(const char* name) const { return variables_.Find(name); }

String Console::GetVariableText(const char* name) const { return variables_.GetText(name); }

void Console::SetVariable(const char* name, const char* value) {
  variables_.Set(name, value);
  settingsChanged = true;
}
