#include <gtest/gtest.h>

#include <fstream>

#include "code/scripts.h"
#include "project.h"
#include "resources/background.h"
#include "resources/font.h"
#include "resources/path.h"
#include "resources/sprite_list.h"
#include "runner/included_files.h"
#include "project_json.h"
#include "runner/game_loader.h"
#include "base/runner_state.h"
#include "base/sections.h"
#include "test_support.h"
#include "world/object.h"
#include "world/room.h"
#include "world/time_line.h"

namespace hearth {
namespace {

namespace fs = std::filesystem;

const fs::path kSample = fs::path(HEARTH_SOURCE_DIR) / "tests/games/pack_sample";

CStream Pack(const fs::path& dir, uint32_t seed = 7) {
  pack::PackOptions options;
  options.seed = seed;
  return WriteGameFile(pack::ReadProject(dir, options));
}

bool Load(const CStream& game) {
  test::MessageCapture capture;
  Runner().options.headless = true;
  CStream copy{std::vector<uint8_t>(game.Bytes())};
  const bool ok = LoadGameFromStream(copy);
  EXPECT_TRUE(ok) << capture.last();
  return ok;
}

TEST(Project, PacksEverySectionItKnows) {
  ASSERT_TRUE(Load(Pack(kSample)));
  const RunnerState& r = Runner();
  EXPECT_EQ(r.GameId, 4242);
  EXPECT_EQ(r.GameGuid[15], 0x0f);
  EXPECT_EQ(r.GameSettings.Scaling, -1);
  EXPECT_FALSE(r.GameSettings.KeyEscEnds);
  EXPECT_EQ(r.GameSettings.ConstantValues[1], "\"Pack sample\"");
  EXPECT_EQ(r.RoomOrder, (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(r.GameInformation.Caption, "About the sample");
  EXPECT_EQ(r.GameInformation.Text, "{\\rtf1 Pack sample}");
  ASSERT_EQ(LibraryInitCode().size(), 1u);
  EXPECT_EQ(LibraryInitCode()[0], "global.library_ready = 1;\r\n");

  ASSERT_EQ(Objects().Count(), 3);
  EXPECT_FALSE(Objects().Exists(1));
  const CObject* ball = Objects().Get(2);
  ASSERT_NE(ball, nullptr);
  EXPECT_EQ(ball->parent, 0);
  EXPECT_FALSE(ball->visible);
  // Code is stored with CR LF line ends whatever the file had.
  const CEvent* create = GetEvent(2, 0, 0);
  ASSERT_NE(create, nullptr);
  EXPECT_EQ(create->actions[0].argumentTexts[0],
            "speed = START_SPEED;\r\ndirection = 45;\r\n// CR LF and LF mixed on purpose\r\n");
  EXPECT_EQ(create->actions[0].kind, ActionCode);
  const CEvent* hit = GetEvent(2, 4, 0);
  ASSERT_NE(hit, nullptr);
  ASSERT_EQ(hit->Count(), 2);
  EXPECT_EQ(hit->actions[0].functionName, "action_bounce");
  EXPECT_EQ(hit->actions[1].appliesTo, -2);
  EXPECT_EQ(hit->actions[1].argumentTexts[0], "instance_destroy();\r\n");
  EXPECT_NE(GetEvent(2, 5, 37), nullptr);
  EXPECT_NE(GetEvent(2, 3, 1), nullptr);

  const CRoom* one = Rooms().rooms.Get(0);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->room_speed, 60);
  EXPECT_EQ(one->creationCode, "global.rooms_seen += 1;\r\n");
  EXPECT_EQ(one->views[0].view_object, 2);
  ASSERT_EQ(one->placedInstances.size(), 2u);
  EXPECT_EQ(one->placedInstances[0].creationCode, "speed = 2;");
  EXPECT_EQ(Rooms().LastInstanceId, 100010);

  ASSERT_EQ(IncludedFiles().size(), 1u);
  EXPECT_EQ(IncludedFiles()[0].FileName, "levels.txt");
  EXPECT_EQ(IncludedFiles()[0].ExportKind, 1);
  EXPECT_EQ(std::string(IncludedFiles()[0].Data.begin(), IncludedFiles()[0].Data.end()),
            "level 1: 3 enemies\nlevel 2: 5 enemies\n");
  const CSprite* sprite = SpriteGet(0);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->FrameCount(), 2);
  EXPECT_EQ(sprite->XOrigin(), 8);
  EXPECT_EQ(sprite->BBox(), (BBoxRect{1, 1, 14, 14}));  // computed from the opaque circle
  EXPECT_EQ(sprite->Frame(0).Alpha(0, 0), 0);
  EXPECT_EQ(Backgrounds().Get(0)->Width(), 32);
  EXPECT_EQ(Paths().Get(0)->PointCount(), 4);
  EXPECT_GT(Fonts().Get(0)->TextWidth("Hearth"), 0);
  EXPECT_EQ(ScriptText(1).value_or(""), "// Returns the larger of two numbers.\r\nif (argument0 > argument1) return argument0;\r\nreturn argument1;\r\n");
  EXPECT_FALSE(ScriptExists(0));

  const CTimeLine* t = TimeLines().Get(0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->MomentStep(0), 0);  // put in order
  EXPECT_EQ(t->MomentStep(1), 30);
}

TEST(Project, PackUnpackPackGivesTheSameGame) {
  const CStream first = Pack(kSample);
  ASSERT_TRUE(Load(first));
  test::TempDir dir;
  pack::WriteProjectFromLoadedGame(dir.path());
  const CStream second = Pack(dir.path());
  EXPECT_EQ(first.Bytes(), second.Bytes());
  // The same seed gives the same bytes; another seed other filler.
  EXPECT_EQ(Pack(kSample).Bytes(), first.Bytes());
  EXPECT_NE(Pack(kSample, 8).Bytes(), first.Bytes());
}

TEST(Project, ErrorsNameTheFile) {
  test::TempDir dir;
  fs::copy(kSample, dir.path(), fs::copy_options::recursive);
  auto expectError = [&](const std::string& file, const std::string& text, const std::string& expected) {
    const fs::path path = dir / file;
    const std::string saved = pack::ReadTextFile(path);
    pack::WriteTextFile(path, text);
    try {
      Pack(dir.path());
      ADD_FAILURE() << "no error for " << file;
    } catch (const pack::ProjectError& e) {
      EXPECT_NE(std::string(e.what()).find(expected), std::string::npos) << e.what();
      EXPECT_EQ(e.file().filename(), fs::path(file).filename()) << e.what();
    }
    pack::WriteTextFile(path, saved);
  };
  expectError("objects/obj_wall.json", "{ \"solid\": 1 }", "field \"solid\" must be true or false");
  expectError("objects/obj_wall.json", "{ \"parent\": \"obj_nothing\" }", "no object named \"obj_nothing\"");
  expectError("objects/obj_wall.json", "{ \"events\": [{\"type\": \"stepp\", \"code\": \"x.hsc\"}] }",
              "event 0: unknown event type \"stepp\"");
  expectError("rooms/rm_two.json", "{ \"instances\": [{\"object\": \"obj_wall\", \"id\": 5}] }",
              "instance 0: instance ids start at 100000");
  expectError("rooms/rm_two.json", "{ not json", "is not valid JSON");
  expectError("game.json", "{ \"rooms\": [] }", "a game needs at least one room");
  // Code is compiled while packing: the error names the file and the line.
  expectError("scripts/scr_max.hsc", "// fine\nvar a;\na = 1 +;\n", "Error in code at line 3:\n   a = 1 +;");
  expectError("objects/obj_ball/left.hsc", "x -= ;", "Error in code at line 1:");
  pack::WriteTextFile(dir / "sprites/spr_ball.json", "{ \"frames\": 3 }");
  try {
    Pack(dir.path());
    ADD_FAILURE() << "a missing frame accepted";
  } catch (const pack::ProjectError& e) {
    EXPECT_EQ(e.file().filename(), "2.png") << e.what();
  }
  pack::WriteTextFile(dir / "sprites/spr_ball.json", "{ \"frames\": 2 }");
  fs::remove(dir / "objects/obj_ball/left.hsc");
  try {
    Pack(dir.path());
    ADD_FAILURE() << "missing code file accepted";
  } catch (const pack::ProjectError& e) {
    EXPECT_EQ(e.file().filename(), "left.hsc");
    EXPECT_NE(std::string(e.what()).find("cannot be read"), std::string::npos);
  }
}

TEST(Project, RunnerRunsAFolderAndPackWritesStandaloneGames) {
  test::TempDir tmp;
  const std::vector<std::string> env = {"TMPDIR=" + tmp.path().string(), "DISPLAY=", "WAYLAND_DISPLAY="};
  auto run = test::RunProgramCapture(test::HearthExecutable(), {"--headless", "--frames", "1", kSample.string()}, env);
  EXPECT_EQ(run.exitCode, 0) << run.err;

  // A copy of the sample whose first room ends the game, so that it can run standalone.
  const fs::path ending = tmp / "ending";
  fs::copy(kSample, ending, fs::copy_options::recursive);
  std::ofstream(ending / "rooms/rm_two.json") << R"({ "caption": "Two", "creation_code": "rm_two.hsc" })";
  std::ofstream(ending / "rooms/rm_two.hsc") << "show_debug_message('ended');\ngame_end();\n";

  const std::string packTool = fs::path(test::HearthExecutable()).parent_path() / "tools" / "hearth-pack";
  const fs::path standalone = tmp / "sample";
  // In the build tree the tool finds the runner it was built with, nothing set.
  auto packed = test::RunProgramCapture(packTool, {ending.string(), "--exe", standalone.string(), "--seed", "3"},
                                        {"HEARTH_EXE=", "PATH=/usr/bin:/bin"});
  ASSERT_EQ(packed.exitCode, 0) << packed.err;
  auto played = test::RunProgramCapture(standalone.string(), {}, env);
  EXPECT_EQ(played.exitCode, 0) << played.err;
  EXPECT_NE(played.out.find("ended"), std::string::npos) << played.out;

  auto broken = test::RunProgramCapture(packTool, {(tmp / "nothing").string(), "-o", (tmp / "x.game").string()});
  EXPECT_EQ(broken.exitCode, 1);
  EXPECT_NE(broken.err.find("game.json: cannot be read"), std::string::npos) << broken.err;

  // A runner named on purpose that is not there is an error naming it.
  const std::string missing = (tmp / "no-runner").string();
  auto unnamed = test::RunProgramCapture(packTool, {ending.string(), "--exe", (tmp / "other").string()},
                                         {"HEARTH_EXE=" + missing});
  EXPECT_EQ(unnamed.exitCode, 1);
  EXPECT_NE(unnamed.err.find(missing + " ($HEARTH_EXE)"), std::string::npos) << unnamed.err;
  EXPECT_FALSE(fs::exists(tmp / "other"));
}

TEST(Project, PackToolHelpAndVersion) {
  const std::string packTool = fs::path(test::HearthExecutable()).parent_path() / "tools" / "hearth-pack";
  auto help = test::RunProgramCapture(packTool, {"--help"});
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("usage: hearth-pack"), std::string::npos) << help.out;
  EXPECT_NE(help.out.find("HEARTH_EXE"), std::string::npos);
  EXPECT_TRUE(help.err.empty()) << help.err;
  auto version = test::RunProgramCapture(packTool, {"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.out, std::string("hearth-pack ") + HEARTH_VERSION + "\n");
  auto wrong = test::RunProgramCapture(packTool, {"--bogus"});
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_NE(wrong.err.find("unknown option --bogus"), std::string::npos);
}

}  // namespace
}  // namespace hearth
