// MIDI goes through FluidSynth with the General MIDI sound font a Debian package
// installs. The song is synthesised while it plays (see midi_stream.h); opening it
// plays it silently up to its first note, so that data that sounds nothing is refused
// when it is loaded, as an undecodable sound file is.
#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/shared_library.h"
#include "sound/decoder.h"
#include "sound/midi_stream.h"

namespace hearth {

namespace {

constexpr int kMaxSeconds = 20 * 60;
constexpr int kReleaseSeconds = 2;  // notes ring on after the last event
constexpr float kAudible = 1e-4f;   // below -80 dB is the synthesizer's own hiss

void Quiet(int, const char*, void*) {}

// FluidSynth is opened when the first song loads, not linked: it needs a dozen libraries
// of its own (glib, sound server clients, ...) that every start would load for nothing.
struct FluidSynth {
  SharedLibrary library{HEARTH_FLUIDSYNTH_SONAME};
  bool loaded = false;
// clang-format off
#define HEARTH_FLUID_FUNCTIONS(X)                                                                         \
  X(new_fluid_settings) X(delete_fluid_settings) X(fluid_settings_setint) X(fluid_settings_setnum)        \
  X(fluid_settings_setstr) X(fluid_set_log_function)                                                      \
  X(new_fluid_synth) X(delete_fluid_synth) X(fluid_synth_sfload) X(fluid_synth_system_reset)              \
  X(fluid_synth_all_sounds_off) X(fluid_synth_write_float)                                                \
  X(new_fluid_player) X(delete_fluid_player) X(fluid_player_add_mem) X(fluid_player_get_status)           \
  X(fluid_player_play) X(fluid_player_seek) X(fluid_player_set_tempo) X(fluid_player_stop)
// clang-format on
#define HEARTH_FLUID_POINTER(name) decltype(&::name) name = nullptr;
  HEARTH_FLUID_FUNCTIONS(HEARTH_FLUID_POINTER)
#undef HEARTH_FLUID_POINTER

  FluidSynth() {
#define HEARTH_FLUID_LOOKUP(name) library.Find(name, #name);
    HEARTH_FLUID_FUNCTIONS(HEARTH_FLUID_LOOKUP)
#undef HEARTH_FLUID_LOOKUP
    loaded = library.Complete();
  }
};

#undef HEARTH_FLUID_FUNCTIONS

// Loaded by the first song, on the game thread; the rendering thread only sees songs that
// opened, so it finds it loaded.
const FluidSynth& Fluid() {
  static const FluidSynth fluid;
  return fluid;
}

}  // namespace

struct MidiStream::Synth {
  const FluidSynth& fs = Fluid();
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  fluid_player_t* player = nullptr;
  std::vector<uint8_t> bytes;  // the player reads the song from here
  std::vector<float> left = std::vector<float>(kMidiBlock), right = std::vector<float>(kMidiBlock);
  int rate = 48000;

  ~Synth() {
    if (player) {
      fs.fluid_player_stop(player);
      fs.delete_fluid_player(player);
    }
    if (synth) fs.delete_fluid_synth(synth);
    if (settings) fs.delete_fluid_settings(settings);
  }

  bool NewPlayer() {
    if (player) fs.delete_fluid_player(player);
    player = fs.new_fluid_player(synth);
    return player && fs.fluid_player_add_mem(player, bytes.data(), bytes.size()) == FLUID_OK;
  }

