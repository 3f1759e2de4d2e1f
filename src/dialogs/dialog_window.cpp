/*
 * Runs modal dialogs in windows of their own. RunDialogWindow opens a DialogWindow, which is a
 * ModalWindow plus the fonts loaded for it. It makes that window the current one and calls the
 * caller's frame each pass inside a full-window ImGui window, until the frame returns true or the
 * window is closed. ShapeDialogWindow and DialogWindowFont read the current-window pointer, so
 * they only act from inside a running frame; a nested dialog restores the outer pointer on return.
 * The message box, pop-up menu and colour chooser are each a frame lambda over local state, and
 * they free their textures in beforeClose.
 */
#include "dialogs/dialog_window.h"

#include <SDL.h>
#include <epoxy/gl.h>
#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>

#include "dialogs/dialog_fonts.h"
#include "dialogs/dialog_state.h"
#include "dialogs/dialog_texture.h"
#include "dialogs/message_box.h"
#include "platform/modal_window.h"

namespace hearth {

namespace {

// Colours are 0xBBGGRR, so the low byte is red: 0x0000FF gives IM_COL32(255, 0, 0, alpha).
ImU32 ColorOf(int32_t bgr, int alpha = 255) {
  return IM_COL32(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF, alpha);
}

class DialogWindow {
 public:
  bool Open(const DialogWindowStyle& style) {
    // LoadFonts reads ImGui::GetIO(), so it is handed to Open as a callback rather than called
    // here, where no window context exists yet.
    return window_.Open(DialogWindowShape(style), [&] { LoadFonts(style.fonts); });
  }

  // One entry per wanted font, in the style's order, with nullptr where no usable file was found,
  // so indices always match the style's list.
  std::vector<ImFont*> fonts;
  ModalWindow& window() { return window_; }

  // Fonts go into the atlas before the first frame builds its texture.
  void LoadFonts(const std::vector<DialogWindowStyle::Font>& wanted) {
    ImFontAtlas* atlas = ImGui::GetIO().Fonts;
    // The built-in font goes in first, which makes it the atlas's default font for every text that
    // pushes no font of its own.
    atlas->AddFontDefault();
    // Latin-1: the game's texts are 8-bit Western text.
    static const ImWchar kRanges[] = {0x0020, 0x00FF, 0};
    for (const auto& f : wanted) {
      // Bit 0 of the style is bold and bit 1 is italic, so style 3 asks for both.
      std::string file = MatchFontFile(f.name, f.style & 1, f.style & 2);
      const std::string ext = file.size() > 4 ? file.substr(file.size() - 4) : std::string();
      // A file with any other ending is dropped; its slot then holds nullptr and the frame falls
      // back to the default font.
      if (ext != ".ttf" && ext != ".otf" && ext != ".ttc" && ext != ".TTF" && ext != ".OTF") file.clear();
      ImFont* font = file.empty() ? nullptr : atlas->AddFontFromFileTTF(file.c_str(), FontPixels(f.points), nullptr,
                                                                         kRanges);
      fonts.push_back(font);
    }
  }

  bool Run(const std::function<bool()>& frame) {
    // The loop ends only by returning: false when the window is closed, true once a frame reports
    // it is done.
    for (int pass = 0;; ++pass) {
      // A modal window takes the keyboard, also where no window manager gives it
      // (once it is mapped: the first passes).
      if (pass < 3) SDL_SetWindowInputFocus(window_.window());
      if (!window_.PumpEvents()) return false;
      window_.BeginFrame();
      ImGui::SetNextWindowPos(ImVec2(0, 0));
      ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
      ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
      // A borderless, fixed ImGui window with no padding covers the whole client area, so frame
      // code places items in window pixels from (0, 0). NoBackground leaves all painting to the
      // frame.
      ImGui::Begin("##dialog", nullptr,
                   ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                       ImGuiWindowFlags_NoBackground);
      const bool done = frame();
      ImGui::End();
      ImGui::PopStyleVar();
      window_.EndFrame();
      // The frame is ended before returning, so the last frame's End and PopStyleVar always run.
      if (done) return true;
    }
  }

