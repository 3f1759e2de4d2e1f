// Saving the running game and loading it back: records keep every field, a load restores
// the whole world, and a file that is not a whole save of this game changes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <unistd.h>

#include "graphics/room_frame.h"
#include "saving/save_game.h"
#include "saving/save_records.h"
#include "world/current_room.h"
#include "world/input_state.h"
#include "world/instance_ops.h"
#include "world/main_loop.h"
#include "world/room_runtime.h"
#include "world/world_hooks.h"
#include "world_fixture.h"

namespace hearth {
namespace {

namespace fs = std::filesystem;

// Fixture whose SetUp builds one fixed world with game id 4242, so every test saves and compares
// the same bytes. TearDown frees the runtime rooms and clears secure mode so the next test starts
// clean.
class SaveTest : public test::WorldTest {
 protected:
  void SetUp() override {
    WorldTest::SetUp();
    // The game id is written at offset 4 and checked on load. Load passes this same id, so a file
    // holding any other id reads as OtherGame.
    Runner().GameId = 4242;
    Runner().SecureMode = false;
    AutomaticDraw() = true;
    player = NewObject();
    // enemy has player as its parent, which is why enemy instances count among the player's
    // instances after a load.
    enemy = NewObject(player);
    BuildWorld();
  }
  void TearDown() override {
    FreeRuntimeRooms();
    Rooms().rooms.Clear();
    Runner().SecureMode = false;
    WorldTest::TearDown();
  }

  // The current room 0 with active, deactivated and destroyed instances, tiles, layers and
  // views; room 1 never visited; room 2 a persistent room visited before.
  void BuildWorld() {
    // Drops rooms from any earlier build before the slots are refilled.
    FreeRuntimeRooms();
    auto& slots = RoomRuntime().RoomStates;
    // Three slots: index 1 is left null as a room never visited, and a save must keep it null.
    slots.resize(3);
    slots[0] = std::make_unique<CRoom>();
    slots[2] = std::make_unique<CRoom>();
    CRoom& here = *slots[0];
    here.room_caption = "here";
    here.room_width = 800;
    here.backgrounds[3].background_x = 12.5;
    here.backgrounds[3].background_visible = true;
    here.view_enabled = true;
    here.views[1].view_object = 100003;
    here.tiles.push_back(RTile{.x = 16, .y = 32, .background = 0, .width = 8, .height = 8, .depth = 5, .id = 10000004});
    SetCurrentRoom(&here, 0);
    // Points the instance list at this room's own list, so the AddInstanceWithId calls below fill
    // here.instances.
    SetRoomInstances(&here.instances);
    CInstance* a = AddInstanceWithId(100001, player, 10, 20);
    a->alarm[4] = 7;
    a->path_index = 0;
    a->path_position = 0.25;
    a->timeline_index = 1;
    a->timeline_position = 3;
    a->localVariables.SetValue(kFirstUserVariableId + 1, 0, RValue(5.0));
    // Index 3 of an array variable, so array cells go through the save as well as plain values.
    a->localVariables.SetValue(kFirstUserVariableId + 2, 3, RValue("cell"));
    AddInstanceWithId(100002, enemy, 30, 40)->destroyed = true;
    CInstance* c = AddInstanceWithId(100003, enemy, 50, 60);
    c->deactivated = true;
    // Moves the deactivated instance 100003 out of the active lists before anything is saved.
    here.instances.ApplyDeactivation();
    CRoom& kept = *slots[2];
    kept.room_persistent = true;
    kept.room_caption = "kept";
    auto stored = std::make_unique<CInstance>(100009, player);
    stored->x = 99;
    kept.instances.Add(std::move(stored));
    // The last used ids are saved too; after a load the next new instance must get 100010, as
    // checked in the load test.
    Rooms().LastInstanceId = 100009;
    Rooms().LastTileId = 10000004;
    // A global value, a global array cell and a globalvar mark, all of which a load must restore.
    Run("global.g = 7; global.list[2] = 'two'; globalvar marked; marked = 1;");
    Game().Score = 120;
    Game().Lives = 3;
    Game().Health = 42.5;
    Game().StepCounter = 77;
    Game().TransitionKind = 5;
    Game().CursorSprite = 2;
  }

  // The whole saved state as bytes. The tests compare two of these to tell whether the world
  // changed.
  static std::vector<uint8_t> State() { return WriteSavedGame().Bytes(); }

