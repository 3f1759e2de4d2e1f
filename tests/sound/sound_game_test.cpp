// The runner plays a game's sounds: what a player would hear, written with --audio-out,
// and the sound game folder packed and unpacked byte for byte.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "project.h"
#include "runner/game_loader.h"
#include "base/runner_state.h"
#include "sound/decoder.h"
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
  // Sign changes of one side in [from, to) seconds, as a frequency in Hz.
  double Frequency(double from, double to, int side) const {
    int crossings = 0;
    const auto a = static_cast<size_t>(from * rate), b = std::min(samples.size() / 2, static_cast<size_t>(to * rate));
    for (size_t i = a + 1; i < b; ++i) {
      if ((samples[2 * i - 2 + side] < 0) != (samples[2 * i + side] < 0)) ++crossings;
    }
    return crossings / 2.0 / (to - from);
  }
  // The first time at or after `from` where one side is no longer silent.
  double Onset(double from, int side) const {
    for (auto i = static_cast<size_t>(from * rate); i < samples.size() / 2; ++i) {
      if (std::abs(samples[2 * i + side]) > 64) return static_cast<double>(i) / rate;
    }
    return -1;
  }
  // The last time before `to` where one side is not silent.
  double LastSound(double to, int side) const {
    for (auto i = std::min(samples.size() / 2, static_cast<size_t>(to * rate)); i-- > 0;) {
      if (std::abs(samples[2 * i + side]) > 64) return static_cast<double>(i) / rate;
    }
    return -1;
  }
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

// tests/games/sound_checks plays one thing at a time (see its step event); the recording
// is made once and each test measures its own stretch of it.
class SoundChecks : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir;
    const fs::path out = *dir_ / "heard.wav";
    const auto run = test::RunProgramCapture(
        test::HearthExecutable(),
        {"--headless", "--no-pace", "--audio-out", out.string(), (kGame.parent_path() / "sound_checks").string()},
        {"TMPDIR=" + dir_->path().string()});
    exitCode_ = run.exitCode;
    out_ = run.out + run.err;
    wav_ = new Wav(ReadWav(out));
  }
  static void TearDownTestSuite() {
    delete wav_;
    delete dir_;
  }
  void SetUp() override {
    ASSERT_EQ(exitCode_, 0) << out_;
    ASSERT_EQ(wav_->rate, 48000);
  }
  static const Wav& W() { return *wav_; }

  static inline test::TempDir* dir_ = nullptr;
  static inline Wav* wav_ = nullptr;
  static inline int exitCode_ = -1;
  static inline std::string out_;
};

constexpr int kHalf = 16384;  // the level the tones are recorded at