 private:
  ModalWindow window_;
};

// Key repeat is off, so a held key counts once.
bool KeyPressed(ImGuiKey key) { return ImGui::IsKeyPressed(ImGui::GetKeyIndex(key), false); }

// The designed look when the game sets no pictures: a dark panel and grey buttons.
void DrawDefaultBackground(ImDrawList* draw, ImVec2 size) {
  // A vertical gradient: the top corners are (70, 80, 100) and the bottom corners (30, 34, 44).
  draw->AddRectFilledMultiColor(ImVec2(0, 0), size, IM_COL32(70, 80, 100, 255), IM_COL32(70, 80, 100, 255),
                                IM_COL32(30, 34, 44, 255), IM_COL32(30, 34, 44, 255));
  // The far corner is size minus one so the outline falls on the last visible row and column.
  draw->AddRect(ImVec2(0, 0), ImVec2(size.x - 1, size.y - 1), IM_COL32(140, 150, 170, 255));
}

// state 0 is normal, 1 is under the mouse and 2 is pressed.
void DrawDefaultButton(ImDrawList* draw, ImVec2 a, ImVec2 b, int state) {
  const ImU32 fill = state == 2 ? IM_COL32(40, 44, 56, 255) : state == 1 ? IM_COL32(110, 120, 145, 255)
                                                                          : IM_COL32(85, 95, 118, 255);
  draw->AddRectFilled(a, b, fill, 4.0f);
  draw->AddRect(a, b, IM_COL32(170, 180, 200, 255), 4.0f);
}

}  // namespace

ModalWindowShape DialogWindowShape(const DialogWindowStyle& style) {
  ModalWindowShape shape;
  shape.title = style.title;
  // Negative coordinates are not copied, leaving ModalWindowShape's own default position.
  if (style.x >= 0) shape.x = style.x;
  if (style.y >= 0) shape.y = style.y;
  shape.width = style.width;
  shape.height = style.height;
  if (!style.border) shape.flags |= SDL_WINDOW_BORDERLESS;
  // Resizing is only asked for on bordered windows.
  if (style.border && style.resizable) shape.flags |= SDL_WINDOW_RESIZABLE;
  if (style.onTop) shape.flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  // Opacity is only set when alpha is below 1, and a negative alpha becomes 0.
  if (style.alpha < 1.0) shape.opacity = static_cast<float>(std::max(0.0, style.alpha));
  shape.raise = true;
  shape.shaped = style.shaped;
  return shape;
}

namespace {
// The dialog running now, or nullptr outside RunDialogWindow, which sets it and restores it.
DialogWindow*& CurrentWindow() {
  static DialogWindow* window = nullptr;
  return window;
}
}  // namespace

void ShapeDialogWindow(const CBitmap32& picture) {
  DialogWindow* w = CurrentWindow();
  // Does nothing outside a running dialog, without a picture, or before the SDL window exists.
  if (!w || !picture.Exists() || !w->window().window()) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(w->window().window(), &width, &height);
  if (width <= 0 || height <= 0) return;
  std::vector<uint32_t> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
  const int pw = picture.Width(), ph = picture.Height();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Nearest-neighbour stretching: with a 200-pixel-wide picture on a 400-pixel window, window
      // column 399 reads picture column 399 × 200 / 400 = 199.
      pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] =
          picture.Pixel(x * pw / width, y * ph / height);
    }
  }
  // The picture's bottom-left pixel is passed as the colour that is cut out of the window.
  w->window().SetShape(pixels.data(), width, height, picture.Pixel(0, ph - 1));
}

ImFont* DialogWindowFont(size_t index) {
  const DialogWindow* w = CurrentWindow();
  // nullptr for an index past the list, for a font that was not found, or when no dialog is
  // running; callers then use ImGui's current font.
  return w && index < w->fonts.size() ? w->fonts[index] : nullptr;
}

bool RunDialogWindow(const DialogWindowStyle& style, const std::function<bool()>& frame,
                     const std::function<void()>& beforeClose) {
  DialogWindow window;
  // The outer dialog's window is kept so that a dialog opened from inside another one hands the
  // pointer back afterwards.
  DialogWindow* const outer = CurrentWindow();
  CurrentWindow() = &window;
  // Restore's destructor puts the outer window back on every way out of this function, including
  // an exception from the frame.
  struct Restore {
    DialogWindow* outer;
    ~Restore() { CurrentWindow() = outer; }
  } restore{outer};
  // When Open fails, Run is skipped and the dialog counts as unanswered.
  const bool answered = window.Open(style) && window.Run(frame);
  // Textures of the dialog belong to its GL context, which goes with the window.
  if (beforeClose) beforeClose();
  return answered;
}

