// 3D models: the command table, the model file and replay through the shapes.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "code/error_report.h"
#include "device_fixture.h"
#include "graphics/device.h"
#include "graphics3d/graphics_3d.h"
#include "graphics3d/model_3d.h"
#include "test_support.h"

namespace hearth {
namespace {

// Binary mode keeps "\r\n" as two bytes, so the saved text can be compared exactly.
std::string ReadText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Binary mode writes each test text with its line ends exactly as given, so both "\r\n" and "\n"
// files can be made.
void WriteText(const std::filesystem::path& p, const std::string& text) {
  std::ofstream(p, std::ios::binary) << text;
}

// Models are cleared before and after each test so ids start from 0; drawing uses an orthographic
// view over the kSize square, and tmp_ holds the files.
class ModelTest : public test::DeviceTest {
 protected:
  void SetUp() override {
    DeviceTest::SetUp();
    ClearModels();
    ResetGraphics3D();
    ASSERT_TRUE(Start3DMode(true));
    SetOrthoProjection(0, 0, kSize, kSize, 0);
    ClearScreen(0);
    ClearDepthBuffer();
  }
  void TearDown() override {
    Start3DMode(false);
    ClearModels();
    DeviceTest::TearDown();
  }
  test::TempDir tmp_;
};

// Destroying model 0 frees its slot, so the next id is 0 again and the one after that is 2, not 1.
TEST_F(ModelTest, IdsReuseTheLowestFreeSlot) {
  EXPECT_EQ(NewModel(), 0);
  EXPECT_EQ(NewModel(), 1);
  DestroyModel(0);
  EXPECT_FALSE(ModelExists(0));
  EXPECT_EQ(NewModel(), 0);
  EXPECT_EQ(NewModel(), 2);
}

// A line holds the kind and then all ten values, each with four decimals, even the ones left at 0.
TEST_F(ModelTest, SavedLinesHoldTheKindAndTenFixedValues) {
  ModelCommand c;
  c.Kind = kModelVertex;
  c.Value[0] = 1;
  c.Value[1] = 2.5;
  c.Value[2] = -3;
  EXPECT_EQ(ModelCommandLine(c),
            "2 1.0000 2.5000 -3.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000 0.0000");
  // Values too large for fixed notation switch to an exponent with four decimals: 12345678901
  // becomes 1.2346E+10.
  c.Value[0] = 12345678901.0;
  EXPECT_EQ(ModelCommandLine(c).substr(0, 14), "2 1.2346E+10 2");

  const int id = NewModel();
  AddModelCommand(id, c);
  ASSERT_TRUE(SaveModel(id, tmp_ / "m.d3d"));
  // A file is "100", then the number of commands, then one line per command, each ending in
  // "\r\n".
  EXPECT_EQ(ReadText(tmp_ / "m.d3d"), "100\r\n1\r\n" + ModelCommandLine(c) + "\r\n");
}

TEST_F(ModelTest, ASavedModelLoadsAndDrawsTheSame) {
  const int id = NewModel();
  // The block spans −4 … 0 across and down and 0 … 5 in depth; the triangle's corners are (1, 1),
  // (5, 1) and (1, 5) in green.
  test::CallRegistered("d3d_model_block", {RValue(static_cast<double>(id)), RValue(-4.0), RValue(-4.0), RValue(0.0),
                                           RValue(0.0), RValue(0.0), RValue(5.0), RValue(1.0), RValue(1.0)});
  test::CallRegistered("d3d_model_primitive_begin", {RValue(static_cast<double>(id)), RValue(4.0)});
  for (auto [x, y] : {std::pair{1.0, 1.0}, {5.0, 1.0}, {1.0, 5.0}})
    test::CallRegistered("d3d_model_vertex_color", {RValue(static_cast<double>(id)), RValue(x), RValue(y),
                                                    RValue(0.0), RValue(65280.0), RValue(1.0)});
  test::CallRegistered("d3d_model_primitive_end", {RValue(static_cast<double>(id))});
  SetDrawColor(0x0000FF);
  // Offset by 10 the block covers 6 … 10, so (8, 8) shows its red drawing colour, and the triangle
  // covers (12, 12) in its own green.
  DrawModel(id, 10, 10, 0, -1);  // the block moves to 6 … 10, the triangle to 11 … 15
  const auto drawn = Pixels();
  EXPECT_EQ(Pixel(8, 8), 0xFF0000u);
  EXPECT_EQ(Pixel(12, 12), 0x00FF00u);

  ASSERT_TRUE(SaveModel(id, tmp_ / "m.d3d"));
  const int other = NewModel();
  ASSERT_TRUE(LoadModel(other, tmp_ / "m.d3d"));
  EXPECT_EQ(ModelGet(other)->Commands.size(), ModelGet(id)->Commands.size());
  ClearScreen(0);
  ClearDepthBuffer();
  DrawModel(other, 10, 10, 0, -1);
  // The loaded copy must redraw every pixel exactly as the model it was saved from.
  EXPECT_EQ(Pixels(), drawn);
}

TEST_F(ModelTest, ADamagedFileIsRefusedAndLeavesTheModelAlone) {
  const int id = NewModel();
  ModelCommand block;
  block.Kind = kModelBlock;
  AddModelCommand(id, block);
  const std::string good = "2 1 2 3 0 0 0 0 0 0 0\r\n";
  // Each damaged text must fail to load, record the load error and leave the model's one block
  // command in place.
  const std::pair<const char*, std::string> cases[] = {
      {"old version", "99\r\n1\r\n" + good},
      {"no count", "100\r\n"},
      {"too few commands", "100\r\n2\r\n" + good},
      {"unknown kind", "100\r\n1\r\n16 1 2 3 0 0 0 0 0 0 0\r\n"},
      {"missing values", "100\r\n1\r\n2 1 2 3\r\n"},
      {"not numbers", "100\r\n1\r\n2 a b c d e f g h i j\r\n"},
  };
  for (const auto& [name, text] : cases) {
    WriteText(tmp_ / "bad.d3d", text);
    GetErrorState() = {};
    EXPECT_FALSE(LoadModel(id, tmp_ / "bad.d3d")) << name;
    EXPECT_NE(GetErrorState().last.find("Cannot load model file"), std::string::npos) << name;
    ASSERT_EQ(ModelGet(id)->Commands.size(), 1u) << name;
    EXPECT_EQ(ModelGet(id)->Commands[0].Kind, kModelBlock) << name;
  }
  GetErrorState() = {};
  // A file that is not there returns false but records no error.
  EXPECT_FALSE(LoadModel(id, tmp_ / "missing.d3d"));
  EXPECT_FALSE(GetErrorState().occurred);  // a missing file is an answer, not a fault
  // Unix line ends and extra text after the ten values are read too.
  WriteText(tmp_ / "lf.d3d", "100\n1\n2 1 2 3 0 0 0 0 0 0 0 trailing\n");
  ASSERT_TRUE(LoadModel(id, tmp_ / "lf.d3d"));
  EXPECT_EQ(ModelGet(id)->Commands[0].Value[2], 3.0);
}

TEST_F(ModelTest, InvalidIdsTouchNoFile) {
  // Id 7 was never created, so neither saving nor loading touches the path, and no file appears.
  EXPECT_FALSE(SaveModel(7, tmp_ / "never.d3d"));
  EXPECT_FALSE(std::filesystem::exists(tmp_ / "never.d3d"));
  EXPECT_FALSE(LoadModel(7, tmp_ / "never.d3d"));
  EXPECT_EQ(test::CallRegistered("d3d_model_load", {RValue(7.0), RValue("never.d3d")}).real, 0.0);
}

TEST_F(ModelTest, RecordingRoundsKindsColoursAndSteps) {
  const int id = NewModel();
  // Positions and the value after them stay as passed, 0.5 and 2.5; the 0.7 rounds to 1 and the
  // 12.6 steps round to 13.
  test::CallRegistered("d3d_model_cylinder",
                       {RValue(static_cast<double>(id)), RValue(0.5), RValue(0.0), RValue(0.0), RValue(1.0),
                        RValue(1.0), RValue(1.0), RValue(2.5), RValue(1.0), RValue(0.7), RValue(12.6)});
  const ModelCommand& c = ModelGet(id)->Commands.at(0);
  EXPECT_EQ(c.Kind, kModelCylinder);
  EXPECT_EQ(c.Value[0], 0.5);  // positions as passed
  EXPECT_EQ(c.Value[6], 2.5);
  EXPECT_EQ(c.Value[8], 1.0);
  EXPECT_EQ(c.Value[9], 13.0);
}

}  // namespace
}  // namespace hearth
