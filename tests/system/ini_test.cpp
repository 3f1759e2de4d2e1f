/*
 * Tests IniFile and the ini_* game functions on files in the fixture's work directory. Reads must
 * match Windows rules on case, duplicate keys and sections, quotes, comments and keys outside
 * sections. Writes must edit the file in place, keep the lines they do not touch and keep the
 * file's own line ends. A read must see changes made to the file after the object was created.
 * ParseIniReal and FormatIniReal are checked on their own at the end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "system/ini_file.h"
#include "system_fixture.h"

namespace hearth::test {
namespace {

using IniTest = GameFilesTest;

// Turns the raw bytes into a string, so line ends can be compared exactly.
std::string Contents(const std::filesystem::path& path) {
  const auto bytes = ReadFile(path);
  return std::string(bytes.begin(), bytes.end());
}

// Writes the text byte for byte with no line-end translation, so \r\n stays as written.
void Put(const std::filesystem::path& path, const std::string& text) {
  WriteFile(path, std::vector<uint8_t>(text.begin(), text.end()));
}

TEST_F(IniTest, ReadsAsWindowsDoes) {
  Put(Work("game.ini"),
      "; settings\r\n"
      "top=ignored\r\n"
      "[Video]\r\n"
      "  Width = 640  \r\n"
      "Title=\"  spaced  \"\r\n"
      "quote='x\"\r\n"
      "width=800\r\n"
      "; comment=1\r\n"
      "[Empty]\r\n"
      "[video]\r\n"
      "Height=480\r\n");
  IniFile ini(Work("game.ini").string());
  EXPECT_EQ(ini.Read("VIDEO", "width"), "640");  // first of duplicates, any case, trimmed
  // A matching pair of double quotes is removed and the spaces inside it are kept. The unquoted
  // Width line, by contrast, loses its surrounding spaces.
  EXPECT_EQ(ini.Read("Video", "Title"), "  spaced  ");
  // A value whose opening and closing quotes differ is returned exactly as written.
  EXPECT_EQ(ini.Read("Video", "quote"), "'x\"");
  EXPECT_EQ(ini.Read("Video", "Height"), std::nullopt);  // only the first [video] counts
  // A line that starts with ';' is a comment, so its text never forms a key.
  EXPECT_EQ(ini.Read("Video", "; comment"), std::nullopt);
  // A key before the first section header cannot be read, not even through an empty section name.
  EXPECT_EQ(ini.Read("", "top"), std::nullopt);
  EXPECT_TRUE(ini.KeyExists("video", "TITLE"));
  EXPECT_TRUE(ini.SectionExists("video"));
  EXPECT_FALSE(ini.SectionExists("Empty"));  // a section without keys
  EXPECT_FALSE(ini.SectionExists("Audio"));
}

TEST_F(IniTest, WritesInPlaceAndKeepsEverythingElse) {
  Put(Work("game.ini"), "; keep me\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
  IniFile ini(Work("game.ini").string());
  ini.Write("a", "X", "10");   // an existing key keeps its place and spelling
  ini.Write("A", "z", "3");    // a new key goes after the section's last key
  ini.Write("C", "w", "4");    // a new section goes at the end
  ini.DeleteKey("B", "y");
  // The new section C follows a blank line, and that blank line stays after B's only key is
  // removed. x keeps its spelling and its place.
  EXPECT_EQ(Contents(Work("game.ini")), "; keep me\r\n[A]\r\nx=10\r\nz=3\r\n\r\n[B]\r\n\r\n[C]\r\nw=4\r\n");
  ini.DeleteSection("b");
  ini.DeleteSection("none");
  // Deleting b ignores case and removes the header together with the blank line after it. Deleting
  // a section that does not exist changes nothing.
  EXPECT_EQ(Contents(Work("game.ini")), "; keep me\r\n[A]\r\nx=10\r\nz=3\r\n\r\n[C]\r\nw=4\r\n");

  Put(Work("unix.ini"), "[A]\nx=1\n");  // a file with plain line ends keeps them
  IniFile unix(Work("unix.ini").string());
  unix.Write("A", "y", "2");
  // The added key takes the file's own \n line end, not \r\n.
  EXPECT_EQ(Contents(Work("unix.ini")), "[A]\nx=1\ny=2\n");
}

TEST_F(IniTest, SeesChangesMadeToTheFileMeanwhile) {
  // late.ini does not exist yet when the object is made, and the read must still find nothing
  // without failing.
  IniFile ini(Work("late.ini").string());
  EXPECT_EQ(ini.Read("A", "x"), std::nullopt);
  Put(Work("late.ini"), "[A]\r\nx=changed outside\r\n");
  EXPECT_EQ(ini.Read("A", "x"), "changed outside");
}

TEST_F(IniTest, Functions) {
  // ini_open takes a plain name in the work directory. The defaults come back because the file has
  // none of these keys yet.
  Call("ini_open", {"Settings.ini"});
  EXPECT_NO_ERROR();
  EXPECT_EQ(Text("ini_read_string", {"player", "name", "nobody"}), "nobody");
  EXPECT_EQ(Real("ini_read_real", {"player", "lives", 3}), 3);
  EXPECT_EQ(Real("ini_read_real", {"player", "tiny", 1.5e-7}), 1.5e-7);
  Call("ini_write_string", {"player", "name", "Ann"});
  Call("ini_write_real", {"player", "speed", 2.5});
  Call("ini_write_real", {"player", "big", 1e20});
  // Keys go under one new section header in the order they were written. Reals are written as
  // FormatIniReal gives them: 2.5 stays plain and 1e20 becomes 1E20.
  EXPECT_EQ(Contents(Work("Settings.ini")), "[player]\r\nname=Ann\r\nspeed=2.5\r\nbig=1E20\r\n");
  Call("ini_close");

  Call("ini_open", {"SETTINGS.INI"});  // the existing file, whatever the case
  EXPECT_EQ(Text("ini_read_string", {"Player", "Name", ""}), "Ann");
  EXPECT_EQ(Real("ini_read_real", {"player", "big", 0}), 1e20);
  EXPECT_EQ(Real("ini_key_exists", {"player", "speed"}), 1);
  EXPECT_EQ(Real("ini_section_exists", {"player"}), 1);
  Call("ini_key_delete", {"player", "speed"});
  EXPECT_EQ(Real("ini_key_exists", {"player", "speed"}), 0);
  Call("ini_section_delete", {"player"});
  EXPECT_EQ(Real("ini_section_exists", {"player"}), 0);
  EXPECT_NO_ERROR();
}

TEST_F(IniTest, Errors) {
  // A backslash in the name means a folder, and the open is refused.
  Call("ini_open", {"sub\\x.ini"});
  EXPECT_ERROR("INI files must be located in the same directory as the program");
  const struct {
    const char* function;
    std::initializer_list<RValue> args;
    const char* message;
  } cases[] = {
      {"ini_read_string", {"a", "b", "c"}, "Trying to read from undefined INI file"},
      {"ini_read_real", {"a", "b", 1}, "Trying to read from undefined INI file"},
      {"ini_key_exists", {"a", "b"}, "Trying to read from undefined INI file"},
      {"ini_section_exists", {"a"}, "Trying to read from undefined INI file"},
      {"ini_write_string", {"a", "b", "c"}, "Trying to write to undefined INI file"},
      {"ini_write_real", {"a", "b", 1}, "Trying to write to undefined INI file"},
      {"ini_key_delete", {"a", "b"}, "Trying to change undefined INI file"},
      {"ini_section_delete", {"a"}, "Trying to change undefined INI file"},
  };
  // With no INI file open, each read, write and change function must report its own message.
  for (const auto& c : cases) {
    Call(c.function, c.args);
    EXPECT_ERROR(c.message) << c.function;
  }
}

TEST(IniNumbers, ParseIniReal) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"1,5e-2", 0.015}, {"3.4.5", 3.4}, {"-2", -2},     {"", 0},         {"--7", 7},      {"12abc", 12},
      {"1e2e3", 100},    {"2.5E-1", 0.25}, {"1e+5", 1},  {" 5", 0},       {"0.1", 0.1},    {"1.e-0-2", 100},
      {"4,2", 4.2},      {"1E99999999", HUGE_VAL},
  };
  // Worked cases: a comma serves as the decimal point ("1,5e-2" gives 0.015). Parsing stops at the
  // first character that cannot continue the number ("3.4.5" gives 3.4, "12abc" gives 12, "1e+5"
  // gives 1). A leading space gives 0, and "1E99999999" overflows to HUGE_VAL.
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ParseIniReal(c.text), c.value) << c.text;
}

TEST(IniNumbers, FormatIniRealRoundTrips) {
  const struct {
    double value;
    const char* text;
  } cases[] = {{0, "0"},         {2.5, "2.5"},       {-3, "-3"},          {0.1, "0.1"},
               {1e20, "1E20"},   {1.5e-7, "1.5E-7"}, {0.00005, "0.00005"}, {123456789012345, "123456789012345"},
               {1e15, "1E15"},   {1.0 / 3, "0.333333333333333"}};
  // Up to 15 significant digits stay in plain form (123456789012345), while 1e15 and 1.5e-7 use an
  // exponent and 0.00005 does not. One third is cut to 15 digits.
  for (const auto& c : cases) {
    EXPECT_EQ(FormatIniReal(c.value), c.text) << c.value;
    // Parsing the formatted text must give back the number that the expected text names.
    EXPECT_DOUBLE_EQ(ParseIniReal(FormatIniReal(c.value)), std::stod(c.text)) << c.value;
  }
}

}  // namespace
}  // namespace hearth::test
