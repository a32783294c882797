#pragma once

#include <vector>

#include "core/debug_panel.h"

// The debug mode's panels, built anew each frame for a debug user interface: scene jumps, a summary
// of the running game (frame time, player, races, input), then the current scene's own panels. The
// buttons act on the running game when the interface runs them.
std::vector<DebugPanel> BuildDebugPanels(unsigned long frameDeltaMs);
// Whether the debug user interface owns the keyboard: never, so the race reads it as usual.
bool DebugUiCapturesKeyboard();
