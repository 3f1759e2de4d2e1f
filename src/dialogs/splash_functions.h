#pragma once

namespace hearth {

// "splash_*", "show_image", "show_video", "show_text", "show_info" and "load_info".
void RegisterSplashFunctions();

}  // namespace hearth
