// The runner plays a game's sounds: what a player would hear, written with --audio-out,
// and the sound game folder packed and unpacked byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "project.h"
#include "runner/game_loader.h"
#include "base/runner_state.h"
#include "sound/sound.h"
#include "test_support.h"

namespace hearth {
namespace {

namespace fs = std::filesystem;

const fs::path kGame = fs::path(HEARTH_SOURCE_DIR) / "tests/games/sound_play";

struct Wav {
  int rate = 0;
  std::vector<int16_t> samples;  // interleaved stereo
  // The loudest sample in [from, to) seconds.
  // The loudest sample in [from, to) seconds, of both sides or of one (0 left, 1 right).
  int Peak(double from, double to, int side = -1) const {
    int peak = 0;
    const auto a = static_cast<size_t>(from * rate) * 2, b = std::min(samples.size(), static_cast<size_t>(to * rate) * 2);
    for (size_t i = a; i < b; ++i) {
      if (side < 0 || static_cast<int>(i % 2) == side) peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    }
    return peak;
  }
  double Seconds() const { return static_cast<double>(samples.size()) / 2 / rate; }
};

Wav ReadWav(const fs::path& file) {
  const std::vector<uint8_t> bytes = test::ReadFile(file);
  Wav wav;
  if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0) return wav;
  wav.rate = bytes[24] | bytes[25] << 8 | bytes[26] << 16 | bytes[27] << 24;
  const uint32_t size = bytes[40] | bytes[41] << 8 | bytes[42] << 16 | static_cast<uint32_t>(bytes[43]) << 24;
  wav.samples.resize(std::min<size_t>(size, bytes.size() - 44) / 2);
  std::memcpy(wav.samples.data(), bytes.data() + 44, wav.samples.size() * 2);
  return wav;
}

TEST(SoundGame, AudioOutHoldsWhatThePlayerHearsInGameTime) {
  test::TempDir dir;
  const fs::path out = dir / "heard.wav";
  // Paced or not, the file is the same: it follows the steps, not the clock.
  const auto run = test::RunProgramCapture(
      test::HearthExecutable(), {"--headless", "--no-pace", "--audio-out", out.string(), kGame.string()},
      {"TMPDIR=" + dir.path().string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "looping 1\nnames tone broken\nstill looping 1\nstopped 0\nbroken 0\ndone 0\n");
  // The sound that cannot be decoded is named once.
  EXPECT_NE(run.err.find("\"broken\""), std::string::npos) << run.err;
  const Wav wav = ReadWav(out);
  ASSERT_EQ(wav.rate, 48000);
  EXPECT_NEAR(wav.Seconds(), 2.0, 1.0 / 30);  // 60 steps at 30 steps a second
  // The loop sounds in both rooms at its recorded level (half of full scale) until
  // step 30, then nothing until the single play at step 45 for a quarter second.
  EXPECT_NEAR(wav.Peak(0.0, 0.95), 16000, 400);
  EXPECT_EQ(wav.Peak(0.98, 1.45), 0);
  EXPECT_NEAR(wav.Peak(1.48, 1.7), 16000, 400);
  EXPECT_EQ(wav.Peak(1.75, 2.0), 0);
}

TEST(SoundGame, EffectsThreeDGlobalVolumeAndTheMissingCdDriveInAGame) {
  test::TempDir dir;
  const fs::path out = dir / "heard.wav";
  const auto run = test::RunProgramCapture(
      test::HearthExecutable(),
      {"--headless", "--no-pace", "--audio-out", out.string(), (kGame.parent_path() / "sound_effects").string()},
      {"TMPDIR=" + dir.path().string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "cd 0 0 []\nkinds 0 2\n");
  const Wav wav = ReadWav(out);
  ASSERT_EQ(wav.rate, 48000);
  // The echo effect from the project's sound file: half dry, then half again 300 ms later.
  EXPECT_NEAR(wav.Peak(0.0, 0.24), 8000, 200);
  EXPECT_EQ(wav.Peak(0.26, 0.29), 0);
  EXPECT_NEAR(wav.Peak(0.31, 0.54), 8000, 200);
  EXPECT_EQ(wav.Peak(0.56, 0.95), 0);
  // The 3D sound ten units to the right from step 30: a tenth, on the right only.
  EXPECT_EQ(wav.Peak(1.0, 1.2, 0), 0);
  EXPECT_NEAR(wav.Peak(1.0, 1.2, 1), 1600, 50);
  // After the global volume went to 0 nothing is heard.
  EXPECT_EQ(wav.Peak(1.3, 2.0), 0);
}

TEST(SoundGame, AnUnwritableAudioOutIsReportedAndTheGameRuns) {
  test::TempDir dir;
  const auto run = test::RunProgramCapture(
      test::HearthExecutable(),
      {"--headless", "--no-pace", "--audio-out", (dir / "no/such/dir/x.wav").string(), kGame.string()},
      {"TMPDIR=" + dir.path().string()});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_NE(run.err.find("x.wav"), std::string::npos) << run.err;
}

TEST(SoundGame, PackUnpackPackKeepsSoundFilesByteForByte) {
  pack::PackOptions options;
  options.seed = 3;
  const CStream first = WriteGameFile(pack::ReadProject(kGame, options));
  CStream copy{std::vector<uint8_t>(first.Bytes())};
  Runner().options.headless = true;
  ASSERT_TRUE(LoadGameFromStream(copy));
  ASSERT_EQ(Sounds().Count(), 2);
  test::TempDir dir;
  pack::WriteProjectFromLoadedGame(dir.path());
  EXPECT_EQ(test::ReadFile(dir / "sounds/tone.wav"), test::ReadFile(kGame / "sounds/tone.wav"));
  EXPECT_EQ(test::ReadFile(dir / "sounds/broken.wav"), test::ReadFile(kGame / "sounds/broken.wav"));
  const CStream second = WriteGameFile(pack::ReadProject(dir.path(), options));
  EXPECT_EQ(first.Bytes(), second.Bytes());
  Sounds().Clear();
}

}  // namespace
}  // namespace hearth
