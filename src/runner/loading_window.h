#pragma once
// The loading window: the loading image with a progress bar, shown while the game
// file is read and prepared (never in headless mode).

namespace hearth {

void ShowLoadingWindow(bool debug);
void CloseLoadingWindow();

}  // namespace hearth
