/*
 * Streams interleaved stereo float samples into a 16-bit PCM WAV file. Open writes a header
 * claiming zero data. Each Write appends converted samples and rewrites the header with the
 * running frame count. Close rewrites the header once more before closing, so the sizes on disk
 * match the data after every call.
 */
#include "sound/wav_writer.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace hearth {

namespace {

void Put32(std::FILE* f, uint32_t v) {
  const uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  std::fwrite(b, 1, 4, f);
}
void Put16(std::FILE* f, uint16_t v) {
  const uint8_t b[2] = {uint8_t(v), uint8_t(v >> 8)};
  std::fwrite(b, 1, 2, f);
}

void WriteHeader(std::FILE* f, int rate, int64_t frames) {
  // Each stereo 16-bit frame takes 4 bytes, so 44100 frames give 176400 data bytes. The product is
  // capped at 0xFFFFFFF0 so that it fits the 32-bit field.
  const auto data = static_cast<uint32_t>(std::min<int64_t>(frames * 4, 0xFFFFFFF0LL));
  std::fwrite("RIFF", 1, 4, f);
  Put32(f, 36 + data);
  std::fwrite("WAVEfmt ", 1, 8, f);
  Put32(f, 16);
  Put16(f, 1);  // PCM
  Put16(f, 2);
  Put32(f, static_cast<uint32_t>(rate));
  // Byte rate is rate times 2 channels times 2 bytes; the next field is the 4-byte block per
  // frame.
  Put32(f, static_cast<uint32_t>(rate) * 4);
  Put16(f, 4);
  Put16(f, 16);
  std::fwrite("data", 1, 4, f);
  Put32(f, data);
}

}  // namespace

bool WavWriter::Open(const std::filesystem::path& file, int rate) {
  // Closing first finalises the header of any file already open.
  Close();
  file_ = std::fopen(file.c_str(), "wb");
  if (!file_) return false;
  rate_ = rate;
  frames_ = 0;
  WriteHeader(file_, rate_, 0);
  return true;
}

void WavWriter::Write(const float* frames, int64_t count) {
  if (!file_) return;
  std::array<uint8_t, 4096> buffer;
  size_t used = 0;
  // count is in frames, so 2 * count floats are read, left and right interleaved.
  for (int64_t i = 0; i < 2 * count; ++i) {
    // Clamping keeps the scaled value inside int16, and 0.5 becomes 16384 after rounding 16383.5.
    const float x = std::clamp(frames[i], -1.0f, 1.0f);
    const auto v = static_cast<int16_t>(std::lround(x * 32767.0f));
    // Little-endian order, low byte first, as WAV requires.
    buffer[used++] = uint8_t(v);
    buffer[used++] = uint8_t(uint16_t(v) >> 8);
    if (used == buffer.size()) {
      std::fwrite(buffer.data(), 1, used, file_);
      used = 0;
    }
  }
  // Writes whatever is left in the partly filled buffer.
  std::fwrite(buffer.data(), 1, used, file_);
  frames_ += count;
  // The header always tells the length so far: a run that ends abruptly leaves a
  // file that plays.
  std::fseek(file_, 0, SEEK_SET);
  WriteHeader(file_, rate_, frames_);
  std::fseek(file_, 0, SEEK_END);
}

void WavWriter::Close() {
  if (!file_) return;
  std::fseek(file_, 0, SEEK_SET);
  WriteHeader(file_, rate_, frames_);
  std::fclose(file_);
  file_ = nullptr;
}

}  // namespace hearth
