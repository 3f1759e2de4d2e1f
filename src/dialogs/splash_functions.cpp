// The "splash" family: splash screen options and displays, and the game information.
#include "dialogs/splash_functions.h"

#include "code/builtin.h"
#include "dialogs/dialog_state.h"
#include "dialogs/game_information_window.h"
#include "dialogs/splash.h"

namespace hearth {

namespace {

// Flags of the splash options are rounded and true when not 0.
bool Flag(int32_t value) { return value != 0; }

// All options live in the shared dialog state, so values set here last for later splashes;
// RunSplash copies them when a splash starts.
SplashSettings& Options() { return Dialogs().Splash; }

// Like the other show_* calls, this changes the stored options, so it also changes how later
// splash_show_* calls are shown.
void ShowImage(const std::string& file, int32_t fullScreen, int32_t delay) {
  Options().fullScreen = Flag(fullScreen);
  // Clearing main is what lets full screen apply, because HostStyle checks main before fullScreen.
  // With fullScreen at 0 the splash goes over the game window, which also makes it modal.
  Options().main = !Flag(fullScreen);
  ShowSplashImage(file, delay);
}

// The loop flag goes only to this call; it is not stored among the options.
void ShowVideo(const std::string& file, int32_t fullScreen, int32_t loop) {
  Options().fullScreen = Flag(fullScreen);
  Options().main = !Flag(fullScreen);
  ShowSplashVideo(file, Flag(loop));
}

void ShowText(const std::string& file, int32_t fullScreen, int32_t color, int32_t delay) {
  Options().fullScreen = Flag(fullScreen);
  Options().main = !Flag(fullScreen);
  // The colour is stored, so it stays the background of later splashes too.
  Options().color = color;
  ShowSplashText(file, delay);
}

}  // namespace

// The splash_show_* calls use the options as they stand, while show_image, show_video and
// show_text first overwrite fullScreen and main. load_info returns whatever
// LoadGameInformationText returns.
void RegisterSplashFunctions() {
  RegisterFunctions("splash", {
      Builtin("splash_set_caption", [](std::string_view text) { Options().caption = std::string(text); }),
      Builtin("splash_set_fullscreen", [](int32_t v) { Options().fullScreen = Flag(v); }),
      Builtin("splash_set_border", [](int32_t v) { Options().border = Flag(v); }),
      Builtin("splash_set_size",
              [](int32_t w, int32_t h) {
                // Used only for a splash window that is neither over the game nor full screen;
                // with adapt on, pictures and videos replace it with the content size.
                Options().width = w;
                Options().height = h;
              }),
      Builtin("splash_set_adapt", [](int32_t v) { Options().adapt = Flag(v); }),
      Builtin("splash_set_top", [](int32_t v) { Options().top = Flag(v); }),
      Builtin("splash_set_color", [](int32_t color) { Options().color = color; }),
      Builtin("splash_set_main", [](int32_t v) { Options().main = Flag(v); }),
      Builtin("splash_set_scale", [](double scale) { Options().scale = scale; }),
      Builtin("splash_set_cursor", [](int32_t v) { Options().cursor = Flag(v); }),
      Builtin("splash_set_interrupt", [](int32_t v) { Options().interrupt = Flag(v); }),
      Builtin("splash_set_stop_key", [](int32_t v) { Options().stopKey = Flag(v); }),
      Builtin("splash_set_stop_mouse", [](int32_t v) { Options().stopMouse = Flag(v); }),
      Builtin("splash_show_video",
              [](std::string_view file, int32_t loop) { ShowSplashVideo(std::string(file), Flag(loop)); }),
      Builtin("splash_show_image",
              [](std::string_view file, int32_t delay) { ShowSplashImage(std::string(file), delay); }),
      Builtin("splash_show_text",
              [](std::string_view file, int32_t delay) { ShowSplashText(std::string(file), delay); }),
      Builtin("show_image", [](std::string_view file, int32_t full, int32_t delay) {
        ShowImage(std::string(file), full, delay);
      }),
      Builtin("show_video", [](std::string_view file, int32_t full, int32_t loop) {
        ShowVideo(std::string(file), full, loop);
      }),
      Builtin("show_text", [](std::string_view file, int32_t full, int32_t color, int32_t delay) {
        ShowText(std::string(file), full, color, delay);
      }),
      Builtin("show_info", [] { ShowGameInformation(); }),
      Builtin("load_info", [](std::string_view file) { return LoadGameInformationText(std::string(file)); }),
  });
}

}  // namespace hearth
