#pragma once
// A project folder packed in memory with a fixed seed, and a packed game loaded the way
// the runner loads one, for tests that look at what the builder made.
#include <cstdint>
#include <filesystem>

#include "base/stream.h"

namespace hearth::test {

CStream PackFolder(const std::filesystem::path& dir, uint32_t seed = 7);

// Loads headless; a failure is a test failure that shows the runner's message.
bool LoadPacked(const CStream& game);

}  // namespace hearth::test
