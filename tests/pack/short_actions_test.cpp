// Actions written as their function, arguments and flags only: the builder completes
// them from its table, writes them back the same way, and refuses what the table does
// not allow, naming the file and the field.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>

#include "action_table.h"
#include "code/function_registry.h"
#include "packed_game.h"
#include "project.h"
#include "project_json.h"
#include "runner/assemble.h"
#include "test_support.h"
#include "world/object.h"

namespace hearth {
namespace {

namespace fs = std::filesystem;

// Folder of the fixture game under the source tree; the tests either pack it directly or copy it
// into a temporary folder before editing it.
const fs::path kGame = fs::path(HEARTH_SOURCE_DIR) / "tests/games/action_score";

// The hud's create event as loaded: actions 0 to 11 are short, 12 and 13 full.
const CEvent& CreateEvent() { return GetObject(0)->events[0][0]; }

// Packing completes the short records from the table, unpacking writes them short again, and
// packing that output must give the same bytes.
TEST(ShortActions, TheTableCompletesThemAndUnpackWritesThemBack) {
  const CStream first = test::PackFolder(kGame);
  ASSERT_TRUE(test::LoadPacked(first));
  const CAction& relativeScore = CreateEvent().actions[2];
  EXPECT_EQ(relativeScore.execType, ExecFunction);
  EXPECT_EQ(relativeScore.functionName, "action_set_score");
  EXPECT_TRUE(relativeScore.mayBeRelative);
  // mayBeRelative is filled in from the table row, while relative comes from the record's own
  // flag.
  EXPECT_TRUE(relativeScore.relative);
  EXPECT_EQ(relativeScore.argumentCount, 1);
  EXPECT_EQ(relativeScore.libraryId, 1);
  EXPECT_EQ(relativeScore.actionId, 1701);
  const CAction& noDisc = CreateEvent().actions[11];
  // isQuestion comes from the table row for action_cd_present, and negate comes from the record.
  EXPECT_TRUE(noDisc.isQuestion);
  EXPECT_TRUE(noDisc.negate);

  test::TempDir dir;
  pack::WriteProjectFromLoadedGame(dir.path());
  const std::string hud = pack::ReadTextFile(dir / "objects/hud.json");
  const pack::Json json = pack::Json::parse(hud);
  const pack::Json& create = json["events"][0]["actions"];
  // Comparing dumped text, not parsed values, also proves that library, id, argument count and
  // may_be_relative were left out and that the keys come in this order.
  EXPECT_EQ(create[2].dump(), R"({"function":"action_set_score","arguments":["5"],"relative":true})");
  EXPECT_EQ(create[11].dump(), R"({"function":"action_cd_present","negate":true})");
  EXPECT_TRUE(create[13].contains("exec"));  // show_debug_message is not an action of the table
  // Byte equality of the repacked project shows that writing the short form loses nothing the
  // packer stores.
  EXPECT_EQ(test::PackFolder(dir.path()).Bytes(), first.Bytes());
}

// Through the tool itself: packing and unpacking the game writes the short actions back
// unchanged, and unpacking finds every function the actions call.
TEST(ShortActions, TheToolRoundTripsTheGame) {
  test::TempDir tmp;
  // The pack tool is looked for in a tools folder beside the main executable.
  const std::string packTool = fs::path(test::HearthExecutable()).parent_path() / "tools" / "hearth-pack";
  const fs::path first = tmp / "first.game", second = tmp / "second.game", project = tmp / "project";
  // Both packs get the same seed so that the final byte comparison compares like with like.
  auto packed = test::RunProgramCapture(packTool, {kGame.string(), "-o", first.string(), "--seed", "3"});
  ASSERT_EQ(packed.exitCode, 0) << packed.err;
  auto unpacked = test::RunProgramCapture(packTool, {"--unpack", first.string(), "-o", project.string()});
  ASSERT_EQ(unpacked.exitCode, 0) << unpacked.err;
  // Any "Failed to locate" text in the unpacker's error output fails the test, even when the exit
  // code is zero.
  EXPECT_EQ(unpacked.err.find("Failed to locate"), std::string::npos) << unpacked.err;
  const pack::Json hud = pack::ReadJsonFile(project / "objects/hud.json");
  // Parsed JSON is compared rather than text, so formatting may differ, but the actions must match
  // the source exactly, short form included.
  EXPECT_EQ(hud["events"][0]["actions"], pack::ReadJsonFile(kGame / "objects/hud.json")["events"][0]["actions"]);
  auto again = test::RunProgramCapture(packTool, {project.string(), "-o", second.string(), "--seed", "3"});
  ASSERT_EQ(again.exitCode, 0) << again.err;
  EXPECT_EQ(test::ReadFile(second), test::ReadFile(first));
}

// The actions-only game holds no code: every event is a list of function actions.
TEST(ShortActions, TheActionsOnlyGameIsMadeOfFunctionActions) {
  const fs::path game = fs::path(HEARTH_SOURCE_DIR) / "tests/games/actions_only";
  const CStream first = test::PackFolder(game);
  ASSERT_TRUE(test::LoadPacked(first));
  int actions = 0;
  // Walks every event of every event type of objects 0 to 3.
  for (int o = 0; o < 4; ++o) {
    for (const auto& type : GetObject(o)->events) {
      for (const CEvent& event : type) {
        for (const CAction& a : event.actions) {
          EXPECT_EQ(a.execType, ExecFunction) << a.functionName;
          // No action may be a code action, only a function action.
          EXPECT_NE(a.kind, ActionCode);
          ++actions;
        }
      }
    }
  }
  // Total action count over those four objects; it must be updated if the game's files change.
  EXPECT_EQ(actions, 29);
  test::TempDir dir;
  pack::WriteProjectFromLoadedGame(dir.path());
  EXPECT_EQ(test::PackFolder(dir.path()).Bytes(), first.Bytes());
}

// The first record spells out every field that the first test shows the table supplies for
// action_set_score (library 1, id 1701, may be relative, one argument), so the writer can drop all
// but function and arguments; the second differs only in its id, so it must stay full.
TEST(ShortActions, AFullRecordThatTheTableWouldMakeIsWrittenShort) {
  test::TempDir dir;
  fs::copy(kGame, dir.path(), fs::copy_options::recursive);
  pack::Json hud = pack::ReadJsonFile(dir / "objects/hud.json");
  hud["events"][0]["actions"][1] = pack::Json::parse(
      R"({"kind": "normal", "exec": "function", "library": 1, "id": 1701, "function": "action_set_score",
          "may_be_relative": true, "argument_count": 1, "argument_kinds": [0], "arguments": ["10"]})");
  // The same call with another id is not what the table makes: it stays full.
  hud["events"][0]["actions"][4] = pack::Json::parse(
      R"({"kind": "normal", "exec": "function", "library": 1, "id": 7, "function": "action_set_health",
          "may_be_relative": true, "argument_count": 1, "argument_kinds": [0], "arguments": ["100"]})");
  pack::WriteJsonFile(dir / "objects/hud.json", hud);
  const CStream packed = test::PackFolder(dir.path());
  ASSERT_TRUE(test::LoadPacked(packed));
  test::TempDir out;
  pack::WriteProjectFromLoadedGame(out.path());
  const pack::Json back = pack::ReadJsonFile(out / "objects/hud.json");
  // No relative key comes back because the record never set relative.
  EXPECT_EQ(back["events"][0]["actions"][1].dump(), R"({"function":"action_set_score","arguments":["10"]})");
  // Keeping the id shows that the record was written in full.
  EXPECT_EQ(back["events"][0]["actions"][4]["id"], 7);
  EXPECT_EQ(test::PackFolder(out.path()).Bytes(), packed.Bytes());
}

