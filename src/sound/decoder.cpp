/*
 * Turns a sound file's bytes into a PcmBuffer of interleaved stereo floats. Data that looks like
 * MIDI, by its header or its extension, goes to LoadMidi. Everything else goes to libsndfile,
 * which reads from memory through the callbacks below; they share one MemoryFile cursor. Frames
 * are read in chunks of 4096: mono is doubled into both sides, and channels past the second are
 * dropped. On failure the result is nullptr and the reason is left in `error`.
 */
#include "sound/decoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace hearth {

namespace {

// libsndfile reads from memory through these.
struct MemoryFile {
  // Not owned; the caller's bytes must outlive the SNDFILE that reads them.
  std::span<const uint8_t> bytes;
  // Read cursor. Seek keeps it within [0, size], and Read stops at size.
  sf_count_t pos = 0;
};

sf_count_t Length(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }

// SEEK_SET takes the offset unchanged. A target outside [0, size] returns -1 and leaves pos
// untouched; for example size 100, pos 40 and SEEK_CUR -50 gives -10, which is refused.
sf_count_t Seek(sf_count_t offset, int whence, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(f->bytes.size());
  sf_count_t to = offset;
  if (whence == SEEK_CUR) to = f->pos + offset;
  if (whence == SEEK_END) to = size + offset;
  if (to < 0 || to > size) return -1;
  f->pos = to;
  return f->pos;
}

sf_count_t Read(void* out, sf_count_t count, void* user) {
  auto* f = static_cast<MemoryFile*>(user);
  const auto size = static_cast<sf_count_t>(f->bytes.size());
  // Copies no more than what is left and nothing for a negative count; for example size 100, pos
  // 90 and count 4096 gives n = 10.
  const sf_count_t n = std::clamp<sf_count_t>(size - f->pos, 0, std::max<sf_count_t>(count, 0));
  if (n > 0) std::memcpy(out, f->bytes.data() + f->pos, static_cast<size_t>(n));
  f->pos += n;
  return n;
}

// The file is opened with SFM_READ only, so nothing is written.
sf_count_t Write(const void*, sf_count_t, void*) { return 0; }
sf_count_t Tell(void* user) { return static_cast<MemoryFile*>(user)->pos; }

// More than an hour of sound is taken for broken data.
constexpr sf_count_t kMaxFrames = 3600LL * 192000;

}  // namespace

// Magic bytes are checked first, then the whole extension, dot included and case ignored, so
// ".MID" matches but "mid" does not.
bool LooksLikeMidi(std::span<const uint8_t> bytes, std::string_view fileType) {
  if (bytes.size() >= 4 && std::memcmp(bytes.data(), "MThd", 4) == 0) return true;
  // RIFF-wrapped MIDI.
  if (bytes.size() >= 12 && std::memcmp(bytes.data(), "RIFF", 4) == 0 && std::memcmp(bytes.data() + 8, "RMID", 4) == 0) {
    return true;
  }
  std::string type(fileType);
  std::transform(type.begin(), type.end(), type.begin(), [](unsigned char c) { return std::tolower(c); });
  return type == ".mid" || type == ".midi" || type == ".rmi";
}

std::unique_ptr<PcmBuffer> DecodeSound(std::span<const uint8_t> bytes, std::string_view fileType, int rate,
                                       std::string& error) {
  if (bytes.empty()) {
    error = "the sound has no data";
    return nullptr;
  }
  if (LooksLikeMidi(bytes, fileType)) return LoadMidi(bytes, rate, error);
  // Field order is libsndfile's: file length, seek, read, write, tell.
  SF_VIRTUAL_IO io{&Length, &Seek, &Read, &Write, &Tell};
  MemoryFile file{bytes, 0};
  SF_INFO info{};
  SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &file);
  if (!sf) {
    error = sf_strerror(nullptr);
    return nullptr;
  }
  // kMaxFrames is 3600 * 192000 = 691,200,000 frames; a frame count above it, a negative one, or a
  // rate outside 1..768000 is refused before any memory is reserved.
  if (info.channels < 1 || info.samplerate < 1 || info.samplerate > 768000 || info.frames < 0 ||
      info.frames > kMaxFrames) {
    sf_close(sf);
    error = "the sound data has an impossible format";
    return nullptr;
  }
  auto pcm = std::make_unique<PcmBuffer>();
  pcm->rate = info.samplerate;
  // One chunk holds 4096 frames of every channel, so 6 channels need 24576 floats.
  std::vector<float> chunk(static_cast<size_t>(4096) * static_cast<size_t>(info.channels));
  // Two floats per frame, because the output is always stereo whatever the source.
  pcm->samples.reserve(static_cast<size_t>(std::max<sf_count_t>(info.frames, 0)) * 2);
  for (;;) {
    const sf_count_t got = sf_readf_float(sf, chunk.data(), 4096);
    if (got <= 0) break;
    for (sf_count_t i = 0; i < got; ++i) {
      const float* frame = chunk.data() + i * info.channels;
      pcm->samples.push_back(frame[0]);
      pcm->samples.push_back(info.channels > 1 ? frame[1] : frame[0]);
    }
    // Also bounds reading when the frame count in the header is wrong.
    if (pcm->Frames() > kMaxFrames) break;
  }
  // The error code is read before sf_close. It matters only when nothing was decoded; a partly
  // read file is still returned.
  const int err = sf_error(sf);
  sf_close(sf);
  if (pcm->samples.empty()) {
    error = err ? sf_error_number(err) : "the sound holds no frames";
    return nullptr;
  }
  // Non-finite samples in broken files would poison the whole mix.
  for (float& x : pcm->samples) {
    if (!std::isfinite(x)) x = 0;
  }
  return pcm;
}

}  // namespace hearth
