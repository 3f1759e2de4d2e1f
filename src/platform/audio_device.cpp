/*
 * Keeps one process-wide SDL audio device and turns SDL's byte-based pull callback into calls to
 * the caller's frame callback. OpenAudioDevice closes any earlier device, starts the audio
 * subsystem if needed, asks for stereo float at the given rate and starts playback. The device
 * record reaches the audio thread through the userdata pointer.
 */
#include "platform/audio_device.h"

#include <SDL.h>

namespace hearth {

namespace {

struct Device {
  SDL_AudioDeviceID id = 0;
  AudioCallback callback = nullptr;
  void* user = nullptr;
};

Device& TheDevice() {
  static Device device;
  return device;
}

void Pull(void* userdata, Uint8* stream, int len) {
  auto* d = static_cast<Device*>(userdata);
  // len is in bytes and one stereo float frame takes 8, so 4096 bytes become 512 frames.
  d->callback(d->user, reinterpret_cast<float*>(stream), len / static_cast<int>(2 * sizeof(float)));
}

}  // namespace

bool OpenAudioDevice(int rate, int bufferFrames, AudioCallback callback, void* user) {
  // Opening again first releases the previous device, so only one is ever held.
  CloseAudioDevice();
  if (!SDL_WasInit(SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
  Device& d = TheDevice();
  d.callback = callback;
  d.user = user;
  SDL_AudioSpec want{};
  want.freq = rate;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = static_cast<Uint16>(bufferFrames);
  want.callback = &Pull;
  want.userdata = &d;
  SDL_AudioSpec have{};
  // The stream is always float stereo at our rate: SDL converts for the hardware.
  d.id = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (d.id == 0) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  // SDL opens devices paused; unpausing starts the callbacks.
  SDL_PauseAudioDevice(d.id, 0);
  return true;
}

void CloseAudioDevice() {
  Device& d = TheDevice();
  if (d.id == 0) return;
  SDL_CloseAudioDevice(d.id);
  // A zero id makes a second close do nothing and AudioDeviceOpen report false.
  d.id = 0;
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool AudioDeviceOpen() { return TheDevice().id != 0; }

}  // namespace hearth
