// Whole games played headless with scripted input: keys move a player into a wall, a
// ball bounces, paths end in each way, the mouse meets an instance under a view.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "game_writer.h"
#include "resources/path.h"
#include "resources/sprite.h"
#include "resources/sprite_list.h"
#include "test_support.h"
#include "world/event_names.h"
#include "world/object.h"
#include "world/room.h"

namespace hearth {
namespace {

using test::RunProgramCapture;
using test::TempDir;

// Builds a code action with one argument, whose text is the code to run.
CAction CodeAction(const std::string& text) {
  CAction a;
  a.libraryId = 1;
  a.actionId = 603;
  a.kind = ActionCode;
  a.execType = ExecCode;
  a.canApplyTo = true;
  a.argumentCount = a.argumentKindCount = a.argumentTextCount = 1;
  a.argumentKinds[0] = 1;
  a.argumentTexts[0] = text;
  return a;
}

// A game of objects in one room, with a 10 × 10 block sprite and a path from (0, 0)
// to (100, 0).
class GameBuilder {
 public:
  // Every game built here has sprite 0 ("block"), path 0 ("line") and room 0 ("room"). Object(),
  // path_start(0, ...) and Room() refer to them by index 0.
  GameBuilder() {
    // The 10 × 10 block, every pixel the same colour.
    RawBitmap block{10, 10, std::vector<uint32_t>(100, 0xFFFF0000u)};
    auto sprite = std::make_unique<CSprite>();
    // Not transparent: the game file keys out the colour of the bottom-left pixel.
    sprite->CreateFromBitmap(block, true, false, false, false, 0, 0, true);
    sprites_.Add("block", std::move(sprite));
    auto path = std::make_unique<CPath>();
    path->SetKind(0);
    path->SetClosed(false);
    // The path is one straight line of length 100 along y 0.
    path->AddPoint(0, 0, 100);
    path->AddPoint(100, 0, 100);
    paths_.Add("line", std::move(path));
    rooms_.rooms.Add("room", std::make_unique<CRoom>());
  }
  // Adds an object whose sprite defaults to 0, the block; -1 gives it none. Returns the object's
  // index, which Code, Place and collision events use.
  int32_t Object(bool solid = false, int32_t sprite = 0) {
    auto o = std::make_unique<CObject>();
    o->solid = solid;
    o->sprite = sprite;
    return objects_.Add("object", std::move(o));
  }
  // Grows the event list so that the number is a valid index, then replaces that event's actions
  // with one code action.
  void Code(int32_t object, int type, int number, const std::string& text) {
    auto& events = objects_.Get(object)->events[static_cast<size_t>(type)];
    if (events.size() <= static_cast<size_t>(number)) events.resize(static_cast<size_t>(number) + 1);
    events[static_cast<size_t>(number)].actions = {CodeAction(text)};
  }
  void Place(int32_t object, double x, double y) {
    // Pre-incrementing keeps LastInstanceId equal to the last id handed out, so each placed
    // instance gets a new id.
    Room().placedInstances.push_back(RRoomInstance{x, y, object, ++rooms_.LastInstanceId, ""});
  }
  CRoom& Room() { return *rooms_.rooms.Get(0); }
  // Ends the game in the step event of the given step.
  void EndAtStep(int step) {
    // A spriteless counter object placed away from the others, whose step event ends the game at
    // the chosen step.
    const int32_t clock = Object(false, -1);
    Code(clock, ev_create, 0, "n = 0;");
    Code(clock, ev_step, 0, "n += 1; if (n == " + std::to_string(step) + ") game_end();");
    Place(clock, -50, -50);
  }

  // Writes the four sections into one game file and returns whether saving it worked.
  bool Save(const std::filesystem::path& file) {
    GameFileContents game;
    CStream s, p, o, r;
    WriteSprites(s, sprites_);
    game.SetSection(Section::Sprites, std::move(s));
    WritePaths(p, paths_);
    game.SetSection(Section::Paths, std::move(p));
    WriteObjectsSection(o, objects_);
    game.SetSection(Section::Objects, std::move(o));
    WriteRoomsSection(r, rooms_);
    game.SetSection(Section::Rooms, std::move(r));
    return WriteGameFile(game).SaveToFile(file);
  }

