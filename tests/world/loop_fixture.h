#pragma once
// Games built in code (objects, rooms, time lines) and run headless through the main
// loop, with a log that game code appends words to.

#include <string>
#include <vector>

#include "world/main_loop.h"
#include "world/room_runtime.h"
#include "world/time_line.h"
#include "world_fixture.h"

namespace hearth::test {

class LoopTest : public WorldTest {
 public:
  // The words game code logged with "test_log", separated by spaces.
  static std::string& Words();

 protected:
  void SetUp() override;
  void TearDown() override;

  static CAction LogAction(const std::string& word) { return Code("test_log('" + word + "');"); }

  // Runs the game from its first room until it ends or has run the steps.
  std::string Play(int64_t steps);

  // A room with the instances (object, id, creation code) appended to the room order.
  int32_t NewRoom(const std::vector<RRoomInstance>& instances, const std::string& creationCode = "",
                  bool persistent = false);
  static RRoomInstance Placed(int32_t object, int32_t id, const std::string& code = "", double x = 0,
                              double y = 0) {
    return RRoomInstance{x, y, object, id, code};
  }
};

}  // namespace hearth::test
