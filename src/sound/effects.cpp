/*
 * Stereo effects that work in place on interleaved float frames. Each Process call clamps its
 * parameters again and keeps its state (delay lines, oscillator phase, envelope, filter memory) in
 * its fields, so consecutive blocks join without a seam. EffectChain allocates delay lines in its
 * constructor only for the flagged effects. SetParams changes only flagged effects, and Process
 * runs the flagged effects in one fixed order. An effect's Process reads its lines, so it must run
 * only when its flag made the constructor allocate them.
 */
#include "sound/effects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace hearth {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// -6 dB gives about 0.501 and 0 dB gives 1.
float DbToGain(double db) { return static_cast<float>(std::pow(10.0, db / 20.0)); }

// Triangle or sine of a phase in [0, 1), from -1 to 1.
double Wave(int wave, double phase) {
  // Wrapping the phase first lets callers pass phase plus an offset, even a negative one. Wave 0
  // is a triangle that passes -1, 0, 1, 0 at phases 0, 0.25, 0.5, 0.75; any other value gives a
  // sine.
  phase -= std::floor(phase);
  if (wave == 0) return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
  return std::sin(kTwoPi * phase);
}

// Rounds up; for example 45 ms at 44100 Hz is 1984.5, which becomes 1985 frames.
int Frames(double ms, int rate) { return static_cast<int>(std::ceil(ms * rate / 1000.0)); }

}  // namespace

// pos_ is the next slot to write, so a delay of 1 is the newest sample. The result interpolates
// linearly between the sample `whole` frames ago and the one before it. For example n = 10, pos_ =
// 3 and delay 2.25 give i0 = 1 and i1 = 0, so the result is 0.75*data[1] + 0.25*data[0]. Delays
// are held to [1, n-1].
float DelayLine::Read(double delay) const {
  const size_t n = data_.size();
  delay = std::clamp(delay, 1.0, static_cast<double>(n - 1));
  const double whole = std::floor(delay);
  const double frac = delay - whole;
  const size_t i0 = (pos_ + n - static_cast<size_t>(whole)) % n;
  const size_t i1 = (i0 + n - 1) % n;
  return static_cast<float>(data_[i0] * (1 - frac) + data_[i1] * frac);
}

void ModulatedDelay::Process(float* frames, int count, int rate) {
  const float wet = std::clamp(wetDry, 0.0f, 100.0f) / 100.0f;
  const float fb = std::clamp(feedback, -99.0f, 99.0f) / 100.0f;
  // The delay swings by depth percent around the centre; for example 16 ms at 48000 Hz is 768
  // frames, and depth 10 moves it between 691.2 and 844.8 frames.
  const double centre = std::max(1.0, delayMs * rate / 1000.0);
  const double swing = centre * std::clamp(depth, 0.0f, 100.0f) / 100.0;
  // Phase advance per frame; 1.1 Hz at 48000 Hz is about 2.29e-5.
  const double step = std::clamp(frequency, 0.0f, 10.0f) / rate;
  // The right channel's oscillator runs ahead by -180, -90, 0, 90 or 180 degrees.
  const double offset = (std::clamp(phase, 0, 4) - 2) * 0.25;
  // The oscillator is evaluated once in 8 frames and followed linearly in between.
  std::array<double, 2> d{}, dStep{};
  for (int i = 0; i < count; ++i) {
    // Delay values are computed here and 8 frames ahead, and dStep steps linearly between them.
    // lfo advances every frame, so at each multiple of 8 it is exactly current.
    if ((i & 7) == 0) {
      for (int c = 0; c < 2; ++c) {
        const double phaseNow = lfo + (c == 1 ? offset : 0.0);
        const double now = centre + swing * Wave(wave, phaseNow);
        const double next = centre + swing * Wave(wave, phaseNow + 8 * step);
        d[c] = now;
        dStep[c] = (next - now) / 8;
      }
    }
    for (int c = 0; c < 2; ++c) {
      const float delayed = lines[c].Read(std::max(1.0, d[c]));
      d[c] += dStep[c];
      float& x = frames[2 * i + c];
      // The line is fed the input plus the signed feedback of the delayed sample, and the output
      // is a wet/dry blend.
      lines[c].Write(x + delayed * fb);
      x = x * (1 - wet) + delayed * wet;
    }
    // Keeps lfo in [0, 1) across calls.
    lfo += step;
    if (lfo >= 1) lfo -= 1;
  }
}

