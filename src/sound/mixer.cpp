/*
 * A mixer that blends opened sounds (groups) into stereo float output. The game thread pushes
 * MixerCommands into a fixed ring, and the render thread applies every pushed command at the start
 * of Render. Each group holds a PcmBuffer with its volume, fade, pan, 3D and effect settings.
 * Channels are playing instances of a group, and pcm data is resampled with linear interpolation.
 * Per block, each group's channels are summed into a scratch buffer, run through its effects,
 * scaled and panned, and added to the output. The total then gets the master volume and a soft
 * limiter. Live counts are published for each group after every Render.
 */
#include "sound/mixer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace hearth {

namespace {

constexpr double kSilentDb = -96;
constexpr double kSpeedOfSound = 343;  // units per second, for the Doppler shift

// Anything at or below -96 dB is silent; -6 dB gives about 0.501.
float DbGain(double db) { return db <= kSilentDb ? 0.0f : static_cast<float>(std::pow(10.0, db / 20.0)); }

}  // namespace

// Linear map of 0..1 to -96..0 dB, so 0.5 gives -48 dB.
double VolumeToDb(double volume) { return std::clamp(volume * 96.0 - 96.0, kSilentDb, 0.0); }

// 1 gives 0 dB and 0.5 gives -55 dB; below about 0.091 the result is -100, which MixBlock treats
// as silence.
double GlobalVolumeToDb(double volume) { return std::clamp(110.0 * (volume - 1.0), -100.0, 0.0); }

// For example x = 1 gives y = 1 and 0.875, and x = 2 gives y = 5 and about 0.958.
float SoftLimit(float x) {
  constexpr float knee = 0.75f;
  const float a = std::abs(x);
  if (a <= knee) return x;
  // Rises with slope 1 at the knee and only approaches full scale, even for sums far
  // above it.
  const float y = (a - knee) / (1 - knee);
  const float bent = knee + (1 - knee) * y / (1 + y);
  return x < 0 ? -bent : bent;
}

Mixer::Mixer(int rate) : rate_(rate), ring_(kRing), groups_(kMixerGroups) {}

// Single producer. The counters only grow and index the ring modulo kRing. When the ring is full
// the command is refused and false is returned.
bool Mixer::Push(const MixerCommand& command) {
  const uint64_t w = pushed_.load(std::memory_order_relaxed);
  // Acquire pairs with Render's release of applied_, so a slot is reused only after it has been
  // applied.
  if (w - applied_.load(std::memory_order_acquire) >= kRing) return false;
  ring_[w % kRing] = command;
  // Release publishes the slot contents before the new count.
  pushed_.store(w + 1, std::memory_order_release);
  return true;
}

void Mixer::StopGroup(int group) {
  // A MIDI song is stopped only if this group has a live instance. Clearing tailFrames also cuts
  // any effect tail at once.
  if (const PcmBuffer* pcm = groups_[group].pcm; pcm && pcm->midi && groups_[group].live > 0) pcm->midi->Stop();
  for (Channel& ch : channels_) {
    if (ch.active && ch.group == group) ch.active = false;
  }
  groups_[group].live = 0;
  groups_[group].tailFrames = 0;
}

void Mixer::StartChannel(int group, bool loop) {
  Group& g = groups_[group];
  if (!g.pcm || (g.pcm->Frames() == 0 && !g.pcm->midi)) return;
  // One piece of background music and one multimedia sound at a time.
  if (g.kind == 1 || g.kind == 3) {
    for (int i = 0; i < kMixerGroups; ++i) {
      if (groups_[i].open && groups_[i].kind == g.kind && groups_[i].live > 0) StopGroup(i);
    }
  }
  Channel* free = nullptr;
  for (Channel& ch : channels_) {
    if (!ch.active) {
      free = &ch;
      break;
    }
  }
  if (g.pcm->midi) {
    // A song has one synthesizer: playing it again starts it over.
    if (g.live > 0) StopGroup(group);
    free = nullptr;
    for (Channel& ch : channels_) {
      if (!ch.active) {
        free = &ch;
        break;
      }
    }
    if (!free) return;
    g.pcm->midi->Start(loop, tempo_);
  }
  if (!free) return;  // every channel busy: the new instance is not heard
  *free = Channel{true, loop, group, g.pcm, 0.0};
  ++g.live;
}

