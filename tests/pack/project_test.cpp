/*
 * Packs a sample project folder into a game in memory, loads it headless into the runner's global
 * state and checks what each resource, event and room became. Unpacking that loaded game to a new
 * folder and packing it again must give identical bytes for the same seed. Broken copies of the
 * sample, each with one file patched, rewritten or removed, must throw a ProjectError that names
 * the file and the fault. The remaining tests start the runner and the hearth-pack tool as
 * separate processes and check their exit codes and output.
 */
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
#include "packed_game.h"
#include "test_support.h"
#include "world/object.h"
#include "world/room.h"
#include "world/time_line.h"

namespace hearth {
namespace {

namespace fs = std::filesystem;

// Tests that change the sample copy it into a TempDir first, so this folder stays as checked in.
const fs::path kSample = fs::path(HEARTH_SOURCE_DIR) / "tests/games/pack_sample";

// The seed picks the filler bytes of a pack; 7 matches the default of test::PackFolder.
CStream Pack(const fs::path& dir, uint32_t seed = 7) { return test::PackFolder(dir, seed); }
bool Load(const CStream& game) { return test::LoadPacked(game); }

// After Load the game lives in globals reached through Runner(), Objects(), Rooms() and the other
// accessors, so every check reads from there.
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
  // Count gives three objects while id 1 is absent, so object ids are not packed densely from
  // zero.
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
  // Both actions survive in order: a library action kept by its function name, then one whose
  // first argument is code text.
  const CEvent* hit = GetEvent(2, 4, 0);
  ASSERT_NE(hit, nullptr);
  ASSERT_EQ(hit->Count(), 2);
  EXPECT_EQ(hit->actions[0].functionName, "action_bounce");
  EXPECT_EQ(hit->actions[1].appliesTo, -2);
  EXPECT_EQ(hit->actions[1].argumentTexts[0], "instance_destroy();\r\n");
  // These events are checked only for presence; type 3 is the step family, as the event-name test
  // below shows.
  EXPECT_NE(GetEvent(2, 5, 37), nullptr);
  EXPECT_NE(GetEvent(2, 3, 1), nullptr);

  const CRoom* one = Rooms().rooms.Get(0);
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->room_speed, 60);
  EXPECT_EQ(one->creationCode, "global.rooms_seen += 1;\r\n");
  EXPECT_EQ(one->views[0].view_object, 2);
  ASSERT_EQ(one->placedInstances.size(), 2u);
  // Instance creation code is stored without a CR LF added, unlike the room's creation code above.
  EXPECT_EQ(one->placedInstances[0].creationCode, "speed = 2;");
  // Placed instance ids start at 100000, which the broken-project cases require, and 100010 is the
  // stored LastInstanceId.
  EXPECT_EQ(Rooms().LastInstanceId, 100010);

  ASSERT_EQ(IncludedFiles().size(), 1u);
  EXPECT_EQ(IncludedFiles()[0].FileName, "levels.txt");
  EXPECT_EQ(IncludedFiles()[0].ExportKind, 1);
  // Included file data is kept as given: its LF line ends are not turned into CR LF as code is.
  EXPECT_EQ(std::string(IncludedFiles()[0].Data.begin(), IncludedFiles()[0].Data.end()),
            "level 1: 3 enemies\nlevel 2: 5 enemies\n");
  const CSprite* sprite = SpriteGet(0);
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->FrameCount(), 2);
  EXPECT_EQ(sprite->XOrigin(), 8);
  EXPECT_EQ(sprite->BBox(), (BBoxRect{1, 1, 14, 14}));  // computed from the opaque circle
  // Pixel (0, 0) of the first frame is fully transparent, matching a bounding box that starts at
  // 1.
  EXPECT_EQ(sprite->Frame(0).Alpha(0, 0), 0);
  EXPECT_EQ(Backgrounds().Get(0)->Width(), 32);
  EXPECT_EQ(Paths().Get(0)->PointCount(), 4);
  EXPECT_GT(Fonts().Get(0)->TextWidth("Hearth"), 0);
  EXPECT_EQ(ScriptText(1).value_or(""), "// Returns the larger of two numbers.\r\nif (argument0 > argument1) return argument0;\r\nreturn argument1;\r\n");
  // Script 0 is absent while script 1 holds text, so script ids also need not start at zero.
  EXPECT_FALSE(ScriptExists(0));

  const CTimeLine* t = TimeLines().Get(0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->MomentStep(0), 0);  // put in order
  EXPECT_EQ(t->MomentStep(1), 30);
}