  // Frames until the first audible one, or -1 when the song ends (or runs past the
  // limit) without a sound.
  int64_t FirstSound() {
    if (fs.fluid_player_play(player) != FLUID_OK) return -1;
    const int64_t limit = static_cast<int64_t>(kMaxSeconds) * rate;
    for (int64_t done = 0; done < limit; done += kMidiBlock) {
      const bool ended = fs.fluid_player_get_status(player) != FLUID_PLAYER_PLAYING;
      fs.fluid_synth_write_float(synth, kMidiBlock, left.data(), 0, 1, right.data(), 0, 1);
      for (int i = 0; i < kMidiBlock; ++i) {
        if (std::abs(left[i]) >= kAudible || std::abs(right[i]) >= kAudible) return done + i;
      }
      if (ended) return -1;
    }
    return -1;
  }
};

MidiStream::MidiStream() : synth_(std::make_unique<Synth>()) {}
MidiStream::~MidiStream() = default;

std::string FindSoundFont() {
  if (const char* chosen = std::getenv("HEARTH_SOUNDFONT"); chosen && *chosen) {
    return std::filesystem::exists(chosen) ? chosen : "";
  }
  for (const char* candidate :
       {"/usr/share/sounds/sf2/default-GM.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2",
        "/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/soundfonts/default.sf2", "/usr/share/soundfonts/FluidR3_GM.sf2"}) {
    std::error_code ec;
    if (std::filesystem::exists(candidate, ec)) return candidate;
  }
  return "";
}

std::unique_ptr<MidiStream> MidiStream::Open(std::span<const uint8_t> bytes, int rate, std::string& error) {
  const std::string font = FindSoundFont();
  if (font.empty()) {
    error = "no General MIDI sound font is installed (install the package timgm6mb-soundfont)";
    return nullptr;
  }
  const FluidSynth& fs = Fluid();
  if (!fs.loaded) {
    error = "the MIDI synthesizer cannot be loaded (" + fs.library.Problem() + ")";
    return nullptr;
  }
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG})
    fs.fluid_set_log_function(level, &Quiet, nullptr);
  std::unique_ptr<MidiStream> stream(new MidiStream);
  Synth& s = *stream->synth_;
  s.rate = rate;
  s.bytes.assign(bytes.begin(), bytes.end());
  s.settings = fs.new_fluid_settings();
  fs.fluid_settings_setnum(s.settings, "synth.sample-rate", rate);
  // The player follows the frames rendered, not a clock: a song written to a file keeps
  // game time, and only the rendering thread ever touches the synthesizer.
  fs.fluid_settings_setstr(s.settings, "player.timing-source", "sample");
  fs.fluid_settings_setint(s.settings, "synth.threadsafe-api", 0);
  fs.fluid_settings_setint(s.settings, "synth.lock-memory", 0);
  s.synth = fs.new_fluid_synth(s.settings);
  if (!s.synth || fs.fluid_synth_sfload(s.synth, font.c_str(), 1) == FLUID_FAILED) {
    error = "the sound font " + font + " cannot be read";
    return nullptr;
  }
  if (!s.NewPlayer()) {
    error = "the MIDI data cannot be read";
    return nullptr;
  }
  if (s.FirstSound() < 0) {
    error = "the MIDI data plays no note";
    return nullptr;
  }
  // A fresh player and synthesizer state for the real start.
  fs.fluid_player_stop(s.player);
  fs.fluid_synth_system_reset(s.synth);
  if (!s.NewPlayer()) {
    error = "the MIDI data cannot be read";
    return nullptr;
  }
  return stream;
}

void MidiStream::Start(bool loop, double tempo) {
  Synth& s = *synth_;
  const FluidSynth& fs = s.fs;
  if (fs.fluid_player_get_status(s.player) == FLUID_PLAYER_PLAYING) fs.fluid_player_stop(s.player);
  fs.fluid_synth_all_sounds_off(s.synth, -1);
  fs.fluid_player_seek(s.player, 0);
  // Looping is done here, not by the player: its own loop count loses the tempo when
  // the song starts over.
  fs.fluid_player_set_tempo(s.player, FLUID_PLAYER_TEMPO_INTERNAL, tempo);
  active_ = fs.fluid_player_play(s.player) == FLUID_OK;
  loop_ = loop;
  releaseFrames_ = -1;
}

void MidiStream::Stop() {
  Synth& s = *synth_;
  const FluidSynth& fs = s.fs;
  if (fs.fluid_player_get_status(s.player) == FLUID_PLAYER_PLAYING) fs.fluid_player_stop(s.player);
  fs.fluid_synth_all_sounds_off(s.synth, -1);
  active_ = false;
}

void MidiStream::SetTempo(double tempo) {
  synth_->fs.fluid_player_set_tempo(synth_->player, FLUID_PLAYER_TEMPO_INTERNAL, tempo);
}

bool MidiStream::Render(float* out, int frames) {
  if (!active_) return false;
  Synth& s = *synth_;
  const FluidSynth& fs = s.fs;
  frames = std::min(frames, kMidiBlock);
  if (loop_ && fs.fluid_player_get_status(s.player) != FLUID_PLAYER_PLAYING) {
    fs.fluid_player_seek(s.player, 0);
    fs.fluid_player_play(s.player);
  }
  if (releaseFrames_ < 0 && fs.fluid_player_get_status(s.player) != FLUID_PLAYER_PLAYING) {
    releaseFrames_ = static_cast<int64_t>(kReleaseSeconds) * s.rate;
  }
  fs.fluid_synth_write_float(s.synth, frames, s.left.data(), 0, 1, s.right.data(), 0, 1);
  bool audible = false;
  for (int i = 0; i < frames; ++i) {
    out[2 * i] += s.left[i];
    out[2 * i + 1] += s.right[i];
    audible = audible || std::abs(s.left[i]) >= kAudible || std::abs(s.right[i]) >= kAudible;
  }
  if (releaseFrames_ >= 0) {
    releaseFrames_ -= frames;
    // The song is over once its last notes have died away (or rung for long enough).
    if (!audible || releaseFrames_ <= 0) active_ = false;
  }
  return active_;
}

std::unique_ptr<PcmBuffer> LoadMidi(std::span<const uint8_t> bytes, int rate, std::string& error) {
  std::unique_ptr<MidiStream> stream = MidiStream::Open(bytes, rate, error);
  if (!stream) return nullptr;
  auto pcm = std::make_unique<PcmBuffer>();
  pcm->rate = rate;
  pcm->midi = std::move(stream);
  return pcm;
}

}  // namespace hearth