void Mixer::Apply(const MixerCommand& c) {
  if (c.type == MixerCommand::StopAll) {
    for (int i = 0; i < kMixerGroups; ++i) StopGroup(i);
    return;
  }
  if (c.type == MixerCommand::GlobalVolume) {
    globalDb_ = c.values[0];
    return;
  }
  if (c.type == MixerCommand::Tempo) {
    tempo_ = c.values[0];
    for (const Group& g : groups_) {
      if (g.open && g.pcm && g.pcm->midi) g.pcm->midi->SetTempo(tempo_);
    }
    return;
  }
  if (c.group < 0 || c.group >= kMixerGroups) return;
  Group& g = groups_[c.group];
  const auto& v = c.values;
  switch (c.type) {
    case MixerCommand::Open:
      StopGroup(c.group);
      // Resets every setting, so volume, pan, effects and 3D values of the previous sound do not
      // carry over.
      g = Group{};
      g.open = true;
      g.kind = c.flag;
      g.pcm = c.pcm;
      break;
    case MixerCommand::Close:
      StopGroup(c.group);
      g = Group{};
      break;
    case MixerCommand::Play:
      if (g.open) StartChannel(c.group, c.flag != 0);
      break;
    case MixerCommand::Stop:
      StopGroup(c.group);
      break;
    case MixerCommand::Volume: {
      // v[0] is the volume from 0 to 1 and v[1] the fade in ms. For example 500 ms at 48000 Hz is
      // 24000 frames; from -96 dB to 0 dB that is a step of 0.004 dB per frame. A new fade starts
      // from the current level, even in mid-fade.
      const int64_t frames = std::llround(std::max(0.0f, v[1]) * rate_ / 1000.0);
      g.targetDb = VolumeToDb(v[0]);
      if (frames <= 0) {
        g.volumeDb = g.targetDb;
        g.fadeFrames = 0;
      } else {
        g.fadeFrames = frames;
        g.fadeStepDb = (g.targetDb - g.volumeDb) / static_cast<double>(frames);
      }
      break;
    }
    case MixerCommand::Pan:
      g.pan = std::clamp(v[0], -1.0f, 1.0f);
      break;
    case MixerCommand::Effects:
      g.chain = c.chain;
      g.tailFrames = 0;
      break;
    case MixerCommand::EffectSettings:
      if (g.chain) g.chain->SetParams(static_cast<EffectParams>(c.flag), v.data());
      break;
    case MixerCommand::Position3D:
      g.position = {v[0], v[1], v[2]};
      break;
    case MixerCommand::Velocity3D:
      g.velocity = {v[0], v[1], v[2]};
      break;
    case MixerCommand::Distance3D:
      g.minDistance = std::max(v[0], 0.0f);
      g.maxDistance = v[1];
      break;
    case MixerCommand::Cone3D:
      g.coneDirection = {v[0], v[1], v[2]};
      g.insideAngle = std::round(v[3]);
      g.outsideAngle = std::round(v[4]);
      // v[5] runs 0..1 and maps to -100..0 dB, so 0.5 gives -50 dB.
      g.outsideDb = std::clamp(v[5] * 100.0f - 100.0f, -100.0f, 0.0f);
      break;
    case MixerCommand::Rate:
      g.rate = std::clamp(v[0], 0.01f, 100.0f);
      break;
    default:
      break;
  }
}

