#pragma once
// The audio output device: one stereo float stream pulled by a callback on the
// device's own thread.

namespace hearth {

using AudioCallback = void (*)(void* user, float* frames, int count);

// Opens the default output at `rate` frames per second with a buffer of `bufferFrames`.
// False when there is no usable device; the caller then plays silently.
bool OpenAudioDevice(int rate, int bufferFrames, AudioCallback callback, void* user);
void CloseAudioDevice();
bool AudioDeviceOpen();

}  // namespace hearth
