// The built-ins that change sprites, backgrounds and fonts while a game runs, called as
// compiled code calls them: their checks and messages, picture files read and written,
// and drawing right after a change.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "call_builtin.h"
#include "code/error_report.h"
#include "device_fixture.h"
#include "graphics/surface.h"
#include "graphics/text_drawing.h"
#include "image_fixtures.h"
#include "resources/background.h"
#include "resources/font.h"
#include "resources/picture_file.h"
#include "resources/sprite_list.h"

namespace hearth::test {
namespace {

namespace fs = std::filesystem;

// These values are in the built-ins' colour order, so 0x0000FF is red and 0xFF0000 is blue. That
// is the reverse of the 0xRRGGBB values Pixel returns.
constexpr double kRedColor = 0x0000FF, kBlueColor = 0xFF0000;

// One misuse check: which built-in to call, its arguments, and the real result expected. The
// message must end the last report, or nothing may be reported at all.
struct ErrorCase {
  const char* function;
  std::vector<RValue> args;
  double result;
  const char* message;  // "" when nothing is reported
};

// The error state is reset before every case, so a report left by an earlier call can neither
// satisfy nor fail the next case. ends_with allows for text placed before the message.
void ExpectCases(const std::vector<ErrorCase>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.function);
    GetErrorState() = {};
    EXPECT_EQ(CallRegistered(c.function, c.args).real, c.result);
    // A non-empty message means a report is expected. An empty one means the error state must stay
    // unset.
    if (*c.message) {
      EXPECT_TRUE(GetErrorState().last.ends_with(c.message)) << GetErrorState().last;
    } else {
      EXPECT_FALSE(GetErrorState().occurred) << GetErrorState().last;
    }
  }
}

// SetUp and TearDown both reset the default font, font index and alignment, so no test sees text
// state left by another. TearDown also frees surfaces, clears fonts and empties the error state
// before the device goes.
class ResourceFunctions : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    Text().DefaultFont.reset();
    Text().FontIndex = -1;
    Text().HAlign = Text().VAlign = 0;
  }
  void TearDown() override {
    FreeAllSurfaces();
    Fonts().Clear();
    Text().DefaultFont.reset();
    Text().FontIndex = -1;
    Text().HAlign = Text().VAlign = 0;
    GetErrorState() = {};
    DeviceTest::TearDown();
  }
  std::string File(const std::string& name) const { return (dir_ / name).string(); }
  MessageCapture shown_;  // the reported errors are checked through the error state
  // A 4 × 2 picture: red left half, blue right half, green key colour bottom left.
  std::string RedBluePng() {
    WritePngFile(dir_ / "redblue.png", PictureFrom({"##bb", ".#bb"}));
    return File("redblue.png");
  }
  // dir_ is the temporary folder that every File() path and written picture lives in.
  TempDir dir_;
};

// s is a live 2-pixel-wide sprite. gone is made and then deleted, so its index points at an empty
// slot rather than past the end.
TEST_F(ResourceFunctions, SpriteMisuseIsReportedAndChangesNothing) {
  const int s = SpriteFromArt({"##"}, [](char) { return 0xFFFF0000u; });
  const int gone = SpriteFromArt({"#"}, [](char) { return 0xFFFF0000u; });
  ASSERT_TRUE(SpriteDelete(gone));
  // In these cases, getters on a missing sprite return −1 and setters return 0, both silently.
  // Add, replace, delete, duplicate, assign, merge and save report a message. A frame index of −1,
  // or one past the single frame, saves nothing and reports nothing. Unreadable files also fail
  // silently.
  ExpectCases({
      {"sprite_get_width", {gone}, -1, ""},
      {"sprite_get_bbox_right", {99}, -1, ""},
      {"sprite_get_precise", {-1}, -1, ""},
      {"sprite_exists", {gone}, 0, ""},
      {"sprite_set_offset", {gone, 3, 3}, 0, ""},
      {"sprite_set_alpha_from_sprite", {s, gone}, 0, ""},
      {"sprite_add_from_screen", {gone, 0, 0, 2, 2}, 0, "Trying to add to non-existing sprite."},
      {"sprite_add_from_surface", {99, 0, 0, 0, 2, 2}, 0, "Trying to add to non-existing sprite."},
      {"sprite_replace", {gone, RedBluePng(), 1, 0, 0, 0, 0, 0, 0}, 0, "Trying to replace non-existing sprite."},
      {"sprite_replace_alpha", {99, RedBluePng(), 1, 0, 0, 0, 0}, 0, "Trying to replace non-existing sprite."},
      {"sprite_delete", {gone}, 0, "Trying to delete non-existing sprite."},
      {"sprite_duplicate", {-3}, 0, "Trying to duplicate non-existing sprite."},
      {"sprite_assign", {s, gone}, 0, "Error assigning a sprite."},
      {"sprite_assign", {99, s}, 0, "Error assigning a sprite."},
      {"sprite_merge", {gone, 99}, 0, "Trying to merge to non-existing sprite."},
      {"sprite_merge", {s, gone}, 0, "Trying to merge from non-existing sprite."},
      {"sprite_save", {gone, 0, File("x.png")}, 0, "Trying to save non-existing sprite bitmap."},
      {"sprite_save", {s, 0, ""}, 0, "Trying to save sprite bitmap to empty image file name."},
      {"sprite_save", {s, -1, File("minus.png")}, 0, ""},
      {"sprite_save", {s, 1, File("past.png")}, 0, ""},
      {"sprite_add", {File("missing.png"), 1, 0, 0, 0, 0, 0, 0}, -1, ""},
      {"sprite_add", {RedBluePng(), 5, 0, 0, 0, 0, 0, 0}, -1, ""},  // more frames than columns
      {"sprite_add_alpha", {"", 1, 0, 0, 0, 0}, -1, ""},
      {"sprite_replace", {s, File("missing.gif"), 1, 0, 0, 0, 0, 0, 0}, 0, ""},
  });
  // A deleted sprite's name reads as "<undefined>", both directly and through the built-in.
  EXPECT_EQ(SpriteGetName(gone), "<undefined>");
  EXPECT_EQ(CallRegistered("sprite_get_name", {gone}).string.view(), "<undefined>");
  EXPECT_FALSE(SpriteExists(gone)) << "replacing does not fill an empty slot";
  EXPECT_EQ(SpriteGet(s)->Width(), 2) << "a failed replace keeps the sprite";
  EXPECT_FALSE(fs::exists(dir_ / "minus.png"));
  EXPECT_FALSE(fs::exists(dir_ / "past.png")) << "the frame index is not wrapped around";
  // The count of 2 is the two slots made by SpriteFromArt, the deleted one included. None of the
  // failed adds added a slot.
  EXPECT_EQ(Sprites().Count(), 2) << "failed adds leave no slot";
}

