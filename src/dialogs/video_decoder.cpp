/*
 * Decodes video with FFmpeg libraries loaded at run time by soname. One process-wide
 * VideoLibraries turns each needed function into a pointer through the X-macro list; every decoder
 * method reaches it through Video(), and Open fails when loading was incomplete. Open builds a
 * State holding the demuxer, decoder context, frame and packet, and keeps it only if every step
 * worked, so after a failed first Open the methods report 0 or false. NextFrame feeds packets of
 * the chosen stream to the decoder until a frame comes out, converts it to BGRA with a cached
 * swscale context and returns its time. Rewind seeks back to the start and flushes the decoder.
 */
#include "dialogs/video_decoder.h"

#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "platform/shared_library.h"

namespace hearth {

namespace {

// For example, ("avutil", 58) gives "libavutil.so.58".
std::string Soname(const char* library, int major) {
  return std::string("lib") + library + ".so." + std::to_string(major);
}

// The video libraries are opened on first use, not linked: with everything they pull in they
// would be most of the runner's start-up, for games that never show a video. The library
// versions are the ones of the headers built against, so the structures read here have the
// layout these headers give.
struct VideoLibraries {
  // Kept open for the rest of the run: decoders may live until the end.
  SharedLibrary avutil{Soname("avutil", LIBAVUTIL_VERSION_MAJOR), true};
  SharedLibrary avcodec{Soname("avcodec", LIBAVCODEC_VERSION_MAJOR), true};
  SharedLibrary avformat{Soname("avformat", LIBAVFORMAT_VERSION_MAJOR), true};
  SharedLibrary swscale{Soname("swscale", LIBSWSCALE_VERSION_MAJOR), true};
  // True only when all four libraries report Complete after the lookups.
  bool loaded = false;
// clang-format off
#define HEARTH_VIDEO_FUNCTIONS(X)                                                                     \
  X(avutil, av_frame_alloc) X(avutil, av_frame_free) X(avutil, av_frame_unref)                        \
  X(avcodec, av_packet_alloc) X(avcodec, av_packet_free) X(avcodec, av_packet_unref)                  \
  X(avcodec, avcodec_alloc_context3) X(avcodec, avcodec_free_context)                                 \
  X(avcodec, avcodec_parameters_to_context) X(avcodec, avcodec_open2)                                 \
  X(avcodec, avcodec_receive_frame) X(avcodec, avcodec_send_packet) X(avcodec, avcodec_flush_buffers) \
  X(avformat, avformat_open_input) X(avformat, avformat_find_stream_info)                             \
  X(avformat, av_find_best_stream) X(avformat, av_read_frame) X(avformat, av_seek_frame)              \
  X(avformat, avformat_close_input)                                                                   \
  X(swscale, sws_getCachedContext) X(swscale, sws_scale) X(swscale, sws_freeContext)
// clang-format on
#define HEARTH_VIDEO_POINTER(library, name) decltype(&::name) name = nullptr;
  // Each entry becomes a pointer member of the same name, typed from the header's declaration, so
  // calls through it are checked against the headers built with.
  HEARTH_VIDEO_FUNCTIONS(HEARTH_VIDEO_POINTER)
#undef HEARTH_VIDEO_POINTER

  VideoLibraries() {
// Each lookup fills the pointer member of the same name from its library.
#define HEARTH_VIDEO_LOOKUP(library, name) library.Find(name, #name);
    HEARTH_VIDEO_FUNCTIONS(HEARTH_VIDEO_LOOKUP)
#undef HEARTH_VIDEO_LOOKUP
    loaded = avutil.Complete() && avcodec.Complete() && avformat.Complete() && swscale.Complete();
  }
};

// A function-local static: the libraries are opened and their symbols looked up on the first call
// only, then kept until the process exits.
const VideoLibraries& Video() {
  static const VideoLibraries libraries;
  return libraries;
}

#undef HEARTH_VIDEO_FUNCTIONS

}  // namespace

// The destructor frees only what was made, so a State left half built by a failed Open is released
// when its unique_ptr goes out of scope.
struct VideoDecoder::State {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* scaler = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  int stream = -1;
  // Set once the end of input has been sent. From then on EAGAIN means no more frames rather than
  // a need for input; Rewind clears it.
  bool draining = false;

