// The mixer's cost and a sound's start latency. Mixing: 64 instances of looping
// sounds, spread over 16 sounds with effect chains, mixed for 10 s of audio; the
// counter "real_time_fraction" is the time spent per second of audio (below 0.05 is
// the aim: under 5% of one core). Latency: from "sound_play" on the game thread until
// the mixer has the new instance in the block it renders, on the audio device (SDL's
// dummy driver when no other works) with the default buffer of 256 frames; "latency_ms" adds the
// buffer's own length, the longest the block then waits to be heard.
#include <benchmark/benchmark.h>

#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <numbers>
#include <vector>

#include "sound/effects.h"
#include "sound/mixer.h"
#include "sound/sound_engine.h"

namespace {

using namespace hearth;

std::unique_ptr<PcmBuffer> Tone(double hz, int rate, double seconds) {
  auto pcm = std::make_unique<PcmBuffer>();
  pcm->rate = rate;
  const auto frames = static_cast<int64_t>(seconds * rate);
  for (int64_t i = 0; i < frames; ++i) {
    const auto x = static_cast<float>(0.1 * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    pcm->samples.push_back(x);
    pcm->samples.push_back(x);
  }
  return pcm;
}

void MixSixtyFourChannelsWithEffects(benchmark::State& state) {
  constexpr int kRate = 48000, kSounds = 16, kSeconds = 10, kBlock = 512;
  const int32_t chains[] = {kEffectEcho, kEffectReverb, kEffectChorus | kEffectCompressor, kEffectEqualizer,
                            kEffectFlanger | kEffectGargle};
  std::vector<std::unique_ptr<PcmBuffer>> sounds;
  std::vector<std::unique_ptr<EffectChain>> effects;
  for (int i = 0; i < kSounds; ++i) {
    // Half at another rate, so that every instance is resampled.
    sounds.push_back(Tone(220.0 + 40 * i, i % 2 ? 44100 : 22050, 1.5));
    effects.push_back(std::make_unique<EffectChain>(chains[i % 5], kRate));
  }
  std::vector<float> out(2 * kBlock);
  double seconds = 0;
  for (auto _ : state) {
    Mixer mixer(kRate);
    for (int i = 0; i < kSounds; ++i) {
      MixerCommand c;
      c.type = MixerCommand::Open;
      c.group = i;
      c.pcm = sounds[i].get();
      mixer.Push(c);
      c.type = MixerCommand::Effects;
      c.chain = effects[i].get();
      mixer.Push(c);
      c.type = MixerCommand::Play;
      c.flag = 1;
      for (int k = 0; k < 4; ++k) mixer.Push(c);
    }
    // The mixing thread's own processor time: other work on the machine does not count.
    timespec a{}, b{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &a);
    for (int done = 0; done < kSeconds * kRate; done += kBlock) mixer.Render(out.data(), kBlock);
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &b);
    seconds += static_cast<double>(b.tv_sec - a.tv_sec) + static_cast<double>(b.tv_nsec - a.tv_nsec) * 1e-9;
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["real_time_fraction"] = seconds / (kSeconds * static_cast<double>(state.iterations()));
}
BENCHMARK(MixSixtyFourChannelsWithEffects)->Unit(benchmark::kMillisecond)->Iterations(3);

void StartLatencyOfAShortSound(benchmark::State& state) {
  if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 0);
  StartSound("", true);
  if (CurrentSoundOutput() != SoundOutput::Device) {
    state.SkipWithError("no audio device");
    return;
  }
  std::vector<uint8_t> wav;
  {
    // A 50 ms click as a WAV file: 16-bit mono at 48 kHz.
    const int frames = 2400;
    auto put = [&](uint32_t v, int bytes) {
      for (int i = 0; i < bytes; ++i) wav.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    for (char c : std::string("RIFF")) wav.push_back(static_cast<uint8_t>(c));
    put(36 + 2 * frames, 4);
    for (char c : std::string("WAVEfmt ")) wav.push_back(static_cast<uint8_t>(c));
    put(16, 4), put(1, 2), put(1, 2), put(48000, 4), put(96000, 4), put(2, 2), put(16, 2);
    for (char c : std::string("data")) wav.push_back(static_cast<uint8_t>(c));
    put(2 * frames, 4);
    for (int i = 0; i < frames; ++i) put(static_cast<uint16_t>(i % 100 < 50 ? 8000 : -8000), 2);
  }
  std::string error;
  const int32_t sample = LoadSampleFromMemory(wav, ".wav", 0, error);
  double total = 0, worst = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    PlaySample(sample, false);
    const uint64_t seq = EngineMixer().Pushed();
    while (EngineMixer().Applied() < seq) {
    }
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    total += ms;
    worst = std::max(worst, ms);
    StopSample(sample);
  }
  const double buffer = 256.0 / kMixRate * 1000;
  state.counters["pickup_ms"] = total / static_cast<double>(state.iterations());
  state.counters["pickup_worst_ms"] = worst;
  state.counters["latency_ms"] = total / static_cast<double>(state.iterations()) + buffer;
  state.counters["latency_worst_ms"] = worst + buffer;
  StopSound();
}
BENCHMARK(StartLatencyOfAShortSound)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
