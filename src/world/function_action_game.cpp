/*
 * Registers the "action" functions that act on the game as a whole. Several forward their
 * arguments to other registered functions, which are looked up by name through function-local
 * NamedFunction objects made on the first call. Ending, restarting and loading only store a
 * request in Game().NewRoomRequest, with the load name kept in pendingLoadName, and leave the
 * change to the main loop. The replace actions check first that the resource exists and then that
 * the file resolved by GamePath is a regular file. If either check fails they report a run error
 * and do nothing; otherwise they reload the resource with its current settings.
 */
#include "world/function_action_game.h"

#include <filesystem>
#include <string>
#include <string_view>

#include "base/runner_state.h"
#include "code/builtin.h"
#include "code/error_report.h"
#include "graphics/window.h"
#include "resources/background.h"
#include "resources/sprite_list.h"
#include "system/game_path.h"
#include "world/game_state.h"
#include "world/named_function.h"

namespace hearth {

namespace {

constexpr const char* kMissingResource = "Trying to replace non-existing resource.";
constexpr const char* kMissingFile = "File does not exist.";

// Gives false for an empty name, a directory or a missing path. The error_code overload keeps
// filesystem errors from throwing, so they also give false.
bool FileExists(std::string_view file) {
  std::error_code ec;
  return !file.empty() && std::filesystem::is_regular_file(std::filesystem::path(std::string(file)), ec);
}

// The sprite keeps its own mask, transparency, smoothing, preload and origin settings.
void ReplaceSprite(int32_t sprite, std::string_view file, int32_t frames) {
  const CSprite* current = SpriteGet(sprite);
  if (!current) {
    ReportRunError(kMissingResource, false);
    return;
  }
  const std::string path = GamePath(file);
  if (!FileExists(path)) {
    ReportRunError(kMissingFile, false);
    return;
  }
  // The frame count is the only option taken from the action.
  SpriteLoadOptions options;
  options.frames = frames;
  options.precise = current->Precise();
  options.transparent = current->Transparent();
  options.smoothEdges = current->SmoothEdges();
  options.preload = current->Preload();
  options.xOrigin = current->XOrigin();
  options.yOrigin = current->YOrigin();
  SpriteReplaceFromFile(sprite, path, options);
}

void ReplaceBackground(int32_t background, std::string_view file) {
  const CBackground* current = BackgroundGet(background);
  if (!current) {
    ReportRunError(kMissingResource, false);
    return;
  }
  const std::string path = GamePath(file);
  if (!FileExists(path)) {
    ReportRunError(kMissingFile, false);
    return;
  }
  // Transparency, smoothing and preload are read from the current background.
  BackgroundReplaceFromFile(background, path, current->Transparent(), current->SmoothEdges(),
                            current->Preload(), false);
}

void ReplaceSound(int32_t sound, std::string_view file) {
  static NamedFunction exists("sound_exists");
  static NamedFunction kind("sound_get_kind");
  static NamedFunction preload("sound_get_preload");
  static NamedFunction replace("sound_replace");
  // sound_exists returns a real, and a value below 0.5 counts as false.
  if (exists.Call({sound}).real < 0.5) {
    ReportRunError(kMissingResource, false);
    return;
  }
  if (!FileExists(GamePath(file))) {
    ReportRunError(kMissingFile, false);
    return;
  }
  // The sound's current kind and preload are read back and passed on, so replacing the sound keeps
  // them.
  replace.Call({sound, file, kind.Call({sound}), preload.Call({sound})});
}

void SetCursor(int32_t sprite, bool show) {
  Game().CursorSprite = sprite;
  Runner().GameSettings.DisplayCursor = show;
  // The window cursor follows the same flag that is stored in the game settings.
  SetWindowCursor(show ? 0 : -1);
}

// 1 windowed, 2 full screen, anything else switches.
void SetFullScreenMode(int32_t mode) {
  if (mode == 1) {
    SetFullScreen(false);
  } else if (mode == 2) {
    SetFullScreen(true);
  } else {
    // Any other mode, such as 0, flips the current full-screen state.
    SetFullScreen(!Window().FullScreen);
  }
}

void SaveGame(Self self, Other other, const RValue& file) {
  static NamedFunction save("game_save");
  // self and other are passed through, so game_save runs in the action's context.
  save.Call(self.instance, other.instance, {file});
}

// Carried out by the main loop after the step, like every other room change request.
void LoadGame(std::string_view file) {
  Game().pendingLoadName = std::string(file);
  Game().NewRoomRequest = kRequestLoad;
}

}  // namespace

// action_end_game and action_restart_game only set a request, as LoadGame does. The other lambdas
// forward their arguments unchanged to the named function they look up.
void RegisterActionGameFunctions() {
  RegisterFunctions("action", {
      Builtin("action_message",
              [](const RValue& text) {
                static NamedFunction showMessage("show_message");
                showMessage.Call({text});
              }),
      Builtin("action_show_info",
              [] {
                static NamedFunction showInfo("show_info");
                showInfo.Call({});
              }),
      Builtin("action_show_video",
              [](const RValue& file, int32_t fullScreen, int32_t loop) {
                static NamedFunction showVideo("show_video");
                showVideo.Call({file, fullScreen, loop});
              }),
      Builtin("action_end_game", [] { Game().NewRoomRequest = kRequestEndGame; }),
      Builtin("action_restart_game", [] { Game().NewRoomRequest = kRequestRestart; }),
      Builtin<&SaveGame>("action_save_game"),
      Builtin<&LoadGame>("action_load_game"),
      Builtin<&ReplaceSprite>("action_replace_sprite"),
      Builtin<&ReplaceSound>("action_replace_sound"),
      Builtin<&ReplaceBackground>("action_replace_background"),
      Builtin<&SetCursor>("action_set_cursor"),
      Builtin<&SetFullScreenMode>("action_fullscreen"),
      Builtin("action_snapshot",
              [](const RValue& file) {
                static NamedFunction screenSave("screen_save");
                screenSave.Call({file});
              }),
  });
}

}  // namespace hearth