TEST_F(SoundChecks, TonesPlayAtTheirFrequencyAndLevelAndPanMovesThemBetweenSides) {
  struct Case {
    const char* what;
    double from, to;
    double hz;
    int left, right;
  } cases[] = {
      {"440 Hz loop, centred", 0.05, 0.45, 440, kHalf, kHalf},
      {"panned left", 0.72, 0.95, 440, kHalf, 0},
      {"panned right", 1.22, 1.45, 440, 0, kHalf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NEAR(W().Peak(c.from, c.to, 0), c.left, 200);
    EXPECT_NEAR(W().Peak(c.from, c.to, 1), c.right, 200);
    const int side = c.left > 0 ? 0 : 1;
    EXPECT_NEAR(W().Frequency(c.from, c.to, side), c.hz, 5);
  }
  // The 880 Hz blip, dry part only (its echo comes 100 ms later).
  const double blip = W().Onset(3.2, 0);
  ASSERT_GT(blip, 3.2);
  EXPECT_NEAR(W().Frequency(blip + 0.002, blip + 0.048, 0), 880, 25);
}

TEST_F(SoundChecks, AFadeChangesTheLevelOverItsTime) {
  // The loop starts at step 50 and fades from 0 dB to -24 dB in one second, evenly in dB.
  const double start = W().Onset(1.55, 0);
  ASSERT_GT(start, 1.55);
  ASSERT_LT(start, 1.75);
  for (double after : {0.05, 0.25, 0.5, 0.75, 0.98, 1.2, 1.4}) {
    SCOPED_TRACE(after);
    const double db = -24 * std::min(after, 1.0);
    const double expected = kHalf * std::pow(10.0, db / 20);
    // Two cycles of the tone around that moment.
    EXPECT_NEAR(W().Peak(start + after - 0.0023, start + after + 0.0023, 0), expected, expected * 0.06 + 20);
  }
}

TEST_F(SoundChecks, EchoRepeatsAtEachSidesDelayAndGargleChopsAtItsRate) {
  // Echo: half dry, half again after 100 ms on the left and 200 ms on the right.
  const double left = W().Onset(3.2, 0), right = W().Onset(3.2, 1);
  ASSERT_GT(left, 3.2);
  EXPECT_NEAR(right, left, 0.001);
  EXPECT_NEAR(W().Peak(left + 0.005, left + 0.045, 0), kHalf / 2, 200);
  EXPECT_LT(W().Peak(left + 0.055, left + 0.095, 0), 100);
  EXPECT_NEAR(W().Onset(left + 0.06, 0), left + 0.1, 0.002);
  EXPECT_NEAR(W().Peak(left + 0.105, left + 0.145, 0), kHalf / 2, 200);
  EXPECT_LT(W().Peak(left + 0.055, left + 0.195, 1), 100);
  EXPECT_NEAR(W().Onset(left + 0.06, 1), left + 0.2, 0.002);
  EXPECT_NEAR(W().Peak(left + 0.205, left + 0.245, 1), kHalf / 2, 200);
  // Gargle at 10 Hz, square: the hum sounds for 50 ms and is silent for 50 ms, over and over.
  const double hum = W().Onset(3.7, 0);
  ASSERT_GT(hum, 3.7);
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE(k);
    const double on = hum + 0.1 * k;
    EXPECT_NEAR(W().Peak(on + 0.005, on + 0.045, 0), kHalf, 200);
    EXPECT_LT(W().Peak(on + 0.055, on + 0.095, 0), 100);
  }
}

TEST_F(SoundChecks, AMidiFileSoundsWhenASoundFontIsInstalled) {
  if (FindSoundFont().empty()) GTEST_SKIP() << "no General MIDI sound font is installed";
  // Three notes of half a second each, played at step 135, after the hum has stopped.
  EXPECT_EQ(W().Peak(4.32, 4.36), 0);
  EXPECT_GT(W().Peak(4.45, 5.6), 300);
  // Played again at step 200 at twice the tempo: the three notes take half as long.
  const double first = W().Onset(4.4, 0), second = W().Onset(6.6, 0);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 6.6);
  const double firstLength = W().LastSound(6.6, 0) - first, secondLength = W().LastSound(9.5, 0) - second;
  EXPECT_NEAR(firstLength - secondLength, 0.75, 0.15) << firstLength << " " << secondLength;
}

TEST(SoundGame, TheDemoPlaysItsBackgroundAndItsBounces) {
  test::TempDir dir;
  const fs::path out = dir / "demo.wav";
  const auto run = test::RunProgramCapture(test::HearthExecutable(),
                                           {"--headless", "--no-pace", "--frames", "300", "--audio-out", out.string(),
                                            (fs::path(HEARTH_SOURCE_DIR) / "examples/demo").string()},
                                           {"TMPDIR=" + dir.path().string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err.find("warning"), std::string::npos) << run.err;
  const Wav wav = ReadWav(out);
  // The soft loop alone at first (no ball reaches an edge before 0.8 s); bounces stand well above it.
  const int background = wav.Peak(0.05, 0.75);
  EXPECT_GT(background, 300);
  EXPECT_LT(background, 3000);
  EXPECT_GT(wav.Peak(0.75, 5.0), 3 * background);
}

}  // namespace
}  // namespace hearth
