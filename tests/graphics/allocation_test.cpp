// Sprite and primitive drawing must not touch the heap per call: every allocation
// the test program makes while counting is counted.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "call_builtin.h"
#include "device_fixture.h"
#include "graphics/draw.h"
#include "graphics/text_drawing.h"
#include "graphics/texture.h"
#include "graphics/textured_quads.h"
#include "platform/gl_device.h"
#include "resources/path.h"
#include "world/motion_grid.h"

namespace {
bool counting = false;
long allocations = 0;

void* Allocate(std::size_t n) {
  if (counting) ++allocations;
  if (void* p = std::malloc(n ? n : 1)) return p;
  throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept { return std::malloc(n ? n : 1); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

namespace hearth::test {
namespace {

class Allocations : public DeviceTest {};

TEST_F(Allocations, DrawingCallsUseNoHeap) {
  std::vector<uint32_t> px(16, 0xFFFFFFFF);
  const int tex = TextureFromPixels(4, 4, px.data());
  auto frame = [tex] {
    for (int i = 0; i < 500; ++i) {
      DrawTextureAt(tex, i % 16, i % 13);
      DrawTextureExt(tex, 0x00FF00, 2, 2, i % 16, 3, 1.5, 2, 0.3, 0.5);
      DrawTexturePart(tex, 0xFFFFFF, 1, 1, 2, 2, 3, 3, 1, 1, 0, 1);
      DrawRectangle(1, 1, 5, 5, i % 2 == 0, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF);
      DrawCircle(8, 8, 5, false, 0xFF00FF00, 0xFF0000FF);
      DrawLine(0, 0, 9, 4, 0xFFFFFFFF, 0xFFFFFFFF);
    }
    GlFlush();
  };
  frame();  // the batch grows to its size once
  counting = true;
  ::operator delete(::operator new(16));  // the counter does see the heap
  EXPECT_EQ(allocations, 1);
  allocations = 0;
  frame();
  counting = false;
  EXPECT_EQ(allocations, 0);
}

TEST_F(Allocations, TextLayoutAndDrawingUseNoHeap) {
  auto frame = [] {
    for (int i = 0; i < 50; ++i) {
      DrawText("Score: 100#lives\\#3", -1, -1, 2, 2);
      DrawTextColor("a few words wrapped to a width", 14, 60, 0, 0, 0xFF, 0xFF00, 0xFF0000, 0, 1);
      DrawTextTransformed("turned", -1, -1, 8, 8, 2, 1, 30);
      (void)StringWidth("a few words wrapped to a width", 60);
      (void)StringHeight("one#two#three", -1, -1);
    }
    GlFlush();
  };
  frame();  // the default font is built and the buffers grow once
  counting = true;
  allocations = 0;
  frame();
  counting = false;
  EXPECT_EQ(allocations, 0);
}

// A grid search keeps its queue, and the path its points, from one search to the next.
TEST_F(Allocations, GridPathsUseNoHeapOnceTheGridWasSearched) {
  CGrid grid(0, 0, 40, 30, 8, 8);
  for (int v = 0; v < 25; ++v) grid.SetCell(20, v, CGrid::kForbidden);
  CPath path;
  auto search = [&] {
    for (bool diagonal : {false, true}) {
      EXPECT_TRUE(grid.FindPath(path, 4, 4, 300, 4, diagonal));
      EXPECT_FALSE(grid.FindPath(path, 4, 4, 164, 4, diagonal));  // the wall's own cell
    }
  };
  search();
  counting = true;
  allocations = 0;
  search();
  counting = false;
  EXPECT_EQ(allocations, 0);
}

}  // namespace
}  // namespace hearth::test
