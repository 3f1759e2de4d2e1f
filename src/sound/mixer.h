#pragma once
// The mixer: sums every playing instance of every sound into one stereo float stream.
// The game thread talks to it only through a fixed ring of commands; the thread that
// renders (the audio device's, or the game's own when the output goes to a file) owns
// every channel and group. Rendering neither allocates nor locks.

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

#include "sound/effects.h"
#include "sound/pcm.h"

namespace hearth {

inline constexpr int kMixerGroups = 512;    // samples that can exist at once
inline constexpr int kMixerChannels = 128;  // instances that can play at once
inline constexpr int kMixerBlock = 256;     // frames mixed at a time

struct MixerCommand {
  enum Type : uint8_t {
    Open,  // a group starts for a new sample: pcm, kind
    Close,
    Play,  // loop in flag
    Stop,
    StopAll,
    Volume,  // values[0] target volume 0-1, values[1] duration in ms
    Pan,
    Effects,  // chain (owned by the engine; may be null)
    EffectSettings,  // flag: which EffectParams; values: its parameters
    Position3D,
    Velocity3D,
    Distance3D,
    Cone3D,  // orientation x, y, z, inside and outside angles, outside volume
    GlobalVolume,
    Rate,  // values[0]: playback speed factor of the group
    Tempo,  // values[0]: tempo factor of every MIDI song
  };
  Type type = Play;
  int32_t group = -1;
  int32_t flag = 0;
  const PcmBuffer* pcm = nullptr;
  EffectChain* chain = nullptr;
  std::array<float, 8> values{};
};

class Mixer {
 public:
  explicit Mixer(int rate);
  int Rate() const { return rate_; }

  // Game thread. False when the ring is full (the command is dropped).
  bool Push(const MixerCommand& command);
  // Commands pushed so far and commands the renderer has taken.
  uint64_t Pushed() const { return pushed_.load(std::memory_order_relaxed); }
  uint64_t Applied() const { return applied_.load(std::memory_order_acquire); }
  // Instances of the group the renderer has playing (as of its last block).
  int Playing(int group) const { return playing_[group].load(std::memory_order_relaxed); }

  // Rendering thread: frames of interleaved stereo.
  void Render(float* out, int frames);

 private:
  struct Channel {
    bool active = false;
    bool loop = false;
    int32_t group = -1;
    const PcmBuffer* pcm = nullptr;
    double position = 0;
  };
  struct Group {
    bool open = false;
    int32_t kind = 0;
    const PcmBuffer* pcm = nullptr;
    EffectChain* chain = nullptr;
    double volumeDb = 0, targetDb = 0, fadeStepDb = 0;  // per frame
    int64_t fadeFrames = 0;
    float pan = 0;
    float rate = 1;
    std::array<float, 3> position{0, 0, 0}, velocity{0, 0, 0}, coneDirection{0, 0, 1};
    float minDistance = 1, maxDistance = 1e9f, insideAngle = 360, outsideAngle = 360, outsideDb = 0;
    int live = 0;
    bool tail = false;  // effects still ring after the last instance stopped
    int64_t tailFrames = 0;
    uint64_t mixedInBlock = 0;  // the last block that moved its fade
  };

  void Apply(const MixerCommand& c);
  void StopGroup(int group);
  void StartChannel(int group, bool loop);
  void MixBlock(float* out, int frames);
  void GroupGains(const Group& g, float& left, float& right, float& speed) const;

  int rate_;
  static constexpr size_t kRing = 8192;
  std::vector<MixerCommand> ring_;
  std::atomic<uint64_t> pushed_{0}, applied_{0};
  std::vector<Group> groups_;
  std::array<Channel, kMixerChannels> channels_{};
  std::array<std::atomic<int>, kMixerGroups> playing_{};
  double globalDb_ = 0;
  double tempo_ = 1;
  uint64_t block_ = 0;
  std::array<float, 2 * kMixerBlock> groupBuffer_{};
};

// Decibels of a sound's volume from 0 to 1 (1 is the recorded level, 0 silence).
double VolumeToDb(double volume);
// Decibels of the global volume from 0 to 1: 1 is the recorded level, never louder.
double GlobalVolumeToDb(double volume);
// The sum of the channels bent smoothly towards full scale instead of clipping.
float SoftLimit(float x);

}  // namespace hearth
