// The mixer on plain signals: levels, pan, fades in rendered time, the soft limit,
// overlapping and exclusive kinds, 3D placement and every effect.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "sound/effects.h"
#include "sound/mixer.h"

namespace hearth {
namespace {

// Output rate of every rig. All lengths below are frames at this rate, so 4800 frames are 100 ms.
constexpr int kRate = 48000;

// Interleaved stereo: frames pairs of left and right samples, all equal to value, at the given
// rate.
std::unique_ptr<PcmBuffer> Constant(float value, int64_t frames, int rate = kRate) {
  auto pcm = std::make_unique<PcmBuffer>();
  pcm->rate = rate;
  pcm->samples.assign(static_cast<size_t>(2 * frames), value);
  return pcm;
}

// The same sine on both channels, so either channel can be measured.
std::unique_ptr<PcmBuffer> Sine(double hz, double amplitude, int64_t frames) {
  auto pcm = std::make_unique<PcmBuffer>();
  pcm->rate = kRate;
  for (int64_t i = 0; i < frames; ++i) {
    const auto x = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * i / kRate));
    pcm->samples.push_back(x);
    pcm->samples.push_back(x);
  }
  return pcm;
}

// A mixer with one group per given buffer.
struct Rig {
  // Each Rig owns its own mixer at kRate. Commands go in through Push, which must accept each one,
  // and Render fills out with interleaved stereo.
  Mixer mixer{kRate};
  std::vector<float> out;

  void Send(MixerCommand::Type type, int group, float v0 = 0, float v1 = 0, int flag = 0) {
    MixerCommand c;
    c.type = type;
    c.group = group;
    c.flag = flag;
    c.values[0] = v0;
    c.values[1] = v1;
    ASSERT_TRUE(mixer.Push(c));
  }
  void Open(int group, const PcmBuffer& pcm, int kind = 0) {
    MixerCommand c;
    c.type = MixerCommand::Open;
    c.group = group;
    c.flag = kind;
    c.pcm = &pcm;
    ASSERT_TRUE(mixer.Push(c));
  }
  void Play(int group, bool loop = false) { Send(MixerCommand::Play, group, 0, 0, loop ? 1 : 0); }
  const std::vector<float>& Render(int frames) {
    // Zeroed first, so any sample the mixer does not write reads as silence.
    out.assign(static_cast<size_t>(2 * frames), 0.0f);
    mixer.Render(out.data(), frames);
    return out;
  }
  float Left(int frame) const { return out[2 * frame]; }
  float Right(int frame) const { return out[2 * frame + 1]; }
  // Largest absolute sample on either channel over frames [from, to).
  float Peak(int from, int to) const {
    float p = 0;
    for (int i = from; i < to; ++i) p = std::max({p, std::abs(Left(i)), std::abs(Right(i))});
    return p;
  }
};

TEST(Mixer, VolumeIsDecibelsAndFullVolumeKeepsTheRecordedLevel) {
  // Expected output for a 0.5 signal: 0.5 at full volume. Volume 0.5 lies 48 dB down, 0.5 ×
  // 10^(−2.4) ≈ 0.002, and volume 0 is silent.
  struct Case {
    double volume, global, expected;
  } cases[] = {
      {1.0, 1.0, 0.5},
      {0.5, 1.0, 0.5 * std::pow(10.0, -48.0 / 20)},
      {0.0, 1.0, 0.0},
      {1.0, 2.0, 0.5},  // a global volume above 1 never makes sounds louder
      {1.0, 0.0, 0.0},
      {1.7, 1.0, 0.5},  // neither does a sound volume above 1
  };
  for (const Case& c : cases) {
    Rig rig;
    auto pcm = Constant(0.5f, kRate);
    rig.Open(0, *pcm);
    rig.Send(MixerCommand::Volume, 0, static_cast<float>(c.volume), 0);
    // The global volume is sent with group -1, as decibels from GlobalVolumeToDb.
    rig.Send(MixerCommand::GlobalVolume, -1, static_cast<float>(GlobalVolumeToDb(c.global)));
    rig.Play(0);
    rig.Render(512);
    EXPECT_NEAR(rig.Left(100), c.expected, 1e-4) << c.volume << " " << c.global;
    EXPECT_NEAR(rig.Right(100), c.expected, 1e-4) << c.volume << " " << c.global;
  }
}

