// The composition root: after it ran, every hook a built subsystem owns is the
// runner's own, and the hooks of subsystems that do not exist yet are still empty.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "code/constants.h"
#include "code/error_report.h"
#include "code/event_context.h"
#include "code/instance_access.h"
#include "graphics/room_frame.h"
#include "graphics/sprite_drawing.h"
#include "resources/background.h"
#include "resources/font.h"
#include "resources/path.h"
#include "resources/sprite_list.h"
#include "runner/assemble.h"
#include "saving/save_game.h"
#include "sound/sound.h"
#include "world/event_names.h"
#include "world/game_state.h"
#include "world/input.h"
#include "world/instance.h"
#include "world/instance_access_table.h"
#include "world/instance_lists.h"
#include "world/object.h"
#include "world/room.h"
#include "world/room_drawing.h"
#include "world/time_line.h"
#include "world/world_hooks.h"

namespace hearth {
namespace {

// After AssembleRunner, MissingHooks and FilledAbsentHooks must both come back empty; the checks
// below then pin single hooks to the runner functions that fill them.
TEST(Assembly, EveryHookOfABuiltSubsystemIsTheRunnersOwn) {
  AssembleRunner();
  EXPECT_EQ(MissingHooks(), std::vector<std::string>{});
  EXPECT_EQ(FilledAbsentHooks(), std::vector<std::string>{});

  // The hooks tests used to install for themselves.
  EXPECT_EQ(GetErrorHooks().endGame, &EndGameAfterError);
  EXPECT_EQ(GetErrorHooks().clearInput, &ClearInput);
  EXPECT_EQ(GetRoomFrameDrawer(), &DrawRoomFrame);
  EXPECT_EQ(GetImageIndexReader(), &InstanceImageIndex);
  EXPECT_EQ(GetRoomAreaReader(), &CurrentRoomArea);
  EXPECT_EQ(EventNames().eventName, &EventName);
  EXPECT_EQ(EventNames().objectName, &ObjectNameForErrors);
  EXPECT_EQ(EventNames().timeLineName, &TimeLineNameForErrors);
  // The instance list finds instances by id through the same function the world access table
  // holds.
  EXPECT_EQ(Instances().findById, WorldInstanceAccess().findById);
  // The particle and effect hooks are only checked for being set, not compared with a named
  // function.
  EXPECT_NE(Hooks().updateParticles, nullptr);
  EXPECT_NE(Hooks().clearEffects, nullptr);
  EXPECT_NE(GetParticleLayers().drawAt, nullptr);
  EXPECT_EQ(Hooks().saveGame, &SaveGameState);
  EXPECT_EQ(Hooks().loadGame, &LoadGameState);
}

// Empties every list the name test fills, so that test begins and ends without names left by other
// tests.
void ClearResourceLists() {
  Sprites().Clear();
  Backgrounds().Clear();
  Paths().Clear();
  Fonts().Clear();
  Objects().Clear();
  TimeLines().Clear();
  Rooms().rooms.Clear();
  Sounds().Clear();
}

TEST(Assembly, ResourceNamesOfEveryKindAreConstants) {
  AssembleRunner();
  ClearResourceLists();
  // Two empty slots come first in the sprite and background lists, so spr_a and bg_a sit at index
  // 2 and their constants must carry that slot index.
  for (int i = 0; i < 2; ++i) {
    Sprites().AddEmpty();
    Backgrounds().AddEmpty();
  }
  Sprites().Add("spr_a", std::make_unique<CSprite>());
  Backgrounds().Add("bg_a", std::make_unique<CBackground>());
  Paths().Add("pth_a", std::make_unique<CPath>());
  Fonts().Add("fnt_a", std::make_unique<CFont>());
  Objects().Add("obj_a", std::make_unique<CObject>());
  TimeLines().Add("tl_a", std::make_unique<CTimeLine>());
  Rooms().rooms.Add("rm_a", std::make_unique<CRoom>());
  Sounds().Add("snd_a", std::make_unique<CSound>());
  // Each resource name must be found as a constant whose real value is its slot index.
  for (const auto& [name, index] : std::vector<std::pair<const char*, double>>{
           {"spr_a", 2}, {"bg_a", 2}, {"pth_a", 0}, {"fnt_a", 0}, {"obj_a", 0}, {"tl_a", 0}, {"rm_a", 0}, {"snd_a", 0}}) {
    RValue value;
    EXPECT_TRUE(FindConstant(name, value)) << name;
    EXPECT_EQ(value.real, index) << name;
  }
  ClearResourceLists();
}

TEST(Assembly, EverySubsystemIsBuilt) {
  // AbsentHooks must report nothing; the loop below also names hooks that must never appear in it.
  const auto absent = AbsentHooks();
  EXPECT_EQ(absent, std::vector<std::string>{});
  // Built subsystems' hooks are the runner's own.
  for (const char* name : {"particles: update", "game information: show", "resource names: sounds",
                           "saving: save game", "saving: load game"}) {
    EXPECT_EQ(std::find(absent.begin(), absent.end(), name), absent.end()) << name;
  }
}

}  // namespace
}  // namespace hearth