// The second pack reads a folder written from the loaded globals, not the sample files, so equal
// bytes mean the write-back keeps every field the packer stores.
TEST(Project, PackUnpackPackGivesTheSameGame) {
  const CStream first = Pack(kSample);
  ASSERT_TRUE(Load(first));
  test::TempDir dir;
  pack::WriteProjectFromLoadedGame(dir.path());
  const CStream second = Pack(dir.path());
  EXPECT_EQ(first.Bytes(), second.Bytes());
  // The same seed gives the same bytes; another seed other filler.
  EXPECT_EQ(Pack(kSample).Bytes(), first.Bytes());
  // Seed 8 must change the bytes, showing the seed really feeds the packed output.
  EXPECT_NE(Pack(kSample, 8).Bytes(), first.Bytes());
}

// A broken project: one file changed (a JSON patch merged into it, or a new text),
// and the file and words the error must name.
struct BrokenProject {
  const char* file;
  const char* patch;  // merged into the JSON file when it starts with '{'
  const char* text;   // else the file's new text (nullptr: the file is removed)
  // Only the file name is compared, against the filename of ProjectError::file().
  const char* errorFile;
  // Looked for as a substring of what(), so only the distinctive part of the message is given.
  const char* expected;
};

TEST(Project, BrokenProjectsAreRefusedNamingFileAndField) {
  // Each case starts from a fresh copy of the sample; a case with neither patch nor text removes
  // the file, so the error names the JSON that refers to it, as left.hsc is reported in
  // obj_ball.json.
  const BrokenProject cases[] = {
      {"objects/obj_wall.json", R"({"solid": 1})", nullptr, "obj_wall.json", "field \"solid\" must be true or false"},
      {"objects/obj_wall.json", R"({"parent": "obj_nothing"})", nullptr, "obj_wall.json",
       "no object named \"obj_nothing\""},
      {"objects/obj_wall.json", R"({"events": [{"type": "stepp", "code": "x.hsc"}]})", nullptr, "obj_wall.json",
       "event 0: unknown event type \"stepp\""},
      // A misspelt field is never a silent default (here: outside room instead of no more lives).
      {"objects/obj_wall.json", R"({"events": [{"type": "other", "numbr": 6, "code": "x.hsc"}]})", nullptr,
       "obj_wall.json", "event 0: missing field \"number\" (or \"other\")"},
      {"objects/obj_ball.json", R"({"visble": true})", nullptr, "obj_ball.json", "unknown field \"visble\""},
      {"objects/obj_wall.json", R"({"events": [{"type": "alarm", "number": 12, "code": "x.hsc"}]})", nullptr,
       "obj_wall.json", "event 0: field \"number\": 12 is out of range (alarms are numbered 0 to 11)"},
      {"objects/obj_wall.json", R"({"events": [{"type": "mouse", "number": 13, "code": "x.hsc"}]})", nullptr,
       "obj_wall.json", "not a mouse event"},
      {"objects/obj_wall.json", R"({"events": [{"type": "keypress", "key": "lefty", "code": "x.hsc"}]})", nullptr,
       "obj_wall.json", "event 0: field \"key\": unknown name \"lefty\""},
      {"objects/obj_wall.json", R"({"events": [{"type": "other", "other": "no_more_lives", "number": 6}]})",
       nullptr, "obj_wall.json", "give either \"number\" or \"other\""},
      {"objects/obj_ball.json", R"({"events": [{"type": "create", "code": "gone.hsc"}]})", nullptr, "obj_ball.json",
       "event 0: field \"code\": no file \"gone.hsc\""},
      {"objects/obj_ball/left.hsc", nullptr, nullptr, "obj_ball.json", "field \"code\": no file \"left.hsc\""},
      {"game.json", R"({"format": null})", nullptr, "game.json", "missing field \"format\""},
      {"game.json", R"({"settings": {"KeyEscEndz": true}})", nullptr, "game.json",
       "settings: unknown field \"KeyEscEndz\""},
      {"game.json", R"({"sprits": []})", nullptr, "game.json", "unknown field \"sprits\""},
      {"game.json", R"({"rooms": [], "room_order": null})", nullptr, "game.json", "a game needs at least one room"},
      {"game.json", R"({"information": {"text": "nothing.rtf"}})", nullptr, "game.json",
       "information: field \"text\": no file \"nothing.rtf\""},
      {"game.json", R"({"library_init": ["init.hsc", "missing.hsc"]})", nullptr, "game.json",
       "\"library_init\": no file \"missing.hsc\""},
      {"rooms/rm_two.json", R"({"instances": [{"object": "obj_wall", "id": 5}]})", nullptr, "rm_two.json",
       "instance 0: instance ids start at 100000"},
      {"rooms/rm_two.json", R"({"instances": [{"object": "obj_gone", "id": 100001}]})", nullptr, "rm_two.json",
       "instance 0: no object named \"obj_gone\""},
      {"rooms/rm_two.json", R"({"widht": 100})", nullptr, "rm_two.json", "unknown field \"widht\""},
      {"rooms/rm_two.json", R"({"views": [{"wveiw": 100}]})", nullptr, "rm_two.json",
       "view 0: unknown field \"wveiw\""},
      {"rooms/rm_two.json", nullptr, "{ not json", "rm_two.json", "is not valid JSON"},
      {"timelines/tl_spawn.json", R"({"moments": [{"stepp": 3, "code": "x.hsc"}]})", nullptr, "tl_spawn.json",
       "moment 0: missing field \"step\""},
      // Two images and "frames": 1 would drop one; three would miss one.
      {"sprites/spr_ball.json", R"({"frames": 1})", nullptr, "spr_ball.json",
       "field \"frames\" is 1 but"},
      {"sprites/spr_ball.json", R"({"frames": 3})", nullptr, "spr_ball.json", "holds images up to 1.png"},
      {"backgrounds/bg_checker.json", R"({"transparant": true})", nullptr, "bg_checker.json",
       "unknown field \"transparant\""},
      {"paths/pth_square.json", R"({"closd": true})", nullptr, "pth_square.json", "unknown field \"closd\""},
      {"fonts/fnt_small.json", R"({"sise": 3})", nullptr, "fnt_small.json", "unknown field \"sise\""},
      // Code is compiled while packing: the error names the file and the line.
      {"scripts/scr_max.hsc", nullptr, "// fine\nvar a;\na = 1 +;\n", "scr_max.hsc",
       "Error in code at line 3:\n   a = 1 +;"},
      {"objects/obj_ball/left.hsc", nullptr, "x -= ;", "left.hsc", "Error in code at line 1:"},
  };
  for (const BrokenProject& c : cases) {
    test::TempDir dir;
    fs::copy(kSample, dir.path(), fs::copy_options::recursive);
    const fs::path path = dir / c.file;
    if (c.patch) {
      pack::Json json = pack::ReadJsonFile(path);
      // A JSON merge patch replaces whole arrays, so a patched events array becomes the object's
      // only events, and null removes a field, which is how the format and room_order cases delete
      // them.
      json.merge_patch(pack::Json::parse(c.patch));
      pack::WriteJsonFile(path, json);
    } else if (c.text) {
      pack::WriteTextFile(path, c.text);
    } else {
      fs::remove(path);
    }
    // Packing must throw; finishing normally is reported with the case's file and its change.
    try {
      Pack(dir.path());
      ADD_FAILURE() << "accepted: " << c.file << " " << (c.patch ? c.patch : c.text ? c.text : "(removed)");
    } catch (const pack::ProjectError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
      EXPECT_EQ(e.file().filename(), c.errorFile) << e.what();
    }
  }
}