TEST(Mixer, PanSoftensTheOtherSideOnly) {
  struct Case {
    float pan, left, right;
  } cases[] = {{0, 0.5f, 0.5f}, {1, 0, 0.5f}, {-1, 0.5f, 0}, {0.5f, 0.25f, 0.5f}, {-0.5f, 0.5f, 0.25f}, {3, 0, 0.5f}};
  // Pan scales only the far side, by 1 − |pan|. Pan 0.5 leaves right at 0.5 and left at 0.25, and
  // pan 3 acts as 1.
  for (const Case& c : cases) {
    Rig rig;
    auto pcm = Constant(0.5f, kRate);
    rig.Open(0, *pcm);
    rig.Send(MixerCommand::Pan, 0, c.pan);
    rig.Play(0);
    rig.Render(256);
    EXPECT_NEAR(rig.Left(10), c.left, 1e-6) << c.pan;
    EXPECT_NEAR(rig.Right(10), c.right, 1e-6) << c.pan;
  }
}

TEST(Mixer, FadeFollowsRenderedTimeWhateverTheBlockSize) {
  auto pcm = Constant(0.5f, 4 * kRate);
  std::vector<float> a, b;
  // Renders two seconds in 4800-frame blocks and in 333-frame blocks. The last 333 block is cut to
  // 96 frames (96000 − 288 × 333), so both runs end at the same length.
  for (int block : {kRate / 10, 333}) {
    Rig rig;
    rig.Open(0, *pcm);
    rig.Play(0);
    rig.Send(MixerCommand::Volume, 0, 0.0f, 1000.0f);  // to silence over one second
    std::vector<float>& keep = block == kRate / 10 ? a : b;
    for (int done = 0; done < 2 * kRate; done += block) {
      rig.Render(std::min(block, 2 * kRate - done));
      keep.insert(keep.end(), rig.out.begin(), rig.out.end());
    }
  }
  ASSERT_EQ(a.size(), b.size());
  // Half way the level is half way in decibels; after the second it is silent.
  const float half = a[2 * (kRate / 2)];
  // Half way through the one-second fade the gain is about −48 dB, the same level that volume 0.5
  // gives.
  EXPECT_NEAR(20 * std::log10(half / 0.5f), -48.0, 0.5);
  EXPECT_NEAR(b[2 * (kRate / 2)], half, 1e-4);
  EXPECT_EQ(a[2 * (kRate + 10)], 0.0f);
  EXPECT_EQ(b[2 * (kRate + 10)], 0.0f);
}

TEST(Mixer, ManyLoudChannelsAreLimitedSoftlyNeverClipped) {
  Rig rig;
  auto pcm = Constant(0.5f, kRate);
  rig.Open(0, *pcm);
  // Eight instances of 0.5 sum to 4.0, which the limiter must bring below 1.0 while staying above
  // 0.75.
  for (int i = 0; i < 8; ++i) rig.Play(0);
  rig.Render(256);
  EXPECT_GT(rig.Left(10), 0.75f);
  EXPECT_LT(rig.Left(10), 1.0f);
  // The curve is continuous and rising through the knee, and odd.
  EXPECT_FLOAT_EQ(SoftLimit(0.5f), 0.5f);
  // Just past 0.75 the output still matches the input, so there is no step at the knee.
  EXPECT_NEAR(SoftLimit(0.7501f), 0.7501f, 1e-4);
  EXPECT_LT(SoftLimit(1.0f), SoftLimit(2.0f));
  EXPECT_LT(SoftLimit(100.0f), 1.0f);
  EXPECT_FLOAT_EQ(SoftLimit(-3.0f), -SoftLimit(3.0f));
}

