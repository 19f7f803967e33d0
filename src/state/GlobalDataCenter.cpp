// The persistent game state over the engine's store: keys and defaults, conditional writes,
// timers, the first-start day, temporary values and the remote-settings handlers.
#include "state/GlobalDataCenter.h"

#include "engine/core/Engine.h"
#include "engine/store/StoreServices.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace {

/// A persistent integer (or bool, stored as 1 and 0) and what it reads as when absent.
struct IntKey {
  std::string_view key;
  int absent;
};

// Every key the game keeps here. The timers, and the keys other classes keep through the generic
// parameters (PlayerController::kSelectBallKey, QualitySwitcher::kProbedKey, the interface hub's
// "init_ads_delay", UIMaskView::kShowedKey), are not listed.
constexpr IntKey kFirstGame{"FirstGame", 0};
// The second value is only a reading default and is not written to the store: a fresh store
// answers level 1 while the key stays absent. Changing a key's text makes existing saves read as
// this default.
constexpr IntKey kLevel{"curr_level", 1};
constexpr IntKey kScores{"scores", 0};
constexpr IntKey kBestScores{"best_scores", 0};
// A new player therefore starts with 100 coins; a first spend of 30 writes 70 under the key.
constexpr IntKey kCoins{"num_coins", 100};
constexpr IntKey kShowComment{"isComment", 0};
constexpr IntKey kSubmitComment{"isSubmit", 0};
constexpr IntKey kAdCounter{"ad_counter", 0};
constexpr IntKey kMuteSfx{"sfx_mute", 0};
constexpr IntKey kMuteVibro{"vibro_mute", 0};
constexpr IntKey kRewardedCount{"rewarded_counter", 0};
/// The first-start day as a long date text; absent until the first start.
constexpr std::string_view kFirstStartDay = "first_start_day";
/// Prefix of a timer's key; the rest is the timer's name.
constexpr std::string_view kTimerPrefix = "timer_";

/// Temporary value: 1 once the remote-settings service reported new values.
constexpr std::string_view kRemoteUpdated = "remote_settings_updated";
/// The remote key the update handler's diagnostic line reads back.
constexpr std::string_view kRemoteProbe = "probe";

// The prefix keeps timers apart from the other keys, so a timer called "scores" is stored as
// "timer_scores" and cannot overwrite the score.
std::string timerKey(std::string_view name) {
  std::string key(kTimerPrefix);
  key += name;
  return key;
}

// Limits the value before the cast, since converting a double outside the int range is undefined
// behaviour. Both int limits are exact in a double, so clamping loses nothing at the ends.
int clampToInt(double v) {
  constexpr double lo = std::numeric_limits<int>::min();
  constexpr double hi = std::numeric_limits<int>::max();
  return static_cast<int>(std::clamp(v, lo, hi));
}

const char* truth(bool v) { return v ? "True" : "False"; }

}  // namespace

// Creates the object on first use and rebinds it whenever the current engine's id differs from the
// remembered one. Only this call rebinds, so a reference kept from an earlier run goes on using
// that run's engine until Instance() is called again. The remembered id starts at 0, so a running
// engine needs a nonzero id for the first bind to happen.
GlobalDataCenter& GlobalDataCenter::Instance() {
  engine::Engine* running = engine::Engine::current();
  assert(running && "GlobalDataCenter::Instance() with no engine running: make an engine::Engine first");
  if (!_instance) {
    // The constructor is private, which std::make_unique could not reach, hence the plain new.
    _instance.reset(new GlobalDataCenter());
  }
  if (running != nullptr && _instance->m_engineId != running->id()) {
    _instance->bind(*running);
  }
  return *_instance;
}

// The order matters: Load() reaches the store through services() and engine(), so the engine
// pointer must be set first. This is also the place that loads the first-start day; the
// constructor itself reads nothing.
void GlobalDataCenter::bind(engine::Engine& e) {
  m_engine = &e;
  m_engineId = e.id();
  _tempVars.clear();
  Load();
}

engine::Engine& GlobalDataCenter::engine() const {
  assert(m_engine && "GlobalDataCenter used before Instance()?");
  return *m_engine;
}

engine::StoreServices& GlobalDataCenter::services() const { return engine::StoreServices::of(engine()); }

// -- Store access -------------------------------------------------------------------------

