/*
 * Checks CSprite: reading its record, its bounding-box modes, the collision masks it builds, frame
 * handling, and loading frames from BMP, PNG, JPEG and GIF files. It also checks the global sprite
 * list and its section inside a game file. Pictures are built from rows of characters through
 * PictureFrom. The list tests use SpriteListTest, which runs AssembleRunner and empties the global
 * sprite list around each test so that indices and names start from 0.
 */
#include <gtest/gtest.h>
#include <stb_image_write.h>

#include "code/constants.h"
#include "game_writer.h"
#include "image_fixtures.h"
#include "resources/sprite_list.h"
#include "runner/assemble.h"
#include "runner/game_loader.h"
#include "base/sections.h"
#include "test_support.h"

namespace hearth {
namespace {

using test::PictureFrom;

// A transparent sprite made from rows of the picture alphabet ('.' is the key).
std::unique_ptr<CSprite> SpriteFrom(const std::vector<std::string>& rows, bool precise = true) {
  auto s = std::make_unique<CSprite>();
  s->CreateFromBitmap(PictureFrom(rows), precise, true, false, false, 0, 0, false);
  return s;
}

// Returns the box as left, top, right, bottom, which is a different order from the one the record
// stores.
std::array<int, 4> Box(const CSprite& s) { return {s.BBox().left, s.BBox().top, s.BBox().right, s.BBox().bottom}; }

class SpriteListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    AssembleRunner();
    // Clearing here and in TearDown keeps slot indices, and so the __newspriteN names, starting
    // from 0 in each test.
    Sprites().Clear();
  }
  void TearDown() override { Sprites().Clear(); }
  test::TempDir dir;
};

TEST(Sprite, RecordFieldsInFileOrder) {
  // Bounding box fields are stored left, right, bottom, top.
  CStream s;
  // After the leading integer come the size 3 x 2 and then the box as left 1, right 2, bottom 1,
  // top 0, which Box reports as {1, 0, 2, 1}.
  for (int v : {542, 3, 2, /*left*/ 1, /*right*/ 2, /*bottom*/ 1, /*top*/ 0}) s.WriteInteger(v);
  s.WriteBoolean(true);   // transparent
  s.WriteBoolean(false);  // smooth
  s.WriteBoolean(true);   // preload
  s.WriteInteger(2);      // manual box
  s.WriteBoolean(true);   // precise
  // The three integers after the precise flag are read back as x origin 1, y origin -1 and a frame
  // count of 1, followed by that one frame's image.
  s.WriteInteger(1);
  s.WriteInteger(-1);
  s.WriteInteger(1);
  WriteImageRecord(s, CBitmap32::FromBitmap24(PictureFrom({".#.", "..."}), false, true));
  s.Seek(0);
  CSprite sprite;
  ASSERT_TRUE(sprite.ReadRecord(s));
  EXPECT_EQ(Box(sprite), (std::array{1, 0, 2, 1}));
  EXPECT_EQ(sprite.BBoxMode(), 2);
  EXPECT_EQ(sprite.XOrigin(), 1);
  EXPECT_EQ(sprite.YOrigin(), -1);
  EXPECT_EQ(sprite.FrameCount(), 1);
  // Precise and transparent together make the reader build masks; in '.#.' only (1, 0) is set.
  ASSERT_TRUE(sprite.MasksBuilt());
  EXPECT_TRUE(sprite.MaskFor(0)->Get(1, 0));
  EXPECT_FALSE(sprite.MaskFor(0)->Get(0, 0));
  // The test expects the frame to have no texture yet after reading, so the index is -1.
  EXPECT_EQ(sprite.FrameTexture(0), -1);
}

