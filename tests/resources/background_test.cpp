/*
 * Tests the background resource: the shared list that LoadBackgrounds fills from a stream written
 * by WriteBackgrounds, backgrounds made from a colour, a gradient or a bitmap file, and the
 * indexed functions that add, duplicate, delete, replace and assign entries. The fixture empties
 * the shared Backgrounds() list before and after each test, so indexes start at 0 in every test.
 * Textures come from whatever TextureMaker is installed; one test installs counting callbacks and
 * puts the previous maker back at the end.
 */
#include <gtest/gtest.h>

#include "image_fixtures.h"
#include "resources/background.h"
#include "resources/texture_maker.h"
#include "test_support.h"

namespace hearth {
namespace {

class BackgroundTest : public ::testing::Test {
 protected:
  void SetUp() override { Backgrounds().Clear(); }
  void TearDown() override { Backgrounds().Clear(); }
  test::TempDir dir;
};

TEST_F(BackgroundTest, SectionRoundTripKeepsStoredAlpha) {
  ResourceList<CBackground> list;
  auto keyed = std::make_unique<CBackground>();
  // Pixel (1, 0) has the key colour '.', so after keying it is transparent, and the round trip
  // must keep that stored alpha of 0.
  keyed->CreateFromBitmap(test::PictureFrom({"#.", ".."}), true, false, true, false);
  list.Add("bg_keyed", std::move(keyed));
  // An entry with no image is written too, so that its round trip can be checked: no image, width
  // 0 and texture -1.
  list.Add("bg_none", std::make_unique<CBackground>());
  CStream s;
  WriteBackgrounds(s, list);
  // Rewind so that LoadBackgrounds reads from the start of what WriteBackgrounds wrote; it fills
  // the shared list that BackgroundGet and BackgroundFind read.
  s.Seek(0);
  ASSERT_TRUE(LoadBackgrounds(s));
  ASSERT_EQ(Backgrounds().Count(), 2);
  const CBackground* a = BackgroundGet(0);
  ASSERT_NE(a->Image(), nullptr);
  EXPECT_EQ(*a->Image(), *list.Get(0)->Image());
  EXPECT_EQ(a->Image()->Alpha(1, 0), 0);
  EXPECT_TRUE(a->Transparent());
  EXPECT_TRUE(a->Preload());
  const CBackground* none = BackgroundGet(1);
  EXPECT_EQ(none->Image(), nullptr);
  EXPECT_EQ(none->Width(), 0);
  EXPECT_EQ(none->Texture(), -1);
  EXPECT_EQ(BackgroundFind("bg_none"), 1);

  // A hand-built stream that LoadBackgrounds must reject by returning false; a thrown exception
  // would fail the test.
  CStream bad;
  bad.WriteInteger(400);
  bad.WriteInteger(1);
  bad.WriteBoolean(true);
  bad.WriteString("b");
  bad.WriteInteger(542);
  bad.Seek(0);
  EXPECT_FALSE(LoadBackgrounds(bad));
}

TEST_F(BackgroundTest, ColourAndGradientImages) {
  CBackground b;
  // 0x0000FF is in 0xBBGGRR order, so it is red, and the zero width is raised to one pixel.
  b.CreateColor(0, 3, 0x0000FF, false);
  EXPECT_EQ(b.Width(), 1);
  EXPECT_EQ(b.Height(), 3);
  EXPECT_EQ(b.Image()->Pixel(0, 2), test::kRed);
  b.CreateGradient(4, 1, 0x000000, 0xFFFFFF, 0, false);
  // Column 2 of a 4-wide black-to-white gradient lies halfway, 127.5, which rounds to 128.
  EXPECT_EQ(b.Image()->Pixel(2, 0) & 0xFF, 128u);
  EXPECT_FALSE(b.Transparent());
}

TEST_F(BackgroundTest, FileLoadingAndTheList) {
  test::WriteBmpFile(dir / "b.bmp", test::PictureFrom({"#.", ".."}));
  // A missing file returns -1 and adds nothing to the list.
  EXPECT_EQ(BackgroundAddFromFile(dir / "none.bmp", true, false, false, false), -1);
  EXPECT_EQ(Backgrounds().Count(), 0);
  const int i = BackgroundAddFromFile(dir / "b.bmp", true, false, false, false);
  ASSERT_EQ(i, 0);
  // An added entry gets a name made from a fixed prefix and its index.
  EXPECT_EQ(BackgroundGetName(i), "__newbackground0");
  // Pixel (1, 1) holds the key colour, so alpha 0 shows that the key was removed from the loaded
  // file.
  EXPECT_EQ(BackgroundGet(i)->Image()->Alpha(1, 1), 0);
  EXPECT_EQ(BackgroundDuplicate(i), 1);
  // Deleting index 0 leaves an empty slot there, and the duplicate stays at index 1.
  EXPECT_TRUE(BackgroundDelete(0));
  EXPECT_FALSE(BackgroundReplaceFromFile(0, dir / "none.bmp", false, false, false, false));
  EXPECT_TRUE(BackgroundExists(0));  // the empty slot received a background before loading failed
  EXPECT_TRUE(BackgroundAssign(0, 1));
  EXPECT_EQ(BackgroundGet(0)->Width(), 2);
  // Index 9 holds no background, so assigning from it fails.
  EXPECT_FALSE(BackgroundAssign(0, 9));
}

// Textures are made through the maker the device installs, and freed again.
std::vector<int> g_freed;
int g_next = 0;

TEST_F(BackgroundTest, TexturesComeFromTheInstalledMakerAndAreFreed) {
  g_freed.clear();
  g_next = 10;
  // The old maker is kept so that it can be put back after the test; the callbacks below capture
  // nothing and reach the counters through the globals.
  const TextureMaker runners = GetTextureMaker();
  SetTextureMaker({[](const CBitmap32&) { return g_next++; }, nullptr, [](int id) { g_freed.push_back(id); },
                   nullptr});
  {
    CBackground b;
    b.CreateColor(2, 2, 0, false);
    EXPECT_EQ(b.Texture(), 10);
    b.CreateColor(2, 2, 0, false);
    EXPECT_EQ(b.Texture(), 11);
    // Recreating the image freed texture 10 after 11 was made.
    EXPECT_EQ(g_freed, std::vector<int>{10});
  }
  // Leaving the scope destroys b, which frees texture 11.
  EXPECT_EQ(g_freed, (std::vector<int>{10, 11}));
  SetTextureMaker(runners);
}

}  // namespace
}  // namespace hearth