namespace {

int readInt(engine::PrefsStore& store, const IntKey& k) { return store.getInt(k.key).value_or(k.absent); }

// Every integer and switch write ends up here, so callers need no separate save, and each call
// costs one save of the store.
void writeInt(engine::PrefsStore& store, std::string_view key, int v) {
  store.setInt(key, v);
  store.save();
}

}  // namespace

// Any nonzero integer counts as true, and an absent key is always false. The default in the IntKey
// table is not consulted, so changing it for the two mute keys would have no effect here.
bool GlobalDataCenter::getBool(std::string_view key) const {
  return services().prefs().getInt(key).value_or(0) != 0;
}

void GlobalDataCenter::setBool(std::string_view key, bool v) { writeInt(services().prefs(), key, v ? 1 : 0); }

// -- Properties ---------------------------------------------------------------------------

int GlobalDataCenter::FirstGame() const { return readInt(services().prefs(), kFirstGame); }
void GlobalDataCenter::setFirstGame(int v) { writeInt(services().prefs(), kFirstGame.key, v); }
int GlobalDataCenter::coins() const { return readInt(services().prefs(), kCoins); }
void GlobalDataCenter::setCoins(int v) { writeInt(services().prefs(), kCoins.key, v); }
int GlobalDataCenter::level() const { return readInt(services().prefs(), kLevel); }
// Only computes the number; the stored level moves when setLevel() is called with it. The limit is
// tested before adding because signed overflow is undefined.
int GlobalDataCenter::nextLevel() const {
  const int v = level();
  return v < std::numeric_limits<int>::max() ? v + 1 : v;
}
void GlobalDataCenter::setLevel(int v) { writeInt(services().prefs(), kLevel.key, v); }
int GlobalDataCenter::scores() const { return readInt(services().prefs(), kScores); }
void GlobalDataCenter::setScores(int v) { writeInt(services().prefs(), kScores.key, v); }
int GlobalDataCenter::IsShowComment() const { return readInt(services().prefs(), kShowComment); }
void GlobalDataCenter::setIsShowComment(int v) { writeInt(services().prefs(), kShowComment.key, v); }

bool GlobalDataCenter::IsSubmitComment() const { return readInt(services().prefs(), kSubmitComment) > 0; }

// The mark is one-way: once 1 is stored, passing false leaves it in place.
void GlobalDataCenter::setIsSubmitComment(bool v) {
  if (v) {
    writeInt(services().prefs(), kSubmitComment.key, 1);
  }
}

int GlobalDataCenter::bestScores() const { return readInt(services().prefs(), kBestScores); }

void GlobalDataCenter::setBestScores(int v) {
  // The comparison is strict, so with a best of 40 a score of 40 writes nothing and 41 is saved.
  // An absent best reads as 0, which means zero or negative scores are not stored either.
  if (bestScores() < v) {
    writeInt(services().prefs(), kBestScores.key, v);
  }
}

int GlobalDataCenter::adCounter() const { return readInt(services().prefs(), kAdCounter); }
void GlobalDataCenter::setAdCounter(int v) { writeInt(services().prefs(), kAdCounter.key, v); }
bool GlobalDataCenter::muteSFX() const { return getBool(kMuteSfx.key); }
void GlobalDataCenter::setMuteSFX(bool v) { setBool(kMuteSfx.key, v); }
bool GlobalDataCenter::muteVibro() const { return getBool(kMuteVibro.key); }
void GlobalDataCenter::setMuteVibro(bool v) { setBool(kMuteVibro.key, v); }
int GlobalDataCenter::RewardedCount() const { return readInt(services().prefs(), kRewardedCount); }
void GlobalDataCenter::setRewardedCount(int v) { writeInt(services().prefs(), kRewardedCount.key, v); }

bool GlobalDataCenter::IsRemoteSettingsUpdated() const { return GetTempVarInt(kRemoteUpdated, 0) != 0; }

// Spending the exact balance is allowed: with 100 coins, a need of 100 leaves 0. `need` should not
// be negative, as subtracting it would raise the balance.
bool GlobalDataCenter::SpendCoins(int need) {
  const int have = coins();
  if (have < need) {
    return false;
  }
  setCoins(have - need);
  return true;
}

// -- Timers -------------------------------------------------------------------------------

bool GlobalDataCenter::HasTimer(std::string_view name) const {
  // A key that exists but holds an unreadable moment also gives false, because GetTimer returns 0
  // for it.
  return services().prefs().hasKey(timerKey(name)) && GetTimer(name) > 0;
}

