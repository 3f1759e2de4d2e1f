// Instance shape tests and the collision queries, with boxes and precise masks.

#include <cmath>

#include "motion_fixture.h"
#include "world/collision.h"

namespace hearth::test {
namespace {

class CollisionQueryTest : public MotionTest {
 protected:
  void SetUp() override {
    MotionTest::SetUp();
    // A diagonal line of pixels in a 4 × 4 frame: its box is the whole frame, its
    // mask only the diagonal.
    diagonal_ = AddSprite({"#...", ".#..", "..#.", "...#"}, true);
    block_ = AddBlock(4, 4);
  }
  std::string Id(int32_t v) { return std::to_string(v); }
  int32_t diagonal_ = -1, block_ = -1;
};

TEST_F(CollisionQueryTest, PointOnTheBoxEdges) {
  CInstance* i = AddInstance(ObjectWithSprite(block_), 10, 10);  // box 10..13
  EXPECT_TRUE(InstanceMeetsPoint(*i, 13.5, 10, false));
  EXPECT_FALSE(InstanceMeetsPoint(*i, 14, 10, false));
  EXPECT_TRUE(InstanceMeetsPoint(*i, 10, 13.99, false));
  EXPECT_FALSE(InstanceMeetsPoint(*i, 9.99, 10, false));
}

TEST_F(CollisionQueryTest, PreciseMasksOnlyWhenAskedAndWanted) {
  CInstance* d = AddInstance(ObjectWithSprite(diagonal_), 0, 0);
  ASSERT_TRUE(d->Box().precise);
  EXPECT_TRUE(InstanceMeetsPoint(*d, 3, 0, false));
  EXPECT_FALSE(InstanceMeetsPoint(*d, 3, 0, true));
  EXPECT_TRUE(InstanceMeetsPoint(*d, 2, 2, true));
  // A box without a precise mask is tested against the diagonal's pixels.
  CInstance* b = AddInstance(ObjectWithSprite(block_), 0, 0);
  b->SetPosition(3, -3);  // box 3..6 × -3..0 touches only pixel (3, 0) of the frame
  EXPECT_TRUE(InstancesCollide(*d, *b, false));
  EXPECT_FALSE(InstancesCollide(*d, *b, true));
  b->SetPosition(3, 0);  // covers (3, 3)
  EXPECT_TRUE(InstancesCollide(*d, *b, true));
  EXPECT_FALSE(InstancesCollide(*d, *d, false));
}

TEST_F(CollisionQueryTest, ScaledAndRotatedMasks) {
  CInstance* d = AddInstance(ObjectWithSprite(diagonal_), 20, 20);
  d->SetImageXScale(2);
  d->SetImageYScale(2);  // the diagonal now runs from (20, 20) to (27, 27)
  EXPECT_EQ(d->Box().right, 27);
  EXPECT_TRUE(InstanceMeetsPoint(*d, 26, 26, true));
  EXPECT_FALSE(InstanceMeetsPoint(*d, 26, 21, true));
  d->SetImageAngle(90);  // turned about its origin: the diagonal runs up and to the right
  EXPECT_TRUE(InstanceMeetsPoint(*d, 23, 17, true));
  EXPECT_TRUE(InstanceMeetsPoint(*d, 27, 13, true));
  EXPECT_FALSE(InstanceMeetsPoint(*d, 23, 23, true));
  EXPECT_FALSE(InstanceMeetsPoint(*d, 23, 13, true));
}

TEST_F(CollisionQueryTest, ShapesAgainstBoxes) {
  const int32_t obj = ObjectWithSprite(block_);
  CInstance* i = AddInstance(obj, 10, 10);  // box 10..13
  struct Case {
    const char* expression;
    bool hit;
  } cases[] = {
      {"collision_rectangle(0, 0, 10, 10, O, false, false)", true},
      {"collision_rectangle(14, 14, 20, 20, O, false, false)", false},
      {"collision_line(0, 0, 20, 20, O, false, false)", true},
      {"collision_line(0, 10, 9, 30, O, false, false)", false},
      {"collision_line(12, 0, 12, 100, O, false, false)", true},  // vertical: the y span decides
      {"collision_line(12, 0, 12, 9, O, false, false)", false},
      {"collision_ellipse(0, 0, 11, 11, O, false, false)", false},  // only the corner region
      {"collision_ellipse(0, 0, 22, 22, O, false, false)", true},
      {"collision_circle(5, 5, 5, O, false, false)", false},
      {"collision_circle(10, 5, 6, O, false, false)", true},
      {"collision_point(12, 12, O, false, false)", true},
      {"collision_point(12, 12, -3, false, false)", true},
      {"collision_point(12, 12, -7, false, false)", false},
      {"instance_position(12, 12, O)", true},
      {"position_empty(12, 12)", true},
      {"position_empty(50, 12)", false},
  };
  for (const Case& c : cases) {
    std::string text = c.expression;
    for (size_t p = text.find('O'); p != std::string::npos; p = text.find('O')) text.replace(p, 1, Id(obj));
    const double v = Eval(i, text);
    if (text.rfind("position_empty", 0) == 0) {
      EXPECT_EQ(v, c.hit ? 0 : 1) << text;
    } else {
      EXPECT_EQ(v, c.hit ? i->id : -4) << text;
    }
  }
  // notme skips the caller.
  EXPECT_EQ(Eval(i, "collision_point(12, 12, " + Id(obj) + ", false, true)"), -4);
  EXPECT_EQ(Eval(i, "position_meeting(12, 12, -1)"), 1);
}

// Object numbers beyond the integers name nothing and NaN names object 0; positions
// beyond the integers give boxes at the ends of the range, and a NaN frame is frame 0.
TEST_F(CollisionQueryTest, NumbersBeyondTheIntegers) {
  const double nan = std::nan("");
  const int32_t first = ObjectWithSprite(block_);
  ASSERT_EQ(first, 0);
  CInstance* i = AddInstance(first, 10, 10);
  CInstance* caller = AddInstance(ObjectWithSprite(block_), 12, 12);
  const struct {
    const char* function;
    std::vector<RValue> args;
    double result;
  } cases[] = {
      {"collision_point", {12, 12, nan, false, false}, 100001},
      {"collision_point", {12, 12, 1e10, false, false}, -4},
      {"collision_rectangle", {0, 0, 20, 20, -1e10, false, false}, -4},
      {"collision_circle", {12, 12, 3, nan, false, false}, 100001},
      {"instance_position", {12, 12, nan}, 100001},
      {"instance_place", {12, 12, nan}, 100001},
      {"instance_place", {12, 12, 1e10}, -4},
      {"place_meeting", {12, 12, nan}, 1},
      {"position_meeting", {12, 12, nan}, 1},
      {"position_meeting", {12, 12, 1e10}, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Invoke(caller, c.function, c.args).real, c.result) << c.function << "(" << c.args[2].real << ")";
  }

  CInstance* far = AddInstance(first, 1e10, -1e10);
  EXPECT_EQ(far->Box().left, INT32_MAX);
  EXPECT_EQ(far->Box().right, INT32_MAX);
  EXPECT_EQ(far->Box().top, INT32_MIN);
  EXPECT_EQ(far->Box().bottom, INT32_MIN);
  EXPECT_FALSE(InstancesCollide(*far, *i, false));
  EXPECT_FALSE(InstancesCollide(*i, *far, false));
  CInstance* lost = AddInstance(first, nan, 0);
  EXPECT_EQ(lost->Box().left, 0);
  CInstance* d = AddInstance(ObjectWithSprite(diagonal_), 0, 0);
  d->image_index = nan;
  EXPECT_TRUE(InstanceMeetsPoint(*d, 2, 2, true));
  EXPECT_FALSE(InstanceMeetsPoint(*d, 2, 1, true));
}

TEST_F(CollisionQueryTest, InstancesWithoutSpritesMeetEverywhere) {
  const int32_t bare = NewObject();
  CInstance* a = AddInstance(bare, 0, 0);
  CInstance* b = AddInstance(bare, 500, 300);
  EXPECT_TRUE(InstancesCollide(*a, *b, true));
  EXPECT_EQ(Eval(a, "instance_place(0, 0, " + Id(bare) + ")"), b->id);
}

TEST_F(CollisionQueryTest, DestroyedInstancesAreNeverFound) {
  const int32_t obj = ObjectWithSprite(block_);
  CInstance* i = AddInstance(obj, 10, 10);
  i->destroyed = true;
  EXPECT_EQ(Eval(i, "collision_point(12, 12, -3, false, false)"), -4);
  EXPECT_FALSE(InstanceMeetsRectangle(*i, 0, 0, 100, 100, false));
}

// A box is worked out when it is read, but always from the sprite as it was when the
// instance last changed: a sprite changed in between (or deleted) leaves it as it was,
// and the instance's next change works it out from the sprite as it is now.
TEST_F(CollisionQueryTest, BoxesKeepTheSpriteTheyWereMadeWith) {
  struct Case {
    const char* name;
    void (*change)(CInstance&);          // leaves the box out of date
    void (*changeSprite)(int32_t);       // then the sprite changes
    int32_t left, right;                 // the box after both
    void (*changeAgain)(CInstance&);
    int32_t leftAgain, rightAgain;       // and after the next change
  };
  const Case cases[] = {
      {"moved, then the origin", [](CInstance& i) { i.SetPosition(20, 10); },
       [](int32_t s) { SpriteGet(s)->SetOrigin(2, 0); }, 20, 23, [](CInstance& i) { i.SetPosition(21, 10); }, 19, 22},
      {"scaled, then a box of its own",
       [](CInstance& i) { i.SetImageXScale(2); },
       [](int32_t s) {
         SpriteGet(s)->SetBBoxMode(2);
         SpriteGet(s)->SetManualBBox(0, 0, 1, 1);
       },
       11, 16, [](CInstance& i) { i.SetImageXScale(3); }, 10, 15},
      {"moved, then deleted", [](CInstance& i) { i.SetPosition(30, 10); }, [](int32_t s) { SpriteDelete(s); }, 30, 33,
       [](CInstance& i) { i.SetPosition(31, 10); }, -100000, -100000},
      {"up to date, then the origin", [](CInstance& i) { i.Box(); }, [](int32_t s) { SpriteGet(s)->SetOrigin(1, 0); },
       10, 13, [](CInstance& i) { i.SetImageAngle(180); }, 8, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t sprite = AddBlock(4, 4);
    CInstance* i = AddInstance(ObjectWithSprite(sprite), 10, 10);
    c.change(*i);
    c.changeSprite(sprite);
    EXPECT_EQ(i->Box().left, c.left);
    EXPECT_EQ(i->Box().right, c.right);
    // Collisions see that box.
    EXPECT_TRUE(InstanceMeetsPoint(*i, c.right, 10, false));
    EXPECT_FALSE(InstanceMeetsPoint(*i, c.right + 1, 10, false));
    c.changeAgain(*i);
    EXPECT_EQ(i->Box().left, c.leftAgain);
    EXPECT_EQ(i->Box().right, c.rightAgain);
  }
}

}  // namespace
}  // namespace hearth::test