void Mixer::GroupGains(const Group& g, float& left, float& right, float& speed) const {
  float pan = g.pan;
  float gain = 1;
  speed = g.rate;
  if (g.kind == 2) {
    // The listener stands at the origin looking along +z with +x to the right.
    const auto& p = g.position;
    const float d = std::sqrt(p[0] * p[0] + p[1] * p[1] + p[2] * p[2]);
    const float minD = std::max(g.minDistance, 1e-6f);
    const float clamped = std::min(std::max(d, minD), std::max(g.maxDistance, minD));
    // Inverse distance held between the two distances; for example min 1, max 100 and d = 10 give
    // 0.1, and anything beyond 100 stays at 0.01.
    gain = minD / clamped;
    if (d > 1e-6f) {
      // A source straight to the right (x = d) moves the pan by +1.
      pan = std::clamp(pan + p[0] / d, -1.0f, 1.0f);
      // Doppler: the speed of the source towards the listener raises the pitch.
      const float towards = -(g.velocity[0] * p[0] + g.velocity[1] * p[1] + g.velocity[2] * p[2]) / d;
      // towards is positive when the source approaches the origin; 34.3 units/s gives a speed
      // factor of about 1.111. The floor of 1 caps the factor at 343.
      speed *= static_cast<float>(kSpeedOfSound / std::max(1.0, kSpeedOfSound - towards));
      // Cone: full level inside the inner angle, the outside level beyond the outer one.
      const auto& o = g.coneDirection;
      const float on = std::sqrt(o[0] * o[0] + o[1] * o[1] + o[2] * o[2]);
      if (on > 1e-6f && g.insideAngle < 360) {
        // Angle between the cone direction and the direction from the source to the listener (-p);
        // 0 means the source faces the listener.
        const float cosine = -(o[0] * p[0] + o[1] * p[1] + o[2] * p[2]) / (on * d);
        const float angle = std::acos(std::clamp(cosine, -1.0f, 1.0f)) * 180.0f / std::numbers::pi_v<float>;
        // The angles are full cone widths, hence halved. For example inside 90, outside 180 and
        // -40 dB: an angle of 67.5 lies halfway, giving -20 dB.
        const float inner = g.insideAngle / 2, outer = std::max(g.outsideAngle, g.insideAngle) / 2;
        float db = 0;
        if (angle >= outer) {
          db = g.outsideDb;
        } else if (angle > inner) {
          db = g.outsideDb * (angle - inner) / std::max(outer - inner, 1e-6f);
        }
        gain *= DbGain(db);
      }
    }
  }
  // Only the side opposite the pan is lowered, so the centre plays both sides at full gain; pan
  // 0.5 gives left 0.5 and right 1.
  left = gain * (pan > 0 ? 1 - pan : 1);
  right = gain * (pan < 0 ? 1 + pan : 1);
}

static_assert(kMixerBlock <= MidiStream::kMidiBlock, "a MIDI song renders a whole block at once");