// Events given by name are packed to their numbers, a font family no system has only warns, and
// unpacking writes the names back.
TEST(Project, EventsByNameAndUnknownFontsWarned) {
  test::TempDir dir;
  fs::copy(kSample, dir.path(), fs::copy_options::recursive);
  // Overwriting obj_wall.json drops its old fields, leaving six events that all run the same
  // press.hsc.
  std::ofstream(dir / "objects/obj_wall.json") << R"({ "events": [
      {"type": "keypress", "key": "space", "code": "press.hsc"},
      {"type": "mouse", "mouse": "left_pressed", "code": "press.hsc"},
      {"type": "mouse", "mouse": "global_left_release", "code": "press.hsc"},
      {"type": "other", "other": "no_more_lives", "code": "press.hsc"},
      {"type": "other", "other": "user15", "code": "press.hsc"},
      {"type": "step", "step": "end", "code": "press.hsc"} ] })";
  fs::create_directories(dir / "objects/obj_wall");
  std::ofstream(dir / "objects/obj_wall/press.hsc") << "x = 1;\n";
  std::ofstream(dir / "fonts/fnt_small.json") << R"({ "name": "No Such Family Anywhere", "size": 10 })";
  // The font problem goes to stderr as a warning and does not stop the pack, so stderr is captured
  // around Pack.
  testing::internal::CaptureStderr();
  const CStream game = Pack(dir.path());
  const std::string warnings = testing::internal::GetCapturedStderr();
  EXPECT_NE(warnings.find("fnt_small.json: field \"name\": no system font is called \"No Such Family Anywhere\""),
            std::string::npos)
      << warnings;
  ASSERT_TRUE(Load(game));
  // In the order written the names become type and number pairs: keypress space 9/32, mouse
  // left_pressed 6/4, global_left_release 6/56, no_more_lives 7/6, user15 7/25 and step end 3/2.
  EXPECT_NE(GetEvent(0, 9, 32), nullptr);
  EXPECT_NE(GetEvent(0, 6, 4), nullptr);
  EXPECT_NE(GetEvent(0, 6, 56), nullptr);
  EXPECT_NE(GetEvent(0, 7, 6), nullptr);
  EXPECT_NE(GetEvent(0, 7, 25), nullptr);
  EXPECT_NE(GetEvent(0, 3, 2), nullptr);

  // Unpacking writes the names back; a font every system has by an alias is no warning.
  test::TempDir out;
  pack::WriteProjectFromLoadedGame(out.path());
  const pack::Json wall = pack::ReadJsonFile(out / "objects/obj_wall.json");
  std::vector<std::string> written;
  // Each written event is summed up by whichever name field it carries, key, mouse, other or step;
  // an event with none is dumped whole so a mismatch shows it.
  for (const auto& e : wall["events"]) {
    written.push_back(e.contains("key")      ? "key " + e["key"].get<std::string>()
                      : e.contains("mouse")  ? "mouse " + e["mouse"].get<std::string>()
                      : e.contains("other")  ? "other " + e["other"].get<std::string>()
                      : e.contains("step")   ? "step " + e["step"].get<std::string>()
                                             : e.dump());
  }
  // The events come back ordered by type and number, 3, 6, 6, 7, 7 and 9, not in the order
  // written, and global_left_release is written as global_left_released.
  EXPECT_EQ(written, (std::vector<std::string>{"step end", "mouse left_pressed", "mouse global_left_released",
                                               "other no_more_lives", "other user15", "key space"}));
  testing::internal::CaptureStderr();
  // The sample's own font raises no warning, so repacking it must leave stderr free of that text.
  Pack(kSample);
  EXPECT_EQ(testing::internal::GetCapturedStderr().find("no system font"), std::string::npos);
}

