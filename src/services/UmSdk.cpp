// Analytics events with their common parameters.
#include "services/UmSdk.h"

#include "engine/core/Engine.h"
#include "engine/render/Image.h"
#include "engine/store/StoreServices.h"
#include "services/NameManager.h"
#include "state/GlobalDataCenter.h"
#include "ui/UIController.h"
#include "ui/UISettingView.h"

#include <cstdio>

namespace {
// Turns game moments into analytics events. Each reporting method fetches the running engine's
// client afresh and sends nothing when there is none. Events with parameters mostly pass through
// SendWithParams, which puts the stored level first, then the progress if it is not zero, then the
// event's own key. Level and progress are read at the moment of the call, so callers must report
// before they change either.
constexpr const char* kAppKey = TUMBLE_ANALYTICS_APP_KEY;
constexpr const char* kChannel = TUMBLE_ANALYTICS_CHANNEL;
}  // namespace

engine::AnalyticsClient* UmSdk::Client() {
  engine::Engine* e = engine::Engine::current();
  return e != nullptr ? &engine::AnalyticsClient::of(*e) : nullptr;
}

void UmSdk::Init() {
  if (engine::AnalyticsClient* client = Client()) {
    client->start(kAppKey, kChannel);
  }
}

void UmSdk::StartLevel() {
  const int n = GlobalDataCenter::Instance().level();
  engine::AnalyticsClient* client = Client();
  // Level 20 still sends its labelled event; level 21 sends nothing from here.
  if (client != nullptr && n <= kLabelledLevels) {
    client->event(NameManager::LEVEL, std::string(NameManager::LEVEL) + std::to_string(n));
  }
}

void UmSdk::PassLevel() {
  engine::AnalyticsClient* client = Client();
  if (client == nullptr) {
    return;
  }
  const int n = GlobalDataCenter::Instance().level();
  // Sent for every level, while the labelled event below stops at the limit: passing level 25
  // reports only "level25".
  client->finishLevel("level" + std::to_string(n));
  if (n <= kLabelledLevels) {
    client->event(NameManager::PassLevel, std::string(NameManager::PassLevel) + std::to_string(n));
  }
}

void UmSdk::GetEnterADS() {
  if (engine::AnalyticsClient* client = Client()) {
    client->event(NameManager::GetEnterCount);
  }
}

void UmSdk::PlayEnterADS() {
  if (engine::AnalyticsClient* client = Client()) {
    // A progress of 0 leaves the progress parameter out, so only the level goes with this event.
    client->event(NameManager::PlayEnterCount, SetCommonParam(0.0f));
  }
}

void UmSdk::VideoPos(std::string_view pos) { SendWithParams(NameManager::PlayVideoPos, 0.0f, "VideoPos", pos); }

void UmSdk::Death(std::string_view pos) {
  SendWithParams(NameManager::Continue, DisplayedProgress(), "ADSOrShare", pos);
}

// SDKUtil::onAdRewarded calls this after the game has resumed, so the progress is what the bar
// shows at that point.
void UmSdk::ContinueSuccess(std::string_view pos) {
  SendWithParams(NameManager::ContinueSuccess, DisplayedProgress(), "ADSOrShare", pos);
}

void UmSdk::PlayerShare(std::string_view pos) {
  SendWithParams(NameManager::Share, 0.0f, "MainOrClearingOrDeath", pos);
}

void UmSdk::ShareSuccess(std::string_view pos) { SendWithParams(NameManager::ShareSussece, 0.0f, "ShareSuccess", pos); }

void UmSdk::PlayerComment(int _count) {
  if (engine::AnalyticsClient* client = Client()) {
    client->event(NameManager::Comment, std::to_string(_count));
  }
}

void UmSdk::PlayerNoCommet() {
  if (engine::AnalyticsClient* client = Client()) {
    client->event(NameManager::NotComment);
  }
}

engine::AnalyticsClient::Params UmSdk::SetCommonParam(float curPlan) const {
  return SetCommonParam1(GlobalDataCenter::Instance().level(), curPlan);
}

engine::AnalyticsClient::Params UmSdk::SetCommonParam1(int lvId, float curPlan) const {
  engine::AnalyticsClient::Params params{{NameManager::LEVEL, std::to_string(lvId)}};
  // Zero doubles as "no progress to report", so an attempt whose bar stands at exactly 0 also goes
  // out without the parameter. For level 7 and 0.375 the list is level "7", then "37.5%" where the
  // separator is a point.
  if (curPlan != 0.0f) {
    engine::Engine* e = engine::Engine::current();
    const std::string separator = e != nullptr ? engine::StoreServices::of(*e).culture().decimalSeparator() : ".";
    params.emplace_back(NameManager::CurLevelPlan, FormatPercent(curPlan * 100.0f, separator) + "%");
  }
  return params;
}

std::string UmSdk::FormatPercent(float percent, std::string_view decimalSeparator) {
  char buf[32];
  // %G drops trailing zeros, so 50.0 becomes "50" and 37.5 stays "37.5". With 7 significant digits
  // the longest result, sign and exponent included, fits well within the buffer.
  std::snprintf(buf, sizeof buf, "%.7G", static_cast<double>(percent));
  std::string out = buf;
  // Whole numbers have no point and pass unchanged; under a comma culture "37.5" becomes "37,5".
  if (const auto dot = out.find('.'); dot != std::string::npos) {
    out.replace(dot, 1, decimalSeparator);
  }
  return out;
}

float UmSdk::DisplayedProgress() {
  const UIController* ui = UIController::Instance();
  // Any link of this chain may be missing when no level display exists; the 0 returned then makes
  // SetCommonParam1 omit the progress.
  if (ui == nullptr || ui->MUiSettingView == nullptr || ui->MUiSettingView->m_imgBar == nullptr) {
    return 0.0f;
  }
  return ui->MUiSettingView->m_imgBar->fillAmount;
}

void UmSdk::SendWithParams(const char* name, float curPlan, const char* key, std::string_view value) {
  engine::AnalyticsClient* client = Client();
  // This check comes before the parameters are built, because SetCommonParam reads
  // GlobalDataCenter, which needs a running engine.
  if (client == nullptr) {
    return;
  }
  engine::AnalyticsClient::Params params = SetCommonParam(curPlan);
  params.emplace_back(key, std::string(value));
  client->event(name, params);
}