TEST(Mixer, InstancesOverlapEndOrLoopAndStopTogether) {
  Rig rig;
  auto pcm = Constant(0.25f, 1000);
  rig.Open(0, *pcm);
  rig.Play(0);
  rig.Play(0);
  rig.Render(500);
  EXPECT_NEAR(rig.Left(100), 0.5f, 1e-6);  // two instances
  EXPECT_EQ(rig.mixer.Playing(0), 2);
  // The first render played 500 of the 1000 frames, so both instances end at frame 500 of this
  // render and frame 600 is silent.
  rig.Render(1000);
  EXPECT_EQ(rig.Left(600), 0.0f);  // both ended after 1000 frames
  EXPECT_EQ(rig.mixer.Playing(0), 0);

  rig.Play(0, true);
  // 5000 frames are five passes over the 1000-frame buffer; looping keeps the level at 0.25 to the
  // last frame.
  rig.Render(5000);
  EXPECT_NEAR(rig.Left(4999), 0.25f, 1e-6);
  EXPECT_EQ(rig.mixer.Playing(0), 1);
  rig.Send(MixerCommand::Stop, 0);
  rig.Render(10);
  EXPECT_EQ(rig.Peak(0, 10), 0.0f);
  EXPECT_EQ(rig.mixer.Playing(0), 0);
}

TEST(Mixer, OneBackgroundMusicAndOneMultimediaSoundAtATime) {
  // Kinds 1 and 3 are both exclusive: starting group 1 stops group 0 of the same kind, even though
  // group 0 was looping.
  for (int kind : {1, 3}) {
    Rig rig;
    auto a = Constant(0.25f, kRate);
    auto b = Constant(0.125f, kRate);
    auto normal = Constant(0.5f, kRate);
    rig.Open(0, *a, kind);
    rig.Open(1, *b, kind);
    rig.Open(2, *normal, 0);
    rig.Play(0, true);
    rig.Play(2);
    rig.Render(100);
    rig.Play(1);
    rig.Render(100);
    EXPECT_EQ(rig.mixer.Playing(0), 0) << kind;
    EXPECT_EQ(rig.mixer.Playing(1), 1) << kind;
    EXPECT_EQ(rig.mixer.Playing(2), 1) << kind;  // a normal sound is not touched
    // Frame 50 holds the new sound's 0.125 plus the normal sound's 0.5.
    EXPECT_NEAR(rig.Left(50), 0.625f, 1e-6) << kind;
  }
}

TEST(Mixer, SoundsOfAnotherRateKeepTheirLengthAndPitch) {
  Rig rig;
  auto pcm = Constant(0.5f, 22050, 22050);  // one second
  rig.Open(0, *pcm);
  rig.Play(0);
  // 22050 frames at 22050 Hz last one second, which is 48000 output frames. The sound still plays
  // 100 frames before that and has ended 100 frames after.
  rig.Render(kRate - 100);
  EXPECT_EQ(rig.mixer.Playing(0), 1);
  rig.Render(200);
  EXPECT_EQ(rig.mixer.Playing(0), 0);
}

TEST(Mixer, ThreeDSoundsFadeWithDistanceAndPanToTheirSide) {
  struct Case {
    float x, z, minDistance, left, right;
  } cases[] = {
      {0, 4, 1, 0.125f, 0.125f},  // 1/4 of the level at four times the minimum distance
      {0, 0.5f, 1, 0.5f, 0.5f},   // inside the minimum distance: full level
      {2, 0, 2, 0, 0.5f},         // to the right
      {-2, 0, 2, 0.5f, 0},
  };
  for (const Case& c : cases) {
    Rig rig;
    auto pcm = Constant(0.5f, kRate);
    rig.Open(0, *pcm, 2);
    MixerCommand d;
    d.type = MixerCommand::Distance3D;
    d.group = 0;
    d.values = {c.minDistance, 1000};
    ASSERT_TRUE(rig.mixer.Push(d));
    MixerCommand p;
    p.type = MixerCommand::Position3D;
    p.group = 0;
    p.values = {c.x, 0, c.z};
    ASSERT_TRUE(rig.mixer.Push(p));
    rig.Play(0);
    rig.Render(64);
    EXPECT_NEAR(rig.Left(10), c.left, 1e-5) << c.x << "," << c.z;
    EXPECT_NEAR(rig.Right(10), c.right, 1e-5) << c.x << "," << c.z;
  }
}

