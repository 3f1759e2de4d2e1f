#pragma once
// Writes stereo float frames to a 16-bit PCM WAV file as they come.

#include <cstdint>
#include <cstdio>
#include <filesystem>

namespace hearth {

class WavWriter {
 public:
  WavWriter() = default;
  WavWriter(const WavWriter&) = delete;
  WavWriter& operator=(const WavWriter&) = delete;
  ~WavWriter() { Close(); }

  bool Open(const std::filesystem::path& file, int rate);
  bool IsOpen() const { return file_ != nullptr; }
  void Write(const float* frames, int64_t count);
  // Completes the header with the final sizes.
  void Close();

 private:
  std::FILE* file_ = nullptr;
  int64_t frames_ = 0;
  int rate_ = 0;
};

}  // namespace hearth
