#pragma once
// A world with sprites drawn from text and paths from points, for motion, collision
// and input tests.

#include <memory>
#include <string>
#include <vector>

#include "resources/path.h"
#include "resources/sprite.h"
#include "resources/sprite_list.h"
#include "world/current_room.h"
#include "world_fixture.h"

namespace hearth::test {

class MotionTest : public WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    Sprites().Clear();
    Paths().Clear();
    room_.room_width = 640;
    room_.room_height = 480;
    SetCurrentRoom(&room_, 0);
  }
  void TearDown() override {
    SetCurrentRoom(nullptr, -1);
    WorldTest::TearDown();
    Sprites().Clear();
    Paths().Clear();
  }

  // '#' an opaque pixel, '.' a transparent one.
  static int32_t AddSprite(const std::vector<std::string>& rows, bool precise, int xo = 0, int yo = 0) {
    RawBitmap b;
    b.height = static_cast<int>(rows.size());
    b.width = static_cast<int>(rows[0].size());
    for (const std::string& row : rows) {
      for (char c : row) b.pixels.push_back(c == '#' ? 0xFFFF0000u : 0x00000000u);
    }
    auto s = std::make_unique<CSprite>();
    s->CreateFromBitmap(b, precise, true, false, true, xo, yo, true);
    return Sprites().Add("spr", std::move(s));
  }
  static int32_t AddBlock(int w, int h, bool precise = false) {
    return AddSprite(std::vector<std::string>(h, std::string(w, '#')), precise);
  }
  // An open straight path through the points (speed 100 at each).
  static int32_t AddPath(const std::vector<std::pair<double, double>>& points) {
    const int32_t index = PathAdd();
    CPath* p = PathGet(index);
    p->SetKind(0);
    p->SetClosed(false);
    for (const auto& [x, y] : points) p->AddPoint(x, y, 100);
    return index;
  }
  int32_t ObjectWithSprite(int32_t sprite, bool solid = false) {
    const int32_t o = NewObject();
    GetObject(o)->sprite = sprite;
    GetObject(o)->solid = solid;
    return o;
  }
  // Runs code as the instance and returns its error text (empty on success).
  std::string RunAs(CInstance* self, const std::string& text) {
    CCode code(text, false);
    if (!code.Compile()) return "compile: " + ErrorText();
    RValue result;
    return ExecuteCode(self, self, &code, result) ? std::string() : ErrorText();
  }
  double Eval(CInstance* self, const std::string& expression) {
    CCode code(expression, true);
    EXPECT_TRUE(code.Compile()) << ErrorText();
    RValue result;
    ExecuteCodeValue(self, self, &code, result);
    return result.real;
  }

  CRoom room_;
};

}  // namespace hearth::test