TEST_F(ResourceFunctions, SpriteAddReadsTheFileWithItsFlagsAndDrawsAtOnce) {
  // Windows spelling: backslashes and another letter case find the file.
  const std::string name = RedBluePng();
  // The picture was written as "redblue.png". This upper-case name must still find it.
  const std::string windowsName = (dir_.path() / "REDBLUE.PNG").string();
  // The 4-pixel-wide picture is split into 2 frames, giving two 2 × 2 frames. The 0.5 arguments
  // probe how fractional flags are read.
  const int s = static_cast<int>(Call("sprite_add", {windowsName, 2, 0.5, 1, 0.5, 0.5, 1, 0}).real);
  ASSERT_GE(s, 0) << windowsName;
  // Run-time sprites are named "__newsprite" followed by their index.
  EXPECT_EQ(SpriteGetName(s), "__newsprite" + std::to_string(s));
  EXPECT_EQ(Call("sprite_get_number", {s}).real, 2);
  EXPECT_EQ(Call("sprite_get_width", {s}).real, 2);
  EXPECT_EQ(Call("sprite_get_height", {s}).real, 2);
  EXPECT_EQ(Call("sprite_get_precise", {s}).real, 1) << "0.5 turns an ordinary flag on";
  EXPECT_EQ(Call("sprite_get_smooth", {s}).real, 0) << "0.5 leaves a strict flag off";
  EXPECT_EQ(Call("sprite_get_preload", {s}).real, 0);
  EXPECT_EQ(Call("sprite_get_transparent", {s}).real, 1);
  EXPECT_EQ(Call("sprite_get_xoffset", {s}).real, 1);
  EXPECT_EQ(Call("sprite_get_bbox_mode", {s}).real, 0);
  // Frame 0 is "##" over ".#": the key colour is transparent, the box skips it.
  EXPECT_EQ(Call("sprite_get_bbox_left", {s}).real, 0);
  EXPECT_EQ(Call("sprite_get_bbox_bottom", {s}).real, 1);

  // Drawn at (5, 5) with origin (1, 0), the frame's pixel (0, 0) lands at (4, 5). Its keyed pixel
  // (0, 1) leaves (4, 6) black.
  Call("draw_sprite", {s, 0, 5, 5});  // origin (1, 0)
  EXPECT_EQ(Pixel(4, 5), 0xFF0000u);
  EXPECT_EQ(Pixel(4, 6), 0u) << "the key colour is transparent";
  // Frame 1, the blue right half, drawn at (10, 10) with the same origin, puts its pixel (0, 0) at
  // (9, 10).
  Call("draw_sprite", {s, 1, 10, 10});
  EXPECT_EQ(Pixel(9, 10), 0x0000FFu);

  // Replacing shows the new picture on the next draw.
  WritePngFile(dir_ / "green.bmp.png", SolidPicture(3, 3, kGreen));
  // The replacement is a one-frame 3 × 3 green picture with x offset 0. Drawn at (0, 0), it fills
  // pixel (2, 2).
  EXPECT_EQ(Call("sprite_replace", {s, File("green.bmp.png"), 1, 1, 0, 0, 1, 0, 0}).real, 1);
  EXPECT_EQ(Call("sprite_get_number", {s}).real, 1);
  EXPECT_EQ(Call("sprite_get_xoffset", {s}).real, 0);
  ClearScreen(0);
  Call("draw_sprite", {s, 0, 0, 0});
  EXPECT_EQ(Pixel(2, 2), 0x00FF00u);

  // The alpha forms keep the picture's own alpha and no key colour.
  WritePngFile(dir_ / "half.png", RawBitmap{2, 1, {0x80FF0000u, 0xFF00FF00u}});
  const int a = static_cast<int>(Call("sprite_add_alpha", {File("half.png"), 1, 1, 1, 0, 0}).real);
  ASSERT_GE(a, 0);
  EXPECT_EQ(SpriteGet(a)->Frame(0).Alpha(0, 0), 0x80);
  EXPECT_EQ(SpriteGet(a)->Frame(0).Alpha(1, 0), 0xFF) << "the bottom-left colour is not a key";
  // Asking for 2 frames splits the 2-pixel-wide picture into two 1-pixel frames.
  EXPECT_EQ(Call("sprite_replace_alpha", {s, File("half.png"), 2, 0, 0, 0, 0}).real, 1);
  EXPECT_EQ(Call("sprite_get_number", {s}).real, 2);
  EXPECT_EQ(Call("sprite_get_smooth", {s}).real, 0);
}

