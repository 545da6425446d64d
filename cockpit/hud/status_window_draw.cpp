// The status window's drawing: the heading, range, diameter and velocity, the weapon bars, the
// selected group and the weapon state, and on the first drawing the shield display and (for
// the target panel) the "COMM" button beside it in its parent.
#include <algorithm>
#include <cmath>
#include <string>

#include "ai/worldsim/sim_unit.h"
#include "cockpit/hud/conversation_buttons.h"
#include "cockpit/hud/hud_text.h"
#include "cockpit/hud/object_list_entry.h"
#include "cockpit/hud/shield_display.h"
#include "cockpit/hud/status_window.h"
#include "craft/craft.h"
#include "craft/weapon.h"
#include "engine/core/engine.h"
#include "engine/ports/world.h"
#include "objects/object_info.h"
#include "ui/widgets/button.h"
#include "ui/widgets/text_window.h"

namespace {

const Color kYellow{1.0f, 1.0f, 0.0f};
const Color kRed{1.0f, 0.0f, 0.0f};
const Color kGroupAtBattle{0.0f, 0.6f, 1.0f};
const Color kGroupAtRest{0.5f, 0.5f, 0.5f};
const Color kWeaponsHot{1.0f, 0.5f, 0.5f};
const Color kWeaponsCold{0.5f, 0.5f, 1.0f};

// The shield display's ring centre and size, and the COMM button's place, in the parent.
constexpr std::int32_t kShieldCentre = 50;
constexpr float kShieldRingSize = 128.0f;
constexpr std::int32_t kCommX = 10;
constexpr std::int32_t kCommY = 120;
constexpr const char* kCommFont = "verdana";
constexpr const char* kCommStyle = "button-rounded";

// The heading's place in the panel, the rows between its lines and the room kept free at the
// right edge.
constexpr std::int32_t kHeadingX = 90;
constexpr std::int32_t kHeadingY = 7;
constexpr std::int32_t kHeadingLineGap = 2;
constexpr std::int32_t kRightGap = 4;
constexpr const char* kHeadingEllipsis = "...";
// Where the heading must end: above the selected group's line of a craft, above the measures
// of another object. The group's line starts at the heading's column.
constexpr std::int32_t kGroupY = 41;
// The weapon bars' top, and their least gap under the selected group's line.
constexpr std::int32_t kBarsY = 50;
constexpr std::int32_t kBarsGap = 1;
// The weapon state's line; the range and diameter stand a line above it, the velocity beside
// it.
constexpr std::int32_t kWeaponStateY = 100;
constexpr std::int32_t kWeaponStateX = 10;
constexpr const char* kWeaponsHotText = "Weapons hot";
constexpr const char* kWeaponsColdText = "Weapons cold";
// The range's column.
constexpr std::int32_t kRangeX = 5;
// The column of the diameter and velocity, where the panel has room for them.
constexpr std::int32_t kMeasuresX = 130;
// The rows of range, diameter and velocity one under the other.
constexpr std::int32_t kStackedRows = 3;

// A weapon's charge as a share of its capacity, within 0..1 (none without a capacity).
float ChargeShare(const Weapon& weapon) {
  if (!(weapon.batteryCapacity > 0.0f)) return 0.0f;
  const float share = weapon.batteryLevel / weapon.batteryCapacity;
  if (!(share > 0.0f)) return 0.0f;
  return std::min(share, 1.0f);
}

// The information record of the craft's selected weapon group, or null.
ObjectInfo* SelectedGroupInfo(const Craft& craft) {
  const std::int32_t group = craft.selectedWeaponGroup;
  if (group < 0 || group >= static_cast<std::int32_t>(craft.weaponGroups.size())) return nullptr;
  return craft.weaponGroups[static_cast<std::size_t>(group)];
}

// The text as it fits into the width: whole, or cut with an ellipsis; nothing when not even the
// ellipsis fits.
std::string FitToWidth(const FontPort& font, const std::string& text, float room) {
  if (font.GetTextWidth(text.c_str(), 1.0f) <= room) return text;
  const auto cut = [&text](std::size_t kept) { return text.substr(0, kept) + kHeadingEllipsis; };
  const auto fits = [&](std::size_t kept) {
    return font.GetTextWidth(cut(kept).c_str(), 1.0f) <= room;
  };
  if (!fits(0)) return std::string();
  // The longest kept part that fits: widths only grow with the characters kept.
  std::size_t low = 0, high = text.size();
  while (high - low > 1) {
    const std::size_t middle = (low + high) / 2;
    (fits(middle) ? low : high) = middle;
  }
  return cut(low);
}

// The lines cut to the rows, the last row ending with an ellipsis where more followed.
void CutToRows(const FontPort& font, std::vector<std::string>& lines, std::size_t rows,
               float room) {
  if (lines.size() <= rows) return;
  if (rows > 0) lines[rows - 1] = FitToWidth(font, lines[rows - 1] + " " + lines[rows], room);
  lines.resize(rows);
}

// The top of the range and diameter line: a line of the font and a gap above the weapon state.
std::int32_t MeasuresTop(const FontPort* font) {
  return kWeaponStateY - (font ? font->GetHeight() : 0) - kHeadingLineGap;
}

void SetCommInteractive(Button* button, bool on) {
  if (button && button->interactive != on) button->SetInteractive(on);
}

}  // namespace