TEST(Mixer, ThreeDConeSoftensASoundFacingAway) {
  Rig rig;
  auto pcm = Constant(0.5f, kRate);
  rig.Open(0, *pcm, 2);
  MixerCommand p;
  p.type = MixerCommand::Position3D;
  p.group = 0;
  p.values = {0, 0, 1};
  ASSERT_TRUE(rig.mixer.Push(p));
  MixerCommand cone;
  cone.type = MixerCommand::Cone3D;
  cone.group = 0;
  cone.values = {0, 0, 1, 90, 180, 0.8f};  // faces away from the listener: outside, -20 dB
  ASSERT_TRUE(rig.mixer.Push(cone));
  rig.Play(0);
  rig.Render(64);
  // −20 dB of 0.5 is 0.5 × 0.1 = 0.05.
  EXPECT_NEAR(rig.Left(10), 0.05f, 1e-4);
}

// Effects on simple signals, each through a chain of its own.
std::vector<float> ThroughEffect(int32_t flags, EffectParams which, std::vector<float> params,
                                 const std::vector<float>& input) {
  // A fresh chain on each call, so no state carries over from an earlier signal.
  EffectChain chain(flags, kRate);
  // Empty params leave the chain with its own settings.
  if (!params.empty()) chain.SetParams(which, params.data());
  std::vector<float> frames = input;
  chain.Process(frames.data(), static_cast<int>(frames.size() / 2));
  return frames;
}

// One full-scale frame on both channels, then silence.
std::vector<float> Impulse(int frames) {
  std::vector<float> v(static_cast<size_t>(2 * frames), 0.0f);
  v[0] = v[1] = 1.0f;
  return v;
}

TEST(Effects, EchoRepeatsAfterEachSidesDelay) {
  // kRate / 10 = 4800 frames is the 100 ms left delay, and kRate / 5 = 9600 frames is the 200 ms
  // right one.
  const auto out = ThroughEffect(kEffectEcho, EffectParams::Echo, {50, 50, 100, 200, 0}, Impulse(kRate));
  const int left = kRate / 10, right = kRate / 5;
  EXPECT_FLOAT_EQ(out[0], 0.5f);                      // dry half
  EXPECT_NEAR(out[2 * left], 0.5f, 1e-6);             // first left echo after 100 ms
  // Frame 9600 on the left is the second echo: 0.5 fed back at half gives 0.25.
  EXPECT_NEAR(out[2 * (2 * left)], 0.25f, 1e-6);      // fed back at half
  EXPECT_NEAR(out[2 * right + 1], 0.5f, 1e-6);        // right echo after 200 ms
  EXPECT_EQ(out[2 * left + 1], 0.0f);
}

TEST(Effects, GargleModulatesTheAmplitudeAtItsRate) {
  const auto dc = std::vector<float>(static_cast<size_t>(2 * kRate), 1.0f);
  const auto out = ThroughEffect(kEffectGargle, EffectParams::Gargle, {100, 1}, dc);  // 100 Hz square
  // At 48000 Hz a 100 Hz period is 480 frames. Frame 10 lies in the on half, frame 250 in the off
  // half, and frame 490 is on again.
  const int period = kRate / 100;
  EXPECT_EQ(out[2 * 10], 1.0f);
  EXPECT_EQ(out[2 * (period / 2 + 10)], 0.0f);
  EXPECT_EQ(out[2 * (period + 10)], 1.0f);
}

