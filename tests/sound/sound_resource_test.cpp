// Sound resources: the section in the game file, decoding every file kind, and data
// that cannot be decoded or read.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/sections.h"
#include "sound/decoder.h"
#include "sound/midi_stream.h"
#include "sound/sound.h"
#include "sound/sound_engine.h"
#include "sound_data.h"
#include "test_support.h"

namespace hearth {
namespace {

// The fixture stops the engine and clears the sound list before and after each test, so every
// loaded section starts from an empty list.
struct SoundResources : ::testing::Test {
  void SetUp() override {
    StopSound();
    Sounds().Clear();
  }
  void TearDown() override {
    Sounds().Clear();
    StopSound();
  }
};

// False for a refused section, whether the reader says so or the stream runs out.
bool Loads(std::vector<uint8_t> bytes) {
  // Exceptions from LoadSounds, such as those from reading past the end, are folded into false.
  CStream s{std::move(bytes)};
  try {
    return LoadSounds(s);
  } catch (const std::exception&) {
    return false;
  }
}

// Writes the list as a sound section and rewinds, so the stream can be loaded straight away.
CStream Section(const ResourceList<CSound>& list) {
  CStream s;
  WriteSounds(s, list);
  s.Seek(0);
  return s;
}

TEST_F(SoundResources, SectionRoundTripKeepsEveryFieldAndEmptySlots) {
  ResourceList<CSound> list;
  auto a = std::make_unique<CSound>();
  a->Kind = kSoundBackground;
  a->FileType = ".wav";
  a->FileName = "a.wav";
  a->HasData = true;
  a->Data = test::Wav();
  a->Effects = kEffectEcho | kEffectReverb;
  a->Volume = 0.75;
  a->Pan = -0.25;
  a->Preload = false;
  list.Add("snd_a", std::move(a));
  // The empty slot keeps index 1 free, so snd_b lands at index 2.
  list.AddEmpty();
  auto b = std::make_unique<CSound>();
  b->Kind = kSoundMultimedia;
  b->FileType = ".mp3";
  // snd_b carries no data, which checks that HasData false survives the round trip.
  list.Add("snd_b", std::move(b));

  CStream first = Section(list);
  ASSERT_TRUE(LoadSounds(first));
  // Loading consumes the whole section and leaves no bytes behind.
  EXPECT_EQ(first.Remaining(), 0);
  ASSERT_EQ(Sounds().Count(), 3);
  EXPECT_FALSE(SoundExists(1));
  const CSound* read = GetSound(0);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(SoundName(0), "snd_a");
  EXPECT_EQ(read->Kind, kSoundBackground);
  EXPECT_EQ(read->FileName, "a.wav");
  EXPECT_EQ(read->Data, test::Wav());
  EXPECT_EQ(read->Effects, kEffectEcho | kEffectReverb);
  EXPECT_EQ(read->Volume, 0.75);
  EXPECT_EQ(read->Pan, -0.25);
  EXPECT_FALSE(read->Preload);
  EXPECT_FALSE(GetSound(2)->HasData);
  EXPECT_EQ(FindSound("snd_b"), 2);
  // Name lookup is case sensitive.
  EXPECT_EQ(FindSound("SND_B"), -1);
  EXPECT_EQ(SoundName(7), "<undefined>");
  // Writing the loaded list again must reproduce the first section byte for byte.
  EXPECT_EQ(Section(Sounds()).Bytes(), first.Bytes());
}

TEST_F(SoundResources, WrongVersionsAndCutOffDataAreRefused) {
  ResourceList<CSound> list;
  auto a = std::make_unique<CSound>();
  a->HasData = true;
  a->Data = test::Wav();
  list.Add("snd", std::move(a));
  // good is the reference section, and each case below corrupts a copy of it.
  const std::vector<uint8_t> good = Section(list).Bytes();

  ASSERT_TRUE(Loads(good));
  std::vector<uint8_t> section = good;
  section[0] = 0x91;  // section version 401
  EXPECT_FALSE(Loads(section));
  section = good;
  section[4 * 4 + 3] = 0x59;  // the record version after version, count, flag and "snd": 601
  EXPECT_FALSE(Loads(section));
  // Every cut-off length fails cleanly: false or a stream error, never a crash.
  for (size_t length = 0; length < good.size(); length += 7) {
    EXPECT_FALSE(Loads(std::vector<uint8_t>(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(length)))) << length;
  }
}

TEST_F(SoundResources, EveryFileKindDecodesToStereoFrames) {
  struct Case {
    const char* type;
    int format;
    int rate, channels;
  } cases[] = {
      {".wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1},
      {".wav", SF_FORMAT_WAV | SF_FORMAT_PCM_U8, 11025, 2},
      {".aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_24, 44100, 2},
      {".flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 48000, 1},
      {".ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2},
      {".mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, 44100, 2},
  };
  for (const Case& c : cases) {
    // Makes half a second of sine at amplitude 0.5 in each format. Empty bytes mean libsndfile
    // could not encode that format, which fails the test.
    const auto bytes = test::EncodedSine(c.format, c.rate, c.channels, 0.5);
    ASSERT_FALSE(bytes.empty()) << c.type;
    std::string error;
    // The check after this call expects the decoded rate to stay the file's own rate, even though
    // kMixRate is passed in.
    const auto pcm = DecodeSound(bytes, c.type, kMixRate, error);
    ASSERT_NE(pcm, nullptr) << c.type << ": " << error;
    EXPECT_EQ(pcm->rate, c.rate) << c.type;
    // Compressed formats add some padding frames.
    EXPECT_NEAR(static_cast<double>(pcm->Frames()) / c.rate, 0.5, 0.1) << c.type;
    // Takes the largest positive sample and checks it against the 0.5 amplitude, with room for
    // lossy codecs.
    const float peak = *std::max_element(pcm->samples.begin(), pcm->samples.end());
    EXPECT_NEAR(peak, 0.5, 0.08) << c.type;
  }
}

TEST_F(SoundResources, MidiIsSynthesisedAtTheTempoItIsGiven) {
  if (FindSoundFont().empty()) GTEST_SKIP() << "no General MIDI sound font installed";
  std::string error;
  const auto pcm = DecodeSound(test::Midi(), ".mid", kMixRate, error);
  ASSERT_NE(pcm, nullptr) << error;
  ASSERT_NE(pcm->midi, nullptr);
  EXPECT_EQ(pcm->rate, kMixRate);
  // Frames until the song has ended, and its loudest sample in the first half second.
  const auto play = [&](double tempo, float& peak) {
    pcm->midi->Start(false, tempo);
    std::vector<float> block(2 * MidiStream::kMidiBlock);
    int64_t frames = 0;
    peak = 0;
    for (bool on = true; on && frames < 10 * kMixRate; frames += MidiStream::kMidiBlock) {
      // The buffer is cleared before each block, so the peak reads only what this block's Render
      // left in it.
      std::fill(block.begin(), block.end(), 0.0f);
      on = pcm->midi->Render(block.data(), MidiStream::kMidiBlock);
      // The peak is taken only from blocks that start in the first half second, while the note is
      // on.
      if (frames < kMixRate / 2) {
        for (float x : block) peak = std::max(peak, std::abs(x));
      }
    }
    return frames;
  };
  float peak = 0;
  const int64_t normal = play(1, peak);
  EXPECT_GT(peak, 0.01f);
  // The note of half a second and its release; played again, from the start.
  EXPECT_GT(normal, kMixRate / 2);
  EXPECT_LT(normal, 8 * kMixRate);
  // Starting again replays the song from the beginning and gives the same frame count.
  EXPECT_EQ(play(1, peak), normal);
  // At twice the tempo the note lasts a quarter of a second.
  const int64_t fast = play(2, peak);
  EXPECT_GT(peak, 0.01f);
  // At twice the tempo, the half-second note shortens by a quarter second. Only the difference is
  // checked, because the release stays the same length.
  EXPECT_NEAR(static_cast<double>(normal - fast) / kMixRate, 0.25, 0.06);
  // Looping, it starts over and sounds on long after its single length.
  pcm->midi->Start(true, 2);
  std::vector<float> block(2 * MidiStream::kMidiBlock);
  float late = 0;
  for (int64_t frames = 0; frames < 2 * normal; frames += MidiStream::kMidiBlock) {
    std::fill(block.begin(), block.end(), 0.0f);
    ASSERT_TRUE(pcm->midi->Render(block.data(), MidiStream::kMidiBlock));
    if (frames >= normal + kMixRate / 4) {
      for (float x : block) late = std::max(late, std::abs(x));
    }
  }
  EXPECT_GT(late, 0.01f);
  pcm->midi->Stop();
  // After Stop, Render returns false.
  EXPECT_FALSE(pcm->midi->Render(block.data(), MidiStream::kMidiBlock));
}

TEST_F(SoundResources, UndecodableDataIsSilentWithOneWarning) {
  struct Case {
    std::vector<uint8_t> bytes;
    const char* type;
  } cases[] = {
      {{}, ".wav"},
      {{'R', 'I', 'F', 'F', 1, 2, 3}, ".wav"},
      {std::vector<uint8_t>(4096, 0xAB), ".ogg"},
      {{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0}, ".mid"},
  };
  // Each bad input must fail with a message: empty data, a cut-off RIFF header, noise labelled as
  // Ogg, and a cut-off MIDI header.
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(DecodeSound(c.bytes, c.type, kMixRate, error), nullptr) << c.type;
    EXPECT_FALSE(error.empty()) << c.type;
  }
  CSound sound;
  sound.HasData = true;
  sound.Data = {'n', 'o', 'i', 's', 'e'};
  sound.FileType = ".wav";
  sound.WarningName = "snd_noise";
  testing::internal::CaptureStderr();
  // The second call returns -1 again without a second warning, so the failure is remembered.
  EXPECT_EQ(sound.EnsureSample(), -1);
  EXPECT_EQ(sound.EnsureSample(), -1);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("\"snd_noise\""), std::string::npos) << err;
  // The first and last match fall at the same place only if the name was printed once.
  EXPECT_EQ(err.find("snd_noise"), err.rfind("snd_noise")) << "warned twice: " << err;
}

}  // namespace
}  // namespace hearth
