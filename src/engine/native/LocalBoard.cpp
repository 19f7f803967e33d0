// Keeping, merging and listing the local board's scores and awards.
#include "engine/native/LocalBoard.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fstream>

namespace engine {

// Keeps the best scores and the unlocked awards in memory, backed by a JSON file, and turns them
// into text lines for display. The constructor reads the file once; after that memory leads, and
// each accepted score or award rewrites the whole file through save(). Scores stay sorted best
// first: load() sets up that order and submitScore() relies on it to find a place. The
// hand-written file is read afresh whenever lines are asked for, and its entries never enter the
// kept lists.
LocalBoard::LocalBoard(std::filesystem::path kept, std::filesystem::path handWritten, Log& log)
    : m_kept(std::move(kept)), m_handWritten(std::move(handWritten)), m_log(log) {
  load();
}

std::string LocalBoard::today() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm local{};
  localtime_r(&now, &local);
  // A date such as 2026-12-24 takes ten characters and a closing zero, so it fits.
  char text[16] = {};
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

void LocalBoard::load() {
  if (m_kept.empty()) {
    return;
  }
  std::ifstream in(m_kept);
  if (!in) {
    return;  // nothing kept yet
  }
  // With exceptions off, broken JSON comes back as a discarded value, which is no object either,
  // so it ends in the same warning. The next accepted entry then replaces the file.
  const Json j = Json::parse(in, nullptr, false);
  if (!j.is_object()) {
    m_log.warn("board: {} is not a board; it starts again empty", m_kept.string());
    return;
  }
  // The key is checked first because operator[] on a const Json must not be given a missing key. A
  // missing or non-text field reads as empty text.
  auto text = [](const Json& o, const char* key) {
    return o.contains(key) && o[key].is_string() ? o[key].get<std::string>() : std::string();
  };
  if (const auto it = j.find("scores"); it != j.end() && it->is_array()) {
    for (const Json& s : *it) {
      if (s.is_object() && s.contains("score") && s["score"].is_number_integer()) {
        const int level = s.contains("level") && s["level"].is_number_integer() ? s["level"].get<int>() : 0;
        m_scores.push_back({s["score"].get<long long>(), level, text(s, "date")});
      }
    }
  }
  if (const auto it = j.find("awards"); it != j.end() && it->is_array()) {
    for (const Json& a : *it) {
      // An award without an id is dropped, since unlock() tells awards apart by id alone.
      if (a.is_object() && !text(a, "id").empty()) {
        m_awards.push_back({text(a, "id"), text(a, "title"), text(a, "date")});
      }
    }
  }
  // The file's own order is not relied on. Sorting before the cut means the lowest scores are the
  // ones dropped.
  std::stable_sort(m_scores.begin(), m_scores.end(), [](const Score& a, const Score& b) { return a.score > b.score; });
  if (m_scores.size() > kEntries) {
    m_scores.resize(kEntries);
  }
}

void LocalBoard::save() const {
  if (m_kept.empty()) {
    return;
  }
  Json scores = Json::array();
  for (const Score& s : m_scores) {
    scores.push_back({{"score", s.score}, {"level", s.level}, {"date", s.date}});
  }
  Json awards = Json::array();
  for (const Award& a : m_awards) {
    awards.push_back({{"id", a.id}, {"title", a.title}, {"date", a.date}});
  }
  // Written aside and renamed, so a crash mid-write never loses what was kept before.
  const std::filesystem::path aside = m_kept.string() + ".new";
  {
    // The inner block ends the stream's life, which flushes and closes the file before the rename
    // moves it into place.
    std::ofstream out(aside, std::ios::trunc);
    out << Json{{"scores", scores}, {"awards", awards}}.dump(2) << '\n';
    if (!out) {
      m_log.warn("board: cannot write {}; the new entry is kept until the game closes", aside.string());
      return;
    }
  }
  std::error_code ec;
  std::filesystem::rename(aside, m_kept, ec);
  if (ec) {
    m_log.warn("board: cannot replace {}: {}", m_kept.string(), ec.message());
  }
}

// Inserts at the sorted place, then cuts back to kEntries. With 50, 40, 30 kept, a new 40 goes in
// at index 2, ahead of the 30. With ten kept and none lower, the search ends at index 10 and the
// score is refused; otherwise the list briefly holds eleven and the last drops out.
bool LocalBoard::submitScore(long long score, int level, const std::string& date) {
  if (score <= 0) {
    return false;
  }
  // After the entries it ties with, so an older equal score keeps its place.
  const auto at = std::find_if(m_scores.begin(), m_scores.end(), [&](const Score& s) { return s.score < score; });
  if (static_cast<std::size_t>(at - m_scores.begin()) >= kEntries) {
    return false;
  }
  m_scores.insert(at, {score, level, date});
  if (m_scores.size() > kEntries) {
    m_scores.resize(kEntries);
  }
  save();
  return true;
}

bool LocalBoard::unlock(const std::string& id, const std::string& title, const std::string& date) {
  if (id.empty() ||
      std::any_of(m_awards.begin(), m_awards.end(), [&](const Award& a) { return a.id == id; })) {
    return false;
  }
  m_awards.push_back({id, title.empty() ? id : title, date});
  save();
  return true;
}

Json LocalBoard::handWritten(const char* key) const {
  if (m_handWritten.empty()) {
    return Json::array();
  }
  std::ifstream in(m_handWritten);
  if (!in) {
    return Json::array();
  }
  const Json board = Json::parse(in, nullptr, false);
  if (board.is_discarded() || !board.is_object()) {
    m_log.warn("house ads: {} is not a JSON object; the board shows nothing from it", m_handWritten.string());
    return Json::array();
  }
  const auto it = board.find(key);
  // A key that is absent or holds something other than an array counts as empty, without a
  // warning.
  return it != board.end() && it->is_array() ? *it : Json::array();
}

std::vector<std::string> LocalBoard::rankingLines() const {
  struct Line {
    long long score;
    std::string label;
  };
  std::vector<Line> all;
  for (const Score& s : m_scores) {
    all.push_back({s.score, "LEVEL " + std::to_string(s.level) + ", " + s.date});
  }
  for (const Json& entry : handWritten("ranking")) {
    if (entry.is_object() && entry.contains("name") && entry["name"].is_string() && entry.contains("score") &&
        entry["score"].is_number_integer()) {
      all.push_back({entry["score"].get<long long>(), entry["name"].get<std::string>()});
    }
  }
  // Kept scores were added first, so the stable sort lists them above hand-written ones of equal
  // score.
  std::stable_sort(all.begin(), all.end(), [](const Line& a, const Line& b) { return a.score > b.score; });
  std::vector<std::string> lines;
  for (std::size_t i = 0; i < all.size() && i < kEntries; ++i) {
    lines.push_back(std::to_string(i + 1) + ". " + all[i].label + "  " + std::to_string(all[i].score));
  }
  return lines;
}

std::vector<std::string> LocalBoard::awardLines() const {
  std::vector<std::string> lines;
  for (const Award& a : m_awards) {
    lines.push_back("[X] " + a.title + "  " + a.date);
  }
  for (const Json& entry : handWritten("achievements")) {
    if (entry.is_object() && entry.contains("name") && entry["name"].is_string()) {
      // Only a JSON true counts as done; a "done" of 1 still shows "[ ] ".
      const bool done = entry.contains("done") && entry["done"].is_boolean() && entry["done"].get<bool>();
      lines.push_back(std::string(done ? "[X] " : "[ ] ") + entry["name"].get<std::string>());
    }
  }
  // The cut falls at the end, so hand-written entries give way first. Kept awards past the tenth
  // leave only these lines, not m_awards or the file.
  if (lines.size() > kEntries) {
    lines.resize(kEntries);
  }
  return lines;
}

}  // namespace engine
