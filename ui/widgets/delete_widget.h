// Taking a widget away while the game runs: the rebuilt lists of the HUD delete their old rows.
#pragma once

class UIWidget;

// Detaches the widget from its parent and deletes it (the Engine forgets it as it goes).
void DeleteWidget(UIWidget* widget);
