// The level list resource: loaded when the component is created, unset when missing or faulty.
#include "engine/core/Engine.h"
#include "level/LevelDataCenter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

/// An asset folder of its own per test, holding the "levels" text given.
class LevelList : public ::testing::Test {
 protected:
  LevelList() {
    // The running test's name keeps the folders of different tests apart.
    m_dir = fs::temp_directory_path() /
            ("tumbleorb-levels-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears what an interrupted run may have left, so that a test for a missing file does not
    // find an old one.
    fs::remove_all(m_dir);
    fs::create_directories(m_dir);
  }
  ~LevelList() override { fs::remove_all(m_dir); }

  // The temporary stream closes at the end of the statement, so the text is on disk before load()
  // reads it. Opening truncates, so each call replaces the earlier text.
  void write(const std::string& text) { std::ofstream(m_dir / "levels.json") << text; }

  /// Creates a data centre in a fresh engine reading this folder; collects the log's errors.
  const LevelDataCenter& load() {
    engine::EngineConfig config;
    config.assetDir = m_dir;
    // Replacing the engine destroys the previous one with its scene, so a reference from an
    // earlier load() must not be used after this.
    m_engine = std::make_unique<engine::Engine>(config);
    // The sink goes in before the component is created, because the list is read at creation and
    // its errors would otherwise be missed.
    m_engine->log().addSink([this](engine::LogLevel level, std::string_view text) {
      if (level == engine::LogLevel::Error) {
        m_errors.emplace_back(text);
      }
    });
    return m_engine->scene().create("Data").addComponent<LevelDataCenter>();
  }

  fs::path m_dir;
  std::unique_ptr<engine::Engine> m_engine;
  // load() does not clear this, so errors add up over several loads unless the test clears them.
  std::vector<std::string> m_errors;
};

TEST_F(LevelList, AWellFormedListIsReadWithDefaultsForAbsentKeys) {
  write(R"({"levels": [
      {"numCars": 9, "numSegments": 4, "carSpeed": 2.5, "minCarDistance": 1, "maxCarDistance": 4.5,
       "listParts": [3, -1, 7], "listFinishParts": []},
      {"numCars": 2, "comment": "unknown keys are ignored"}]})");
  const LevelDataCenter& data = load();
  ASSERT_TRUE(data.m_levels.has_value());
  ASSERT_EQ(data.m_levels->size(), 2u);
  const LevelConfig& first = (*data.m_levels)[0];
  EXPECT_EQ(first.numCars, 9);
  EXPECT_EQ(first.numSegments, 4);
  EXPECT_FLOAT_EQ(first.carSpeed, 2.5f);
  // Written as the integer 1 in the text: a float field accepts whole numbers too.
  EXPECT_FLOAT_EQ(first.minCarDistance, 1.0f);
  EXPECT_EQ(first.listParts, (std::vector<int>{3, -1, 7}));
  // Comparing with a default record that has only numCars changed covers every absent key at once.
  LevelConfig second;
  second.numCars = 2;
  EXPECT_EQ((*data.m_levels)[1], second);
  EXPECT_TRUE(m_errors.empty());
}

TEST_F(LevelList, GetLevelAnswersNothingOutsideTheList) {
  write(R"({"levels": [{"numCars": 1}, {"numCars": 2}]})");
  const LevelDataCenter& data = load();
  // The list has indices 0 and 1, so -1 and 2 are the nearest misses on either side.
  EXPECT_EQ(data.GetLevel(-1), nullptr);
  EXPECT_EQ(data.GetLevel(2), nullptr);
  ASSERT_NE(data.GetLevel(1), nullptr);
  EXPECT_EQ(data.GetLevel(1)->numCars, 2);
}

