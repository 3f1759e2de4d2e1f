// MIDI files are rendered once, when their sample is made, through FluidSynth with the
// General MIDI sound font a Debian package installs; the result then plays like any
// other sound.
#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "sound/decoder.h"

namespace hearth {

namespace {

constexpr int kMaxSeconds = 20 * 60;
constexpr int kReleaseSeconds = 2;  // notes ring on after the last event

void Quiet(int, const char*, void*) {}

}  // namespace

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

std::unique_ptr<PcmBuffer> RenderMidi(std::span<const uint8_t> bytes, int rate, std::string& error) {
  const std::string font = FindSoundFont();
  if (font.empty()) {
    error = "no General MIDI sound font is installed (install the package timgm6mb-soundfont)";
    return nullptr;
  }
  for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) fluid_set_log_function(level, &Quiet, nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", rate);
  fluid_settings_setstr(settings, "player.timing-source", "sample");
  fluid_settings_setint(settings, "synth.lock-memory", 0);
  fluid_synth_t* synth = new_fluid_synth(settings);
  fluid_player_t* player = nullptr;
  std::unique_ptr<PcmBuffer> pcm;
  if (!synth || fluid_synth_sfload(synth, font.c_str(), 1) == FLUID_FAILED) {
    error = "the sound font " + font + " cannot be read";
  } else if (!(player = new_fluid_player(synth)) || fluid_player_add_mem(player, bytes.data(), bytes.size()) != FLUID_OK ||
             fluid_player_play(player) != FLUID_OK) {
    error = "the MIDI data cannot be read";
  } else {
    pcm = std::make_unique<PcmBuffer>();
    pcm->rate = rate;
    constexpr int kChunk = 1024;
    std::vector<float> left(kChunk), right(kChunk);
    const int64_t limit = static_cast<int64_t>(kMaxSeconds) * rate;
    int64_t after = -1;
    while (pcm->Frames() < limit) {
      if (after < 0 && fluid_player_get_status(player) != FLUID_PLAYER_PLAYING) after = 0;
      if (after >= static_cast<int64_t>(kReleaseSeconds) * rate) break;
      fluid_synth_write_float(synth, kChunk, left.data(), 0, 1, right.data(), 0, 1);
      for (int i = 0; i < kChunk; ++i) {
        pcm->samples.push_back(left[i]);
        pcm->samples.push_back(right[i]);
      }
      if (after >= 0) after += kChunk;
    }
    // Broken data plays nothing; below -80 dB is the synthesizer's own hiss.
    if (std::all_of(pcm->samples.begin(), pcm->samples.end(), [](float x) { return std::abs(x) < 1e-4f; })) {
      error = "the MIDI data plays no note";
      pcm.reset();
    }
  }
  if (player) {
    fluid_player_stop(player);
    delete_fluid_player(player);
  }
  if (synth) delete_fluid_synth(synth);
  delete_fluid_settings(settings);
  return pcm;
}

}  // namespace hearth