TEST_F(ResourceFunctions, AnimatedGifGivesOneFramePerImage) {
  const std::vector<uint8_t> gif =
      MakeGif(2, 2, {{0, 0, 2, 2, {0, 0, 0, 0}, 2}, {0, 0, 1, 1, {2}, 2}, {1, 1, 1, 1, {0}, 2}});
  WriteFile(dir_ / "anim.GIF", gif);
  const int s = static_cast<int>(Call("sprite_add", {File("anim.GIF"), 9, 1, 0, 0, 0, 0, 0}).real);
  ASSERT_GE(s, 0);
  EXPECT_EQ(Call("sprite_get_number", {s}).real, 3) << "the frame count is ignored for GIF";
  // Frame 1 is the GIF's second image.
  EXPECT_EQ(SpriteGet(s)->Frame(1).Pixel(0, 0), kBlue);
}

// Both the sprite and the background paths read each damaged file, for PNG, BMP and GIF.
TEST_F(ResourceFunctions, DamagedPicturesFailWithoutHarm) {
  // Every prefix of a valid file of each kind, and the file with each byte changed:
  // nothing crashes, a file that cannot be read gives -1 (0 for a replace), and the
  // sprite or background a failed replace was given keeps its picture.
  const RawBitmap picture = PictureFrom({"#b.", "b#.", "..#"});
  WritePngFile(dir_ / "whole.png", picture);
  WriteBmpFile(dir_ / "whole.bmp", picture);
  WriteFile(dir_ / "whole.gif", MakeGif(3, 3, {{0, 0, 3, 3, {0, 1, 2, 3, 0, 1, 2, 3, 0}, 1}, {1, 1, 1, 1, {2}, 2}}));
  const int keeper = SpriteFromArt({"##"}, [](char) { return 0xFFFF0000u; });
  const int back = BackgroundFromArt({"##"}, [](char) { return 0xFFFF0000u; });
  for (const char* ext : {"png", "bmp", "gif"}) {
    SCOPED_TRACE(ext);
    const std::vector<uint8_t> bytes = ReadFile(dir_ / (std::string("whole.") + ext));
    const std::string cut = File(std::string("cut.") + ext);
    int spritesRead = 0, backgroundsRead = 0;
    // tryAll writes the damaged bytes, then adds and replaces both a sprite and a background from
    // them. An add must succeed exactly when the matching replace does. After every attempt,
    // keeper and back must still be 2 pixels wide.
    const auto tryAll = [&](const std::vector<uint8_t>& damaged) {
      WriteFile(cut, damaged);
      const double added = Call("sprite_add", {cut, 1, 1, 1, 0, 0, 0, 0}).real;
      const double replaced = Call("sprite_replace", {keeper, cut, 1, 1, 1, 0, 0, 0, 0}).real;
      EXPECT_EQ(added >= 0, replaced == 1);
      if (replaced == 1) {
        ++spritesRead;  // a decoder may accept a file that lost only its last bytes
        // A successful replace changed keeper. A fresh 2-wide sprite is assigned back so the width
        // check and later attempts start from the same picture.
        SpriteAssign(keeper, SpriteFromArt({"##"}, [](char) { return 0xFFFF0000u; }));
      }
      EXPECT_EQ(SpriteGet(keeper)->Width(), 2);
      const double addedBack = Call("background_add", {cut, 0, 0, 0}).real;
      const double replacedBack = Call("background_replace", {back, cut, 0, 0, 0}).real;
      EXPECT_EQ(addedBack >= 0, replacedBack == 1);
      if (replacedBack == 1) {
        ++backgroundsRead;
        BackgroundAssign(back, BackgroundFromArt({"##"}, [](char) { return 0xFFFF0000u; }));
      }
      EXPECT_EQ(BackgroundGet(back)->Width(), 2);
    };
    // Prefix lengths run from 0 to size − 1, so every truncation is tried but never the whole
    // file.
    for (size_t n = 0; n < bytes.size(); ++n) {
      tryAll(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n)));
    }
    // At least 26 of the prefixes must fail to read. Short prefixes that cut into the header
    // therefore cannot be accepted.
    EXPECT_LT(spritesRead, static_cast<int>(bytes.size()) - 25) << "only a file cut inside its pixel data may read";
    EXPECT_LT(backgroundsRead, static_cast<int>(bytes.size()) - 25);
    std::vector<uint8_t> changed = bytes;
    for (size_t i = 0; i < changed.size(); ++i) {
      // XOR with 0xA5 changes byte i. The second XOR restores it, so each attempt damages exactly
      // one byte of an otherwise whole file.
      changed[i] ^= 0xA5;
      tryAll(changed);
      changed[i] ^= 0xA5;
    }
  }
  // The error state is never reset in this test, so any report from any damaged file fails this
  // check.
  EXPECT_FALSE(GetErrorState().occurred) << "unreadable files are not reported";
}