  // Loads without going through a file.
  static SaveFileProblem Load(const std::vector<uint8_t>& bytes) {
    SavedGame saved;
    const SaveFileProblem problem = ReadSavedGame(bytes, Runner().GameId, saved);
    // On any problem, saved is dropped unapplied, so only a file that read completely changes the
    // world.
    if (problem == SaveFileProblem::None) ApplySavedGame(std::move(saved));
    return problem;
  }

  static RValue Global(const char* name) {
    RValue v;
    GlobalVariables().GetValue(FindVariableId(name), 0, v);
    return v;
  }

  // Object indices from NewObject; they stay -1 until SetUp runs.
  int32_t player = -1, enemy = -1;
};

TEST_F(SaveTest, InstanceRecordKeepsEveryField) {
  CInstance source(100123, player);
  // Every integer field gets a different value (2, 3, … 11) and every real another (1.75, 3.0,
  // 4.25, …), so two swapped fields show up as different bytes.
  int32_t n = 1;
  double r = 0.5;
  InstanceBox box;
  for (int32_t* f : {&source.sprite_index, &source.image_blend, &source.mask_index, &box.left, &box.right, &box.top,
                     &box.bottom, &source.path_index, &source.path_endaction, &source.timeline_index})
    *f = ++n;
  for (double* f : {&source.image_index, &source.image_speed, &source.image_xscale, &source.image_yscale,
                    &source.image_angle, &source.image_alpha, &source.depth, &source.x, &source.y, &source.xstart,
                    &source.ystart, &source.xprevious, &source.yprevious, &source.direction, &source.speed,
                    &source.friction, &source.gravity_direction, &source.gravity, &source.hspeed, &source.vspeed,
                    &source.path_position, &source.path_positionprevious, &source.path_speed, &source.path_scale,
                    &source.path_orientation, &source.pathOriginX, &source.pathOriginY, &source.timeline_position,
                    &source.timeline_speed})
    *f = (r += 1.25);
  for (size_t i = 0; i < source.alarm.size(); ++i) source.alarm[i] = static_cast<int32_t>(i * 3);
  // All five flags are set true and visible is set false below, so a flag read into the wrong
  // field changes the copy.
  box.precise = source.solid = source.persistent = source.destroyed = source.deactivated = true;
  source.SetBox(box);
  source.visible = false;
  source.creationCode = "x = 1;";
  // A local array cell at index 70000 checks that large indices survive the record.
  source.localVariables.SetValue(kFirstUserVariableId, 70000, RValue("deep"));

  CStream s;
  WriteInstanceState(s, source);
  s.SetPosition(0);
  // The copy is written again and must give the same bytes as the first write, which covers every
  // field at once. Remaining() == 0 shows the reader took exactly what was written.
  auto copy = ReadInstanceState(s);
  EXPECT_EQ(s.Remaining(), 0);
  CStream again;
  WriteInstanceState(again, *copy);
  EXPECT_EQ(again.Bytes(), s.Bytes());
  EXPECT_EQ(copy->id, 100123);
  EXPECT_EQ(copy->object_index, player);
  EXPECT_EQ(copy->Box().left, box.left);  // taken from the record, not recomputed
  EXPECT_EQ(copy->pathOriginY, source.pathOriginY);
  EXPECT_EQ(copy->alarm, source.alarm);
  EXPECT_FALSE(copy->visible);
  EXPECT_TRUE(copy->deactivated);
  EXPECT_EQ(copy->creationCode, "x = 1;");
  ASSERT_NE(copy->localVariables.Find(kFirstUserVariableId, 70000), nullptr);
  EXPECT_EQ(copy->localVariables.Find(kFirstUserVariableId, 70000)->string.str(), "deep");
  // The layer fixes the field order: id, sprite, then the six image reals.
  s.SetPosition(0);
  EXPECT_EQ(s.ReadInteger(), 100123);
  EXPECT_EQ(s.ReadInteger(), source.sprite_index);
  EXPECT_EQ(s.ReadReal(), source.image_index);
}

TEST_F(SaveTest, FileStartsWithTheGameWideValues) {
  CStream s(State());
  // Header traced from BuildWorld: version 540, game id 4242, current room 0, then 5, score 120
  // and lives 3. Health follows as an 8-byte real at offset 24, then cursor sprite 2, step counter
  // 77, automatic draw 1 at offset 40, and 700 at offset 44, where the global scope begins.
  for (int32_t expected : {540, 4242, 0, 5, 120, 3}) EXPECT_EQ(s.ReadInteger(), expected);
  EXPECT_EQ(s.ReadReal(), 42.5);
  for (int32_t expected : {2, 77, 1, 700}) EXPECT_EQ(s.ReadInteger(), expected);
}

TEST_F(SaveTest, LoadRestoresTheWorldAsSaved) {
  const auto saved = State();
  const CRoom* roomBefore = CurrentRoom();
  // Change everything a save holds.
  CInstance* a = RoomInstances().FindById(100001, true);
  a->SetPosition(500, 500);
  a->alarm[4] = -1;
  a->path_index = -1;
  a->localVariables.SetValue(kFirstUserVariableId + 1, 0, RValue(6.0));
  AddInstance(player, 0, 0);
  CurrentRoom()->tiles.clear();
  RoomRuntime().RoomStates[2]->instances.All()[0]->x = 1;
  RoomRuntime().RoomStates[1] = std::make_unique<CRoom>();
  // Five slots instead of three: the load must set the slot count back to the saved 3.
  RoomRuntime().RoomStates.resize(5);
  Run("global.g = 0; global.list[2] = 0;");
  Game().Score = 0;
  Game().StepCounter = 1000;
  AutomaticDraw() = false;
  ASSERT_NE(State(), saved);

  ASSERT_EQ(Load(saved), SaveFileProblem::None);
  // Saving right after the load gives back the file byte for byte.
  EXPECT_EQ(State(), saved);
  ASSERT_NE(CurrentRoom(), nullptr);
  EXPECT_NE(CurrentRoom(), roomBefore);  // the stored room replaced the old one
  EXPECT_EQ(&RoomInstances(), &CurrentRoom()->instances);
  EXPECT_EQ(CurrentRoomIndex(), 0);
  EXPECT_EQ(RoomRuntime().RoomStates.size(), 3u);
  EXPECT_EQ(RoomRuntime().RoomStates[1], nullptr);  // never visited: starts fresh
  EXPECT_EQ(RoomRuntime().RoomStates[2]->instances.All()[0]->x, 99);
  EXPECT_EQ(RoomInstances().FindById(100001, false)->x, 10);
  EXPECT_EQ(RoomInstances().FindById(100001, false)->alarm[4], 7);
  // The per-object lists are rebuilt: the enemy counts as a player, the deactivated one
  // stays out of them, the destroyed one is there until the next removal point.
  EXPECT_EQ(RoomInstances().OfObject(player).size(), 2u);
  EXPECT_EQ(RoomInstances().Deactivated().size(), 1u);
  EXPECT_EQ(Global("g").real, 7);
  EXPECT_TRUE(IsGlobalVar(FindVariableId("marked")));
  EXPECT_TRUE(AutomaticDraw());
  EXPECT_EQ(Game().StepCounter, 77);
  // The next instance gets the id it would have got without the change.
  EXPECT_EQ(AddInstance(player, 0, 0)->id, 100010);
  EXPECT_TRUE(reports.empty());
}

TEST_F(SaveTest, DamagedFilesChangeNothing) {
  const auto good = State();
  // End of the global section: the 44-byte header plus whatever SaveGlobalVariables writes. The
  // room count is read from this offset.
  const size_t globalsEnd = [&] {
    CStream g;
    SaveGlobalVariables(g);
    return 44 + static_cast<size_t>(g.Size());
  }();
  // Copies the good file and overwrites four bytes at offset with value, in host byte order.
  auto patched = [&](size_t offset, int32_t value) {
    auto bytes = good;
    std::memcpy(bytes.data() + offset, &value, 4);
    return bytes;
  };
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    SaveFileProblem problem;
  };
  std::vector<uint8_t> longer = good;
  longer.push_back(0);
  // Each patched value is one off a valid one (541 for version 540, 4243 for game 4242, 701 for
  // 700) or a room index that names no stored room: 3 is past the three slots and 1 is the empty
  // one.
  const std::vector<Case> cases = {
      {"another version", patched(0, 541), SaveFileProblem::OtherVersion},
      {"another game", patched(4, 4243), SaveFileProblem::OtherGame},
      {"current room out of range", patched(8, 3), SaveFileProblem::Damaged},
      {"current room never visited", patched(8, 1), SaveFileProblem::Damaged},
      {"boolean neither 0 nor 1", patched(40, 2), SaveFileProblem::Damaged},
      {"global scope version", patched(44, 701), SaveFileProblem::Damaged},
      {"global variable list version", patched(48, 439), SaveFileProblem::Damaged},
      {"negative room count", patched(globalsEnd, -1), SaveFileProblem::Damaged},
      {"room record version", patched(globalsEnd + 8, 541), SaveFileProblem::Damaged},
      {"a byte after the end", longer, SaveFileProblem::Damaged},
      {"cut after the header", std::vector<uint8_t>(good.begin(), good.begin() + 12), SaveFileProblem::Damaged},
      {"last byte missing", std::vector<uint8_t>(good.begin(), good.end() - 1), SaveFileProblem::Damaged},
  };
  // After every refused file the state must still equal good, so nothing was applied in part.
  for (const Case& c : cases) {
    EXPECT_EQ(Load(c.bytes), c.problem) << c.what;
    EXPECT_EQ(State(), good) << c.what;
  }
  // An instance of an object the game does not have.
  RoomInstances().FindById(100001, true)->object_index = 77;
  const auto foreign = State();
  RoomInstances().FindById(100001, true)->object_index = player;
  EXPECT_EQ(Load(foreign), SaveFileProblem::Damaged);
  EXPECT_EQ(State(), good);
}

// Every cut of a save is refused, and flipped bytes either load or change nothing.
TEST_F(SaveTest, TruncatedAndFlippedFilesNeverHarmTheGame) {
  const auto good = State();
  // The globalvar marks are 10000 alike booleans: a sample of them is tried, every other
  // byte is.
  CStream variables;
  GlobalVariables().SaveToStream(variables);
  const size_t marksStart = 44 + 4 + static_cast<size_t>(variables.Size()) + 4;
  CStream file(good);
  file.SetPosition(static_cast<int64_t>(marksStart) - 4);
  const size_t marksEnd = marksStart + 4 * static_cast<size_t>(file.ReadInteger());
  ASSERT_LE(marksEnd, good.size());
  // Inside the marks only offsets divisible by 499 are tried; every offset outside them is tried.
  auto tried = [&](size_t at) { return at < marksStart || at >= marksEnd || at % 499 == 0; };
  // Every shorter prefix, from 0 bytes up, must be refused; the loop stops before the full size,
  // which is the good file itself.
  for (size_t size = 0; size < good.size(); ++size) {
    if (!tried(size)) continue;
    SavedGame saved;
    ASSERT_NE(ReadSavedGame(std::vector<uint8_t>(good.begin(), good.begin() + size), 4242, saved),
              SaveFileProblem::None)
        << size;
  }
  EXPECT_EQ(State(), good);
  const CRoom* room = CurrentRoom();
  // The lowest bit, the highest bit or the whole byte, in turn.
  const uint8_t masks[] = {0x01, 0x80, 0xFF};
  for (size_t at = 0, tries = 0; at < good.size(); ++at) {
    if (!tried(at)) continue;
    auto bytes = good;
    // The mask cycles with the offset. Offset 0 gets 0x01 and turns version 540 into 541, offset 1
    // gets 0x80, and offset 2 gets 0xFF.
    bytes[at] ^= masks[at % 3];
    if (Load(bytes) == SaveFileProblem::None) {
      // What loads must be a world the game can go on with and save again.
      for (CInstance* inst : RoomInstances().All()) inst->UpdateBoundingBox();
      RoomInstances().RemoveDestroyed();
      State();
      // Reloading good puts the world back for the next offset. room is updated because a
      // successful load replaces the current room object.
      ASSERT_EQ(Load(good), SaveFileProblem::None);
      ASSERT_EQ(State(), good) << "byte " << at;
      room = CurrentRoom();
    } else {
      // A whole comparison now and then; the room in use must never change.
      ASSERT_EQ(CurrentRoom(), room) << "byte " << at;
      // A full State() comparison costs a whole save, so only every 64th refused flip makes one.
      if (++tries % 64 == 0) {
        ASSERT_EQ(State(), good) << "byte " << at;
      }
    }
  }
  EXPECT_EQ(State(), good);
}

// Runs each test inside a fresh temporary directory because the save functions use paths relative
// to the working directory. TearDown restores the old directory before the world is torn down.
class SaveFileTest : public SaveTest {
 protected:
  void SetUp() override {
    SaveTest::SetUp();
    previous = fs::current_path();
    fs::current_path(dir.path());
  }
  void TearDown() override {
    fs::current_path(previous);
    SaveTest::TearDown();
  }
  test::TempDir dir;
  fs::path previous;
};

TEST_F(SaveFileTest, FunctionsSaveAtOnceAndLoadAfterTheStep) {
  // A backslash counts as a folder separator: once the saves folder exists, the file appears at
  // saves/one.sav.
  Invoke(nullptr, "game_save", {RValue("Saves\\one.sav")});
  EXPECT_FALSE(fs::exists("Saves/one.sav"));  // the folder does not exist
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_NE(reports[0].find("Failed to save game to file Saves\\one.sav"), std::string::npos) << reports[0];
  fs::create_directory("saves");
  reports.clear();
  Invoke(nullptr, "game_save", {RValue("Saves\\one.sav")});  // the folder's case need not match
  EXPECT_TRUE(fs::exists("saves/one.sav"));
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator("saves"), fs::directory_iterator()), 1);

  const auto saved = State();
  RoomInstances().FindById(100001, true)->x = 1;
  // game_load only records a request; HandleRequest applies it, as the end of a step would.
  Invoke(nullptr, "game_load", {RValue("SAVES/one.sav")});
  EXPECT_EQ(Game().NewRoomRequest, kRequestLoad);
  EXPECT_NE(State(), saved);  // nothing happens until the step has ended
  HandleRequest();
  EXPECT_EQ(Game().NewRoomRequest, kNoRequest);
  EXPECT_EQ(State(), saved);
  EXPECT_TRUE(reports.empty());
}

