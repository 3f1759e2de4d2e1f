// Whole games written as game files and run by the runner without a window.
#include <gtest/gtest.h>

#include "game_writer.h"
#include "test_support.h"
#include "world/event_names.h"
#include "world/object.h"
#include "world/room.h"
#include "world/time_line.h"

namespace hearth {
namespace {

using test::RunProgramCapture;
using test::TempDir;

// Grows the event list so that the number is a valid index, then replaces that event's actions
// with one code action.
void SetCode(CObject& object, int type, int number, const std::string& text) {
  auto& events = object.events[static_cast<size_t>(type)];
  if (events.size() <= static_cast<size_t>(number)) events.resize(static_cast<size_t>(number) + 1);
  events[static_cast<size_t>(number)].actions = {StandardCodeAction(text)};
}

// Serializes the objects into the game's objects section; SetRooms does the same for rooms.
void SetObjects(GameFileContents& game, const ResourceList<CObject>& objects) {
  CStream section;
  WriteObjectsSection(section, objects);
  game.SetSection(Section::Objects, std::move(section));
}

void SetRooms(GameFileContents& game, const RoomTable& rooms) {
  CStream section;
  WriteRoomsSection(section, rooms);
  game.SetSection(Section::Rooms, std::move(section));
}

// A counter object in two rooms: the first room is left after two steps, the game
// ends in the second, and a time line speaks at its moments.
GameFileContents CounterGame() {
  GameFileContents game;
  auto counter = std::make_unique<CObject>();
  SetCode(*counter, ev_create, 0, "show_debug_message('create'); n = 0;");
  SetCode(*counter, ev_other, 4, "show_debug_message('room start');");
  // global.left is set before leaving the first room. The second room's instance, whose n restarts
  // at 0, then passes 2 without leaving again, reaches 3 and ends the game.
  SetCode(*counter, ev_step, 0,
          "n += 1; show_debug_message('step ' + string(n));"
          "if (n == 2 && !variable_global_exists('left')) { global.left = 1; room_goto_next(); }"
          "if (n == 3) game_end();");
  SetCode(*counter, ev_other, 3, "show_debug_message('game end');");
  ResourceList<CObject> objects;
  objects.Add("counter", std::move(counter));
  SetObjects(game, objects);

  RoomTable rooms;
  auto first = std::make_unique<CRoom>();
  // The placed instance's code prints "placed", which the expected output shows before the create
  // event.
  first->placedInstances = {RRoomInstance{0, 0, 0, 100001, "show_debug_message('placed');"}};
  first->creationCode = "show_debug_message('first room');";
  rooms.rooms.Add("first", std::move(first));
  auto second = std::make_unique<CRoom>();
  second->placedInstances = {RRoomInstance{0, 0, 0, 100002, ""}};
  rooms.rooms.Add("second", std::move(second));
  // The counter matches the highest placed id, 100002.
  rooms.LastInstanceId = 100002;
  SetRooms(game, rooms);

  CStream order;
  order.WriteInteger(700);
  order.WriteInteger(2);
  order.WriteInteger(0);
  order.WriteInteger(1);
  game.SetSection(Section::RoomOrder, std::move(order));
  return game;
}

TEST(HeadlessGame, RoomsStepsAndTheEndOfTheGame) {
  TempDir dir;
  ASSERT_TRUE(WriteGameFile(CounterGame()).SaveToFile(dir / "counter.game"));
  // Runs the built executable headless without pacing, with TMPDIR pointing into the test
  // directory. In the first room it prints placed, create, the room creation code, room start and
  // steps 1 and 2. The second room repeats create and room start, then counts to 3 and ends.
  const auto run = RunProgramCapture(test::HearthExecutable(),
                                     {"--headless", "--no-pace", (dir / "counter.game").string()},
                                     {"TMPDIR=" + dir.path().string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out,
            "placed\ncreate\nfirst room\nroom start\nstep 1\nstep 2\n"
            "create\nroom start\nstep 1\nstep 2\nstep 3\ngame end\n");
}

TEST(HeadlessGame, FramesEndTheGameAfterThatStep) {
  TempDir dir;
  ASSERT_TRUE(WriteGameFile(CounterGame()).SaveToFile(dir / "counter.game"));
  // With --frames 1 the game ends after its first step, and the game end event still runs.
  const auto run = RunProgramCapture(test::HearthExecutable(),
                                     {"--headless", "--frames", "1", (dir / "counter.game").string()},
                                     {"TMPDIR=" + dir.path().string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.out, "placed\ncreate\nfirst room\nroom start\nstep 1\ngame end\n");
}

// One room with one instance whose create event runs the code.
GameFileContents OneRoomGame(const std::string& createCode) {
  GameFileContents game;
  auto object = std::make_unique<CObject>();
  SetCode(*object, ev_create, 0, createCode);
  // Any step prints "step" and ends the game, so a run reaches at most one step.
  SetCode(*object, ev_step, 0, "show_debug_message('step'); game_end();");
  ResourceList<CObject> objects;
  objects.Add("thing", std::move(object));
  SetObjects(game, objects);
  RoomTable rooms;
  auto room = std::make_unique<CRoom>();
  room->placedInstances = {RRoomInstance{0, 0, 0, 100001, ""}};
  rooms.rooms.Add("only", std::move(room));
  rooms.LastInstanceId = 100001;
  SetRooms(game, rooms);
  return game;
}

// A fatal error in the create event makes the run exit with 1 and write the full error text to
// stderr. The unknown-variable error still lets the run exit with 0.
TEST(HeadlessGame, AFatalErrorEndsTheGameAndTheRunFails) {
  struct Case {
    const char* code;
    int exitCode;
    const char* message;
  };
  for (const Case& c : {
           Case{"room_goto_next();", 1, "FATAL ERROR in\naction number 1\nof Create Event\nfor object thing:\n\n"
                                        "Moving to next room after the last room."},
           // A non-fatal error that the player (headless: the runner) ignores lets the game go on.
           Case{"x = missing;", 0, "Unknown variable missing"},
       }) {
    TempDir dir;
    ASSERT_TRUE(WriteGameFile(OneRoomGame(c.code)).SaveToFile(dir / "game.game"));
    const auto run = RunProgramCapture(test::HearthExecutable(),
                                       {"--headless", "--no-pace", (dir / "game.game").string()},
                                       {"TMPDIR=" + dir.path().string()});
    EXPECT_EQ(run.exitCode, c.exitCode) << c.code << "\n" << run.err;
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    // The fatal case prints nothing on stdout because no step runs; the other case reaches its
    // single step.
    EXPECT_EQ(run.out, c.exitCode == 0 ? "step\n" : "") << c.code;
  }
}

}  // namespace
}  // namespace hearth