TEST(Sprite, PixelsOutsideAStoredFrameAreTransparent) {
  // A damaged record claims a huge size for a 2 x 2 frame: the mask keeps to the frame.
  CStream s;
  // The record claims a size of 1 << 20 in each direction and a box of 0..1 by 0..1.
  for (int v : {542, 1 << 20, 1 << 20, 0, 1, 1, 0}) s.WriteInteger(v);
  for (bool b : {true, false, false}) s.WriteBoolean(b);
  s.WriteInteger(2);
  s.WriteBoolean(true);
  for (int v : {0, 0, 1}) s.WriteInteger(v);
  WriteImageRecord(s, CBitmap32::FromBitmap24(PictureFrom({"##", ".#"}), false, true));
  s.Seek(0);
  CSprite sprite;
  ASSERT_TRUE(sprite.ReadRecord(s));
  ASSERT_TRUE(sprite.MasksBuilt());
  EXPECT_EQ(sprite.MaskFor(0)->Width(), 2);
  // In the 2 x 2 frame '##' over '.#', (1, 1) is set and (0, 1) is not; (5, 5) lies inside the
  // claimed size but outside the frame, so it counts as transparent.
  EXPECT_TRUE(CollidePoint(sprite, {0, 0, 0}, 1, 1));
  EXPECT_FALSE(CollidePoint(sprite, {0, 0, 0}, 0, 1));
  EXPECT_FALSE(CollidePoint(sprite, {0, 0, 0}, 5, 5));
  // A rectangle starting at (1, 0) meets the set pixel there, while one starting at (2, 2) covers
  // only area past the frame and misses.
  EXPECT_TRUE(CollideRectangle(sprite, {0, 0, 0}, {0, 0, 1000, 1000}, {1, 0, 900, 900}));
  EXPECT_FALSE(CollideRectangle(sprite, {0, 0, 0}, {0, 0, 1000, 1000}, {2, 2, 900, 900}));
}

TEST(Sprite, RecordOfAnotherVersionFails) {
  CStream s;
  // A record whose leading integer is not the one the reader expects is refused.
  s.WriteInteger(541);
  s.Seek(0);
  CSprite sprite;
  EXPECT_FALSE(sprite.ReadRecord(s));
}

TEST(Sprite, BoundingBoxKinds) {
  // The set pixels are at (1, 1) and (2, 2): the automatic box fits them, mode 1 takes the full 4
  // x 4 picture as 0..3, and mode 2 uses the manual box.
  auto s = SpriteFrom({"....", ".#..", "..#.", "...."});
  EXPECT_EQ(Box(*s), (std::array{1, 1, 2, 2}));  // automatic
  s->SetBBoxMode(1);
  EXPECT_EQ(Box(*s), (std::array{0, 0, 3, 3}));
  s->SetManualBBox(0, 0, 1, 1);  // ignored unless manual
  EXPECT_EQ(Box(*s), (std::array{0, 0, 3, 3}));
  s->SetBBoxMode(2);
  s->SetManualBBox(0, 1, 2, 3);
  EXPECT_EQ(Box(*s), (std::array{0, 1, 2, 3}));
  s->SetBBoxMode(7);  // ignored
  EXPECT_EQ(s->BBoxMode(), 2);
  // Back in automatic mode, the box is computed from the pixels again.
  s->SetBBoxMode(0);
  EXPECT_EQ(Box(*s), (std::array{1, 1, 2, 2}));

  auto opaque = std::make_unique<CSprite>();
  opaque->CreateFromBitmap(PictureFrom({"....", ".#.."}), true, false, false, false, 0, 0, false);
  EXPECT_EQ(Box(*opaque), (std::array{0, 0, 3, 1}));  // automatic without transparency: whole image

  // For a 3 x 2 picture with no opaque pixel the box runs from (2, 1) to (0, 0), so right < left
  // marks it as empty.
  auto empty = SpriteFrom({"...", "..."});
  EXPECT_EQ(Box(*empty), (std::array{2, 1, 0, 0}));  // fully transparent: the inverted start box
}

TEST(Sprite, MasksOnlyForPreciseTransparentSprites) {
  // Masks exist only when the sprite is both transparent and precise; clearing precise drops them,
  // and setting it again rebuilds them.
  EXPECT_TRUE(SpriteFrom({".#"})->MasksBuilt());
  EXPECT_FALSE(SpriteFrom({".#"}, false)->MasksBuilt());
  auto opaque = std::make_unique<CSprite>();
  opaque->CreateFromBitmap(PictureFrom({".#"}), true, false, false, false, 0, 0, false);
  EXPECT_FALSE(opaque->MasksBuilt());
  CSprite none;
  EXPECT_FALSE(none.MasksBuilt());
  auto s = SpriteFrom({".#"});
  s->SetPrecise(false);
  EXPECT_FALSE(s->MasksBuilt());
  s->SetPrecise(true);
  EXPECT_TRUE(s->MasksBuilt());
}