  ~State() {
    const VideoLibraries& av = Video();
    if (scaler) av.sws_freeContext(scaler);
    if (frame) av.av_frame_free(&frame);
    if (packet) av.av_packet_free(&packet);
    if (codec) av.avcodec_free_context(&codec);
    if (format) av.avformat_close_input(&format);
  }
};

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Open(const std::string& file) {
  const VideoLibraries& av = Video();
  if (!av.loaded) return false;
  auto s = std::make_unique<State>();
  // Each early return drops s and frees what it made so far. state_ is replaced only at the end,
  // so a failed Open leaves any earlier stream in place.
  if (av.avformat_open_input(&s->format, file.c_str(), nullptr, nullptr) < 0) return false;
  if (av.avformat_find_stream_info(s->format, nullptr) < 0) return false;
  const AVCodec* decoder = nullptr;
  s->stream = av.av_find_best_stream(s->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (s->stream < 0 || !decoder) return false;
  s->codec = av.avcodec_alloc_context3(decoder);
  if (!s->codec) return false;
  if (av.avcodec_parameters_to_context(s->codec, s->format->streams[s->stream]->codecpar) < 0) return false;
  if (av.avcodec_open2(s->codec, decoder, nullptr) < 0) return false;
  // Streams of unknown size are rejected, since Width and Height size the splash.
  if (s->codec->width <= 0 || s->codec->height <= 0) return false;
  s->frame = av.av_frame_alloc();
  s->packet = av.av_packet_alloc();
  if (!s->frame || !s->packet) return false;
  state_ = std::move(s);
  return true;
}

int VideoDecoder::Width() const { return state_ ? state_->codec->width : 0; }
int VideoDecoder::Height() const { return state_ ? state_->codec->height : 0; }

bool VideoDecoder::NextFrame(CBitmap32& out, double& milliseconds) {
  if (!state_) return false;
  const VideoLibraries& av = Video();
  State& s = *state_;
  for (;;) {
    const int got = av.avcodec_receive_frame(s.codec, s.frame);
    if (got == 0) break;
    if (got == AVERROR_EOF) return false;
    // Any error other than "needs more input" ends decoding, as does needing input after the end
    // was sent.
    if (got != AVERROR(EAGAIN)) return false;
    if (s.draining) return false;
    // The decoder wants more data: the next packet of our stream, or the end.
    bool sent = false;
    // Packets are read until one of the chosen stream is accepted; packets of other streams are
    // released and skipped. At the end of input a null packet makes the decoder return its
    // buffered frames and then report the end.
    while (!sent) {
      if (av.av_read_frame(s.format, s.packet) < 0) {
        av.avcodec_send_packet(s.codec, nullptr);
        s.draining = true;
        break;
      }
      if (s.packet->stream_index == s.stream) {
        sent = av.avcodec_send_packet(s.codec, s.packet) >= 0;
      }
      av.av_packet_unref(s.packet);
    }
  }
  const int w = s.frame->width, h = s.frame->height;
  // Input and output sizes are equal, so only the pixel format changes. The cached context is
  // reused while the size and format stay the same.
  s.scaler = av.sws_getCachedContext(s.scaler, w, h, static_cast<AVPixelFormat>(s.frame->format), w, h, AV_PIX_FMT_BGRA,
                                     SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!s.scaler) return false;
  // A new bitmap is made for each frame, and sws_scale writes straight into its pixels as one
  // plane of w*4-byte rows.
  out = CBitmap32::SolidColor(w, h, 0);
  uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(out.Pixels()), nullptr, nullptr, nullptr};
  int strides[4] = {w * 4, 0, 0, 0};
  av.sws_scale(s.scaler, s.frame->data, s.frame->linesize, 0, h, planes, strides);
  // BGRA bytes are 0xAARRGGBB values on this machine, as the images hold them.
  const AVRational base = s.format->streams[s.stream]->time_base;
  // A missing timestamp counts as 0. Milliseconds are pts × time_base × 1000: pts 3003 with a time
  // base of 1/30000 gives 100.1.
  const int64_t pts = s.frame->best_effort_timestamp == AV_NOPTS_VALUE ? 0 : s.frame->best_effort_timestamp;
  milliseconds = static_cast<double>(pts) * av_q2d(base) * 1000.0;
  // The frame is released so the next receive can fill it.
  av.av_frame_unref(s.frame);
  return true;
}

bool VideoDecoder::Rewind() {
  if (!state_) return false;
  const VideoLibraries& av = Video();
  State& s = *state_;
  // Seeks the chosen stream to timestamp 0, backward to a keyframe at or before it. The flush
  // drops frames buffered from before the seek, and clearing draining lets packets be read again.
  if (av.av_seek_frame(s.format, s.stream, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
  av.avcodec_flush_buffers(s.codec);
  s.draining = false;
  return true;
}

}  // namespace hearth
