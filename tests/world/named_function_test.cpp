/*
 * Checks that a NamedFunction for an unregistered name reports it and answers 0, then finds it
 * once registered, passing self and arguments: 100 for an instance plus 3 * 4 gives 112, with no
 * new report.
 */
#include "code/builtin.h"
#include "world/named_function.h"
#include "world_fixture.h"

namespace hearth::test {
namespace {

TEST_F(WorldTest, NamedFunctionsAreFoundWhenRegisteredAndMissingOnesAreReported) {
  NamedFunction late("test_named_late");
  EXPECT_FALSE(late.Exists());
  EXPECT_EQ(late.Call({1, 2}).real, 0);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("This runner has no function test_named_late."), std::string::npos) << reports[0];

  // A family registered afterwards is found on the next call.
  RegisterFunctions("test", {
      Builtin("test_named_late", [](Self self, double a, double b) { return (self.instance ? 100 : 0) + a * b; }),
  });
  CInstance self(100001, 0);
  EXPECT_TRUE(late.Exists());
  EXPECT_EQ(late.Call(&self, &self, {3, 4}).real, 112);
  EXPECT_EQ(reports.size(), 1u);
}

}  // namespace
}  // namespace hearth::test
