// The "ds_" functions from game code, run by the hearth executable.
#include <gtest/gtest.h>

#include <fstream>

#include "test_support.h"

namespace hearth {
namespace {

using test::HearthExecutable;
using test::RunProgramCapture;
using test::TempDir;

// The script is written to a temporary file and run with --eval. Each show_debug_message becomes
// one line on standard output, and reported errors go to standard error without stopping the run.
TEST(DsEndToEnd, GameCodeUsesTheStructuresAndTheirTexts) {
  TempDir dir;
  const auto file = dir / "ds.hsc";
  std::ofstream(file) << R"(
m = ds_map_create();
ds_map_add(m, 'b', 2);
ds_map_add(m, 'a', 1);
ds_map_add(m, 3, 'three');
n = ds_map_create();
ds_map_read(n, ds_map_write(m));
show_debug_message(string(ds_map_find_first(n)) + ' ' + ds_map_find_next(n, 3) + ' ' + string(ds_map_find_value(n, 'b')));
l = ds_list_create();
ds_list_add(l, 3); ds_list_add(l, 'a'); ds_list_add(l, 1);
ds_list_sort(l, true);
show_debug_message(string(ds_list_find_value(l, 0)) + string(ds_list_find_value(l, 1)) + ds_list_find_value(l, 2));
g = ds_grid_create(3, 3);
ds_grid_set_disk(g, 1, 1, 1, 5);
show_debug_message(string(ds_grid_get_sum(g, 0, 0, 2, 2)));
s = ds_stack_create();
ds_stack_push(s, 1);
show_debug_message(ds_stack_write(s));
ds_stack_read(s, 'zz');
show_debug_message(string(error_occurred) + ' ' + string(ds_stack_size(s)));
ds_list_size(99);
show_debug_message('still running');
)";
  const auto run = RunProgramCapture(HearthExecutable(), {"--eval", file.string()});
  EXPECT_EQ(run.out,
            "3 a 2\n"
            "13a\n"
            "25\n"
            "650000000100000000000000000000000000F03F00000000\n"
            "1 1\n"
            "still running\n");
  // Both errors must reach standard error, while the run still prints its final line.
  EXPECT_NE(run.err.find("'zz' is not a valid hexadecimal value"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("Data structure with index does not exist."), std::string::npos) << run.err;
}

}  // namespace
}  // namespace hearth
