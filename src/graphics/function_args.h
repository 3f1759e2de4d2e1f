#pragma once
// Parameter types of the graphics built-ins with rules of their own: texts that may be
// given as numbers, and the sprite or background a drawing function draws.

#include <string>
#include <string_view>

#include "code/builtin.h"
#include "code/error_report.h"
#include "code/function_string.h"
#include "resources/background.h"
#include "resources/sprite_list.h"

namespace hearth {

// A text to measure or draw. Games pass numbers too: those are written as the language
// writes them, whole ones as integers and the others with two decimals.
struct DrawnText {
  std::string_view text;
  operator std::string_view() const { return text; }  // NOLINT
};

template <>
struct Argument<DrawnText> {
  static constexpr int kValues = 1;
  // Filled in place and not moved while the body runs: `text` may point into `number`.
  struct Held {
    std::string number;
    std::string_view text;
  };
  static bool Read(const BuiltinCall& c, int i, Held& out) {
    const RValue& v = c.args[i];
    if (v.IsString()) {
      out.text = v.string.view();
    } else {
      out.number = RealToString(v.real);
      out.text = out.number;
    }
    return true;
  }
  static DrawnText Pass(const Held& h) { return {h.text}; }
};

// The sprite a drawing function draws: an index that names none is reported and the
// function draws nothing.
struct SpriteToDraw {
  const CSprite& sprite;
};

template <>
struct Argument<SpriteToDraw> {
  static constexpr int kValues = 1;
  using Held = const CSprite*;
  static bool Read(const BuiltinCall& c, int i, Held& out) {
    out = SpriteGet(RoundToInt32(c.args[i].real));
    if (!out) ReportRunError("Trying to draw non-existing sprite.", false);
    return out != nullptr;
  }
  static SpriteToDraw Pass(Held h) { return {*h}; }
};

// The background a drawing function draws, with the same rule.
struct BackgroundToDraw {
  const CBackground& background;
};

template <>
struct Argument<BackgroundToDraw> {
  static constexpr int kValues = 1;
  using Held = const CBackground*;
  static bool Read(const BuiltinCall& c, int i, Held& out) {
    out = BackgroundGet(RoundToInt32(c.args[i].real));
    if (!out) ReportRunError("Trying to draw non-existing background.", false);
    return out != nullptr;
  }
  static BackgroundToDraw Pass(Held h) { return {*h}; }
};

}  // namespace hearth
