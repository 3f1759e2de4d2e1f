/*
 * Checks included data files end to end. The section that stores them must round-trip through a
 * game file. ExportAllIncludedFiles writes each file where its export kind says, and
 * RemoveAllExportedFiles later deletes only what this run wrote. The script functions
 * export_include_file, export_include_file_location and discard_include_file act on the global
 * IncludedFiles list. Kind 1 goes to TempDirectory(), kinds 2 and 3 go under the folder Work
 * resolves into (kind 3 inside ExportFolder), and kind 0 is not exported. The fixture makes a
 * temporary directory and clears the global list around each test.
 */
#include "runner/included_files.h"

#include <gtest/gtest.h>

#include "../system/system_fixture.h"
#include "game_writer.h"
#include "runner/game_loader.h"
#include "base/temp_directory.h"

namespace hearth::test {
namespace {

// Builds a stored file whose data defaults to the four bytes 'data', with a source size equal to
// that data's length; other fields keep CDataFile's own values unless a test sets them.
CDataFile File(const std::string& name, int32_t kind, std::vector<uint8_t> data = {'d', 'a', 't', 'a'}) {
  CDataFile f;
  f.FileName = name;
  f.SourceName = "C:\\source\\" + name;
  f.HasData = f.Stored = true;
  f.SourceSize = static_cast<int32_t>(data.size());
  f.Data = std::move(data);
  f.ExportKind = kind;
  return f;
}

std::string Contents(const std::filesystem::path& path) {
  const auto bytes = ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

class IncludedFilesTest : public GameFilesTest {
 protected:
  void SetUp() override {
    GameFilesTest::SetUp();
    CreateTempDirectory();
    // Clearing the global list here and again in TearDown keeps files and their data flags from
    // one test out of the next.
    IncludedFiles().clear();
  }
  void TearDown() override {
    IncludedFiles().clear();
    RemoveTempDirectory();
    GameFilesTest::TearDown();
  }
};

TEST_F(IncludedFilesTest, SectionRoundTripsThroughTheGameFile) {
  // empty.bin has no bytes and is marked as not stored, while sub\\b.dat sets an export folder and
  // all three export flags.
  std::vector<CDataFile> files = {File("a.txt", 1), File("empty.bin", 2, {}), File("sub\\b.dat", 3)};
  files[1].Stored = false;  // data not carried
  files[2].ExportFolder = "out";
  files[2].Overwrite = true;
  files[2].FreeAfterExport = false;
  files[2].RemoveAtEnd = false;
  CStream section;
  WriteIncludedFiles(section, files);
  GameFileContents game;
  game.SetSection(Section::IncludedFiles, section);
  CStream container = WriteGameFile(game);
  // Rewinds the container before loading, since writing left the position at its end.
  container.SetPosition(0);
  ASSERT_TRUE(LoadGameFromStream(container));

  const auto& loaded = IncludedFiles();
  ASSERT_EQ(loaded.size(), 3u);
  // Every field must come back as written, including the empty data of the unstored file.
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(loaded[i].FileName, files[i].FileName);
    EXPECT_EQ(loaded[i].SourceName, files[i].SourceName);
    EXPECT_EQ(loaded[i].HasData, files[i].HasData);
    EXPECT_EQ(loaded[i].SourceSize, files[i].SourceSize);
    EXPECT_EQ(loaded[i].Stored, files[i].Stored);
    EXPECT_EQ(loaded[i].Data, files[i].Data);
    EXPECT_EQ(loaded[i].ExportKind, files[i].ExportKind);
    EXPECT_EQ(loaded[i].ExportFolder, files[i].ExportFolder);
    EXPECT_EQ(loaded[i].Overwrite, files[i].Overwrite);
    EXPECT_EQ(loaded[i].FreeAfterExport, files[i].FreeAfterExport);
    EXPECT_EQ(loaded[i].RemoveAtEnd, files[i].RemoveAtEnd);
  }
}

TEST_F(IncludedFilesTest, ARunningGameExportsAtStartAndRemovesAtTheEnd) {
  // Both files are exported into the work folder when the game starts, and only goes.txt is
  // removed when the game ends after its one frame.
  std::vector<CDataFile> files = {File("stays.txt", 2), File("goes.txt", 2)};
  files[0].RemoveAtEnd = false;
  CStream section;
  WriteIncludedFiles(section, files);
  GameFileContents game;
  game.SetSection(Section::IncludedFiles, section);
  ASSERT_TRUE(WriteGameFile(game).SaveToFile(dir_ / "demo.game"));
  // TMPDIR points the child process's temporary folder into the test directory.
  const auto run = RunProgramCapture(HearthExecutable(), {"--headless", "--frames", "1", (dir_ / "demo.game").string()},
                                     {"TMPDIR=" + dir_.path().string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(Contents(Work("stays.txt")), "data");
  EXPECT_FALSE(std::filesystem::exists(Work("goes.txt")));
}

TEST_F(IncludedFilesTest, WrongVersionsFailTheSection) {
  // A section whose leading integer is not the expected version fails even when it holds no files.
  CStream wrongSection;
  wrongSection.WriteInteger(600);
  wrongSection.WriteInteger(0);
  wrongSection.SetPosition(0);
  EXPECT_FALSE(LoadIncludedFiles(wrongSection));

  CStream wrongRecord;
  // A correct header, a count of two, one good record and then a second record with a bad leading
  // value: the whole section fails.
  wrongRecord.WriteInteger(kIncludedFileVersion);
  wrongRecord.WriteInteger(2);
  WriteDataFile(wrongRecord, File("ok", 2));
  wrongRecord.WriteInteger(621);
  wrongRecord.SetPosition(0);
  EXPECT_FALSE(LoadIncludedFiles(wrongRecord));
}

TEST_F(IncludedFilesTest, ExportsToEachPlaceAndRemovesAtTheEnd) {
  auto& files = IncludedFiles();
  // Kinds 1, 2, 3 and 0 go to the temporary folder, the work folder, Deep/Folder under it
  // (backslashes become folder separators) and nowhere; kept.txt opts out of both release and
  // removal.
  files = {File("temp.txt", 1), File("here.txt", 2), File("there.txt", 3), File("never.txt", 0), File("kept.txt", 2)};
  files[2].ExportFolder = "Deep\\Folder";
  files[4].RemoveAtEnd = false;
  files[4].FreeAfterExport = false;
  EXPECT_TRUE(ExportAllIncludedFiles());
  EXPECT_EQ(Contents(std::filesystem::path(TempDirectory()) / "temp.txt"), "data");
  EXPECT_EQ(Contents(Work("here.txt")), "data");
  EXPECT_EQ(Contents(Work("Deep/Folder/there.txt")), "data");
  EXPECT_FALSE(std::filesystem::exists(Work("never.txt")));
  EXPECT_FALSE(files[0].HasData);  // released after the export
  // never.txt was never exported, so its data stays.
  EXPECT_TRUE(files[3].HasData);
  EXPECT_TRUE(files[4].HasData);

  // Removal deletes every file this run exported except kept.txt, whose RemoveAtEnd is false.
  RemoveAllExportedFiles();
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(TempDirectory()) / "temp.txt"));
  EXPECT_FALSE(std::filesystem::exists(Work("here.txt")));
  EXPECT_FALSE(std::filesystem::exists(Work("Deep/Folder/there.txt")));
  EXPECT_TRUE(std::filesystem::exists(Work("kept.txt")));
  EXPECT_NO_ERROR();
}

TEST_F(IncludedFilesTest, ExistingFilesAreNeitherOverwrittenNorRemoved) {
  // A file the player already has must survive an export that lacks Overwrite.
  WriteFile(Work("save.dat"), {'o', 'l', 'd'});
  auto& files = IncludedFiles();
  files = {File("save.dat", 2)};
  ExportAllIncludedFiles();
  EXPECT_EQ(Contents(Work("save.dat")), "old");
  EXPECT_FALSE(files[0].HasData);  // released although nothing was written
  // The script export finds the file still there and writes nothing. After the file is deleted, a
  // second export cannot write either, because the data was already released.
  Call("export_include_file", {"save.dat"});
  std::filesystem::remove(Work("save.dat"));
  Call("export_include_file", {"save.dat"});  // the data is gone
  EXPECT_FALSE(std::filesystem::exists(Work("save.dat")));

  WriteFile(Work("save.dat"), {'n', 'e', 'w'});
  RemoveAllExportedFiles();  // this run wrote nothing there: the player's file stays
  EXPECT_EQ(Contents(Work("save.dat")), "new");
  EXPECT_NO_ERROR();

  // With Overwrite set, the existing file is replaced by the stored data.
  files = {File("over.dat", 2)};
  files[0].Overwrite = true;
  WriteFile(Work("over.dat"), {'o'});
  ExportAllIncludedFiles();
  EXPECT_EQ(Contents(Work("over.dat")), "data");
}

TEST_F(IncludedFilesTest, SecureModeKeepsFilesOutOfFolders) {
  std::filesystem::create_directories(Work("sub"));
  WriteFile(Work("sub/x.txt"), {'o'});
  auto& files = IncludedFiles();
  // In secure mode, a name with a folder, an export folder and an export to a chosen location are
  // refused with an error, while a plain name in the work folder is allowed.
  files = {File("sub\\x.txt", 2), File("folder.txt", 3), File("plain.txt", 2)};
  files[0].Overwrite = true;
  files[1].ExportFolder = "out";
  Runner().SecureMode = true;

  ExportIncludedFile(files[0]);
  EXPECT_ERROR("In secure mode you cannot export a data file to sub\\x.txt");
  ExportIncludedFile(files[1]);
  EXPECT_ERROR("In secure mode you cannot export a data file to an indicated directory.");
  ExportIncludedFile(files[2]);
  EXPECT_NO_ERROR();
  // The refused exports left the existing file untouched and created no out folder.
  EXPECT_EQ(Contents(Work("sub/x.txt")), "o");
  EXPECT_FALSE(std::filesystem::exists(Work("out")));
  EXPECT_EQ(Contents(Work("plain.txt")), "data");
  EXPECT_TRUE(files[0].HasData);  // a refused export keeps the data

  Call("export_include_file_location", {"plain.txt", "elsewhere.txt"});
  EXPECT_ERROR("In secure mode you cannot export a file to a location.");
  // Removal deletes plain.txt, which this run wrote, and leaves sub/x.txt, which it did not.
  RemoveAllExportedFiles();
  EXPECT_TRUE(std::filesystem::exists(Work("sub/x.txt")));
  EXPECT_FALSE(std::filesystem::exists(Work("plain.txt")));
}

TEST_F(IncludedFilesTest, Functions) {
  auto& files = IncludedFiles();
  // Two files share the name twin.txt with different data, and gone.txt is discarded further down.
  files = {File("twin.txt", 0, {'1'}), File("twin.txt", 0, {'2'}), File("gone.txt", 0)};
  Call("export_include_file_location", {"twin.txt", "Copy.txt"});
  EXPECT_EQ(Contents(Work("Copy.txt")), "1");  // the first of two with one name
  EXPECT_TRUE(files[0].HasData);               // exporting to a location keeps the data
  Call("export_include_file_location", {"twin.txt", "COPY.TXT"});  // no overwrite, whatever the case
  EXPECT_FALSE(std::filesystem::exists(Work("COPY.TXT")));
  // IncludedFileFind matches case exactly, although the location check above ignored case.
  EXPECT_EQ(IncludedFileFind("TWIN.TXT"), -1);
  EXPECT_EQ(IncludedFileFind("gone.txt"), 2);

  // Discarding releases the data, so a later export to a location writes nothing and reports no
  // error.
  Call("discard_include_file", {"gone.txt"});
  EXPECT_FALSE(files[2].HasData);
  Call("export_include_file_location", {"gone.txt", "gone.txt"});
  EXPECT_FALSE(std::filesystem::exists(Work("gone.txt")));
  EXPECT_NO_ERROR();

  const struct {
    const char* function;
    std::initializer_list<RValue> args;
    const char* message;
  } cases[] = {
      {"export_include_file", {"none"}, "Trying to export non-existing file."},
      {"export_include_file_location", {"none", "x"}, "Trying to export non-existing file."},
      {"discard_include_file", {"none"}, "Trying to discard non-existing file."},
  };
  // Each function reports its own error when no included file has the given name.
  for (const auto& c : cases) {
    Call(c.function, c.args);
    EXPECT_ERROR(c.message) << c.function;
  }
}

}  // namespace
}  // namespace hearth::test