// Each case replaces the first action of the hud's create event, and packing must throw a
// ProjectError whose message contains the expected text and whose file is hud.json.
TEST(ShortActions, WhatTheTableDoesNotAllowIsRefused) {
  struct Case {
    const char* action;
    const char* expected;
  };
  // Only the first case checks the whole message, with action position and field name; the others
  // check the tail for a wrong argument count (two given, or one where six are needed), relative
  // on an action that cannot be, a target other than self, negate on a non-question, and an
  // unknown key.
  const Case cases[] = {
      {R"({"function": "action_sett_score", "arguments": ["1"]})",
       "action 0: field \"function\": unknown action function \"action_sett_score\""},
      {R"({"function": "action_set_score", "arguments": ["1", "2"]})",
       "field \"arguments\": action_set_score takes 1 argument, not 2"},
      {R"({"function": "action_set_caption", "arguments": ["1"]})", "takes 6 arguments, not 1"},
      {R"({"function": "action_color", "arguments": ["1"], "relative": true})", "action_color cannot be relative"},
      {R"({"function": "action_set_score", "arguments": ["1"], "applies_to": "other"})",
       "action_set_score always applies to self"},
      {R"({"function": "action_set_score", "arguments": ["1"], "negate": true})", "action_set_score is not a question"},
      {R"({"function": "action_set_score", "arguments": ["1"], "question": true})", "unknown field \"question\""},
  };
  for (const Case& c : cases) {
    test::TempDir dir;
    // A fresh copy for each case keeps one case's edit from reaching the next.
    fs::copy(kGame, dir.path(), fs::copy_options::recursive);
    pack::Json hud = pack::ReadJsonFile(dir / "objects/hud.json");
    hud["events"][0]["actions"][0] = pack::Json::parse(c.action);
    pack::WriteJsonFile(dir / "objects/hud.json", hud);
    try {
      test::PackFolder(dir.path());
      // Reaching this line means packing accepted the action.
      ADD_FAILURE() << "accepted: " << c.action;
    } catch (const pack::ProjectError& e) {
      EXPECT_NE(std::string(e.what()).find(c.expected), std::string::npos) << e.what();
      EXPECT_EQ(e.file().filename(), "hud.json") << e.what();
    }
  }
}

