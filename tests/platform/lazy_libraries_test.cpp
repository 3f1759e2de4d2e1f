// SDL2, libsndfile, FreeType, Fontconfig, giflib, ENet and libepoxy are opened on the first
// call of one of their functions: a program run on its own loads none of them, a game loads
// SDL and, at its first GL call, libepoxy, and a run that needs SDL but cannot have it ends
// with the reason.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <string>

#include "game_writer.h"
#include "test_support.h"

namespace hearth {
namespace {

namespace fs = std::filesystem;
using test::HearthExecutable;
using test::RunProgramCapture;
using test::TempDir;

#ifdef HEARTH_SDL2_SONAME

// The loader names every library it loads when LD_DEBUG=libs.
bool Loads(const test::RunResult& run, const char* library) { return run.err.find(library) != std::string::npos; }

TEST(LazyLibraries, AProgramOnItsOwnLoadsNoneAndAGameLoadsSdlAndEpoxy) {
  TempDir dir;
  const fs::path program = dir / "empty.hsc";
  test::WriteFile(program, {'\n'});
  const auto eval = RunProgramCapture(HearthExecutable(), {"--eval", program.string()}, {"LD_DEBUG=libs"});
  EXPECT_EQ(eval.exitCode, 0) << eval.err;
  for (const char* library : {"libSDL2", "libsndfile", "libfreetype", "libfontconfig", "libgif", "libenet",
                              "libepoxy"}) {
    EXPECT_FALSE(Loads(eval, library)) << library << "\n" << eval.err;
  }

  const fs::path game = dir / "demo.game";
  ASSERT_TRUE(WriteGameFile(GameFileContents{}).SaveToFile(game));
  const auto run = RunProgramCapture(HearthExecutable(), {"--headless", "--frames", "1", game.string()},
                                     {"LD_DEBUG=libs", "TMPDIR=" + dir.path().string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(Loads(run, "libSDL2")) << run.err;
  EXPECT_TRUE(Loads(run, "libepoxy")) << run.err;
}

// A file of SDL's name found first on the library path stands in for it.
TEST(LazyLibraries, ASdlThatCannotServeEndsTheRunWithTheLoadersReason) {
  Dl_info zlib{};
  ASSERT_NE(dladdr(reinterpret_cast<void*>(&zlibVersion), &zlib), 0);
  struct Case {
    const char* what;
    bool library;         // a real library (without SDL's functions) rather than text
    const char* message;  // part of standard error
  } cases[] = {
      {"not a library", false, "hearth: cannot load " HEARTH_SDL2_SONAME ": "},
      {"a library without SDL's functions", true, "hearth: " HEARTH_SDL2_SONAME " lacks SDL_"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const fs::path fake = dir / HEARTH_SDL2_SONAME;
    if (c.library) {
      fs::copy_file(zlib.dli_fname, fake);
    } else {
      const std::string text(100, 'x');
      test::WriteFile(fake, {text.begin(), text.end()});
    }
    const fs::path game = dir / "demo.game";
    ASSERT_TRUE(WriteGameFile(GameFileContents{}).SaveToFile(game));
    const auto run = RunProgramCapture(HearthExecutable(), {"--headless", "--frames", "1", game.string()},
                                       {"LD_LIBRARY_PATH=" + dir.path().string(), "TMPDIR=" + dir.path().string()});
    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
  }
}

#endif

}  // namespace
}  // namespace hearth