TEST_F(ResourceFunctions, SpritesFromTheScreenAndFromSurfaces) {
  Call("draw_clear", {kBlueColor});
  Call("draw_set_color", {kRedColor});
  // The screen is blue with a red square covering pixels 2..5, since rectangles include their
  // right and bottom edges.
  Call("draw_rectangle", {2, 2, 5, 5, 0});
  // From the screen: opaque, then the colour key (bottom-left pixel, blue here).
  const int s = static_cast<int>(Call("sprite_create_from_screen", {1, 1, 6, 6, 1, 1, 0.5, 0, 2, 3}).real);
  ASSERT_TRUE(SpriteExists(s));
  EXPECT_EQ(Call("sprite_get_width", {s}).real, 6);
  EXPECT_EQ(Call("sprite_get_smooth", {s}).real, 0);
  EXPECT_EQ(Call("sprite_get_yoffset", {s}).real, 3);
  EXPECT_EQ(SpriteGet(s)->Frame(0).Alpha(0, 0), 0);
  EXPECT_EQ(SpriteGet(s)->Frame(0).Alpha(1, 1), 255);
  EXPECT_EQ(Call("sprite_get_bbox_left", {s}).real, 1);
  EXPECT_EQ(Call("sprite_get_bbox_right", {s}).real, 4);
  // A frame added from a smaller rectangle is stretched to the sprite's size (and
  // keyed by its own bottom-left pixel, blue).
  Call("sprite_add_from_screen", {s, 3, 3, 4, 4});
  EXPECT_EQ(Call("sprite_get_number", {s}).real, 2);
  EXPECT_EQ(SpriteGet(s)->Frame(1).Width(), 6);
  EXPECT_EQ(SpriteGet(s)->Frame(1).Pixel(0, 0), 0xFFFF0000u);
  EXPECT_EQ(SpriteGet(s)->Frame(1).Alpha(5, 5), 0);
  // Off the screen: the sprite is made but stays empty.
  const int empty = static_cast<int>(Call("sprite_create_from_screen", {100, 100, 4, 4, 0, 0, 0, 0, 0, 0}).real);
  EXPECT_TRUE(SpriteExists(empty));
  EXPECT_EQ(Call("sprite_get_number", {empty}).real, 0);
  Call("sprite_add_from_screen", {empty, 3, 3, 2, 2});
  EXPECT_EQ(Call("sprite_get_width", {empty}).real, 2) << "the first frame sets the size";

  // From a surface: its alpha is kept.
  const int surface = CreateSurface(4, 4);
  SetSurfaceTarget(surface);
  Call("draw_set_color", {kRedColor});
  // On the 4 × 4 surface, only pixels 0..1 are drawn. Everything outside them must keep alpha 0,
  // so the box ends at column 1.
  Call("draw_rectangle", {0, 0, 1, 1, 0});
  ResetSurfaceTarget();
  const int f = static_cast<int>(Call("sprite_create_from_surface", {surface, 0, 0, 4, 4, 1, 1, 0, 1, 0, 0}).real);
  EXPECT_EQ(SpriteGet(f)->Frame(0).Alpha(0, 0), 255);
  EXPECT_EQ(SpriteGet(f)->Frame(0).Alpha(3, 3), 0);
  EXPECT_EQ(Call("sprite_get_bbox_right", {f}).real, 1) << "the box follows the alpha";
  Call("sprite_add_from_surface", {f, surface, 1, 1, 2, 2});
  Call("sprite_add_from_surface", {f, 77, 0, 0, 2, 2});  // no such surface: nothing
  EXPECT_EQ(Call("sprite_get_number", {f}).real, 2);
  // Even from a missing surface, a sprite index is returned, for a sprite with 0 frames.
  const int none = static_cast<int>(Call("sprite_create_from_surface", {77, 0, 0, 4, 4, 0, 0, 0, 0, 0, 0}).real);
  EXPECT_EQ(Call("sprite_get_number", {none}).real, 0);
  EXPECT_FALSE(GetErrorState().occurred) << GetErrorState().last;
}

TEST_F(ResourceFunctions, CollisionSettings) {
  // Only the middle 2 × 2 is expected to be opaque, so in the default box kind the box starts at
  // column 1.
  WritePngFile(dir_ / "square.png", PictureFrom({"    ", " ## ", " ## ", "    "}));
  const int s = static_cast<int>(Call("sprite_add_alpha", {File("square.png"), 1, 0, 0, 0, 0}).real);
  ASSERT_GE(s, 0);
  const int mask = SpriteFromArt({"#...", "...."}, [](char c) { return c == '#' ? 0xFFFFFFFFu : 0xFF000000u; });
  Call("sprite_set_precise", {s, 1});
  EXPECT_EQ(Call("sprite_get_precise", {s}).real, 1);
  EXPECT_TRUE(SpriteGet(s)->MasksBuilt()) << "sprites with their own alpha count as transparent";
  EXPECT_EQ(Call("sprite_get_bbox_left", {s}).real, 1);
  // Kind 1 ignores the picture and boxes the whole 4 × 4 image, 0..3.
  Call("sprite_set_bbox_mode", {s, 1});
  EXPECT_EQ(Call("sprite_get_bbox_left", {s}).real, 0);
  EXPECT_EQ(Call("sprite_get_bbox_bottom", {s}).real, 3);
  // This manual box is ignored while the kind is 1, so the right edge stays 3.
  Call("sprite_set_bbox", {s, 1, 1, 2, 2});
  EXPECT_EQ(Call("sprite_get_bbox_right", {s}).real, 3) << "a manual box only while the kind is 2";
  Call("sprite_set_bbox_mode", {s, 2});
  // In kind 2, the manual box is taken as given: left 1, top 0, right 2, bottom 3.
  Call("sprite_set_bbox", {s, 1, 0, 2, 3});
  EXPECT_EQ(Call("sprite_get_bbox_top", {s}).real, 0);
  EXPECT_EQ(Call("sprite_get_bbox_right", {s}).real, 2);
  Call("sprite_set_bbox_mode", {s, 7});
  EXPECT_EQ(Call("sprite_get_bbox_mode", {s}).real, 2) << "other kinds are ignored";
  // Moving the origin leaves the stored box as it was.
  Call("sprite_set_offset", {s, 2, 1});
  EXPECT_EQ(Call("sprite_get_xoffset", {s}).real, 2);
  EXPECT_EQ(Call("sprite_get_bbox_right", {s}).real, 2) << "nothing is recomputed";
  // Alpha from another sprite: only the white corner of the mask keeps its alpha.
  Call("sprite_set_alpha_from_sprite", {s, mask});
  EXPECT_EQ(SpriteGet(s)->Frame(0).Alpha(1, 1), 0);
  // The collision mask built earlier still marks (1, 1). Turning precise off drops the masks, and
  // turning it on again builds them from the new alpha.
  EXPECT_TRUE(SpriteGet(s)->MaskFor(0)->Get(1, 1)) << "masks stay until rebuilt";
  Call("sprite_set_precise", {s, 0});
  EXPECT_FALSE(SpriteGet(s)->MasksBuilt());
  Call("sprite_set_precise", {s, 1});
  EXPECT_FALSE(SpriteGet(s)->MaskFor(0)->Get(1, 1));
}

