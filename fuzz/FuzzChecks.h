// What each fuzz target feeds and checks, shared by the libFuzzer targets and by the test that
// replays the kept inputs (tests/app/FuzzInputsTest.cpp). Each check answers false when the
// code broke its contract on the input; crashes and sanitizer reports speak for themselves.
#pragma once

#include "app/InputScript.h"
#include "app/Options.h"
#include "engine/core/Log.h"
#include "engine/store/PrefsStore.h"
#include "level/LevelDataCenter.h"

#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace fuzz {

/// Any bytes as an input script: a refusal is one line; accepted times never go back or too far.
inline bool inputScript(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto script = app::InputScript::parse(text, "fuzz.txt", error);
  if (!script) {
    return error.find('\n') == std::string::npos && error.size() < 1000;
  }
  double last = 0.0;
  for (const auto& c : script->commands) {
    if (!(c.at >= last && c.at <= app::InputScript::kMaxTime)) {
      return false;
    }
    last = c.at;
  }
  return true;
}

/// Any bytes as the "levels" document: a list or a reason, never both and never neither.
inline bool levels(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto list = LevelDataCenter::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
  return list.has_value() == error.empty();
}

/// Any bytes as a command line, arguments split at NUL bytes: accepted numbers are finite, and
/// a refusal is one line.
inline bool commandLine(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> args;
  std::string arg;
  for (std::size_t i = 0; i < size; ++i) {
    if (data[i] == 0) {
      args.push_back(std::move(arg));
      arg.clear();
    } else {
      arg += static_cast<char>(data[i]);
    }
  }
  if (size > 0) {
    args.push_back(std::move(arg));
  }
  const app::ParseResult r = app::parseOptions(args);
  if (r.options) {
    return !r.options->seconds || std::isfinite(*r.options->seconds);
  }
  return r.exitCode == 0 || (!r.err.empty() && r.err.find('\n') == std::string::npos && r.err.size() < 1000);
}

/// Any bytes as the store's file: opening copes, reads and saves work, and what opening leaves
/// behind is a sound database.
inline bool storeOpen(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path dir = [] {
    auto d = std::filesystem::temp_directory_path() / ("tumbleorb-fuzz-store-" + std::to_string(::getpid()));
    std::filesystem::create_directories(d);
    return d;
  }();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    std::filesystem::remove(entry.path(), ec);
  }
  std::ofstream(dir / engine::PrefsStore::kFileName, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  engine::Log log;
  auto store = engine::PrefsStore::open(dir, log);
  (void)store->getInt("curr_level");
  (void)store->getFloat("music");
  (void)store->getText("first_start_day");
  (void)store->hasKey("scores");
  store->setInt("curr_level", 3);
  store->setText("first_start_day", "2026-12-24");
  const bool saved = store->save();
  const bool sound = store->isInMemory() || store->integrityCheck() == "ok";
  return sound && (saved || store->isInMemory());
}

}  // namespace fuzz
