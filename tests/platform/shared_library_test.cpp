// Libraries opened when a feature first needs them: functions found typed, and what is
// missing told, without a crash, whether the library or one of its functions is absent.
#include "platform/shared_library.h"

#include <gtest/gtest.h>

#include <string>

namespace hearth {
namespace {

using Unary = double (*)(double);

TEST(SharedLibrary, FindsFunctionsAndTellsWhatIsMissing) {
  struct Case {
    const char* soname;
    const char* symbol;
    bool complete;
    const char* problem;  // part of Problem() when not complete
  } cases[] = {
      {"libm.so.6", "cos", true, ""},
      {"libm.so.6", "hearth_no_such_function", false, "libm.so.6 lacks hearth_no_such_function"},
      {"libhearth-no-such-library.so.0", "cos", false, "libhearth-no-such-library.so.0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.soname) + " " + c.symbol);
    SharedLibrary library(c.soname);
    Unary function = [](double) { return 2.0; };
    library.Find(function, c.symbol);
    EXPECT_EQ(library.Complete(), c.complete);
    if (c.complete) {
      ASSERT_NE(function, nullptr);
      EXPECT_DOUBLE_EQ(function(0.0), 1.0);
      EXPECT_EQ(library.Problem(), "");
    } else {
      EXPECT_EQ(function, nullptr);
      EXPECT_NE(library.Problem().find(c.problem), std::string::npos) << library.Problem();
    }
  }
}

TEST(SharedLibrary, OneMissingFunctionLeavesItIncompleteAndEveryOneIsNamed) {
  SharedLibrary library("libm.so.6");
  Unary cosine = nullptr;
  Unary first = nullptr;
  Unary second = nullptr;
  library.Find(first, "hearth_first_missing");
  library.Find(cosine, "cos");
  library.Find(second, "hearth_second_missing");
  EXPECT_NE(cosine, nullptr);
  EXPECT_FALSE(library.Complete());
  EXPECT_EQ(library.Problem(), "libm.so.6 lacks hearth_first_missing, hearth_second_missing");
}

}  // namespace
}  // namespace hearth
