#include "dialogs/video_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace hearth {

struct VideoDecoder::State {
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwsContext* scaler = nullptr;
  AVFrame* frame = nullptr;
  AVPacket* packet = nullptr;
  int stream = -1;
  bool draining = false;

  ~State() {
    if (scaler) sws_freeContext(scaler);
    if (frame) av_frame_free(&frame);
    if (packet) av_packet_free(&packet);
    if (codec) avcodec_free_context(&codec);
    if (format) avformat_close_input(&format);
  }
};

VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

bool VideoDecoder::Open(const std::string& file) {
  auto s = std::make_unique<State>();
  if (avformat_open_input(&s->format, file.c_str(), nullptr, nullptr) < 0) return false;
  if (avformat_find_stream_info(s->format, nullptr) < 0) return false;
  const AVCodec* decoder = nullptr;
  s->stream = av_find_best_stream(s->format, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
  if (s->stream < 0 || !decoder) return false;
  s->codec = avcodec_alloc_context3(decoder);
  if (!s->codec) return false;
  if (avcodec_parameters_to_context(s->codec, s->format->streams[s->stream]->codecpar) < 0) return false;
  if (avcodec_open2(s->codec, decoder, nullptr) < 0) return false;
  if (s->codec->width <= 0 || s->codec->height <= 0) return false;
  s->frame = av_frame_alloc();
  s->packet = av_packet_alloc();
  if (!s->frame || !s->packet) return false;
  state_ = std::move(s);
  return true;
}

int VideoDecoder::Width() const { return state_ ? state_->codec->width : 0; }
int VideoDecoder::Height() const { return state_ ? state_->codec->height : 0; }

bool VideoDecoder::NextFrame(CBitmap32& out, double& milliseconds) {
  if (!state_) return false;
  State& s = *state_;
  for (;;) {
    const int got = avcodec_receive_frame(s.codec, s.frame);
    if (got == 0) break;
    if (got == AVERROR_EOF) return false;
    if (got != AVERROR(EAGAIN)) return false;
    if (s.draining) return false;
    // The decoder wants more data: the next packet of our stream, or the end.
    bool sent = false;
    while (!sent) {
      if (av_read_frame(s.format, s.packet) < 0) {
        avcodec_send_packet(s.codec, nullptr);
        s.draining = true;
        break;
      }
      if (s.packet->stream_index == s.stream) {
        sent = avcodec_send_packet(s.codec, s.packet) >= 0;
      }
      av_packet_unref(s.packet);
    }
  }
  const int w = s.frame->width, h = s.frame->height;
  s.scaler = sws_getCachedContext(s.scaler, w, h, static_cast<AVPixelFormat>(s.frame->format), w, h,
                                  AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
  if (!s.scaler) return false;
  out = CBitmap32::SolidColor(w, h, 0);
  uint8_t* planes[4] = {reinterpret_cast<uint8_t*>(out.Pixels()), nullptr, nullptr, nullptr};
  int strides[4] = {w * 4, 0, 0, 0};
  sws_scale(s.scaler, s.frame->data, s.frame->linesize, 0, h, planes, strides);
  // BGRA bytes are 0xAARRGGBB values on this machine, as the images hold them.
  const AVRational base = s.format->streams[s.stream]->time_base;
  const int64_t pts = s.frame->best_effort_timestamp == AV_NOPTS_VALUE ? 0 : s.frame->best_effort_timestamp;
  milliseconds = static_cast<double>(pts) * av_q2d(base) * 1000.0;
  av_frame_unref(s.frame);
  return true;
}

bool VideoDecoder::Rewind() {
  if (!state_) return false;
  State& s = *state_;
  if (av_seek_frame(s.format, s.stream, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
  avcodec_flush_buffers(s.codec);
  s.draining = false;
  return true;
}

}  // namespace hearth
