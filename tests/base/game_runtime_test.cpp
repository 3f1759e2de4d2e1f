#include "base/game_runtime.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hearth {
namespace {

std::vector<std::string>& Log() {
  static std::vector<std::string> log;
  return log;
}

// A part that records its life; Tag tells the parts apart.
template <char Tag>
struct Logged {
  int value = 0;
  Logged() { Log().push_back(std::string("+") + Tag); }
  ~Logged() { Log().push_back(std::string("-") + Tag); }
};
using A = Logged<'a'>;
using C = Logged<'c'>;

// Uses C while it is built, so C is made first and must outlive it.
struct B {
  B() {
    RuntimePart<C>().value = 7;
    Log().push_back("+b");
  }
  ~B() { Log().push_back("-b saw c=" + std::to_string(RuntimePart<C>().value)); }
};

struct Renewed {
  static constexpr bool kRenewedAtGameStart = true;
  int value = 0;
  Renewed() { Log().push_back("+r"); }
  ~Renewed() { Log().push_back("-r"); }
};

class GameRuntimeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    NewGameRuntime();
    Log().clear();
  }
  void TearDown() override { NewGameRuntime(); }
};

TEST_F(GameRuntimeTest, AFreshRuntimeHasFreshParts) {
  RuntimePart<A>().value = 5;
  EXPECT_EQ(RuntimePart<A>().value, 5);  // the same part on every use
  EXPECT_TRUE(CurrentGameRuntime().Has<A>());
  EXPECT_FALSE(CurrentGameRuntime().Has<C>());
  NewGameRuntime();
  EXPECT_FALSE(CurrentGameRuntime().Has<A>());
  EXPECT_EQ(RuntimePart<A>().value, 0);
  EXPECT_EQ(Log(), (std::vector<std::string>{"+a", "-a", "+a"}));
}

TEST_F(GameRuntimeTest, PartsGoInReverseOrderOfCreationWhileTheRuntimeIsCurrent) {
  RuntimePart<A>();
  RuntimePart<B>();  // makes C on the way
  EXPECT_EQ(CurrentGameRuntime().PartCount(), 3u);
  Log().clear();
  EndGameRuntime();
  // B goes first and still reaches the C of its own runtime.
  EXPECT_EQ(Log(), (std::vector<std::string>{"-b saw c=7", "-c", "-a"}));
  // The next use starts a fresh runtime.
  EXPECT_EQ(RuntimePart<C>().value, 0);
}

TEST_F(GameRuntimeTest, AGameStartRenewsOnlyItsOwnParts) {
  RuntimePart<A>().value = 1;
  RuntimePart<Renewed>().value = 2;
  RuntimePart<C>().value = 3;
  Log().clear();
  RenewGameStartParts();
  EXPECT_EQ(Log(), (std::vector<std::string>{"-r"}));
  EXPECT_EQ(RuntimePart<A>().value, 1);
  EXPECT_EQ(RuntimePart<C>().value, 3);
  EXPECT_EQ(RuntimePart<Renewed>().value, 0);
  // The kept parts keep their order; the renewed one is now the latest.
  Log().clear();
  EndGameRuntime();
  EXPECT_EQ(Log(), (std::vector<std::string>{"-r", "-c", "-a"}));
}

}  // namespace
}  // namespace hearth
