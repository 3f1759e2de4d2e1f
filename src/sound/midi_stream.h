#pragma once
// A MIDI song synthesised while it plays, so that the tempo can change under it (the
// background tempo) without changing its pitch. The game thread opens it; from then on
// only the thread that renders the mix touches it.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace hearth {

class MidiStream {
 public:
  // nullptr, with the reason in `error`, when there is no sound font or the data plays no note.
  static std::unique_ptr<MidiStream> Open(std::span<const uint8_t> bytes, int rate, std::string& error);
  ~MidiStream();
  MidiStream(const MidiStream&) = delete;
  MidiStream& operator=(const MidiStream&) = delete;

  // Rendering thread. Start plays from the beginning (again, when it already plays).
  void Start(bool loop, double tempo);
  void Stop();
  void SetTempo(double tempo);
  // Adds up to `frames` (at most kMidiBlock) frames of interleaved stereo to `out`; false
  // once the song has ended and its last notes have died away.
  bool Render(float* out, int frames);

  static constexpr int kMidiBlock = 256;

 private:
  struct Synth;
  MidiStream();

  std::unique_ptr<Synth> synth_;
  bool active_ = false;
  bool loop_ = false;
  int64_t releaseFrames_ = -1;  // counting down once the player is done
};

}  // namespace hearth
