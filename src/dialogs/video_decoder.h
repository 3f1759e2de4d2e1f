#pragma once
// Video files decoded with the FFmpeg libraries into 32-bit images, frame by frame.

#include <cstdint>
#include <memory>
#include <string>

#include "resources/bitmap32.h"

namespace hearth {

class VideoDecoder {
 public:
  VideoDecoder();
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // False when the file has no video stream the libraries can decode.
  bool Open(const std::string& file);
  int Width() const;
  int Height() const;
  // The next frame and its time from the start in milliseconds; false at the end.
  bool NextFrame(CBitmap32& frame, double& milliseconds);
  // Back to the first frame; false when the file cannot seek.
  bool Rewind();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace hearth
