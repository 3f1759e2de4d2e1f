#pragma once
// The effects a sound can be played through, as plain DSP on stereo float frames.
// A chain is made on the game thread (its delay lines are allocated there) and then
// processed on the mixer thread, which only reads and writes the memory it owns.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

namespace hearth {

// Effect flags, as "sound_effect_set" takes them.
inline constexpr int32_t kEffectChorus = 1;
inline constexpr int32_t kEffectEcho = 2;
inline constexpr int32_t kEffectFlanger = 4;
inline constexpr int32_t kEffectGargle = 8;
inline constexpr int32_t kEffectReverb = 16;
inline constexpr int32_t kEffectCompressor = 32;
inline constexpr int32_t kEffectEqualizer = 64;
inline constexpr int32_t kEffectDistortion = 128;
inline constexpr int32_t kEffectRoomReverb = 256;

// A delay line with fractional reads.
class DelayLine {
 public:
  void Allocate(int frames) { data_.assign(static_cast<size_t>(frames) + 2, 0.0f); }
  void Write(float x) {
    data_[pos_] = x;
    pos_ = (pos_ + 1) % data_.size();
  }
  // The sample written `delay` frames ago (at least 1).
  float Read(double delay) const;
  size_t Size() const { return data_.size(); }

 private:
  std::vector<float> data_;
  size_t pos_ = 0;
};

struct ModulatedDelay {  // chorus and flanger
  float wetDry = 50, depth = 10, feedback = 25, frequency = 1.1f, delayMs = 16;
  int wave = 1, phase = 3;
  double lfo = 0;
  std::array<DelayLine, 2> lines;
  void Process(float* frames, int count, int rate);
};

struct Echo {
  float wetDry = 50, feedback = 50, leftMs = 500, rightMs = 500;
  int panDelay = 0;
  std::array<DelayLine, 2> lines;
  void Process(float* frames, int count, int rate);
};

struct Gargle {
  int rate = 20, wave = 0;
  double phase = 0;
  void Process(float* frames, int count, int sampleRate);
};

struct Compressor {
  float gainDb = 0, attackMs = 10, releaseMs = 200, thresholdDb = -20, ratio = 3, preDelayMs = 4;
  float envelope = 0;
  std::array<DelayLine, 2> lines;
  void Process(float* frames, int count, int rate);
};

struct Equalizer {
  float center = 8000, bandwidth = 12, gainDb = 0;
  int coefficientsRate = 0;
  double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  std::array<std::array<double, 4>, 2> state{};
  void Process(float* frames, int count, int rate);
};

struct Reverb {
  float inGainDb = 0, mixDb = 0, timeMs = 1000, hfRatio = 0.001f;
  std::array<std::array<DelayLine, 4>, 2> combs;
  std::array<std::array<DelayLine, 2>, 2> allpasses;
  std::array<std::array<float, 4>, 2> damp{};
  void Allocate(int rate);
  void Process(float* frames, int count, int rate);
};

// Parameter sets, in the order of the functions' arguments after the sound id.
enum class EffectParams { Chorus, Compressor, Echo, Flanger, Gargle, Equalizer, Reverb };

class EffectChain {
 public:
  EffectChain(int32_t flags, int rate);
  int32_t Flags() const { return flags_; }
  // Sets every parameter of one effect; nothing when the effect is not in the chain.
  void SetParams(EffectParams which, const float* values);
  void Process(float* frames, int count);

 private:
  int32_t flags_;
  int rate_;
  ModulatedDelay chorus_, flanger_;
  Echo echo_;
  Gargle gargle_;
  Compressor compressor_;
  Equalizer equalizer_;
  Reverb reverb_, roomReverb_;
};

}  // namespace hearth
