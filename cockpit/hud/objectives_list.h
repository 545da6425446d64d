// The "Objectives" window's contents: the mission's open objectives as text lines, each
// sub-objective below its parent and indented by depth, coloured by status. The lines are
// children of the window the list stands in; the list keeps them and replaces them at every
// refresh.
#pragma once

#include <cstdint>
#include <vector>

#include "ui/widgets/ui_widget.h"

class Objective;
class TextWindow;

class ObjectivesList : public UIWidget {
 public:
  // A widget kind of its own: with the base's code the toolkit would take it for no widget,
  // neither drawing it (so never building it) nor freeing it with its window.
  static constexpr std::int32_t kTypeCode = 2010;

  // Covers the parent window and joins it; its font is "arial".
  explicit ObjectivesList(UIWidget* parentWindow);
  // The lines stay: the window owns them.
  ~ObjectivesList() override = default;

  // Replaces the lines with one per open objective of the Engine, top-level objectives in list
  // order, each followed by its open sub-objectives 20 pixels further in. Completed objectives
  // show " (completed)" in green, failed ones " (failed)" in red, the others stay grey. Without
  // a parent or the font nothing is built (the font is looked up again next time).
  void Refresh();
  // Builds the lines on the first draw; draws nothing itself.
  void DrawSelf(Engine* engine) override;

  const std::vector<TextWindow*>& GetLines() const { return lines_; }

 private:
  void AddObjectiveLines(const Objective& objective, std::int32_t depth);

  FontPort* font_ = nullptr;
  std::vector<TextWindow*> lines_;
  bool built_ = false;
  std::int32_t nextLineOffset_ = 0;
};
