/*
 * Registers the sound built-ins with the script runtime in three groups: playback, volume, effects
 * and 3D placement under "sound", the sound resources under "sound resources", and the CD commands
 * through RegisterCdFunctions. Most playback lambdas turn the script's id into a sample through
 * SampleOf, which reports a missing sound and yields -1, and pass that sample index to the engine
 * calls. The effect setters go through SetEffect, which packs their numeric arguments into an
 * array of doubles. The resource functions either skip a missing id without a word or report it
 * and return false.
 */
#include "sound/sound_functions.h"

#include <array>
#include <string>

#include "code/builtin.h"
#include "code/error_report.h"
#include "sound/cd_audio.h"
#include "sound/sound.h"
#include "sound/sound_engine.h"
#include "system/game_path.h"

namespace hearth {

namespace {

// The sound of a function's id argument; a missing one is reported.
CSound* SoundOrError(int32_t id) {
  // GetSound gives null for an id with no sound. The error is reported, but the null is still
  // returned so each caller decides how to go on.
  CSound* sound = GetSound(id);
  if (!sound) ReportRunError("Sound does not exist.", false);
  return sound;
}

// The sample every play, stop, volume and effect function works on: made on first use.
int32_t SampleOf(int32_t id) {
  CSound* sound = SoundOrError(id);
  // -1 stands for no sample. Only SetEffect checks for it; the other callers below pass it
  // straight to the engine functions.
  return sound ? sound->EnsureSample() : -1;
}

// Which selects the effect's parameter block, and Values are the script arguments after the id.
// Their count sizes the array, so the echo call with five values builds a five-element array, with
// its int pandelay widened to double.
template <EffectParams Which, class... Values>
void SetEffect(int32_t id, Values... values) {
  const int32_t sample = SampleOf(id);
  // Stops before the engine call when the sound does not exist, after SoundOrError has already
  // reported it.
  if (sample < 0) return;
  const std::array<double, sizeof...(Values)> v{static_cast<double>(values)...};
  SetSampleEffectParams(sample, Which, v);
}

void RegisterPlaybackFunctions() {
  RegisterFunctions("sound", {
      Builtin("sound_play", [](int32_t id) { PlaySample(SampleOf(id), false); }),
      Builtin("sound_loop", [](int32_t id) { PlaySample(SampleOf(id), true); }),
      Builtin("sound_stop", [](int32_t id) { StopSample(SampleOf(id)); }),
      Builtin("sound_stop_all", [] { StopAllSamples(); }),
      Builtin("sound_isplaying",
              [](int32_t id) {
                // Unlike the other playback functions, this looks the sound up without reporting.
                // Asking about a missing id just answers false, while an existing sound gets its
                // sample created if it has none yet.
                CSound* sound = GetSound(id);
                return sound != nullptr && SampleIsPlaying(sound->EnsureSample());
              }),
      Builtin("sound_volume", [](int32_t id, double value) { SetSampleVolume(SampleOf(id), 0, value); }),
      Builtin("sound_fade",
              [](int32_t id, double value, int32_t time) { SetSampleVolume(SampleOf(id), time, value); }),
      Builtin("sound_pan", [](int32_t id, double value) { SetSamplePan(SampleOf(id), value); }),
      Builtin("sound_background_tempo", [](double factor) { SetBackgroundTempo(factor); }),
      Builtin("sound_global_volume", [](double value) { SetGlobalVolume(value); }),
      Builtin("sound_set_search_directory", [](std::string_view dir) { SetSearchDirectory(dir); }),
      Builtin("sound_effect_set", [](int32_t id, int32_t effects) { SetSampleEffects(SampleOf(id), effects); }),
      Builtin("sound_effect_chorus",
              [](int32_t id, double wetdry, double depth, double feedback, double frequency, int32_t wave,
                 double delay, int32_t phase) {
                // Seven values in script order; wave and phase are ints and become doubles inside
                // SetEffect.
                SetEffect<EffectParams::Chorus>(id, wetdry, depth, feedback, frequency, wave, delay, phase);
              }),
      Builtin("sound_effect_compressor",
              [](int32_t id, double gain, double attack, double release, double threshold, double ratio,
                 double delay) {
                SetEffect<EffectParams::Compressor>(id, gain, attack, release, threshold, ratio, delay);
              }),
      Builtin("sound_effect_echo",
              [](int32_t id, double wetdry, double feedback, double leftdelay, double rightdelay, int32_t pandelay) {
                SetEffect<EffectParams::Echo>(id, wetdry, feedback, leftdelay, rightdelay, pandelay);
              }),
      Builtin("sound_effect_flanger",
              [](int32_t id, double wetdry, double depth, double feedback, double frequency, int32_t wave,
                 double delay, int32_t phase) {
                SetEffect<EffectParams::Flanger>(id, wetdry, depth, feedback, frequency, wave, delay, phase);
              }),
      Builtin("sound_effect_gargle",
              [](int32_t id, int32_t rate, int32_t wave) { SetEffect<EffectParams::Gargle>(id, rate, wave); }),
      Builtin("sound_effect_equalizer",
              [](int32_t id, double center, double bandwidth, double gain) {
                SetEffect<EffectParams::Equalizer>(id, center, bandwidth, gain);
              }),
      Builtin("sound_effect_reverb",
              [](int32_t id, double gain, double mix, double time, double ratio) {
                SetEffect<EffectParams::Reverb>(id, gain, mix, time, ratio);
              }),
      Builtin("sound_3d_set_sound_position",
              [](int32_t id, double x, double y, double z) { SetSample3DPosition(SampleOf(id), x, y, z); }),
      Builtin("sound_3d_set_sound_velocity",
              [](int32_t id, double x, double y, double z) { SetSample3DVelocity(SampleOf(id), x, y, z); }),
      Builtin("sound_3d_set_sound_distance",
              [](int32_t id, double mindist, double maxdist) { SetSample3DDistance(SampleOf(id), mindist, maxdist); }),
      Builtin("sound_3d_set_sound_cone",
              [](int32_t id, double x, double y, double z, int32_t anglein, int32_t angleout, double voloutside) {
                SetSample3DCone(SampleOf(id), x, y, z, anglein, angleout, voloutside);
              }),
  });
}

void RegisterSoundResourceFunctions() {
  RegisterFunctions("sound resources", {
      Builtin("sound_name", [](int32_t id) { return std::string(SoundName(id)); }),
      Builtin("sound_exists", [](int32_t id) { return SoundExists(id); }),
      Builtin("sound_get_name", [](int32_t id) { return std::string(SoundName(id)); }),
      Builtin("sound_get_kind",
              [](int32_t id) {
                // A missing id gives kind 0 with no error, just as sound_get_preload answers
                // false.
                const CSound* sound = GetSound(id);
                return sound ? sound->Kind : 0;
              }),
      Builtin("sound_get_preload",
              [](int32_t id) {
                const CSound* sound = GetSound(id);
                return sound != nullptr && sound->Preload;
              }),
      Builtin("sound_discard",
              [](int32_t id) {
                // Discard and restore both ignore a missing id silently, unlike replace and delete
                // below.
                if (CSound* sound = GetSound(id)) sound->DiscardSample();
              }),
      Builtin("sound_restore",
              [](int32_t id) {
                if (CSound* sound = GetSound(id)) sound->LoadSample();
              }),
      Builtin("sound_add",
              [](std::string_view file, int32_t kind, bool preload) {
                // The file name is resolved through GamePath before the sound is added, and
                // AddSound's result goes back to the script.
                return AddSound(GamePath(file), kind, preload);
              }),
      Builtin("sound_replace",
              [](int32_t id, std::string_view file, int32_t kind, bool preload) {
                // Checked here so a missing id is reported and false returned before ReplaceSound
                // is ever called.
                if (!SoundExists(id)) {
                  ReportRunError("Trying to replace non-existing sound.", false);
                  return false;
                }
                return ReplaceSound(id, GamePath(file), kind, preload);
              }),
      Builtin("sound_delete",
              [](int32_t id) {
                // Same guard as sound_replace: DeleteSound only runs for an id that exists.
                if (!SoundExists(id)) {
                  ReportRunError("Trying to delete non-existing sound.", false);
                  return false;
                }
                return DeleteSound(id);
              }),
  });
}

}  // namespace

void RegisterSoundFunctions() {
  RegisterPlaybackFunctions();
  RegisterSoundResourceFunctions();
  RegisterCdFunctions();
}

}  // namespace hearth
