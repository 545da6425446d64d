#include "cockpit/hud/objectives_list.h"

#include "engine/core/engine.h"
#include "mission/objective.h"
#include "ui/widgets/text_window.h"

namespace {

constexpr std::int32_t kIndentPerDepth = 20;
constexpr std::int32_t kLineGap = 5;

struct StatusLook {
  const char* suffix;
  Color normal;  // also the text colour
  Color hover;   // also the click colour
};

// Completed wins over failed.
StatusLook LookOf(const Objective& objective) {
  if (objective.IsCompleted()) {
    return {" (completed)", Color(0.0f, 1.0f, 0.0f), Color(1.0f, 1.0f, 0.0f)};
  }
  if (objective.IsFailed()) {
    return {" (failed)", Color(1.0f, 0.0f, 0.0f), Color(1.0f, 0.5f, 0.0f)};
  }
  return {"", Color(0.8f, 0.8f, 0.8f), Color(1.0f, 1.0f, 1.0f)};
}

// Still to do: neither it nor any objective above it is completed or failed (the open steps of
// a finished objective are over with it).
bool IsCurrent(const Objective& objective) {
  for (const Objective* o = &objective; o; o = o->GetParentObjective()) {
    if (o->IsCompleted() || o->IsFailed()) return false;
  }
  return true;
}

FontPort* ListFont() { return gEngine ? gEngine->GetFont("arial") : nullptr; }

}  // namespace

ObjectivesList::ObjectivesList(UIWidget* parentWindow) : font_(ListFont()) {
  typeCode = kTypeCode;
  if (!parentWindow) return;
  width = parentWindow->width;
  height = parentWindow->height;
  // Over the whole window: were it placed among its siblings, every line it holds would be
  // pushed out past its right edge.
  fixed = true;
  SetParent(parentWindow);
}

void ObjectivesList::DrawSelf(Engine*) {
  if (font_ && !built_) Refresh();
}

void ObjectivesList::Refresh() {
  if (!ParentWidget()) return;
  if (!font_) font_ = ListFont();
  if (!font_) return;
  for (TextWindow* line : lines_) delete line;
  lines_.clear();
  places_.clear();
  currentLine_.reset();
  if (gEngine) {
    for (ObjectivePort* port : gEngine->objectives) {
      const Objective* objective = AsObjective(port);
      if (objective && !objective->GetParentObjective()) AddObjectiveLines(*objective, 0);
    }
  }
  built_ = true;
  nextLineOffset_ = 0;
  ScrollToCurrent();
}

void ObjectivesList::ScrollToCurrent() {
  UIWidget* window = ParentWidget();
  if (!window || lines_.empty()) return;
  // A line's text shows while it ends above the window's bottom edge; the lines stand below the
  // caption strip and the list's own top margin.
  const float room = static_cast<float>(height) - 2.0f * window->marginTop;
  const std::int32_t bottom = places_.back().offset + lines_.back()->GetDrawnHeight();
  const auto fitsFrom = [&](std::int32_t offset) {
    return static_cast<float>(bottom - offset) < room;
  };
  scroll_ = 0;
  if (!fitsFrom(0)) {
    const std::size_t anchor = currentLine_.value_or(lines_.size() - 1);
    scroll_ = places_[anchor].offset;
    for (std::size_t i = 0; i < anchor; ++i) {
      if (fitsFrom(places_[i].offset)) {
        scroll_ = places_[i].offset;
        break;
      }
    }
  }
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    lines_[i]->y = places_[i].y - scroll_;
    lines_[i]->visible = window->visible && places_[i].offset >= scroll_;
  }
}

void ObjectivesList::AddObjectiveLines(const Objective& objective, std::int32_t depth) {
  UIWidget* window = ParentWidget();
  if (!window || !objective.IsOpen()) return;
  const float lineX = static_cast<float>((depth + 1) * kIndentPerDepth) + window->marginLeft;
  const float lineY =
      static_cast<float>(y) + window->marginTop + static_cast<float>(nextLineOffset_);
  const float lineWidth =
      static_cast<float>(window->width) - (window->marginLeft + window->marginRight + lineX);
  const StatusLook look = LookOf(objective);
  const String text = objective.GetDescription() + look.suffix;
  TextWindow* line = TextWindow::TextWindowAt(
      window, text.GetText(), font_, 1.0f, static_cast<std::int32_t>(lineX),
      static_cast<std::int32_t>(lineY), static_cast<std::int32_t>(lineWidth));
  line->fixed = true;
  line->normalColor = line->textColor = look.normal;
  line->hoverColor = line->clickColor = look.hover;
  if (!currentLine_ && IsCurrent(objective)) currentLine_ = lines_.size();
  lines_.push_back(line);
  places_.push_back({line->y, nextLineOffset_});
  nextLineOffset_ += (font_->GetHeight() + kLineGap) * line->GetLineCount();
  for (const Objective* child : objective.GetSubObjectives()) {
    if (child) AddObjectiveLines(*child, depth + 1);
  }
}