void GlobalDataCenter::SetTimer(std::string_view name, int seconds) {
  // The end moment is stored rather than a remaining count, so time spent with the game closed
  // counts too and nothing has to tick.
  const engine::LocalTime end = services().clock().now() + std::chrono::seconds(seconds);
  engine::PrefsStore& store = services().prefs();
  store.setText(timerKey(name), services().culture().generalDateTime(end));
  store.save();
}

int GlobalDataCenter::GetTimer(std::string_view name) const {
  // A timer never set reads as "now", to the second: 0 seconds left. A stored moment that does
  // not parse (written under another culture, or edited by hand) counts as absent, so it is 0 too.
  const std::optional<std::string> text = services().prefs().getText(timerKey(name));
  // Missing text and text that fails to parse both end as an empty optional, so one check below
  // handles the two cases.
  const std::optional<engine::LocalTime> end = text ? services().culture().parse(*text) : std::nullopt;
  if (!end) {
    return 0;
  }
  const std::chrono::duration<double> left = *end - services().clock().now();
  // Truncation goes toward zero: 0.8 seconds left gives 0, so HasTimer is already false during the
  // last fraction, and 3.2 seconds past the end gives -3. The clamp covers moments too far away
  // for an int.
  return clampToInt(std::trunc(left.count()));
}

// -- First-start day ----------------------------------------------------------------------

void GlobalDataCenter::Load() {
  engine::PrefsStore& store = services().prefs();
  const engine::Culture& culture = services().culture();
  const std::optional<std::string> stored = store.getText(kFirstStartDay);
  std::optional<engine::LocalTime> day = stored ? culture.parse(*stored) : std::nullopt;
  // A day that does not parse (stored under another culture, or edited by hand) counts as
  // absent: the count of days starts again today.
  if (!day) {
    // Tells the very first start, which has no key and needs no message, from a stored day that
    // could not be read.
    if (store.hasKey(kFirstStartDay)) {
      engine().log().info("state: first_start_day '{}' cannot be read; counting days from today",
                          stored.value_or(""));
    }
    const std::string today = culture.longDate(services().clock().now());
    store.setText(kFirstStartDay, today);
    store.save();
    // The text just written is parsed back, so this run uses the same moment that later runs will
    // read from the store.
    day = culture.parse(today);
  }
  // The long date holds the day alone, so this is midnight starting the first-start day.
  _firstStart = day.value_or(std::chrono::floor<std::chrono::days>(services().clock().now()));
}

int GlobalDataCenter::DaysFromStart() const {
  // The duration is counted in fractional days from midnight, not from the time of the first
  // launch. A first start at 23:50 gives 1 twenty minutes later, and two days and six hours after
  // that midnight is 2.25, returned as 2.
  const std::chrono::duration<double, std::chrono::days::period> since = services().clock().now() - _firstStart;
  return clampToInt(std::trunc(since.count()));
}

// -- Temporary values ---------------------------------------------------------------------

void GlobalDataCenter::SetTempVar(std::string_view name, std::any v) {
  // Replaces an existing value together with its kind. The kind matters later: 1.0 is stored as a
  // double, which GetTempVarFloat cannot read, while 1.0f can be read.
  _tempVars.insert_or_assign(std::string(name), std::move(v));
}

// True even for a name that holds an empty std::any, although the typed getters treat such a name
// as absent.
bool GlobalDataCenter::HasTempVar(std::string_view name) const { return _tempVars.contains(name); }

// Hands out a copy, so changing the result does not alter the stored value.
std::any GlobalDataCenter::GetTempVar(std::string_view name) const {
  const auto it = _tempVars.find(name);
  return it == _tempVars.end() ? std::any{} : it->second;
}

namespace {

/// The temporary value under `name` as a T, or `fallback` when there is none. A value of another
/// kind is the caller's error: no conversion is made.
template <class T>
T tempValueAs(const std::map<std::string, std::any, std::less<>>& vars, std::string_view name, T fallback,
              engine::Log& log) {
  const auto it = vars.find(name);
  if (it == vars.end() || !it->second.has_value()) {
    return fallback;
  }
  // The pointer form of any_cast yields null on a mismatch instead of throwing. T comes from the
  // type of the fallback and must match exactly.
  if (const T* v = std::any_cast<T>(&it->second)) {
    return *v;
  }
  // Debug builds stop here; with assertions disabled the mistake is logged and the caller gets the
  // fallback.
  assert(false && "GetTempVarInt/GetTempVarFloat on a temporary value of another kind: read it as its own kind");
  log.error("state: temporary value '{}' is read as a kind it does not hold", name);
  return fallback;
}

}  // namespace

