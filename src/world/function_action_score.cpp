// Actions of score, lives and health: setting, asking and drawing them, the caption,
// and the high-score table.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "code/builtin.h"
#include "code/conversions.h"
#include "code/function_string.h"
#include "graphics/draw.h"
#include "graphics/sprite_drawing.h"
#include "graphics/text_drawing.h"
#include "resources/sprite.h"
#include "resources/sprite_list.h"
#include "world/action_arguments.h"
#include "world/action_list.h"
#include "world/event_dispatch.h"
#include "world/event_names.h"
#include "world/function_action_families.h"
#include "world/game_state.h"
#include "world/input.h"
#include "world/named_function.h"

namespace hearth {

namespace {

constexpr int32_t kNoMoreLives = 6;
constexpr int32_t kNoMoreHealth = 9;
constexpr int64_t kWhite = 16777215;

// A relative change may not wrap round: the sum stops at the ends of the range.
int32_t SetOrAdd(int32_t current, double value) {
  const int64_t given = RoundToInt32(value);
  const int64_t sum = ActionRelative() ? current + given : given;
  return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Operation 1: less than; 2: greater than; anything else: equal.
bool Compare(double current, double value, int32_t operation) {
  if (operation == 1) return current < value;
  if (operation == 2) return current > value;
  return current == value;
}

void DrawCaptioned(CInstance* self, double x, double y, const RValue& caption, double number) {
  const RelativeOffset off = OffsetFor(self);
  DrawText(ActionText(caption) + RealToString(number), -1, -1, x + off.x, y + off.y);
}

void SetLives(double value) {
  GameState& game = Game();
  const int32_t before = game.Lives;
  game.Lives = SetOrAdd(before, value);
  if (before > 0 && game.Lives <= 0) PerformEventForAll(ev_other, kNoMoreLives);
}

void SetHealth(double value) {
  GameState& game = Game();
  const double before = game.Health;
  game.Health = ActionRelative() ? before + value : value;
  if (before > 0 && !(game.Health > 0)) PerformEventForAll(ev_other, kNoMoreHealth);
}

// One image per life in a row, each a sprite's width to the right of the one before.
void DrawLifeImages(Self self, double x, double y, int32_t sprite) {
  const CSprite* s = SpriteGet(sprite);
  if (!s || s->FrameCount() <= 0 || s->Width() <= 0) return;
  const RelativeOffset off = OffsetFor(self.instance);
  x += off.x;
  y += off.y;
  // Images that would start beyond the room's right edge are not drawn, so that a
  // huge number of lives cannot stall the frame.
  const TileArea room = RoomArea();
  const double right = room.left + room.width + s->XOrigin();
  const int32_t lives = Game().Lives;
  for (int32_t i = 0; i < lives; ++i) {
    const double at = x + static_cast<double>(i) * s->Width();
    if (at > right) break;
    DrawSpriteExt(*s, 0, at, y, 1, 1, 0, kWhite, 1);
  }
}

// The sixteen colours of the health bar's menus, from index 1.
constexpr int64_t kMenuColors[16] = {0,       8421504, 12632256, 16777215, 128,      32768,    32896,    8388608,
                                     8388736, 8421376, 255,      65280,    65535,    16711680, 16711935, 16776960};

int64_t MenuColor(int32_t index) { return index >= 1 && index <= 16 ? kMenuColors[index - 1] : 0; }

void DrawHealth(Self self, double x1, double y1, double x2, double y2, double back, int32_t bar) {
  const RelativeOffset off = OffsetFor(self.instance);
  int64_t low = 0, mid = 0, high = 0;
  if (bar == 0) {
    low = 255, mid = 65535, high = 65280;  // red through yellow to green
  } else if (bar == 1) {
    low = 0, mid = 8421504, high = 16777215;  // black through grey to white
  } else if (bar >= 3 && bar <= 17) {
    low = mid = high = MenuColor(bar - 1);
  }
  DrawHealthBar(x1 + off.x, y1 + off.y, x2 + off.x, y2 + off.y, Game().Health, MenuColor(RoundToInt32(back)), low,
                mid, high, 0, back >= 0.5, true);
}

// A caption flag counts only when it is exactly 1.
bool ExactlyOne(double flag) { return RoundToInt32(flag) == 1; }

void SetCaption(double showScore, const RValue& scoreCaption, double showLives, const RValue& livesCaption,
                double showHealth, const RValue& healthCaption) {
  GameState& game = Game();
  game.ShowScore = ExactlyOne(showScore);
  game.ShowLives = ExactlyOne(showLives);
  game.ShowHealth = ExactlyOne(showHealth);
  game.CaptionScore = ActionText(scoreCaption);
  game.CaptionLives = ActionText(livesCaption);
  game.CaptionHealth = ActionText(healthCaption);
  game.ScoreCaptionSet = true;
}

// A font description: name, size, colour, then the flags bold, italic, underline and
// strike-out, each on when its field is exactly "1".
struct FontDescription {
  std::string name;
  int32_t size = 12;
  bool bold = false, italic = false;
};

FontDescription ParseFont(std::string_view text) {
  FontDescription font;
  for (int field = 0; field < 7; ++field) {
    const size_t comma = text.find(',');
    const std::string_view part = text.substr(0, comma);
    if (field == 0) font.name = std::string(part);
    if (field == 1) std::from_chars(part.data(), part.data() + part.size(), font.size);
    if (field == 3) font.bold = part == "1";
    if (field == 4) font.italic = part == "1";
    if (comma == std::string_view::npos) break;
    text.remove_prefix(comma + 1);
  }
  return font;
}

void ShowHighScores(Self self, Other other, int32_t background, double border, int32_t newColor,
                    int32_t otherColor, const RValue& font) {
  static NamedFunction setFont("highscore_set_font");
  static NamedFunction showExt("highscore_show_ext");
  const FontDescription f = ParseFont(ActionText(font));
  setFont(self.instance, other.instance, {f.name, f.size, (f.bold ? 1 : 0) + (f.italic ? 2 : 0)});
  showExt(self.instance, other.instance,
          {Game().Score, background, ExactlyOne(border) ? 1 : 0, newColor, otherColor, f.name, f.size});
  ClearInput();
}

}  // namespace

void RegisterActionScoreFunctions() {
  RegisterFunctions("action", {
      Builtin("action_set_score", [](double value) { Game().Score = SetOrAdd(Game().Score, value); }),
      Builtin("action_if_score",
              [](double value, int32_t operation) { return Compare(Game().Score, value, operation); }),
      Builtin("action_draw_score",
              [](Self self, double x, double y, const RValue& caption) {
                DrawCaptioned(self.instance, x, y, caption, Game().Score);
              }),
      Builtin<&ShowHighScores>("action_highscore_show"),
      Builtin("action_highscore_clear",
              [](Self self, Other other) {
                static NamedFunction clear("highscore_clear");
                clear(self.instance, other.instance);
              }),
      Builtin<&SetLives>("action_set_life"),
      Builtin("action_if_life",
              [](double value, int32_t operation) { return Compare(Game().Lives, value, operation); }),
      Builtin("action_draw_life",
              [](Self self, double x, double y, const RValue& caption) {
                DrawCaptioned(self.instance, x, y, caption, Game().Lives);
              }),
      Builtin<&DrawLifeImages>("action_draw_life_images"),
      Builtin<&SetHealth>("action_set_health"),
      Builtin("action_if_health",
              [](double value, int32_t operation) { return Compare(Game().Health, value, operation); }),
      Builtin<&DrawHealth>("action_draw_health"),
      Builtin<&SetCaption>("action_set_caption"),
  });
}

}  // namespace hearth
