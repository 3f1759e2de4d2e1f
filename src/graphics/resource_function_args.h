#pragma once
// Parameter types shared by the built-ins that create and change sprites, backgrounds
// and fonts while a game runs.

#include <string>

#include "code/builtin.h"
#include "system/game_path.h"

namespace hearth {

// A flag that is on only above one half: 0.5 itself is off, unlike an ordinary flag.
struct StrictFlag {
  bool on;
  operator bool() const { return on; }  // NOLINT
};

template <>
struct Argument<StrictFlag> {
  static constexpr int kValues = 1;
  using Held = bool;
  static bool Read(const BuiltinCall& c, int i, Held& out) {
    out = c.args[i].real > 0.5;
    return true;
  }
  static StrictFlag Pass(Held h) { return {h}; }
};

// A picture file named by the game, as a local path (separators and letter case as
// the game wrote them are resolved).
struct GameFile {
  const std::string& path;
  bool empty() const { return path.empty(); }
};

template <>
struct Argument<GameFile> {
  static constexpr int kValues = 1;
  struct Held {
    std::string path;
  };
  static bool Read(const BuiltinCall& c, int i, Held& out) {
    const std::string_view name = c.args[i].string.view();
    if (!name.empty()) out.path = GamePath(name);
    return true;
  }
  static GameFile Pass(const Held& h) { return {h.path}; }
};

}  // namespace hearth
