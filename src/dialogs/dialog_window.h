#pragma once
// The dialogs drawn in windows of their own (SDL windows with their own GL context and
// an ImGui frame each pass), modal: they run until answered.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct ImFont;

namespace hearth {

// The message window: `text` with the buttons whose captions are not empty, and the
// input field when `input` is given (it holds the initial text and receives the
// answer). Returns the button chosen, 0 for Esc or closing.
int WindowedMessageBox(const std::string& text, const std::string (&captions)[3], std::string* input);

// A pop-up menu at screen position (x, y); the number of the item chosen or -1.
int WindowedMenu(const std::vector<std::string>& entries, int32_t x, int32_t y);

// The colour chooser starting at `color` (0xBBGGRR); nothing when cancelled.
std::optional<int32_t> WindowedColor(int32_t color);

// A window of its own running `frame` each pass until it returns true (or the window
// is closed, which gives false). Size in client pixels; x, y < 0 centre it.
struct DialogWindowStyle {
  std::string title;
  // Fonts loaded for the window (name, size in points, style 0..3), reached in the frame
  // with DialogWindowFont(index); the built-in font stands in for one that is not found.
  struct Font {
    std::string name;
    int points = 8;
    int style = 0;
  };
  std::vector<Font> fonts;
  int32_t width = 348, height = 129;
  int32_t x = -1, y = -1;
  bool border = true;
  bool resizable = false;
  bool onTop = true;
  double alpha = 1.0;
  bool shaped = false;  // the window will be cut to a picture's shape (ShapeDialogWindow)
};
// The SDL window a style asks for.
struct ModalWindowShape;
ModalWindowShape DialogWindowShape(const DialogWindowStyle& style);
// Cuts the running window to `picture` stretched over it: where the picture has the
// colour of its bottom-left pixel, the window is not there.
class CBitmap32;
void ShapeDialogWindow(const CBitmap32& picture);
// The font of the running window at that index of its style's list (nullptr: the default).
ImFont* DialogWindowFont(size_t index);
// `beforeClose` runs while the window's GL context is still current (to free textures).
bool RunDialogWindow(const DialogWindowStyle& style, const std::function<bool()>& frame,
                     const std::function<void()>& beforeClose = {});

}  // namespace hearth
