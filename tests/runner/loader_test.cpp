/*
 * Drives the game loader end to end on byte images built by the game writer. It checks what lands
 * in the shared runner state, the progress reports, and the exact message shown for each way a
 * file can fail. The Loader fixture wraps every load in a message capture, so a test compares the
 * last text a user would see, and the fixture checks that loading succeeded exactly when no
 * message appeared. Other tests place a container behind an executable image, scramble a
 * hand-built main block to pin where unscrambling begins, and round-trip the settings record with
 * and without its optional images.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "game_writer.h"
#include "runner/game_loader.h"
#include "base/runner_state.h"
#include "base/scramble.h"
#include "base/sections.h"
#include "test_support.h"

namespace hearth {
namespace {

using test::MessageCapture;
using test::TempDir;

class Loader : public ::testing::Test {
 protected:
  // Runs before each test of this fixture, so every load here sees the headless option set on the
  // shared runner.
  void SetUp() override { Runner().options.headless = true; }

  // Loads the bytes as a game file and returns the message shown ("" on success).
  std::string Load(const std::vector<uint8_t>& bytes, bool* ok = nullptr) {
    MessageCapture capture;
    // The stream gets its own copy of the bytes, leaving the caller's vector untouched.
    CStream file{std::vector<uint8_t>(bytes)};
    const bool loaded = LoadGameFromStream(file);
    if (ok) *ok = loaded;
    // Loading must succeed exactly when nothing was shown; on a mismatch the last message is
    // printed with the failure.
    EXPECT_EQ(loaded, capture.messages().empty()) << capture.last();
    return capture.last();
  }

  static std::vector<uint8_t> Bytes(const GameFileContents& game) { return WriteGameFile(game).Bytes(); }
};

TEST_F(Loader, ReadsAWholeGame) {
  GameFileContents game;
  game.debug = true;
  game.gameId = -123456;
  // A recognisable GUID, bytes 0, 7, 14 up to 105, so a reordering or truncation on load shows in
  // the comparison.
  for (int i = 0; i < 16; ++i) game.gameGuid[i] = static_cast<uint8_t>(i * 7);
  game.settings.Scaling = -1;
  game.settings.ConstantNames = {"speed", "title"};
  game.settings.ConstantValues = {"4", "\"hello\""};
  game.SetSection(Section::RoomOrder, [] {
    CStream s;
    WriteRoomOrder(s, {3, 1, 2});
    return s;
  }());
  std::vector<std::pair<int, std::string>> progress;
  // Collects every progress report, percentage and message, in the order the loader sends them.
  SetProgressListener([&](int percent, std::string_view message) { progress.emplace_back(percent, message); });
  bool ok = false;
  EXPECT_EQ(Load(Bytes(game), &ok), "");
  // The listener captures a local vector by reference, so it is removed before the test can
  // return.
  SetProgressListener(nullptr);
  ASSERT_TRUE(ok);
  EXPECT_TRUE(Runner().DebugFlag);
  EXPECT_EQ(Runner().GameId, -123456);
  EXPECT_EQ(Runner().GameGuid, game.gameGuid);
  EXPECT_EQ(Runner().GameSettings.Scaling, -1);
  EXPECT_EQ(Runner().GameSettings.ConstantValues[1], "\"hello\"");
  EXPECT_EQ(Runner().RoomOrder, (std::vector<int32_t>{3, 1, 2}));
  // Fifteen reports; the first says 1 percent and the second 0, so the percentages are not
  // required to rise.
  ASSERT_EQ(progress.size(), 15u);
  EXPECT_EQ(progress[0], (std::pair<int, std::string>{1, "Reading data"}));
  EXPECT_EQ(progress[1], (std::pair<int, std::string>{0, "Loading extension packages"}));
  EXPECT_EQ(progress[14], (std::pair<int, std::string>{49, "Loading room order"}));
}

TEST_F(Loader, EveryFailureHasItsMessage) {
  const std::vector<uint8_t> good = Bytes(GameFileContents{});
  auto withInt = [&](size_t offset, int32_t value) {
    std::vector<uint8_t> b = good;
    // Overwrites four bytes at the offset, low byte first; for example 0x01020304 at offset 4
    // becomes bytes 04 03 02 01 at offsets 4 to 7.
    for (int i = 0; i < 4; ++i) b[offset + i] = static_cast<uint8_t>(static_cast<uint32_t>(value) >> (8 * i));
    return b;
  };
  // Dropping the last ten bytes leaves the main block short.
  std::vector<uint8_t> truncated(good.begin(), good.end() - 10);
  std::vector<uint8_t> damaged = good;
  // Flipping bits of the byte thirty from the end damages data inside the compressed block while
  // keeping the file length.
  damaged[damaged.size() - 30] ^= 0x5a;

  GameFileContents noRooms;
  noRooms.SetSection(Section::RoomOrder, [] {
    CStream s;
    WriteRoomOrder(s, {});
    return s;
  }());
  GameFileContents unknownSprites;  // a section this build cannot read yet, or a bad version
  unknownSprites.SetSection(Section::Paths, [] {
    CStream s;
    // An empty resource section with version 999, stored in place of the paths section.
    WriteEmptyResourceSection(s, 999);
    return s;
  }());

  const struct {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* message;
  } cases[] = {
      {"empty file", {}, "Failed to load the game data. File seems corrupted."},
      {"wrong magic", withInt(0, 1234), "Error: Not a valid game file."},
      {"wrong version", withInt(4, 15561098), "Error: Wrong version number."},
      {"settings version", withInt(12, 701), "Error: Error in resource data."},
      {"truncated main block", truncated, "Failed to load the game data. File seems corrupted."},
      {"damaged compressed block", damaged, "Failed to load the game data. File seems corrupted."},
      {"empty room order", Bytes(noRooms), "Error: Error in resource data."},
      {"section version", Bytes(unknownSprites), "Error: Error in resource data."},
  };
  for (const auto& c : cases) {
    // ok starts true, so the check below passes only if the load itself reports failure.
    bool ok = true;
    EXPECT_EQ(Load(c.bytes, &ok), c.message) << c.name;
    EXPECT_FALSE(ok) << c.name;
  }
}

TEST_F(Loader, UnreadableFile) {
  TempDir dir;
  // A missing file and a directory must both fail with the same message.
  for (const auto& path : {dir / "missing.game", dir.path()}) {
    MessageCapture capture;
    EXPECT_FALSE(LoadGameFile(path.string()));
    EXPECT_EQ(capture.last(), "Error: Cannot read the game file.");
  }
}

TEST_F(Loader, TrailerPlacesTheContainer) {
  const CStream container = WriteGameFile(GameFileContents{});
  const std::vector<uint8_t> exe(1000, 0x90);
  // The executable image is 1000 bytes of 0x90, so the container must be found at offset 1000.
  std::vector<uint8_t> standalone = MakeStandaloneGame(exe, container);
  CStream file{std::vector<uint8_t>(standalone)};
  EXPECT_EQ(LocateGameData(file), 1000);
  EXPECT_EQ(file.Size(), static_cast<int64_t>(exe.size() + container.Bytes().size()));
  EXPECT_EQ(Load(standalone), "");

  // No trailer: the container starts at 0.
  CStream plain{std::vector<uint8_t>(container.Bytes())};
  EXPECT_EQ(LocateGameData(plain), 0);

  // A file that ends exactly where the container starts cannot supply the magic.
  EXPECT_EQ(Load(MakeStandaloneGame(exe, CStream{})), "Failed to load the game data. File seems corrupted.");

  // A trailer that points beyond the file: the file is too short.
  std::vector<uint8_t> shortFile = MakeStandaloneGame(exe, container);
  shortFile[shortFile.size() - 16 + 3] = 0x7f;
  // This case is reported as an invalid game file, not as corruption.
  EXPECT_EQ(Load(shortFile), "Error: Not a valid game file.");
}

TEST_F(Loader, UnscramblingStartsAfterTheFirstByteBehindThePreamble) {
  // With no filler the preamble is 12 bytes; byte 12 is stored as it is and
  // unscrambling starts at 13.
  GameFileContents game;
  // With both fill counts zero the preamble is exactly three integers: the two counts and the
  // seed.
  game.fillCount1 = 0;
  game.fillCount2 = 0;
  game.gameId = 0x11223344;
  CStream main;
  main.WriteInteger(0);
  main.WriteInteger(0);
  main.WriteInteger(777);  // seed
  CStream rest;
  // Written little-endian, so its low byte 0xAB is the byte at position 12.
  rest.WriteInteger(0x000000AB);  // reserved
  rest.WriteInteger(game.gameId);
  rest.WriteBytes(game.gameGuid.data(), 16);
  // One empty section per section number, in numbering order, so the loader finds every section it
  // reads.
  for (int i = 0; i < kSectionCount; ++i) {
    CStream section = EmptySection(static_cast<Section>(i));
    rest.WriteBytes(section.Data(), section.Bytes().size());
  }
  main.WriteBytes(rest.Data(), rest.Bytes().size());
  // Scrambles from position 13 to the end, as a length of 0 does in the scramble tests, using the
  // seed 777 written in the preamble.
  ScrambleBytesPositional(main, 777, 13, 0);
  EXPECT_EQ(main.Data()[12], 0xAB);

  main.Seek(0);
  MessageCapture capture;
  // A correct game id shows the loader left byte 12 alone and unscrambled only from 13 on.
  EXPECT_TRUE(LoadSections(main)) << capture.last();
  EXPECT_EQ(Runner().GameId, 0x11223344);
}

TEST(Settings, ProgressBarImagesArePresentOnlyWithTheBar) {
  RawBitmap image{2, 2, {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF}};
  // with carries two of the images and no front image, withoutImages keeps all defaults, and noBar
  // turns the bar off so its image flags are not written.
  GameSettingsRecord with;
  with.ProgressBarBack = image;
  with.LoadingImage = image;
  GameSettingsRecord withoutImages;
  GameSettingsRecord noBar;
  noBar.ShowProgressBar = false;
  noBar.KeyEscEnds = false;
  noBar.LoadingAlpha = 128;

  CStream a, b, c;
  WriteGameSettings(a, with);
  WriteGameSettings(b, withoutImages);
  WriteGameSettings(c, noBar);
  // Eight bytes is two four-byte integers, which noBar leaves out.
  EXPECT_EQ(b.Size() - c.Size(), 8);  // two absent flags are not written at all

  for (CStream* s : {&a, &b, &c}) {
    // A marker after each record shows whether a read consumed exactly the record.
    s->WriteInteger(4242);  // what follows the record
    s->Seek(0);
  }
  GameSettingsRecord back;
  ASSERT_TRUE(ReadGameSettings(a, back));
  ASSERT_TRUE(back.ProgressBarBack && back.LoadingImage);
  EXPECT_FALSE(back.ProgressBarFront);
  EXPECT_EQ(back.LoadingImage->pixels, image.pixels);
  EXPECT_EQ(a.ReadInteger(), 4242);
  ASSERT_TRUE(ReadGameSettings(c, back));
  EXPECT_FALSE(back.ShowProgressBar);
  EXPECT_FALSE(back.KeyEscEnds);
  EXPECT_EQ(back.LoadingAlpha, 128);
  EXPECT_EQ(c.ReadInteger(), 4242);

  // Another version reads nothing more and leaves the defaults.
  CStream bad;
  // Version 703 is not accepted; the integer after it must stay unread.
  bad.WriteInteger(703);
  bad.WriteInteger(1);
  bad.Seek(0);
  back.Scaling = 5;
  EXPECT_FALSE(ReadGameSettings(bad, back));
  // The failed read has put the default 100 back over the 5 set just before it.
  EXPECT_EQ(back.Scaling, 100);
  // Only the four-byte version was consumed.
  EXPECT_EQ(bad.Position(), 4);
}

}  // namespace
}  // namespace hearth
