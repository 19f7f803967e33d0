// The system browser service: which one an engine gets, the trace line of every page, and which
// addresses are ever handed to the platform.
#include "engine/platform/DesktopBrowser.h"
#include "engine/core/Engine.h"
#include "engine/platform/HeadlessBrowser.h"
#include "engine/platform/SystemBrowser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

/// A browser that records what reaches the platform.
class RecordingBrowser final : public engine::SystemBrowser {
 public:
  // Gains one entry per call that gets through open(), so an address turned away leaves no entry.
  std::vector<std::string> shown;

 protected:
  bool show(engine::Engine&, const std::string& url) override {
    shown.push_back(url);
    return true;
  }
};

TEST(SystemBrowser, AHeadlessEngineGetsOneThatOpensNothing) {
  engine::Engine e;
  engine::SystemBrowser& b = engine::SystemBrowser::of(e);
  // A default configuration is headless, so none is passed; the cast checks the concrete type
  // behind the reference.
  EXPECT_NE(dynamic_cast<engine::HeadlessBrowser*>(&b), nullptr);
  EXPECT_EQ(&engine::SystemBrowser::of(e), &b);  // added once
  // The address itself would pass isSafeUrl, so the false comes from the headless browser and not
  // from the address check.
  EXPECT_FALSE(b.open(e, "https://example.org/page"));
}

TEST(SystemBrowser, AWindowedEngineGetsTheDesktopOne) {
  engine::EngineConfig config;
  config.headless = false;
  engine::Engine e(config);
  // Only the type is checked; open() is not called, so the test brings up no page on the desktop.
  EXPECT_NE(dynamic_cast<engine::DesktopBrowser*>(&engine::SystemBrowser::of(e)), nullptr);
}

TEST(SystemBrowser, EveryPageAskedForIsTracedAndOnlySafeOnesAreShown) {
  engine::Engine e;
  std::vector<std::string> traced;
  e.trace().setSink([&](std::string_view ev, const engine::Json& fields) {
    if (ev == "browser") {
      traced.push_back(fields["url"].get<std::string>());
    }
  });
  // Added before the first call of of(), which then hands back this browser instead of adding a
  // headless one.
  auto& b = e.addSystem(std::make_unique<RecordingBrowser>());
  ASSERT_EQ(&engine::SystemBrowser::of(e), &b);
  const std::string page = "https://play.google.com/store/apps/details?id=com.example.game";
  EXPECT_TRUE(b.open(e, page));
  EXPECT_FALSE(b.open(e, "file:///etc/passwd"));
  // Tracing does not depend on the outcome: both addresses appear in call order, while the
  // recorder holds just the first.
  EXPECT_EQ(traced, (std::vector<std::string>{page, "file:///etc/passwd"}));
  EXPECT_EQ(b.shown, std::vector<std::string>{page});
}

TEST(SystemBrowser, OnlyPlainHttpsAddressesAreSafe) {
  struct Case {
    const char* url;
    bool safe;
  };
  // The scheme must be lower case with something after it. A space is refused raw but accepted as
  // %20; quotes, backticks, backslashes, line breaks and non-ASCII bytes are refused too.
  for (const Case c : {
           Case{"https://play.google.com/store/apps/details?id=com.quillworks.tumbleorb", true},
           Case{"https://example.org/a-b_c.d~e/%20?x=1&y=2#top", true},
           Case{"http://example.org/", false},
           Case{"https://", false},
           Case{"file:///home/player", false},
           Case{"javascript:alert(1)", false},
           Case{"HTTPS://example.org/", false},
           Case{"https://example.org/a b", false},
           Case{"https://example.org/\"; rm -rf ~", false},
           Case{"https://example.org/'x'", false},
           Case{"https://example.org/`id`", false},
           Case{"https://example.org/\\x", false},
           Case{"https://example.org/\nsecond", false},
           Case{"https://example.org/caf\xc3\xa9", false},
       }) {
    EXPECT_EQ(engine::SystemBrowser::isSafeUrl(c.url), c.safe) << c.url;
  }
}

}  // namespace