TEST_F(ResourceFunctions, CopiesMergesAndDeletesWhileInUse) {
  const auto colour = [](char c) { return c == 'r' ? 0xFFFF0000u : 0xFF0000FFu; };
  const int red = SpriteFromArt({"rr", "rr"}, colour);
  const int blue = SpriteFromArt({"bbbb"}, colour);
  // red is index 0 and blue is 1, so the first duplicate is index 2.
  const int copy = static_cast<int>(Call("sprite_duplicate", {red}).real);
  EXPECT_EQ(copy, 2);
  EXPECT_EQ(SpriteGetName(copy), "__newsprite2");
  // Merging blue's 4 × 1 frame adds a second frame, resized to copy's 2 × 2.
  Call("sprite_merge", {copy, blue});
  EXPECT_EQ(Call("sprite_get_number", {copy}).real, 2);
  EXPECT_EQ(Call("sprite_get_width", {copy}).real, 2) << "merged frames take the sprite's size";
  EXPECT_EQ(Call("sprite_get_number", {red}).real, 1) << "the duplicate is a copy";
  // Merging a sprite with itself doubles its frames, here from 2 to 4.
  Call("sprite_merge", {copy, copy});
  EXPECT_EQ(Call("sprite_get_number", {copy}).real, 4);
  Call("sprite_assign", {red, blue});
  EXPECT_EQ(Call("sprite_get_width", {red}).real, 4);
  Call("sprite_assign", {red, red});
  EXPECT_EQ(Call("sprite_get_width", {red}).real, 4) << "assigning a sprite to itself keeps it";

  // A sprite font draws nothing once its sprite is deleted, and drawing a deleted
  // sprite is reported, never touching what was freed.
  const int font = static_cast<int>(Call("font_add_sprite", {copy, 65, 0, 0}).real);
  Call("draw_set_font", {font});
  Call("draw_set_color", {0xFFFFFF});
  Call("draw_text", {0, 0, "A"});
  EXPECT_EQ(Pixel(0, 0), 0xFF0000u);
  EXPECT_EQ(Call("sprite_delete", {copy}).real, 1);
  EXPECT_EQ(Call("sprite_get_number", {copy}).real, -1);
  ClearScreen(0);
  Call("draw_text", {0, 0, "A"});
  EXPECT_EQ(Pixel(0, 0), 0u);
  GetErrorState() = {};
  Call("draw_sprite", {copy, 0, 0, 0});
  EXPECT_TRUE(GetErrorState().last.ends_with("Trying to draw non-existing sprite."));
  // Deleted index 2 is skipped, so the next duplicate is index 3.
  EXPECT_EQ(Call("sprite_duplicate", {blue}).real, 3) << "indices of deleted sprites are not reused";
}

TEST_F(ResourceFunctions, SavedFramesAndBackgroundsReadBack) {
  // s is 2 × 2 with half-alpha red and opaque blue. Merging it with itself gives a second frame,
  // which is the one saved below.
  const int s = SpriteFromArt({"rb", "br"}, [](char c) { return c == 'r' ? 0x80FF0000u : 0xFF0000FFu; });
  Call("sprite_merge", {s, s});
  const int b = static_cast<int>(Call("background_create_gradient", {4, 2, 0x000000, 0xFFFFFF, 0, 0}).real);
  // Every name must save a picture that DecodePicture can read back with alpha dropped: 0x80FF0000
  // reads as 0xFFFF0000.
  for (const char* name : {"frame.png", "frame.bmp", "upper.PNG", "frame.txt"}) {
    Call("sprite_save", {s, 1, File(name)});
    const auto bytes = ReadFile(dir_ / name);
    const auto read = DecodePicture(bytes.data(), bytes.size());
    ASSERT_TRUE(read) << name;
    EXPECT_EQ(read->width, 2) << name;
    EXPECT_EQ(read->pixels[0], 0xFFFF0000u) << name << ": alpha is dropped";
    EXPECT_EQ(read->pixels[1], 0xFF0000FFu) << name;
    // Byte 1 is 'P' in the PNG signature. Only names ending in .png or .PNG may be written as PNG;
    // .bmp and .txt must use another format.
    const bool png = bytes[1] == 'P';
    EXPECT_EQ(png, std::string(name).ends_with(".png") || std::string(name).ends_with(".PNG")) << name;
  }
  Call("background_save", {b, File("back.bmp")});
  const auto back = ReadPictureFile(dir_ / "back.bmp");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->width, 4);
  EXPECT_EQ(back->pixels[0], 0xFF000000u) << "colour 1 at the left edge";
  // Black to white over 4 columns steps by a quarter per column. At column 1 that is 255 × 1/4 ≈
  // 64 = 0x40.
  EXPECT_EQ(back->pixels[1], 0xFF404040u);
  // A background without an image writes nothing.
  const int blank = static_cast<int>(Call("background_create_from_screen", {99, 99, 2, 2, 0, 0, 0}).real);
  Call("background_save", {blank, File("blank.bmp")});
  EXPECT_FALSE(fs::exists(dir_ / "blank.bmp"));
  // An unwritable place is not reported.
  GetErrorState() = {};
  Call("sprite_save", {s, 0, File("no/such/folder/x.png")});
  EXPECT_FALSE(GetErrorState().occurred);
}