// A minimal project is built from scratch so that runtime errors can be traced to their file and
// line.
TEST(Project, RunTimeErrorsOfAFolderNameTheFileAndLine) {
  test::TempDir dir;
  fs::create_directories(dir / "objects/obj_paddle");
  fs::create_directories(dir / "scripts");
  fs::create_directories(dir / "rooms");
  std::ofstream(dir / "game.json") << R"({ "format": "hearth-project 1", "scripts": ["scr_half"],
      "objects": ["obj_paddle", "obj_twin"], "rooms": ["rm_one"] })";
  std::ofstream(dir / "scripts/scr_half.hsc") << "// divides\nreturn argument0 / argument1;\n";
  std::ofstream(dir / "objects/obj_paddle.json") << R"({ "events": [
      {"type": "step", "code": "step.hsc"}, {"type": "draw", "code": "draw.hsc"} ] })";
  std::ofstream(dir / "objects/obj_paddle/step.hsc") << "x = 1;\ny = 2;\nz = qq + 1;\n";
  std::ofstream(dir / "objects/obj_paddle/draw.hsc") << "w = scr_half(4, 0);\n";
  // The same text in another object's file: the error names the file of the object running.
  fs::create_directories(dir / "objects/obj_twin");
  std::ofstream(dir / "objects/obj_twin.json") << R"({ "events": [{"type": "step", "code": "step.hsc"}] })";
  // Both objects now run identical step text, so a correct message must come from the running
  // object's own file.
  fs::copy_file(dir / "objects/obj_paddle/step.hsc", dir / "objects/obj_twin/step.hsc");
  std::ofstream(dir / "rooms/rm_one.json") << R"({ "instances": [
      {"object": "obj_twin", "id": 100001}, {"object": "obj_paddle", "id": 100002} ] })";
  test::TempDir tmp;
  // Two frames give the step and draw code a chance to run; TMPDIR points into a fresh folder.
  const auto run = test::RunProgramCapture(test::HearthExecutable(), {"--headless", "--no-pace", "--frames", "2", dir.path().string()},
                                           {"TMPDIR=" + tmp.path().string()});
  for (const char* expected : {"for object obj_twin:\n\nobjects/obj_twin/step.hsc:3\nError in code at line 3:",
                               "for object obj_paddle:\n\nobjects/obj_paddle/step.hsc:3\nError in code at line 3:",
                               "scripts/scr_half.hsc:2\nError in code at line 2:"}) {
    EXPECT_NE(run.err.find(expected), std::string::npos) << expected << "\n---\n" << run.err;
  }
}

