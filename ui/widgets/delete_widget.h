// Taking a widget away while the game runs: the rebuilt lists of the HUD delete their old rows.
#pragma once

class UIWidget;

// Detaches the widget from its parent and deletes it; the Engine no longer hovers it (a list
// rebuilt by its own click would leave the Engine holding the clicked row).
void DeleteWidget(UIWidget* widget);
