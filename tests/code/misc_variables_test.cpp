// Variables by name, from game code.
#include <gtest/gtest.h>

#include "code_fixture.h"

namespace hearth {
namespace {

// Adds a search over the reports that the CodeTest fixture collects while game code runs.
class VariablesByName : public test::CodeTest {
 protected:
  // True when any collected report contains the message as a substring, so the rest of the
  // report's text need not be matched.
  bool Reported(const std::string& message) const {
    for (const std::string& r : reports) {
      if (r.find(message) != std::string::npos) return true;
    }
    return false;
  }
};

TEST_F(VariablesByName, GlobalVariablesAndTheirArrays) {
  // Run returns error text, and an empty string means all three calls succeeded.
  ASSERT_EQ(Run("variable_global_set('gv', 5);"
                "variable_global_array_set('gv', 3, 'three');"
                "variable_global_array2_set('gv', 2, 1, 7);"),
            "");
  EXPECT_EQ(Eval("global.gv").real, 5);
  EXPECT_EQ(Eval("global.gv[3]").string.view(), "three");
  EXPECT_EQ(Eval("global.gv[2, 1]").real, 7);
  EXPECT_EQ(Eval("variable_global_get('gv')").real, 5);
  EXPECT_EQ(Eval("variable_global_array_get('gv', 3)").string.view(), "three");
  // Setting index 3 also made index 2, which reads as 0. The index 2.5 is taken as 2.
  EXPECT_EQ(Eval("variable_global_array_get('gv', 2.5)").real, 0);  // index 2 exists as 0
  EXPECT_EQ(Eval("variable_global_array2_get('gv', 2, 1)").real, 7);
  EXPECT_EQ(Eval("variable_global_exists('gv')").real, 1);
  EXPECT_EQ(Eval("variable_global_exists('gv_never_assigned')").real, 0);
  // A missing value reads as 0 without a message.
  const RValue missing = Eval("variable_global_get('gv_never_assigned')");
  EXPECT_TRUE(missing.IsReal());
  EXPECT_EQ(missing.real, 0);
  EXPECT_TRUE(reports.empty());
}

TEST_F(VariablesByName, LocalVariablesIncludeBuiltinOnes) {
  ASSERT_EQ(Run("variable_local_set('lv', 4); variable_local_array_set('lv', 2, 9);"
                "variable_local_array2_set('lv', 1, 0, 'row');"),
            "");
  // Reading the instance directly shows that variable_local_set writes to self.
  EXPECT_EQ(Get(self, "lv").real, 4);
  EXPECT_EQ(Eval("lv[2]").real, 9);
  EXPECT_EQ(Eval("lv[1, 0]").string.view(), "row");
  EXPECT_EQ(Eval("variable_local_get('lv')").real, 4);
  EXPECT_EQ(Eval("variable_local_array_get('lv', 2)").real, 9);
  EXPECT_EQ(Eval("variable_local_array2_get('lv', 1, 0)").string.view(), "row");
  EXPECT_EQ(Eval("variable_local_exists('lv')").real, 1);
  EXPECT_EQ(Eval("variable_local_exists('lv_never_assigned')").real, 0);
  // A local name is not seen as a global.
  EXPECT_EQ(Eval("variable_global_exists('lv')").real, 0);

  // Built-in variables are written through their handlers.
  ASSERT_EQ(Run("variable_local_set('argument0', 'by name');"), "");
  EXPECT_EQ(Eval("argument0").string.view(), "by name");
  ASSERT_EQ(Run("error_last = 'kept';"), "");
  EXPECT_EQ(Eval("variable_local_get('error_last')").string.view(), "kept");
  EXPECT_TRUE(reports.empty());
}

TEST_F(VariablesByName, IndicesOutsideTheArrayAreReportedAndNothingIsTouched) {
  // Each call uses an index outside 0 to 31999. -0.6 rounds to -1. Negatives produce the same
  // "Array index >= 32000" report as large indices.
  const char* calls[] = {
      "variable_global_array_get('gi', 32000)",   "variable_global_array_get('gi', -1)",
      "variable_global_array2_get('gi', 0, 32000)", "variable_local_array_get('li', 40000)",
      "variable_global_array_set('gi', -1, 5)",   "variable_local_array2_set('li', -0.6, 0, 5)",
  };
  for (const char* call : calls) {
    reports.clear();
    const RValue r = Eval(call);
    EXPECT_TRUE(r.IsReal()) << call;
    EXPECT_EQ(r.real, 0) << call;
    // Exactly one report per call, and the call still yields the real 0.
    EXPECT_EQ(reports.size(), 1u) << call;
    EXPECT_TRUE(Reported("Array index >= 32000")) << call;
  }
  // The failing sets did not create gi or li.
  EXPECT_EQ(Eval("variable_global_exists('gi')").real, 0);
  EXPECT_EQ(Eval("variable_local_exists('li')").real, 0);
  // -0.4 rounds to 0 and is a valid index.
  reports.clear();
  EXPECT_EQ(Run("variable_global_array_set('gi', -0.4, 1);"), "");
  EXPECT_TRUE(reports.empty());
  EXPECT_EQ(Eval("global.gi").real, 1);
}

TEST_F(VariablesByName, UninitializedIsZeroMakesEveryNameExist) {
  // The runner's settings are shared, so the flag is reset at the end. The checks use EXPECT so
  // that a failure still reaches the reset.
  Runner().GameSettings.UninitializedIsZero = true;
  EXPECT_EQ(Eval("variable_global_exists('gz_never_assigned')").real, 1);
  EXPECT_EQ(Eval("variable_local_exists('lz_never_assigned')").real, 1);
  EXPECT_EQ(Eval("variable_local_get('lz_never_assigned')").real, 0);
  Runner().GameSettings.UninitializedIsZero = false;
}

}  // namespace
}  // namespace hearth
