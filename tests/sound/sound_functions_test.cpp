// The sound functions as games call them, with the engine driven by game time.
#include <gtest/gtest.h>

#include <algorithm>

#include <stdlib.h>

#include <chrono>
#include <thread>

#include "code/error_report.h"
#include "runner/assemble.h"
#include "sound/cd_audio.h"
#include "sound/mixer.h"
#include "sound/sound.h"
#include "sound/sound_engine.h"
#include "sound_data.h"
#include "test_support.h"

namespace hearth {
namespace {

using test::CallRegistered;

// The fixture assembles the runner, empties the sound list and starts the engine with false,
// unlike the device test, which passes true. AdvanceSound is how these tests move sound time
// forward. The error state is reset so that each test reads only its own errors.
struct SoundFunctions : ::testing::Test {
  test::TempDir dir;
  void SetUp() override {
    AssembleRunner();
    Sounds().Clear();
    StartSound("", false);
    GetErrorState() = {};
  }
  void TearDown() override {
    Sounds().Clear();
    StopSound();
  }
  // Writes a fresh sine WAV into the test's temporary folder and returns its path, for functions
  // that load from disk.
  std::string WavFile(const std::string& name, double seconds = 0.25) {
    const auto path = dir / name;
    test::WriteFile(path, test::Wav(seconds));
    return path.string();
  }
  static double Call(std::string_view name, const std::vector<RValue>& args = {}) {
    // Returns only the numeric part of the result. Functions that return strings are called
    // through CallRegistered directly.
    return CallRegistered(name, args).real;
  }
  // The message of the last error, without the heading that names the event.
  static std::string LastError() {
    if (!GetErrorState().occurred) return "";
    const std::string& text = GetErrorState().last;
    // The heading is everything up to the last CRLF, and text without one is returned whole. For
    // example, "heading\r\nSound does not exist." yields "Sound does not exist.".
    const size_t cut = text.rfind("\r\n");
    return cut == std::string::npos ? text : text.substr(cut + 2);
  }
};

TEST_F(SoundFunctions, PlayLoopStopAndIsPlayingFollowGameTime) {
  const double id = Call("sound_add", {WavFile("a.wav"), 0, 1});
  // The first added sound takes id 0.
  ASSERT_EQ(id, 0);
  EXPECT_EQ(Call("sound_isplaying", {id}), 0);
  Call("sound_play", {id});
  EXPECT_EQ(Call("sound_isplaying", {id}), 1);  // at once, before any audio is mixed
  // At 0.2 s into a 0.25 s sound it still plays. The further 0.1 s brings it to 0.3 s, past its
  // end.
  AdvanceSound(0.2);
  EXPECT_EQ(Call("sound_isplaying", {id}), 1);
  AdvanceSound(0.1);
  EXPECT_EQ(Call("sound_isplaying", {id}), 0);  // a quarter second long

  Call("sound_loop", {id});
  // A looping sound outlasts its own quarter-second length.
  AdvanceSound(1.0);
  EXPECT_EQ(Call("sound_isplaying", {id}), 1);
  Call("sound_stop", {id});
  EXPECT_EQ(Call("sound_isplaying", {id}), 0);
  Call("sound_loop", {id});
  // sound_stop_all also stops the loop that was started after the single stop.
  Call("sound_stop_all");
  AdvanceSound(0.05);
  EXPECT_EQ(Call("sound_isplaying", {id}), 0);
  EXPECT_EQ(LastError(), "");
}

TEST_F(SoundFunctions, MissingSoundsReportOnceAndIsPlayingStaysQuiet) {
  // Each of these calls reports the same error for id 5, which was never added. The state is reset
  // per name so each check sees only its own call.
  for (const char* name : {"sound_play", "sound_loop", "sound_stop"}) {
    GetErrorState() = {};
    Call(name, {5});
    EXPECT_EQ(LastError(), "Sound does not exist.") << name;
  }
  GetErrorState() = {};
  // A negative id counts as missing too.
  Call("sound_volume", {-1, 0.5});
  EXPECT_EQ(LastError(), "Sound does not exist.");
  GetErrorState() = {};
  // sound_isplaying answers 0 for a missing id and raises no error.
  EXPECT_EQ(Call("sound_isplaying", {5}), 0);
  EXPECT_EQ(LastError(), "");
  EXPECT_EQ(Call("sound_replace", {5, WavFile("b.wav"), 0, 1}), 0);
  EXPECT_EQ(LastError(), "Trying to replace non-existing sound.");
  EXPECT_EQ(Call("sound_delete", {5}), 0);
  EXPECT_EQ(LastError(), "Trying to delete non-existing sound.");
}

TEST_F(SoundFunctions, ResourceFunctionsAddReplaceDeleteAndDiscard) {
  // A missing file gives -1 and adds nothing to the list.
  EXPECT_EQ(Call("sound_add", {(dir / "missing.wav").string(), 0, 1}), -1);
  EXPECT_EQ(Sounds().Count(), 0);
  const double a = Call("sound_add", {WavFile("a.wav"), kSound3D, 0});
  const double b = Call("sound_add", {WavFile("b.wav"), kSoundBackground, 1});
  // Generated names follow the id, so b (id 1) is __newsound1. An unused id gives <undefined>.
  EXPECT_EQ(CallRegistered("sound_get_name", {b}).string.view(), "__newsound1");
  EXPECT_EQ(CallRegistered("sound_name", {9}).string.view(), "<undefined>");
  EXPECT_EQ(Call("sound_get_kind", {a}), kSound3D);
  EXPECT_EQ(Call("sound_get_preload", {a}), 0);
  // a was added with preload 0 and b with preload 1, so only b is decoded at once.
  EXPECT_EQ(GetSound(0)->Sample, -1);  // not preloaded: decoded when first played
  EXPECT_GE(GetSound(1)->Sample, 0);
  Call("sound_play", {a});
  EXPECT_GE(GetSound(0)->Sample, 0);
  // Discarding drops the decoded sample but keeps the resource, so the next play decodes it again.
  Call("sound_discard", {a});
  EXPECT_EQ(GetSound(0)->Sample, -1);
  Call("sound_play", {a});  // loaded again
  EXPECT_EQ(Call("sound_isplaying", {a}), 1);
  Call("sound_restore", {a});
  EXPECT_GE(GetSound(0)->Sample, 0);

  // Replacing keeps the id and the name but takes the new kind. A replace from a missing file
  // returns 0.
  EXPECT_EQ(Call("sound_replace", {a, WavFile("c.wav", 1.0), kSoundNormal, 1}), 1);
  EXPECT_EQ(Call("sound_get_kind", {a}), kSoundNormal);
  EXPECT_EQ(CallRegistered("sound_get_name", {a}).string.view(), "__newsound0");
  EXPECT_EQ(Call("sound_replace", {a, (dir / "none.wav").string(), 0, 1}), 0);
  EXPECT_EQ(Call("sound_delete", {a}), 1);
  EXPECT_EQ(Call("sound_exists", {a}), 0);
  // After id 0 is deleted, the next add gets 2, not 0.
  EXPECT_EQ(Call("sound_add", {WavFile("d.wav"), 0, 1}), 2);  // ids are not reused
  // Names as games written for Windows give them: backslashes, another letter case.
  std::string windowsName = (dir / "D.WAV").string();
  std::replace(windowsName.begin(), windowsName.end(), '/', '\\');
  // The path with backslashes and upper case still finds the file written as d.wav, and the sound
  // gets the next id, 3.
  EXPECT_EQ(Call("sound_add", {windowsName, 0, 1}), 3);
  EXPECT_EQ(Call("sound_replace", {3, windowsName, 0, 1}), 1);
}

TEST_F(SoundFunctions, VolumeFadeAndEffectsReachTheMix) {
  const double id = Call("sound_add", {WavFile("a.wav", 2.0), 0, 1});
  Call("sound_loop", {id});
  Mixer& mixer = EngineMixer();
  // Renders the given number of frames into an interleaved stereo buffer and returns its largest
  // absolute sample. Each call therefore also advances the mix by that many frames.
  auto peak = [&](int frames) {
    std::vector<float> out(static_cast<size_t>(2 * frames));
    mixer.Render(out.data(), frames);
    float p = 0;
    for (float x : out) p = std::max(p, std::abs(x));
    return p;
  };
  EXPECT_NEAR(peak(4800), 0.5f, 0.01f);
  Call("sound_volume", {id, 0.5});
  // The expectation treats volume 0.5 as 48 dB down, so the peak is 0.5 × 10^(-2.4), about 0.002.
  EXPECT_NEAR(peak(4800), 0.5f * std::pow(10.0f, -48.0f / 20), 1e-3);
  Call("sound_volume", {id, 1});
  Call("sound_fade", {id, 0, 100});  // silent after a tenth of a second
  // Renders the tenth of a second of the fade plus 10 frames, so the next block starts after the
  // fade has reached 0.
  peak(kMixRate / 10 + 10);
  EXPECT_EQ(peak(480), 0.0f);
  // Volume goes back to full, so in the next block only the global volume can silence the sound.
  Call("sound_volume", {id, 1});
  Call("sound_global_volume", {0});
  EXPECT_EQ(peak(480), 0.0f);
  Call("sound_global_volume", {1});
  Call("sound_effect_set", {id, kEffectGargle});
  Call("sound_effect_gargle", {id, 1, 1});  // square at 1 Hz: silent in the second half second
  // Skips the first half second, so the next 1000 frames fall in the silent half of the 1 Hz
  // square.
  peak(kMixRate / 2 + 100);
  EXPECT_EQ(peak(1000), 0.0f);
  // Effect 0 clears the gargle, and the plain 0.5 level returns.
  Call("sound_effect_set", {id, 0});
  EXPECT_NEAR(peak(4800), 0.5f, 0.01f);
  EXPECT_EQ(LastError(), "");
}

TEST_F(SoundFunctions, PanEffectsAnd3DLeaveOtherKindsAlone) {
  const double music = Call("sound_add", {WavFile("a.wav", 2.0), kSoundMultimedia, 1});
  const double normal = Call("sound_add", {WavFile("b.wav", 2.0), kSoundNormal, 1});
  // The pan goes to a multimedia sound and the 3D position to a normal sound. Per the test's name,
  // neither kind takes them.
  Call("sound_pan", {music, 1});
  Call("sound_3d_set_sound_position", {normal, 100, 0, 0});
  Call("sound_loop", {music});
  Call("sound_loop", {normal});
  std::vector<float> out(2 * 480);
  EngineMixer().Render(out.data(), 480);
  float left = 0;
  // Only the left channel is measured. Two unmoved sounds at 0.5 each sum to 1.0, which the
  // expectation passes through SoftLimit.
  for (int i = 0; i < 480; ++i) left = std::max(left, std::abs(out[2 * i]));
  EXPECT_NEAR(left, SoftLimit(1.0f), 0.01f);  // both still on the left at their own level, summed
}

TEST_F(SoundFunctions, OnTheAudioDeviceSoundsEndInRealTime) {
  // SDL's dummy driver stands in for a sound card, unless another driver is chosen.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  StartSound("", true);
  // The test only makes sense when the output really is the device, so any other output skips it.
  if (CurrentSoundOutput() != SoundOutput::Device) GTEST_SKIP() << "no audio device, not even the dummy one";
  const double id = Call("sound_add", {WavFile("a.wav"), 0, 1});
  const auto start = std::chrono::steady_clock::now();
  Call("sound_play", {id});
  EXPECT_EQ(Call("sound_isplaying", {id}), 1);
  // Polls until the quarter-second sound ends or 5 s pass. The bounds below accept anywhere from
  // 200 ms to 2 s, which leaves room for device latency.
  while (Call("sound_isplaying", {id}) == 1 && std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
    AdvanceSound(1.0);  // game time does not drive the device: no effect here
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  const auto took = std::chrono::steady_clock::now() - start;
  EXPECT_GE(took, std::chrono::milliseconds(200));
  EXPECT_LT(took, std::chrono::seconds(2));
  StopSound();
}

TEST_F(SoundFunctions, WithoutACdDriveEveryAnswerIsEmpty) {
  // With no drive, each query answers 0 and raises no error.
  for (const char* name : {"cd_present", "cd_number", "cd_playing", "cd_paused", "cd_track", "cd_length", "cd_position",
                           "cd_track_position"}) {
    EXPECT_EQ(Call(name), 0) << name;
  }
  EXPECT_EQ(Call("cd_track_length", {1}), 0);
  for (const char* name : {"cd_init", "cd_stop", "cd_pause", "cd_resume", "cd_open_door", "cd_close_door"}) {
    EXPECT_EQ(Call(name), 0) << name;
  }
  Call("cd_play", {1, 3});
  Call("cd_set_position", {1000});
  Call("cd_set_track_position", {1000});
  // The MCI passthrough still returns a string value, but it is empty.
  const RValue reply = CallRegistered("MCI_command", {"status cdaudio media present"});
  EXPECT_TRUE(reply.IsString());
  EXPECT_EQ(reply.string.view(), "");
  EXPECT_EQ(LastError(), "");
}

// ReplyNumber joins the digits in their order. "01:02:03" becomes 10203, leading zeros drop so
// "007" is 7, and text without digits gives 0.
TEST(CdReplies, NumbersAreTheDigitsInOrder) {
  struct Case {
    const char* text;
    int64_t number;
  } cases[] = {{"", 0}, {"none", 0}, {"12", 12}, {"01:02:03", 10203}, {"a1b2", 12}, {"007", 7}};
  for (const Case& c : cases) EXPECT_EQ(ReplyNumber(c.text), c.number) << c.text;
}

}  // namespace
}  // namespace hearth
