/*
 * Checks the message dialogs in a headless run: the # line-break rule and the splitting of menus,
 * the result of each dialog function for a scripted answer or for none, the order and timing of
 * answers, the functions that change the message window's options, and the errors for unknown
 * pictures and from show_error. Instead of opening a window every dialog prints one line through
 * the fixture's sink and takes its answer from the input script when one is due, or its default
 * otherwise.
 */
#include <gtest/gtest.h>

#include "dialog_fixture.h"
#include "dialogs/message_box.h"

namespace hearth::test {
namespace {

using MessageDialogs = DialogTest;

TEST(LineBreaks, HashBreaksAndBackslashKeepsIt) {
  EXPECT_EQ(ExpandLineBreaks("one#two"), "one\ntwo");
  // A backslash before # keeps the # and is dropped itself.
  EXPECT_EQ(ExpandLineBreaks("one\\#two"), "one#two");
  // A backslash before any other character stays, and a # at the end still breaks the line.
  EXPECT_EQ(ExpandLineBreaks("a\\b#"), "a\\b\n");
}

TEST(MenuEntries, SeparatorsAreKeptAndEmptyTextHasNone) {
  // Separators stay as entries here, though show_menu's result counts only the other entries, as
  // the cases below show.
  EXPECT_EQ(MenuEntries("Open|-|Save|Quit"), (std::vector<std::string>{"Open", "-", "Save", "Quit"}));
  EXPECT_TRUE(MenuEntries("").empty());
}

// Each function with its arguments, the scripted answers (none: the default) and the result.
struct DialogCase {
  const char* name;
  // Passed to the registered function as they stand.
  std::vector<RValue> args;
  // An empty list stops the input script, so the dialog takes its default.
  std::vector<std::string> answers;
  // Compared by kind first, then by real value or by string text.
  RValue expected;
  const char* line;  // what it prints
};

TEST_F(MessageDialogs, ScriptedAnswersAndDefaults) {
  // Answers match without regard to case and to the & marker: "yes" and "1" give 1 to
  // show_question, and "No" picks the third button of show_message_ext even with the second empty;
  // get_integer rounds the default 7.5 to 8 and keeps the default for "12abc" or an empty answer;
  // get_string keeps trailing spaces and an empty answer; show_menu numbers Open, Save and Quit as
  // 0, 1 and 2, skipping the separator, so "quit" gives 2 and the out-of-range "3" gives the
  // default 5.
  const DialogCase cases[] = {
      {"show_message", {RValue("Hello#World")}, {}, RValue(0.0), "show_message: Hello#World"},
      {"show_question", {RValue("Sure?")}, {}, RValue(0.0), "show_question: Sure?"},
      {"show_question", {RValue("Sure?")}, {"1"}, RValue(1.0), "show_question: Sure?"},
      {"show_question", {RValue("Sure?")}, {"yes"}, RValue(1.0), "show_question: Sure?"},
      {"show_question", {RValue("Sure?")}, {"No"}, RValue(0.0), "show_question: Sure?"},
      {"show_message_ext", {RValue("Pick"), RValue("&Yes"), RValue(""), RValue("&No")}, {"No"}, RValue(3.0),
       "show_message_ext: Pick"},
      {"show_message_ext", {RValue("Pick"), RValue("A"), RValue("B"), RValue("C")}, {"2"}, RValue(2.0),
       "show_message_ext: Pick"},
      {"show_message_ext", {RValue("Pick"), RValue("A"), RValue("B"), RValue("C")}, {}, RValue(0.0),
       "show_message_ext: Pick"},
      {"get_integer", {RValue("How many?"), RValue(7.5)}, {}, RValue(8.0), "get_integer: How many?"},
      {"get_integer", {RValue("How many?"), RValue(7.0)}, {"-12"}, RValue(-12.0), "get_integer: How many?"},
      {"get_integer", {RValue("How many?"), RValue(7.0)}, {"12abc"}, RValue(7.0), "get_integer: How many?"},
      {"get_integer", {RValue("How many?"), RValue(7.0)}, {""}, RValue(7.0), "get_integer: How many?"},
      {"get_string", {RValue("Name?"), RValue("Ann")}, {}, RValue("Ann"), "get_string: Name?"},
      {"get_string", {RValue("Name?"), RValue("Ann")}, {"Bob Smith "}, RValue("Bob Smith "), "get_string: Name?"},
      {"get_string", {RValue("Name?"), RValue("Ann")}, {""}, RValue(""), "get_string: Name?"},
      {"show_menu", {RValue("Open|-|Save|Quit"), RValue(-1.0)}, {"1"}, RValue(1.0), "show_menu: Open|-|Save|Quit"},
      {"show_menu", {RValue("Open|-|Save|Quit"), RValue(-1.0)}, {"quit"}, RValue(2.0), "show_menu: Open|-|Save|Quit"},
      {"show_menu", {RValue("Open|-|Save|Quit"), RValue(5.0)}, {}, RValue(5.0), "show_menu: Open|-|Save|Quit"},
      {"show_menu", {RValue("Open|-|Save|Quit"), RValue(5.0)}, {"3"}, RValue(5.0), "show_menu: Open|-|Save|Quit"},
      {"show_menu_pos", {RValue(10.0), RValue(20.0), RValue("A|B"), RValue(9.0)}, {"B"}, RValue(1.0),
       "show_menu: A|B"},
      {"get_color", {RValue(255.0)}, {}, RValue(255.0), "get_color: 255"},
      {"get_color", {RValue(255.0)}, {"-1"}, RValue(-1.0), "get_color: 255"},
      {"get_open_filename", {RValue("Text|*.txt"), RValue("a.txt")}, {}, RValue(""),
       "get_open_filename: Open [a.txt]"},
      {"get_save_filename", {RValue("Text|*.txt"), RValue("")}, {"out.txt"}, RValue("out.txt"),
       "get_save_filename: Save As"},
      {"get_directory", {RValue("/tmp")}, {"/srv"}, RValue("/srv"), "get_directory: Select Directory [/tmp]"},
      {"get_directory_alt", {RValue("Where?"), RValue("")}, {}, RValue(""), "get_directory_alt: Where?"},
  };
  for (const DialogCase& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " answered " + (c.answers.empty() ? "<none>" : c.answers[0]));
    // Each case starts with no lines and with either no script or a fresh one, so an answer left
    // by one case cannot reach the next.
    lines.clear();
    if (c.answers.empty()) {
      StopInputScript();
    } else {
      Answers(c.answers);
    }
    const RValue result = CallRegistered(c.name, c.args);
    EXPECT_EQ(result.kind, c.expected.kind);
    if (c.expected.kind == ValueKind::Real) {
      EXPECT_EQ(result.real, c.expected.real);
    } else {
      EXPECT_EQ(result.string.str(), c.expected.string.str());
    }
    // Every dialog prints exactly one line, answered or not.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], c.line);
  }
  // No dialog reports an error, not even when it falls back to its default.
  EXPECT_TRUE(errors.empty());
}

TEST_F(MessageDialogs, AnswersAreTakenInOrderAndOnlyWhenDue) {
  const auto file = dir_ / "later.txt";
  // Each script line starts with the step at which it is due; both step 1 answers are due at once
  // and are taken in order.
  std::ofstream(file) << "1 answer first\n1 answer second\n5 answer later\n";
  std::string error;
  ASSERT_TRUE(LoadInputScript(file.string(), error)) << error;
  EXPECT_EQ(CallRegistered("get_string", {RValue("a"), RValue("x")}).string.str(), "first");
  EXPECT_EQ(CallRegistered("get_string", {RValue("b"), RValue("x")}).string.str(), "second");
  // The answer of step 5 is not due before step 5.
  EXPECT_EQ(CallRegistered("get_string", {RValue("c"), RValue("x")}).string.str(), "x");
  // Five calls of BeforeStepInput advance to step 5, which makes the last answer due.
  for (int step = 0; step < 5; ++step) BeforeStepInput();
  EXPECT_EQ(CallRegistered("get_string", {RValue("d"), RValue("x")}).string.str(), "later");
}

TEST_F(MessageDialogs, OptionFunctionsChangeTheWindowOptions) {
  CallRegistered("message_text_font", {RValue("Serif"), RValue(-1.0), RValue(255.0), RValue(7.0)});
  const MessageOptions& o = Dialogs().Message;
  EXPECT_EQ(o.textFont.name, "Serif");
  EXPECT_EQ(o.textFont.size, 9);  // negative leaves it
  EXPECT_EQ(o.textFont.color, 255);
  EXPECT_EQ(o.textFont.style, 0);  // 7 is no style
  CallRegistered("message_button_font", {RValue(""), RValue(14.0), RValue(-1.0), RValue(3.0)});
  // With an empty name the button font's name reads Sans.
  EXPECT_EQ(o.buttonFont.name, "Sans");
  EXPECT_EQ(o.buttonFont.size, 14);
  EXPECT_EQ(o.buttonFont.style, 3);
  CallRegistered("message_alpha", {RValue(0.5)});
  // The fraction times 255 is rounded, so 0.5 gives 127.5 and then 128; 3 is clamped to 255 and -1
  // to 0.
  EXPECT_EQ(o.alpha, 128);
  CallRegistered("message_alpha", {RValue(3.0)});
  EXPECT_EQ(o.alpha, 255);
  CallRegistered("message_alpha", {RValue(-1.0)});
  EXPECT_EQ(o.alpha, 0);
  CallRegistered("message_caption", {RValue(0.5), RValue("Note")});
  // A flag of 0.5 already counts as shown.
  EXPECT_TRUE(o.showCaption);
  EXPECT_EQ(o.caption, "Note");
  CallRegistered("message_position", {RValue(10.0), RValue(-1.0)});
  CallRegistered("message_size", {RValue(200.0), RValue(0.0)});
  // Position and size keep -1 and 0 as given, with no clamping.
  EXPECT_EQ(o.x, 10);
  EXPECT_EQ(o.y, -1);
  EXPECT_EQ(o.width, 200);
  EXPECT_EQ(o.height, 0);
}

TEST_F(MessageDialogs, UnknownPicturesAreErrorsAndChangeNothing) {
  CallRegistered("message_background", {RValue(999.0)});
  CallRegistered("message_button", {RValue(-1.0)});
  // Each unknown index reports one error through the presenter, which the fixture answers with
  // Ignore, and the option stays unset.
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_NE(errors[0].find("Trying to set a non-existing message background"), std::string::npos);
  EXPECT_NE(errors[1].find("Trying to set a non-existing message button"), std::string::npos);
  EXPECT_FALSE(Dialogs().Message.background.Exists());
  EXPECT_FALSE(Dialogs().Message.buttons[0].Exists());
}

TEST_F(MessageDialogs, ShowErrorReportsTheText) {
  // show_error reaches the error presenter rather than the line sink.
  CallRegistered("show_error", {RValue("Broken"), RValue(0.0)});
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("Broken"), std::string::npos);
}

}  // namespace
}  // namespace hearth::test