// Every action function has one row with its own id; the runner's action functions
// take the number of arguments the row gives; the manual lists every row.
TEST(ShortActions, TheTableAgreesWithTheRunnerAndTheManual) {
  // The runner is assembled before its registered functions are read below.
  AssembleRunner();
  const auto& table = pack::ActionTable();
  // Adding or removing a row means changing this count, the runner and the manual together.
  EXPECT_EQ(table.size(), 125u);
  std::set<std::string_view> names;
  std::set<int32_t> ids;
  for (const pack::ActionTemplate& row : table) {
    // insert reports false for a value already in the set, so a repeated name or id fails with
    // that value.
    EXPECT_TRUE(names.insert(row.function).second) << row.function;
    EXPECT_TRUE(ids.insert(row.actionId).second) << row.actionId;
    EXPECT_LE(row.kinds.size(), 7u) << row.function;
  }
  for (const RegisteredFunction& f : RegisteredFunctions()) {
    // Only functions of the action family are checked, and each must have a row whose kinds count
    // equals the function's argument count.
    if (f.family != "action") continue;
    const pack::ActionTemplate* row = pack::FindActionTemplate(f.name);
    ASSERT_NE(row, nullptr) << f.name;
    EXPECT_EQ(static_cast<int>(row->kinds.size()), f.argumentCount) << f.name;
  }
  std::ifstream in(fs::path(HEARTH_SOURCE_DIR) / "docs/actions.md");
  std::stringstream manual;
  manual << in.rdbuf();
  for (const pack::ActionTemplate& row : table) {
    // For example, the row for action_set_score must appear in the manual as "| 1701 |
    // `action_set_score` |".
    const std::string line = "| " + std::to_string(row.actionId) + " | `" + std::string(row.function) + "` |";
    EXPECT_NE(manual.str().find(line), std::string::npos) << line;
  }
}

}  // namespace
}  // namespace hearth