TEST_F(LevelList, AMissingOrEmptyResourceLeavesTheListUnsetQuietly) {
  // Text of whitespace alone counts as empty, not as a syntax error.
  for (const char* text : {"", "  \n\t"}) {
    write(text);
    const LevelDataCenter& data = load();
    EXPECT_FALSE(data.m_levels.has_value());
    EXPECT_EQ(data.GetLevel(0), nullptr);
  }
  fs::remove(m_dir / "levels.json");
  EXPECT_FALSE(load().m_levels.has_value());
  // Covers all three loads above, since the errors are never cleared in between.
  EXPECT_TRUE(m_errors.empty());
}

TEST_F(LevelList, AFaultyDocumentLogsOneLineNamingFilePlaceAndFault) {
  // Both place and fault are substrings looked for in the one logged line.
  struct Case {
    const char* text;
    const char* place;
    const char* fault;
  };
  // Syntax errors are placed by line and column, counted from 1: column 17 is the second comma,
  // and column 28 is one past the end of a 27-character text. Wrong values are placed by their
  // path in the document, "/" being the root.
  const Case cases[] = {
      {"{\"levels\": [\n  {\"numCars\": 3,,}\n]}", "line 2, column 17", "syntax error"},
      {"{\"levels\": [{\"numCars\": 3}]", "line 1, column 28", "syntax error"},
      {R"([1, 2])", "/:", "expected an object"},
      {R"({"levels": {"numCars": 3}})", "/levels:", "expected an array of level objects, found an object"},
      {R"({"levels": [{"numCars": 3}, 7]})", "/levels/1:", "expected a level object, found the integer 7"},
      {R"({"levels": [{"numCars": "six"}]})", "/levels/0/numCars:", "expected an integer, found a string"},
      {R"({"levels": [{"numCars": 6.5}]})", "/levels/0/numCars:", "expected an integer, found the number 6.5"},
      {R"({"levels": [{"numSegments": 3000000000}]})", "/levels/0/numSegments:", "expected a 32-bit integer"},
      {R"({"levels": [{"carSpeed": true}]})", "/levels/0/carSpeed:", "expected a number, found a boolean"},
      {R"({"levels": [{"listParts": [1, null]}]})", "/levels/0/listParts/1:", "expected an integer, found a null"},
      {R"({"levels": [{"listFinishParts": 4}]})", "/levels/0/listFinishParts:", "expected an array of integers"},
      // Numbers past what a double holds stop the parser itself; past a float, the reader.
      {R"({"levels": [{"carSpeed": 1e400}]})", "1e400", "number overflow"},
      {R"({"levels": [{"carSpeed": -1e39}]})", "/levels/0/carSpeed:", "within the range of a float"},
  };
  for (const Case& c : cases) {
    // Each case must account for exactly one line of its own.
    m_errors.clear();
    write(c.text);
    const LevelDataCenter& data = load();
    // One faulty value discards the whole list: in the case that fails at /levels/1, the good
    // level before it is not kept either.
    EXPECT_FALSE(data.m_levels.has_value()) << c.text;
    ASSERT_EQ(m_errors.size(), 1u) << c.text;
    const std::string& line = m_errors.front();
    EXPECT_NE(line.find((m_dir / "levels.json").string()), std::string::npos) << line;
    EXPECT_NE(line.find(c.place), std::string::npos) << line;
    EXPECT_NE(line.find(c.fault), std::string::npos) << line;
    // The game goes on: the engine keeps running frames.
    m_engine->frame(1.0 / 60.0);
  }
}

TEST(LevelListAsShipped, TheAuthoredResourceLoads) {
  engine::Engine e;
  std::vector<std::string> errors;
  // This sink ignores the level, so a line of any severity logged during the load fails the test.
  e.log().addSink([&errors](engine::LogLevel, std::string_view text) { errors.emplace_back(text); });
  const LevelDataCenter& data = e.scene().create("Data").addComponent<LevelDataCenter>();
  ASSERT_TRUE(data.m_levels.has_value());
  EXPECT_FALSE(data.m_levels->empty());
  EXPECT_TRUE(errors.empty());
}

}  // namespace