TEST_F(ResourceFunctions, BackgroundMisuseIsReportedAndChangesNothing) {
  const int b = BackgroundFromArt({"##"}, [](char) { return 0xFFFF0000u; });
  const int gone = BackgroundFromArt({"#"}, [](char) { return 0xFFFF0000u; });
  ASSERT_TRUE(BackgroundDelete(gone));
  // The same pattern as for sprites. Getters on a missing background return −1 or 0 silently,
  // while replace, delete, duplicate, assign and save report. Missing files give −1, or 0 for a
  // replace, with no report.
  ExpectCases({
      {"background_get_width", {gone}, -1, ""},
      {"background_get_preload", {99}, -1, ""},
      {"background_exists", {gone}, 0, ""},
      {"background_set_alpha_from_background", {gone, b}, 0, ""},
      {"background_replace", {gone, RedBluePng(), 0, 0, 0}, 0, "Trying to replace non-existing background."},
      {"background_replace_alpha", {99, RedBluePng(), 0}, 0, "Trying to replace non-existing background."},
      {"background_delete", {gone}, 0, "Trying to delete non-existing background."},
      {"background_duplicate", {gone}, 0, "Trying to duplicate non-existing background."},
      {"background_assign", {b, gone}, 0, "Error assigning a background."},
      {"background_assign", {-1, b}, 0, "Error assigning a background."},
      {"background_save", {gone, File("x.bmp")}, 0, "Trying to save non-existing background bitmap."},
      {"background_save", {b, ""}, 0, "Trying to save background bitmap to empty image file name."},
      {"background_add", {File("missing.png"), 0, 0, 0}, -1, ""},
      {"background_add_alpha", {File("missing.png"), 0}, -1, ""},
      {"background_replace", {b, File("missing.png"), 0, 0, 0}, 0, ""},
  });
  EXPECT_EQ(CallRegistered("background_name", {gone}).string.view(), "<undefined>");
  EXPECT_FALSE(BackgroundExists(gone));
  EXPECT_EQ(BackgroundGet(b)->Width(), 2);
}

TEST_F(ResourceFunctions, BackgroundsMadeAtRunTime) {
  // The flags 1, 0.5, 0.5 give transparent 1, smooth 1 and preload 0, which the checks below
  // confirm.
  const int b = static_cast<int>(Call("background_add", {RedBluePng(), 1, 0.5, 0.5}).real);
  ASSERT_GE(b, 0);
  EXPECT_EQ(BackgroundGetName(b), "__newbackground" + std::to_string(b));
  EXPECT_EQ(Call("background_get_width", {b}).real, 4);
  EXPECT_EQ(Call("background_get_transparent", {b}).real, 1);
  EXPECT_EQ(Call("background_get_smooth", {b}).real, 1) << "0.5 turns an ordinary flag on";
  EXPECT_EQ(Call("background_get_preload", {b}).real, 0) << "0.5 leaves a strict flag off";
  // Column 3 of the picture is blue. Pixel (0, 1) is the key colour, so the screen stays black
  // there.
  Call("draw_background", {b, 0, 0});
  EXPECT_EQ(Pixel(3, 0), 0x0000FFu);
  EXPECT_EQ(Pixel(0, 1), 0u) << "the key colour is transparent";
  WritePngFile(dir_ / "green.png", SolidPicture(2, 2, kGreen));
  EXPECT_EQ(Call("background_replace", {b, File("green.png"), 0, 0, 1}).real, 1);
  Call("draw_background", {b, 0, 0});
  EXPECT_EQ(Pixel(0, 0), 0x00FF00u) << "drawn with the new picture at once";
  EXPECT_EQ(Call("background_get_width", {b}).real, 2);

  WritePngFile(dir_ / "half.png", RawBitmap{1, 1, {0x80FF0000u}});
  const int a = static_cast<int>(Call("background_add_alpha", {File("half.png"), 1}).real);
  EXPECT_EQ(BackgroundGet(a)->Image()->Alpha(0, 0), 0x80);
  EXPECT_EQ(Call("background_get_transparent", {a}).real, 1);
  EXPECT_EQ(Call("background_replace_alpha", {b, File("half.png"), 0}).real, 1);
  EXPECT_EQ(BackgroundGet(b)->Image()->Alpha(0, 0), 0x80);

  // A width of 0 is raised to 1 while the height of 3 is kept. The colour is given in built-in
  // order and reads back as ARGB 0xFF00FF00.
  const int c = static_cast<int>(Call("background_create_color", {0, 3, 0x00FF00, 1}).real);
  EXPECT_EQ(Call("background_get_width", {c}).real, 1) << "each side at least 1";
  EXPECT_EQ(BackgroundGet(c)->Image()->Pixel(0, 2), 0xFF00FF00u);
  // In this vertical gradient, pixel (1, 0) is on the top row and holds colour 1 (0x0000FF, red in
  // built-in order), whatever its column.
  const int g = static_cast<int>(Call("background_create_gradient", {2, 4, 0x0000FF, 0xFF0000, 1, 0}).real);
  EXPECT_EQ(BackgroundGet(g)->Image()->Pixel(1, 0), 0xFFFF0000u) << "colour 1 at the top";
  // Sizes that would take gigabytes give an empty background instead.
  const int huge = static_cast<int>(Call("background_create_color", {1000000, 1000000, 0, 0}).real);
  EXPECT_TRUE(BackgroundExists(huge));
  EXPECT_EQ(BackgroundGet(huge)->Image(), nullptr);
  // The result is not checked. This call only has to return without trying to allocate the huge
  // image.
  Call("background_create_gradient", {1e9, 1e9, 0, 0, 0, 0});

  // Red and blue both have channel mean (255 + 0 + 0) / 3 = 85. Any blend between them also sums
  // to 255, so every pixel gives alpha 85.
  Call("background_set_alpha_from_background", {c, g});  // grey levels 85 .. 85
  EXPECT_EQ(BackgroundGet(c)->Image()->Alpha(0, 0), 85);

  const int surface = CreateSurface(3, 3);
  SetSurfaceTarget(surface);
  // The surface is cleared to red at alpha 0.5, so a copy must carry alpha near 128.
  Call("draw_clear_alpha", {kRedColor, 0.5});
  ResetSurfaceTarget();
  // The area from (1, 1), 5 wide, is cut to the 3-wide surface, leaving 2 columns.
  const int fs = static_cast<int>(Call("background_create_from_surface", {surface, 1, 1, 5, 5, 0, 0, 0}).real);
  EXPECT_EQ(Call("background_get_width", {fs}).real, 2) << "cut to the surface";
  EXPECT_NEAR(BackgroundGet(fs)->Image()->Alpha(0, 0), 128, 1);
  Call("draw_clear", {kBlueColor});
  const int sc = static_cast<int>(Call("background_create_from_screen", {0, 0, 3, 2, 0, 0, 0}).real);
  EXPECT_EQ(BackgroundGet(sc)->Image()->Pixel(2, 1), 0xFF0000FFu);

  // The duplicate keeps c's height of 3. After assigning sc it takes sc's width of 3, and it is
  // then deleted so drawing it must report.
  const int d = static_cast<int>(Call("background_duplicate", {c}).real);
  EXPECT_EQ(Call("background_get_height", {d}).real, 3);
  Call("background_assign", {d, sc});
  EXPECT_EQ(Call("background_get_width", {d}).real, 3);
  EXPECT_EQ(Call("background_delete", {d}).real, 1);
  GetErrorState() = {};
  Call("draw_background", {d, 0, 0});
  EXPECT_TRUE(GetErrorState().last.ends_with("Trying to draw non-existing background."));
}