TEST(Sprite, FrameIndexReduction) {
  // Frames added later take the first frame's 1 x 1 size.
  auto s = SpriteFrom({"#"});
  s->AddFrameFromBitmap(PictureFrom({"b"}), false);
  s->AddFrameFromBitmap(PictureFrom({"##", "##"}), false);  // resized to 1 x 1
  ASSERT_EQ(s->FrameCount(), 3);
  EXPECT_EQ(s->Frame(2).Width(), 1);
  // ReduceFrame wraps any index into 0..2 for three frames: 7 gives 7 mod 3 = 1, -1 gives 2, and
  // -4 gives -4 + 6 = 2.
  for (auto [in, out] : {std::pair{-1, 2}, {7, 1}, {-4, 2}, {3, 0}}) EXPECT_EQ(s->ReduceFrame(in), out) << in;
  CSprite none;
  // With no frames, Frame returns an object whose Exists is false, and FrameTexture returns -1
  // instead of failing.
  EXPECT_FALSE(none.Frame(3).Exists());
  EXPECT_EQ(none.FrameTexture(3), -1);
}

TEST(Sprite, TakingAlphaLeavesMasksUntilRebuilt) {
  // The top row is opaque until alpha is taken from dark, whose first pixel leaves (0, 0) with
  // alpha 0.
  auto s = SpriteFrom({"##", ".."});
  auto dark = std::make_unique<CSprite>();
  dark->CreateFromBitmap(RawBitmap{2, 1, {0xFF000000u, 0xFFFFFFFFu}}, true, false, false, false, 0, 0, false);
  s->TakeAlphaFrom(*dark);
  EXPECT_EQ(s->Frame(0).Alpha(0, 0), 0);
  // The mask still has (0, 0) set, because only toggling precise rebuilds the masks from the new
  // alpha.
  EXPECT_TRUE(s->MaskFor(0)->Get(0, 0));
  s->SetPrecise(false);
  s->SetPrecise(true);
  EXPECT_FALSE(s->MaskFor(0)->Get(0, 0));
  EXPECT_TRUE(s->MaskFor(0)->Get(1, 0));
}

TEST(Sprite, StripIsCutIntoFramesDroppingTheRemainder) {
  test::TempDir dir;
  // 100 columns cut into 3 frames give frames 33 wide. Column 99 is the leftover and is dropped,
  // column 33 is frame 1's x = 0, and frame 2's x = 32 is column 98.
  RawBitmap strip = test::SolidPicture(100, 2, test::kRed);
  strip.pixels[99] = test::kBlue;  // last column: not part of any frame
  strip.pixels[33] = test::kBlue;  // first column of frame 1
  test::WriteBmpFile(dir / "strip.bmp", strip);
  CSprite s;
  SpriteLoadOptions o;
  o.frames = 3;
  o.transparent = false;
  ASSERT_TRUE(s.LoadFromFile(dir / "strip.bmp", o));
  ASSERT_EQ(s.FrameCount(), 3);
  EXPECT_EQ(s.Width(), 33);
  EXPECT_EQ(s.Frame(1).Pixel(0, 0), test::kBlue);
  EXPECT_EQ(s.Frame(2).Pixel(32, 0), test::kRed);
  // A sprite loaded from a file gets the automatic box mode.
  EXPECT_EQ(s.BBoxMode(), 0);
}

