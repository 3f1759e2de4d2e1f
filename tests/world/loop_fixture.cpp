/*
 * Gives game code a set of builtins, registered once during static initialization, that append
 * words to a shared log and set instance fields such as alarms, time line, image and motion
 * directly. SetUp and TearDown reset the log, the first-time flag, rooms, time lines, room order
 * and run options, so each test starts empty. Tests then add rooms with NewRoom and run the main
 * loop through Play, which returns the log.
 */
#include "loop_fixture.h"

#include "code/builtin.h"
#include "world/instance.h"
#include "world/instance_lists.h"

namespace hearth::test {

namespace {

// test_first_time answers true once per test: the first call sets this flag, and SetUp clears it.
bool& FirstTimeTaken() {
  static bool taken = false;
  return taken;
}

// Words are joined by single spaces, with none before the first; strings go in as they are and
// numbers as RoundToInt32 of their value.
void Log(const RValue& word) {
  std::string& words = LoopTest::Words();
  if (!words.empty()) words += ' ';
  words += word.IsString() ? word.string.str() : std::to_string(RoundToInt32(word.real));
}

// The lambda runs during static initialization; the bool exists only to make it run.
[[maybe_unused]] const bool kRegistered = [] {
  RegisterFunctions("test", {
      Builtin<&Log>("test_log"),
      // Until the instance variables are there, game code sets these fields through calls.
      Builtin("test_alarm", [](Self self, int32_t alarm, int32_t steps) { self.instance->SetAlarm(alarm, steps); }),
      Builtin("test_timeline",
              [](Self self, int32_t timeline, double speed) {
                self.instance->timeline_index = timeline;
                self.instance->timeline_speed = speed;
                NoteStepWork(*self.instance);
              }),
      Builtin("test_persistent", [](Self self, double persistent) { self.instance->persistent = persistent > 0.5; }),
      Builtin("test_image",
              [](Self self, double index, double speed) {
                self.instance->image_index = index;
                self.instance->image_speed = speed;
                NoteStepWork(*self.instance);
              }),
      Builtin("test_motion",
              [](Self self, double hspeed, double vspeed) {
                self.instance->SetHSpeed(hspeed);
                self.instance->SetVSpeed(vspeed);
              }),
      Builtin("test_id", [](Self self) { return self.instance->id; }),
      Builtin("test_first_time",
              [] {
                const bool first = !FirstTimeTaken();
                FirstTimeTaken() = true;
                return first;
              }),
      Builtin("test_x", [](Self self) { return self.instance->x; }),
  });
  return true;
}();

}  // namespace

std::string& LoopTest::Words() {
  static std::string words;
  return words;
}

void LoopTest::SetUp() {
  WorldTest::SetUp();
  Words().clear();
  FirstTimeTaken() = false;
  Rooms().rooms.Clear();
  TimeLines().Clear();
  Runner().RoomOrder.clear();
  Runner().GameRunning = false;
  Runner().options = RunOptions{};
  Runner().options.noPace = true;
  // Errors are captured by the fixture; none ends the test process.
  Runner().GameSettings.DisplayErrors = true;
}

void LoopTest::TearDown() {
  FreeRuntimeRooms();
  RoomRuntime().CarriedInstances.clear();
  Rooms().rooms.Clear();
  TimeLines().Clear();
  Runner().RoomOrder.clear();
  Runner().GameRunning = false;
  Runner().options = RunOptions{};
  WorldTest::TearDown();
}

std::string LoopTest::Play(int64_t steps) {
  // The step limit goes into the run options. RunGame then plays from the first room in the room
  // order, and the returned log includes words from game start and game end events.
  Runner().options.frames = steps;
  RunGame();
  return Words();
}

int32_t LoopTest::NewRoom(const std::vector<RRoomInstance>& instances, const std::string& creationCode,
                          bool persistent) {
  auto room = std::make_unique<CRoom>();
  room->placedInstances = instances;
  room->creationCode = creationCode;
  room->room_persistent = persistent;
  // The name comes from the count before adding, so the first room is room0. The index joins the
  // room order, so rooms play in the order they were created.
  const int32_t index = Rooms().rooms.Add("room" + std::to_string(Rooms().rooms.Count()), std::move(room));
  Runner().RoomOrder.push_back(index);
  return index;
}

}  // namespace hearth::test