TEST(Project, RunnerRunsAFolderAndPackWritesStandaloneGames) {
  test::TempDir tmp;
  // The standalone run below gets no --headless flag, only this environment with the display
  // variables emptied.
  const std::vector<std::string> env = {"TMPDIR=" + tmp.path().string(), "DISPLAY=", "WAYLAND_DISPLAY="};
  // The runner is given the project folder itself, not a packed game.
  auto run = test::RunProgramCapture(test::HearthExecutable(), {"--headless", "--frames", "1", kSample.string()}, env);
  EXPECT_EQ(run.exitCode, 0) << run.err;

  // A copy of the sample whose first room ends the game, so that it can run standalone.
  const fs::path ending = tmp / "ending";
  fs::copy(kSample, ending, fs::copy_options::recursive);
  // Rewriting rm_two.json replaces the whole room description with a caption and a creation code
  // file.
  std::ofstream(ending / "rooms/rm_two.json") << R"({ "caption": "Two", "creation_code": "rm_two.hsc" })";
  std::ofstream(ending / "rooms/rm_two.hsc") << "show_debug_message('ended');\ngame_end();\n";

  // The pack tool is looked for in tools beside the runner in the build tree.
  const std::string packTool = fs::path(test::HearthExecutable()).parent_path() / "tools" / "hearth-pack";
  const fs::path standalone = tmp / "sample";
  // In the build tree the tool finds the runner it was built with, nothing set.
  auto packed = test::RunProgramCapture(packTool, {ending.string(), "--exe", standalone.string(), "--seed", "3"},
                                        {"HEARTH_EXE=", "PATH=/usr/bin:/bin"});
  // HEARTH_EXE is set empty and PATH cut down, so success means the tool found its runner without
  // either.
  ASSERT_EQ(packed.exitCode, 0) << packed.err;
  // The standalone file runs with no arguments, and the ended it prints comes from the rewritten
  // rm_two code.
  auto played = test::RunProgramCapture(standalone.string(), {}, env);
  EXPECT_EQ(played.exitCode, 0) << played.err;
  EXPECT_NE(played.out.find("ended"), std::string::npos) << played.out;

  // A folder that does not exist has no readable game.json, which the tool reports with exit code
  // 1.
  auto broken = test::RunProgramCapture(packTool, {(tmp / "nothing").string(), "-o", (tmp / "x.game").string()});
  EXPECT_EQ(broken.exitCode, 1);
  EXPECT_NE(broken.err.find("game.json: cannot be read"), std::string::npos) << broken.err;

  // A runner named on purpose that is not there is an error naming it.
  const std::string missing = (tmp / "no-runner").string();
  // HEARTH_EXE naming a missing file makes the tool fail with exit code 1, name the path followed
  // by ($HEARTH_EXE) and write nothing at the --exe path.
  auto unnamed = test::RunProgramCapture(packTool, {ending.string(), "--exe", (tmp / "other").string()},
                                         {"HEARTH_EXE=" + missing});
  EXPECT_EQ(unnamed.exitCode, 1);
  EXPECT_NE(unnamed.err.find(missing + " ($HEARTH_EXE)"), std::string::npos) << unnamed.err;
  EXPECT_FALSE(fs::exists(tmp / "other"));
}

// Help goes to stdout with nothing on stderr and exit code 0, version prints the tool name and
// HEARTH_VERSION, and an unknown option exits with 2.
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