int WindowedMessageBox(const std::string& text, const std::string (&captions)[3], std::string* input) {
  const MessageOptions& o = Dialogs().Message;
  constexpr float kButtonW = 80, kButtonH = 25, kInputH = 21;
  // The button size comes from the first button picture; pictures for the other states are
  // stretched to it.
  const float bw = o.buttons[0].Exists() ? static_cast<float>(o.buttons[0].Width()) : kButtonW;
  const float bh = o.buttons[0].Exists() ? static_cast<float>(o.buttons[0].Height()) : kButtonH;
  // Width is the option's width when at least 1, else the background picture's width, else 348.
  int width = o.width >= 1 ? o.width : (o.background.Exists() ? o.background.Width() : 348);
  // The label's height follows its wrapped text; it is measured with ImGui's own
  // font, so the window is laid out once ImGui exists (the first pass).
  const float labelWidth = static_cast<float>(std::max(1, width - 48));
  DialogWindowStyle style;
  style.title = o.showCaption ? o.caption : std::string();
  style.border = o.showCaption;
  style.width = width;
  style.x = o.x;
  style.y = o.y;
  // 0..255 becomes 0..1, with out-of-range values clamped first: 128 gives about 0.502.
  style.alpha = std::clamp(o.alpha, 0, 255) / 255.0;
  // A transparent background cuts the window to its picture.
  style.shaped = o.backgroundTransparent && o.background.Exists();
  // A window cut to its picture never has a border, even when the caption is shown.
  if (style.shaped) style.border = false;
  // This order fixes the font indices used in the frame: 0 for the text, 1 for the buttons, 2 for
  // the input field.
  for (const DialogFont* f : {&o.textFont, &o.buttonFont, &o.inputFont})
    style.fonts.push_back(DialogWindowStyle::Font{f->name, f->size, f->style});
  // A first guess at the height; fixed on the first frame once the text is measured.
  int lines = 1;
  for (char c : text) lines += c == '\n';
  const float labelGuess = static_cast<float>(lines) * 14.0f + 14.0f;
  // Two lines of text with default buttons and no input give 2 × 14 + 14 + 25 + 48 = 115 pixels,
  // and 152 with the input field.
  float height = o.height >= 1 ? static_cast<float>(o.height)
                               : labelGuess + bh + 48 + (input ? kInputH + 16 : 0);
  style.height = static_cast<int>(std::ceil(height));
  int result = 0;
  bool focusInput = true;
  // Room for the initial text and as much again typed.
  std::vector<char> buffer(input ? input->size() + 1024 : 1, '\0');
  if (input) input->copy(buffer.data(), input->size());
  // The textures are optional so they can be made inside the first frame, once the window's GL
  // context exists, and freed in beforeClose.
  std::optional<DialogTexture> back, images[3];
  bool made = false;
  const auto frame = [&]() -> bool {
    if (!made) {
      made = true;
      // `made` makes shaping and texture creation happen once, on the first pass, when the SDL
      // window exists.
      if (style.shaped) ShapeDialogWindow(o.background);
      if (o.background.Exists()) back.emplace(o.background);
      for (int i = 0; i < 3; ++i)
        if (o.buttons[i].Exists()) images[i].emplace(o.buttons[i]);
    }
    ImDrawList* draw = ImGui::GetWindowDrawList();
    const ImVec2 size = ImGui::GetIO().DisplaySize;
    if (back) {
      // The background picture is stretched over the whole window.
      draw->AddImage(back->id(), ImVec2(0, 0), size);
    } else {
      DrawDefaultBackground(draw, size);
    }
    ImGui::SetCursorPos(ImVec2(24, 16));
    ImGui::PushTextWrapPos(24 + labelWidth);
    ImGui::PushStyleColor(ImGuiCol_Text, ColorOf(o.textFont.color));
    if (ImFont* f = DialogWindowFont(0)) ImGui::PushFont(f);
    ImGui::TextUnformatted((text + " ").c_str());
    if (DialogWindowFont(0)) ImGui::PopFont();
    ImGui::PopStyleColor();
    ImGui::PopTextWrapPos();
    // Buttons sit 16 pixels above the bottom edge, and the input field sits 16 pixels above the
    // buttons.
    const float bottom = size.y - 16;
    const float buttonTop = bottom - bh;
    if (input) {
      ImGui::SetCursorPos(ImVec2(24, buttonTop - 16 - kInputH));
      ImGui::PushItemWidth(labelWidth);
      ImGui::PushStyleColor(ImGuiCol_FrameBg, ColorOf(o.inputColor));
      ImGui::PushStyleColor(ImGuiCol_Text, ColorOf(o.inputFont.color));
      // Focus is asked for only once, so later clicks elsewhere in the window are not overridden
      // every frame.
      if (focusInput) {
        ImGui::SetKeyboardFocusHere();
        focusInput = false;
      }
      if (ImFont* f = DialogWindowFont(2)) ImGui::PushFont(f);
      ImGui::InputText("##answer", buffer.data(), buffer.size());
      if (DialogWindowFont(2)) ImGui::PopFont();
      ImGui::PopStyleColor(2);
      ImGui::PopItemWidth();
    }
    // Positions for the left, centre and right buttons: 24 pixels from the left edge, centred, and
    // 24 pixels from the right edge.
    const float lefts[3] = {24, (size.x - bw) / 2, size.x - 24 - bw};
    int chosen = -1;
    for (int b = 0; b < 3; ++b) {
      if (captions[b].empty()) continue;
      ImGui::SetCursorPos(ImVec2(lefts[b], buttonTop));
      ImGui::PushID(b);
      // The invisible button only takes the mouse and the drawing is done by hand below. Buttons
      // are numbered from 1.
      if (ImGui::InvisibleButton("##button", ImVec2(bw, bh))) chosen = b + 1;
      const bool hover = ImGui::IsItemHovered();
      // The pressed state (2) needs the button held with the mouse still over it. The state also
      // picks the picture, images[state].
      const int state = ImGui::IsItemActive() && hover ? 2 : hover ? 1 : 0;
      const ImVec2 a = ImGui::GetItemRectMin(), z = ImGui::GetItemRectMax();
      // A state without its own picture is drawn in the default design, even when other states
      // have pictures.
      if (images[state]) {
        draw->AddImage(images[state]->id(), a, z);
      } else {
        DrawDefaultButton(draw, a, z, state);
      }
      const std::string label = ButtonLabel(captions[b]);
      ImFont* font = DialogWindowFont(1) ? DialogWindowFont(1) : ImGui::GetFont();
      const ImVec2 ts = font->CalcTextSizeA(font->FontSize, FLT_MAX, 0.0f, label.c_str());
      // The label is centred on the button: text 40 pixels wide on an 80-pixel button starts 20
      // pixels in. The text turns to mouseColor while hovered.
      draw->AddText(font, font->FontSize, ImVec2(a.x + (bw - ts.x) / 2, a.y + (bh - ts.y) / 2),
                    ColorOf(hover ? o.mouseColor : o.buttonFont.color), label.c_str());
      ImGui::PopID();
    }
    // Keys: Esc 0; Enter 1 (and space without the input field); a shortcut its button.
    ImGuiIO& io = ImGui::GetIO();
    // A click in this frame wins over keys, and Escape is checked before Enter.
    if (chosen < 0 && KeyPressed(ImGuiKey_Escape)) chosen = 0;
    if (chosen < 0 && (KeyPressed(ImGuiKey_Enter) || KeyPressed(ImGuiKey_KeyPadEnter))) chosen = 1;
    // Space and letter shortcuts only apply without an input field, where those keys would
    // otherwise type text.
    if (chosen < 0 && !input) {
      if (KeyPressed(ImGuiKey_Space)) chosen = 1;
      for (int i = 0; i < io.InputQueueCharacters.Size && chosen < 0; ++i) {
        // Typed characters are upper-cased and compared with each non-empty caption's shortcut;
        // the first character and then the first button that match win.
        const int c = std::toupper(static_cast<int>(io.InputQueueCharacters[i]));
        for (int b = 0; b < 3 && chosen < 0; ++b)
          if (!captions[b].empty() && c == ButtonShortcut(captions[b])) chosen = b + 1;
      }
      // While Alt is held, each shortcut letter's key is tested by its SDL scancode, from
      // SDL_SCANCODE_A upward.
      if (io.KeyAlt) {
        for (int b = 0; b < 3 && chosen < 0; ++b) {
          const char s = ButtonShortcut(captions[b]);
          if (s >= 'A' && s <= 'Z' && ImGui::IsKeyPressed(SDL_SCANCODE_A + (s - 'A'), false)) chosen = b + 1;
        }
      }
    }
    // Returning false keeps the window running for another pass.
    if (chosen < 0) return false;
    result = chosen;
    return true;
  };
  const bool answered = RunDialogWindow(style, frame, [&] {
    back.reset();
    for (auto& image : images) image.reset();
  });
  // Closing the window counts as 0, the same as Escape.
  if (!answered) result = 0;
  // The input string receives the buffer up to its first zero, whichever way the dialog ended.
  if (input) *input = buffer.data();
  return result;
}

