// The "dialogs" family: the message window and its options, pop-up menus, the colour,
// file and folder choosers, and "show_error".
#include "dialogs/message_functions.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "code/builtin.h"
#include "code/error_report.h"
#include "dialogs/desktop_chooser.h"
#include "dialogs/dialog_output.h"
#include "dialogs/dialog_state.h"
#include "dialogs/dialog_window.h"
#include "dialogs/message_box.h"
#include "platform/sdl_window.h"
#include "resources/background.h"
#include "resources/sprite.h"
#include "resources/sprite_list.h"
#include "world/input.h"
#include "world/input_script.h"

namespace hearth {

namespace {

// Headless with no answer, the result is 0, the same as Esc.
int MessageExt(std::string_view text, std::string_view c1, std::string_view c2, std::string_view c3) {
  const std::string captions[3] = {std::string(c1), std::string(c2), std::string(c3)};
  return ShowMessageBox("show_message_ext", text, captions, 0);
}

// An empty name and a negative size or colour keep the current setting; a style is taken only from
// 0 to 3.
void SetFont(DialogFont& font, std::string_view name, int32_t size, int32_t color, int32_t style) {
  if (!name.empty()) font.name = std::string(name);
  if (size >= 0) font.size = size;
  if (color >= 0) font.color = color;
  if (style >= 0 && style <= 3) font.style = style;
}

void MessageBackground(int32_t index) {
  // A missing background is reported without aborting and leaves the options unchanged.
  const CBackground* back = BackgroundExists(index) ? BackgroundGet(index) : nullptr;
  if (!back) {
    ReportRunError("Trying to set a non-existing message background", false);
    return;
  }
  MessageOptions& o = Dialogs().Message;
  // A background without an image stores an empty bitmap.
  o.background = back->Image() ? *back->Image() : CBitmap32{};
  o.backgroundTransparent = back->Transparent();
}

void MessageButton(int32_t index) {
  const CSprite* sprite = SpriteExists(index) ? SpriteGet(index) : nullptr;
  if (!sprite) {
    ReportRunError("Trying to set a non-existing message button", false);
    return;
  }
  MessageOptions& o = Dialogs().Message;
  const int frames = sprite->FrameCount();
  // The three button states come from the first three frames; a missing frame repeats the one
  // before, so a one-frame sprite gives three equal states and an empty sprite three empty
  // bitmaps.
  o.buttons[0] = frames > 0 ? sprite->Frame(0) : CBitmap32{};
  o.buttons[1] = frames > 1 ? sprite->Frame(1) : o.buttons[0];
  o.buttons[2] = frames > 2 ? sprite->Frame(2) : o.buttons[1];
  o.buttonsMasked = sprite->Transparent();
}

int32_t Menu(std::string_view items, int32_t fallback, int32_t x, int32_t y) {
  const int chosen = ShowPopupMenu(items, x, y);
  // A negative result, meaning no item was chosen, gives the caller's fallback.
  return chosen < 0 ? fallback : chosen;
}

int32_t MenuAtMouse(std::string_view items, int32_t fallback) {
  int x = 0, y = 0;
  // Headless, the menu position is 0, 0.
  if (DialogsHaveWindows()) PlatformCursorScreenPos(x, y);
  return Menu(items, fallback, x, y);
}

int32_t GetColor(int32_t fallback) {
  int32_t result = fallback;
  if (DialogsHaveWindows()) {
    const auto chosen = WindowedColor(fallback);
    // A cancelled window gives -1, not the fallback; headless, an answer that is not a number
    // keeps the fallback.
    result = chosen ? *chosen : -1;
    RecordDialogAnswer(std::to_string(result));
  } else if (const auto answer = HeadlessDialog("get_color", std::to_string(fallback))) {
    int32_t value = 0;
    if (ParseDialogInteger(*answer, value)) result = value;
  }
  ClearInput();
  return result;
}

// The desktop's chooser when there is one, else the message window's input field.
std::string ChoosePath(std::string_view kind, ChooserKind chooser, std::string_view title, std::string_view filter,
                       std::string_view initial) {
  std::error_code ec;
  // Saved before any chooser runs; if it cannot be read, cwd is empty and nothing is restored
  // below.
  const std::filesystem::path cwd = std::filesystem::current_path(ec);
  std::string result;
  if (DialogsHaveWindows()) {
    // When RunDesktopChooser gives no value, the title is asked in the message window with only an
    // OK button, and its text is used only when that button, number 2, closed it.
    if (auto chosen = RunDesktopChooser(chooser, title, filter, initial)) {
      result = std::move(*chosen);
    } else {
      std::string typed(initial);
      const std::string captions[3] = {"", "OK", ""};
      if (WindowedMessageBox(std::string(title), captions, &typed) == 2) result = typed;
    }
    // The empty string is recorded when nothing was chosen.
    RecordDialogAnswer(result);
  } else {
    std::string line(title);
    // Headless, the line shows the initial name in brackets, for example "Open [save1.dat]".
    if (!initial.empty()) line += " [" + std::string(initial) + "]";
    if (auto answer = HeadlessDialog(kind, line)) result = std::move(*answer);
  }
  // The choosers may move the working directory; the game's stays where it was.
  if (!cwd.empty()) std::filesystem::current_path(cwd, ec);
  ClearInput();
  return result;
}

}  // namespace

// Each wrapper passes its own name as the headless kind and fixes the captions and fallbacks of
// its dialog.
void RegisterDialogFunctions() {
  RegisterFunctions("dialogs", {
      Builtin("show_message",
              [](std::string_view text) {
                // Only the middle button has a caption, so 2 is both the OK result and the
                // headless fallback.
                const std::string captions[3] = {"", "OK", ""};
                ShowMessageBox("show_message", text, captions, 2);
              }),
      Builtin("show_question",
              [](std::string_view text) {
                // Yes is button 1 and No button 3; only 1 gives true, so Esc, No or a missing
                // headless answer all give false.
                const std::string captions[3] = {"&Yes", "", "&No"};
                return ShowMessageBox("show_question", text, captions, 0) == 1;
              }),
      Builtin<&MessageExt>("show_message_ext"),
      Builtin("get_integer",
              [](std::string_view text, int32_t fallback) {
                // The field starts with the fallback as text; an answer that does not parse as a
                // 32-bit integer gives the fallback back.
                const std::string answer = AskText("get_integer", text, std::to_string(fallback));
                int32_t value = 0;
                return ParseDialogInteger(answer, value) ? value : fallback;
              }),
      Builtin("get_string",
              [](std::string_view text, std::string_view initial) { return AskText("get_string", text, initial); }),
      Builtin<&MessageBackground>("message_background"),
      Builtin<&MessageButton>("message_button"),
      Builtin("message_text_font",
              [](std::string_view name, int32_t size, int32_t color, int32_t style) {
                SetFont(Dialogs().Message.textFont, name, size, color, style);
              }),
      Builtin("message_button_font",
              [](std::string_view name, int32_t size, int32_t color, int32_t style) {
                SetFont(Dialogs().Message.buttonFont, name, size, color, style);
              }),
      Builtin("message_input_font",
              [](std::string_view name, int32_t size, int32_t color, int32_t style) {
                SetFont(Dialogs().Message.inputFont, name, size, color, style);
              }),
      Builtin("message_mouse_color", [](int32_t color) { Dialogs().Message.mouseColor = color; }),
      Builtin("message_input_color", [](int32_t color) { Dialogs().Message.inputColor = color; }),
      Builtin("message_alpha",
              [](double alpha) {
                // Clamping to -1 to 256 before the cast keeps infinite or huge values inside int
                // range, and NaN counts as 0; for example 0.5 scales to 127.5 and rounds to 128
                // under the default rounding mode.
                const double scaled = std::isnan(alpha) ? 0.0 : std::clamp(alpha * 255.0, -1.0, 256.0);
                Dialogs().Message.alpha = std::clamp(static_cast<int32_t>(std::nearbyint(scaled)), 0, 255);
              }),
      Builtin("message_position",
              [](int32_t x, int32_t y) {
                Dialogs().Message.x = x;
                Dialogs().Message.y = y;
              }),
      Builtin("message_size",
              [](int32_t w, int32_t h) {
                Dialogs().Message.width = w;
                Dialogs().Message.height = h;
              }),
      Builtin("message_caption",
              [](bool show, std::string_view text) {
                Dialogs().Message.showCaption = show;
                Dialogs().Message.caption = std::string(text);
              }),
      Builtin<&MenuAtMouse>("show_menu"),
      Builtin("show_menu_pos",
              [](int32_t x, int32_t y, std::string_view items, int32_t fallback) {
                return Menu(items, fallback, x, y);
              }),
      Builtin<&GetColor>("get_color"),
      Builtin("get_open_filename",
              [](std::string_view filter, std::string_view name) {
                // The title is fixed, and the second argument is the initial file name.
                return ChoosePath("get_open_filename", ChooserKind::Open, "Open", filter, name);
              }),
      Builtin("get_save_filename",
              [](std::string_view filter, std::string_view name) {
                return ChoosePath("get_save_filename", ChooserKind::Save, "Save As", filter, name);
              }),
      Builtin("get_directory",
              [](std::string_view initial) {
                return ChoosePath("get_directory", ChooserKind::Directory, "Select Directory", "", initial);
              }),
      Builtin("get_directory_alt",
              [](std::string_view caption, std::string_view root) {
                // Unlike get_directory, the caption is the caller's and the root is passed as the
                // initial path.
                return ChoosePath("get_directory_alt", ChooserKind::Directory, caption, "", root);
              }),
      Builtin("show_error", [](std::string_view text, bool abort) { ReportRunError(text, abort); }),
  });
}

}  // namespace hearth
