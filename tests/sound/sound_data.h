/*
 * Builds small in-memory sound files for the tests. EncodedSine writes a 440 Hz sine through
 * libsndfile's virtual I/O into a growing byte vector, Wav wraps it as mono 16-bit WAV, and Midi
 * assembles a one-track MIDI file by hand. Each returns the raw bytes, and EncodedSine returns an
 * empty vector when libsndfile refuses the format.
 */
#pragma once
// Small sound files made in memory for the tests.

#include <sndfile.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <vector>

namespace hearth::test {

// A sine in a sound file of the given libsndfile format, encoded through libsndfile.
inline std::vector<uint8_t> EncodedSine(int format, int rate, int channels, double seconds, double amplitude = 0.5) {
  // Backing store for the virtual file. Every callback below gets its address as the user pointer
  // and shares one cursor, pos, so reads, writes and seeks all see the same position.
  struct Memory {
    std::vector<uint8_t> bytes;
    sf_count_t pos = 0;
  } memory;
  SF_VIRTUAL_IO io{};
  io.get_filelen = [](void* u) { return static_cast<sf_count_t>(static_cast<Memory*>(u)->bytes.size()); };
  io.seek = [](sf_count_t offset, int whence, void* u) {
    auto* m = static_cast<Memory*>(u);
    // SEEK_CUR and SEEK_END are turned into an absolute offset, while SEEK_SET passes through
    // unchanged. The position may land past the end, where a later write grows the vector.
    if (whence == SEEK_CUR) offset += m->pos;
    if (whence == SEEK_END) offset += static_cast<sf_count_t>(m->bytes.size());
    m->pos = offset;
    return m->pos;
  };
  io.read = [](void* out, sf_count_t count, void* u) {
    auto* m = static_cast<Memory*>(u);
    // Clamps to what is left after pos, and to zero when pos is already past the end. For example,
    // with 100 bytes, pos 90 and count 32, n is 10.
    const sf_count_t n = std::max<sf_count_t>(0, std::min<sf_count_t>(count, static_cast<sf_count_t>(m->bytes.size()) - m->pos));
    std::memcpy(out, m->bytes.data() + m->pos, static_cast<size_t>(n));
    m->pos += n;
    return n;
  };
  io.write = [](const void* in, sf_count_t count, void* u) {
    auto* m = static_cast<Memory*>(u);
    // A write grows the vector up to pos + count, filling any gap with zeros. libsndfile can
    // therefore seek back and rewrite header fields after the data.
    const auto end = static_cast<size_t>(m->pos + count);
    if (m->bytes.size() < end) m->bytes.resize(end);
    std::memcpy(m->bytes.data() + m->pos, in, static_cast<size_t>(count));
    m->pos += count;
    return count;
  };
  io.tell = [](void* u) { return static_cast<Memory*>(u)->pos; };
  SF_INFO info{};
  info.samplerate = rate;
  info.channels = channels;
  info.format = format;
  SNDFILE* f = sf_open_virtual(&io, SFM_WRITE, &info, &memory);
  // An unsupported combination of format, rate and channels yields an empty vector, which callers
  // test with empty().
  if (!f) return {};
  // The frame count truncates: 0.25 s at 22050 Hz gives 5512 frames.
  const auto frames = static_cast<int64_t>(seconds * rate);
  std::vector<float> data;
  for (int64_t i = 0; i < frames; ++i) {
    for (int c = 0; c < channels; ++c) {
      // Every channel of a frame gets the same sample, so the data stays interleaved frame by
      // frame.
      data.push_back(static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * 440 * i / rate)));
    }
  }
  sf_writef_float(f, data.data(), frames);
  // Closing lets libsndfile finish the header, so memory.bytes is read only after sf_close.
  sf_close(f);
  return memory.bytes;
}

// The default test sound is mono 16-bit PCM at amplitude 0.5, a quarter second long at 22050 Hz.
inline std::vector<uint8_t> Wav(double seconds = 0.25, int rate = 22050) {
  return EncodedSine(SF_FORMAT_WAV | SF_FORMAT_PCM_16, rate, 1, seconds);
}

// A standard MIDI file with one note of half a second on a piano.
inline std::vector<uint8_t> Midi() {
  const std::vector<uint8_t> track = {0x00, 0xC0, 0x00,        // program: piano
                                      0x00, 0x90, 60,   100,   // note on
                                      0x83, 0x60, 0x80, 60, 0,  // after 480 ticks: note off
                                      0x00, 0xFF, 0x2F, 0x00};  // end of track
  std::vector<uint8_t> file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 0, 0, 1, 0x01, 0xE0,  // 480 ticks a beat
                               'M', 'T', 'r', 'k', 0, 0, 0, static_cast<uint8_t>(track.size())};
  file.insert(file.end(), track.begin(), track.end());
  return file;
}

}  // namespace hearth::test
