/*
 * The engine keeps a sample table on the game thread, one entry per mixer group, and turns each
 * request into a MixerCommand pushed onto the mixer's ring. Memory that the mixer reads through a
 * command, such as decoded PCM and effect chains, moves into a retired list tagged with the
 * sequence number of the command that drops it. It is freed once the mixer's Applied count reaches
 * that number. In stepped output the game thread renders, in AdvanceSound and whenever the ring is
 * full; with a device, its callback renders and a full ring is waited on.
 */
#include "sound/sound_engine.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>
#include <vector>

#include "platform/audio_device.h"
#include "sound/decoder.h"
#include "sound/mixer.h"
#include "sound/sound.h"
#include "sound/wav_writer.h"

namespace hearth {

namespace {

constexpr int kDeviceBufferFrames = 256;  // about 5 ms at 48 kHz

struct SampleEntry {
  bool used = false;
  int32_t kind = 0;
  std::unique_ptr<PcmBuffer> pcm;
  std::unique_ptr<EffectChain> chain;
  // What the game last asked of the entry, until the mixer has taken it.
  uint64_t lastSeq = 0;
  // While the mixer's Applied count is below lastSeq, SampleIsPlaying answers with lastWasPlay,
  // because the mixer's count does not yet reflect the command.
  bool lastWasPlay = false;
};

// Memory the mixer may still read: freed once it has taken the command after it.
struct Retired {
  // Freed when Applied() is at least seq; UINT64_MAX keeps the entry until StopSound clears the
  // list.
  uint64_t seq;
  std::unique_ptr<PcmBuffer> pcm;
  std::unique_ptr<EffectChain> chain;
};

struct Engine {
  std::unique_ptr<Mixer> mixer;
  SoundOutput output = SoundOutput::Stepped;
  std::vector<SampleEntry> samples;
  std::vector<Retired> retired;
  WavWriter wav;
  std::vector<float> scratch;
  double pendingFrames = 0;
  double tempo = 1;
  std::string searchDirectory;
};

// Never destroyed: sounds in the resource list may free their samples while the
// program's statics go away, in whatever order that happens.
Engine& TheEngine() {
  static Engine* engine = new Engine;
  return *engine;
}

// The device callback: user is the mixer passed to OpenAudioDevice, so the mixer must outlive the
// open device.
void Pull(void* user, float* frames, int count) { static_cast<Mixer*>(user)->Render(frames, count); }

Mixer& GetMixer() {
  Engine& e = TheEngine();
  // Made lazily, so samples can be loaded before StartSound, which replaces it.
  if (!e.mixer) e.mixer = std::make_unique<Mixer>(kMixRate);
  return *e.mixer;
}

void CollectRetired() {
  Engine& e = TheEngine();
  if (e.retired.empty()) return;
  // With Applied at 10, entries with seq 9 and 10 are freed and seq 11 stays.
  const uint64_t applied = GetMixer().Applied();
  std::erase_if(e.retired, [&](const Retired& r) { return r.seq <= applied; });
}

// Returns the sequence number of the command (1-based), 0 when it could not be sent.
uint64_t Send(const MixerCommand& c) {
  Engine& e = TheEngine();
  Mixer& m = GetMixer();
  for (int tries = 0; !m.Push(c); ++tries) {
    // In stepped output, rendering no frames drains the ring on this thread so the next Push
    // succeeds. With a device, it waits about 200 ms in total for the callback, then gives up and
    // returns 0.
    if (e.output == SoundOutput::Stepped) {
      m.Render(nullptr, 0);  // the ring drains on this thread
    } else if (tries < 200) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    } else {
      return 0;
    }
  }
  CollectRetired();
  // Only the game thread pushes, so the count after the push is this command's number.
  return m.Pushed();
}

SampleEntry* Entry(int32_t index) {
  Engine& e = TheEngine();
  // Free or out-of-range indices give null, so every public call on them does nothing.
  if (index < 0 || index >= static_cast<int32_t>(e.samples.size()) || !e.samples[index].used) return nullptr;
  return &e.samples[index];
}

MixerCommand Command(MixerCommand::Type type, int32_t group) {
  MixerCommand c;
  c.type = type;
  c.group = group;
  return c;
}

void Send3D(int32_t index, MixerCommand::Type type, std::initializer_list<double> values) {
  SampleEntry* s = Entry(index);
  // Only 3D samples accept these; the values fill values[] in order, at most six of its eight
  // slots.
  if (!s || s->kind != kSound3D) return;
  MixerCommand c = Command(type, index);
  size_t i = 0;
  for (double v : values) c.values[i++] = static_cast<float>(v);
  Send(c);
}

}  // namespace