TEST_F(SaveFileTest, LoadMessages) {
  const auto good = State();
  auto write = [](const char* name, const std::vector<uint8_t>& bytes) { test::WriteFile(name, bytes); };
  std::vector<uint8_t> other = good;
  // 4242 ^ 1 = 4243, another game's id; old[0] ^= 1 turns version 540 into 541.
  other[4] ^= 1;
  std::vector<uint8_t> old = good;
  old[0] ^= 1;
  write("other.sav", other);
  write("old.sav", old);
  write("cut.sav", std::vector<uint8_t>(good.begin(), good.begin() + good.size() / 2));
  write("tiny.sav", {1, 2});
  fs::create_directory("folder.sav");
  // A missing file fails with no report. tiny.sav is too short for the header and folder.sav is a
  // directory, so for them only the general failure text is checked.
  const std::vector<std::pair<const char*, std::string>> cases = {
      {"missing.sav", ""},
      {"other.sav", "This is a save file for a different game!"},
      {"old.sav", "Cannot load game saved with other version."},
      {"cut.sav", "Failed to load game from file cut.sav (the file is damaged or incomplete)"},
      {"tiny.sav", "Failed to load game from file tiny.sav"},
      {"folder.sav", "Failed to load game from file folder.sav"},
  };
  for (const auto& [name, message] : cases) {
    reports.clear();
    // Every bad file returns false and leaves the world as it was.
    EXPECT_FALSE(LoadGameState(name)) << name;
    EXPECT_EQ(State(), good) << name;
    if (message.empty()) {
      EXPECT_TRUE(reports.empty()) << name;
    } else {
      ASSERT_EQ(reports.size(), 1u) << name;
      EXPECT_NE(reports[0].find(message), std::string::npos) << reports[0];
    }
  }
}

