// The event pump: every event reaches the listeners, except those a window of the
// runner's own (the debug window) claims, which reach it alone.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "platform/event_pump.h"

namespace hearth::test {
namespace {

std::vector<Uint32>& Heard() {
  static std::vector<Uint32> heard;
  return heard;
}
void Listen(const SDL_Event& e) {
  if (e.type >= SDL_USEREVENT) Heard().push_back(e.user.code);
}
std::vector<Uint32>& Claimed() {
  static std::vector<Uint32> claimed;
  return claimed;
}
bool ClaimOdd(const SDL_Event& e) {
  if (e.type < SDL_USEREVENT || e.user.code % 2 == 0) return false;
  Claimed().push_back(e.user.code);
  return true;
}

TEST(EventPump, ClaimedEventsReachOnlyTheClaimer) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
  AddEventListener(&Listen);
  AddEventClaimer(&ClaimOdd);
  auto push = [](int code) {
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    e.user.code = code;
    SDL_PushEvent(&e);
  };
  for (int code = 1; code <= 4; ++code) push(code);
  ProcessWindowMessages();
  EXPECT_EQ(Heard(), (std::vector<Uint32>{2, 4}));
  EXPECT_EQ(Claimed(), (std::vector<Uint32>{1, 3}));
  // Without a claimer every event reaches the listeners again.
  RemoveEventClaimer(&ClaimOdd);
  push(5);
  ProcessWindowMessages();
  EXPECT_EQ(Heard(), (std::vector<Uint32>{2, 4, 5}));
  RemoveEventListener(&Listen);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
}  // namespace hearth::test
