// The callback proxy handed to the native ad library: it implements the library's callback
// interface, whose methods the native side calls on the main thread, and hands the results to the
// ad facade.
#pragma once

#include "engine/native/NativeObject.h"

#include <functional>
#include <string>

class RequestCallback final : public engine::NativeObject {
 public:
  /// The Java interface the proxy implements.
  static constexpr const char* kInterface = "com.qor.tavimo.adslibrary.RequestCallback";

  explicit RequestCallback(std::string interfaceName = kInterface) : m_interface(std::move(interfaceName)) {}

  /// Set by the facade to SDKUtil::onAdRewarded.
  std::function<void(int)> OnAdRewarded;
  /// Set by the facade to SDKUtil::onAdDontRewarded.
  std::function<void(int)> OnAdDontRewarded;
  /// Nothing sets or calls it.
  std::function<void(int)> OnAdLoadWithPos;

  std::string_view className() const override { return m_interface; }
  /// The callback interface: onAdDataFinish(ad), onAdClicked(ad), onAdFail(error),
  /// onAdLoadWithPos(ad, adpos), onAdRewarded(adpos), onAdDontRewarded(reason).
  engine::NativeValue call(std::string_view method, const engine::NativeArgs& args) override;

 private:
  std::string m_interface;
};