void StartSound(const std::string& audioOutFile, bool useDevice) {
  // The previous mixer, device and file go away before the new mixer is made.
  StopSound();
  Engine& e = TheEngine();
  e.mixer = std::make_unique<Mixer>(kMixRate);
  e.output = SoundOutput::Stepped;
  e.pendingFrames = 0;
  e.tempo = 1;
  // With a file, output stays Stepped so the game thread renders in game time; a file that cannot
  // be opened only prints a message, and a device that fails also leaves Stepped.
  if (!audioOutFile.empty()) {
    if (!e.wav.Open(audioOutFile, kMixRate)) {
      std::fprintf(stderr, "hearth: cannot write the audio output file %s\n", audioOutFile.c_str());
    }
  } else if (useDevice && OpenAudioDevice(kMixRate, kDeviceBufferFrames, &Pull, e.mixer.get())) {
    e.output = SoundOutput::Device;
  }
}

void StopSound() {
  Engine& e = TheEngine();
  // Closed first so the callback no longer renders into the mixer that is reset below.
  CloseAudioDevice();
  // Sounds still hold sample indices: they are released here, and the resources
  // forget them.
  for (int i = 0; i < Sounds().Count(); ++i) {
    if (CSound* s = Sounds().Get(i)) s->Sample = -1;
  }
  e.wav.Close();
  // The mixer still points at this PCM and these chains, but nothing renders once the device is
  // closed, and the mixer is destroyed right after.
  e.samples.clear();
  e.retired.clear();
  e.mixer.reset();
  e.output = SoundOutput::Stepped;
  e.pendingFrames = 0;
}

SoundOutput CurrentSoundOutput() { return TheEngine().output; }

Mixer& EngineMixer() { return GetMixer(); }

void AdvanceSound(double seconds) {
  Engine& e = TheEngine();
  // With a device, its callback drives time, so nothing happens here.
  if (e.output != SoundOutput::Stepped || seconds <= 0) return;
  Mixer& m = GetMixer();
  // Fractions of a frame carry over: at 48000 Hz, 0.0101 s gives 484.8 frames, so 484 are mixed
  // and 0.8 waits for the next call.
  e.pendingFrames += seconds * m.Rate();
  const auto frames = static_cast<int64_t>(e.pendingFrames);
  e.pendingFrames -= static_cast<double>(frames);
  e.scratch.resize(static_cast<size_t>(2 * kMixerBlock));
  // Blocks of at most kMixerBlock frames fit the scratch buffer of 2 * kMixerBlock stereo floats.
  for (int64_t done = 0; done < frames;) {
    const int n = static_cast<int>(std::min<int64_t>(kMixerBlock, frames - done));
    m.Render(e.scratch.data(), n);
    e.wav.Write(e.scratch.data(), n);
    done += n;
  }
  CollectRetired();
}

int32_t LoadSampleFromMemory(std::span<const uint8_t> bytes, std::string_view fileType, int32_t kind,
                             std::string& error) {
  Engine& e = TheEngine();
  std::unique_ptr<PcmBuffer> pcm = DecodeSound(bytes, fileType, GetMixer().Rate(), error);
  if (!pcm) return -1;
  int32_t index = 0;
  while (index < static_cast<int32_t>(e.samples.size()) && e.samples[index].used) ++index;
  if (index >= kMixerGroups) {
    error = "more than " + std::to_string(kMixerGroups) + " sounds are loaded at once";
    return -1;
  }
  if (index == static_cast<int32_t>(e.samples.size())) e.samples.emplace_back();
  SampleEntry& s = e.samples[index];
  s = SampleEntry{};
  s.used = true;
  // Unknown kinds become normal: kind 7 is stored as kSoundNormal.
  s.kind = (kind >= kSoundNormal && kind <= kSoundMultimedia) ? kind : kSoundNormal;
  s.pcm = std::move(pcm);
  MixerCommand c = Command(MixerCommand::Open, index);
  c.flag = s.kind;
  c.pcm = s.pcm.get();
  // lastWasPlay is false here, so SampleIsPlaying reports false until the Open is applied.
  s.lastSeq = Send(c);
  return index;
}

void FreeSample(int32_t index) {
  SampleEntry* s = Entry(index);
  if (!s) return;
  const uint64_t seq = Send(Command(MixerCommand::Close, index));
  // The mixer may read pcm and chain until it takes the Close. A failed send stores UINT64_MAX,
  // keeping the memory until StopSound, and the entry is then free for reuse.
  TheEngine().retired.push_back({seq == 0 ? UINT64_MAX : seq, std::move(s->pcm), std::move(s->chain)});
  *s = SampleEntry{};
}

void PlaySample(int32_t index, bool loop) {
  SampleEntry* s = Entry(index);
  if (!s) return;
  MixerCommand c = Command(MixerCommand::Play, index);
  c.flag = loop ? 1 : 0;
  s->lastSeq = Send(c);
  s->lastWasPlay = true;
}

void StopSample(int32_t index) {
  SampleEntry* s = Entry(index);
  if (!s) return;
  s->lastSeq = Send(Command(MixerCommand::Stop, index));
  s->lastWasPlay = false;
}

