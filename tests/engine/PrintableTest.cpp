// Outside text in messages: escaped so a terminal shows it as it is, and cut short.
#include "engine/core/Printable.h"

#include <gtest/gtest.h>

namespace {

TEST(Printable, EscapesWhatATerminalWouldObeyAndKeepsTheRest) {
  const struct {
    std::string in;
    std::string out;
  } cases[] = {
      {"plain text", "plain text"},
      {"a\\b", "a\\\\b"},
      {"line\nbreak\ttab\rcr", "line\\nbreak\\ttab\\rcr"},
      {"\x1b[2J\x07", "\\x1b[2J\\x07"},
      {std::string("nul\0byte", 8), "nul\\x00byte"},
      {"\x7f", "\\x7f"},
      {"caf\xc3\xa9 \xe2\x9c\x93", "caf\xc3\xa9 \xe2\x9c\x93"},  // valid UTF-8 stays
      {"\xc2\x9b" "31m", "\\xc2\\x9b31m"},                        // a C1 control (CSI) does not
      {"\xff\xfe", "\\xff\\xfe"},                                  // not UTF-8 at all
      {"\xe2\x9c", "\\xe2\\x9c"},                                  // a cut sequence
      {"\xed\xa0\x80", "\\xed\\xa0\\x80"},                        // a surrogate
      {"\xc0\xaf", "\\xc0\\xaf"},                                  // an overlong form
  };
  for (const auto& c : cases) {
    EXPECT_EQ(engine::printable(c.in), c.out) << c.in;
  }
}

TEST(Printable, CutsLongTextAfterTheGivenNumberOfCharacters) {
  EXPECT_EQ(engine::printable(std::string(2'700'000, 'x'), 5), "xxxxx...");
  EXPECT_EQ(engine::printable("12345", 5), "12345");
  EXPECT_EQ(engine::printable("\x01\x02\x03", 2), "\\x01\\x02...");
}

}  // namespace
