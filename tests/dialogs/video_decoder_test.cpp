// A tiny lossless video made here with the same libraries, then decoded frame by frame.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include "dialogs/video_decoder.h"
#include "test_support.h"

namespace hearth {
namespace {

// Frame i is filled with colours[i] (0xRRGGBB); false when the encoder is missing.
bool WriteVideo(const std::string& file, int width, int height, const std::vector<uint32_t>& colours) {
  // FFV1 is lossless, so each decoded pixel must equal the colour written. Without that encoder
  // the helper returns false before allocating anything.
  const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_FFV1);
  if (!codec) return false;
  AVFormatContext* format = nullptr;
  if (avformat_alloc_output_context2(&format, nullptr, "matroska", file.c_str()) < 0) return false;
  AVStream* stream = avformat_new_stream(format, nullptr);
  AVCodecContext* ctx = avcodec_alloc_context3(codec);
  ctx->width = width;
  ctx->height = height;
  ctx->pix_fmt = AV_PIX_FMT_BGR0;
  ctx->time_base = AVRational{1, 25};
  // Some containers keep codec headers outside the packets and need this flag. It only takes
  // effect if it is set before avcodec_open2 below.
  if (format->oformat->flags & AVFMT_GLOBALHEADER) ctx->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  // From here on, ok gates each step by short-circuit. After the first failure the later steps are
  // skipped, but the frees at the end still run.
  bool ok = avcodec_open2(ctx, codec, nullptr) >= 0 && avcodec_parameters_from_context(stream->codecpar, ctx) >= 0;
  // The muxer may replace this time base when it writes the header, so drain rescales each packet.
  // Frame i at pts i in 1/25 s becomes 40 * i ms, the spacing the decoding test expects.
  stream->time_base = ctx->time_base;
  ok = ok && avio_open(&format->pb, file.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(format, nullptr) >= 0;
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  frame->format = ctx->pix_fmt;
  frame->width = width;
  frame->height = height;
  // Alignment 0 lets the library pad rows, so a row may be longer than width * 4 bytes. That is
  // why the fill steps from row to row by linesize.
  ok = ok && av_frame_get_buffer(frame, 0) >= 0;
  auto drain = [&] {
    while (avcodec_receive_packet(ctx, packet) == 0) {
      av_packet_rescale_ts(packet, ctx->time_base, stream->time_base);
      packet->stream_index = stream->index;
      av_interleaved_write_frame(format, packet);
    }
  };
  for (size_t i = 0; ok && i < colours.size(); ++i) {
    ok = av_frame_make_writable(frame) >= 0;
    for (int y = 0; y < height; ++y) {
      // BGR0 stores four bytes per pixel, blue first. On a little-endian machine the uint32
      // 0xRRGGBB lands as B, G, R, 0, which matches that layout.
      auto* row = reinterpret_cast<uint32_t*>(frame->data[0] + y * frame->linesize[0]);
      for (int x = 0; x < width; ++x) row[x] = colours[i];
    }
    frame->pts = static_cast<int64_t>(i);
    ok = ok && avcodec_send_frame(ctx, frame) >= 0;
    drain();
  }
  // A null frame switches the encoder to draining, and the second drain collects the packets it
  // still holds.
  avcodec_send_frame(ctx, nullptr);
  drain();
  // The trailer is written only after full success, but the frees below run either way.
  if (ok) av_write_trailer(format);
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&ctx);
  if (format->pb) avio_closep(&format->pb);
  avformat_free_context(format);
  return ok;
}

TEST(VideoDecoder, DecodesEveryFrameInOrderAndRewinds) {
  test::TempDir dir;
  const std::string file = (dir / "tiny.mkv").string();
  const std::vector<uint32_t> colours = {0xFF0000, 0x00FF00, 0x0000FF};
  ASSERT_TRUE(WriteVideo(file, 16, 8, colours));
  VideoDecoder video;
  ASSERT_TRUE(video.Open(file));
  EXPECT_EQ(video.Width(), 16);
  EXPECT_EQ(video.Height(), 8);
  CBitmap32 frame;
  double ms = -1;
  for (size_t i = 0; i < colours.size(); ++i) {
    ASSERT_TRUE(video.NextFrame(frame, ms)) << i;
    EXPECT_EQ(frame.Width(), 16);
    EXPECT_EQ(frame.Pixel(3, 5) & 0xFFFFFF, colours[i]) << i;
    // At 25 frames a second, frame i starts at 40 * i ms. The 1 ms of slack allows for rounding in
    // the container's timestamps.
    EXPECT_NEAR(ms, 40.0 * static_cast<double>(i), 1.0);
  }
  // Only three frames were written, so a fourth call reaches the end of the stream. Rewind must
  // then restart at the first, red frame.
  EXPECT_FALSE(video.NextFrame(frame, ms));
  ASSERT_TRUE(video.Rewind());
  ASSERT_TRUE(video.NextFrame(frame, ms));
  EXPECT_EQ(frame.Pixel(0, 0) & 0xFFFFFF, colours[0]);
}

TEST(VideoDecoder, RefusesFilesWithoutVideo) {
  test::TempDir dir;
  test::WriteFile(dir / "not_a_video.mkv", {'h', 'e', 'l', 'l', 'o'});
  VideoDecoder video;
  // Bytes that are not a video and a file that does not exist both fail Open. A decoder that was
  // never opened yields no frame.
  EXPECT_FALSE(video.Open((dir / "not_a_video.mkv").string()));
  EXPECT_FALSE(video.Open((dir / "missing.mkv").string()));
  CBitmap32 frame;
  double ms = 0;
  EXPECT_FALSE(video.NextFrame(frame, ms));
}

// The runner opens the video libraries itself when a video first plays: a game that shows
// one in a window goes on after it, with no message about the file.
TEST(VideoGame, ShowsAVideoInTheRunnersWindow) {
  // The runner needs an X display, which xvfb-run provides; without it the test is skipped rather
  // than failed.
  if (!test::OnPath("xvfb-run")) GTEST_SKIP() << "no xvfb-run";
  test::TempDir dir;
  const std::string video = (dir / "clip.mkv").string();
  ASSERT_TRUE(WriteVideo(video, 16, 8, {0xFF0000, 0x00FF00, 0x0000FF}));
  const auto text = [](const std::string& s) { return std::vector<uint8_t>(s.begin(), s.end()); };
  std::filesystem::create_directories(dir / "game/objects/shower");
  test::WriteFile(dir / "game/game.json", text(R"({"format": "hearth-project 1", "game_id": 7401,
                                                   "last_instance_id": 100001, "objects": ["shower"],
                                                   "rooms": ["first"]})"));
  test::WriteFile(dir / "game/objects/shower.json", text(R"({"events": [{"type": "create", "code": "create.hsc"}]})"));
  // The create event plays the clip, then prints a line and ends the game. The printed line
  // therefore shows that the game went on after the video.
  test::WriteFile(
      dir / "game/objects/shower/create.hsc",
      text("splash_show_video('" + video + "', false); show_debug_message('after the video'); game_end();"));
  std::filesystem::create_directories(dir / "game/rooms");
  test::WriteFile(dir / "game/rooms/first.json",
                  text(R"({"instances": [{"object": "shower", "x": 0, "y": 0, "id": 100001}]})"));
  // A message box would wait for an answer: the time limit turns that into a failure.
  const test::RunResult r =
      test::RunProgramCapture("/usr/bin/env",
                              {"timeout", "120", "xvfb-run", "-a", "-f", (dir / ".Xauthority").string(), "-s",
                               "-screen 0 800x600x24", test::HearthExecutable(), (dir / "game").string()},
                              {"SDL_VIDEODRIVER=x11", "SDL_AUDIODRIVER=dummy",
                               // The X libraries keep a few allocations for the life of the process.
                               std::string("LSAN_OPTIONS=suppressions=") + HEARTH_SOURCE_DIR + "/tests/lsan.supp"});
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_NE(r.out.find("after the video"), std::string::npos) << r.out << r.err;
  // A game that could not open the clip would report it as missing, so that text must be absent
  // from the error output.
  EXPECT_EQ(r.err.find("Video file not found"), std::string::npos) << r.err;
}

}  // namespace
}  // namespace hearth
