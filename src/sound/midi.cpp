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

#include "sound/decoder.h"
#include "sound/midi_stream.h"

namespace hearth {

namespace {

constexpr int kMaxSeconds = 20 * 60;
constexpr int kReleaseSeconds = 2;  // notes ring on after the last event
constexpr float kAudible = 1e-4f;   // below -80 dB is the synthesizer's own hiss

void Quiet(int, const char*, void*) {}

}  // namespace

struct MidiStream::Synth {
  fluid_settings_t* settings = nullptr;
  fluid_synth_t* synth = nullptr;
  fluid_player_t* player = nullptr;
  std::vector<uint8_t> bytes;  // the player reads the song from here
  std::vector<float> left = std::vector<float>(kMidiBlock), right = std::vector<float>(kMidiBlock);
  int rate = 48000;

  ~Synth() {
    if (player) {
      fluid_player_stop(player);
      delete_fluid_player(player);
    }
    if (synth) delete_fluid_synth(synth);
    if (settings) delete_fluid_settings(settings);
  }

  bool NewPlayer() {
    if (player) delete_fluid_player(player);
    player = new_fluid_player(synth);
    return player && fluid_player_add_mem(player, bytes.data(), bytes.size()) == FLUID_OK;
  }

  // Frames until the first audible one, or -1 when the song ends (or runs past the
  // limit) without a sound.
  int64_t FirstSound() {
    if (fluid_player_play(player) != FLUID_OK) return -1;
    const int64_t limit = static_cast<int64_t>(kMaxSeconds) * rate;
    for (int64_t done = 0; done < limit; done += kMidiBlock) {
      const bool ended = fluid_player_get_status(player) != FLUID_PLAYER_PLAYING;
      fluid_synth_write_float(synth, kMidiBlock, left.data(), 0, 1, right.data(), 0, 1);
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
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, &Quiet, nullptr);
  std::unique_ptr<MidiStream> stream(new MidiStream);
  Synth& s = *stream->synth_;
  s.rate = rate;
  s.bytes.assign(bytes.begin(), bytes.end());
  s.settings = new_fluid_settings();
  fluid_settings_setnum(s.settings, "synth.sample-rate", rate);
  // The player follows the frames rendered, not a clock: a song written to a file keeps
  // game time, and only the rendering thread ever touches the synthesizer.
  fluid_settings_setstr(s.settings, "player.timing-source", "sample");
  fluid_settings_setint(s.settings, "synth.threadsafe-api", 0);
  fluid_settings_setint(s.settings, "synth.lock-memory", 0);
  s.synth = new_fluid_synth(s.settings);
  if (!s.synth || fluid_synth_sfload(s.synth, font.c_str(), 1) == FLUID_FAILED) {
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
  fluid_player_stop(s.player);
  fluid_synth_system_reset(s.synth);
  if (!s.NewPlayer()) {
    error = "the MIDI data cannot be read";
    return nullptr;
  }
  return stream;
}

void MidiStream::Start(bool loop, double tempo) {
  Synth& s = *synth_;
  if (fluid_player_get_status(s.player) == FLUID_PLAYER_PLAYING) fluid_player_stop(s.player);
  fluid_synth_all_sounds_off(s.synth, -1);
  fluid_player_seek(s.player, 0);
  // Looping is done here, not by the player: its own loop count loses the tempo when
  // the song starts over.
  fluid_player_set_tempo(s.player, FLUID_PLAYER_TEMPO_INTERNAL, tempo);
  active_ = fluid_player_play(s.player) == FLUID_OK;
  loop_ = loop;
  releaseFrames_ = -1;
}

void MidiStream::Stop() {
  Synth& s = *synth_;
  if (fluid_player_get_status(s.player) == FLUID_PLAYER_PLAYING) fluid_player_stop(s.player);
  fluid_synth_all_sounds_off(s.synth, -1);
  active_ = false;
}

void MidiStream::SetTempo(double tempo) { fluid_player_set_tempo(synth_->player, FLUID_PLAYER_TEMPO_INTERNAL, tempo); }

bool MidiStream::Render(float* out, int frames) {
  if (!active_) return false;
  Synth& s = *synth_;
  frames = std::min(frames, kMidiBlock);
  if (loop_ && fluid_player_get_status(s.player) != FLUID_PLAYER_PLAYING) {
    fluid_player_seek(s.player, 0);
    fluid_player_play(s.player);
  }
  if (releaseFrames_ < 0 && fluid_player_get_status(s.player) != FLUID_PLAYER_PLAYING) {
    releaseFrames_ = static_cast<int64_t>(kReleaseSeconds) * s.rate;
  }
  fluid_synth_write_float(s.synth, frames, s.left.data(), 0, 1, s.right.data(), 0, 1);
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
