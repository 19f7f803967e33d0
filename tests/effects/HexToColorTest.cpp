// Colours from hex text, including text that is not a colour.
#include "effects/BGColorController.h"

#include <gtest/gtest.h>

namespace {

// Checks hex text parsing through two tables, one of readable texts and one of unreadable ones.
// TryHexToColor reports failure as an empty optional, while HexToColor gives the same colour on
// success and opaque white on failure.
struct HexCase {
  const char* text;
  engine::Color expected;
};

TEST(HexToColor, ReadsRgbAndRgbaWithTheirPrefixes) {
  const HexCase cases[] = {
      {"#FF8000", {1.0f, 128.0f / 255.0f, 0.0f, 1.0f}},
      {"0x00FF0080", {0.0f, 1.0f, 0.0f, 128.0f / 255.0f}},
      {"ff8000", {1.0f, 128.0f / 255.0f, 0.0f, 1.0f}},
      {"#0x102030", {16.0f / 255.0f, 32.0f / 255.0f, 48.0f / 255.0f, 1.0f}},
      {" F 0 0 0", {15.0f / 255.0f, 0.0f, 0.0f, 0.0f}},  // blanks around each byte's digits
      {"1020304", {16.0f / 255.0f, 32.0f / 255.0f, 48.0f / 255.0f, 1.0f}},  // seven: no alpha byte
      {"102030405060", {16.0f / 255.0f, 32.0f / 255.0f, 48.0f / 255.0f, 1.0f}},  // past six, not eight: opaque
  };
  for (const HexCase& c : cases) {
    const std::optional<engine::Color> got = BGColorController::TryHexToColor(c.text);
    // Must be an assertion that stops the test, since the lines below dereference the optional.
    ASSERT_TRUE(got.has_value()) << c.text;
    EXPECT_FLOAT_EQ(got->r, c.expected.r) << c.text;
    EXPECT_FLOAT_EQ(got->g, c.expected.g) << c.text;
    EXPECT_FLOAT_EQ(got->b, c.expected.b) << c.text;
    EXPECT_FLOAT_EQ(got->a, c.expected.a) << c.text;
    EXPECT_EQ(BGColorController::HexToColor(c.text), *got) << c.text;
  }
}

// White is also a valid colour, so only the optional tells failure apart. The texts cover missing
// digits, letters outside hex, a sign, a bad alpha byte and blanks alone.
TEST(HexToColor, TextThatIsNotAColourGivesOpaqueWhiteInsteadOfFailing) {
  for (const char* text : {"", "#", "0x", "FF80", "#FF80G0", "zz8000", "FF-000", "00FF00GG", "      "}) {
    EXPECT_FALSE(BGColorController::TryHexToColor(text).has_value()) << '"' << text << '"';
    EXPECT_EQ(BGColorController::HexToColor(text), engine::Color::white()) << '"' << text << '"';
  }
}

}  // namespace