 private:
  ResourceList<CSprite> sprites_;
  ResourceList<CPath> paths_;
  ResourceList<CObject> objects_;
  RoomTable rooms_;
};

// Saves the game and the input script into a fresh directory and runs the executable headless on
// them. Extra arguments go before the game file, which stays last.
test::RunResult Play(GameBuilder& game, const std::string& input, std::vector<std::string> extra = {}) {
  TempDir dir;
  EXPECT_TRUE(game.Save(dir / "game.game"));
  {
    // The stream closes at the end of the block, so the script is complete on disk before the run
    // starts.
    std::ofstream out(dir / "input.txt");
    out << input;
  }
  std::vector<std::string> args = {"--headless", "--no-pace", "--input", (dir / "input.txt").string()};
  args.insert(args.end(), extra.begin(), extra.end());
  args.push_back((dir / "game.game").string());
  return RunProgramCapture(test::HearthExecutable(), args, {"TMPDIR=" + dir.path().string()});
}

TEST(InputGame, KeysMoveAPlayerThatStopsAtASolidWall) {
  GameBuilder game;
  const int32_t wall = game.Object(true);
  const int32_t player = game.Object();
  game.Code(player, ev_keyboard, 39, "x += 4;");
  game.Code(player, ev_keypress, 39, "show_debug_message('press');");
  game.Code(player, ev_keyrelease, 39, "show_debug_message('release');");
  game.Code(player, ev_collision, wall, "show_debug_message('hit ' + string(x));");
  game.Place(wall, 100, 0);
  game.Place(player, 40, 0);
  game.Code(player, ev_create, 0, "n = 0;");
  game.Code(player, ev_step, 0, "n += 1; if (n == 17) show_debug_message('x ' + string(x));");
  game.EndAtStep(17);
  // Held from step 2: 4 pixels a step until the wall at step 14 and 15 sends it back.
  auto run = Play(game, "# right arrow\n2 key down 39\n\n16 key up 39\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Twelve held steps, 2 to 13, bring x from 40 to 40 + 48 = 88. Four more would put the 10-wide
  // block at 92, overlapping the wall at 100, so both hits report 88 and x ends at 88.
  EXPECT_EQ(run.out, "press\nhit 88\nhit 88\nrelease\nx 88\n");
}

TEST(InputGame, ABallBouncesOffAWall) {
  GameBuilder game;
  const int32_t wall = game.Object(true);
  const int32_t ball = game.Object();
  game.Code(ball, ev_create, 0, "hspeed = 4; n = 0;");
  game.Code(ball, ev_step, 0, "n += 1; if (n == 20) show_debug_message('x ' + string(x));");
  game.Code(ball, ev_collision, wall, "move_bounce_solid(false); show_debug_message('bounce ' + string(hspeed));");
  game.Place(wall, 100, 0);
  game.Place(ball, 40, 0);
  game.EndAtStep(20);
  auto run = Play(game, "");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // A single bounce turns hspeed from 4 to -4, and the ball then moves back to 60 by step 20,
  // short of the wall.
  EXPECT_EQ(run.out, "bounce -4\nx 60\n");
}

TEST(InputGame, PathsEndInEachWay) {
  GameBuilder game;
  for (int action = 0; action < 4; ++action) {
    const int32_t follower = game.Object(false, -1);
    // Each follower starts path 0 at speed 25 with end action 0 to 3. The path is 100 long, so a
    // lap takes four steps and two laps fit before the game ends at step 9.
    game.Code(follower, ev_create, 0, "path_start(0, 25, " + std::to_string(action) + ", true);");
    game.Code(follower, ev_other, 8,
              "show_debug_message('end" + std::to_string(action) +
                  " ' + string(x) + ' ' + string(path_position));");
    game.Place(follower, 0, 0);
  }
  game.EndAtStep(9);
  auto run = Play(game, "");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Action 0 ends once, at x 100 and position 1, and raises no second end. Action 1 is back at x 0
  // both times. Action 2 goes on from where it is, reaching x 200 after the second lap, with
  // position 0. Action 3 turns round, at position 1 and then at 0.
  EXPECT_EQ(run.out,
            "end0 100 1\nend1 0 0\nend2 100 0\nend3 100 1\n"
            "end1 0 0\nend2 200 0\nend3 0 0\n");
}

TEST(InputGame, MouseEventsOnAnInstanceUnderAView) {
  GameBuilder game;
  CRoom& room = game.Room();
  room.room_width = 1000;
  room.room_height = 1000;
  room.view_enabled = true;
  CView& v = room.views[0];
  v.view_visible = true;
  v.view_xview = 200;
  v.view_yview = 100;
  // The port has the same size as the view, so window coordinates map to the room by adding the
  // view's offset (200, 100), with no scaling.
  v.view_wview = v.view_wport = 320;
  v.view_hview = v.view_hport = 240;
  const int32_t button = game.Object();
  game.Code(button, ev_mouse, 4, "show_debug_message('pressed');");
  game.Code(button, ev_mouse, 7, "show_debug_message('released');");
  game.Code(button, ev_mouse, 10, "show_debug_message('enter');");
  game.Code(button, ev_mouse, 11, "show_debug_message('leave');");
  game.Code(button, ev_mouse, 53, "show_debug_message('global ' + string(mouse_x) + ' ' + string(mouse_y));");
  game.Code(button, ev_mouse, 60, "show_debug_message('wheel');");
  // The 10 × 10 button at (210, 110) covers room point (215, 115), where the first mouse move
  // lands. Window (300, 200) maps to (500, 300), outside the button, which gives leave.
  game.Place(button, 210, 110);
  game.EndAtStep(7);
  // Window (15, 15) is room (215, 115) through the view.
  auto run = Play(game, "2 mouse 15 15\n3 mouse down left\n4 mouse up left\n5 wheel up\n6 mouse 300 200\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "enter\npressed\nglobal 215 115\nreleased\nwheel\nleave\n");
}

TEST(InputGame, KeyboardEventsForPressedHeldAndReleasedKeys) {
  GameBuilder game;
  const int32_t o = game.Object(false, -1);
  game.Code(o, ev_keyboard, 65, "show_debug_message('held ' + keyboard_string);");
  game.Code(o, ev_keypress, 65, "show_debug_message('press');");
  game.Code(o, ev_keyrelease, 65, "show_debug_message('release');");
  // Keyboard event 0 runs in steps with no key held.
  game.Code(o, ev_keyboard, 0, "show_debug_message('none');");
  game.Place(o, 0, 0);
  game.EndAtStep(4);
  auto run = Play(game, "1 key down 65\n3 key up 65\n");
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // Key 65 is held in steps 1 and 2; in step 1 its keyboard event, with keyboard_string "a", comes
  // before the press event. In step 3 the key is up, so the no-key event and the release run. Step
  // 4 has only the no-key event.
  EXPECT_EQ(run.out, "held a\npress\nheld a\nnone\nrelease\nnone\n");
}

TEST(InputGame, RecordingWritesTheScriptFormAndBadScriptsNameTheLine) {
  GameBuilder game;
  game.EndAtStep(2);
  TempDir dir;
  const auto record = (dir / "record.txt").string();
  // Recording writes its file even for an empty script.
  auto run = Play(game, "", {"--record", record});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_TRUE(std::filesystem::exists(record));
  auto bad = Play(game, "1 key down 37\n# fine\n2 key sideways 37\n");
  EXPECT_EQ(bad.exitCode, 2);
  EXPECT_NE(bad.err.find("line 3"), std::string::npos) << bad.err;
  auto backwards = Play(game, "2 key down 37\n1 key up 37\n");
  EXPECT_EQ(backwards.exitCode, 2);
  EXPECT_NE(backwards.err.find("line 2: step 1 comes before step 2"), std::string::npos) << backwards.err;
}

// The recorded file matches the script byte for byte, so a recording uses the script format and
// replays into the same recording.
TEST(InputGame, PlayingAScriptWhileRecordingWritesTheScriptAgain) {
  GameBuilder game;
  game.EndAtStep(4);
  TempDir dir;
  const auto record = (dir / "record.txt").string();
  const std::string script = "1 key down 65\n1 mouse 10 20\n2 mouse down left\n3 key up 65\n3 wheel up\n";
  auto run = Play(game, script, {"--record", record});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  std::ifstream in(record);
  const std::string recorded((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(recorded, script);
  // The recording replays as the same run.
  auto replay = Play(game, recorded, {"--record", (dir / "again.txt").string()});
  EXPECT_EQ(replay.exitCode, 0) << replay.err;
  std::ifstream again(dir / "again.txt");
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(again)), std::istreambuf_iterator<char>()), script);
}

}  // namespace
}  // namespace hearth