int WindowedMenu(const std::vector<std::string>& entries, int32_t x, int32_t y) {
  // An empty list returns -1 without opening a window.
  if (entries.empty()) return -1;
  DialogWindowStyle style;
  style.border = false;
  style.x = x;
  style.y = y;
  style.width = 160;
  int items = 0, separators = 0;
  for (const std::string& e : entries) (e == "-" ? separators : items)++;
  // Three items and one separator give 3 × 22 + 9 + 8 = 83 pixels.
  style.height = items * 22 + separators * 9 + 8;
  int result = -1;
  RunDialogWindow(style, [&]() -> bool {
    ImGui::SetCursorPos(ImVec2(4, 4));
    ImGui::BeginGroup();
    // n counts only items, so separators take no number: for {"A", "-", "B"}, "B" is item 1.
    int n = 0;
    bool done = false;
    for (const std::string& e : entries) {
      if (e == "-") {
        ImGui::Separator();
        continue;
      }
      // The item number becomes the ImGui ID, so identical labels stay separate items.
      ImGui::PushID(n);
      if (ImGui::Selectable(ButtonLabel(e).c_str(), false, 0, ImVec2(152, 18))) {
        result = n;
        done = true;
      }
      ImGui::PopID();
      ++n;
    }
    ImGui::EndGroup();
    // Escape, like closing the window, ends the menu with result still -1.
    if (KeyPressed(ImGuiKey_Escape)) done = true;
    return done;
  });
  return result;
}