void StatusWindow::Print(std::int32_t textX, std::int32_t textY, const Color& color,
                         const char* text, float transparency) {
  if (font) font->Print(textX, textY, 1.0f, color, text, transparency, 0, kNoTextCursor);
}

void StatusWindow::MakeCompanions(Engine* engine) {
  // The companions belong to the parent window; without one they wait for it.
  if (companionsMade || !parent) return;
  companionsMade = true;
  shieldDisplay = new ShieldDisplay(kShieldCentre, kShieldCentre, kShieldRingSize);
  shieldDisplay->LoadImages(engine, ShieldDisplay::kInnerImage, ShieldDisplay::kOuterImage);
  shieldDisplay->SetParent(parent);
  shieldDisplay->SetFont(font);
  shieldDisplay->SetVisible(true);
  if (messageCode != kTargetChanged) return;
  commButton = new Button("comm", "COMM", kCommX, kCommY, engine->GetFont(kCommFont));
  commButton->SetStyle(engine, kCommStyle);
  commButton->visible = true;
  commButton->disabled = false;
  commButton->fixed = true;
  commButton->SetOnClick(CommButtonCallback);
  commButton->SetParent(parent);
}

void StatusWindow::DrawSelf(Engine* engine) {
  if (!engine || !dimension || shownHandle.id < 1) return;
  WorldObject* object = AsWorld(dimension->GetObjectByHandle(shownHandle));
  if (shieldDisplay) shieldDisplay->SetObject(object);
  if (!object) return;
  if (!visible || (disabled && fade == 1.0f)) return;
  if (!listBuilt) RefreshObjectList(engine);
  MakeCompanions(engine);
  PlaceCommButton();
  const bool stacked = IsStacked();
  const std::int32_t sx = GetScreenX();
  const std::int32_t sy = GetScreenY();
  const bool measured = object != engine->playerCraft;
  Craft* craft = AsCraftObject(object);
  // The rows below the icon strip, free on the player craft's own panel (it shows no measures),
  // go to a heading and a group line that wrap on a narrow panel: the lines below them move
  // down by the rows they take.
  std::int32_t spare = craft && !measured ? SpareRows() : 0;
  std::int32_t lent = 0;
  if (font) {
    const std::int32_t bottom = craft ? kGroupY : MeasuresTop(font);
    const std::int32_t rows = (bottom - kHeadingY + kHeadingLineGap) / RowStep();
    DrawHeading(engine, sx, sy, rows + spare);
    lent = std::max(0, static_cast<std::int32_t>(headingLines.size()) - rows);
    spare -= lent;
  }
  if (measured) DrawMeasures(engine, object, sx, sy, fade, stacked);
  if (!craft) {
    SetCommInteractive(commButton, false);
    return;
  }
  const ObjectInfo* group = SelectedGroupInfo(*craft);
  const std::int32_t groupY = kGroupY + lent * RowStep();
  if (group) {
    GroupLines(engine, sx, group->GetDescription().GetText(), 1 + spare);
    lent += std::max(0, static_cast<std::int32_t>(groupLines.size()) - 1);
  }
  PlaceStrip(lent * RowStep());
  // The bars stand under the selected group's line, not across it.
  const std::int32_t barsTop =
      sy + std::max(kBarsY, kGroupY + (font ? font->GetHeight() : 0) + kBarsGap) + lent * RowStep();
  std::int32_t n = 0;
  for (Weapon* weapon : craft->weapons) {
    if (!weapon || weapon->group != craft->selectedWeaponGroup) continue;
    const std::int32_t length = static_cast<std::int32_t>(ChargeShare(*weapon) * kBarLength);
    engine->DrawQuad2D(sx + 90, barsTop + 2 * n, sx + 90 + length, barsTop + 2 + 2 * n,
                       n % 2 == 0 ? kYellow : kRed, fade);
    ++n;
  }
  const bool atBattle = craft->IsAtBattleStations();
  if (group) {
    std::int32_t lineY = sy + groupY;
    for (const std::string& line : groupLines) {
      Print(sx + kHeadingX, lineY, atBattle ? kGroupAtBattle : kGroupAtRest, line.c_str(), 0.0f);
      lineY += RowStep();
    }
  }
  DrawWeaponState(sx, sy, atBattle, stacked, lent * RowStep());
  SetCommInteractive(commButton, craft->simUnit && craft->simUnit->conversation);
}

