// Loading the level list: the "levels" resource, checked field by field so a fault names its place.
#include "level/LevelDataCenter.h"

#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/core/Json.h"
#include "engine/core/Printable.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

using engine::Json;

/// Walks a parsed document onto records, remembering the first fault and where it was.
class Reader {
 public:
  bool failed() const { return !m_error.empty(); }
  const std::string& error() const { return m_error; }

  // Only the first fault is kept, giving for example "/levels/2/numCars: expected an integer,
  // found the number 1.5". An empty place stands for the document root and prints as "/".
  void fail(const std::string& place, const Json& found, const char* expected) {
    if (!failed()) {
      m_error = (place.empty() ? std::string("/") : place) + ": expected " + expected + ", found " +
                kindOf(found);
    }
  }

  void readInt(const Json& obj, const char* key, const std::string& place, int& out) {
    const auto it = obj.find(key);
    if (it == obj.end()) {
      return;  // absent keys keep the record's initial value
    }
    toInt(*it, place + "/" + key, out);
  }
  void readFloat(const Json& obj, const char* key, const std::string& place, float& out) {
    const auto it = obj.find(key);
    if (it == obj.end()) {
      return;
    }
    // Integers pass as well, so 2 reads as 2.0f.
    if (!it->is_number()) {
      fail(place + "/" + key, *it, "a number");
      return;
    }
    const double v = it->get<double>();
    // The comparison is negated so that a NaN fails it too. Converting a double beyond float's
    // range would be undefined behaviour, hence the check before the cast.
    if (!(std::abs(v) <= static_cast<double>(std::numeric_limits<float>::max()))) {
      fail(place + "/" + key, *it, "a number within the range of a float");
      return;
    }
    out = static_cast<float>(v);
  }
  void readInts(const Json& obj, const char* key, const std::string& place, std::vector<int>& out) {
    const auto it = obj.find(key);
    if (it == obj.end()) {
      return;
    }
    const std::string at = place + "/" + key;
    if (!it->is_array()) {
      fail(at, *it, "an array of integers");
      return;
    }
    // A key that is present replaces the whole list, so an empty array leaves it empty.
    out.clear();
    // Stops after the first faulty element. The 0 pushed for that element goes no further, because
    // Parse() drops the whole list on a fault.
    for (std::size_t i = 0; i < it->size() && !failed(); ++i) {
      int v = 0;
      toInt((*it)[i], at + "/" + std::to_string(i), v);
      out.push_back(v);
    }
  }

 private:
  void toInt(const Json& v, const std::string& place, int& out) {
    // Goes by how the number is written: 3 is accepted, 3.0 parses as a float and is refused.
    if (!v.is_number_integer()) {
      fail(place, v, "an integer");
      return;
    }
    // Positive numbers parse as unsigned, negative ones as signed; both must fit 32 bits.
    const bool fits = v.is_number_unsigned()
                          ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                          : v.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                v.get<std::int64_t>() <= std::numeric_limits<int>::max();
    if (!fits) {
      fail(place, v, "a 32-bit integer");
      return;
    }
    // Lossless after the range check: 2147483647 gets here, 2147483648 does not.
    out = static_cast<int>(v.get<std::int64_t>());
  }

  static std::string kindOf(const Json& v) {
    if (v.is_number_integer()) {
      return "the integer " + v.dump();
    }
    if (v.is_number_float()) {
      return "the number " + v.dump();
    }
    const std::string_view name = v.type_name();
    return std::string(name == "array" || name == "object" ? "an " : "a ") + std::string(name);
  }

  std::string m_error;
};

bool blank(std::string_view text) {
  // isspace() is undefined for negative char values, hence the cast. Empty text counts as blank.
  return std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

// Works in two stages: the JSON library checks the syntax, then Reader checks the types and
// ranges. `error` is written only when nullopt is returned, and one fault rejects the whole
// document.
std::optional<LevelConfigList> LevelDataCenter::Parse(std::string_view text, std::string& error) {
  Json doc;
  try {
    doc = Json::parse(text);
  } catch (const Json::exception& e) {
    // "[json.exception.parse_error.101] parse error at line 3, column 9: ..." without its prefix;
    // other faults of the text (a number too large for a double) arrive as other exceptions.
    std::string what = e.what();
    const auto at = what.find("at line ");
    const auto bracket = what.find("] ");
    error = at != std::string::npos        ? what.substr(at + 3)
            : bracket != std::string::npos ? what.substr(bracket + 2)
                                           : what;
    return std::nullopt;
  }
  Reader r;
  LevelConfigList list;
  // An object without "levels" passes and yields an empty list, whereas {"levels": null} is a
  // fault.
  if (!doc.is_object()) {
    r.fail("", doc, "an object with the key \"levels\"");
  } else if (const auto levels = doc.find("levels"); levels != doc.end()) {
    if (!levels->is_array()) {
      r.fail("/levels", *levels, "an array of level objects");
    }
    // The array test is repeated here so that a "levels" of another type runs no iteration after
    // its fault is recorded.
    for (std::size_t i = 0; levels->is_array() && i < levels->size() && !r.failed(); ++i) {
      const Json& entry = (*levels)[i];
      const std::string place = "/levels/" + std::to_string(i);
      if (!entry.is_object()) {
        r.fail(place, entry, "a level object");
        break;
      }
      // A fresh record for each entry, so absent keys fall back to LevelConfig's initial values
      // and not to those of the entry before.
      LevelConfig cfg;
      r.readInt(entry, "numCars", place, cfg.numCars);
      r.readInt(entry, "numSegments", place, cfg.numSegments);
      r.readFloat(entry, "carSpeed", place, cfg.carSpeed);
      r.readFloat(entry, "minCarDistance", place, cfg.minCarDistance);
      r.readFloat(entry, "maxCarDistance", place, cfg.maxCarDistance);
      r.readInts(entry, "listParts", place, cfg.listParts);
      r.readInts(entry, "listFinishParts", place, cfg.listFinishParts);
      list.levels.push_back(std::move(cfg));
    }
  }
  if (r.failed()) {
    error = r.error();
    return std::nullopt;
  }
  return list;
}

// Missing or blank text leaves the list unset without a log line; text that fails Parse() is
// logged as well.
void LevelDataCenter::awake() {
  const engine::TextResource res = engine::Resources(engine().config().assetDir).text("levels");
  if (!res.found || blank(res.text)) {
    m_levels.reset();
    return;
  }
  std::string error;
  std::optional<LevelConfigList> list = Parse(res.text, error);
  if (!list) {
    engine().log().error("levels: {}: {}; the level list stays unset", engine::printable(res.path.string(), 200),
                         engine::printable(error, 200));
    m_levels.reset();
    return;
  }
  m_levels = std::move(list->levels);
}

// Answers nullptr for an unset list and for an index outside it. The pointer refers into m_levels,
// so it must not be kept across another awake(), which replaces or resets the list.
const LevelConfig* LevelDataCenter::GetLevel(int i) const {
  if (!m_levels || i < 0 || static_cast<std::size_t>(i) >= m_levels->size()) {
    return nullptr;
  }
  return &(*m_levels)[static_cast<std::size_t>(i)];
}
