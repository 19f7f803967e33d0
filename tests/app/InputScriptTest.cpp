// The input script's grammar: every command form, and the first bad line named with its place.
#include "app/InputScript.h"

#include <gtest/gtest.h>

namespace {

using app::InputScript;
using app::ScriptCommand;

// Holds the script grammar to its results and its messages. One script is parsed and its commands
// checked field by field, then short bad scripts must each fail with a given error, and last a
// path that cannot be read must be reported. The parser's result tests false on failure and the
// reason arrives in the error string.
TEST(InputScriptParse, ReadsEveryCommandForm) {
  std::string error;
  const auto s = InputScript::parse(
      "# a comment line\n"
      "\n"
      "at 0.5 press   # trailing comment\n"
      "at 1.2 release\n"
      "at 2 key space down\n"
      "at 2 key space up\n"
      "at 2.1 key keypad_enter down\n"
      "at 2.2 pad dpdown down\n"
      "at 2.3 window focus-lost\n"
      "at 2.4 window focus-gained\n"
      "at 3.0 click GameOver.restart\n"
      "at 3.5 ads loaded 11 21\n"
      "at 4.0 callback onAdRewarded 21\n"
      "at 4.0 callback onAdFail no fill today\n"
      "at 4.1 callback ShareSuc\n"
      "at 5.0 dump\n"
      "at 9.0 quit\n",
      "s.txt", error);
  ASSERT_TRUE(s) << error;
  // The text has 17 lines; the comment line and the blank one yield no command, which leaves 15.
  ASSERT_EQ(s->commands.size(), 15u);
  EXPECT_EQ(s->commands[0].kind, ScriptCommand::Kind::Press);
  EXPECT_DOUBLE_EQ(s->commands[0].at, 0.5);
  EXPECT_EQ(s->commands[0].line, 3);
  EXPECT_EQ(s->commands[2].kind, ScriptCommand::Kind::KeyDown);
  EXPECT_EQ(s->commands[2].name, "space");
  EXPECT_EQ(s->commands[3].kind, ScriptCommand::Kind::KeyUp);
  // The script writes keypad_enter as one word, because a space would split it; the parsed name
  // has the space.
  EXPECT_EQ(s->commands[4].name, "keypad enter");
  EXPECT_EQ(s->commands[5].kind, ScriptCommand::Kind::PadDown);
  EXPECT_EQ(s->commands[5].name, "dpdown");
  EXPECT_EQ(s->commands[6].kind, ScriptCommand::Kind::FocusLost);
  EXPECT_EQ(s->commands[7].kind, ScriptCommand::Kind::FocusGained);
  EXPECT_EQ(s->commands[8].screen, "GameOver");
  EXPECT_EQ(s->commands[8].control, "restart");
  EXPECT_EQ(s->commands[9].placements, (std::vector<int>{11, 21}));
  EXPECT_EQ(s->commands[10].method, "onAdRewarded");
  EXPECT_EQ(s->commands[10].argument, "21");
  // Everything after the callback's name is one argument, so the spaces in the message survive.
  EXPECT_EQ(s->commands[11].argument, "no fill today");
  EXPECT_EQ(s->commands[14].kind, ScriptCommand::Kind::Quit);
}

TEST(InputScriptParse, NamesTheFirstBadLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  // Only the first script fails on its second line, because 0.5 comes after 1; equal times are
  // fine, as the two commands at 2 in the test above show. The last script holds raw control
  // bytes, which the message must spell out as printable escapes.
  const Case cases[] = {
      {"at 1 press\nat 0.5 release\n", "s.txt:2: time 0.5 goes back"},
      {"press\n", "s.txt:1: expected 'at SECONDS COMMAND', got 'press'"},
      {"at soon press\n", "s.txt:1: 'soon' is not a time in seconds"},
      {"at -1 press\n", "s.txt:1: '-1' is not a time in seconds"},
      {"at 1 jump\n", "s.txt:1: unknown command 'jump'"},
      {"at 1 press hard\n", "s.txt:1: 'press' takes no arguments"},
      {"at 1 key enter down\n", "s.txt:1: 'enter' is not a key"},
      {"at 1 key Return down\n", "s.txt:1: 'Return' is not a key"},
      {"at 1 key space\n", "s.txt:1: expected 'key NAME down' or 'key NAME up'"},
      {"at 1 pad start pressed\n", "s.txt:1: expected 'pad BUTTON down' or 'pad BUTTON up'"},
      {"at 1 pad z down\n", "s.txt:1: 'z' is not a gamepad button"},
      {"at 1 window minimised\n", "s.txt:1: expected 'window focus-lost' or 'window focus-gained'"},
      {"at 1 click restart\n", "s.txt:1: expected 'click SCREEN.NAME'"},
      {"at 1 ads loaded x\n", "s.txt:1: 'x' is not a placement id"},
      {"at 1 callback onAdRewarded\n", "s.txt:1: 'onAdRewarded' takes one placement id"},
      {"at 1 callback onSomething\n", "s.txt:1: unknown callback 'onSomething'"},
      {"at 1\n", "s.txt:1: expected 'at SECONDS COMMAND'"},
      {"at 99999999999999999999 press\n", "s.txt:1: time 99999999999999999999 is past the latest"},
      {"at 1e400 press\n", "s.txt:1: '1e400' is not a time"},
      {"at 1 \x1b[2J\x01\n", "s.txt:1: unknown command '\\x1b[2J\\x01'"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_FALSE(InputScript::parse(c.text, "s.txt", error)) << c.text;
    // Searching backwards from position 0 can match only at the very start, so the expected text
    // is a prefix. The message may go on after it, and the full text is printed on a mismatch.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
  }
}

TEST(InputScriptLoad, MissingFileIsNamed) {
  std::string error;
  EXPECT_FALSE(InputScript::load("/nonexistent/script.txt", error));
  // No line was read, so the message carries the path alone, without a line number.
  EXPECT_EQ(error, "/nonexistent/script.txt: cannot read the script");
}

}  // namespace