TEST(Sprite, EachPictureFormatLoads) {
  test::TempDir dir;
  const RawBitmap picture = test::SolidPicture(6, 4, 0xFF2040C0u);
  test::WriteBmpFile(dir / "p.bmp", picture);
  test::WritePngFile(dir / "p.png", picture);
  std::vector<uint8_t> rgb;
  // stbi_write_jpg takes packed RGB, so the red, green and blue bytes are taken from each ARGB
  // value.
  for (uint32_t p : picture.pixels) rgb.insert(rgb.end(), {uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)});
  ASSERT_TRUE(stbi_write_jpg((dir / "p.jpg").c_str(), 6, 4, 3, rgb.data(), 100));
  for (const char* name : {"p.bmp", "p.png", "p.jpg"}) {
    CSprite s;
    SpriteLoadOptions o;
    o.transparent = false;
    ASSERT_TRUE(s.LoadFromFile(dir / name, o)) << name;
    EXPECT_EQ(s.Width(), 6) << name;
    EXPECT_EQ(s.Height(), 4) << name;
    const uint32_t p = s.Frame(0).Pixel(3, 2);
    // JPEG is lossy, so each channel may differ by up to 4.
    EXPECT_NEAR(static_cast<int>((p >> 16) & 0xFF), 0x20, 4) << name;
    EXPECT_NEAR(static_cast<int>((p >> 8) & 0xFF), 0x40, 4) << name;
    EXPECT_NEAR(static_cast<int>(p & 0xFF), 0xC0, 4) << name;
  }
}

TEST(Sprite, PngKeepsItsAlphaOnRequest) {
  test::TempDir dir;
  // Only the first pixel is half-opaque; the other three are fully transparent.
  test::WritePngFile(dir / "a.png", RawBitmap{2, 2, {0x80FF0000u, 0, 0, 0}});
  CSprite s;
  SpriteLoadOptions o;
  o.keepAlpha = true;
  ASSERT_TRUE(s.LoadFromFile(dir / "a.png", o));
  EXPECT_EQ(s.Frame(0).Alpha(0, 0), 0x80);
  EXPECT_EQ(s.Frame(0).Alpha(1, 0), 0);
  // Without keepAlpha, alpha comes only from the key: the fully transparent pixel keeps 0 and the
  // half-opaque one turns 255.
  o.keepAlpha = false;
  ASSERT_TRUE(s.LoadFromFile(dir / "a.png", o));
  EXPECT_EQ(s.Frame(0).Alpha(0, 0), 255);  // blended over the key colour, then keyed
  EXPECT_EQ(s.Frame(0).Alpha(1, 0), 0);
}

TEST(Sprite, DamagedOrMissingFilesLeaveTheSpriteUnchanged) {
  test::TempDir dir;
  // Two files that start like a PNG and a GIF but are cut short, plus a missing file; each load
  // must return false.
  test::WriteFile(dir / "bad.png", {0x89, 'P', 'N', 'G', 1, 2, 3});
  test::WriteFile(dir / "bad.gif", {'G', 'I', 'F', '8', '9', 'a', 1});
  auto s = SpriteFrom({".#"});
  SpriteLoadOptions o;
  for (const char* name : {"bad.png", "bad.gif", "missing.bmp"}) {
    EXPECT_FALSE(s->LoadFromFile(dir / name, o)) << name;
    // The earlier 2 x 1 one-frame sprite is kept after each failure.
    EXPECT_EQ(s->Width(), 2) << name;
    EXPECT_EQ(s->FrameCount(), 1) << name;
  }
}

// 0 red, 1 green, 2 blue, 3 transparent.
test::GifFrameDesc GifFrame(int left, int top, int w, int h, uint8_t index, int disposal) {
  // Fills a w x h frame with one palette index; the disposal value is passed through to MakeGif.
  return {left, top, w, h, std::vector<uint8_t>(static_cast<size_t>(w) * h, index), disposal};
}

