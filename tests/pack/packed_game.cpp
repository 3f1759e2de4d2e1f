/*
 * Test helpers that pack a project folder in memory with a given seed and load packed bytes
 * headless into the runner's global state.
 */
#include "packed_game.h"

#include <gtest/gtest.h>

#include <vector>

#include "base/runner_state.h"
#include "project.h"
#include "runner/game_loader.h"
#include "test_support.h"

namespace hearth::test {

CStream PackFolder(const std::filesystem::path& dir, uint32_t seed) {
  pack::PackOptions options;
  options.seed = seed;
  return WriteGameFile(pack::ReadProject(dir, options));
}

bool LoadPacked(const CStream& game) {
  MessageCapture capture;
  Runner().options.headless = true;
  // The loader gets its own copy of the bytes.
  CStream copy{std::vector<uint8_t>(game.Bytes())};
  const bool ok = LoadGameFromStream(copy);
  EXPECT_TRUE(ok) << capture.last();
  return ok;
}

}  // namespace hearth::test