void Echo::Process(float* frames, int count, int rate) {
  const float wet = std::clamp(wetDry, 0.0f, 100.0f) / 100.0f;
  const float fb = std::clamp(feedback, 0.0f, 100.0f) / 100.0f;
  // Whole-frame delays of 1..2000 ms; the constructor allocates 2001 ms, so the longest delay
  // fits.
  const double dl = std::max(1, Frames(std::clamp(leftMs, 1.0f, 2000.0f), rate));
  const double dr = std::max(1, Frames(std::clamp(rightMs, 1.0f, 2000.0f), rate));
  for (int i = 0; i < count; ++i) {
    float& l = frames[2 * i];
    float& r = frames[2 * i + 1];
    const float el = lines[0].Read(dl);
    const float er = lines[1].Read(dr);
    // With pan delay the echoes cross from one side to the other.
    if (panDelay) {
      lines[0].Write(l + er * fb);
      lines[1].Write(r + el * fb);
    } else {
      lines[0].Write(l + el * fb);
      lines[1].Write(r + er * fb);
    }
    l = l * (1 - wet) + el * wet;
    r = r * (1 - wet) + er * wet;
  }
}

void Gargle::Process(float* frames, int count, int sampleRate) {
  const double step = std::clamp(rate, 1, 1000) / static_cast<double>(sampleRate);
  for (int i = 0; i < count; ++i) {
    // Wave 1 is a square that is fully on for the first half of each cycle. Otherwise the gain is
    // a triangle 1 - |2p - 1|, which is 0 at phase 0 and 1 at phase 0.5. Both sides get the same
    // gain.
    const double m = wave == 1 ? (phase < 0.5 ? 1.0 : 0.0) : 1.0 - std::abs(2 * phase - 1);
    frames[2 * i] *= static_cast<float>(m);
    frames[2 * i + 1] *= static_cast<float>(m);
    phase += step;
    if (phase >= 1) phase -= 1;
  }
}

void Compressor::Process(float* frames, int count, int rate) {
  // One-pole coefficients; for example 10 ms at 48000 Hz is 480 frames, giving exp(-1/480) ≈
  // 0.9979.
  const float attack = std::exp(-1.0f / (std::clamp(attackMs, 0.01f, 500.0f) * rate / 1000.0f));
  const float release = std::exp(-1.0f / (std::clamp(releaseMs, 50.0f, 3000.0f) * rate / 1000.0f));
  const float threshold = std::clamp(thresholdDb, -60.0f, 0.0f);
  // For ratio 3 the slope is 2/3, so an envelope 12 dB above the threshold is reduced by 8 dB.
  const float slope = 1.0f - 1.0f / std::clamp(ratio, 1.0f, 100.0f);
  const float makeup = DbToGain(std::clamp(gainDb, -60.0f, 60.0f));
  // The level is measured on the incoming signal and applied to the signal delayed by
  // the pre-delay, so that the gain is already down when a peak arrives.
  const double look = std::max(1, Frames(std::clamp(preDelayMs, 0.0f, 4.0f), rate));
  // Overwritten at frame 0 of every call, since 0 & 7 is 0.
  float gain = makeup;
  for (int i = 0; i < count; ++i) {
    // The louder side drives one envelope, so both sides get the same gain and the stereo image
    // does not shift.
    const float level = std::max(std::abs(frames[2 * i]), std::abs(frames[2 * i + 1]));
    const float k = level > envelope ? attack : release;
    envelope = k * envelope + (1 - k) * level;
    // The gain follows the envelope at a control rate of one update in 8 frames.
    if ((i & 7) == 0) {
      // The 1e-6 floor (-120 dB) keeps silence away from log10(0).
      const float db = 20.0f * std::log10(std::max(envelope, 1e-6f));
      const float reduction = db > threshold ? (db - threshold) * slope : 0.0f;
      gain = DbToGain(-reduction) * makeup;
    }
    for (int c = 0; c < 2; ++c) {
      const float delayed = lines[c].Read(look);
      lines[c].Write(frames[2 * i + c]);
      frames[2 * i + c] = delayed * gain;
    }
  }
}

void Equalizer::Process(float* frames, int count, int rate) {
  // Coefficients are recomputed only when the rate differs from the one they were made for;
  // SetParams zeroes coefficientsRate to force this.
  if (coefficientsRate != rate) {
    // A peaking filter: gain at the centre, the bandwidth in semitones.
    const double f = std::clamp(center, 80.0f, std::min(16000.0f, rate * 0.45f));
    const double octaves = std::clamp(bandwidth, 1.0f, 36.0f) / 12.0;
    const double w = kTwoPi * f / rate;
    const double alpha = std::sin(w) * std::sinh(std::log(2.0) / 2 * octaves * w / std::sin(w));
    // a is the square root of the linear gain, so the peak at the centre is gainDb. At 0 dB, a =
    // 1, b0 = 1 and b2 = a2, and the filter passes the signal unchanged.
    const double a = std::pow(10.0, std::clamp(gainDb, -15.0f, 15.0f) / 40.0);
    const double a0 = 1 + alpha / a;
    b0 = (1 + alpha * a) / a0;
    b1 = -2 * std::cos(w) / a0;
    b2 = (1 - alpha * a) / a0;
    // The peaking form shares its cosine term between the numerator and the denominator.
    a1 = b1;
    a2 = (1 - alpha / a) / a0;
    coefficientsRate = rate;
  }
  for (int i = 0; i < count; ++i) {
    for (int c = 0; c < 2; ++c) {
      auto& s = state[c];  // x1, x2, y1, y2
      const double x = frames[2 * i + c];
      const double y = b0 * x + b1 * s[0] + b2 * s[1] - a1 * s[2] - a2 * s[3];
      s[1] = s[0];
      s[0] = x;
      s[3] = s[2];
      // Tiny values are stored as exact zero, so the recursion settles at zero after the input
      // stops.
      s[2] = std::abs(y) < 1e-20 ? 0.0 : y;
      frames[2 * i + c] = static_cast<float>(y);
    }
  }
}

