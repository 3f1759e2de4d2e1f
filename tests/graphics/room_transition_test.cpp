// Transitions at a room change: the old room is captured, the new room's first frame
// goes into the second picture, and the frames are played by a built-in kind or by
// the game's own script.
#include <gtest/gtest.h>

#include <memory>

#include "call_builtin.h"
#include "code/error_report.h"
#include "code/scripts.h"
#include "code/variables.h"
#include "device_fixture.h"
#include "graphics/surface.h"
#include "world/current_room.h"
#include "world/instance.h"
#include "world/game_state.h"
#include "world/room.h"
#include "world/room_drawing.h"
#include "world/room_transition.h"

namespace hearth::test {
namespace {

// Starts from a red current room. The error presenter collects each report's text and answers
// Ignore, so a failing transition script lets playback continue and the test can count the
// reports.
class RoomTransition : public DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    Game() = GameState{};
    room_ = std::make_unique<CRoom>();
    room_->room_width = room_->room_height = kSize;
    // Colours here are 0xBBGGRR. ChangeRoom's 0xFF0000 is therefore blue, and Pixel reads it back
    // as 0x0000FF.
    room_->background_color = 0x0000FF;  // red
    SetCurrentRoom(room_.get(), 0);
    SetErrorPresenter([this](std::string_view text, bool) {
      reports.emplace_back(text);
      return ErrorAnswer::Ignore;
    });
  }
  void TearDown() override {
    SetErrorPresenter(nullptr);
    SetCurrentRoom(nullptr, -1);
    ClearScripts();
    FreeAllSurfaces();
    DeviceTest::TearDown();
  }
  // Leaves the red room for a blue one as the room change does.
  void ChangeRoom(int kind) {
    // PrepareTransition must run while the old red room is still on screen. DrawRoomFrame then
    // renders the blue room's first frame, and PlayTransition plays the frames between the two
    // pictures.
    PrepareTransition(kind);
    room_->background_color = 0xFF0000;
    DrawRoomFrame();
    PlayTransition(kind);
  }
  // ASSERT_TRUE stops the test if the sources fail to compile, so no transition runs with missing
  // scripts.
  void UseScripts(std::vector<std::optional<ScriptSource>> scripts) {
    SetScriptsFromSources(scripts);
    ASSERT_TRUE(CompileScripts());
  }

  std::unique_ptr<CRoom> room_;
  std::vector<std::string> reports;
};

// After a built-in kind the screen shows the new blue room and drawing targets the screen again
// (-1). A new 2×2 surface gets id 0, so the transition's surfaces were released.
TEST_F(RoomTransition, ABuiltInKindEndsOnTheNewRoom) {
  ChangeRoom(20);
  EXPECT_EQ(Pixel(3, 3), 0x0000FFu);
  EXPECT_EQ(CurrentSurfaceTarget(), -1);
  EXPECT_EQ(CreateSurface(2, 2), 0) << "both pictures were freed";
}

TEST_F(RoomTransition, AnUnknownKindChangesAtOnce) {
  PrepareTransition(22);
  EXPECT_EQ(CurrentSurfaceTarget(), -1) << "no pictures are made";
  room_->background_color = 0xFF0000;
  DrawRoomFrame();
  PlayTransition(22);
  EXPECT_EQ(Pixel(3, 3), 0x0000FFu);
}

// The script gets the old picture as argument0, the new one as argument1, then width, height and a
// fraction in argument4. Drawing the new picture's left half over the old one leaves blue on the
// left and red on the right. With 4 steps it runs five times, at fractions 0, 0.25, 0.50, 0.75 and
// 1.
TEST_F(RoomTransition, ScriptsDrawEveryFrameAndReplaceBuiltInKinds) {
  UseScripts({ScriptSource{"scr_half",
                           "global.frames += string(argument4) + ' '; draw_surface(argument0, 0, 0);"
                           "draw_surface_part(argument1, 0, 0, argument2 / 2, argument3, 0, 0);"}});
  CInstance self(0, 0);
  CallRegistered("execute_string", {"global.frames = '';"}, &self, &self);
  EXPECT_TRUE(Call("transition_exists", {1}).real);
  // Defining kind 1 returns 1. Kind 1000000 also returns 1 yet does not exist afterwards. An
  // unknown script name returns 0.
  EXPECT_EQ(Call("transition_define", {1, "scr_half"}).real, 1);
  EXPECT_EQ(Call("transition_define", {1000000, "scr_half"}).real, 1);
  EXPECT_FALSE(Call("transition_exists", {1000000}).real);
  EXPECT_EQ(Call("transition_define", {2, "no_such_script"}).real, 0);
  Game().TransitionSteps = 4;
  ChangeRoom(1);
  EXPECT_EQ(CallRegistered("execute_string", {"return global.frames;"}, &self, &self).string.view(),
            "0 0.25 0.50 0.75 1 ");
  EXPECT_EQ(Pixel(3, 3), 0x0000FFu) << "the new (blue) room's left half";
  EXPECT_EQ(Pixel(12, 3), 0xFF0000u) << "the old (red) room's right half";
  EXPECT_TRUE(reports.empty()) << (reports.empty() ? "" : reports[0]);
}

TEST_F(RoomTransition, AFailingScriptIsReportedEachFrameAndPlaysOn) {
  UseScripts({ScriptSource{"scr_bad", "x = undefined_thing + 1;"}});
  Call("transition_define", {30, "scr_bad"});
  Game().TransitionSteps = 1;
  // One step still makes two frames, at fractions 0 and 1. Each failed call is reported
  // separately, and the render target is restored afterwards.
  ChangeRoom(30);
  ASSERT_EQ(reports.size(), 2u) << "two frames";
  EXPECT_EQ(reports[0].rfind("ERROR in transition function scr_bad\r", 0), 0u) << reports[0];
  EXPECT_EQ(CurrentSurfaceTarget(), -1);
}

}  // namespace
}  // namespace hearth::test
