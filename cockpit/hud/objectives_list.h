// The "Objectives" window's contents: the mission's open objectives as text lines, each
// sub-objective below its parent and indented by depth, coloured by status. The lines are
// children of the window the list stands in; the list keeps them and replaces them at every
// refresh. Lines that reach below the window scroll up so that the current objectives show.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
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
  // When the lines reach below the window's bottom, scrolls them up so that the first line of an
  // objective still to do (under no finished parent) stands at the top, or lower when the last
  // line fits in all the same; without such an objective, so that the last line shows. The lines
  // scrolled past the top are hidden. Called again when the window's height changes.
  void ScrollToCurrent();
  // Builds the lines on the first draw; draws nothing itself.
  void DrawSelf(Engine* engine) override;

  const std::vector<TextWindow*>& GetLines() const { return lines_; }
  // How far the lines stand above their places (0 while they all fit).
  std::int32_t GetScroll() const { return scroll_; }

 private:
  void AddObjectiveLines(const Objective& objective, std::int32_t depth);

  FontPort* font_ = nullptr;
  std::vector<TextWindow*> lines_;
  // Each line's y and offset from the first line's top, as built (before scrolling).
  struct LinePlace {
    std::int32_t y;
    std::int32_t offset;
  };
  std::vector<LinePlace> places_;
  // The first line of a current objective; none when every objective listed is finished.
  std::optional<std::size_t> currentLine_;
  std::int32_t scroll_ = 0;
  bool built_ = false;
  std::int32_t nextLineOffset_ = 0;
};
