/*
 * Implements the game's cd_ functions and MCI_command as MCI command strings passed to MciCommand,
 * whose reply is text. Helpers open the device before each query, and they switch the time format
 * between tmsf and milliseconds depending on whether the value wanted is a track or a time. Number
 * replies are turned into integers by ReplyNumber. MciCommand here returns an empty string, so
 * CdPresent is false and each function takes its not-present path.
 */
#include "sound/cd_audio.h"

#include "code/builtin.h"

namespace hearth {

namespace {

// The CD audio device has no state of its own here: every command of a game goes to
// a drive that is not there.
bool CdPlaying() {
  // Every helper opens the device itself, so queries work without a prior cd_init.
  MciCommand("open cdaudio");
  return CdPresent() && MciCommand("status cdaudio mode") == "playing";
}

int64_t CdNumber() {
  MciCommand("open cdaudio");
  return CdPresent() ? ReplyNumber(MciCommand("status cdaudio number of tracks")) : 0;
}

int64_t CdTrack() {
  MciCommand("open cdaudio");
  MciCommand("set cdaudio time format tmsf wait");
  // In tmsf format the position reply starts with the two-digit track, so "03:01:20:00" gives 3.
  return CdPresent() ? ReplyNumber(MciCommand("status cdaudio position").substr(0, 2)) : 0;
}

// A query in milliseconds: the device is switched back to tracks afterwards.
int64_t MillisecondQuery(const std::string& query) {
  MciCommand("open cdaudio");
  MciCommand("set cdaudio time format milliseconds wait");
  const int64_t result = CdPresent() ? ReplyNumber(MciCommand(query)) : 0;
  // The format is switched back to tmsf so later track queries read the position in the format
  // they expect.
  MciCommand("set cdaudio time format tmsf wait");
  return result;
}

void SimpleCommand(const char* command) {
  // Plain commands are sent only when a disc is present.
  if (CdPresent()) MciCommand(command);
}

}  // namespace

std::string MciCommand(std::string_view) { return {}; }

// Every digit is collected and everything else is skipped, so "02:15" gives 215 and "abc" gives 0.
int64_t ReplyNumber(std::string_view text) {
  int64_t n = 0;
  for (char c : text) {
    // Near the int64 limit, further digits are dropped instead of overflowing.
    if (c >= '0' && c <= '9' && n < INT64_MAX / 10 - 10) n = n * 10 + (c - '0');
  }
  return n;
}

bool CdPresent() {
  // Only the exact reply "true" counts as present.
  MciCommand("open cdaudio");
  return MciCommand("status cdaudio media present") == "true";
}

void RegisterCdFunctions() {
  RegisterFunctions("cd", {
      Builtin("cd_init",
              [] {
                MciCommand("close cdaudio");
                MciCommand("open cdaudio");
              }),
      Builtin("cd_present", [] { return CdPresent(); }),
      Builtin("cd_number", [] { return CdNumber(); }),
      Builtin("cd_playing", [] { return CdPlaying(); }),
      Builtin("cd_paused",
              [] {
                MciCommand("open cdaudio");
                if (!CdPresent()) return false;
                // A stopped disc counts as paused too; the mode is queried again for the second
                // test.
                return MciCommand("status cdaudio mode") == "paused" || MciCommand("status cdaudio mode") == "stopped";
              }),
      Builtin("cd_track", [] { return CdTrack(); }),
      Builtin("cd_length", [] { return MillisecondQuery("status cdaudio length wait"); }),
      Builtin("cd_track_length",
              [](int32_t n) -> int64_t {
                MciCommand("open cdaudio");
                // Valid track numbers run from 1 to the track count.
                if (n <= 0 || n > CdNumber()) return 0;
                return MillisecondQuery("status cdaudio length track " + std::to_string(n));
              }),
      Builtin("cd_position", [] { return MillisecondQuery("status cdaudio position"); }),
      Builtin("cd_track_position",
              [] {
                MciCommand("open cdaudio");
                MciCommand("set cdaudio time format tmsf wait");
                if (!CdPresent()) return int64_t{0};
                const std::string p = MciCommand("status cdaudio position");
                auto part = [&](size_t from) { return from < p.size() ? ReplyNumber(p.substr(from, 2)) : 0; };
                // The tmsf reply is "tt:mm:ss:ff", so characters 3–4 are minutes and 6–7 are
                // seconds. For "02:03:15:00" the result is 60000*3 + 1000*15 = 195000. A short
                // reply makes the missing parts 0.
                return 60000 * part(3) + 1000 * part(6);
              }),
      Builtin("cd_play",
              [](int32_t first, int32_t last) {
                if (!CdPresent()) return;
                MciCommand("set cdaudio time format tmsf wait");
                // An inverted range does nothing; a first track of 0 or less starts at track 1.
                if (last < first) return;
                if (first <= 0) first = 1;
                if (last < CdNumber()) {
                  // The end is given as the start of track last + 1; when last is at or past the
                  // track count, play runs from first with no end.
                  MciCommand("play cdaudio from " + std::to_string(first) + " to " + std::to_string(last + 1));
                } else {
                  MciCommand("play cdaudio from " + std::to_string(first));
                }
              }),
      Builtin("cd_stop", [] { SimpleCommand("stop cdaudio"); }),
      Builtin("cd_pause", [] { SimpleCommand("pause cdaudio"); }),
      Builtin("cd_resume", [] { SimpleCommand("play cdaudio"); }),
      Builtin("cd_set_position",
              [](int32_t ms) {
                if (!CdPresent()) return;
                MciCommand("set cdaudio time format milliseconds wait");
                // A playing disc is told to play from the new point and a stopped one only seeks,
                // so the playing state is kept.
                MciCommand((CdPlaying() ? "play cdaudio from " : "seek cdaudio to ") + std::to_string(ms));
                MciCommand("set cdaudio time format tmsf");
              }),
      Builtin("cd_set_track_position",
              [](int32_t ms) {
                if (!CdPresent()) return;
                const int64_t t = CdTrack();
                if (t <= 0) return;
                // The position is built as track:minutes:seconds, so 95000 ms in track 2 gives
                // "2:1:35".
                const std::string p = std::to_string(t) + ":" + std::to_string(ms / 60000) + ":" +
                                      std::to_string((ms % 60000) / 1000);
                MciCommand("set cdaudio time format tmsf wait");
                MciCommand((CdPlaying() ? "play cdaudio from " : "seek cdaudio to ") + p);
                MciCommand("set cdaudio time format tmsf");
              }),
      Builtin("cd_open_door",
              [] {
                MciCommand("open cdaudio");
                // The device is opened first, as for the queries, so the door commands also work
                // without cd_init.
                MciCommand("set cdaudio door open");
              }),
      Builtin("cd_close_door",
              [] {
                MciCommand("open cdaudio");
                MciCommand("set cdaudio door closed");
              }),
      Builtin("MCI_command", [](std::string_view command) { return MciCommand(command); }),
  });
}

}  // namespace hearth
