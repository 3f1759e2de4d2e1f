// Writes the demo game file named on the command line.
#include <cstdio>

#include "game_writer.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_demo_game OUTPUT\n");
    return 2;
  }
  hearth::GameFileContents game;
  game.gameId = 2026;
  if (!hearth::WriteGameFile(game).SaveToFile(argv[1])) {
    std::fprintf(stderr, "make_demo_game: cannot write %s\n", argv[1]);
    return 1;
  }
  return 0;
}