std::optional<int32_t> WindowedColor(int32_t color) {
  // 0xBBGGRR is split into red, green and blue in the 0..1 range that ColorPicker3 edits.
  float rgb[3] = {(color & 0xFF) / 255.0f, ((color >> 8) & 0xFF) / 255.0f, ((color >> 16) & 0xFF) / 255.0f};
  DialogWindowStyle style;
  style.title = "Color";
  style.width = 300;
  style.height = 330;
  bool ok = false;
  RunDialogWindow(style, [&]() -> bool {
    ImGui::SetCursorPos(ImVec2(8, 8));
    ImGui::PushItemWidth(284);
    ImGui::ColorPicker3("##color", rgb, ImGuiColorEditFlags_NoSidePreview);
    ImGui::PopItemWidth();
    ImGui::SetCursorPos(ImVec2(128, 296));
    // OK or Enter returns at once, so the Cancel button is not drawn in that frame.
    if (ImGui::Button("OK", ImVec2(75, 25)) || KeyPressed(ImGuiKey_Enter)) {
      ok = true;
      return true;
    }
    ImGui::SameLine();
    return ImGui::Button("Cancel", ImVec2(75, 25)) || KeyPressed(ImGuiKey_Escape);
  });
  if (!ok) return std::nullopt;
  // Each channel is clamped and rounded: 0.5 gives lround(127.5) = 128.
  auto channel = [](float v) { return static_cast<int32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
  // The channels are put back together as 0xBBGGRR.
  return channel(rgb[0]) | channel(rgb[1]) << 8 | channel(rgb[2]) << 16;
}

}  // namespace hearth
