#pragma once
// Dialog windows that let the game go on beside them: the game information when it does
// not stop the game, a splash screen in its own window when it does not interrupt. One of
// each kind at a time; each is drawn after every step until its frame says it is done,
// the player closes it, or the game ends.

#include <cstddef>
#include <functional>

#include "dialogs/dialog_window.h"

namespace hearth {

enum class SideWindowKind { Information, Splash };

// Replaces the window of that kind. `frame` draws one pass (inside an ImGui window over
// the whole client area) and returns true when the window is done; `beforeClose` runs
// with the window's GL context current (to free textures).
void OpenSideWindow(SideWindowKind kind, const DialogWindowStyle& style, std::function<bool()> frame,
                    std::function<void()> beforeClose = {});
bool SideWindowOpen(SideWindowKind kind);
// After each step: a frame of every side window; those that are done close.
void UpdateSideWindows();
void CloseSideWindows();

}  // namespace hearth