TEST_F(SaveFileTest, SecureModeRefusesOnlyNamesWithAFolder) {
  Runner().SecureMode = true;
  fs::create_directory("saves");
  // Both separators count as a folder part.
  for (const char* name : {"saves\\one.sav", "saves/one.sav"}) {
    reports.clear();
    EXPECT_FALSE(SaveGameState(name));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(std::string("In secure mode you cannot save game to file ") + name),
              std::string::npos)
        << reports[0];
  }
  EXPECT_FALSE(fs::exists("saves/one.sav"));
  reports.clear();
  EXPECT_TRUE(SaveGameState("save1.sav"));
  EXPECT_TRUE(fs::exists("save1.sav"));
  // Loading a file is not refused.
  EXPECT_TRUE(LoadGameState("save1.sav"));
  EXPECT_TRUE(reports.empty());
}

// F5 writes "_save" + the game id + ".sav" in the working directory and F6 loads it at once.
TEST_F(SaveFileTest, FunctionKeysSaveAndLoad) {
  const auto saved = State();
  // 116 acts as the save key here: the file appears, and keyboard_lastkey is cleared to 0 once it
  // is handled.
  Input().keyboard_lastkey = 116;
  HandleFunctionKeys();
  EXPECT_TRUE(fs::exists("_save4242.sav"));
  EXPECT_EQ(Input().keyboard_lastkey, 0);
  RoomInstances().FindById(100001, true)->x = 1;
  // 117 loads at once, unlike game_load, which waits for the step to end.
  Input().keyboard_lastkey = 117;
  HandleFunctionKeys();
  EXPECT_EQ(State(), saved);
  fs::remove("_save4242.sav");
  // With this game setting off, the same key writes nothing.
  Runner().GameSettings.KeyF5F6SaveLoad = false;
  Input().keyboard_lastkey = 116;
  HandleFunctionKeys();
  EXPECT_FALSE(fs::exists("_save4242.sav"));
}

}  // namespace
}  // namespace hearth