namespace {
// Each comb delay is read Size() - 2 frames back, that is, the allocated length.
constexpr std::array<double, 4> kCombMs = {29.7, 37.1, 41.1, 43.7};
constexpr std::array<double, 2> kAllpassMs = {5.0, 1.7};
// The right channel's lines are slightly longer, so the two sides do not reverberate identically.
constexpr double kStereoSpread = 0.37;  // ms added on the right
}  // namespace

void Reverb::Allocate(int rate) {
  for (int c = 0; c < 2; ++c) {
    // For example 29.7 ms at 48000 Hz is 1425.6, which becomes 1426 frames.
    for (size_t k = 0; k < kCombMs.size(); ++k) combs[c][k].Allocate(Frames(kCombMs[k] + kStereoSpread * c, rate));
    for (size_t k = 0; k < kAllpassMs.size(); ++k) {
      allpasses[c][k].Allocate(Frames(kAllpassMs[k] + kStereoSpread * c, rate));
    }
  }
}

void Reverb::Process(float* frames, int count, int rate) {
  const float in = DbToGain(std::clamp(inGainDb, -96.0f, 0.0f));
  const float mix = DbToGain(std::clamp(mixDb, -96.0f, 0.0f));
  const double t60 = std::clamp(timeMs, 0.001f, 3000.0f) / 1000.0;
  // The high-frequency part decays faster: its time is the given ratio of the whole.
  const float hf = std::clamp(hfRatio, 0.001f, 0.999f);
  // In the comb feedback, damp is a one-pole lowpass with coefficient hf. hf near 1 leaves the
  // feedback almost unfiltered, while the default 0.001 smooths it heavily.
  const float dampLow = 1.0f - hf;
  for (int c = 0; c < 2; ++c) {
    std::array<float, 4> g;
    for (size_t k = 0; k < 4; ++k) {
      const double delay = static_cast<double>(combs[c][k].Size() - 2) / rate;
      // Feedback gain per pass, set so the loop falls 60 dB in t60; for example a 29.7 ms comb
      // with t60 = 1 s gives 10^-0.0891 ≈ 0.814.
      g[k] = static_cast<float>(std::pow(10.0, -3.0 * delay / t60));
    }
    for (int i = 0; i < count; ++i) {
      // Scaled by a quarter because four comb outputs are summed.
      const float x = frames[2 * i + c] * in * 0.25f;
      float sum = 0;
      for (size_t k = 0; k < 4; ++k) {
        const float y = combs[c][k].Read(static_cast<double>(combs[c][k].Size() - 2));
        damp[c][k] = y * (1 - dampLow) + damp[c][k] * dampLow;
        combs[c][k].Write(x + damp[c][k] * g[k]);
        sum += y;
      }
      // Two allpass stages in series with coefficient 0.5 diffuse the comb sum.
      for (auto& ap : allpasses[c]) {
        const float delayed = ap.Read(static_cast<double>(ap.Size() - 2));
        const float v = sum + 0.5f * delayed;
        ap.Write(std::abs(v) < 1e-20f ? 0.0f : v);
        sum = delayed - 0.5f * v;
      }
      // The reverb is added to the dry signal, which stays at full level.
      frames[2 * i + c] += sum * mix;
    }
  }
}