void Mixer::MixBlock(float* out, int frames) {
  std::fill(out, out + 2 * frames, 0.0f);
  ++block_;
  // Lists each group that has an active channel once; there cannot be more groups than channels.
  std::array<int32_t, kMixerChannels> active{};
  int activeGroups = 0;
  for (const Channel& ch : channels_) {
    if (ch.active && std::find(active.begin(), active.begin() + activeGroups, ch.group) == active.begin() + activeGroups) {
      active[activeGroups++] = ch.group;
    }
  }
  // Groups whose effects still ring after their last instance ended.
  for (int i = 0; i < kMixerGroups && activeGroups < kMixerChannels; ++i) {
    // Tail-only groups are added while there is room left in the list.
    if (groups_[i].tailFrames > 0 && groups_[i].live == 0) active[activeGroups++] = i;
  }
  for (int a = 0; a < activeGroups; ++a) {
    const int gi = active[a];
    Group& g = groups_[gi];
    float left, right, speed;
    GroupGains(g, left, right, speed);
    float* buf = groupBuffer_.data();
    std::fill(buf, buf + 2 * frames, 0.0f);
    for (Channel& ch : channels_) {
      if (!ch.active || ch.group != gi) continue;
      const PcmBuffer& pcm = *ch.pcm;
      if (pcm.midi) {
        // Synthesised at the mix rate; the tempo, not the frequency, sets its pace.
        if (!pcm.midi->Render(buf, frames)) {
          ch.active = false;
          --g.live;
          // The effect chain keeps sounding for 3 seconds after the last instance of its group
          // ends.
          if (g.chain && g.live == 0) g.tailFrames = 3LL * rate_;
        }
        continue;
      }
      const int64_t n = pcm.Frames();
      const float* s = pcm.samples.data();
      // Source frames per output frame; a 44100 Hz source at a 48000 Hz mix and speed 1 advances
      // 0.91875 each frame.
      const double step = static_cast<double>(pcm.rate) / rate_ * speed;
      for (int i = 0; i < frames; ++i) {
        if (ch.position >= static_cast<double>(n)) {
          if (!ch.loop) {
            ch.active = false;
            --g.live;
            if (g.chain && g.live == 0) g.tailFrames = 3LL * rate_;
            break;
          }
          // Keeps the fractional overshoot when a loop wraps.
          ch.position = std::fmod(ch.position, static_cast<double>(n));
        }
        const int64_t k = static_cast<int64_t>(ch.position);
        const float frac = static_cast<float>(ch.position - static_cast<double>(k));
        // At the last frame, a looping sound interpolates towards frame 0, while a one-shot
        // repeats its last frame.
        const int64_t k1 = k + 1 < n ? k + 1 : (ch.loop ? 0 : k);
        buf[2 * i] += s[2 * k] + (s[2 * k1] - s[2 * k]) * frac;
        buf[2 * i + 1] += s[2 * k + 1] + (s[2 * k1 + 1] - s[2 * k + 1]) * frac;
        ch.position += step;
      }
    }
    if (g.chain) {
      g.chain->Process(buf, frames);
      // The tail counts down only once nothing of the group is playing.
      if (g.live == 0) g.tailFrames = std::max<int64_t>(0, g.tailFrames - frames);
    }
    // The fade runs on frames rendered, so on real time (or on game time when the
    // output goes to a file).
    g.mixedInBlock = block_;
    const float g0 = DbGain(g.volumeDb);
    // The gain moves linearly in amplitude over the ramp frames and then holds; for example a
    // 256-frame block with 100 fade frames left ramps over 100 frames.
    const auto ramp = static_cast<int>(std::min<int64_t>(frames, g.fadeFrames));
    if (ramp > 0) {
      g.volumeDb += g.fadeStepDb * ramp;
      g.fadeFrames -= ramp;
      if (g.fadeFrames == 0) g.volumeDb = g.targetDb;
    }
    const float g1 = DbGain(g.volumeDb);
    for (int i = 0; i < frames; ++i) {
      const float v = i < ramp ? g0 + (g1 - g0) * (static_cast<float>(i) / static_cast<float>(ramp)) : g1;
      out[2 * i] += buf[2 * i] * v * left;
      out[2 * i + 1] += buf[2 * i + 1] * v * right;
    }
  }
  // Fades of groups with nothing playing go on all the same.
  for (Group& g : groups_) {
    // Groups with nothing playing still advance their fades, so a fade finishes on time even while
    // silent.
    if (g.mixedInBlock != block_ && g.fadeFrames > 0) {
      const int64_t n = std::min<int64_t>(frames, g.fadeFrames);
      g.volumeDb += g.fadeStepDb * static_cast<double>(n);
      g.fadeFrames -= n;
      if (g.fadeFrames == 0) g.volumeDb = g.targetDb;
    }
  }
  // A global level at or below -100 dB is full silence.
  const float master = static_cast<float>(globalDb_ <= -100 ? 0.0 : std::pow(10.0, globalDb_ / 20.0));
  for (int i = 0; i < 2 * frames; ++i) out[i] = SoftLimit(out[i] * master);
}

void Mixer::Render(float* out, int frames) {
  // Applies only the commands visible at this acquire; later pushes wait for the next call.
  const uint64_t end = pushed_.load(std::memory_order_acquire);
  uint64_t r = applied_.load(std::memory_order_relaxed);
  for (; r < end; ++r) Apply(ring_[r % kRing]);
  while (frames > 0) {
    // Mixes in pieces of at most kMixerBlock frames, which a MIDI song can render in one call.
    const int n = std::min(frames, kMixerBlock);
    MixBlock(out, n);
    out += 2 * n;
    frames -= n;
  }
  for (int i = 0; i < kMixerGroups; ++i) playing_[i].store(groups_[i].live, std::memory_order_relaxed);
  // Published last: a command counted as applied has its effect on the counts above.
  applied_.store(r, std::memory_order_release);
}

}  // namespace hearth