TEST(Sprite, GifFramesHonourPlacementTransparencyAndDisposal) {
  test::TempDir dir;
  test::GifFrameDesc hole = GifFrame(0, 0, 2, 1, 2, 2);
  hole.indices[1] = 3;  // second pixel transparent: the canvas shows through
  // Canvas 3 x 2: frame 0 fills it red and is kept, frame 1 draws blue at (0, 0) with a
  // transparent (1, 0) and is disposed, and frame 2 draws one blue pixel at (2, 1).
  const auto gif = test::MakeGif(3, 2, {GifFrame(0, 0, 3, 2, 0, 1), hole, GifFrame(2, 1, 1, 1, 2, 2)});
  // The upper-case extension still loads as a GIF.
  test::WriteFile(dir / "anim.GIF", gif);
  CSprite s;
  SpriteLoadOptions o;
  o.frames = 7;  // ignored for animated pictures
  o.transparent = false;
  ASSERT_TRUE(s.LoadFromFile(dir / "anim.GIF", o));
  ASSERT_EQ(s.FrameCount(), 3);
  EXPECT_EQ(s.Width(), 3);
  EXPECT_EQ(s.Height(), 2);
  EXPECT_EQ(s.Frame(0).Pixel(2, 1), test::kRed);
  // Frame 0 is not disposed, so frame 1 is drawn over it.
  EXPECT_EQ(s.Frame(1).Pixel(0, 0), test::kBlue);
  EXPECT_EQ(s.Frame(1).Pixel(1, 0), test::kRed);
  EXPECT_EQ(s.Frame(1).Pixel(2, 1), test::kRed);
  // Frame 1 is disposed: frame 2 sees the fill colour around its one pixel.
  EXPECT_EQ(s.Frame(2).Pixel(2, 1), test::kBlue);
  // After frame 1 is disposed, (0, 0) no longer shows red but the fill colour.
  EXPECT_EQ(s.Frame(2).Pixel(0, 0), 0xFF408000u);

  // With transparency the fill colour is the key.
  o.transparent = true;
  ASSERT_TRUE(s.LoadFromFile(dir / "anim.GIF", o));
  EXPECT_EQ(s.Frame(2).Alpha(0, 0), 0);
  EXPECT_EQ(s.Frame(2).Alpha(2, 1), 255);
  // The box still spans the whole 3 x 2 canvas, although frame 2 on its own has just one opaque
  // pixel.
  EXPECT_EQ(Box(s), (std::array{0, 0, 2, 1}));
}

TEST(Sprite, InterlacedGifRowsLandInPlace) {
  test::TempDir dir;
  test::GifFrameDesc frame{0, 0, 1, 10, {}, 0, true};
  // Rows use indices 0, 1, 2 in turn; with the interlace flag set, each must still land on its own
  // row y.
  for (uint8_t y = 0; y < 10; ++y) frame.indices.push_back(y % 3);
  test::WriteFile(dir / "interlaced.gif", test::MakeGif(1, 10, {frame}));
  CSprite s;
  SpriteLoadOptions o;
  o.transparent = false;
  ASSERT_TRUE(s.LoadFromFile(dir / "interlaced.gif", o));
  const uint32_t colours[3] = {test::kRed, test::kGreen, test::kBlue};
  for (int y = 0; y < 10; ++y) EXPECT_EQ(s.Frame(0).Pixel(0, y), colours[y % 3]) << y;
}

TEST(Sprite, GifWithAFrameOutsideTheScreenFails) {
  test::TempDir dir;
  // On a 4 x 4 screen, a frame 2 wide at x 3 reaches x 5, past the right edge, so the load fails
  // and no frame is kept.
  test::WriteFile(dir / "out.gif", test::MakeGif(4, 4, {GifFrame(3, 0, 2, 2, 0, 0)}));
  CSprite s;
  EXPECT_FALSE(s.LoadFromFile(dir / "out.gif", {}));
  EXPECT_EQ(s.FrameCount(), 0);
}

TEST_F(SpriteListTest, AddFromFileFailureLeavesNoSlot) {
  test::WriteBmpFile(dir / "one.bmp", PictureFrom({"#."}));
  // A failed add leaves no slot behind, so the next successful add still gets index 0.
  EXPECT_EQ(SpriteAddFromFile(dir / "missing.bmp", {}), -1);
  EXPECT_EQ(Sprites().Count(), 0);
  EXPECT_EQ(SpriteAddFromFile(dir / "one.bmp", {}), 0);
  EXPECT_EQ(SpriteGetName(0), "__newsprite0");
  SpriteLoadOptions alpha;
  alpha.keepAlpha = true;
  alpha.transparent = false;
  alpha.smoothEdges = true;
  // The test expects the replaced sprite to come out transparent and without smooth edges under
  // keepAlpha, even though transparent was false and smoothEdges true.
  EXPECT_TRUE(SpriteReplaceFromFile(0, dir / "one.bmp", alpha));
  EXPECT_TRUE(SpriteGet(0)->Transparent());
  EXPECT_FALSE(SpriteGet(0)->SmoothEdges());
  // Slot 1 does not exist, so replacing it fails.
  EXPECT_FALSE(SpriteReplaceFromFile(1, dir / "one.bmp", {}));
}