TEST_F(ResourceFunctions, FontMisuseIsReportedAndChangesNothing) {
  const int spr = SpriteFromArt({"#"}, [](char) { return 0xFFFF0000u; });
  const int f = static_cast<int>(Call("font_add_sprite", {spr, 65, 0, 0}).real);
  // f is a live sprite font. Index 99 names no font or sprite, so each replace, add or delete
  // reports and leaves f untouched.
  ExpectCases({
      {"font_get_size", {99}, -1, ""},
      {"font_get_last", {-1}, -1, ""},
      {"font_exists", {99}, 0, ""},
      {"font_replace", {99, "Sans", 12, 0, 0, 32, 127}, 0, "Trying to replace non-existing font."},
      {"font_add_sprite", {99, 32, 0, 0}, 0, "Trying to create font from non-existing sprite."},
      {"font_replace_sprite", {99, 99, 32, 0, 0}, 0, "Trying to replace non-existing font."},
      {"font_replace_sprite", {f, 99, 32, 0, 0}, 0, "Trying to replace font from non-existing sprite."},
      {"font_delete", {99}, 0, "Trying to delete non-existing font."},
  });
  // For a missing font, font_get_fontname returns an empty string while font_get_name returns
  // "<undefined>".
  EXPECT_EQ(CallRegistered("font_get_fontname", {99}).string.view(), "") << "not \"<undefined>\"";
  EXPECT_EQ(CallRegistered("font_get_name", {99}).string.view(), "<undefined>");
  EXPECT_EQ(Call("font_get_first", {f}).real, 65) << "a failed replace keeps the font";
}

