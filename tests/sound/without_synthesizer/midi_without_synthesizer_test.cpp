// MIDI when the synthesizer library cannot be opened. This program builds the MIDI code to
// open a library that does not exist: a song is refused with the reason, as an
// undecodable sound is, and the other sounds still decode.
#include <gtest/gtest.h>

#include <cstdlib>

#include "sound/decoder.h"
#include "sound/sound_engine.h"
#include "sound_data.h"

namespace hearth {
namespace {

struct MidiWithoutSynthesizer : ::testing::Test {
  // Any file that exists passes for the sound font: the library is what is missing here.
  void SetUp() override { setenv("HEARTH_SOUNDFONT", "/proc/self/exe", 1); }
  void TearDown() override { unsetenv("HEARTH_SOUNDFONT"); }
};

TEST_F(MidiWithoutSynthesizer, ASongIsRefusedWithTheReasonAndOtherSoundsStillDecode) {
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string error;
    EXPECT_EQ(DecodeSound(test::Midi(), ".mid", kMixRate, error), nullptr) << attempt;
    EXPECT_NE(error.find("MIDI synthesizer"), std::string::npos) << error;
    EXPECT_NE(error.find(HEARTH_ABSENT_SYNTHESIZER), std::string::npos) << error;
  }
  std::string error;
  const auto wav = test::EncodedSine(SF_FORMAT_WAV | SF_FORMAT_PCM_16, 22050, 1, 0.5);
  EXPECT_NE(DecodeSound(wav, ".wav", kMixRate, error), nullptr) << error;
}

}  // namespace
}  // namespace hearth
