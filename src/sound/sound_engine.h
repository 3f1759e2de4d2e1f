#pragma once
// The sound engine: the sample table (one entry per loaded sound) in front of the
// mixer, and where the mixed output goes: the audio device, a WAV file written in
// game time (--audio-out), or nowhere (headless, or no usable device).

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "sound/effects.h"

namespace hearth {

class Mixer;

inline constexpr int kMixRate = 48000;

enum class SoundOutput { Stepped, Device };

// Starts the engine for a game: with a file name the output goes there in game time;
// `useDevice` asks for the audio device (silence, without an error, when none works).
void StartSound(const std::string& audioOutFile, bool useDevice);
// Stops every sound, frees every sample, closes the device and completes the file.
void StopSound();
SoundOutput CurrentSoundOutput();
// Game time passes: when nothing pulls the mixer, `seconds` of output are mixed now.
void AdvanceSound(double seconds);
// For tests: the engine's mixer (made on first use).
Mixer& EngineMixer();

// An index into the sample table, or -1 with the reason in `error`.
int32_t LoadSampleFromMemory(std::span<const uint8_t> bytes, std::string_view fileType, int32_t kind,
                             std::string& error);
void FreeSample(int32_t index);
void PlaySample(int32_t index, bool loop);
void StopSample(int32_t index);
void StopAllSamples();
bool SampleIsPlaying(int32_t index);
void SetSampleVolume(int32_t index, double durationMs, double volume);
void SetSamplePan(int32_t index, double pan);
void SetSampleEffects(int32_t index, int32_t flags);
void SetSampleEffectParams(int32_t index, EffectParams which, std::span<const double> values);
void SetSample3DPosition(int32_t index, double x, double y, double z);
void SetSample3DVelocity(int32_t index, double x, double y, double z);
void SetSample3DDistance(int32_t index, double minDistance, double maxDistance);
void SetSample3DCone(int32_t index, double x, double y, double z, double insideAngle, double outsideAngle,
                     double outsideVolume);
void SetGlobalVolume(double volume);
void SetBackgroundTempo(double factor);
double BackgroundTempo();
void SetSearchDirectory(std::string_view directory);
const std::string& SearchDirectory();

// One clear line on standard error naming a sound that stays silent.
void WarnUndecodableSound(std::string_view name, std::string_view reason);

}  // namespace hearth