TEST_F(SpriteListTest, DuplicateAssignDeleteAndNames) {
  const int a = SpriteCreateEmpty();
  Sprites().SlotAt(a).item->CreateFromBitmap(PictureFrom({"#."}), true, true, false, false, 1, 0, false);
  // The duplicate is appended at index 1, is named after that index, and carries the x origin 1
  // given above.
  const int b = SpriteDuplicate(a);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(SpriteGetName(b), "__newsprite1");
  EXPECT_EQ(SpriteGet(b)->XOrigin(), 1);
  EXPECT_EQ(SpriteGet(b)->Frame(0), SpriteGet(a)->Frame(0));
  // Deleting empties slot 0 without shifting the list, so a second delete fails and the slot's
  // name reads <undefined>.
  EXPECT_TRUE(SpriteDelete(a));
  EXPECT_FALSE(SpriteDelete(a));
  EXPECT_EQ(SpriteGetName(a), "<undefined>");
  EXPECT_EQ(SpriteDuplicate(a), -1);
  EXPECT_TRUE(SpriteAssign(a, b));  // an empty destination receives a new sprite
  EXPECT_EQ(SpriteGet(a)->Width(), 2);
  // Index 5 is beyond the list, so assigning to it fails.
  EXPECT_FALSE(SpriteAssign(5, b));
  EXPECT_EQ(SpriteFind("__newsprite1"), 1);
  // Names are matched case-sensitively.
  EXPECT_EQ(SpriteFind("__NewSprite1"), -1);
}

TEST_F(SpriteListTest, SectionRoundTripThroughAGameFile) {
  ResourceList<CSprite> list;
  // Slot 1 is left empty, so the loaded list must keep three slots with the gap.
  list.Add("spr_player", SpriteFrom({".#", "##"}));
  list.AddEmpty();
  auto opaque = std::make_unique<CSprite>();
  opaque->CreateFromBitmap(PictureFrom({"b"}), false, false, true, true, 3, 4, false);
  list.Add("spr_wall", std::move(opaque));
  CStream section;
  WriteSprites(section, list);

  GameFileContents game;
  game.SetSection(Section::Sprites, section);
  // The section travels inside a whole game file, so loading also registers resource names as
  // constants.
  CStream file = WriteGameFile(game);
  test::MessageCapture messages;
  ASSERT_TRUE(LoadGameFromStream(file)) << messages.last();

  ASSERT_EQ(Sprites().Count(), 3);
  EXPECT_FALSE(SpriteExists(1));
  EXPECT_EQ(SpriteGetName(1), "<undefined>");
  EXPECT_EQ(SpriteFind("spr_wall"), 2);
  EXPECT_EQ(SpriteGet(2)->XOrigin(), 3);
  EXPECT_EQ(Box(*SpriteGet(0)), Box(*list.Get(0)));
  EXPECT_EQ(SpriteGet(0)->Frame(0), list.Get(0)->Frame(0));
  EXPECT_TRUE(SpriteGet(0)->MasksBuilt());
  RValue value;
  // spr_wall becomes a constant holding its slot index, 2.
  ASSERT_TRUE(FindConstant("spr_wall", value));
  EXPECT_EQ(value.real, 2);

  // Writing the loaded list again must give the same bytes as the original section.
  CStream again;
  WriteSprites(again, Sprites());
  EXPECT_EQ(again.Bytes(), section.Bytes());
}

TEST_F(SpriteListTest, SectionWithABadRecordFails) {
  CStream section;
  // Section header and one existing slot named spr, followed by a record that starts with a value
  // the sprite reader rejects, so the whole section fails.
  section.WriteInteger(kSpritesSectionVersion);
  section.WriteInteger(1);
  section.WriteBoolean(true);
  section.WriteString("spr");
  section.WriteInteger(400);
  section.Seek(0);
  EXPECT_FALSE(LoadSprites(section));
}

}  // namespace
}  // namespace hearth