void StopAllSamples() {
  Send(Command(MixerCommand::StopAll, -1));
  for (SampleEntry& s : TheEngine().samples) {
    if (!s.used) continue;
    // Every used entry takes the StopAll's number, so each reports not playing until the mixer
    // applies it.
    s.lastSeq = GetMixer().Pushed();
    s.lastWasPlay = false;
  }
}

bool SampleIsPlaying(int32_t index) {
  SampleEntry* s = Entry(index);
  if (!s) return false;
  Mixer& m = GetMixer();
  // Before the mixer has taken the last Play or Stop, the answer is what was asked; after that, it
  // is the mixer's count from its last block.
  if (m.Applied() < s->lastSeq) return s->lastWasPlay;
  return m.Playing(index) > 0;
}

void SetSampleVolume(int32_t index, double durationMs, double volume) {
  SampleEntry* s = Entry(index);
  if (!s) return;
  MixerCommand c = Command(MixerCommand::Volume, index);
  // Sent as 0-1 with the duration in ms, unlike the global volume, which goes as decibels.
  c.values[0] = static_cast<float>(volume);
  c.values[1] = static_cast<float>(durationMs);
  Send(c);
}

void SetSamplePan(int32_t index, double pan) {
  SampleEntry* s = Entry(index);
  // Multimedia samples take no pan or effects.
  if (!s || s->kind == kSoundMultimedia) return;
  MixerCommand c = Command(MixerCommand::Pan, index);
  c.values[0] = static_cast<float>(pan);
  Send(c);
}

void SetSampleEffects(int32_t index, int32_t flags) {
  SampleEntry* s = Entry(index);
  if (!s || s->kind == kSoundMultimedia) return;
  std::unique_ptr<EffectChain> chain;
  // Flags of 0 send a null chain, which removes the effects.
  if (flags != 0) chain = std::make_unique<EffectChain>(flags, GetMixer().Rate());
  MixerCommand c = Command(MixerCommand::Effects, index);
  c.chain = chain.get();
  const uint64_t seq = Send(c);
  // If sending fails, the new chain is dropped and the old one stays in use. Otherwise the old
  // chain is retired under this command's number, since the mixer reads it until it applies the
  // swap.
  if (seq == 0) return;
  TheEngine().retired.push_back({seq, nullptr, std::move(s->chain)});
  s->chain = std::move(chain);
}

void SetSampleEffectParams(int32_t index, EffectParams which, std::span<const double> values) {
  SampleEntry* s = Entry(index);
  // Parameters need an existing chain; values past eight are dropped.
  if (!s || !s->chain) return;
  MixerCommand c = Command(MixerCommand::EffectSettings, index);
  c.flag = static_cast<int32_t>(which);
  for (size_t i = 0; i < values.size() && i < c.values.size(); ++i) c.values[i] = static_cast<float>(values[i]);
  Send(c);
}

void SetSample3DPosition(int32_t index, double x, double y, double z) {
  Send3D(index, MixerCommand::Position3D, {x, y, z});
}
void SetSample3DVelocity(int32_t index, double x, double y, double z) {
  Send3D(index, MixerCommand::Velocity3D, {x, y, z});
}
void SetSample3DDistance(int32_t index, double minDistance, double maxDistance) {
  Send3D(index, MixerCommand::Distance3D, {minDistance, maxDistance});
}
void SetSample3DCone(int32_t index, double x, double y, double z, double insideAngle, double outsideAngle,
                     double outsideVolume) {
  Send3D(index, MixerCommand::Cone3D, {x, y, z, insideAngle, outsideAngle, outsideVolume});
}

void SetGlobalVolume(double volume) {
  MixerCommand c = Command(MixerCommand::GlobalVolume, -1);
  c.values[0] = static_cast<float>(GlobalVolumeToDb(volume));
  Send(c);
}

void SetBackgroundTempo(double factor) {
  // Clamped, so 0 becomes 0.01, and BackgroundTempo returns the clamped value.
  TheEngine().tempo = std::clamp(factor, 0.01, 100.0);
  MixerCommand c = Command(MixerCommand::Tempo, -1);
  c.values[0] = static_cast<float>(TheEngine().tempo);
  Send(c);
}
double BackgroundTempo() { return TheEngine().tempo; }
void SetSearchDirectory(std::string_view directory) { TheEngine().searchDirectory = directory; }
const std::string& SearchDirectory() { return TheEngine().searchDirectory; }

void WarnUndecodableSound(std::string_view name, std::string_view reason) {
  std::fprintf(stderr, "hearth: warning: sound \"%.*s\" cannot be decoded (%.*s); it stays silent\n",
               static_cast<int>(name.size()), name.data(), static_cast<int>(reason.size()), reason.data());
}

}  // namespace hearth