TEST(Effects, EqualizerRaisesItsCentreAndLeavesFarFrequencies) {
  auto level = [](int32_t flags, double hz, float gain) {
    auto pcm = Sine(hz, 0.1, kRate / 2);
    const auto out = ThroughEffect(flags, EffectParams::Equalizer, {1000, 12, gain}, pcm->samples);
    float peak = 0;
    // Only the second half is measured, after the filter has settled. The peak divided by the
    // input amplitude 0.1 gives the gain.
    for (size_t i = out.size() / 2; i < out.size(); ++i) peak = std::max(peak, std::abs(out[i]));
    return peak / 0.1f;
  };
  // +15 dB is about 5.62 times and −15 dB about 0.178. At 100 Hz, far from the 1000 Hz centre, the
  // gain stays near 1.
  EXPECT_NEAR(level(kEffectEqualizer, 1000, 15), std::pow(10.0f, 15.0f / 20), 0.1);
  EXPECT_NEAR(level(kEffectEqualizer, 1000, -15), std::pow(10.0f, -15.0f / 20), 0.02);
  EXPECT_NEAR(level(kEffectEqualizer, 100, 15), 1.0f, 0.1);
}

TEST(Effects, CompressorBringsLoudSignalsDown) {
  auto pcm = Sine(440, 1.0, kRate);
  // A full-scale sine is 0 dB, and ending 2 dB above the −20 dB threshold means about 0.126,
  // inside the checked range.
  const auto out = ThroughEffect(kEffectCompressor, EffectParams::Compressor, {0, 1, 100, -20, 10, 0}, pcm->samples);
  float peak = 0;
  for (size_t i = out.size() / 2; i < out.size(); ++i) peak = std::max(peak, std::abs(out[i]));
  // 20 dB over the threshold at 10:1 leaves about 2 dB over it.
  EXPECT_LT(peak, 0.2f);
  EXPECT_GT(peak, 0.05f);
}

TEST(Effects, ModulatedDelaysReverbAndDistortionStayBoundedAndAudible) {
  auto pcm = Sine(440, 0.5, kRate / 2);
  for (int32_t flags : {kEffectChorus, kEffectFlanger, kEffectReverb, kEffectDistortion, kEffectRoomReverb,
                        kEffectChorus | kEffectEcho | kEffectFlanger | kEffectGargle | kEffectEqualizer |
                            kEffectReverb | kEffectCompressor}) {
    // The params are empty, so EffectParams::Chorus is never applied and each chain runs with its
    // defaults.
    const auto out = ThroughEffect(flags, EffectParams::Chorus, {}, pcm->samples);
    float peak = 0;
    for (float x : out) {
      ASSERT_TRUE(std::isfinite(x)) << flags;
      peak = std::max(peak, std::abs(x));
    }
    EXPECT_GT(peak, 0.05f) << flags;
    EXPECT_LT(peak, 2.0f) << flags;
    // Output that differs from the input shows the chain changed the signal.
    EXPECT_NE(out, pcm->samples) << flags;
  }
  // A reverb rings on after its input stops.
  const auto tail = ThroughEffect(kEffectReverb, EffectParams::Reverb, {0, 0, 1000, 0.5f}, Impulse(kRate / 2));
  float late = 0;
  // Starts at sample kRate / 2, which is frame 12000, 250 ms after the impulse.
  for (size_t i = kRate / 2; i < tail.size(); ++i) late = std::max(late, std::abs(tail[i]));
  EXPECT_GT(late, 1e-3f);
}

TEST(Effects, ParametersOfAnEffectNotInTheChainAreIgnored) {
  EffectChain chain(kEffectEcho, kRate);
  const float eq[] = {1000, 12, 15};
  chain.SetParams(EffectParams::Equalizer, eq);
  std::vector<float> dc(2 * 256, 0.5f);
  chain.Process(dc.data(), 256);
  // Sample 20 is the left channel of frame 10. The equalizer's +15 dB does not show because the
  // chain holds only the echo.
  EXPECT_FLOAT_EQ(dc[20], 0.25f);  // only the echo's dry half
}

}  // namespace
}  // namespace hearth
