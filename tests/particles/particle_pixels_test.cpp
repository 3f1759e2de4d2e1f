// Particles on the screen, headless: place, colour, draw order, additive blending,
// a seeded system drawn the same way twice, the room's depth layers, and every effect
// kind above or below an instance.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "base/game_runtime.h"
#include "base/runner_state.h"
#include "code/random_generator.h"
#include "graphics/device.h"
#include "graphics/draw.h"
#include "graphics/texture.h"
#include "graphics/window.h"
#include "particles/effects.h"
#include "particles/particle_drawing.h"
#include "particles/particle_functions.h"
#include "particles/particle_shapes.h"
#include "particles/particle_state.h"
#include "particles/particle_systems.h"
#include "particles/particle_types.h"
#include "platform/sdl_window.h"
#include "resources/sprite_list.h"
#include "runner/assemble.h"
#include "world/current_room.h"
#include "world/game_state.h"
#include "world/instance.h"
#include "world/instance_lists.h"
#include "world/object.h"
#include "world/room.h"
#include "world/room_drawing.h"

namespace hearth::test {
namespace {

// The screen region each test draws into, 32 by 32 pixels; kSquare is the shape id that SquareType
// passes to SetTypeShape.
constexpr int kW = 32, kH = 32;
constexpr int32_t kSquare = 2;

// Each test starts from a new runtime in headless mode with a black 32 by 32 region, a fixed
// random seed and reset render settings. TearDown drops particles, sprites and textures so nothing
// carries over into the next test.
class ParticlePixels : public ::testing::Test {
 protected:
  void SetUp() override {
    NewGameRuntime();
    AssembleRunner();
    Runner().options.headless = true;
    // The GL device is opened only when none exists yet, so later tests reuse it; its 640 by 480
    // size is narrowed to the test region by Region below.
    if (!DeviceExists()) {
      BindGameWindow();
      ASSERT_TRUE(OpenDevice(640, 480, false)) << "no headless GL device";
    }
    InstallParticleHooks();
    // Seed 7 makes every random particle value the same on each run of a test.
    SetRandomSeed(7);
    ResetRenderSettings();
    Region(kW, kH);
  }
  void TearDown() override {
    ResetParticles();
    Sprites().Clear();
    ClearTextures();
  }
  // Region, viewport and projection all span the same w by h, so a world position such as (8, 8)
  // lands on pixel (8, 8), which the Pixel checks rely on; the screen is then cleared to black.
  static void Region(int w, int h) {
    SetDeviceRegion(w, h);
    SetViewport(0, 0, w, h);
    SetViewProjection(0, 0, w, h, 0);
    ClearScreen(0);
  }
  // Alpha is masked off so results compare as plain RGB; a failed grab returns 0xDEADBEEF, which
  // matches no expected colour, so the check fails rather than passing as black.
  static uint32_t Pixel(int x, int y) {
    auto bmp = GrabScreen(x, y, 1, 1);
    return bmp ? bmp->pixels[0] & 0xFFFFFF : 0xDEADBEEF;
  }
  // Pixels in the order GrabScreen returns them, alpha masked off; the vector is empty when the
  // grab fails.
  static std::vector<uint32_t> Pixels(int w, int h) {
    auto bmp = GrabScreen(0, 0, w, h);
    std::vector<uint32_t> out;
    if (bmp)
      for (uint32_t p : bmp->pixels) out.push_back(p & 0xFFFFFF);
    return out;
  }
  // A square of side 8 in one colour.
  static int32_t SquareType(int32_t color, bool additive = false) {
    const int32_t t = NewParticleType();
    SetTypeShape(t, kSquare);
    SetTypeSize(t, 0.125, 0.125, 0, 0);
    // Colour kind 0 with the given colour as its only one; a game colour such as 0x0000FF reads
    // back from the screen as 0xFF0000.
    SetTypeColors(t, 0, color, 0, 0);
    SetTypeBlend(t, additive);
    return t;
  }
};

// The square is 8 wide, so a particle at (8, 8) covers pixel (8, 8) and leaves (24, 24) black;
// moving the system to X 16 shifts the same square to (24, 8).
TEST_F(ParticlePixels, AParticleIsItsShapeInItsColourAtItsPlace) {
  const int32_t s = NewParticleSystem();
  CreateParticles(s, 8, 8, SquareType(0x0000FF), 1);  // red in game colours
  DrawParticleSystem(s);
  EXPECT_EQ(Pixel(8, 8), 0xFF0000u);
  EXPECT_EQ(Pixel(24, 24), 0u);
  // The system's position moves what it draws.
  ClearScreen(0);
  FindParticleSystem(s)->X = 16;
  DrawParticleSystem(s);
  EXPECT_EQ(Pixel(8, 8), 0u);
  EXPECT_EQ(Pixel(24, 8), 0xFF0000u);
}

TEST_F(ParticlePixels, DrawOrderDecidesWhichParticleIsOnTop) {
  // With OldToNew the newer blue square is drawn last and covers the red one; with it false the
  // older red one ends on top. Game blue 0xFF0000 reads back as 0x0000FF.
  for (bool oldToNew : {true, false}) {
    ClearScreen(0);
    ResetParticles();
    const int32_t s = NewParticleSystem();
    FindParticleSystem(s)->OldToNew = oldToNew;
    CreateParticles(s, 16, 16, SquareType(0x0000FF), 1);  // red, older
    CreateParticles(s, 16, 16, SquareType(0xFF0000), 1);  // blue, newer
    DrawParticleSystem(s);
    EXPECT_EQ(Pixel(16, 16), oldToNew ? 0x0000FFu : 0xFF0000u) << oldToNew;
  }
}

TEST_F(ParticlePixels, AdditiveParticlesAddUpAndTheBlendComesBack) {
  // Interpolation is switched off before the draw so the last check can see that drawing leaves it
  // off.
  SetInterpolation(false);
  const int32_t s = NewParticleSystem();
  CreateParticles(s, 16, 16, SquareType(0x0000FF, true), 1);
  CreateParticles(s, 16, 16, SquareType(0x00FF00, true), 1);
  DrawParticleSystem(s);
  // Additive red (0xFF0000 on screen) plus additive green (0x00FF00) over black sum to 0xFFFF00;
  // after the draw the render settings must hold blend factors 5 and 6 and interpolation off.
  EXPECT_EQ(Pixel(16, 16), 0xFFFF00u);
  EXPECT_EQ(Settings().SourceBlend, 5);
  EXPECT_EQ(Settings().DestBlend, 6);
  EXPECT_FALSE(Settings().Interpolation);
}

TEST_F(ParticlePixels, ASeededSystemDrawsTheSamePictureEveryTime) {
  // Each picture resets particles and reseeds before building anything, so every random choice of
  // emitter and type follows from the seed. The emitter streams 3 particles per update in the 8 to
  // 24 square, and lives of 20 to 40 outlast the 10 updates, so all 30 are alive when drawn.
  auto picture = [](uint32_t seed) {
    ResetParticles();
    SetRandomSeed(seed);
    ClearScreen(0);
    const int32_t s = NewParticleSystem();
    const int32_t t = NewParticleType();
    SetTypeShape(t, 1);
    SetTypeSize(t, 0.05, 0.15, 0, 0.02);
    SetTypeSpeed(t, 0.5, 2, 0, 0);
    SetTypeDirection(t, 0, 360, 0, 0);
    SetTypeColorMix(t, 0x0000FF, 0xFFFF00);
    SetTypeLife(t, 20, 40);
    const int32_t e = NewSubObject(s, &ParticleSystem::emitters);
    ParticleEmitter& em = *FindSubObject(s, &ParticleSystem::emitters, e);
    em.XMin = 8, em.XMax = 24, em.YMin = 8, em.YMax = 24, em.Shape = 1, em.StreamType = t, em.Number = 3;
    for (int i = 0; i < 10; ++i) UpdateParticleSystem(s);
    DrawParticleSystem(s);
    return Pixels(kW, kH);
  };
  const auto first = picture(1234);
  // Guards against a blank screen, which would let the equality below pass trivially.
  EXPECT_NE(std::count(first.begin(), first.end(), 0u), static_cast<long>(first.size()));
  EXPECT_EQ(picture(1234), first);
  // A different seed must give a different picture.
  EXPECT_NE(picture(4321), first);
}

TEST_F(ParticlePixels, ShapesDrawAsASpriteOfTheirMaskWould) {
  // The same mask as a game sprite with its origin in the middle, turned and stretched.
  RawBitmap mask{kShapeSide, kShapeSide, {}};
  // Shape 4's mask becomes the alpha byte of a white pixel, so the sprite has the mask's size and,
  // with origin kShapeSide / 2, its centre as origin.
  for (int y = 0; y < kShapeSide; ++y)
    for (int x = 0; x < kShapeSide; ++x)
      mask.pixels.push_back(static_cast<uint32_t>(ParticleShapeMask(4, x, y)) << 24 | 0xFFFFFFu);
  const int sprite = SpriteCreateEmpty();
  SpriteGet(sprite)->CreateFromBitmap(mask, false, false, false, true, kShapeSide / 2, kShapeSide / 2, true);
  // The same particle drawn either from shape 4 or from the sprite made of its mask; the
  // fractional position (15.3, 16.6), the 1.2 by 0.7 scale and each angle test that both paths
  // place, stretch and turn it identically, pixel for pixel.
  auto picture = [sprite](bool asSprite, double angle) {
    ResetParticles();
    ClearScreen(0);
    const int32_t s = NewParticleSystem();
    const int32_t t = NewParticleType();
    SetTypeShape(t, 4);
    if (asSprite) SetTypeSprite(t, sprite, false, false, false);
    SetTypeSize(t, 0.4, 0.4, 0, 0);
    SetTypeScale(t, 1.2, 0.7);
    SetTypeOrientation(t, angle, angle, 0, 0, false);
    SetTypeColors(t, 0, 0x00FFFF, 0, 0);
    CreateParticles(s, 15.3, 16.6, t, 1);
    DrawParticleSystem(s);
    return Pixels(kW, kH);
  };
  for (double angle : {0.0, 30.0, 200.0}) {
    const auto asShape = picture(false, angle);
    // Each angle must draw something, else two black screens would match.
    EXPECT_NE(std::count(asShape.begin(), asShape.end(), 0u), static_cast<long>(asShape.size()));
    EXPECT_EQ(picture(true, angle), asShape) << "angle " << angle;
  }
}

// A room of 320 x 64 wholly covered by one opaque green instance at depth 0.
class ParticleRoom : public ParticlePixels {
 protected:
  static constexpr int kRoomW = 320, kRoomH = 64;
  // Widens the region to the room, starts from empty objects and a fresh game state, then makes
  // room_ current and registers its instance list.
  void SetUp() override {
    ParticlePixels::SetUp();
    Region(kRoomW, kRoomH);
    Objects().Clear();
    Game() = GameState{};
    room_ = std::make_unique<CRoom>();
    room_->room_width = kRoomW;
    room_->room_height = kRoomH;
    room_->background_color = 0;
    SetCurrentRoom(room_.get(), 0);
    SetRoomInstances(&room_->instances);
    const int sprite = SpriteCreateEmpty();
    // An opaque green 32 by 32 sprite with its origin at the top left; scaled by 10 and 2 below it
    // covers all 320 by 64 pixels, so anything drawn beneath the instance stays hidden.
    RawBitmap green{32, 32, std::vector<uint32_t>(32 * 32, 0xFF00FF00u)};
    SpriteGet(sprite)->CreateFromBitmap(green, false, false, false, true, 0, 0, true);
    auto inst = std::make_unique<CInstance>(100001, AddObject());
    inst->sprite_index = sprite;
    inst->image_xscale = kRoomW / 32.0;
    inst->image_yscale = kRoomH / 32.0;
    room_->instances.Add(std::move(inst));
  }
  void TearDown() override {
    // The room's pointers are cleared before room_ frees the room, so no global state keeps
    // pointing into it.
    SetRoomInstances(nullptr);
    SetCurrentRoom(nullptr, -1);
    room_.reset();
    Objects().Clear();
    ParticlePixels::TearDown();
  }
  // One whole view of the room drawn over black and read back as 320 * 64 pixels.
  std::vector<uint32_t> Frame() {
    ClearScreen(0);
    DrawView(*room_, 0, 0, kRoomW, kRoomH);
    return Pixels(kRoomW, kRoomH);
  }
  std::unique_ptr<CRoom> room_;
};

TEST_F(ParticleRoom, SystemsDrawAtTheirDepthAmongInstances) {
  // plain is the frame with the instance alone; any visible particle makes a frame differ from it.
  const auto plain = Frame();
  const int32_t s = NewParticleSystem();
  CreateParticles(s, 16, 16, SquareType(0x0000FF), 1);
  struct Case {
    double depth;
    bool seen;
  };
  // Depth -1 is in front of the instance at depth 0 and shows, depth 1 is behind it and hidden;
  // -200000 still shows, while -1e8 is not drawn by the room at all.
  for (const Case c : {Case{-1, true}, Case{1, false}, Case{-1e8, false}, Case{-200000, true}}) {
    FindParticleSystem(s)->Depth = c.depth;
    EXPECT_EQ(Frame() != plain, c.seen) << "depth " << c.depth;
  }
  FindParticleSystem(s)->Depth = -1e8;  // never drawn by the room, but drawn when asked
  ClearScreen(0);
  // Game red 0x0000FF reads back as 0xFF0000 at the square's place.
  DrawParticleSystem(s);
  EXPECT_EQ(Pixel(16, 16), 0xFF0000u);
}

TEST_F(ParticleRoom, EveryEffectShowsAboveAnInstanceAndHidesBelowIt) {
  const auto plain = Frame();
  // For each effect kind and each layer, earlier effects are cleared and the seed is set from the
  // kind so the run repeats; ten automatic updates let the effect make its particles before the
  // frame.
  for (int32_t kind = 0; kind < kEffectKinds; ++kind) {
    for (bool below : {true, false}) {
      ClearEffects();
      SetRandomSeed(static_cast<uint32_t>(kind + 1));
      // The effect sits at (80, 32), inside the covered room, in white; below the instance it must
      // leave the frame equal to plain, above it it must change the frame.
      CreateEffect(below, kind, 2, kRoomW / 4.0, kRoomH / 2.0, 0xFFFFFF);
      for (int i = 0; i < 10; ++i) UpdateAutomaticSystems();
      EXPECT_EQ(Frame() == plain, below) << "kind " << kind << (below ? " below" : " above");
    }
  }
}

}  // namespace
}  // namespace hearth::test