// The flanger's defaults replace the chorus-style defaults in ModulatedDelay. Line sizes cover the
// largest reachable delay: chorus 20 ms × 2 at full depth = 40 ms within 45 ms, and flanger 4 ms ×
// 2 = 8 ms within 10 ms.
EffectChain::EffectChain(int32_t flags, int rate) : flags_(flags), rate_(rate) {
  flanger_.wetDry = 50;
  flanger_.depth = 100;
  flanger_.feedback = -50;
  flanger_.frequency = 0.25f;
  flanger_.wave = 1;
  flanger_.delayMs = 2;
  flanger_.phase = 2;
  if (flags & kEffectChorus) {
    for (auto& l : chorus_.lines) l.Allocate(Frames(45, rate));
  }
  if (flags & kEffectFlanger) {
    for (auto& l : flanger_.lines) l.Allocate(Frames(10, rate));
  }
  if (flags & kEffectEcho) {
    for (auto& l : echo_.lines) l.Allocate(Frames(2001, rate));
  }
  if (flags & kEffectCompressor) {
    for (auto& l : compressor_.lines) l.Allocate(Frames(5, rate));
  }
  if (flags & kEffectReverb) reverb_.Allocate(rate);
  if (flags & kEffectRoomReverb) {
    roomReverb_.Allocate(rate);
    // Fixed settings; SetParams has no case that reaches roomReverb_.
    roomReverb_.mixDb = -6;
    roomReverb_.timeMs = 1490;
    roomReverb_.hfRatio = 0.83f;
  }
}

// values must hold at least as many floats as its case reads: chorus and flanger 7, compressor 6,
// echo 5, gargle 2, equalizer 3, reverb 4.
void EffectChain::SetParams(EffectParams which, const float* v) {
  switch (which) {
    case EffectParams::Chorus:
    case EffectParams::Flanger: {
      const bool chorus = which == EffectParams::Chorus;
      if (!(flags_ & (chorus ? kEffectChorus : kEffectFlanger))) return;
      ModulatedDelay& m = chorus ? chorus_ : flanger_;
      m.wetDry = v[0];
      m.depth = v[1];
      m.feedback = v[2];
      m.frequency = v[3];
      m.wave = static_cast<int>(std::lround(v[4]));
      // The delay is capped at set time, so the delay plus a full swing stays within the allocated
      // line.
      m.delayMs = std::clamp(v[5], 0.0f, chorus ? 20.0f : 4.0f);
      m.phase = static_cast<int>(std::lround(v[6]));
      break;
    }
    case EffectParams::Compressor:
      if (!(flags_ & kEffectCompressor)) return;
      compressor_.gainDb = v[0];
      compressor_.attackMs = v[1];
      compressor_.releaseMs = v[2];
      compressor_.thresholdDb = v[3];
      compressor_.ratio = v[4];
      compressor_.preDelayMs = v[5];
      break;
    case EffectParams::Echo:
      if (!(flags_ & kEffectEcho)) return;
      echo_.wetDry = v[0];
      echo_.feedback = v[1];
      echo_.leftMs = v[2];
      echo_.rightMs = v[3];
      echo_.panDelay = static_cast<int>(std::lround(v[4]));
      break;
    case EffectParams::Gargle:
      if (!(flags_ & kEffectGargle)) return;
      gargle_.rate = static_cast<int>(std::lround(v[0]));
      gargle_.wave = static_cast<int>(std::lround(v[1]));
      break;
    case EffectParams::Equalizer:
      if (!(flags_ & kEffectEqualizer)) return;
      equalizer_.center = v[0];
      equalizer_.bandwidth = v[1];
      equalizer_.gainDb = v[2];
      // Forces the next Process call, which runs at a non-zero rate, to recompute the
      // coefficients.
      equalizer_.coefficientsRate = 0;
      break;
    case EffectParams::Reverb:
      if (!(flags_ & kEffectReverb)) return;
      reverb_.inGainDb = v[0];
      reverb_.mixDb = v[1];
      reverb_.timeMs = v[2];
      reverb_.hfRatio = v[3];
      break;
  }
}

void EffectChain::Process(float* frames, int count) {
  // The order in which the chain is built from the flags.
  if (flags_ & kEffectChorus) chorus_.Process(frames, count, rate_);
  if (flags_ & kEffectEcho) echo_.Process(frames, count, rate_);
  if (flags_ & kEffectFlanger) flanger_.Process(frames, count, rate_);
  if (flags_ & kEffectGargle) gargle_.Process(frames, count, rate_);
  if (flags_ & kEffectEqualizer) equalizer_.Process(frames, count, rate_);
  if (flags_ & kEffectReverb) reverb_.Process(frames, count, rate_);
  if (flags_ & kEffectCompressor) compressor_.Process(frames, count, rate_);
  if (flags_ & kEffectDistortion) {
    // Defaults of the standard distortion: -18 dB out of a strongly driven curve.
    const float out = DbToGain(-18);
    // DbToGain(-18) is about 0.126; an input of 0.5 gives tanh(2) ≈ 0.964, so the output is about
    // 0.121.
    for (int i = 0; i < 2 * count; ++i) frames[i] = std::tanh(frames[i] * 4.0f) * out;
  }
  // Runs last, after distortion.
  if (flags_ & kEffectRoomReverb) roomReverb_.Process(frames, count, rate_);
}

}  // namespace hearth
