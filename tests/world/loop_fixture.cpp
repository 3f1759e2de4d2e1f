#include "loop_fixture.h"

#include <cmath>

#include "world/instance.h"

namespace hearth::test {

namespace {

int32_t Int(const RValue& v) { return static_cast<int32_t>(std::nearbyint(v.real)); }

void Log(CInstance*, CInstance*, int, RValue* args, RValue&) {
  std::string& words = LoopTest::Words();
  if (!words.empty()) words += ' ';
  words += args[0].IsString() ? args[0].string.str() : std::to_string(Int(args[0]));
}
// Until the instance variables are there, game code sets these fields through calls.
void SetAlarm(CInstance* self, CInstance*, int, RValue* args, RValue&) { self->SetAlarm(Int(args[0]), Int(args[1])); }
void SetTimeLine(CInstance* self, CInstance*, int, RValue* args, RValue&) {
  self->timeline_index = Int(args[0]);
  self->timeline_speed = args[1].real;
}
void SetPersistent(CInstance* self, CInstance*, int, RValue* args, RValue&) { self->persistent = args[0].real > 0.5; }
void SetImage(CInstance* self, CInstance*, int, RValue* args, RValue&) {
  self->image_index = args[0].real;
  self->image_speed = args[1].real;
}
void SetMotion(CInstance* self, CInstance*, int, RValue* args, RValue&) {
  self->SetHSpeed(args[0].real);
  self->SetVSpeed(args[1].real);
}
bool& FirstTimeTaken() {
  static bool taken = false;
  return taken;
}
void FirstTime(CInstance*, CInstance*, int, RValue*, RValue& result) {
  result.SetReal(FirstTimeTaken() ? 0 : 1);
  FirstTimeTaken() = true;
}
void SelfId(CInstance* self, CInstance*, int, RValue*, RValue& result) { result.SetReal(self->id); }
void SelfX(CInstance* self, CInstance*, int, RValue*, RValue& result) { result.SetReal(self->x); }

[[maybe_unused]] const bool kRegistered = [] {
  RegisterFunction("test_log", &Log, 1);
  RegisterFunction("test_alarm", &SetAlarm, 2);
  RegisterFunction("test_timeline", &SetTimeLine, 2);
  RegisterFunction("test_persistent", &SetPersistent, 1);
  RegisterFunction("test_image", &SetImage, 2);
  RegisterFunction("test_motion", &SetMotion, 2);
  RegisterFunction("test_id", &SelfId, 0);
  RegisterFunction("test_first_time", &FirstTime, 0);
  RegisterFunction("test_x", &SelfX, 0);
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
  const int32_t index = Rooms().rooms.Add("room" + std::to_string(Rooms().rooms.Count()), std::move(room));
  Runner().RoomOrder.push_back(index);
  return index;
}

}  // namespace hearth::test