int GlobalDataCenter::GetTempVarInt(std::string_view name, int default_int) const {
  return tempValueAs(_tempVars, name, default_int, engine().log());
}

float GlobalDataCenter::GetTempVarFloat(std::string_view name, float default_float) const {
  return tempValueAs(_tempVars, name, default_float, engine().log());
}

// -- Any key ------------------------------------------------------------------------------

int GlobalDataCenter::ParamIncInt(std::string_view name, int addValue) {
  // The sum is made in double, which holds any sum of two ints exactly, and then clamped. Adding 1
  // to 2147483647 thus stays at 2147483647 instead of overflowing.
  const int sum = clampToInt(static_cast<double>(GetParamInt(name, 0)) + addValue);
  SetParam(name, sum);
  return sum;
}

bool GlobalDataCenter::HasParam(std::string_view name) const { return services().prefs().hasKey(name); }

// The argument's type picks the overload and so the kind stored: a bool goes here as 1 or 0, and a
// string literal goes to the text version. A double does not compile, being equally close to int
// and float, so write the f suffix.
void GlobalDataCenter::SetParam(std::string_view name, int value) { writeInt(services().prefs(), name, value); }

void GlobalDataCenter::SetParam(std::string_view name, std::string_view value) {
  engine::PrefsStore& store = services().prefs();
  store.setText(name, value);
  store.save();
}

void GlobalDataCenter::SetParam(std::string_view name, float value) {
  engine::PrefsStore& store = services().prefs();
  store.setFloat(name, value);
  store.save();
}

// The default belongs to this call and is not saved, so two callers using different defaults for
// one absent key get different answers.
int GlobalDataCenter::GetParamInt(std::string_view name, int defValue) const {
  return services().prefs().getInt(name).value_or(defValue);
}

float GlobalDataCenter::GetParamFloat(std::string_view name, float defValue) const {
  return services().prefs().getFloat(name).value_or(defValue);
}

std::string GlobalDataCenter::GetParamStr(std::string_view name, std::string_view defValue) const {
  std::optional<std::string> v = services().prefs().getText(name);
  return v ? std::move(*v) : std::string(defValue);
}

// -- Remote settings ----------------------------------------------------------------------

int GlobalDataCenter::GetRemoteInt(std::string_view name, int defaultValue) const {
  // Remote values are asked for on each call and are not copied into the store, so a remote name
  // and a stored key with the same text stay separate.
  return services().remoteSettings().getInt(name, defaultValue);
}

float GlobalDataCenter::GetRemoteFloat(std::string_view name, float defaultValue) const {
  return services().remoteSettings().getFloat(name, defaultValue);
}

bool GlobalDataCenter::GetRemoteBool(std::string_view name, bool defaultValue) const {
  return services().remoteSettings().getBool(name, defaultValue);
}

std::string GlobalDataCenter::GetRemoteStr(std::string_view name, std::string_view defaultValue) const {
  return services().remoteSettings().getString(name, defaultValue);
}

void GlobalDataCenter::RemoteSettingsUpdated() {
  // Stored as the int 1, not as true, because IsRemoteSettingsUpdated() reads it with
  // GetTempVarInt, which accepts nothing but an int. Nothing here resets it; it goes away when
  // bind() clears the temporary values.
  SetTempVar(kRemoteUpdated, 1);
  debugOut("RemoteSettingsUpdated ++ !! --");
  debugOut(">>> " + std::to_string(GetRemoteInt(kRemoteProbe, 0)));
}

void GlobalDataCenter::RemoteSettingsCompleted(bool wasUpdatedFromServer, bool settingsChanged,
                                               int serverResponse) {
  // Only the response code decides. Another code leaves an earlier mark standing, and the two
  // flags serve the diagnostic line alone.
  if (serverResponse == 200) {
    SetTempVar(kRemoteUpdated, 1);
  }
  debugOut("RemoteSettings COMPLETED ++ !! resp " + std::to_string(serverResponse) + " Updt " +
           truth(settingsChanged) + " fromServ" + truth(wasUpdatedFromServer));
}

void GlobalDataCenter::debugOut(const std::string& line) const {
  // The line is passed as an argument, not as the format, so braces inside it are printed as they
  // are.
  engine().log().info("{}", line);
  engine().trace().write("debug", engine::Json{{"text", line}});
}