std::int32_t StatusWindow::WeaponStateTop(std::int32_t shift) const {
  return std::max(kWeaponStateY, kStripY + kIconSize + kBarsGap + shift);
}

std::int32_t StatusWindow::SpareRows() const {
  const UIWidget* frame = ParentWidget();
  if (!frame || !font) return 0;
  const std::int32_t bottom = frame->clientHeight - y;
  std::int32_t rows = 0;
  while (WeaponStateTop((rows + 1) * RowStep()) + font->GetHeight() <= bottom) ++rows;
  return rows;
}

void StatusWindow::PlaceStrip(std::int32_t shift) {
  for (ObjectListEntry* entry : entries) entry->y = kStripY + shift;
}

std::int32_t StatusWindow::RowStep() const {
  return (font ? font->GetHeight() : 0) + kHeadingLineGap;
}

void StatusWindow::PlaceCommButton() {
  const UIWidget* frame = ParentWidget();
  if (!commButton || !frame) return;
  const auto inside =
      frame->height - static_cast<std::int32_t>(frame->marginTop + frame->marginBottom);
  commButton->y = inside - commButton->height;
}

bool StatusWindow::IsStacked() const {
  if (!commButton || !font) return false;
  // The button and the panel are placed alike in the frame.
  const std::int32_t commTop = commButton->y - y;
  return commTop - MeasuresTop(font) >= kStackedRows * RowStep();
}

void StatusWindow::DrawWeaponState(std::int32_t sx, std::int32_t sy, bool atBattle, bool stacked,
                                   std::int32_t shift) {
  std::int32_t stateX = kWeaponStateX, stateY = WeaponStateTop(shift);
  if (stacked) {
    // Right of the COMM button, on its middle.
    stateX = commButton->x + commButton->width - x + kRightGap;
    stateY = commButton->y - y + (commButton->height - font->GetHeight()) / 2;
  }
  Print(sx + stateX, sy + stateY, atBattle ? kWeaponsHot : kWeaponsCold,
        atBattle ? kWeaponsHotText : kWeaponsColdText, fade);
}

std::int32_t StatusWindow::TextRight(const Engine* engine, std::int32_t sx) const {
  std::int32_t right = std::min(sx + width, engine->screenWidth);
  if (UIWidget* frame = ParentWidget()) {
    right = std::min(
        right, frame->GetScreenX() + frame->width - static_cast<std::int32_t>(frame->marginRight));
  }
  return right - kRightGap;
}

void StatusWindow::GroupLines(const Engine* engine, std::int32_t sx, const char* description,
                              std::int32_t rows) {
  const float room = static_cast<float>(TextRight(engine, sx) - (sx + kHeadingX));
  // Wrapped again only when the description, the room or the rows change.
  if (room == groupRoom && rows == groupRows && groupDescription == description) return;
  groupRoom = room;
  groupRows = rows;
  groupDescription = description;
  groupLines.clear();
  if (!font) {
    groupLines.push_back(groupDescription);
    return;
  }
  if (!(room > 0.0f)) return;
  groupLines = BreakIntoLines(font, groupDescription, 1.0f, room, true);
  CutToRows(*font, groupLines, static_cast<std::size_t>(std::max<std::int32_t>(1, rows)), room);
}

