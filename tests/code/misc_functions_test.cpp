// The window handle, process priority and the clipboard.
#include <gtest/gtest.h>
#include <sys/resource.h>


#include "call_builtin.h"
#include "code/conversions.h"
#include "code/function_misc.h"

namespace hearth {
namespace {

using test::CallBuiltin;

TEST(MiscFunctions, ProgramPriorityMapsToNiceValues) {
  const struct {
    double priority;
    int nice;
  } cases[] = {{-3, 19}, {-2, 10}, {-1, 5}, {0, 0}, {1, -5}, {2, -10}, {3, -20}, {5, 0}, {-4, 0}, {0.4, 0}, {1.6, -10}};
  for (const auto& c : cases) EXPECT_EQ(NiceValueForPriority(RoundToInt64(c.priority)), c.nice) << c.priority;

  // Lowering the priority is allowed to everyone; raising it again needs privileges,
  // and without them the priority stays as it was.
  const int before = getpriority(PRIO_PROCESS, 0);
  CallBuiltin("set_program_priority", {-1});
  const int lowered = getpriority(PRIO_PROCESS, 0);
  EXPECT_TRUE(lowered == 5 || lowered == before) << lowered;
  CallBuiltin("set_program_priority", {5});
  const int normal = getpriority(PRIO_PROCESS, 0);
  EXPECT_TRUE(normal == 0 || normal == lowered) << normal;
  setpriority(PRIO_PROCESS, 0, before);
}

TEST(MiscFunctions, ClipboardRoundTrip) {
  CallBuiltin("clipboard_set_text", {""});
  EXPECT_EQ(CallBuiltin("clipboard_has_text", {}).real, 0);
  EXPECT_EQ(CallBuiltin("clipboard_get_text", {}).string.view(), "");
  CallBuiltin("clipboard_set_text", {"copied text"});
  EXPECT_EQ(CallBuiltin("clipboard_has_text", {}).real, 1);
  const RValue text = CallBuiltin("clipboard_get_text", {});
  EXPECT_TRUE(text.IsString());
  EXPECT_EQ(text.string.view(), "copied text");
}

TEST(MiscFunctions, NoWindowMeansHandleZero) { EXPECT_EQ(CallBuiltin("window_handle", {}).real, 0); }

}  // namespace
}  // namespace hearth