TEST_F(ResourceFunctions, FontsFromSystemFontsAndSprites) {
  // Arguments: size 14, bold 1, italic 0.5 (read as on), and a code range of −5..300 that is
  // clamped to 0..255.
  const int f = static_cast<int>(Call("font_add", {"DejaVu Sans", 14, 1, 0.5, -5, 300}).real);
  EXPECT_EQ(FontGetName(f), "__newfont" + std::to_string(f));
  EXPECT_EQ(CallRegistered("font_get_fontname", {f}).string.view(), "DejaVu Sans");
  EXPECT_EQ(Call("font_get_size", {f}).real, 14);
  EXPECT_EQ(Call("font_get_bold", {f}).real, 1);
  EXPECT_EQ(Call("font_get_italic", {f}).real, 1);
  EXPECT_EQ(Call("font_get_first", {f}).real, 0) << "the range is kept within 0 .. 255";
  EXPECT_EQ(Call("font_get_last", {f}).real, 255);
  Call("draw_set_font", {f});
  Call("draw_set_color", {0xFFFFFF});
  Call("draw_text", {0, 0, "WW"});
  EXPECT_NE(Coverage().find('#'), std::string::npos) << "the new font draws";

  // A huge size keeps its number but is rendered at a size a glyph sheet can hold.
  const int huge = static_cast<int>(Call("font_add", {"DejaVu Sans", 1e6, 0, 0, 65, 65}).real);
  EXPECT_EQ(Call("font_get_size", {huge}).real, 1e6);
  EXPECT_GT(FontGet(huge)->SheetHeight(), 300);
  EXPECT_LT(FontGet(huge)->SheetHeight(), 2000);

  // Replacing changes the size and the code range but keeps the run-time name.
  EXPECT_EQ(Call("font_replace", {f, "DejaVu Sans", 8, 0, 0, 48, 57}).real, 1);
  EXPECT_EQ(Call("font_get_size", {f}).real, 8);
  EXPECT_EQ(Call("font_get_last", {f}).real, 57);
  EXPECT_EQ(FontGetName(f), "__newfont" + std::to_string(f)) << "the name stays";

  // A sprite font: 10 frames from code 250 cover 250 .. 255; glyphs are as wide as the
  // sprite plus the separation, or their opaque part when proportional.
  const int strip = SpriteFromArt({"  # "}, [](char c) { return c == '#' ? 0xFFFF0000u : 0u; });
  // Nine merges give strip 10 frames, one glyph per code starting at 250. The codes past 255 are
  // dropped.
  for (int i = 0; i < 9; ++i) Call("sprite_merge", {strip, SpriteFromArt({"  # "}, [](char c) { return c == '#' ? 0xFFFF0000u : 0u; })});
  const int sf = static_cast<int>(Call("font_add_sprite", {strip, 250, 0, 2}).real);
  EXPECT_EQ(Call("font_get_last", {sf}).real, 255);
  // This font is not proportional, so the advance is the 4-pixel sprite width plus separation 2,
  // giving 6.
  EXPECT_EQ(FontGet(sf)->GlyphAdvance(250), 6);
  EXPECT_EQ(CallRegistered("font_get_fontname", {sf}).string.view(), "");
  // This is proportional with separation 1. The glyph's opaque columns run from 2 to 2, so the
  // advance is (2 − 2) + 1 = 1.
  EXPECT_EQ(Call("font_replace_sprite", {sf, strip, 65, 1, 1}).real, 1);
  EXPECT_EQ(FontGet(sf)->GlyphAdvance(65), 1) << "the opaque extent's sides (2 .. 2) apart, plus 1";
  EXPECT_EQ(Call("font_get_first", {sf}).real, 65);

  EXPECT_EQ(Call("font_delete", {f}).real, 1);
  EXPECT_EQ(Call("font_exists", {f}).real, 0);
  ClearScreen(0);
  // The deleted font was the current one. Text must still draw, with the default font, and nothing
  // is reported.
  Call("draw_text", {0, 0, "WW"});  // the deleted font was current: the default font draws
  EXPECT_NE(Coverage().find('#'), std::string::npos);
  EXPECT_FALSE(GetErrorState().occurred) << GetErrorState().last;
}


// The test game that adds its sprites from picture files shipped in its folder, run by
// the real runner: what it prints, and what the screen shows before and after it
// deletes the sprites another instance and its font still use.
TEST(SpriteFilesGame, DrawsThePicturesItAddedAndSurvivesTheirDeletion) {
  // The sprite_files test game runs from the source tree through the real executable, headless and
  // unpaced. It writes the screenshots tagged 1 and 3 into a temporary folder, and TMPDIR points
  // there too.
  const fs::path game = fs::path(HEARTH_SOURCE_DIR) / "tests/games/sprite_files";
  TempDir dir;
  const auto run = RunProgramCapture(HearthExecutable(),
                                     {"--headless", "--no-pace", "--screenshot", "1:" + (dir / "one.png").string(),
                                      "--screenshot", "3:" + (dir / "three.png").string(), game.string()},
                                     {"TMPDIR=" + dir.path().string()});
  // A non-zero exit stops the test and shows stderr. Stdout must then hold the sprite summary and
  // the −1 from the broken file, and stderr must be empty.
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("ship 0 __newsprite0: 2 frames of 4x4"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("broken file: -1"), std::string::npos) << run.out;
  EXPECT_EQ(run.err, "");
  const auto one = ReadPictureFile(dir / "one.png");
  const auto three = ReadPictureFile(dir / "three.png");
  ASSERT_TRUE(one && three);
  // at reads row-major pixels and masks off alpha, so results compare as 0xRRGGBB.
  const auto at = [](const RawBitmap& b, int x, int y) { return b.pixels[static_cast<size_t>(y) * b.width + x] & 0xFFFFFF; };
  constexpr uint32_t kRoom = 0xC0C0C0;
  // These pixels must be the same before and after the deletions.
  for (const RawBitmap* shot : {&*one, &*three}) {
    EXPECT_EQ(at(*shot, 11, 11), 0xFF0000u) << "frame 0 of the strip, origin (2, 2), at (12, 12)";
    EXPECT_EQ(at(*shot, 10, 13), kRoom) << "its bottom-left key colour is transparent";
    EXPECT_EQ(at(*shot, 21, 11), 0x0000FFu) << "frame 1";
    EXPECT_EQ(at(*shot, 31, 11), 0x0000FFu) << "frame 1 saved, read back as a background";
  }
  // Pixel (99, 99) is where the other instance draws its sprite, and (43, 10) is where the digit
  // font draws. Both are checked in the first shot here and again in the third, after the game has
  // deleted those sprites.
  EXPECT_EQ(at(*one, 99, 99), 0xFF0000u) << "the other instance wears the merged copy";
  EXPECT_EQ(at(*one, 43, 10), 0x00FF00u) << "the digit font from the GIF's frames";
  EXPECT_EQ(at(*three, 99, 99), kRoom) << "its sprite deleted, it draws nothing";
  EXPECT_EQ(at(*three, 43, 10), kRoom) << "the font's sprite deleted, its glyphs draw nothing";
}

}  // namespace
}  // namespace hearth::test