void StatusWindow::DrawHeading(Engine* engine, std::int32_t sx, std::int32_t sy,
                               std::int32_t rows) {
  if (!font) return;
  // The font's own line feed steps less than a line of these fonts: each line is printed alone.
  const float room = static_cast<float>(TextRight(engine, sx) - (sx + kHeadingX));
  // Wrapped again only when the heading, the room or the rows change.
  if (room != wrappedRoom || rows != wrappedRows || wrappedHeading != heading.GetText()) {
    wrappedRoom = room;
    wrappedRows = rows;
    wrappedHeading = heading.GetText();
    WrapHeading(room, rows);
  }
  std::int32_t lineY = sy + kHeadingY;
  for (const std::string& line : headingLines) {
    Print(sx + kHeadingX, lineY, kTextWhite, line.c_str(), fade);
    lineY += font->GetHeight() + kHeadingLineGap;
  }
}

void StatusWindow::WrapHeading(float room, std::int32_t rows) {
  headingLines.clear();
  // No room, no heading (rather than a character a line).
  if (!(room > 0.0f)) return;
  const std::size_t split = std::min(wrappedHeading.find('\n'), wrappedHeading.size());
  std::vector<std::string> description =
      BreakIntoLines(font, wrappedHeading.substr(0, split), 1.0f, room, true);
  const std::vector<std::string> rest =
      split < wrappedHeading.size()
          ? BreakIntoLines(font, wrappedHeading.substr(split + 1), 1.0f, room, true)
          : std::vector<std::string>();
  // The name keeps its rows, which tell craft of one wing apart: on a panel too low for both
  // the description gives way to it. Lines beyond the rows end with an ellipsis.
  const auto total = static_cast<std::size_t>(std::max<std::int32_t>(1, rows));
  const std::size_t left = total > rest.size() ? total - rest.size() : 0;
  CutToRows(*font, description, left, room);
  headingLines = std::move(description);
  headingLines.insert(headingLines.end(), rest.begin(), rest.end());
  CutToRows(*font, headingLines, total, room);
}

void StatusWindow::DrawMeasures(Engine* engine, WorldObject* object, std::int32_t sx,
                                std::int32_t sy, float transparency, bool stacked) {
  const float radius = object->GetRadius();
  const float range = dimension->ToCameraSpace(object->GetPosition()).GetLength() - radius;
  const std::int32_t top = sy + MeasuresTop(font);
  const std::string rangeText = "Range: " + DistanceText(range);
  Print(sx + kRangeX, top, kTextWhite, rangeText.c_str(), transparency);
  const std::string diameter = "Diameter: " + KiloText(2.0f * radius, "m");
  const std::string velocity = "Velocity: " + KiloText(object->GetSpeed(), "m/s");
  if (stacked) {
    Print(sx + kRangeX, top + RowStep(), kTextWhite, diameter.c_str(), transparency);
    Print(sx + kRangeX, top + 2 * RowStep(), kTextWhite, velocity.c_str(), transparency);
    return;
  }
  // The right column moves left as far as a long text needs to end inside the panel.
  const auto widthOf = [this](const char* text) {
    return font ? static_cast<std::int32_t>(std::ceil(font->GetTextWidth(text, 1.0f))) : 0;
  };
  const std::int32_t widest = std::max(widthOf(diameter.c_str()), widthOf(velocity.c_str()));
  const std::int32_t right = TextRight(engine, sx);
  const std::int32_t preferred = std::min(sx + kMeasuresX, right - widest);
  // It keeps clear of the texts left of it on its rows, into the room kept free at the right edge
  // where it must: the range and the weapon state, or (a row lower) the weapon state and the
  // COMM button, whose row is free right of the button.
  const std::int32_t rangeEnd = sx + kRangeX + widthOf(rangeText.c_str());
  const std::int32_t stateEnd =
      AsCraftObject(object)
          ? sx + kWeaponStateX + std::max(widthOf(kWeaponsHotText), widthOf(kWeaponsColdText))
          : sx;
  const auto clearOf = [&](std::int32_t leftEnd) {
    return std::max(preferred, leftEnd + kRightGap);
  };
  const std::int32_t edge = right + kRightGap;
  std::int32_t column = clearOf(std::max(rangeEnd, stateEnd));
  std::int32_t rowY = top;
  if (column + widest > edge && commButton) {
    const std::int32_t commEnd = sx + commButton->x + commButton->width - x;
    const std::int32_t lower = clearOf(std::max(stateEnd, commEnd));
    if (lower + widest <= edge) {
      column = lower;
      rowY = sy + kWeaponStateY;
    }
  }
  // No room anywhere: where it ends inside the panel, over what it must cover.
  if (column + widest > edge) column = preferred;
  Print(column, rowY, kTextWhite, diameter.c_str(), transparency);
  Print(column, rowY + RowStep(), kTextWhite, velocity.c_str(), transparency);
}
